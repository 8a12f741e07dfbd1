#include "base/TurnedPicture.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <jpeglib.h>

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

struct DecodeErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnDecodeError(j_common_ptr info)
{
    longjmp(reinterpret_cast<DecodeErrors*>(info->err)->jump, 1);
}

void OnDecodeMessage(j_common_ptr, int) {}

// What the decoder needs to hand its rows over; only plain data, as it lives across longjmp.
struct DecodeJob {
    FILE* file;
    int width;
    int height;
    unsigned char* pixels; // width x height x 3, filled row by row
    // Rows go in from the bottom, each reversed: a half turn while decoding.
    bool halfTurn;
    DecodedRows* progress;
    // Called once the size is known; returns the buffer for the rows, or null to stop.
    unsigned char* (*prepare)(void* context, int width, int height);
    void* context;
    // Read from memory instead of `file` when set.
    const unsigned char* data;
    size_t size;
    // When both are above 0, the DCT scales the picture down as far as it can while it still
    // covers its fit into this box.
    int fitWidth;
    int fitHeight;
    // The stored picture's own size, whatever the scale.
    int fullWidth;
    int fullHeight;
};

// The smallest scale of eighths whose output still covers the picture's fit into the box.
void ChooseScale(jpeg_decompress_struct& info, int boxWidth, int boxHeight)
{
    const int64_t width = info.image_width;
    const int64_t height = info.image_height;
    int64_t wantedWidth = boxWidth;
    int64_t wantedHeight = boxWidth * height / width;
    if (wantedHeight > boxHeight) {
        wantedHeight = boxHeight;
        wantedWidth = boxHeight * width / height;
    }
    for (unsigned eighths = 1; eighths <= 8; ++eighths) {
        info.scale_num = eighths;
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
        if (int(info.output_width) >= wantedWidth && int(info.output_height) >= wantedHeight)
            return;
    }
}

