#include "base/JpegCodec.h"
#include "base/ExifReader.h"
#include "base/JpegSegments.h"
#include "base/TurnedPicture.h"
#include "base/UserMessage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/SequentialFile.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <errno.h>
#include <memory>
#include <new>
#include <thread>

#include <jpeglib.h>
#include <jerror.h>

namespace {

class EncodingStream : public wxOutputStream {
public:
    explicit EncodingStream(JpegEncoding& encoding) : encoding_(encoding) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        try {
            encoding_.Append(buffer, size);
        } catch (const std::bad_alloc&) {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        written_ += size;
        return size;
    }
    wxFileOffset OnSysTell() const override { return wxFileOffset(written_); }

private:
    JpegEncoding& encoding_;
    size_t written_ = 0;
};

const JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};

// The encoder's output as the decoder's input, block by block while it is written.
struct GrowingSource {
    jpeg_source_mgr manager;
    JpegEncoding* encoding;
    size_t nextBlock;
    bool ranOut;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<GrowingSource*>(info->src);
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (source->ranOut || !source->encoding->WaitForBlock(source->nextBlock, data, size)) {
        // The output ended inside the picture: an end marker lets the decoder stop.
        source->ranOut = true;
        source->manager.next_input_byte = EndOfImage;
        source->manager.bytes_in_buffer = sizeof EndOfImage;
        return TRUE;
    }
    ++source->nextBlock;
    source->manager.next_input_byte = data;
    source->manager.bytes_in_buffer = size;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* manager = info->src;
    while (count > 0) {
        if (manager->bytes_in_buffer == 0)
            FillInput(info);
        const long step = std::min<long>(count, long(manager->bytes_in_buffer));
        manager->next_input_byte += step;
        manager->bytes_in_buffer -= size_t(step);
        count -= step;
        if (reinterpret_cast<GrowingSource*>(info->src)->ranOut)
            break;
    }
}

// A file as the decoder's input, one block at a time.
struct FileSource {
    jpeg_source_mgr manager;
    SequentialFile* file;
    JOCTET* buffer;
    size_t capacity;
    // Bytes handed to the decoder so far, the block it reads included.
    size_t delivered;
};

boolean FillFromFile(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<FileSource*>(info->src);
    const size_t got = source->file->Read(source->buffer, source->capacity);
    if (got == 0) {
        // Ends the decoding as damaged (a warning); the end marker is what libjpeg expects.
        WARNMS(info, JWRN_JPEG_EOF);
        source->manager.next_input_byte = EndOfImage;
        source->manager.bytes_in_buffer = sizeof EndOfImage;
        return TRUE;
    }
    source->delivered += got;
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    return TRUE;
}

void SkipInFile(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* manager = info->src;
    while (count > long(manager->bytes_in_buffer)) {
        count -= long(manager->bytes_in_buffer);
        manager->bytes_in_buffer = 0;
        FillFromFile(info);
    }
    if (count > 0) {
        manager->next_input_byte += count;
        manager->bytes_in_buffer -= size_t(count);
    }
}

struct DecodeErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    JpegDecodeStatus status;
    bool tolerant;
    // What a picture refused while its scans were read would cost.
    JpegCost cost;
};

void Stop(j_common_ptr info, JpegDecodeStatus status)
{
    auto* errors = reinterpret_cast<DecodeErrors*>(info->err);
    errors->status = status;
    longjmp(errors->jump, 1);
}

void OnDecodeError(j_common_ptr info)
{
    Stop(info, info->err->msg_code == JERR_OUT_OF_MEMORY ? JpegDecodeStatus::NoMemory
                                                          : JpegDecodeStatus::Damaged);
}

// A warning is corrupt or missing data (the decoder goes on with grey blocks): the first one
// ends a strict decoding. Trace messages are dropped.
void OnDecodeMessage(j_common_ptr info, int level)
{
    if (level < 0 && !reinterpret_cast<DecodeErrors*>(info->err)->tolerant)
        Stop(info, JpegDecodeStatus::Damaged);
}

