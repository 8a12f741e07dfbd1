// The steps every rewrite of a picture shares (a new date, a turn): its untouched copy kept in
// "Original", and the new content written to a temporary copy beside it and checked there
// before anything replaces the picture.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <vector>

struct stat;

enum class CopyWrite { Done, Failed, ReadsOtherwise };

// Bytes that the copy holds in place of the picture's own behind the head: those from byte `At`
// of the picture on.
struct TailPatch {
    int64_t At = 0;
    std::vector<unsigned char> Bytes;
};

// Creates the temporary copy (never opening an existing file), writes `head` and behind it the
// bytes of the open `picture` from `tailAt` on, with `patches` (in their order, apart, all
// behind `tailAt`) written over them, flushes it and reads it back through its own
// descriptor: it must hold `head` and then the picture's bytes as patched, and nothing more.
// A copy that fails or reads otherwise is removed. On failure `error` holds the errno value of
// the call that failed (0 for a copy that does not compare). `flushed` names the fault point
// met once the copy is flushed.
CopyWrite WritePictureCopy(const wxString& path, int picture, const struct stat& st, mode_t mode,
                           const unsigned char* head, size_t headSize, size_t tailAt, int& error,
                           const char* flushed, const std::vector<TailPatch>& patches = {});

// Keeps the untouched picture in the sub-folder "Original" of its folder (made when missing),
// under its own name. "Original" keeps the first version of a picture: when it already holds a
// file of that name, that file stays as it is and no copy is made (then `kept` stays empty).
// Anything else in the way fails. False when no copy can be kept (`error` says why); `kept` is
// the new copy, for its caller to record, or to remove when the rewrite fails.
bool KeepOriginalPicture(const wxString& picturePath, wxString& kept, int& error);
