// Saving a re-encoded picture behind its own leading sections, so that its EXIF data (dates,
// camera, orientation) survives a rotation or the reduction for e-mail.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class wxImage;

// How a save ended. There are no codes 3 and 6.
enum ExifSaveResult : int32_t {
    // Saved; also when the source is no JPEG (it does not begin with SOI): then nothing is done.
    ExifSaveDone = 0,
    // The copy of the leading sections could not be allocated.
    ExifSaveHeaderMemory = 1,
    // The new image could not be encoded, written, read back or decoded, or the picture could
    // not be read.
    ExifSaveImageFailed = 2,
    // No worker could be created to clean up after a failed replacement: the new file stays
    // beside the picture under its temporary name.
    ExifSaveThreadFailed = 4,
    // The new file could not be put in place of the picture; it was removed again.
    ExifSaveRenameFailed = 5,
    // The picture is read-only: nothing was written.
    ExifSaveReadOnly = 7,
};

// What stopped a save that ended in ExifSaveImageFailed, for its message.
struct ExifSaveFailure {
    enum class Step { None, Read, Decode, Encode, Write, ReadBack };
    Step step = Step::None;
    int error = 0; // errno of a read or write
};

// One save, performed by the constructor. The new image goes behind the picture's own SOI and
// the segments that describe it: for a turned picture its EXIF data (the orientation reset when
// asked), colour profile, XMP, IPTC and comments, as they were; for an e-mail copy its EXIF data
// and colour profile; a picture without EXIF data gets none. The picture is replaced only by
// one rename of the complete, decodable new file over it; every failure leaves it
// byte-identical and leaves no new file behind. In e-mail mode the new file goes into the
// "Email" sub-folder under the picture's name and the picture is not touched.
class ExifSave : public wxObject {
public:
    ExifSave(const wxString& folder, const wxString& fileName, const wxImage& image,
             bool resetOrientation, ExifSaveResult* result, bool emailMode);

    // The picture itself: folder + file name.
    wxString SourcePath;
    // The new file while it is written: the hidden temporary beside where it ends.
    wxString TargetPath;
    // Where the new file ends: the picture itself, or folder + "Email/" + file name.
    wxString DestinationPath;
    // What failed, after ExifSaveImageFailed.
    ExifSaveFailure Failure;

private:
    ExifSaveResult Save(const wxImage& image, bool resetOrientation, bool emailMode);
    ExifSaveResult PutInPlace();

    wxDECLARE_CLASS(ExifSave);
};

// Sets the EXIF Orientation value in a copy of a file's leading sections to 1, at the position
// where the EXIF reader finds it; a copy without one is left as it is.
void ResetExifOrientation(unsigned char* sections, size_t size);

// The message of a failed save, translated; empty when the code has none. `failure` tells
// what failed after ExifSaveImageFailed and `path` is the picture's; the allocation text is
// kept for a save that ran out of memory.
wxString ExifSaveErrorText(const wxString& pictureName, ExifSaveResult result,
                           const ExifSaveFailure& failure = {}, const wxString& path = {});