// Called while a progressive picture's scans are read: stops one that holds more than the
// bytes' count promised (the input may not have been counted beforehand).
void WatchScans(j_common_ptr info)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    uint64_t blocks = 0;
    for (int c = 0; c < decompress->num_components; ++c)
        blocks += uint64_t(decompress->comp_info[c].width_in_blocks) *
                  decompress->comp_info[c].height_in_blocks;
    const auto scans = uint64_t(std::max(0, decompress->input_scan_number));
    if (scans > uint64_t(MaxJpegScans) ||
        (scans > 1 && (scans * blocks > MaxJpegScanBlocks || blocks > MaxBufferedJpegBlocks))) {
        JpegCost& cost = reinterpret_cast<DecodeErrors*>(info->err)->cost;
        cost.TooCostly = true;
        cost.Scans = int(scans);
        cost.Blocks = blocks;
        cost.Pixels = uint64_t(decompress->image_width) * decompress->image_height;
        Stop(info, JpegDecodeStatus::Refused);
    }
}

// libjpeg-turbo's fast Huffman decoder, taken whenever a few kB of input are at hand (as with
// a whole file in memory), decodes a bad code as zero without a warning; its careful decoder
// warns as djpeg does. A strict decoding therefore gets its input in pieces too small for the
// fast one.
constexpr size_t CarefulPiece = 256;

// A picture in memory as the decoder's input, a piece at a time.
struct PieceSource {
    jpeg_source_mgr manager;
    const unsigned char* data;
    size_t size;
    size_t delivered;
};

boolean FillPiece(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<PieceSource*>(info->src);
    if (source->delivered >= source->size) {
        WARNMS(info, JWRN_JPEG_EOF);
        source->manager.next_input_byte = EndOfImage;
        source->manager.bytes_in_buffer = sizeof EndOfImage;
        return TRUE;
    }
    const size_t n = std::min(CarefulPiece, source->size - source->delivered);
    source->manager.next_input_byte = source->data + source->delivered;
    source->manager.bytes_in_buffer = n;
    source->delivered += n;
    return TRUE;
}

void SkipPieces(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<PieceSource*>(info->src);
    jpeg_source_mgr* manager = info->src;
    if (count <= 0)
        return;
    if (size_t(count) <= manager->bytes_in_buffer) {
        manager->next_input_byte += count;
        manager->bytes_in_buffer -= size_t(count);
        return;
    }
    const size_t beyond = size_t(count) - manager->bytes_in_buffer;
    source->delivered = std::min(source->size, source->delivered + beyond);
    manager->bytes_in_buffer = 0;
    FillPiece(info);
}

// Counts SOS markers as the bytes go by: the segments before the first scan are walked by the
// program's one segment walk (an embedded thumbnail has scans of its own), behind it every
// 0xFF 0xDA is a scan (entropy-coded data never holds one). The frame header met on the way
// gives the picture's size and blocks.
class ScanCounter {
public:
    void Feed(const unsigned char* data, size_t size)
    {
        if (Ended())
            return;
        if (!inHeader_) {
            CountInData(data, size, fed_);
            fed_ += size;
            return;
        }
        header_.insert(header_.end(), data, data + size);
        fed_ += size;
        walk_.Extend(header_.data(), header_.size());
        for (JpegSegment segment; walk_.Next(segment);) {
            if (segment.Marker == 0xDA) {
                ++scans_;
                firstScanEnd_ = segment.End;
            } else if (!frame_.Read && IsFrameMarker(segment.Marker)) {
                ReadFrame(header_.data() + segment.DataStart(), segment.DataSize(),
                          segment.Marker);
            }
        }
        if (walk_.End() == JpegWalkEnd::OutOfBytes && header_.size() < MaxJpegHeaderBytes)
            return;
        // Whatever follows the walk's end is counted as image data.
        inHeader_ = false;
        std::vector<unsigned char> header;
        header.swap(header_);
        const size_t from = std::min(walk_.Position(), header.size());
        CountInData(header.data() + from, header.size() - from, from);
    }
    int Scans() const { return scans_; }
    // The end of image was met behind the scans: what follows it is no part of the picture.
    bool Ended() const { return end_ > 0; }
    // The bytes up to the end of image, its marker included.
    size_t End() const { return end_; }

    // The frame header's size; 0 before it was read.
    int Width() const { return int(frame_.Width); }
    int Height() const { return int(frame_.Height); }

