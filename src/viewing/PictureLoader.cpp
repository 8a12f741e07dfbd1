/*
 * Loads pictures on worker threads, fitted to a box and turned upright. A request waits in a queue
 * until a worker takes it, LoadPicture decodes it, and the delivery callback receives the result
 * on that worker's thread. JPEG rows stream through a sink that shrinks them as they arrive, while
 * other formats are decoded whole and then scaled. One mutex guards the queue, the running count
 * and the stop flag; decoding and delivery happen outside it.
 */
#include "viewing/PictureLoader.h"

#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/TurnedPicture.h"
#include "platform/MemoryReturn.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

int PictureOrientation(const wxString& path)
{
    ExifReader reader;
    reader.Load(path);
    // A file without EXIF information gives 0, which LoadPicture handles like 1, as already
    // upright.
    return reader.Info ? reader.Info->Orientation : 0;
}

namespace {

bool SwapsSides(int orientation)
{
    // EXIF orientations 5 to 8 involve a quarter turn, so width and height trade places.
    return orientation >= 5 && orientation <= 8;
}

// Fits the decoded rows into the picture's fit of the box as they arrive, each output pixel the
// average of the area of decoded pixels it covers, so that the decoded picture is never held
// whole. A decode smaller than the fit (a picture enlarged) is held whole and scaled at the end.
// The fitted pixels are in a buffer of their own, which the result can take over as it is.
class FittingSink : public JpegRowSink {
public:
    FittingSink(const wxSize& box, bool enlarge) : box_(box), enlarge_(enlarge) {}

    void Declared(int fullWidth, int fullHeight) override { full_ = wxSize(fullWidth, fullHeight); }

    bool Begin(int width, int height) override
    {
        in_ = wxSize(width, height);
        // The fit comes from the full size when Declared has supplied it, because a reduced decode
        // has rounded sides and a slightly different shape.
        out_ = FittedSize(full_.x > 0 && full_.y > 0 ? full_ : in_, box_, enlarge_);
        // Streaming only shrinks. If 4000 x 3000 must fit 1000 x 1000 and arrives as 1500 x 1125,
        // it streams to 1000 x 750; arriving as 1000 x 750 already, it goes straight into the
        // image.
        streaming_ = out_.x <= width && out_.y <= height && out_ != in_;
        if (!streaming_) {
            image_.Create(width, height, false);
            return image_.IsOk();
        }
        pixels_.reset(static_cast<unsigned char*>(malloc(size_t(out_.x) * size_t(out_.y) * 3)));
        if (!pixels_)
            return false;
        // The image only lends its shape to the buffer, which stays the sink's.
        image_ = wxImage(out_.x, out_.y, pixels_.get(), true);
        try {
            rows_.assign(size_t(width) * 3 * RowsAtOnce, 0);
            line_.assign(size_t(out_.x) * 3, 0.0f);
            sums_[0].assign(size_t(out_.x) * 3, 0.0f);
            sums_[1].assign(size_t(out_.x) * 3, 0.0f);
            columns_.resize(size_t(width));
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Each decoded column falls into one output column, or across the border of two.
        const int64_t W = width;
        const int64_t w = out_.x;
        for (int64_t i = 0; i < W; ++i) {
            Column& column = columns_[size_t(i)];
            // Positions are scaled by w so that borders stay whole numbers. Shrinking 5 columns to
            // 2, column 2 spans 4 to 6 across the border at 5, so it gives 0.2 to each side;
            // columns 0 and 1 give 0.4 each to output column 0, and its weights add up to 1. Since
            // w is at most W, no column reaches a third.
            column.target = int(i * w / W);
            const int64_t border = (column.target + 1) * W;
            if ((i + 1) * w <= border || column.target + 1 >= out_.x) {
                column.first = float(w) / float(W);
                column.second = 0;
            } else {
                column.first = float(border - i * w) / float(W);
                column.second = float((i + 1) * w - border) / float(W);
            }
        }
        return true;
    }

    unsigned char* Row(int row) override
    {
        if (!streaming_)
            return image_.GetData() + size_t(row) * size_t(in_.x) * 3;
        // The slots are reused in turn, row 5 overwriting row 1, so a row must be reported through
        // Decoded before the row four further on is written.
        return rows_.data() + size_t(row % RowsAtOnce) * size_t(in_.x) * 3;
    }

    void Decoded(int first, int count) override
    {
        // Unstreamed rows were written straight into the image and need no further work.
        if (!streaming_)
            return;
        for (int row = first; row < first + count; ++row)
            AddRow(row);
    }

    // The fitted picture; not Ok unless every row arrived.
    wxImage Result()
    {
        if (streaming_) {
            if (done_ < out_.y)
                return wxImage();
            // This image borrows the sink's buffer, so its pixels last only as long as the sink,
            // or whoever took the buffer from it, keeps them.
            return image_;
        }
        if (!image_.IsOk() || out_ == image_.GetSize())
            return image_;
        return image_.Scale(out_.x, out_.y, wxIMAGE_QUALITY_HIGH);
    }

    // The buffer under a complete Result() of a streamed fit, given up by the sink (to be
    // freed with free()); nullptr for any other result. The images of the sink then only
    // borrow it.
    unsigned char* ReleasePixels()
    {
        if (!streaming_ || done_ < out_.y)
            return nullptr;
        return pixels_.release();
    }

private:
    struct Free {
        void operator()(unsigned char* bytes) const { free(bytes); }
    };

    static constexpr int RowsAtOnce = 4;

    // The output column a decoded column falls in, its weight there, and its weight in the next
    // one, 0 when it does not cross a border.
    struct Column {
        int target = 0;
        float first = 0;
        float second = 0;
    };

    void AddRow(int row)
    {
        // The row is first narrowed into line_, then added with its vertical weight to the one or
        // two output rows it covers.
        std::fill(line_.begin(), line_.end(), 0.0f);
        const unsigned char* p = Row(row);
        const int lastColumn = out_.x - 1;
        for (int i = 0; i < in_.x; ++i, p += 3) {
            const Column& column = columns_[size_t(i)];
            float* q = line_.data() + size_t(column.target) * 3;
            for (int c = 0; c < 3; ++c)
                q[c] += column.first * p[c];
            // The last output column has no neighbour, and writing there would run past the end of
            // line_.
            if (column.second > 0 && column.target < lastColumn)
                for (int c = 0; c < 3; ++c)
                    q[3 + c] += column.second * p[c];
        }
        const int64_t H = in_.y;
        const int64_t h = out_.y;
        // Same split as for the columns, now by rows: from 5 rows to 2, row 2 gives 0.2 to output
        // row 0, which is then finished, and 0.2 to row 1.
        const int target = int(row * h / H);
        const int64_t border = (target + 1) * H;
        float first = float(h) / float(H);
        float second = 0;
        if ((row + 1) * h > border && target + 1 < out_.y) {
            first = float(border - row * h) / float(H);
            second = float((row + 1) * h - border) / float(H);
        }
        // Two sums suffice because a decoded row touches at most two neighbouring output rows,
        // told apart by parity. The share for the next row goes into the other buffer, so emitting
        // this one does not lose it.
        Accumulate(sums_[target & 1], first);
        const bool ends = (row + 1) * h >= border || row + 1 == in_.y;
        if (second > 0)
            Accumulate(sums_[(target + 1) & 1], second);
        if (ends)
            Emit(target);
        if (row + 1 == in_.y && done_ < out_.y)
            Emit(out_.y - 1);
    }

    void Accumulate(std::vector<float>& sums, float weight)
    {
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] += weight * line_[k];
    }

