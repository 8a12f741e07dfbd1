/*
 * Turns a JPEG on its compressed data where it can and through its decoded samples where it
 * cannot, and codes a JPEG's coefficients again under tables made for them. TurnJpegImage tries
 * LosslessTurn first and falls back on ReencodeTurnedJpeg. Sides, pixel positions and compositions
 * of turns all come from StepsOf, so they agree with one another. Errors of libjpeg come back by
 * longjmp into Reencode or Recode, so what these allocate lives in a struct of their caller, whose
 * destructor frees it.
 */
#include "base/JpegTurn.h"

#include "base/JpegCodec.h"
#include "base/JpegSegments.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <jerror.h>
#include <jpeglib.h>
#include <turbojpeg.h>

namespace {

// A turn as its three steps: sides swapped (across the main diagonal) first, then x mirrored,
// then y mirrored.
struct Steps {
    bool swap;
    bool mirrorX;
    bool mirrorY;
};

Steps StepsOf(PictureTurn turn)
{
    // The order of the steps matters: Clockwise takes the top left pixel of a 3 x 2 picture by the
    // swap to (0, 0) of a 2 x 3 one, then by the x mirror to (1, 0), the top right.
    switch (turn) {
    case PictureTurn::None: return {false, false, false};
    case PictureTurn::FlipHorizontal: return {false, true, false};
    case PictureTurn::FlipVertical: return {false, false, true};
    case PictureTurn::Half: return {false, true, true};
    case PictureTurn::Transpose: return {true, false, false};
    case PictureTurn::Clockwise: return {true, true, false};
    case PictureTurn::CounterClockwise: return {true, false, true};
    case PictureTurn::Transverse: return {true, true, true};
    }
    return {false, false, false};
}

const PictureTurn AllTurns[] = {
    PictureTurn::None,      PictureTurn::FlipHorizontal, PictureTurn::FlipVertical,
    PictureTurn::Transpose, PictureTurn::Transverse,     PictureTurn::Clockwise,
    PictureTurn::Half,      PictureTurn::CounterClockwise,
};


// What the frame header (the first one, before the first scan) says of a JPEG.
struct Frame {
    // Stays false when no frame header comes before the scan or the first one is too short to hold
    // a size.
    bool Found = false;
    bool Progressive = false;
    int Width = 0;
    int Height = 0;
};

Frame FrameOf(const unsigned char* data, size_t size)
{
    Frame frame;
    JpegSegmentWalk walk(data, size);
    for (JpegSegment segment; walk.Next(segment);) {
        const uint8_t m = segment.Marker;
        // C4, C8 and CC lie in the range of the frame markers but start no frame: they are Huffman
        // tables, a reserved code and arithmetic coding conditions.
        if (m < 0xC0 || m > 0xCF || m == 0xC4 || m == 0xC8 || m == 0xCC)
            continue;
        // One byte of precision, then height and width with the high byte first: 01 E0 reads as
        // 480.
        if (segment.DataSize() >= 5) {
            const unsigned char* p = data + segment.DataStart();
            frame.Found = true;
            frame.Progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            frame.Height = p[1] << 8 | p[2];
            frame.Width = p[3] << 8 | p[4];
        }
        // The first frame header decides, even when it was too short to be read.
        break;
    }
    return frame;
}

struct Errors {
    // Must stay the first member: the handlers cast libjpeg's pointer to the manager back to the
    // whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    // libjpeg does not expect its error handler to return, and the default one ends the process.
    // The jump lands in the setjmp armed for the same codec object.
    longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

// Any warning is corrupt data: a picture is not rewritten from it.
void OnMessage(j_common_ptr info, int level)
{
    // Warnings come with level -1; levels from 0 up are trace messages and are dropped.
    if (level < 0)
        longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

TurnedJpeg LosslessTurn(const unsigned char* data, size_t size, PictureTurn turn)
{
    // Status starts as Damaged, so each early failure that sets nothing sends TurnJpegImage on to
    // the re-encoding.
    TurnedJpeg result;
    tjhandle handle = tjInitTransform();
    if (!handle) {
        result.Status = JpegTurnStatus::NoMemory;
        return result;
    }
    tjtransform transform {};
    transform.op = TurboTransformOf(turn);
    // The picture's own segments are put back by the caller, edited where they describe it.
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE |
                        (FrameOf(data, size).Progressive ? TJXOPT_PROGRESSIVE : 0);
    // Null lets TurboJPEG allocate the output itself, so it has to go back through tjFree.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // TJXOPT_PERFECT makes this fail instead of leaving edge blocks unturned: a 4:2:0 picture 100
    // wide has units of 16, and the 4 columns left over cannot be mirrored. Warnings and an
    // excessive number of progressive scans fail too.
    const int failed = tjTransform(handle, data, static_cast<unsigned long>(size), 1, &out,
                                   &outSize, &transform, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS);
    // The output is read back by its frame header alone: TurboJPEG's own header reader knows
    // only the samplings it can name, and a 4:1:1 picture turned is sampled 1x4.
    const Frame frame = !failed && out ? FrameOf(out, outSize) : Frame();
    if (frame.Found && frame.Width > 0 && frame.Height > 0) {
        // Caught here so that the output and the handle are still released below. The size is the
        // output's own, so its sides are already swapped where the turn does that.
        try {
            result.Bytes.assign(out, out + outSize);
            result.Width = frame.Width;
            result.Height = frame.Height;
            result.Status = JpegTurnStatus::Lossless;
        } catch (const std::bad_alloc&) {
            result.Status = JpegTurnStatus::NoMemory;
        }
    }
    tjFree(out);
    tjDestroy(handle);
    return result;
}

struct Destination {
    // First member for the same reason as in Errors: info->dest is cast back to the whole struct.
    jpeg_destination_mgr manager;
    // Not owned. While the encoder runs, the vector's size is the room given to it, not the count
    // of bytes written.
    std::vector<unsigned char>* bytes;
    static constexpr size_t Block = 1 << 16;
};

void InitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->bytes->resize(Destination::Block);
    destination->manager.next_output_byte = destination->bytes->data();
    destination->manager.free_in_buffer = Destination::Block;
}

// libjpeg calls this when the buffer is full, so the vector's whole old size counts as written.
// Room grows by half but at least by one block: 65536, 131072, 196608, then 294912 bytes.
boolean GrowDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    const size_t used = destination->bytes->size();
    bool grown = true;
    try {
        destination->bytes->resize(used + std::max(Destination::Block, used / 2));
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // Raised only after the catch block has ended, because the longjmp must not leave a handler
    // with its exception still alive.
    if (!grown)
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    // Growing may have moved the storage, so the write pointer is worked out anew.
    destination->manager.next_output_byte = destination->bytes->data() + used;
    destination->manager.free_in_buffer = destination->bytes->size() - used;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    // Cuts the unused tail: 131072 bytes of room with 1000 free leave 130072. An encoding that
    // fails never gets here, which is why the callers clear the bytes.
    destination->bytes->resize(destination->bytes->size() - destination->manager.free_in_buffer);
}

// Holds what a re-encoding allocates, so that a longjmp out of libjpeg frees it all.
struct Reencoding {
    jpeg_decompress_struct in {};
    jpeg_compress_struct out {};
    Errors inErrors {};
    Errors outErrors {};
    // Set once the codec object is created, so that the destructor leaves one alone that never
    // was.
    bool inMade = false;
    bool outMade = false;
    // The samples as decoded, and the same samples in their turned places; both buffers have the
    // same size.
    std::unique_ptr<JSAMPLE[]> stored;
    std::unique_ptr<JSAMPLE[]> turned;
    Destination destination {};

