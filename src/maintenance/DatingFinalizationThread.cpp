#include "maintenance/DatingFinalizationThread.h"

#include "base/DateWriter.h"

bool KeepsCameraDate(const DatingJob& job)
{
    return !job.CameraMake.empty() && !job.OldDate.empty() &&
           int(job.OldDate.length()) == job.DateLength && !job.Force &&
           job.OldDate != "0000:00:00 00:00:00";
}

DatingFinalizationThread::DatingFinalizationThread(DatingJob& job)
    : wxThread(wxTHREAD_JOINABLE), job_(job)
{}

wxThread::ExitCode DatingFinalizationThread::Entry()
{
    job_.Dated = false;
    job_.Error.clear();
    if (KeepsCameraDate(job_)) {
        ++job_.CameraDatedCount;
        return nullptr;
    }
    DateWriteRequest request;
    request.PicturePath = job_.PicturePath;
    request.NewDate = job_.NewDate;
    request.OldDate = job_.OldDate;
    request.KeepOriginal = job_.KeepOriginals;
    const DateWriteResult result = WritePictureDate(request);
    if (result.OriginalKept)
        ++job_.OriginalsCount;
    if (result.Written()) {
        job_.Dated = true;
        ++job_.DatedCount;
    } else if (result.Outcome == DateWriteOutcome::Failed) {
        job_.Error = result.Error;
        ++job_.FailedCount;
    }
    return nullptr;
}
