// The program's one way to decode and encode JPEG pictures. A picture whose declared size cannot
// come from its bytes, or is above MaxPicturePixels, or whose scans would cost too much (see
// CheckJpegHeaders), is refused before anything is decoded. Strict decoding (for everything that writes a picture)
// also fails at an error, any warning of the decoder (corrupt data) or data that ends early;
// tolerant decoding (for what only shows a picture) fails at errors only, and shows grey where
// data is missing, as other viewers do. Encoding goes through the toolkit's JPEG writer, whose output is
// decoded again while the writer is still at work, so that checking it costs almost no time.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// The most pixels a picture may declare and still be decoded: 256 megapixels. A 200-megapixel
// phone picture fits; its pixels alone take 768 MiB.
inline constexpr uint64_t MaxPicturePixels = uint64_t(256) << 20;
// The most scans a progressive picture may hold: every scan costs a pass over all of the
// picture's blocks, and encoders write ten or so (libjpeg-turbo's own advice for a limit).
inline constexpr int MaxJpegScans = 500;
// A picture of several scans (progressive, or one scan a component) is decoded into a buffer
// of all its blocks' coefficients, 128 bytes a block, and each scan passes over the blocks
// again. Neither may cost more than a baseline picture of 100 megapixels: at most the blocks
// of 100 megapixels in 4:2:0 sampling (300 MiB of coefficients), and at most ten scans of
// them, counted as scans times the blocks of all components.
inline constexpr uint64_t MaxBufferedJpegBlocks = (uint64_t(100) << 20) * 3 / 2 / 64;
inline constexpr uint64_t MaxJpegScanBlocks = 10 * MaxBufferedJpegBlocks;

// What a picture refused for its cost would cost: its scans and the 8x8 blocks of all its
// components (each scan a pass over them), and its pixels. A refusal for damage (a size its
// bytes cannot hold) is no refusal for cost.
struct JpegCost {
    bool TooCostly = false;
    // Refused for its pixels (above MaxPicturePixels) rather than for its scans and blocks.
    bool ForPixels = false;
    int Scans = 0;
    uint64_t Blocks = 0;
    uint64_t Pixels = 0;
};

enum class JpegDecodeMode { Strict, Tolerant };

enum class JpegDecodeStatus {
    Decoded,
    // The bytes do not begin with SOI.
    NotJpeg,
    // Declares more pixels than MaxPicturePixels, or more than its compressed bytes can hold,
    // or its scans would cost too much (see CheckJpegHeaders); nothing was decoded. The
    // decoding's Cost tells a refusal for cost from one for damage.
    Refused,
    // The decoder failed, warned about corrupt data or ran out of data (strict decoding only),
    // or the picture's colours are of a kind it cannot give as RGB.
    Damaged,
    // The pixels could not be allocated.
    NoMemory,
};

// Receives a picture's rows while it is decoded: RGB, 3 bytes a pixel.
class JpegRowSink {
public:
    virtual ~JpegRowSink() = default;
    // The stored picture's own size, once its header was read and before Begin.
    virtual void Declared(int /*fullWidth*/, int /*fullHeight*/) {}
    // Called once the output size is known; false stops the decoding (as NoMemory).
    virtual bool Begin(int width, int height) = 0;
    // Where output row `row` goes.
    virtual unsigned char* Row(int row) = 0;
    // Rows [first, first + count) are in place.
    virtual void Decoded(int first, int count) = 0;
};

struct JpegDecoding {
    JpegDecodeStatus Status = JpegDecodeStatus::Damaged;
    // The stored picture's own size, whatever the scale; 0 before its header was read.
    int FullWidth = 0;
    int FullHeight = 0;
    // Why a Refused picture was refused, when for its cost.
    JpegCost Cost;

    bool Ok() const { return Status == JpegDecodeStatus::Decoded; }
};

// Decodes a whole JPEG file held in memory into the sink. When both box sides are above 0, the
// DCT scales the picture down by the largest of its steps (eighths) that still leaves the
// picture as large as its fit into the box; otherwise it is decoded at its full size. The
// orientation tag is not applied.
JpegDecoding DecodeJpegRows(const unsigned char* data, size_t size, int boxWidth, int boxHeight,
                            JpegRowSink& sink, JpegDecodeMode mode = JpegDecodeMode::Strict);
// The same for a JPEG file, read a small block at a time so that the file is never held whole.
// NotJpeg when the file cannot be read or does not begin with SOI.
JpegDecoding DecodeJpegFileRows(const wxString& path, int boxWidth, int boxHeight,
                                JpegRowSink& sink, JpegDecodeMode mode = JpegDecodeMode::Strict);
// The same into an image, which is emptied unless the picture decoded.
JpegDecoding DecodeJpeg(const unsigned char* data, size_t size, wxImage& image, int boxWidth = 0,
                        int boxHeight = 0, JpegDecodeMode mode = JpegDecodeMode::Strict);

// The scans of a JPEG's bytes, counted up to `limit` + 1: SOS markers behind the sections that
// lead to the first one.
int CountJpegScans(const unsigned char* data, size_t size, int limit = MaxJpegScans);

