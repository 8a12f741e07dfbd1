#include "filechanges/FolderCopies.h"

#include "base/CopyMoveThread.h"
#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/EventFolder.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/PictureFollowers.h"
#include "filechanges/PlannedRenames.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <wx/wxsqlite3.h>

#include <utility>

namespace {

enum class Step { Copied, NotCopied, Stop };

using SetAsideFiles = std::vector<std::pair<wxString, wxString>>;

wxString StoppedText()
{
    return Translate("The copies stopped there: the pictures not copied are unchanged where they "
                     "were.");
}

// The copy of `from` failed with `error` (0 when the system gave no reason).
wxString CopyFailedText(const wxString& from, int error)
{
    if (error == 0)
        return MessageTokens().Star(from).Apply(
            Translate("Copy of file '*' failed.\n\nFile already exists at detination").BeforeFirst('\n'));
    return MessageTokens().Star(from).X(SystemReasonText(error)).Apply(
        Translate("Copy of file '*' failed: x?."));
}

// The copy `c` was not kept because its row was not: `reason` in the database's words.
wxString RowRefusedText(const FolderCopy& c, const wxString& reason, bool takenAway)
{
    return MessageTokens()
        .Star(PathLeaf(c.to))
        .X(ParentFolder(c.to))
        .Y(reason)
        .Z(ParentFolder(c.from))
        .Apply(Translate(takenAway
                             ? "'*' was not copied to 'x?': the database did not take its row "
                               "(y?).\n\nThe copy was taken away again; the picture is unchanged "
                               "in 'z?'."
                             : "'*' was not copied to 'x?': the database did not take its row "
                               "(y?).\n\nThe copy could not be taken away again and stays there "
                               "without its row; the picture is unchanged in 'z?'."));
}

// One copy as a unit, in the transaction its caller began: ended (committed or rolled back)
// when this returns.
Step CopyOne(wxSQLite3Database& db, const wxString& masterFolder, const FolderCopy& c,
             ChangeMessages& told, SetAsideFiles& setAside)
{
    std::vector<wxString> made;
    // What the unit made goes again when it fails: its folders' rows went with its transaction.
    const auto undo = [&db, &made] {
        RollbackIfOpen(db);
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            RemoveEmptyFolder(*it);
    };
    // Noted before they are made: the next start takes away what a kill leaves empty.
    NoteFoldersToBeMade(db, masterFolder, ParentFolder(c.to));
    const FolderReceipt receipt = ReceiveFolder(db, masterFolder, ParentFolder(c.to), true, &made);
    if (!receipt.Received()) {
        undo();
        told.Add(receipt.reason + "\n\n" + StoppedText());
        return Step::Stop;
    }
    if (PathExists(c.to)) {
        undo();
        told.Add(CopyFailedText(c.from, 0));
        return Step::NotCopied;
    }
    // Written whole under a hidden name first: the copy takes its name only in the batch that
    // writes its row, so that no copy stands without it.
    const wxString hidden = TemporaryPathFor(c.to, TemporaryKind::Copy);
    ClearStaleTemporary(hidden);
    int error = 0;
    const CopyMoveResult result = CopyOrMoveFile(c.from, hidden, false, nullptr, &error);
    if (result != CopyMoveDone) {
        if (result == CopyMoveSizeDiffers)
            RemoveFile(hidden);
        undo();
        if (result == CopyMoveSizeDiffers) {
            told.Add(MessageTokens().Star(c.from).Apply(
                Translate("Copy of '*' failed.\n\nOriginal file left in place")));
            return Step::NotCopied;
        }
        if (IsDiskFull(error)) {
            // The copies after it would meet the same full disk.
            told.Add(DiskFullText(error, ParentFolder(c.to)) + "\n\n" + StoppedText());
            return Step::Stop;
        }
        told.Add(CopyFailedText(c.from, error));
        return Step::NotCopied;
    }

    PlannedRenames planned(db, masterFolder);
    planned.GatherSetAside(&setAside);
    FileRenameBatch batch;
    wxString databaseError;
    bool toldFull = false;
    wxString dropYear;
    BatchOutcome outcome = BatchOutcome::DatabaseFailed;
    try {
        JournalRows rows;
        rows.table = JournalRows::Table::FolderFiles;
        rows.ids = {receipt.index};
        rows.newValue = PathLeaf(c.to);
        planned.SetAsideBefore(planned.AddFile({hidden, c.to, wxString(), false}, rows));
        outcome = planned.RunInTransaction(
            batch,
            [&] {
                dropYear = DropYearText(c.to, RowOfFile(masterFolder, c.to).date);
                RecordFileAsOnDisk(db, masterFolder, c.to);
                return true;
            },
            TellBatchFailure(batch, &databaseError, toldFull));
    } catch (const wxSQLite3Exception& e) {
        databaseError = e.GetMessage();
    }
    if (outcome == BatchOutcome::Done) {
        told.Add(dropYear);
        told.Add(batch.Told());
        return Step::Copied;
    }
    // The batch has put every file back: the copy bears its hidden name again.
    const bool takenAway = RemoveFile(hidden);
    undo();
    if (toldFull || outcome == BatchOutcome::JournalFailed) {
        told.Add(batch.Told());
        return Step::Stop;
    }
    if (outcome == BatchOutcome::RenameFailed && batch.FailedFrom() != hidden)
        told.Add(MessageTokens()
                     .Star(c.from)
                     .X(batch.FailedFrom())
                     .Y(SystemReasonText(batch.FailedError()))
                     .Apply(Translate("Copy of file '*' failed: 'x?', a file that bears its name "
                                      "and goes with no picture, could not be set aside (y?).")));
    else if (outcome == BatchOutcome::RenameFailed)
        told.Add(CopyFailedText(c.from, batch.FailedError()));
    else
        told.Add(RowRefusedText(c, DatabaseReasonText(databaseError), takenAway));
    told.Add(batch.Told());
    return Step::NotCopied;
}

} // namespace

CopiesOutcome CopyFilesWithRows(wxSQLite3Database& db, UserQuestions& questions,
                                const wxString& masterFolder,
                                const std::vector<FolderCopy>& copies)
{
    CopiesOutcome outcome;
    outcome.copied.assign(copies.size(), false);
    outcome.told.Add(RecoverEarlierChange(db));
    SetAsideFiles setAside;
    for (size_t i = 0; i < copies.size(); ++i) {
        try {
            // Asked before the unit makes or records anything: given up, nothing more is tried.
            if (!BeginChangeOrAsk(db, questions)) {
                if (i == 0)
                    outcome.outcome = BatchOutcome::JournalFailed;
                break;
            }
        } catch (const wxSQLite3Exception& e) {
            outcome.told.Add(MessageTokens().Star(DatabaseReasonText(e)).Apply(
                Translate("Database error: *")));
            if (i == 0)
                outcome.outcome = BatchOutcome::DatabaseFailed;
            break;
        }
        const Step step = CopyOne(db, masterFolder, copies[i], outcome.told, setAside);
        outcome.copied[i] = step == Step::Copied;
        if (step == Step::Stop)
            break;
    }
    outcome.told.Add(SetAsideText(setAside));
    return outcome;
}