    ~Reencoding()
    {
        if (outMade)
            jpeg_destroy_compress(&out);
        if (inMade)
            jpeg_destroy_decompress(&in);
    }
};

// Runs the re-encoding; false on any error of the codec (then `status` may say NoMemory).
bool Reencode(Reencoding& r, const unsigned char* data, size_t size, PictureTurn turn,
              TurnedJpeg& result)
{
    // jpeg_std_error fills in every handler, so the two replacements come after it, and the setjmp
    // comes before the first call that can fail.
    r.in.err = jpeg_std_error(&r.inErrors.manager);
    r.inErrors.manager.error_exit = OnError;
    r.inErrors.manager.emit_message = OnMessage;
    if (setjmp(r.inErrors.jump))
        return false;
    jpeg_create_decompress(&r.in);
    r.inMade = true;
    jpeg_mem_src(&r.in, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&r.in, TRUE) != JPEG_HEADER_OK)
        return false;
    // Checked on the header alone, before anything the size of the picture is allocated. The
    // buffers hold 8-bit samples, so other precisions are refused.
    const uint64_t pixels = uint64_t(r.in.image_width) * r.in.image_height;
    if (pixels == 0 || pixels > MaxPicturePixels || r.in.data_precision != 8)
        return false;
    // The samples as stored, without a change of colours: they are stored the same way again.
    r.in.out_color_space = r.in.jpeg_color_space;
    jpeg_start_decompress(&r.in);
    const int width = int(r.in.output_width);
    const int height = int(r.in.output_height);
    const int channels = r.in.output_components;
    const size_t row = size_t(width) * channels;
    r.stored.reset(new (std::nothrow) JSAMPLE[row * height]);
    r.turned.reset(new (std::nothrow) JSAMPLE[row * height]);
    if (!r.stored || !r.turned) {
        result.Status = JpegTurnStatus::NoMemory;
        return false;
    }
    // A source in memory never makes the decoder wait, so the loop always advances; data that ends
    // early raises a warning and leaves through OnMessage.
    while (r.in.output_scanline < r.in.output_height) {
        JSAMPROW rows[1] = {r.stored.get() + size_t(r.in.output_scanline) * row};
        jpeg_read_scanlines(&r.in, rows, 1);
    }
    const bool swap = SwapsSides(turn);
    const int newWidth = swap ? height : width;
    const int newHeight = swap ? width : height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel has its own target, so the turned buffer is filled without gaps.
            // Clockwise on 3 x 2 with 3 channels, pixel (2, 0) goes to (1, 2) of the 2-wide
            // picture, at offset (2 * 2 + 1) * 3 = 15.
            int tx = x, ty = y;
            TurnedPosition(turn, width, height, tx, ty);
            std::memcpy(r.turned.get() + (size_t(ty) * newWidth + tx) * channels,
                        r.stored.get() + size_t(y) * row + size_t(x) * channels, channels);
        }