enum class JpegHeaderCheck { Accepted, NotJpeg, Refused };
// What a JPEG's headers allow, decoding nothing: the segments up to the first scan are walked,
// the frame header read and the scans counted. Refused when it declares more than
// MaxPicturePixels or more than its compressed bytes can hold, or holds more than MaxJpegScans
// scans, or more scans and blocks than MaxJpegScanBlocks and MaxBufferedJpegBlocks allow.
// Every decoding checks this first; so does whatever transforms a picture's compressed data.
// `cost`, when given, says whether a refusal is for the picture's cost, and what it is; the
// scans are then counted to the end of the image.
JpegHeaderCheck CheckJpegHeaders(const unsigned char* data, size_t size,
                                 JpegCost* cost = nullptr);
// The same for a JPEG file, read a block at a time: a cost that is not TooCostly when the
// file is accepted, refused for damage, no JPEG, or cannot be read.
JpegCost JpegFileCost(const wxString& path);
// The cost as the user is told it, translated: "N scans of M blocks", or "N megapixels" for a
// refusal for its pixels.
wxString JpegCostText(const JpegCost& cost);
// That the picture at `path` is too large for the program to show, with its cost, translated.
wxString PictureTooCostlyToShowText(const wxString& path, const JpegCost& cost);

// True when the bytes begin with SOI.
bool IsJpegData(const unsigned char* data, size_t size);
// The most bytes of a picture file read into memory: a file of another type than JPEG that
// is longer, or a JPEG whose end of image does not come within, is too large to be read.
inline constexpr uint64_t MaxPictureFileBytes = uint64_t(256) << 20;
// What a decoder needs of a picture file: a JPEG up to its end of image (whatever follows is
// no part of the picture), a file of another type whole. False when it cannot be read or is
// too large (then `tooLarge`, when given, is set).
bool ReadPictureBytes(const wxString& path, std::vector<unsigned char>& bytes,
                      bool* tooLarge = nullptr);

// Any picture held in memory at full size: a JPEG (told by its SOI) as DecodeJpeg decodes it,
// any other type through the toolkit's loaders, silently, unless its header declares more than
// MaxPicturePixels. Not Ok when it cannot be read, is damaged (strictly) or is refused.
wxImage DecodePicture(const unsigned char* data, size_t size,
                      JpegDecodeMode mode = JpegDecodeMode::Strict);
// The same for a picture file as ReadPictureBytes reads it; every decoder of the program goes
// through one of the two.
wxImage LoadPictureFile(const wxString& path, bool* tooLarge = nullptr);
// The same, a JPEG decoded with the DCT scaled down as far as its fit into the box allows (as
// DecodeJpeg takes the box), so that a picture made smaller is never decoded whole; other
// types at their full size. `fullSize` receives the picture's own size as stored, (0, 0) when
// it did not decode.
wxImage LoadPictureFileToFit(const wxString& path, int boxWidth, int boxHeight, wxSize& fullSize,
                             bool* tooLarge = nullptr);
struct PictureToShow {
    wxImage Image;
    // What the user is told, translated: the picture is too large to be read, or to be shown
    // for what decoding it would cost; empty: nothing.
    wxString Text;
};
// A picture file for a preview, decoded tolerantly and turned upright as its EXIF orientation
// says.
PictureToShow LoadPictureToShow(const wxString& path);
// That the picture is too large to be read, translated.
wxString PictureTooLargeText(const wxString& path);

// True when the bytes read as a JPEG whose frame has this size, up to its start of scan.
bool JpegHeaderParsesAs(const unsigned char* data, size_t size, int width, int height);

// The toolkit's JPEG writer begins every file with SOI and a JFIF APP0 of length 16, 20 bytes in
// all: a saved picture's own leading sections take their place.
inline constexpr size_t EncoderPrefixSize = 20;

class JpegEncoding {
public:
    JpegEncoding() = default;
    JpegEncoding(const JpegEncoding&) = delete;
    JpegEncoding& operator=(const JpegEncoding&) = delete;

    // Encodes the image (default quality, no options). True when the writer succeeded and its
    // whole output decodes, without warnings, as a picture of the image's size.
    bool Encode(const wxImage& image);

    size_t Size() const { return size_; }
    // True when the output begins with the writer's SOI and JFIF APP0 and goes on behind them.
    bool HasEncoderPrefix() const;
    // True when the output begins with these bytes.
    bool StartsWith(const unsigned char* prefix, size_t length) const;
    // Writes the output from byte `from` to its end.
    bool WriteTo(int fd, size_t from) const;
    // True when `data` equals the output from byte `from` to its end.
    bool Matches(const unsigned char* data, size_t size, size_t from) const;

    // Called by the writer's stream and the decoding thread.
    void Append(const void* data, size_t size);
    // The next block after `index` blocks, waiting while the writer is still at work; false at
    // the end of the output.
    bool WaitForBlock(size_t index, const unsigned char*& data, size_t& size);

private:
    void Finish();

    static constexpr size_t WakeEvery = 16;

    std::mutex mutex_;
    std::condition_variable grown_;
    // Blocks are never moved once appended, so the decoder may read one while others arrive.
    std::deque<std::vector<unsigned char>> blocks_;
    size_t size_ = 0;
    bool finished_ = false;
};
