// Pictures turned by quarter and half turns and flips. A picture file is turned on its
// compressed data where its size allows it (see JpegTurn.h), and keeps everything it holds:
// every segment in its order (its EXIF data with the orientation 1, the pixel sizes and the
// thumbnail turned with it), and the bytes after the image, where the offsets of a phone's
// preview images are put right.
#pragma once

#include <wx/string.h>

class wxImage;

// The image turned: 90 a quarter turn clockwise, 180 a half turn, any other angle a quarter
// turn counter-clockwise. The pixels are those of the toolkit's own turns.
wxImage RotatedImage(const wxImage& image, int angle);
// The image turned and mirrored as an EXIF orientation (1 to 8) says, so that it shows
// upright; any other value leaves it as it is.
wxImage OrientedImage(const wxImage& image, int orientation);

struct PictureTurnRequest {
    wxString PicturePath;
    // 90 a quarter turn clockwise, 180 a half turn, -90 or 270 a quarter turn counter-clockwise.
    int Angle = 90;
    // The turn is of the picture as the viewers show it, its EXIF orientation applied (the
    // rotate buttons); otherwise of its stored pixels (the transfer, which turns by the
    // orientation alone). Either way the orientation is 1 afterwards.
    bool AsShown = true;
    // Before the picture changes, its untouched copy goes to "Original" (see
    // KeepOriginalPicture); a picture whose copy cannot be kept is not turned.
    bool KeepOriginal = false;
    // The picture's name in messages; the file's name without its extension when empty.
    wxString PictureName;
};

enum class PictureTurnResult {
    Turned,
    // Nothing to do: the picture already stands as asked.
    Unchanged,
    NotJpeg,
    // It could not be read, or is gone.
    Unreadable,
    // Its image does not end within the bytes a picture may have.
    TooLarge,
    // It does not decode cleanly, or declares more than its bytes can hold.
    Damaged,
    // Sound, but decoding or transforming it would cost more than a picture may (see
    // CheckJpegHeaders): too many pixels, or too many scans of its blocks.
    TooCostly,
    ReadOnly,
    NoMemory,
    OriginalNotKept,
    // The turned picture could not be written beside it, or did not read back.
    WriteFailed,
    ReadBackFailed,
    // The turned picture could not take the picture's place.
    ReplaceFailed,
};

struct PictureTurnOutcome {
    PictureTurnResult Result = PictureTurnResult::Unreadable;
    // Made on the compressed data; otherwise encoded again at the picture's own quality.
    bool Lossless = false;
    // Where the untouched picture was kept, when a copy was made.
    wxString OriginalPath;
    // What the user is told, translated; empty when the picture was turned or left as it
    // stood. Whatever failed, the picture is byte-identical and nothing is left beside it.
    wxString Message;
    // The errno value of the call that failed, 0 when none did.
    int SystemError = 0;

    bool Ok() const
    {
        return Result == PictureTurnResult::Turned || Result == PictureTurnResult::Unchanged;
    }
};

// Turns the picture file through a hidden temporary copy in its folder, written whole,
// flushed, read back and put in place by one rename. Shows nothing: safe on any thread.
PictureTurnOutcome TurnPictureFile(const PictureTurnRequest& request);