    // The encoder has its own jump target. The decoder's stays armed, as jpeg_finish_decompress
    // below can still fail.
    r.out.err = jpeg_std_error(&r.outErrors.manager);
    r.outErrors.manager.error_exit = OnError;
    if (setjmp(r.outErrors.jump))
        return false;
    jpeg_create_compress(&r.out);
    r.outMade = true;
    // Set after jpeg_create_compress, which clears the struct except for its error manager.
    r.destination.manager.init_destination = InitDestination;
    r.destination.manager.empty_output_buffer = GrowDestination;
    r.destination.manager.term_destination = TermDestination;
    r.destination.bytes = &result.Bytes;
    r.out.dest = &r.destination.manager;
    r.out.image_width = JDIMENSION(newWidth);
    r.out.image_height = JDIMENSION(newHeight);
    r.out.input_components = channels;
    r.out.in_color_space = r.in.jpeg_color_space;
    jpeg_set_defaults(&r.out);
    // The defaults would store RGB input as YCbCr; naming the stored colour space again prevents
    // that conversion.
    jpeg_set_colorspace(&r.out, r.in.jpeg_color_space);
    // The picture's own tables and sampling, turned with it: what was horizontal is vertical.
    for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
        const JQUANT_TBL* table = r.in.quant_tbl_ptrs[t];
        if (!table)
            continue;
        // Taken from the encoder's own memory, so it is freed with it. With sent_table false the
        // table is written to the output.
        JQUANT_TBL* copy = jpeg_alloc_quant_table(reinterpret_cast<j_common_ptr>(&r.out));
        // Swapped sides turn horizontal frequencies into vertical ones, so the table is
        // transposed: entry 10 (row 1, column 2) goes to 17 (row 2, column 1). Mirroring leaves
        // the table as it is.
        for (int i = 0; i < DCTSIZE2; ++i)
            copy->quantval[swap ? (i % DCTSIZE) * DCTSIZE + i / DCTSIZE : i] = table->quantval[i];
        copy->sent_table = FALSE;
        r.out.quant_tbl_ptrs[t] = copy;
    }
    for (int c = 0; c < r.out.num_components && c < r.in.num_components; ++c) {
        const jpeg_component_info& from = r.in.comp_info[c];
        jpeg_component_info& to = r.out.comp_info[c];
        to.component_id = from.component_id;
        // Luma sampled 2x1 becomes 1x2 when the sides change places.
        to.h_samp_factor = swap ? from.v_samp_factor : from.h_samp_factor;
        to.v_samp_factor = swap ? from.h_samp_factor : from.v_samp_factor;
        to.quant_tbl_no = from.quant_tbl_no;
    }
    r.out.optimize_coding = TRUE;
    // jpeg_set_colorspace switches these on by colour space, so they are cleared after it.
    r.out.write_JFIF_header = FALSE;
    r.out.write_Adobe_marker = FALSE;
    // Needs the components to be set already, since the scan script is built from them. The script
    // is libjpeg's standard one, not the source's.
    if (r.in.progressive_mode)
        jpeg_simple_progression(&r.out);
    jpeg_start_compress(&r.out, TRUE);
    const size_t newRow = size_t(newWidth) * channels;
    while (r.out.next_scanline < r.out.image_height) {
        JSAMPROW rows[1] = {r.turned.get() + size_t(r.out.next_scanline) * newRow};
        jpeg_write_scanlines(&r.out, rows, 1);
    }
    // Writes what is left and calls TermDestination, which gives the bytes their final length.
    jpeg_finish_compress(&r.out);
    // What stands between the last scan and the end of the image is read too (the source's
    // tables and sampling were needed until now).
    jpeg_finish_decompress(&r.in);
    // Set last, so a failed attempt leaves both at 0.
    result.Width = newWidth;
    result.Height = newHeight;
    return true;
}

} // namespace