    // Refused on what the headers and the count say, given `size` bytes of the whole picture;
    // `cost` says whether for what decoding it would cost, and what that is.
    bool Refused(size_t size, JpegCost* cost = nullptr) const
    {
        JpegCost found;
        found.Scans = scans_;
        found.Blocks = frame_.Blocks;
        found.Pixels = uint64_t(frame_.Width) * frame_.Height;
        // Every block of a Huffman-coded component costs at least one bit (its DC code): a
        // picture that declares more is damaged, whatever it would cost.
        const bool damaged =
            frame_.Read && !frame_.Arithmetic && firstScanEnd_ > 0 &&
            uint64_t(size - std::min(size, firstScanEnd_)) < (frame_.LargestComponent + 7) / 8;
        found.ForPixels = frame_.Read && found.Pixels > MaxPicturePixels;
        // Every scan is a pass over all blocks, and several scans are decoded into a buffer of
        // every block's coefficients.
        const bool scans = scans_ > MaxJpegScans ||
                           (scans_ > 1 && (uint64_t(scans_) * frame_.Blocks > MaxJpegScanBlocks ||
                                           (frame_.Read && frame_.Blocks > MaxBufferedJpegBlocks)));
        found.TooCostly = !damaged && (found.ForPixels || scans);
        if (cost)
            *cost = found.TooCostly ? found : JpegCost();
        return damaged || found.TooCostly;
    }

private:
    struct Frame {
        bool Read = false;
        bool Arithmetic = false;
        uint32_t Width = 0;
        uint32_t Height = 0;
        // The 8x8 blocks of all components, and of the largest one.
        uint64_t Blocks = 0;
        uint64_t LargestComponent = 0;
    };

    // SOF0-SOF15 but for DHT, JPG and DAC.
    static bool IsFrameMarker(uint8_t marker)
    {
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
               marker != 0xCC;
    }

    // Precision, height, width, component count, then per component its id, sampling
    // factors and table. Each component covers the frame scaled by its sampling against the
    // largest, in whole blocks.
    void ReadFrame(const unsigned char* data, size_t size, uint8_t marker)
    {
        if (size < 6)
            return;
        const size_t count = data[5];
        if (count == 0 || size < 6 + 3 * count)
            return;
        frame_.Read = true;
        frame_.Arithmetic = marker >= 0xC9;
        frame_.Height = (uint32_t{data[1]} << 8) | data[2];
        frame_.Width = (uint32_t{data[3]} << 8) | data[4];
        uint32_t maxH = 1;
        uint32_t maxV = 1;
        for (size_t c = 0; c < count; ++c) {
            maxH = std::max<uint32_t>(maxH, data[7 + 3 * c] >> 4);
            maxV = std::max<uint32_t>(maxV, data[7 + 3 * c] & 0x0F);
        }
        const auto blocksAlong = [](uint64_t length, uint32_t factor, uint32_t largest) {
            const uint64_t samples = (length * factor + largest - 1) / largest;
            return (samples + 7) / 8;
        };
        for (size_t c = 0; c < count; ++c) {
            const uint32_t h = std::max<uint32_t>(1, data[7 + 3 * c] >> 4);
            const uint32_t v = std::max<uint32_t>(1, data[7 + 3 * c] & 0x0F);
            const uint64_t blocks =
                blocksAlong(frame_.Width, h, maxH) * blocksAlong(frame_.Height, v, maxV);
            frame_.Blocks += blocks;
            frame_.LargestComponent = std::max(frame_.LargestComponent, blocks);
        }
    }

    // `at` is the position of `data` in the file.
    void CountInData(const unsigned char* data, size_t size, size_t at)
    {
        for (size_t i = 0; i < size; ++i) {
            const unsigned char byte = data[i];
            if (afterFF_) {
                afterFF_ = byte == 0xFF;
                if (byte == 0xDA)
                    ++scans_;
                if (byte == 0xD9) {
                    end_ = at + i + 1;
                    return;
                }
            } else if (byte == 0xFF) {
                afterFF_ = true;
            } else {
                const void* next = std::memchr(data + i + 1, 0xFF, size - i - 1);
                i = next ? size_t(static_cast<const unsigned char*>(next) - data) - 1 : size - 1;
            }
        }
    }

    bool inHeader_ = true;
    std::vector<unsigned char> header_;
    JpegSegmentWalk walk_{nullptr, 0};
    bool afterFF_ = false;
    int scans_ = 0;
    size_t fed_ = 0;
    size_t end_ = 0;
    size_t firstScanEnd_ = 0;
    Frame frame_;
};

