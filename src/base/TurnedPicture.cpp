#include "base/TurnedPicture.h"

#include "base/JpegCodec.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>


namespace {

const int Tile = 32;

// Turns the source rows [firstRow, endRow) a quarter turn into `target`, in square tiles so
// that neither image is walked against its rows for long. Clockwise, source pixel (x, y) goes
// to (height - 1 - y, x).
void TurnRows(const unsigned char* source, unsigned char* target, int width, int height,
              int channels, bool clockwise, int firstRow, int endRow)
{
    const size_t sourceRow = size_t(width) * channels;
    for (int y0 = firstRow; y0 < endRow; y0 += Tile) {
        const int y1 = std::min(y0 + Tile, endRow);
        for (int x0 = 0; x0 < width; x0 += Tile) {
            const int x1 = std::min(x0 + Tile, width);
            for (int x = x0; x < x1; ++x) {
                const int row = clockwise ? x : width - 1 - x;
                unsigned char* out = target + size_t(row) * height * channels;
                const unsigned char* in = source + size_t(y0) * sourceRow + size_t(x) * channels;
                for (int y = y0; y < y1; ++y, in += sourceRow) {
                    unsigned char* pixel = out + size_t(clockwise ? height - 1 - y : y) * channels;
                    for (int c = 0; c < channels; ++c)
                        pixel[c] = in[c];
                }
            }
        }
    }
}

int BandCount(size_t pixels)
{
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    return pixels < (size_t(1) << 20) ? 1 : int(std::min(4u, hardware));
}

wxImage QuarterTurn(const wxImage& image, bool clockwise)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    wxImage turned(height, width, false);
    if (!turned.IsOk())
        return wxImage();
    if (image.HasAlpha())
        turned.SetAlpha();
    const int bands = BandCount(size_t(width) * size_t(height));
    auto turnBand = [&](int band) {
        const int first = int(int64_t(height) * band / bands);
        const int end = int(int64_t(height) * (band + 1) / bands);
        TurnRows(image.GetData(), turned.GetData(), width, height, 3, clockwise, first, end);
        if (image.HasAlpha())
            TurnRows(image.GetAlpha(), turned.GetAlpha(), width, height, 1, clockwise, first, end);
    };
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(turnBand, band);
    turnBand(0);
    for (auto& helper : helpers)
        helper.join();
    if (image.HasMask())
        turned.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    return turned;
}

// Rows decoded so far, shared between the decoder and the thread that turns them.
struct DecodedRows {
    std::mutex mutex;
    std::condition_variable grown;
    int rows = 0;
    bool ended = false;

    void Publish(int count, bool last)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            rows = count;
            ended = ended || last;
        }
        grown.notify_one();
    }
    // Waits until `wanted` rows are there or decoding ended; the rows there, or -1 once it
    // ended.
    int WaitFor(int wanted)
    {
        std::unique_lock<std::mutex> lock(mutex);
        grown.wait(lock, [&] { return rows >= wanted || ended; });
        return ended ? -1 : rows;
    }
};

void ReversePixels(unsigned char* row, int width)
{
    for (int left = 0, right = width - 1; left < right; ++left, --right)
        for (int c = 0; c < 3; ++c)
            std::swap(row[3 * left + c], row[3 * right + c]);
}

// Takes the rows in from the bottom, each reversed: a half turn while decoding.
class HalfTurnSink : public JpegRowSink {
public:
    explicit HalfTurnSink(wxImage& image) : image_(image) {}
    bool Begin(int width, int height) override
    {
        image_.Create(width, height, false);
        width_ = width;
        height_ = height;
        return image_.IsOk();
    }
    unsigned char* Row(int row) override
    {
        return image_.GetData() + size_t(height_ - 1 - row) * width_ * 3;
    }
    void Decoded(int first, int count) override
    {
        for (int i = 0; i < count; ++i)
            ReversePixels(Row(first + i), width_);
    }

private:
    wxImage& image_;
    int width_ = 0;
    int height_ = 0;
};