// Decodes as the toolkit's JPEG reader does (RGB out, the library's default quality
// settings). False when the picture needs the toolkit's own handling or is broken.
bool DecodeRows(DecodeJob& job)
{
    jpeg_decompress_struct info;
    DecodeErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnDecodeError;
    errors.manager.emit_message = OnDecodeMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    if (job.data)
        jpeg_mem_src(&info, job.data, static_cast<unsigned long>(job.size));
    else
        jpeg_stdio_src(&info, job.file);
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_GRAYSCALE &&
        info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    job.fullWidth = int(info.image_width);
    job.fullHeight = int(info.image_height);
    if (job.fitWidth > 0 && job.fitHeight > 0)
        ChooseScale(info, job.fitWidth, job.fitHeight);
    jpeg_start_decompress(&info);
    job.width = int(info.output_width);
    job.height = int(info.output_height);
    job.pixels = info.output_components == 3 ? job.prepare(job.context, job.width, job.height)
                                             : nullptr;
    if (!job.pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowSize = size_t(job.width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[4];
        const int first = int(info.output_scanline);
        const int count = std::min<int>(4, job.height - first);
        for (int i = 0; i < count; ++i) {
            const int row = job.halfTurn ? job.height - 1 - (first + i) : first + i;
            rows[i] = job.pixels + size_t(row) * rowSize;
        }
        const int read = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
        if (job.halfTurn) {
            for (int i = 0; i < read; ++i)
                ReversePixels(rows[i], job.width);
        }
        if (job.progress)
            job.progress->Publish(int(info.output_scanline), false);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Decodes a JPEG and turns its rows a quarter turn on a second thread as they arrive, so that
// the turn costs almost nothing beside the decoding. False when the toolkit must do it.
bool DecodeTurning(const wxString& path, bool clockwise, wxImage& turned)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return false;
    struct Buffers {
        wxImage source;
        wxImage target;
        std::thread turner;
        DecodedRows progress;
        bool clockwise;
        // Rows turned while decoding; the rest is turned in bands once it ended.
        int turnedRows = 0;
    } buffers;
    buffers.clockwise = clockwise;
    DecodeJob job{file, 0, 0, nullptr, false, &buffers.progress, nullptr, &buffers, nullptr, 0, 0, 0, 0, 0};
    job.prepare = [](void* context, int width, int height) -> unsigned char* {
        auto* b = static_cast<Buffers*>(context);
        b->source.Create(width, height, false);
        b->target.Create(height, width, false);
        if (!b->source.IsOk() || !b->target.IsOk())
            return nullptr;
        b->turner = std::thread([b, width, height] {
            while (b->turnedRows < height) {
                const int wanted = std::min(height, b->turnedRows + Tile);
                const int there = std::min(b->progress.WaitFor(wanted), wanted);
                if (there <= b->turnedRows)
                    return;
                TurnRows(b->source.GetData(), b->target.GetData(), width, height, 3,
                         b->clockwise, b->turnedRows, there);
                b->turnedRows = there;
            }
        });
        return b->source.GetData();
    };
    const bool decoded = DecodeRows(job);
    std::fclose(file);
    buffers.progress.Publish(decoded ? job.height : 0, true);
    if (buffers.turner.joinable())
        buffers.turner.join();
    if (!decoded)
        return false;
    // A decoder faster than one turning thread leaves rows behind: they go in parallel.
    const int first = buffers.turnedRows;
    const int rest = job.height - first;
    const int bands = BandCount(size_t(rest) * size_t(job.width));
    auto turnBand = [&](int band) {
        TurnRows(buffers.source.GetData(), buffers.target.GetData(), job.width, job.height, 3,
                 clockwise, first + int(int64_t(rest) * band / bands),
                 first + int(int64_t(rest) * (band + 1) / bands));
    };
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(turnBand, band);
    turnBand(0);
    for (auto& helper : helpers)
        helper.join();
    turned = buffers.target;
    return true;
}

// Decodes a JPEG with its rows put in upside down and reversed.
bool DecodeHalfTurned(const wxString& path, wxImage& turned)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return false;
    DecodeJob job{file, 0, 0, nullptr, true, nullptr, nullptr, &turned, nullptr, 0, 0, 0, 0, 0};
    job.prepare = [](void* context, int width, int height) -> unsigned char* {
        auto* image = static_cast<wxImage*>(context);
        image->Create(width, height, false);
        return image->IsOk() ? image->GetData() : nullptr;
    };
    const bool decoded = DecodeRows(job);
    std::fclose(file);
    if (!decoded)
        turned = wxImage();
    return decoded;
}

bool IsJpegFile(const wxString& path)
{
    unsigned char soi[2] = {0, 0};
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return false;
    const bool jpeg = std::fread(soi, 1, 2, file) == 2 && soi[0] == 0xFF && soi[1] == 0xD8;
    std::fclose(file);
    return jpeg;
}

} // namespace

bool DecodeJpegScaled(const unsigned char* data, size_t size, int boxWidth, int boxHeight,
                      wxImage& image, int& fullWidth, int& fullHeight)
{
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    DecodeJob job{nullptr, 0, 0, nullptr, false, nullptr, nullptr, &image,
                  data, size, boxWidth, boxHeight, 0, 0};
    job.prepare = [](void* context, int width, int height) -> unsigned char* {
        auto* decoded = static_cast<wxImage*>(context);
        decoded->Create(width, height, false);
        return decoded->IsOk() ? decoded->GetData() : nullptr;
    };
    if (!DecodeRows(job)) {
        image = wxImage();
        return false;
    }
    fullWidth = job.fullWidth;
    fullHeight = job.fullHeight;
    return true;
}

wxImage RotatedImage(const wxImage& image, int angle)
{
    if (!image.IsOk())
        return wxImage();
    if (angle == 180)
        return image.Rotate180();
    return QuarterTurn(image, angle == 90);
}

wxImage LoadTurnedPicture(const wxString& path, int angle)
{
    wxImage turned;
    if (IsJpegFile(path) && (angle == 180 ? DecodeHalfTurned(path, turned)
                                          : DecodeTurning(path, angle == 90, turned)))
        return turned;
    wxImage image;
    {
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    return RotatedImage(image, angle);
}
