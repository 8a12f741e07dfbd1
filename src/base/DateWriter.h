// Writing a picture's EXIF DateTimeOriginal: the one way every tool changes a picture's date.
//
// When the picture holds the value at a known position and the 19 bytes there are its date, only
// those bytes change. A JPEG without the value gets it added to its EXIF segment, or a new EXIF
// segment, every byte it holds kept (see ExifDateAddition.h); a picture is never re-encoded for
// its date. Either way the new content, parsed in memory, goes to a temporary copy beside the
// picture (hidden, see TemporaryNames), written whole, flushed and read back through its own
// descriptor to compare with what was meant, and then replaces the picture in one rename that
// keeps its mode, its folder flushed behind it. Any failure leaves the picture byte-identical
// and removes the copy. A read-only picture is never written. Only the picture's sections up to
// its image data are held in memory: what follows them is copied (and checked) a piece at a
// time, so that a picture followed by a long tail costs no more memory.
#pragma once

#include <wx/string.h>

#include <cstddef>

// The length of an EXIF date text, "YYYY:MM:DD HH:MM:SS".
inline constexpr size_t ExifDateLength = 19;

struct DateWriteRequest {
    wxString PicturePath;
    // 19 ASCII characters.
    wxString NewDate;
    // The date the caller saw in the picture; the picture must still hold exactly this date.
    // Empty: the picture holds no date, and one is added.
    wxString OldDate;
    // Before a date is added, keep the untouched picture in the sub-folder "Original" of its
    // folder (created when missing) under its own name, unless "Original" holds a file of that
    // name already, which stays as it is (see KeepOriginalPicture); when no copy can be kept
    // the date is not added.
    bool KeepOriginal = false;
};

enum class DateWriteOutcome {
    // The 19 bytes of the date were replaced in place.
    Patched,
    // The picture had no date field: the date was added to its EXIF data.
    Added,
    // The picture already held the new date: nothing was written.
    Unchanged,
    // The picture is read-only: nothing was written.
    ReadOnly,
    // Nothing was changed (see DateWriteResult::Error).
    Failed,
};

struct DateWriteResult {
    DateWriteOutcome Outcome = DateWriteOutcome::Failed;
    // A copy went into "Original", at this path.
    bool OriginalKept = false;
    wxString OriginalPath;
    // Why it failed, for diagnosis only, and the errno value of the call that failed (0 when
    // no call did: a check refused the picture or its copy).
    wxString Error;
    int SystemError = 0;

    bool Written() const
    {
        return Outcome == DateWriteOutcome::Patched || Outcome == DateWriteOutcome::Added;
    }
};

struct DatePatch {
    // Patched: the 19 bytes at Position now hold the new date. Added: the picture has no date
    // field and the date must be added; nothing was changed. Unchanged and Failed (see Error):
    // nothing was changed.
    DateWriteOutcome Outcome = DateWriteOutcome::Failed;
    size_t Position = 0;
    wxString Error;
};

// The in-place part of a date write on a picture's bytes: the date is patched where the reader
// found it when the bytes there are `oldDate` (or, for an empty `oldDate`, a blank field of full
// length). Reads no file.
DatePatch PatchDateInMemory(unsigned char* bytes, size_t size, const wxString& oldDate,
                            const wxString& newDate);

// The temporary copy a date write uses for a picture, in its folder.
wxString DateWriteTemporaryPath(const wxString& picturePath);

// Writes the date. Safe on a worker thread: it shows nothing and touches no window. A new date
// that IsWritableDateText refuses fails with nothing changed; a month or a day not given is
// written as the first of its year or month (CalendarDateText).
DateWriteResult WritePictureDate(const DateWriteRequest& request);
