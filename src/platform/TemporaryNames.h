// The names under which a file is written before it takes its own name: a picture rewritten
// with a new date or new pixels, and every copy. They are hidden (a leading ".") so that no
// listing shows them, and they carry the name of the file they become, so that what a killed
// process left behind is told apart from a picture and put right when its folder is read.
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

enum class TemporaryKind {
    DateWrite,   // a picture with its new date
    PictureSave, // a picture re-encoded (turned) behind its own header
    Copy,        // a copy on its way to its name; its source stays until it is in place
};

// The temporary name of `fileName` (a name without folder).
wxString TemporaryNameFor(const wxString& fileName, TemporaryKind kind);
// The temporary beside `path`, in the same folder. Its writer makes it next: the path is told
// to the recorder first, so that what a killed writer leaves is known to the next start.
wxString TemporaryPathFor(const wxString& path, TemporaryKind kind);

// Sets (or, given an empty function, clears) the recorder TemporaryPathFor tells. It is called
// from the writers' threads as well.
void SetTemporaryRecorder(std::function<void(const wxString& temporaryPath)> recorder);

struct TemporaryName {
    TemporaryKind kind = TemporaryKind::Copy;
    wxString fileName; // the name of the file it was to become
    bool hidden = true; // false for the unhidden form of earlier versions
};

// Recognises a name (without folder) that a writer gives its temporary: the hidden forms, and
// the unhidden ones that earlier versions left, "D" or "C" directly followed by a numbered
// picture name ("D02--Paris.JPG"), which no picture of a folder read can carry. Anything else,
// "Christmas.JPG" or a user's own hidden file, is no temporary. An unhidden name may still be
// a picture of the user's or of another program: only its bytes tell (ClearLeftoverTemporaries).
std::optional<TemporaryName> ParseTemporaryName(const wxString& name);
bool IsTemporaryName(const wxString& name);

// Removes a leftover regular file at `temporaryPath` before a writer uses that name again;
// a folder or anything else in the way stays. True when the name is free.
bool ClearStaleTemporary(const wxString& temporaryPath);

struct LeftoverTemporaries {
    std::vector<wxString> removed; // names removed
    std::vector<wxString> kept;    // names kept: the picture they were to become is missing
    std::vector<wxString> differing; // unhidden names kept: their bytes are not the picture's
};

// Among `names` (entries of `folder`, which ends with a separator), the temporaries that are
// regular files. Only what is certainly a leftover and certainly not needed is removed: a
// copy's hidden temporary (its source is still whole), a rewritten picture's hidden temporary
// whose picture exists, and an unhidden one whose bytes equal its picture's. Every other is
// kept: where the picture is missing it may be the only copy left, and an unhidden name with
// bytes of its own is somebody's picture.
LeftoverTemporaries ClearLeftoverTemporaries(const wxString& folder,
                                             const std::vector<wxString>& names);
