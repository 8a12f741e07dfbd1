/*
 * Encodes an image on the calling thread while a second thread decodes the output as it grows. The
 * toolkit's writer hands its bytes to a stream, which appends them as blocks to the JpegEncoding;
 * the decoding thread draws the same blocks through a libjpeg source that sleeps when it has
 * caught up. Both sides meet under one mutex, and Finish tells the decoder that nothing more will
 * come. The methods that compare or write the output take no lock, so they belong after Encode has
 * returned.
 */
#include "base/JpegEncoding.h"
#include "platform/FileSystem.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <errno.h>
#include <new>
#include <thread>
#include <unistd.h>

#include <jpeglib.h>

namespace {

class EncodingStream : public wxOutputStream {
public:
    explicit EncodingStream(JpegEncoding& encoding) : encoding_(encoding) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        // An exception leaving here would unwind Encode with its decoder thread still joinable,
        // which ends the program. Lack of memory becomes a stream error instead, and Encode sees
        // it.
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

// The manager must stay the first member: the callbacks cast libjpeg's src pointer back to this
// struct.
struct GrowingSource {
    jpeg_source_mgr manager;
    JpegEncoding* encoding;
    size_t nextBlock;
    bool ranOut;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Blocks instead of suspending, so it can always return TRUE. Once the data has run out, each
// further call supplies the end marker again.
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

// A skip may cross blocks: with 100 bytes left and 600 to skip, it takes 100, fetches the next
// block and takes the other 500 there.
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
        // Without this, a long skip past the end would go on through the two-byte marker over and
        // over.
        if (reinterpret_cast<GrowingSource*>(info->src)->ranOut)
            break;
    }
}

struct DecodeErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg requires that this never returns. The jump runs no destructors, so code that calls the
// decoder must hold no local objects that need one.
void OnDecodeError(j_common_ptr info)
{
    longjmp(reinterpret_cast<DecodeErrors*>(info->err)->jump, 1);
}

// Warnings (corrupt data) are counted, not printed; trace messages are dropped.
void OnDecodeMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

bool ReadsAsFrame(jpeg_decompress_struct& info, int width, int height)
{
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && int(info.image_width) == width &&
           int(info.image_height) == height;
}

// Decodes the whole entropy-coded image as it arrives, scaled down in the DCT (which still
// reads every block), and checks its size; a warning about corrupt data counts as failure.
bool DecodesAs(JpegEncoding& encoding, int width, int height)
{
    jpeg_decompress_struct info;
    DecodeErrors errors;
    GrowingSource source;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnDecodeError;
    errors.manager.emit_message = OnDecodeMessage;
    // Set before the decoder is created, because creation can already report an error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInput;
    source.manager.skip_input_data = SkipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    source.manager.next_input_byte = nullptr;
    // An empty buffer makes the first read call FillInput.
    source.manager.bytes_in_buffer = 0;
    source.encoding = &encoding;
    source.nextBlock = 0;
    source.ranOut = false;
    info.src = &source.manager;
    if (!ReadsAsFrame(info, width, height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A 4000x3000 picture comes out as 500x375. The pixels are thrown away, so the fast, less
    // exact DCT and upsampling are enough.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    // Taken from the decoder's own pool, so destroying the decoder frees it after an error jump
    // too.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
        JDIMENSION(size_t(info.output_width) * size_t(info.output_components)), 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    // Reads on to the end marker, so ranOut is only final after this call.
    jpeg_finish_decompress(&info);
    const bool clean = errors.manager.num_warnings == 0 && !source.ranOut;
    jpeg_destroy_decompress(&info);
    return clean;
}

} // namespace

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
    // Reading stops at the first start of scan, so damage in the compressed data behind it goes
    // unnoticed.
    const bool parsed = ReadsAsFrame(info, width, height) && errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return parsed;
}

void JpegEncoding::Append(const void* data, size_t size)
{
    // An empty block would give the decoder a fill without a byte, which libjpeg does not allow.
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
    // Up to 15 blocks may arrive without a wake-up; Finish wakes the decoder for the last of them.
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

// Must also run when saving failed, or the decoder would wait forever and the join with it.
void JpegEncoding::Finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    grown_.notify_all();
}

// One object serves one encoding, since nothing here empties blocks_ or resets finished_.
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
    // The thread writes `decoded`, which may be read only after the join.
    decoder.join();
    return saved && decoded;
}

bool JpegEncoding::StartsWith(const unsigned char* prefix, size_t length) const
{
    if (length > size_)
        return false;
    size_t matched = 0;
    for (const auto& block : blocks_) {
        // The prefix may span blocks: 20 bytes against a first block of 12 compare 12 there and 8
        // in the next.
        const size_t n = std::min(block.size(), length - matched);
        if (std::memcmp(block.data(), prefix + matched, n) != 0)
            return false;
        matched += n;
        if (matched == length)
            return true;
    }
    return matched == length;
}

// With `from` at 20 and blocks of 12 and 100 bytes, the first is passed over and the second
// written from its byte 8. A `from` at or past the end writes nothing and succeeds.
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
    // Equal lengths are settled first, so the loop cannot read past the end of `data`.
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