    void Emit(int target)
    {
        // Rows go out once and in ascending order; a second request for a finished row is ignored,
        // since its sums are already cleared for the row two further on.
        if (target < done_ || target >= out_.y)
            return;
        std::vector<float>& sums = sums_[target & 1];
        unsigned char* out = image_.GetData() + size_t(target) * size_t(out_.x) * 3;
        // Adding a half rounds to nearest, so 254.6 becomes 255, and the clamp catches float sums
        // that drift past the range.
        for (size_t k = 0; k < sums.size(); ++k)
            out[k] = static_cast<unsigned char>(std::clamp(int(sums[k] + 0.5f), 0, 255));
        std::fill(sums.begin(), sums.end(), 0.0f);
        done_ = target + 1;
    }

    wxSize box_;
    bool enlarge_;
    wxSize full_;
    wxSize in_;
    wxSize out_;
    bool streaming_ = false;
    // Output rows finished so far, and so also the next row to emit.
    int done_ = 0;
    // Allocated with malloc and freed with free, so that the result can take it over without a
    // copy.
    std::unique_ptr<unsigned char, Free> pixels_;
    wxImage image_;
    std::vector<unsigned char> rows_;
    std::vector<float> line_;
    // Running sums of the output row being filled and the one after it, indexed by the row's
    // lowest bit.
    std::array<std::vector<float>, 2> sums_;
    std::vector<Column> columns_;
};

// The decoded image at the fit of the whole picture, so that its shape is the picture's own
// and not that of the rounded-up decode.
wxImage Fitted(const wxImage& image, const wxSize& full, const wxSize& box, bool enlarge)
{
    const wxSize size = FittedSize(full, box, enlarge);
    if (size == image.GetSize())
        return image;
    return image.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
}

} // namespace

