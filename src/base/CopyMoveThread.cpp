/*
 * Copies one file on a worker thread, compares the size of the copy with that of the source, and
 * for a move removes the source only once the two agree. The worker keeps its result, errno and
 * failed removals in members, which CopyOrMoveFile reads after RunAndWait has returned. Nothing is
 * shown to the user here: FailedRemovalTexts turns the recorded paths into messages for the owner.
 */
#include "base/CopyMoveThread.h"

#include "base/FileOperations.h"
#include "base/UserMessage.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "platform/WorkerWait.h"

namespace {

// False when the status cannot be read; `size` then keeps its old value.
bool FileSize(const wxString& path, off_t& size)
{
    PathStatus status;
    if (!StatusOf(path, status, true))
        return false;
    size = static_cast<off_t>(status.size);
    return true;
}

} // namespace

// Joinable, so the object outlives Entry and its results can still be read after the wait.
CopyMoveThread::CopyMoveThread(const wxString& source, const wxString& target, bool isMove,
                               Remover remover)
    : wxThread(wxTHREAD_JOINABLE), source_(source), target_(target), isMove_(isMove),
      remover_(remover ? std::move(remover) : Remover([](const wxString& path) {
          return RemoveFileChecked(path) == FileRemoval::Removed;
      }))
{
}

wxThread::ExitCode CopyMoveThread::Entry()
{
    result_ = CopyMoveFailed;
    error_ = 0;
    if (!CopyNoReplace(source_, target_, &error_))
        return reinterpret_cast<ExitCode>(static_cast<intptr_t>(result_));
    off_t sourceSize = 0, targetSize = 0;
    // A size that cannot be read counts as a difference, so a move keeps its source unless the
    // copy is confirmed: 5000 bytes copied as 4096 ends here.
    if (!FileSize(source_, sourceSize) || !FileSize(target_, targetSize) ||
        sourceSize != targetSize) {
        result_ = CopyMoveSizeDiffers;
    } else if (!isMove_ || remover_(source_)) {
        result_ = CopyMoveDone;
    } else {
        // The source is still there, so the copy is taken away again rather than leaving the file
        // in both places.
        failedRemovals_.push_back(source_);
        if (!remover_(target_))
            failedRemovals_.push_back(target_);
        result_ = CopyMoveSourceKept;
    }
    return reinterpret_cast<ExitCode>(static_cast<intptr_t>(result_));
}

std::vector<wxString> FailedRemovalTexts(const std::vector<wxString>& paths)
{
    std::vector<wxString> texts;
    for (const wxString& path : paths)
        texts.push_back(MessageTokens().Star(path).Apply(Translate(
            "File '*' could not be deleted - it is probably used in another application")));
    return texts;
}

CopyMoveResult CopyOrMoveFile(const wxString& source, const wxString& target, bool isMove,
                              std::vector<wxString>* failedRemovals, int* error)
{
    if (error)
        *error = 0;
    CopyMoveThread thread(source, target, isMove);
    // On this way out `error` stays 0 and `failedRemovals` is left as the caller passed it.
    if (thread.Create() != wxTHREAD_NO_ERROR || !RunAndWait(thread))
        return CopyMoveFailed;
    if (failedRemovals)
        *failedRemovals = thread.FailedRemovals();
    if (error)
        *error = thread.Error();
    return thread.Result();
}