// Turns the rows a quarter turn on a second thread as they arrive, so that the turn costs
// almost nothing beside the decoding.
class QuarterTurnSink : public JpegRowSink {
public:
    explicit QuarterTurnSink(bool clockwise) : clockwise_(clockwise) {}
    ~QuarterTurnSink() override { StopTurner(false); }

    bool Begin(int width, int height) override
    {
        source_.Create(width, height, false);
        target_.Create(height, width, false);
        if (!source_.IsOk() || !target_.IsOk())
            return false;
        width_ = width;
        height_ = height;
        turner_ = std::thread([this] {
            while (turnedRows_ < height_) {
                const int wanted = std::min(height_, turnedRows_ + Tile);
                const int there = std::min(progress_.WaitFor(wanted), wanted);
                if (there <= turnedRows_)
                    return;
                TurnRows(source_.GetData(), target_.GetData(), width_, height_, 3, clockwise_,
                         turnedRows_, there);
                turnedRows_ = there;
            }
        });
        return true;
    }
    unsigned char* Row(int row) override
    {
        return source_.GetData() + size_t(row) * width_ * 3;
    }
    void Decoded(int first, int count) override { progress_.Publish(first + count, false); }

    // The turned picture once every row was decoded.
    wxImage Finish()
    {
        StopTurner(true);
        // A decoder faster than one turning thread leaves rows behind: they go in parallel.
        const int first = turnedRows_;
        const int rest = height_ - first;
        const int bands = BandCount(size_t(rest) * size_t(width_));
        auto turnBand = [&](int band) {
            TurnRows(source_.GetData(), target_.GetData(), width_, height_, 3, clockwise_,
                     first + int(int64_t(rest) * band / bands),
                     first + int(int64_t(rest) * (band + 1) / bands));
        };
        std::vector<std::thread> helpers;
        for (int band = 1; band < bands; ++band)
            helpers.emplace_back(turnBand, band);
        turnBand(0);
        for (auto& helper : helpers)
            helper.join();
        return target_;
    }

private:
    void StopTurner(bool decoded)
    {
        if (!turner_.joinable())
            return;
        progress_.Publish(decoded ? height_ : 0, true);
        turner_.join();
    }

    const bool clockwise_;
    wxImage source_;
    wxImage target_;
    int width_ = 0;
    int height_ = 0;
    DecodedRows progress_;
    std::thread turner_;
    // Rows turned while decoding; the rest is turned in bands once it ended.
    int turnedRows_ = 0;
};

} // namespace

JpegDecoding DecodeTurnedJpeg(const unsigned char* data, size_t size, int angle,
                             wxImage& turned)
{
    turned = wxImage();
    if (angle == 0)
        return DecodeJpeg(data, size, turned);
    if (angle == 180) {
        HalfTurnSink sink(turned);
        const JpegDecoding result = DecodeJpegRows(data, size, 0, 0, sink);
        if (!result.Ok())
            turned = wxImage();
        return result;
    }
    QuarterTurnSink sink(angle == 90);
    const JpegDecoding result = DecodeJpegRows(data, size, 0, 0, sink);
    if (result.Ok())
        turned = sink.Finish();
    return result;
}

wxImage RotatedImage(const wxImage& image, int angle)
{
    if (!image.IsOk())
        return wxImage();
    if (angle == 180)
        return image.Rotate180();
    return QuarterTurn(image, angle == 90);
}

wxImage LoadTurnedPicture(const wxString& path, int angle, PictureFileKind* kind)
{
    std::vector<unsigned char> bytes;
    bool tooLarge = false;
    const bool read = ReadPictureBytes(path, bytes, &tooLarge);
    const bool jpeg = read && IsJpegData(bytes.data(), bytes.size());
    if (kind) {
        kind->Jpeg = jpeg;
        kind->TooLarge = tooLarge;
    }
    if (!read)
        return wxImage();
    if (jpeg) {
        wxImage turned;
        DecodeTurnedJpeg(bytes.data(), bytes.size(), angle, turned);
        return turned;
    }
    const wxImage image = DecodePicture(bytes.data(), bytes.size());
    return angle == 0 ? image : RotatedImage(image, angle);
}