wxSize FittedSize(const wxSize& picture, const wxSize& box, bool enlarge)
{
    // Without a usable picture or box there is no ratio to keep, so the size comes back unchanged.
    if (picture.x <= 0 || picture.y <= 0 || box.x <= 0 || box.y <= 0)
        return picture;
    if (!enlarge && picture.x <= box.x && picture.y <= box.y)
        return picture;
    int width = box.x;
    // The width is filled first, and the height decides if that is too tall: 4000 x 3000 in 1000 x
    // 600 gives 1000 x 750, then 800 x 600. The 64-bit product avoids overflow, and the final
    // minimum of 1 keeps a very thin picture from vanishing.
    int height = int(int64_t(box.x) * picture.y / picture.x);
    if (height > box.y) {
        height = box.y;
        width = int(int64_t(box.y) * picture.x / picture.y);
    }
    return wxSize(std::max(width, 1), std::max(height, 1));
}

wxImage UnreadablePicture(int side)
{
    side = std::max(side, 8);
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), 170, 170, 170);
    for (int i = 0; i < side; ++i) {
        image.SetRGB(i, i, 90, 90, 90);
        image.SetRGB(side - 1 - i, i, 90, 90, 90);
    }
    return image;
}

std::shared_ptr<LoadedPicture> LoadPicture(const PictureRequest& request)
{
    // The result is never null. Its request details are filled in first, so a failed load can
    // still be matched to its request; failure shows as a result without pixels.
    auto result = std::make_shared<LoadedPicture>();
    result->Path = request.Path;
    result->Box = request.Box;
    result->Tag = request.Tag;
    result->Index = request.Index;
    const int orientation = PictureOrientation(request.Path);
    // The box as the stored picture stands, before it is turned upright.
    const wxSize storedBox =
        SwapsSides(orientation) ? wxSize(request.Box.y, request.Box.x) : request.Box;
    wxImage fitted;
    int fullWidth = 0;
    int fullHeight = 0;
    FittingSink sink(storedBox, request.Enlarge);
    // A viewer shows what decodes, grey where data is missing, as other viewers do.
    const JpegDecoding decoded = DecodeJpegFileRows(request.Path, storedBox.x, storedBox.y, sink,
                                                    JpegDecodeMode::Tolerant);
    if (decoded.Status != JpegDecodeStatus::NotJpeg) {
        // A JPEG that does not decode or is refused shows as unreadable, with the reason of a
        // refusal for its cost; no other loader gets it.
        if (!decoded.Ok()) {
            if (decoded.Status == JpegDecodeStatus::Refused && decoded.Cost.TooCostly)
                result->Reason = PictureTooCostlyToShowText(request.Path, decoded.Cost);
            return result;
        }
        fitted = sink.Result();
        fullWidth = decoded.FullWidth;
        fullHeight = decoded.FullHeight;
    } else {
        std::vector<unsigned char> bytes;
        if (!ReadPictureBytes(request.Path, bytes) || bytes.empty())
            return result;
        const wxImage stored = DecodePicture(bytes.data(), bytes.size());
        if (!stored.IsOk())
            return result;
        fullWidth = stored.GetWidth();
        fullHeight = stored.GetHeight();
        fitted = Fitted(stored, wxSize(fullWidth, fullHeight), storedBox, request.Enlarge);
    }
    if (fullWidth <= 0 || fullHeight <= 0 || !fitted.IsOk())
        return result;
    // Pixels that need no turning change owner instead of being copied. After a non-JPEG or
    // unstreamed load the sink has none to give, and SetImage copies. Once released, the buffer
    // belongs to the result and fitted merely points at it.
    unsigned char* own = orientation >= 2 && orientation <= 8 ? nullptr : sink.ReleasePixels();
    if (own)
        result->AdoptPixels(fitted.GetSize(), own);
    else
        result->SetImage(OrientedImage(fitted, orientation));
    result->FullSize =
        SwapsSides(orientation) ? wxSize(fullHeight, fullWidth) : wxSize(fullWidth, fullHeight);
    return result;
}

void LoadedPicture::Free::operator()(unsigned char* bytes) const
{
    free(bytes);
}

void LoadedPicture::SetImage(const wxImage& image)
{
    // The old picture goes first, and rgb_ and size_ are set last, so an unusable image or a
    // failed allocation leaves the object empty rather than half filled.
    rgb_.reset();
    alpha_.reset();
    size_ = wxSize();
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return;
    const size_t pixels = size_t(image.GetWidth()) * size_t(image.GetHeight());
    // Allocated with malloc: the image the window makes takes the buffers over as they are.
    Buffer rgb(static_cast<unsigned char*>(malloc(pixels * 3)));
    if (!rgb)
        return;
    memcpy(rgb.get(), image.GetData(), pixels * 3);
    if (image.HasAlpha()) {
        alpha_.reset(static_cast<unsigned char*>(malloc(pixels)));
        if (!alpha_)
            return;
        memcpy(alpha_.get(), image.GetAlpha(), pixels);
    }
    rgb_ = std::move(rgb);
    size_ = image.GetSize();
}