// The header check, leaving what it read in `counter`. The scans are counted to the end of
// the image, so that a picture refused for them is told with their number.
JpegHeaderCheck CheckHeaders(ScanCounter& counter, const unsigned char* data, size_t size,
                             JpegCost* cost = nullptr)
{
    if (!IsJpegData(data, size))
        return JpegHeaderCheck::NotJpeg;
    constexpr size_t Step = 64 * 1024;
    for (size_t at = 0; at < size && !counter.Ended(); at += Step)
        counter.Feed(data + at, std::min(Step, size - at));
    return counter.Refused(size, cost) ? JpegHeaderCheck::Refused : JpegHeaderCheck::Accepted;
}

// Every 8x8 block of a Huffman-coded component costs at least one bit (its DC code), so the
// compressed bytes behind the scan header bound the size a picture can truly have. Arithmetic
// coding has no such bound: only the pixel limit holds for it.
bool PlausibleSize(const jpeg_decompress_struct& info, size_t bytesAfterHeader, bool knownSize)
{
    const uint64_t pixels = uint64_t(info.image_width) * uint64_t(info.image_height);
    if (pixels == 0 || pixels > MaxPicturePixels)
        return false;
    if (!knownSize || info.arith_code)
        return true;
    uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks = std::max(blocks, uint64_t(info.comp_info[c].width_in_blocks) *
                                      uint64_t(info.comp_info[c].height_in_blocks));
    return uint64_t(bytesAfterHeader) >= (blocks + 7) / 8;
}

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

// Adobe's CMYK JPEGs store their inks inverted; others as they are.
void CmykToRgb(const unsigned char* cmyk, unsigned char* rgb, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = static_cast<unsigned char>(ink * k / 255);
        }
    }
}

// One decoding; only plain data, as it lives across longjmp.
struct DecodeJob {
    // The input: a whole file in memory, the encoder's output while it is written, or a file
    // read block by block (`data` and `size` then hold its first block, `fileSize` its size).
    const unsigned char* data;
    size_t size;
    JpegEncoding* growing;
    FileSource* file;
    size_t fileSize;
    int boxWidth;
    int boxHeight;
    // The quickest decoding that still reads every block: for checking an encoder's output.
    bool quick;
    // Warnings (corrupt or missing data) do not end the decoding.
    bool tolerant;
    // Null: the rows are read and dropped.
    JpegRowSink* sink;
    int fullWidth;
    int fullHeight;
    // Set when the picture was refused for its cost.
    JpegCost cost = {};
};

