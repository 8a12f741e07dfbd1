#include "base/JpegSegments.h"

#include <cstring>

namespace {

constexpr uint8_t MarkerSoi = 0xD8;
constexpr uint8_t MarkerEoi = 0xD9;
constexpr uint8_t MarkerSos = 0xDA;

// TEM and the restart markers carry no length.
bool StandsAlone(uint8_t code)
{
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// 0x00 is a stuffed zero and 0x02-0xBF are reserved: behind 0xFF they are no marker.
bool IsMarkerCode(uint8_t code)
{
    return code == 0x01 || (code >= 0xC0 && code != 0xFF);
}

} // namespace

JpegSegmentWalk::JpegSegmentWalk(const unsigned char* data, size_t size) : data_(data), size_(size)
{
}

void JpegSegmentWalk::Extend(const unsigned char* data, size_t size)
{
    data_ = data;
    size_ = size;
    if (end_ == JpegWalkEnd::OutOfBytes)
        end_ = JpegWalkEnd::None;
}

void JpegSegmentWalk::ContinueAt(size_t position)
{
    started_ = true;
    position_ = position;
    end_ = JpegWalkEnd::None;
}

bool JpegSegmentWalk::Next(JpegSegment& segment)
{
    if (end_ != JpegWalkEnd::None)
        return false;
    if (!started_) {
        if (size_ < 2) {
            end_ = size_ == 0 || data_[0] == 0xFF ? JpegWalkEnd::OutOfBytes : JpegWalkEnd::NotJpeg;
            return false;
        }
        if (data_[0] != 0xFF || data_[1] != MarkerSoi) {
            end_ = JpegWalkEnd::NotJpeg;
            return false;
        }
        started_ = true;
        position_ = 2;
    }
    for (;;) {
        // The next 0xFF; the last of a run of them is the one before the marker code.
        size_t at = position_;
        while (at < size_ && data_[at] != 0xFF)
            ++at;
        while (at + 1 < size_ && data_[at + 1] == 0xFF)
            ++at;
        if (at + 1 >= size_) {
            // What was stepped over need not be looked at again.
            position_ = at < size_ ? at : size_;
            end_ = JpegWalkEnd::OutOfBytes;
            return false;
        }
        const uint8_t code = data_[at + 1];
        if (!IsMarkerCode(code) || StandsAlone(code) || code == MarkerSoi) {
            position_ = at + 2;
            continue;
        }
        if (code == MarkerEoi) {
            position_ = at + 2;
            end_ = JpegWalkEnd::EndOfImage;
            return false;
        }
        if (at + 4 > size_) {
            position_ = at;
            end_ = JpegWalkEnd::OutOfBytes;
            return false;
        }
        const size_t length = (size_t{data_[at + 2]} << 8) | data_[at + 3];
        if (length < 2) {
            position_ = at;
            end_ = JpegWalkEnd::BadLength;
            return false;
        }
        if (at + 2 + length > size_) {
            position_ = at;
            end_ = JpegWalkEnd::OutOfBytes;
            return false;
        }
        segment.Marker = code;
        segment.Start = at;
        segment.Length = length;
        segment.End = at + 2 + length;
        position_ = segment.End;
        if (code == MarkerSos)
            end_ = JpegWalkEnd::StartOfScan;
        return true;
    }
}

size_t JpegImageEnd(const unsigned char* data, size_t size, std::vector<JpegSegment>* segments)
{
    JpegSegmentWalk walk(data, size);
    bool scanned = false;
    for (;;) {
        for (JpegSegment segment; walk.Next(segment);)
            if (segments)
                segments->push_back(segment);
        if (walk.End() == JpegWalkEnd::EndOfImage)
            return scanned ? walk.Position() : 0;
        if (walk.End() != JpegWalkEnd::StartOfScan)
            return 0;
        scanned = true;
        // Inside a scan's data 0xFF comes only before a stuffed zero, a restart marker or
        // fill bytes: the first other marker ends the scan.
        size_t at = walk.Position();
        for (;;) {
            const void* next = std::memchr(data + at, 0xFF, size - at);
            if (!next)
                return 0;
            at = size_t(static_cast<const unsigned char*>(next) - data);
            if (at + 1 >= size)
                return 0;
            const uint8_t code = data[at + 1];
            if (code == 0x00 || code == 0xFF || (code >= 0xD0 && code <= 0xD7)) {
                at += code == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
        walk.ContinueAt(at);
    }
}
