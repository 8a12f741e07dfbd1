/*
 * Records the untouched copy of a picture in the database and, when that fails, puts the files
 * back as they were. RecordKeptOriginal needs the folder's row before the file's; either failure
 * leads to a rollback and UndoKeptOriginal. KeptOriginalFailureText then joins the cause with what
 * became of the picture.
 */
#include "base/KeptOriginal.h"

#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/EventFolder.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <cerrno>

KeptOriginalRecord RecordKeptOriginal(wxSQLite3Database& db, const wxString& masterFolder,
                                      const wxString& kept, const wxString& changedPicture)
{
    KeptOriginalRecord record;
    // The folder's own cause comes in its own words; the file's row then finds its folder.
    const FolderReceipt folder = ReceiveFolder(db, masterFolder, ParentFolder(kept), false);
    if (folder.Received()) {
        try {
            RecordFileAsOnDisk(db, masterFolder, kept);
            record.Recorded = true;
            return record;
        } catch (const wxSQLite3Exception& failure) {
            record.Error = WriteErrorOf(failure);
            // A full disk has its own text, which goes before the general one; an empty text means
            // the cause was another.
            const wxString full = DiskFullText(record.Error, DatabasePathOf(masterFolder));
            record.Reason = !full.empty()
                                ? full
                                : MessageTokens()
                                      .Star(kept)
                                      .X(DatabaseReasonText(failure))
                                      .Apply(Translate("The untouched copy '*' could not be "
                                                       "recorded in the database (x?)"));
        }
    } else {
        record.Error = folder.error;
        record.Reason = folder.reason;
    }
    // Only failures get here. An open transaction is ended before the files are touched.
    RollbackIfOpen(db);
    record.Undone = UndoKeptOriginal(kept, changedPicture);
    return record;
}

bool UndoKeptOriginal(const wxString& kept, const wxString& changedPicture)
{
    // Without a changed picture there is only the copy to remove, and one that is already gone
    // counts as undone.
    if (changedPicture.empty())
        return RemoveFile(kept) || !PathExists(kept);
    // The kept copy holds the picture's bytes as they were before the change.
    if (!ReplaceFile(kept, changedPicture))
        return false;
    // The result does not depend on this flush: the picture is already back in place.
    FlushFolder(ParentFolder(changedPicture));
    return true;
}

wxString KeptOriginalFailureText(const KeptOriginalRecord& record, const wxString& pictureName)
{
    const MessageTokens name = MessageTokens().Star(pictureName);
    // Undone picks the second sentence, so it must be settled before this is called.
    return record.Reason + "\n\n" +
           name.Apply(record.Undone
                          ? Translate("Picture '*' was left as it was.")
                          : Translate("Picture '*' is changed; its untouched copy in "
                                      "\"Original\" is recorded at the next start."));
}
