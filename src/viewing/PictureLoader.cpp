#include "viewing/PictureLoader.h"

#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/TurnedPicture.h"
#include "platform/MemoryReturn.h"
#include "platform/SequentialFile.h"

#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The whole file, read once: the EXIF reader and the decoder both work on these bytes.
bool ReadWholeFile(const wxString& path, std::vector<unsigned char>& bytes)
{
    SequentialFile file;
    if (!file.Open(path))
        return false;
    constexpr size_t Step = size_t(1) << 20;
    // Sized once: a buffer growing as it fills would hold up to twice a large file.
    const wxULongLong size = wxFileName::GetSize(path);
    if (size != wxInvalidSize)
        bytes.reserve(size_t(size.GetValue()) + Step);
    size_t used = 0;
    for (;;) {
        bytes.resize(used + Step);
        const size_t got = file.Read(bytes.data() + used, Step);
        used += got;
        if (got < Step)
            break;
    }
    bytes.resize(used);
    return true;
}

int OrientationOf(const std::vector<unsigned char>& bytes)
{
    ExifReader reader;
    reader.LoadFromMemory(bytes.data(), bytes.size());
    return reader.Info ? reader.Info->Orientation : 0;
}

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The decoded image (perhaps already shrunk by the DCT) at the fit of the whole picture, so
// that its shape is the picture's own and not that of the rounded-up decode.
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
    if (picture.x <= 0 || picture.y <= 0 || box.x <= 0 || box.y <= 0)
        return picture;
    if (!enlarge && picture.x <= box.x && picture.y <= box.y)
        return picture;
    int width = box.x;
    int height = int(int64_t(box.x) * picture.y / picture.x);
    if (height > box.y) {
        height = box.y;
        width = int(int64_t(box.y) * picture.x / picture.y);
    }
    return wxSize(std::max(width, 1), std::max(height, 1));
}

wxImage OrientedImage(const wxImage& image, int orientation)
{
    if (!image.IsOk())
        return image;
    switch (orientation) {
    case 2:
        return image.Mirror(true);
    case 3:
        return RotatedImage(image, 180);
    case 4:
        return image.Mirror(false);
    case 5:
        return RotatedImage(image, 90).Mirror(true);
    case 6:
        return RotatedImage(image, 90);
    case 7:
        return RotatedImage(image, -90).Mirror(true);
    case 8:
        return RotatedImage(image, -90);
    default:
        return image;
    }
}

std::shared_ptr<LoadedPicture> LoadPicture(const PictureRequest& request)
{
    auto result = std::make_shared<LoadedPicture>();
    result->Path = request.Path;
    result->Box = request.Box;
    result->Tag = request.Tag;
    result->Index = request.Index;
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(request.Path, bytes) || bytes.empty())
        return result;
    const int orientation = OrientationOf(bytes);
    // The box as the stored picture stands, before it is turned upright.
    const wxSize storedBox =
        SwapsSides(orientation) ? wxSize(request.Box.y, request.Box.x) : request.Box;
    wxImage stored;
    int fullWidth = 0;
    int fullHeight = 0;
    if (IsJpegData(bytes.data(), bytes.size())) {
        // A damaged or refused JPEG shows as unreadable; no other loader gets it.
        const JpegDecoding decoded =
            DecodeJpeg(bytes.data(), bytes.size(), stored, storedBox.x, storedBox.y);
        if (!decoded.Ok())
            return result;
        fullWidth = decoded.FullWidth;
        fullHeight = decoded.FullHeight;
    } else {
        stored = DecodePicture(bytes.data(), bytes.size());
        if (!stored.IsOk())
            return result;
        fullWidth = stored.GetWidth();
        fullHeight = stored.GetHeight();
    }
    if (fullWidth <= 0 || fullHeight <= 0)
        return result;
    result->SetImage(OrientedImage(
        Fitted(stored, wxSize(fullWidth, fullHeight), storedBox, request.Enlarge), orientation));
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

wxImage LoadedPicture::TakeImage()
{
    if (!rgb_)
        return wxImage();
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
    wxImage image(size_.x, size_.y, false);
    memcpy(image.GetData(), rgb_.get(), pixels * 3);
    if (alpha_) {
        image.SetAlpha();
        memcpy(image.GetAlpha(), alpha_.get(), pixels);
    }
    return image;
}

PictureLoader::Delivery PictureLoader::DeliverTo(wxEvtHandler* window, Handler handler)
{
    return [window, handler = std::move(handler)](std::shared_ptr<LoadedPicture> result) {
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
    wake_.notify_one();
}

void PictureLoader::RequestFirst(PictureRequest request)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        queue_.push_front(std::move(request));
    }
    wake_.notify_one();
}

void PictureLoader::Cancel()
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

void PictureLoader::CancelAndWait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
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
            ++running_;
        }
        std::shared_ptr<LoadedPicture> result = LoadPicture(request);
        delivery_(std::move(result));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
        }
        quiet_.notify_all();
    }
}
