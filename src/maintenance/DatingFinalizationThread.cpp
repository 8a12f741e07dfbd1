#include "maintenance/DatingFinalizationThread.h"

#include "base/DateWriter.h"
#include "base/PictureDateRow.h"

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
    if (result.OriginalKept)
        ++job.OriginalsCount;
    if (result.Written()) {
        job.Dated = true;
        ++job.DatedCount;
    } else if (result.Outcome == DateWriteOutcome::ReadOnly) {
        ++job.ReadOnlyCount;
    } else if (result.Outcome == DateWriteOutcome::Failed) {
        job.Error = result.Error;
        ++job.FailedCount;
    }
}

wxThread::ExitCode DatingFinalizationThread::Entry()
{
    FinishDating(job_);
    return nullptr;
}

bool DatePictureAndRow(wxSQLite3Database* db, DatingJob& job,
                       const std::function<void(DatingJob&)>& write)
{
    PictureDateRow row(db, job.FolderIndex, job.FileName);
    job.Dated = false;
    // A camera's date that stays changes no row; a row that cannot follow keeps the picture
    // from taking the date.
    if (!KeepsCameraDate(job) && !row.Begin()) {
        job.Error = "the database could not be changed";
        ++job.FailedCount;
        return true;
    }
    write(job);
    return row.End(job.Dated, job.NewDate) || !job.Dated;
}
