// Named moments inside changes of several files (after a rename, after a copied block, after
// the journal is written). A test sets a hook that stops the process at one of them, to check
// that what a kill leaves behind is put right at the next start. Without a hook nothing runs.
//
// The platform layer also asks before some system calls ("unlink", "rmdir", "mkdir", "write",
// "rename", "fsync-folder") whether a test wants that call to fail: an error hook answers with
// the errno value, or 0 to let it run.
#pragma once

#include <functional>

// Called by the changing code at each named moment.
void FaultPoint(const char* site);

// Sets (or, given an empty function, clears) the hook that every FaultPoint calls.
void SetFaultHook(std::function<void(const char* site)> hook);

// The errno value the call at `site` is to fail with, 0 when it runs as usual.
int InjectedError(const char* site);

// Sets (or clears) the hook InjectedError asks.
void SetErrorHook(std::function<int(const char* site)> hook);

// The same for a call on the file at `path` (for "rename", its source): the path hook, when
// set, answers first, so that a test can fail the call of one file wherever it comes.
int InjectedError(const char* site, const char* path);
void SetPathErrorHook(std::function<int(const char* site, const char* path)> hook);
