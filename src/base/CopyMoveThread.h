// The worker that copies or moves one file while the GUI thread waits for it.
#pragma once

#include <wx/string.h>
#include <wx/thread.h>

#include <cstdint>
#include <functional>
#include <vector>

// How a copy or move ended.
enum CopyMoveResult : int32_t {
    // Copied with the source's size; when moving, the source was removed.
    CopyMoveDone = 1,
    // Moving: copied, but the source could not be removed; the copy was removed again (or
    // its removal was attempted).
    CopyMoveSourceKept = 2,
    // Nothing copied: the source could not be read, or the target exists (it is never
    // replaced) or could not be written.
    CopyMoveFailed = 3,
    // The copy's size differs from the source's: the copy stays, the source is untouched.
    CopyMoveSizeDiffers = -1,
};

class CopyMoveThread : public wxThread {
public:
    // Removes a file without showing anything; true when it is gone.
    using Remover = std::function<bool(const wxString& path)>;

    CopyMoveThread(const wxString& source, const wxString& target, bool isMove,
                   Remover remover = Remover());

    CopyMoveResult Result() const { return result_; }
    // errno of a copy that failed, 0 when it did not or the cause is unknown.
    int Error() const { return error_; }
    // Files whose removal failed, in the order tried (the source, then the copy). The worker
    // shows nothing: its owner reports them after the wait.
    const std::vector<wxString>& FailedRemovals() const { return failedRemovals_; }

protected:
    ExitCode Entry() override;

private:
    wxString source_;
    wxString target_;
    bool isMove_;
    Remover remover_;
    CopyMoveResult result_ = CopyMoveFailed;
    int error_ = 0;
    std::vector<wxString> failedRemovals_;
};

// "File '*' could not be deleted - ..." for every path, in order, translated.
std::vector<wxString> FailedRemovalTexts(const std::vector<wxString>& paths);

// Copies or moves one file through the worker; the files whose removal failed go to
// `failedRemovals`, the errno of a failed copy to `error`. CopyMoveFailed when the worker could
// not be started.
CopyMoveResult CopyOrMoveFile(const wxString& source, const wxString& target, bool isMove,
                              std::vector<wxString>* failedRemovals = nullptr,
                              int* error = nullptr);