JpegDecodeStatus RunDecoder(DecodeJob& job)
{
    jpeg_decompress_struct info;
    DecodeErrors errors;
    GrowingSource source;
    PieceSource pieces;
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnDecodeError;
    errors.manager.emit_message = OnDecodeMessage;
    errors.status = JpegDecodeStatus::Damaged;
    errors.tolerant = job.tolerant;
    errors.cost = JpegCost();
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        job.cost = errors.cost;
        return errors.status;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = WatchScans;
    info.progress = &progress;
    if (job.growing) {
        source.manager.init_source = InitSource;
        source.manager.fill_input_buffer = FillInput;
        source.manager.skip_input_data = SkipInput;
        source.manager.resync_to_restart = jpeg_resync_to_restart;
        source.manager.term_source = TermSource;
        source.manager.next_input_byte = nullptr;
        source.manager.bytes_in_buffer = 0;
        source.encoding = job.growing;
        source.nextBlock = 0;
        source.ranOut = false;
        info.src = &source.manager;
    } else if (job.file) {
        job.file->manager.init_source = InitSource;
        job.file->manager.fill_input_buffer = FillFromFile;
        job.file->manager.skip_input_data = SkipInFile;
        job.file->manager.resync_to_restart = jpeg_resync_to_restart;
        job.file->manager.term_source = TermSource;
        job.file->manager.next_input_byte = job.data;
        job.file->manager.bytes_in_buffer = job.size;
        info.src = &job.file->manager;
    } else if (!job.tolerant) {
        pieces.manager.init_source = InitSource;
        pieces.manager.fill_input_buffer = FillPiece;
        pieces.manager.skip_input_data = SkipPieces;
        pieces.manager.resync_to_restart = jpeg_resync_to_restart;
        pieces.manager.term_source = TermSource;
        pieces.manager.next_input_byte = nullptr;
        pieces.manager.bytes_in_buffer = 0;
        pieces.data = job.data;
        pieces.size = job.size;
        pieces.delivered = 0;
        info.src = &pieces.manager;
    } else {
        jpeg_mem_src(&info, job.data, static_cast<unsigned long>(job.size));
    }
    jpeg_read_header(&info, TRUE);
    job.fullWidth = int(info.image_width);
    job.fullHeight = int(info.image_height);
    // Bytes behind the header: the whole input less what the decoder has taken of it.
    const auto behind = [&](size_t total, size_t delivered) {
        return total - std::min(total, delivered - info.src->bytes_in_buffer);
    };
    size_t afterHeader = info.src->bytes_in_buffer;
    if (job.file)
        afterHeader = behind(job.fileSize, job.file->delivered);
    else if (info.src == &pieces.manager)
        afterHeader = behind(pieces.size, pieces.delivered);
    if (!PlausibleSize(info, afterHeader, !job.growing)) {
        jpeg_destroy_decompress(&info);
        return JpegDecodeStatus::Refused;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (!cmyk && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_GRAYSCALE &&
        info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return JpegDecodeStatus::Damaged;
    }
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (job.quick) {
        info.scale_num = 1;
        info.scale_denom = 8;
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
    } else if (job.boxWidth > 0 && job.boxHeight > 0) {
        ChooseScale(info, job.boxWidth, job.boxHeight);
    }
    if (job.sink)
        job.sink->Declared(job.fullWidth, job.fullHeight);
    jpeg_start_decompress(&info);
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    if (job.sink && !job.sink->Begin(width, height)) {
        jpeg_destroy_decompress(&info);
        return JpegDecodeStatus::NoMemory;
    }
    // Rows that do not go straight into the sink: dropped ones, and CMYK before conversion.
    JSAMPARRAY scratch = nullptr;
    if (!job.sink || cmyk)
        scratch = (*info.mem->alloc_sarray)(
            reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
            JDIMENSION(size_t(width) * size_t(info.output_components)), 1);
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        if (scratch) {
            jpeg_read_scanlines(&info, scratch, 1);
            if (job.sink) {
                CmykToRgb(scratch[0], job.sink->Row(first), width,
                          info.saw_Adobe_marker != 0);
                job.sink->Decoded(first, 1);
            }
            continue;
        }
        JSAMPROW rows[4];
        const int count = std::min<int>(4, height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = job.sink->Row(first + i);
        const int read = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
        job.sink->Decoded(first, read);
    }
    jpeg_finish_decompress(&info);
    const bool ranOut = job.growing && source.ranOut;
    jpeg_destroy_decompress(&info);
    return ranOut ? JpegDecodeStatus::Damaged : JpegDecodeStatus::Decoded;
}

// Decodes the whole entropy-coded image as it arrives, scaled down in the DCT (which still
// reads every block), and checks its size.
bool DecodesAs(JpegEncoding& encoding, int width, int height)
{
    DecodeJob job{nullptr, 0, &encoding, nullptr, 0, 0, 0, true, false, nullptr, 0, 0};
    return RunDecoder(job) == JpegDecodeStatus::Decoded && job.fullWidth == width &&
           job.fullHeight == height;
}

class ImageSink : public JpegRowSink {
public:
    explicit ImageSink(wxImage& image) : image_(image) {}
    bool Begin(int width, int height) override
    {
        image_.Create(width, height, false);
        row_ = size_t(width) * 3;
        return image_.IsOk();
    }
    unsigned char* Row(int row) override { return image_.GetData() + size_t(row) * row_; }
    void Decoded(int, int) override {}

private:
    wxImage& image_;
    size_t row_ = 0;
};

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The size another picture type declares in its header, where it is at a fixed place.
uint64_t DeclaredPixels(const unsigned char* data, size_t size)
{
    static const unsigned char Png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && std::memcmp(data, Png, 8) == 0)
        return uint64_t(BigEndian32(data + 16)) * BigEndian32(data + 20);
    if (size >= 10 && std::memcmp(data, "GIF8", 4) == 0)
        return uint64_t(data[6] | data[7] << 8) * uint64_t(data[8] | data[9] << 8);
    return 0;
}

} // namespace

