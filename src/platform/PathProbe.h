// Whether a path exists, looked at on a worker thread: on a network mount that stopped
// answering the look may hang for minutes, and the window must not hang with it.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>

enum class PathKind { Folder, File };

// The look itself, given the path in the file system's encoding; the default asks stat().
using PathLook = std::function<bool(const std::string& nativePath, PathKind kind)>;

class PathProbe {
public:
    explicit PathProbe(PathLook look = PathLook());
    ~PathProbe();
    PathProbe(const PathProbe&) = delete;
    PathProbe& operator=(const PathProbe&) = delete;

    // Starts a look unless the last one is still running (a hung look is never doubled).
    // False when a look is still running.
    bool Start(const wxString& path, PathKind kind);
    // True once the last look started has ended; `found` then holds its answer.
    bool Finished(bool& found) const;
    bool Running() const;
    // Waits at most `timeoutMs` for the last look to end, without handling events.
    bool WaitFinished(int timeoutMs, bool& found) const;

private:
    struct State;
    PathLook look_;
    std::shared_ptr<State> state_;
};

// Looks at the path and waits at most `timeoutMs` while the window stays painted. A look that
// has not ended by then counts as not found; it ends in the background.
bool PathExistsWithin(const wxString& path, PathKind kind, int timeoutMs,
                      PathLook look = PathLook());
