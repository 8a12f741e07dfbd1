#include "base/JpegCodec.h"
#include "platform/FileSystem.h"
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
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// A warning is corrupt or missing data (the decoder would go on with grey blocks): the first
// one ends the decoding. Trace messages are dropped.
void OnDecodeMessage(j_common_ptr info, int level)
{
    if (level < 0)
        Stop(info, JpegDecodeStatus::Damaged);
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
    // Null: the rows are read and dropped.
    JpegRowSink* sink;
    int fullWidth;
    int fullHeight;
};

JpegDecodeStatus RunDecoder(DecodeJob& job)
{
    jpeg_decompress_struct info;
    DecodeErrors errors;
    GrowingSource source;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnDecodeError;
    errors.manager.emit_message = OnDecodeMessage;
    errors.status = JpegDecodeStatus::Damaged;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errors.status;
    }
    jpeg_create_decompress(&info);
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
    } else {
        jpeg_mem_src(&info, job.data, static_cast<unsigned long>(job.size));
    }
    jpeg_read_header(&info, TRUE);
    job.fullWidth = int(info.image_width);
    job.fullHeight = int(info.image_height);
    const size_t afterHeader =
        job.file ? job.fileSize - std::min(job.fileSize, job.file->delivered - info.src->bytes_in_buffer)
                 : info.src->bytes_in_buffer;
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
    DecodeJob job{nullptr, 0, &encoding, nullptr, 0, 0, 0, true, nullptr, 0, 0};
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
                            JpegRowSink& sink)
{
    JpegDecoding result;
    if (!IsJpegData(data, size)) {
        result.Status = JpegDecodeStatus::NotJpeg;
        return result;
    }
    DecodeJob job{data, size, nullptr, nullptr, 0, boxWidth, boxHeight, false, &sink, 0, 0};
    result.Status = RunDecoder(job);
    result.FullWidth = job.fullWidth;
    result.FullHeight = job.fullHeight;
    return result;
}

JpegDecoding DecodeJpegFileRows(const wxString& path, int boxWidth, int boxHeight,
                                JpegRowSink& sink)
{
    JpegDecoding result;
    result.Status = JpegDecodeStatus::NotJpeg;
    SequentialFile file;
    struct stat st {};
    if (stat(path.fn_str(), &st) != 0 || !file.Open(path))
        return result;
    constexpr size_t Block = 64 * 1024;
    std::unique_ptr<JOCTET[]> buffer(new (std::nothrow) JOCTET[Block]);
    if (!buffer) {
        result.Status = JpegDecodeStatus::NoMemory;
        return result;
    }
    const size_t first = file.Read(buffer.get(), Block);
    if (!IsJpegData(buffer.get(), first))
        return result;
    FileSource source{};
    source.file = &file;
    source.buffer = buffer.get();
    source.capacity = Block;
    source.delivered = first;
    DecodeJob job{buffer.get(), first, nullptr, &source, size_t(std::max<off_t>(st.st_size, 0)),
                  boxWidth, boxHeight, false, &sink, 0, 0};
    result.Status = RunDecoder(job);
    result.FullWidth = job.fullWidth;
    result.FullHeight = job.fullHeight;
    return result;
}

JpegDecoding DecodeJpeg(const unsigned char* data, size_t size, wxImage& image, int boxWidth,
                        int boxHeight)
{
    ImageSink sink(image);
    const JpegDecoding result = DecodeJpegRows(data, size, boxWidth, boxHeight, sink);
    if (!result.Ok())
        image = wxImage();
    return result;
}

bool IsJpegData(const unsigned char* data, size_t size)
{
    return size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

bool ReadPictureBytes(const wxString& path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    SequentialFile file;
    if (!file.Open(path))
        return false;
    constexpr size_t Step = size_t(1) << 20;
    size_t used = 0;
    try {
        // Room for the whole file at once, so that the steps below never move what was read.
        struct stat st {};
        if (stat(path.fn_str(), &st) == 0 && st.st_size > 0)
            bytes.reserve(size_t(st.st_size) + Step);
        for (;;) {
            bytes.resize(used + Step);
            const size_t got = file.Read(bytes.data() + used, Step);
            used += got;
            if (got < Step)
                break;
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
    bytes.resize(used);
    return true;
}

wxImage DecodePicture(const unsigned char* data, size_t size)
{
    wxImage image;
    if (IsJpegData(data, size)) {
        DecodeJpeg(data, size, image);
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

wxImage LoadPictureFile(const wxString& path)
{
    std::vector<unsigned char> bytes;
    if (!ReadPictureBytes(path, bytes))
        return wxImage();
    return DecodePicture(bytes.data(), bytes.size());
}

bool JpegHeaderParsesAs(const unsigned char* data, size_t size, int width, int height)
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