JpegDecoding DecodeJpegRows(const unsigned char* data, size_t size, int boxWidth, int boxHeight,
                            JpegRowSink& sink, JpegDecodeMode mode)
{
    JpegDecoding result;
    if (!IsJpegData(data, size)) {
        result.Status = JpegDecodeStatus::NotJpeg;
        return result;
    }
    {
        ScanCounter counter;
        if (CheckHeaders(counter, data, size, &result.Cost) == JpegHeaderCheck::Refused) {
            result.Status = JpegDecodeStatus::Refused;
            result.FullWidth = counter.Width();
            result.FullHeight = counter.Height();
            return result;
        }
    }
    const bool tolerant = mode == JpegDecodeMode::Tolerant;
    DecodeJob job{data, size, nullptr, nullptr, 0, boxWidth, boxHeight, false, tolerant, &sink, 0, 0};
    result.Status = RunDecoder(job);
    result.FullWidth = job.fullWidth;
    result.FullHeight = job.fullHeight;
    result.Cost = job.cost;
    return result;
}

JpegDecoding DecodeJpegFileRows(const wxString& path, int boxWidth, int boxHeight,
                                JpegRowSink& sink, JpegDecodeMode mode)
{
    JpegDecoding result;
    result.Status = JpegDecodeStatus::NotJpeg;
    SequentialFile file;
    int64_t fileSize = 0;
    if (!file.Open(path) || !file.Size(fileSize))
        return result;
    constexpr size_t Block = 64 * 1024;
    std::unique_ptr<JOCTET[]> buffer(new (std::nothrow) JOCTET[Block]);
    if (!buffer) {
        result.Status = JpegDecodeStatus::NoMemory;
        return result;
    }
    const bool tolerant = mode == JpegDecodeMode::Tolerant;
    // See CarefulPiece.
    const size_t piece = tolerant ? Block : CarefulPiece;
    // The headers are read and the scans counted over the whole file first: a picture that
    // would cost too much costs its reading only.
    {
        ScanCounter counter;
        size_t got = file.Read(buffer.get(), Block);
        // Another type of file is not read on.
        if (!IsJpegData(buffer.get(), got))
            return result;
        counter.Feed(buffer.get(), got);
        while (got == Block && !counter.Ended()) {
            got = file.Read(buffer.get(), Block);
            counter.Feed(buffer.get(), got);
        }
        if (counter.Refused(size_t(std::max<int64_t>(fileSize, 0)), &result.Cost)) {
            result.Status = JpegDecodeStatus::Refused;
            result.FullWidth = counter.Width();
            result.FullHeight = counter.Height();
            return result;
        }
        if (!file.Open(path))
            return result;
    }
    const size_t first = file.Read(buffer.get(), piece);
    if (!IsJpegData(buffer.get(), first))
        return result;
    FileSource source{};
    source.file = &file;
    source.buffer = buffer.get();
    source.capacity = piece;
    source.delivered = first;
    DecodeJob job{buffer.get(), first, nullptr, &source, size_t(std::max<int64_t>(fileSize, 0)),
                  boxWidth, boxHeight, false, tolerant, &sink, 0, 0};
    result.Status = RunDecoder(job);
    result.FullWidth = job.fullWidth;
    result.FullHeight = job.fullHeight;
    result.Cost = job.cost;
    return result;
}

JpegDecoding DecodeJpeg(const unsigned char* data, size_t size, wxImage& image, int boxWidth,
                        int boxHeight, JpegDecodeMode mode)
{
    ImageSink sink(image);
    const JpegDecoding result = DecodeJpegRows(data, size, boxWidth, boxHeight, sink, mode);
    if (!result.Ok())
        image = wxImage();
    return result;
}

int CountJpegScans(const unsigned char* data, size_t size, int limit)
{
    ScanCounter counter;
    constexpr size_t Step = 64 * 1024;
    for (size_t at = 0; at < size && counter.Scans() <= limit; at += Step)
        counter.Feed(data + at, std::min(Step, size - at));
    return counter.Scans();
}

JpegHeaderCheck CheckJpegHeaders(const unsigned char* data, size_t size, JpegCost* cost)
{
    ScanCounter counter;
    return CheckHeaders(counter, data, size, cost);
}

JpegCost JpegFileCost(const wxString& path)
{
    JpegCost cost;
    SequentialFile file;
    int64_t fileSize = 0;
    if (!file.Open(path) || !file.Size(fileSize))
        return cost;
    constexpr size_t Block = 64 * 1024;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[Block]);
    if (!buffer)
        return cost;
    ScanCounter counter;
    size_t got = file.Read(buffer.get(), Block);
    if (!IsJpegData(buffer.get(), got))
        return cost;
    counter.Feed(buffer.get(), got);
    while (got == Block && !counter.Ended()) {
        got = file.Read(buffer.get(), Block);
        counter.Feed(buffer.get(), got);
    }
    counter.Refused(size_t(std::max<int64_t>(fileSize, 0)), &cost);
    return cost;
}

