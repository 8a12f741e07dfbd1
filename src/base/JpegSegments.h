// The program's one walk over a JPEG's segments, from SOI to the start of its scan. It runs over
// bytes in memory, so that whoever reads the file decides how much of it to read: a walk that
// ran out of bytes goes on when given more of the same file.
//
// Between segments it steps to the next 0xFF that is followed by a marker code, as other
// readers do: stray bytes, fill bytes (any number of 0xFF), stuffed zeros and the markers that
// stand alone (TEM, RST0-7) are stepped over. No count of segments ends the walk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The most leading bytes a walk over a file reads: far more than any picture holds before its
// scan, so that a damaged file without one is not read whole.
inline constexpr size_t MaxJpegHeaderBytes = size_t(16) << 20;

struct JpegSegment {
    // The marker code without its 0xFF.
    uint8_t Marker = 0;
    // Where the 0xFF right before the marker code stands, and one past the segment's last byte.
    size_t Start = 0;
    size_t End = 0;
    // The length field, which counts its own two bytes; the data follows it at Start + 4.
    size_t Length = 0;

    size_t DataStart() const { return Start + 4; }
    size_t DataSize() const { return Length - 2; }
};

enum class JpegWalkEnd {
    // Still walking.
    None,
    // The bytes do not begin with SOI.
    NotJpeg,
    // The start-of-scan segment was the last one given.
    StartOfScan,
    // EOI stood before the scan.
    EndOfImage,
    // The bytes ended before the next segment did (or before a marker was found).
    OutOfBytes,
    // A length field below 2.
    BadLength,
};

class JpegSegmentWalk {
public:
    JpegSegmentWalk(const unsigned char* data, size_t size);

    // The next segment, SOS included; false when the walk ended (End says how).
    bool Next(JpegSegment& segment);
    JpegWalkEnd End() const { return end_; }
    // The same file's bytes, more of them: a walk that ran out of bytes goes on from where it
    // stood.
    void Extend(const unsigned char* data, size_t size);
    // Where the walk stands: behind the last segment given, or where it stopped.
    size_t Position() const { return position_; }
    // Goes on from `position` (where a scan's data ends) as if a segment had ended there.
    void ContinueAt(size_t position);

private:
    const unsigned char* data_;
    size_t size_;
    size_t position_ = 0;
    bool started_ = false;
    JpegWalkEnd end_ = JpegWalkEnd::None;
};

// Where the image that the bytes begin with ends: one past its EOI, behind every scan and
// the segments between scans; 0 when the bytes end first, hold no scan or are no JPEG. Every
// segment met on the way (each scan's SOS included) goes to `segments` when given.
size_t JpegImageEnd(const unsigned char* data, size_t size,
                    std::vector<JpegSegment>* segments = nullptr);

// Reads a file's leading bytes through `read` (which fills up to `size` bytes and gives how
// many it filled; fewer only at the file's end) until they hold the whole walk up to SOS, its
// end, or `limit` bytes. `bytes` receives what was read.
template <typename Read>
void ReadJpegHeader(Read&& read, std::vector<unsigned char>& bytes, size_t limit)
{
    constexpr size_t Block = 64 * 1024;
    bytes.clear();
    JpegSegmentWalk walk(bytes.data(), 0);
    JpegSegment segment;
    for (;;) {
        const size_t used = bytes.size();
        const size_t wanted = std::min(Block, limit - std::min(limit, used));
        bytes.resize(used + wanted);
        const size_t got = read(bytes.data() + used, wanted);
        bytes.resize(used + got);
        walk.Extend(bytes.data(), bytes.size());
        while (walk.Next(segment)) {
        }
        if (walk.End() != JpegWalkEnd::OutOfBytes || got < wanted || wanted == 0)
            return;
    }
}
