/*
 * Writes the missing rows of a folder inside one transaction: the folder's row first, then one row
 * for each file name, so that either all of them are committed or none is. A refused row comes
 * back as a FolderRecording whose index is still -1, while a database exception is rolled back and
 * passed on. NotOpenedText turns such a refused recording into the user's text.
 */
#include "base/UnrecordedFolder.h"

#include "base/EventFolder.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

namespace {

FolderRecording RecordInTransaction(wxSQLite3Database& db, const wxString& masterFolder,
                                    const wxString& path, const std::vector<wxString>& names)
{
    FolderRecording recording;
    db.Begin();
    // The folder's row has to come first, because every file row below carries its index.
    const FolderReceipt receipt = ReceiveFolder(db, masterFolder, path, false);
    if (!receipt.Received()) {
        RollbackIfOpen(db);
        recording.reason = receipt.reason;
        return recording;
    }
    for (const wxString& name : names) {
        const FileRow row = RowOfFile(masterFolder, path + name);
        if (const wxString told = DropYearText(path + name, row.date); !told.empty())
            recording.told.push_back(told);
        wxString reason;
        if (!InsertFileRecord(db, row.year, row.name, row.type, row.date, receipt.index, nullptr,
                              &reason)) {
            RollbackIfOpen(db);
            // These texts speak of files whose rows the rollback has just taken back.
            recording.told.clear();
            recording.refusedFile = name;
            recording.reason = reason;
            return recording;
        }
    }
    db.Commit();
    // Set only after Commit, so that Recorded() cannot be true for rows that were rolled back.
    recording.index = receipt.index;
    return recording;
}

} // namespace

FolderRecording RecordUnrecordedFolder(wxSQLite3Database& db, const wxString& masterFolder,
                                       const wxString& folder,
                                       const std::vector<wxString>& names)
{
    FolderRecording recording;
    // File names are appended to this path directly: "/p/Rome" and "a.jpg" must give
    // "/p/Rome/a.jpg".
    const wxString path = EnsureTrailingSeparator(folder);
    try {
        recording = RecordInTransaction(db, masterFolder, path, names);
    } catch (const wxSQLite3Exception&) {
        // A statement that threw can leave the transaction open; it is ended before the caller
        // sees the exception.
        RollbackIfOpen(db);
        throw;
    }
    return recording;
}

wxString NotOpenedText(const FolderRecording& recording, const wxString& folder)
{
    // Only a refused file row sets refusedFile; without it the reason concerns the folder itself
    // and opens the text.
    if (!recording.refusedFile.empty())
        return MessageTokens()
            .Star(recording.refusedFile)
            .X(folder)
            .Y(recording.reason)
            .Apply(Translate("The folder 'x?' was not opened: the database did not take the row "
                             "of '*' (y?).\n\nNothing of the folder was recorded; its files are "
                             "unchanged."));
    return recording.reason + "\n\n" +
           MessageTokens().X(folder).Apply(
               Translate("The folder 'x?' was not opened; its files are unchanged."));
}
