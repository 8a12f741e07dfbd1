// An image encoded with the toolkit's JPEG writer and decoded again while the writer is still
// at work, so that checking the new picture costs almost no time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

class wxImage;

// True when the bytes read as a JPEG whose frame has this size, up to its start of scan.
bool JpegHeaderParsesAs(const unsigned char* data, size_t size, int width, int height);

class JpegEncoding {
public:
    JpegEncoding() = default;
    JpegEncoding(const JpegEncoding&) = delete;
    JpegEncoding& operator=(const JpegEncoding&) = delete;

    // Encodes the image (default quality, no options). True when the writer succeeded and its
    // whole output decodes, without warnings, as a picture of the image's size.
    bool Encode(const wxImage& image);

    size_t Size() const { return size_; }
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