int TurboTransformOf(PictureTurn turn)
{
    switch (turn) {
    case PictureTurn::None: return TJXOP_NONE;
    case PictureTurn::FlipHorizontal: return TJXOP_HFLIP;
    case PictureTurn::FlipVertical: return TJXOP_VFLIP;
    case PictureTurn::Transpose: return TJXOP_TRANSPOSE;
    case PictureTurn::Transverse: return TJXOP_TRANSVERSE;
    case PictureTurn::Clockwise: return TJXOP_ROT90;
    case PictureTurn::Half: return TJXOP_ROT180;
    case PictureTurn::CounterClockwise: return TJXOP_ROT270;
    }
    return TJXOP_NONE;
}

PictureTurn OrientationTurn(int orientation)
{
    // 1, the upright value, goes to the default like any value outside 2 to 8.
    switch (orientation) {
    case 2: return PictureTurn::FlipHorizontal;
    case 3: return PictureTurn::Half;
    case 4: return PictureTurn::FlipVertical;
    case 5: return PictureTurn::Transpose;
    case 6: return PictureTurn::Clockwise;
    case 7: return PictureTurn::Transverse;
    case 8: return PictureTurn::CounterClockwise;
    default: return PictureTurn::None;
    }
}

PictureTurn AngleTurn(int angle)
{
    // Only these exact angles count: 450 or -270 is not reduced and gives None.
    switch (angle) {
    case 90: return PictureTurn::Clockwise;
    case 180: return PictureTurn::Half;
    case -90:
    case 270: return PictureTurn::CounterClockwise;
    default: return PictureTurn::None;
    }
}

bool SwapsSides(PictureTurn turn)
{
    return StepsOf(turn).swap;
}

void TurnedPosition(PictureTurn turn, int width, int height, int& x, int& y)
{
    const Steps steps = StepsOf(turn);
    // The mirrors work on the turned picture, so its sides are swapped along with the position.
    // CounterClockwise on 3 x 2 takes (2, 0) to (0, 2) of a 2 x 3 picture, then to (0, 3 - 1 - 2)
    // = (0, 0).
    if (steps.swap) {
        std::swap(x, y);
        std::swap(width, height);
    }
    if (steps.mirrorX)
        x = width - 1 - x;
    if (steps.mirrorY)
        y = height - 1 - y;
}

PictureTurn ComposeTurns(PictureTurn first, PictureTurn second)
{
    // The one turn that takes the corners of a picture that is not square where the two do.
    const int width = 3, height = 2;
    // One corner is not enough: None and Transpose both leave (0, 0) in place, but Transpose takes
    // (2, 0) to (0, 2). Clockwise twice takes (0, 0) to (1, 0) and then to (2, 1), as Half does.
    const int corners[3][2] = {{0, 0}, {width - 1, 0}, {0, height - 1}};
    for (const PictureTurn candidate : AllTurns) {
        bool same = true;
        for (const auto& corner : corners) {
            int x = corner[0], y = corner[1];
            TurnedPosition(first, width, height, x, y);
            // The second turn starts from the picture the first one left, which is 2 x 3 after a
            // swap.
            const bool swapped = SwapsSides(first);
            TurnedPosition(second, swapped ? height : width, swapped ? width : height, x, y);
            int cx = corner[0], cy = corner[1];
            TurnedPosition(candidate, width, height, cx, cy);
            same = same && cx == x && cy == y;
        }
        if (same)
            return candidate;
    }
    return PictureTurn::None;
}