void LoadedPicture::AdoptPixels(const wxSize& size, unsigned char* rgb)
{
    alpha_.reset();
    // Takes ownership of the buffer, which must come from malloc because it is released with free.
    // Null leaves the object empty.
    rgb_.reset(rgb);
    size_ = rgb ? size : wxSize();
}

wxImage LoadedPicture::TakeImage()
{
    if (!rgb_)
        return wxImage();
    // False passes ownership to the wxImage, which frees the buffers itself. The pixels are gone
    // from this object afterwards, and a second call gives an image that is not Ok.
    wxImage image(size_.x, size_.y, rgb_.release(), false);
    if (alpha_)
        image.SetAlpha(alpha_.release(), false);
    return image;
}

wxImage LoadedPicture::Image() const
{
    if (!rgb_)
        return wxImage();
    const size_t pixels = size_t(size_.x) * size_t(size_.y);
    // A deep copy, so the object keeps its pixels and can be asked again.
    wxImage image(size_.x, size_.y, false);
    memcpy(image.GetData(), rgb_.get(), pixels * 3);
    if (alpha_) {
        // Without arguments this allocates the alpha channel, which has to exist before it is
        // copied into.
        image.SetAlpha();
        memcpy(image.GetAlpha(), alpha_.get(), pixels);
    }
    return image;
}

PictureLoader::Delivery PictureLoader::DeliverTo(wxEvtHandler* window, Handler handler)
{
    return [window, handler = std::move(handler)](std::shared_ptr<LoadedPicture> result) {
        // CallAfter moves the handler from the worker to the thread that runs the window's events.
        // The lambda's shared pointer keeps the result alive until then; the window is a bare
        // pointer and must outlive the deliveries.
        window->CallAfter([handler, result] { handler(*result); });
    };
}

PictureLoader::PictureLoader(Delivery delivery, int threads) : delivery_(std::move(delivery))
{
    ReturnLargeBlocksWhenFreed();
    for (int i = 0; i < std::max(1, threads); ++i)
        threads_.emplace_back([this] { Work(); });
}

PictureLoader::~PictureLoader()
{
    Shutdown();
}

int PictureLoader::DefaultThreadCount()
{
    const unsigned hardware = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0 when unknown, which becomes 2; 16 becomes 6.
    return int(std::clamp(hardware, 2u, 6u));
}

void PictureLoader::Request(PictureRequest request)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        queue_.push_back(std::move(request));
    }
    // Notified after the lock is released, so the woken worker does not at once block on the
    // mutex.
    wake_.notify_one();
}

void PictureLoader::RequestFirst(PictureRequest request)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        // Each call goes ahead of earlier ones, so several in a row are served last first.
        queue_.push_front(std::move(request));
    }
    wake_.notify_one();
}

void PictureLoader::Cancel()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops only waiting requests; pictures already being loaded finish and are delivered.
    queue_.clear();
}

void PictureLoader::CancelAndWait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
    // A worker counts as running until its delivery call returns, so calling this from inside a
    // delivery would wait for itself forever. With DeliverTo, handlers may still be queued on the
    // window when this returns.
    quiet_.wait(lock, [this] { return running_ == 0; });
}

void PictureLoader::WaitIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    quiet_.wait(lock, [this] { return running_ == 0 && queue_.empty(); });
}

void PictureLoader::Shutdown()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Set under the lock, so a worker cannot check the flag, miss the change and then sleep
        // through the notification.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
}

size_t PictureLoader::Pending() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts pictures being loaded as well as those waiting.
    return queue_.size() + size_t(running_);
}

void PictureLoader::Work()
{
    for (;;) {
        PictureRequest request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            request = std::move(queue_.front());
            queue_.pop_front();
            // Taken from the queue and counted under one lock; otherwise WaitIdle could see an
            // empty queue and nothing running while a request is in between.
            ++running_;
        }
        // Runs unlocked, so other workers load at the same time and callers can queue or cancel
        // meanwhile.
        std::shared_ptr<LoadedPicture> result = LoadPicture(request);
        delivery_(std::move(result));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
        }
        // Wakes all waiters, because CancelAndWait and WaitIdle share this condition with
        // different tests.
        quiet_.notify_all();
    }
}