wxString JpegCostText(const JpegCost& cost)
{
    if (cost.ForPixels)
        return MessageTokens()
            .X(long((cost.Pixels + (uint64_t(1) << 19)) >> 20))
            .Apply(Translate("x? megapixels"));
    return MessageTokens()
        .X(long(cost.Scans))
        .Y(long(cost.Blocks))
        .Apply(Translate("x? scans of y? blocks"));
}

wxString PictureTooCostlyToShowText(const wxString& path, const JpegCost& cost)
{
    return MessageTokens().Star(PathLeaf(path)).X(JpegCostText(cost)).Apply(
        Translate("Picture '*' is too large for the program to show: x?"));
}

bool IsJpegData(const unsigned char* data, size_t size)
{
    return size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

bool ReadPictureBytes(const wxString& path, std::vector<unsigned char>& bytes, bool* tooLarge)
{
    bytes.clear();
    if (tooLarge)
        *tooLarge = false;
    SequentialFile file;
    int64_t size = 0;
    if (!file.Open(path) || !file.Size(size))
        return false;
    constexpr size_t Step = size_t(1) << 20;
    const auto refuse = [&] {
        bytes.clear();
        bytes.shrink_to_fit();
        if (tooLarge)
            *tooLarge = true;
        return false;
    };
    unsigned char start[2] = {};
    const size_t got = file.Read(start, 2);
    const bool jpeg = IsJpegData(start, got);
    if (!jpeg && uint64_t(size) > MaxPictureFileBytes)
        return refuse();
    // A JPEG's bytes go through the scan counter, which tells where its end of image is.
    ScanCounter counter;
    if (jpeg)
        counter.Feed(start, got);
    try {
        // Room for the whole picture at once, so that the steps below never move what was read.
        bytes.reserve(size_t(std::min<uint64_t>(uint64_t(size), MaxPictureFileBytes)) + Step);
        bytes.assign(start, start + got);
        size_t used = got;
        for (;;) {
            if (used > MaxPictureFileBytes)
                return refuse();
            bytes.resize(used + Step);
            const size_t read = file.Read(bytes.data() + used, Step);
            if (jpeg)
                counter.Feed(bytes.data() + used, read);
            used += read;
            if (counter.Ended()) {
                used = counter.End();
                break;
            }
            if (read < Step)
                break;
        }
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
    return true;
}

wxImage DecodePicture(const unsigned char* data, size_t size, JpegDecodeMode mode)
{
    wxImage image;
    if (IsJpegData(data, size)) {
        DecodeJpeg(data, size, image, 0, 0, mode);
        return image;
    }
    if (size == 0 || DeclaredPixels(data, size) > MaxPicturePixels)
        return image;
    wxLogNull quiet;
    wxMemoryInputStream stream(data, size);
    if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY))
        image = wxImage();
    return image;
}

wxImage LoadPictureFile(const wxString& path, bool* tooLarge)
{
    wxSize fullSize;
    return LoadPictureFileToFit(path, 0, 0, fullSize, tooLarge);
}

wxImage LoadPictureFileToFit(const wxString& path, int boxWidth, int boxHeight, wxSize& fullSize,
                             bool* tooLarge)
{
    fullSize = wxSize(0, 0);
    std::vector<unsigned char> bytes;
    if (!ReadPictureBytes(path, bytes, tooLarge))
        return wxImage();
    wxImage image;
    if (IsJpegData(bytes.data(), bytes.size())) {
        const JpegDecoding decoding =
            DecodeJpeg(bytes.data(), bytes.size(), image, boxWidth, boxHeight);
        if (decoding.Ok())
            fullSize = wxSize(decoding.FullWidth, decoding.FullHeight);
        return image;
    }
    image = DecodePicture(bytes.data(), bytes.size());
    if (image.IsOk())
        fullSize = image.GetSize();
    return image;
}

