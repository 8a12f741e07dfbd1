/*
 * Runs a picture's turn inside a database transaction when an original is to be kept. The
 * transaction is opened before the file is touched, the turn follows, then the kept copy's row,
 * and the commit comes last. A failure to open it leaves the file alone; after a later one the
 * outcome depends on whether the kept copy could be put back.
 */
#include "base/RecordedTurn.h"

#include "base/DatabaseAccess.h"
#include "base/KeptOriginal.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

namespace {

wxString PictureNameOf(const PictureTurnRequest& request)
{
    if (!request.PictureName.empty())
        return request.PictureName;
    const wxString leaf = PathLeaf(request.PicturePath);
    // BeforeLast gives an empty text when there is no full stop, hence the test: "01--IMG_1.JPG"
    // gives "01--IMG_1", "scan" stays "scan".
    return leaf.find('.') == wxString::npos ? leaf : leaf.BeforeLast('.');
}

wxString NotRecordedText(const PictureTurnRequest& request, const wxString& failure,
                         bool putBack)
{
    const MessageTokens name = MessageTokens().Star(PictureNameOf(request));
    return failure + "\n\n" +
           name.Apply(putBack ? Translate("Picture '*' was left unturned, as it was.")
                              : Translate("Picture '*' is turned; its untouched copy in "
                                          "\"Original\" is recorded at the next start."));
}

} // namespace

RecordedTurnOutcome TurnRecordedPicture(wxSQLite3Database* db, UserQuestions& questions,
                                        const wxString& masterFolder,
                                        const PictureTurnRequest& request)
{
    RecordedTurnOutcome outcome;
    if (!request.KeepOriginal || !db || !db->IsOpen()) {
        outcome.Turn = TurnPictureFile(request);
        return outcome;
    }
    const wxString databasePath = db->GetDatabaseFilename("main");
    try {
        if (!BeginChangeOrAsk(*db, questions)) {
            outcome.GivenUp = true;
            outcome.Turn.Result = PictureTurnResult::Unchanged;
            return outcome;
        }
    } catch (const wxSQLite3Exception& failure) {
        outcome.Turn.Result = PictureTurnResult::OriginalNotKept;
        outcome.Turn.Message = NotRecordedText(request, DatabaseFailureText(failure, databasePath),
                                               true);
        return outcome;
    }
    outcome.Turn = TurnPictureFile(request);
    const wxString kept = outcome.Turn.OriginalPath;
    // With no newly kept copy there is no row to write: the transaction ends here, and the turn's
    // own result and message stand.
    if (kept.empty()) {
        RollbackIfOpen(*db);
        return outcome;
    }
    const KeptOriginalRecord record =
        RecordKeptOriginal(*db, masterFolder, kept, request.PicturePath);
    wxString reason = record.Reason;
    bool undone = record.Undone;
    if (record.Recorded) {
        try {
            db->Commit();
            outcome.Recorded = true;
            return outcome;
        } catch (const wxSQLite3Exception& failure) {
            // A failed commit can leave the transaction open, which would go on holding the
            // database's lock.
            RollbackIfOpen(*db);
            reason = DatabaseFailureText(failure, databasePath);
            undone = UndoKeptOriginal(kept, request.PicturePath);
        }
    }
    // When the undo did not succeed, the picture stays turned: the turn's result stands and
    // OriginalPath still names the kept copy, with Recorded false.
    outcome.Turn.Result = undone ? PictureTurnResult::OriginalNotKept : outcome.Turn.Result;
    outcome.Turn.OriginalPath = undone ? wxString() : kept;
    outcome.Turn.Message = NotRecordedText(request, reason, undone);
    return outcome;
}