TurnedJpeg ReencodeTurnedJpeg(const unsigned char* data, size_t size, PictureTurn turn)
{
    TurnedJpeg result;
    if (CheckJpegHeaders(data, size) != JpegHeaderCheck::Accepted)
        return result;
    bool done = false;
    try {
        // Lives inside the try block, so the codec objects and sample buffers are gone before the
        // status is settled.
        Reencoding reencoding;
        done = Reencode(reencoding, data, size, turn, result);
    } catch (const std::bad_alloc&) {
        result.Status = JpegTurnStatus::NoMemory;
    }
    if (done) {
        result.Status = JpegTurnStatus::Reencoded;
    } else {
        // A failed encoding may have left part of its output here. NoMemory is kept as the cause;
        // every other failure counts as Damaged.
        result.Bytes.clear();
        if (result.Status != JpegTurnStatus::NoMemory)
            result.Status = JpegTurnStatus::Damaged;
    }
    return result;
}

TurnedJpeg TurnJpegImage(const unsigned char* data, size_t size, PictureTurn turn)
{
    TurnedJpeg lossless = LosslessTurn(data, size, turn);
    // Lossless and NoMemory both end here; only a refusal by the transform is worth a second
    // attempt.
    if (lossless.Status != JpegTurnStatus::Damaged)
        return lossless;
    // Edge blocks that cannot be turned whole, a sampling the transform does not know, or
    // damage, which the decoder tells.
    return ReencodeTurnedJpeg(data, size, turn);
}

namespace {

// Holds what a recoding allocates, so that a longjmp out of libjpeg frees it all.
struct Recoding {
    // The coefficient arrays lie in this object's memory, so it must stay whole until the encoder
    // has written them.
    jpeg_decompress_struct in {};
    jpeg_compress_struct out {};
    Errors inErrors {};
    Errors outErrors {};
    bool inMade = false;
    bool outMade = false;
    Destination destination {};

    ~Recoding()
    {
        if (outMade)
            jpeg_destroy_compress(&out);
        if (inMade)
            jpeg_destroy_decompress(&in);
    }
};

// Passes the quantised coefficients from decoder to encoder without ever making pixels, so nothing
// is rounded again. False on any error, with `bytes` then perhaps partly written.
bool Recode(Recoding& r, const unsigned char* data, size_t size, std::vector<unsigned char>& bytes)
{
    r.in.err = jpeg_std_error(&r.inErrors.manager);
    r.inErrors.manager.error_exit = OnError;
    r.inErrors.manager.emit_message = OnMessage;
    if (setjmp(r.inErrors.jump))
        return false;
    jpeg_create_decompress(&r.in);
    r.inMade = true;
    jpeg_mem_src(&r.in, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&r.in, TRUE) != JPEG_HEADER_OK)
        return false;
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&r.in);
    if (!coefficients)
        return false;

    r.out.err = jpeg_std_error(&r.outErrors.manager);
    r.outErrors.manager.error_exit = OnError;
    if (setjmp(r.outErrors.jump))
        return false;
    jpeg_create_compress(&r.out);
    r.outMade = true;
    r.destination.manager.init_destination = InitDestination;
    r.destination.manager.empty_output_buffer = GrowDestination;
    r.destination.manager.term_destination = TermDestination;
    r.destination.bytes = &bytes;
    r.out.dest = &r.destination.manager;
    // Takes over size, colour space, quantisation tables and sampling, and resets the rest to
    // defaults, so the settings below must follow it.
    jpeg_copy_critical_parameters(&r.in, &r.out);
    r.out.optimize_coding = TRUE;
    // Not among the parameters copied above, so it is carried over by itself.
    r.out.restart_interval = r.in.restart_interval;
    r.out.write_JFIF_header = FALSE;
    if (r.in.progressive_mode)
        jpeg_simple_progression(&r.out);
    jpeg_write_coefficients(&r.out, coefficients);
    jpeg_finish_compress(&r.out);
    // Only after jpeg_finish_compress: jpeg_write_coefficients merely prepares the output, and
    // finishing the decoder releases the arrays that are still to be written.
    jpeg_finish_decompress(&r.in);
    return true;
}

} // namespace

std::vector<unsigned char> OptimisedJpegCoding(const unsigned char* data, size_t size)
{
    std::vector<unsigned char> bytes;
    if (CheckJpegHeaders(data, size) != JpegHeaderCheck::Accepted)
        return bytes;
    bool done = false;
    try {
        Recoding recoding;
        done = Recode(recoding, data, size, bytes);
    } catch (const std::bad_alloc&) {
        done = false;
    }
    // An empty result is the only sign of failure, lack of memory included, so partial output must
    // not remain.
    if (!done)
        bytes.clear();
    return bytes;
}