PictureToShow LoadPictureToShow(const wxString& path)
{
    std::vector<unsigned char> bytes;
    bool tooLarge = false;
    if (!ReadPictureBytes(path, bytes, &tooLarge))
        return {wxImage(), tooLarge ? PictureTooLargeText(path) : wxString()};
    const wxImage stored = DecodePicture(bytes.data(), bytes.size(), JpegDecodeMode::Tolerant);
    JpegCost cost;
    if (!stored.IsOk() && IsJpegData(bytes.data(), bytes.size()) &&
        CheckJpegHeaders(bytes.data(), bytes.size(), &cost) == JpegHeaderCheck::Refused &&
        cost.TooCostly)
        return {wxImage(), PictureTooCostlyToShowText(path, cost)};
    ExifReader exif;
    exif.LoadFromMemory(bytes.data(), bytes.size());
    return {OrientedImage(stored, exif.Info ? exif.Info->Orientation : 0), wxString()};
}

wxString PictureTooLargeText(const wxString& path)
{
    return MessageTokens().Star(PathLeaf(path)).X(long(MaxPictureFileBytes >> 20)).Apply(
        Translate("The picture '*' is too large to be read: a picture of another type than JPEG "
                  "may hold x? MB at most, and a JPEG must end within as many."));
}

bool JpegHeaderParsesAs(const unsigned char* data, size_t size, int width, int height)
{
    jpeg_decompress_struct info;
    DecodeErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnDecodeError;
    errors.manager.emit_message = OnDecodeMessage;
    errors.tolerant = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    const bool parsed = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK &&
                        int(info.image_width) == width && int(info.image_height) == height;
    jpeg_destroy_decompress(&info);
    return parsed;
}

void JpegEncoding::Append(const void* data, size_t size)
{
    if (size == 0)
        return;
    std::vector<unsigned char> block(static_cast<const unsigned char*>(data),
                                     static_cast<const unsigned char*>(data) + size);
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        blocks_.push_back(std::move(block));
        size_ += size;
        count = blocks_.size();
    }
    if (count % WakeEvery == 0)
        grown_.notify_one();
}

bool JpegEncoding::WaitForBlock(size_t index, const unsigned char*& data, size_t& size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The decoder is faster than the writer: let it sleep until a batch of blocks is there.
    if (index >= blocks_.size())
        grown_.wait(lock, [&] { return index + WakeEvery <= blocks_.size() || finished_; });
    if (index >= blocks_.size())
        return false;
    data = blocks_[index].data();
    size = blocks_[index].size();
    return true;
}

void JpegEncoding::Finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    grown_.notify_all();
}

bool JpegEncoding::Encode(const wxImage& image)
{
    if (!image.IsOk())
        return false;
    bool decoded = false;
    std::thread decoder([&] { decoded = DecodesAs(*this, image.GetWidth(), image.GetHeight()); });
    bool saved = false;
    {
        wxLogNull quiet;
        EncodingStream stream(*this);
        saved = image.SaveFile(stream, wxBITMAP_TYPE_JPEG) && stream.IsOk();
    }
    Finish();
    decoder.join();
    return saved && decoded;
}

bool JpegEncoding::HasEncoderPrefix() const
{
    static const unsigned char Prefix[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10,
                                           'J',  'F',  'I',  'F',  0};
    return size_ > EncoderPrefixSize && StartsWith(Prefix, sizeof Prefix);
}

bool JpegEncoding::StartsWith(const unsigned char* prefix, size_t length) const
{
    if (length > size_)
        return false;
    size_t matched = 0;
    for (const auto& block : blocks_) {
        const size_t n = std::min(block.size(), length - matched);
        if (std::memcmp(block.data(), prefix + matched, n) != 0)
            return false;
        matched += n;
        if (matched == length)
            return true;
    }
    return matched == length;
}

bool JpegEncoding::WriteTo(int fd, size_t from) const
{
    size_t skip = from;
    for (const auto& block : blocks_) {
        if (skip >= block.size()) {
            skip -= block.size();
            continue;
        }
        if (!WriteAll(fd, block.data() + skip, block.size() - skip))
            return false;
        skip = 0;
    }
    return true;
}

bool JpegEncoding::Matches(const unsigned char* data, size_t size, size_t from) const
{
    if (from > size_ || size != size_ - from)
        return false;
    size_t skip = from;
    size_t at = 0;
    for (const auto& block : blocks_) {
        if (skip >= block.size()) {
            skip -= block.size();
            continue;
        }
        const size_t n = block.size() - skip;
        if (std::memcmp(block.data() + skip, data + at, n) != 0)
            return false;
        at += n;
        skip = 0;
    }
    return true;
}
