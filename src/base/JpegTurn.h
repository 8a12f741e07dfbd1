// Quarter turns and flips of a JPEG's image. Where the picture's size allows it they are made on
// its compressed data (libjpeg-turbo's lossless transform), so that the turned picture decodes
// to exactly the pixels of the original turned; otherwise the picture is decoded, turned and
// encoded again with its own quantisation tables and sampling, never at a default quality.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The eight ways of laying a picture down again, each the picture's pixels as seen after it.
enum class PictureTurn {
    None,
    FlipHorizontal, // left and right change places
    FlipVertical,
    Transpose, // across the diagonal from top left to bottom right
    Transverse, // across the other diagonal
    Clockwise,  // a quarter turn clockwise
    Half,
    CounterClockwise,
};

// What a viewer does to a stored picture of EXIF orientation `orientation` (1 to 8) to show it
// upright; None for any other value.
PictureTurn OrientationTurn(int orientation);
// The turn of a rotate button: 90 clockwise, 180 a half turn, -90 or 270 counter-clockwise,
// anything else none.
PictureTurn AngleTurn(int angle);
// `first`, then `second`.
PictureTurn ComposeTurns(PictureTurn first, PictureTurn second);
// True when width and height change places.
bool SwapsSides(PictureTurn turn);
// Where pixel (x, y) of a `width` x `height` picture goes.
void TurnedPosition(PictureTurn turn, int width, int height, int& x, int& y);
// The TurboJPEG transform (TJXOP_...) that makes the turn.
int TurboTransformOf(PictureTurn turn);

enum class JpegTurnStatus {
    // Made on the compressed data.
    Lossless,
    // Decoded and encoded again at the picture's own quality.
    Reencoded,
    // The picture could not be decoded (damaged, of a kind the codec does not know, refused).
    Damaged,
    NoMemory,
};

struct TurnedJpeg {
    JpegTurnStatus Status = JpegTurnStatus::Damaged;
    // A whole JPEG from SOI to EOI: tables, frame, scans. Whatever application segments the
    // encoder put in are its own, not the picture's.
    std::vector<unsigned char> Bytes;
    int Width = 0;
    int Height = 0;

    bool Ok() const { return Status == JpegTurnStatus::Lossless || Status == JpegTurnStatus::Reencoded; }
};

// Turns the JPEG image held in `data` (from its SOI to its EOI). Damaged data fails; a turn of
// None gives the image's compressed data unchanged in its new segments (lossless).
TurnedJpeg TurnJpegImage(const unsigned char* data, size_t size, PictureTurn turn);
// The same, always decoded and encoded again: what a picture whose edge blocks cannot be turned
// whole gets.
TurnedJpeg ReencodeTurnedJpeg(const unsigned char* data, size_t size, PictureTurn turn);
// The JPEG image held in `data` (from its SOI to its EOI) with its coefficients coded again
// under Huffman tables made for them: every block stays as it was, and the bytes are fewer
// than under the standard tables a transform writes. Empty when it cannot be read or
// written.
std::vector<unsigned char> OptimisedJpegCoding(const unsigned char* data, size_t size);
