#include "maintenance/DatingFinalizationThread.h"

#include "base/DatabaseAccess.h"
#include "base/DateWriter.h"
#include "base/DiskFull.h"
#include "base/KeptOriginal.h"
#include "base/PictureDatabase.h"
#include "base/PictureDateRow.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <sqlite3.h>

namespace {

enum class RowChange { Done, GivenUp, Failed };

// Why the database did not take a change of the rows, as the user is told it.
wxString RowFailureText(wxSQLite3Database& db, int code, const wxString& text, bool held)
{
    const wxString path = db.GetDatabaseFilename("main");
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return DiskFullText(ENOSPC, ParentFolder(path));
    case SQLITE_IOERR:
        return MessageTokens().Star(path).Apply(
            Translate("The database '*' could not be written: the disk reported an input/output "
                      "error."));
    default:
        break;
    }
    if (held)
        return MessageTokens().Star(path).Apply(
            Translate("Another program holds the database '*' and keeps it from being changed."));
    return MessageTokens().Star(path).X(text).Apply(
        Translate("The database '*' could not be changed: x?"));
}

// Runs `step` on the picture's rows in a write transaction of its own, committed when the
// rows' statements succeeded and rolled back when one failed. `result` is what `step` gave.
RowChange ChangeRows(wxSQLite3Database& db, UserQuestions& questions, PictureDateRow& row,
                     const std::function<bool()>& step, bool& result, wxString& problem)
{
    try {
        if (!BeginChangeOrAsk(db, questions))
            return RowChange::GivenUp;
        result = step();
        if (row.FailureCode() != 0) {
            RollbackIfOpen(db);
            problem = RowFailureText(db, row.FailureCode(), row.FailureText(), false);
            return RowChange::Failed;
        }
        // The step ended the unit itself (RecordKeptOriginal) and said why in `problem`.
        if (db.GetAutoCommit())
            return RowChange::Failed;
        db.Commit();
        return RowChange::Done;
    } catch (const wxSQLite3Exception& failure) {
        RollbackIfOpen(db);
        problem = RowFailureText(db, failure.GetErrorCode(), failure.GetMessage(),
                                 IsDatabaseHeld(failure));
        return RowChange::Failed;
    }
}

wxString NameOf(const DatingJob& job)
{
    return job.FileName.find('.') == wxString::npos ? job.FileName : job.FileName.BeforeLast('.');
}

} // namespace

bool KeepsCameraDate(const DatingJob& job)
{
    return !job.CameraMake.empty() && !job.OldDate.empty() &&
           int(job.OldDate.length()) == job.DateLength && !job.Force &&
           job.OldDate != "0000:00:00 00:00:00";
}

DatingFinalizationThread::DatingFinalizationThread(DatingJob& job)
    : wxThread(wxTHREAD_JOINABLE), job_(job)
{}

void FinishDating(DatingJob& job)
{
    job.Dated = false;
    job.Error.clear();
    job.OriginalPath.clear();
    if (KeepsCameraDate(job)) {
        ++job.CameraDatedCount;
        return;
    }
    DateWriteRequest request;
    request.PicturePath = job.PicturePath;
    request.NewDate = job.NewDate;
    request.OldDate = job.OldDate;
    request.KeepOriginal = job.KeepOriginals;
    const DateWriteResult result = WritePictureDate(request);
    if (result.OriginalKept) {
        ++job.OriginalsCount;
        job.OriginalPath = result.OriginalPath;
    }
    if (result.Written()) {
        job.Dated = true;
        ++job.DatedCount;
    } else if (result.Outcome == DateWriteOutcome::ReadOnly) {
        ++job.ReadOnlyCount;
    } else if (result.Outcome == DateWriteOutcome::Failed) {
        job.Error = result.Error;
        ++job.FailedCount;
        const DatingJob::Failure failure{result.Error, result.SystemError,
                                         ParentFolder(job.PicturePath)};
        if (std::find(job.Failures.begin(), job.Failures.end(), failure) == job.Failures.end())
            job.Failures.push_back(failure);
    }
}

wxThread::ExitCode DatingFinalizationThread::Entry()
{
    FinishDating(job_);
    return nullptr;
}

bool DatePictureAndRow(wxSQLite3Database* db, UserQuestions& questions, DatingJob& job,
                       const std::function<void(DatingJob&)>& write)
{
    PictureDateRow row(db, job.FolderIndex, job.FileName);
    job.Dated = false;
    job.Stop = false;
    job.StopText.clear();
    // A camera's date that stays changes no row, nor does a picture without a database or a
    // folder row.
    if (KeepsCameraDate(job) || !db || job.FolderIndex < 0) {
        write(job);
        return row.End(job.Dated, job.NewDate) || !job.Dated;
    }
    // A row that cannot follow keeps the picture from taking the date.
    bool begun = false;
    wxString problem;
    const RowChange readied =
        ChangeRows(*db, questions, row, [&] { return row.Begin(); }, begun, problem);
    if (readied != RowChange::Done || !begun) {
        job.Stop = true;
        const MessageTokens name = MessageTokens().X(NameOf(job));
        if (readied == RowChange::GivenUp) {
            job.StopText = name.Apply(Translate(
                "The dating stopped at picture 'x?': it was left as it was, with the pictures "
                "after it."));
            return true;
        }
        job.Error = problem;
        ++job.FailedCount;
        job.StopText = (problem.empty() ? wxString() : problem + "\n\n") +
                       name.Apply(Translate("The dating stopped at picture 'x?': it was left as "
                                            "it was, with the pictures after it."));
        return true;
    }
    write(job);
    // The picture holds its date now: a row that cannot take it stays without a date, which
    // the next reading of the folder takes from the picture.
    bool ended = false;
    KeptOriginalRecord kept;
    kept.Recorded = true;
    const RowChange followed = ChangeRows(
        *db, questions, row,
        [&] {
            const bool taken = row.End(job.Dated, job.NewDate);
            if (!job.OriginalPath.empty() && row.FailureCode() == 0) {
                kept = RecordKeptOriginal(*db, job.MasterFolder, job.OriginalPath,
                                          job.PicturePath);
                problem = kept.Reason;
            }
            return taken;
        },
        ended, problem);
    if (job.OriginalPath.empty() || (followed == RowChange::Done && kept.Recorded))
        return !job.Dated || (followed == RowChange::Done && ended);
    // Its kept original could not be recorded: the dating stops here, and the picture is
    // undated again with its row as it was, unless its original could not go back.
    if (kept.Recorded) {
        // The rows' unit failed around it, or was given up.
        kept.Recorded = false;
        kept.Reason = !problem.empty() ? problem : RowFailureText(*db, 0, wxString(), true);
        kept.Undone = UndoKeptOriginal(job.OriginalPath, job.PicturePath);
    }
    job.Stop = true;
    job.Error = kept.Reason;
    ++job.FailedCount;
    if (kept.Undone) {
        job.Dated = false;
        --job.DatedCount;
        --job.OriginalsCount;
        job.OriginalPath.clear();
    }
    job.StopText = KeptOriginalFailureText(kept, NameOf(job)) + "\n\n" +
                   MessageTokens().X(NameOf(job)).Apply(Translate(
                       "The dating stopped at picture 'x?', with the pictures after it."));
    wxString unused;
    ChangeRows(*db, questions, row, [&] { return row.End(job.Dated, job.NewDate); }, ended, unused);
    return !job.Dated || ended;
}
