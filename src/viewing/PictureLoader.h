// Pictures decoded for the viewers on worker threads, at the size they are shown and upright as
// their EXIF orientation says. Nothing here touches a window: a viewer gives the loader a
// delivery function, which runs on a worker thread and typically hands the result to the
// window with CallAfter; the tag and index of each request come back with its result, so
// that the window can drop what is stale (a page turned, a picture deleted, a window closed).
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct PictureRequest {
    wxString Path;
    // The picture is fitted into this box, aspect kept; a box without area asks for the
    // picture's full size.
    wxSize Box;
    // A picture smaller than the box is scaled up to fit it.
    bool Enlarge = true;
    // The caller's: handed back unchanged with the result.
    uint64_t Tag = 0;
    int Index = -1;
};

// A decoded picture on its way from a worker to a window. It holds plain pixel buffers, never
// a wxImage: the toolkit's images share their data through a reference count that is not
// thread-safe, so an image made on a worker and copied on the GUI thread could be freed by
// whichever thread happened to let it go last. The window makes its image from the buffers.
class LoadedPicture {
public:
    wxString Path;
    wxSize Box;
    uint64_t Tag = 0;
    int Index = -1;
    // The upright size of the whole picture; (0, 0) when it could not be read.
    wxSize FullSize;
    // What the viewer tells in the picture's place, translated, when the picture is sound but
    // refused for what decoding it would cost; empty otherwise.
    wxString Reason;

    LoadedPicture() = default;
    LoadedPicture(const LoadedPicture&) = delete;
    LoadedPicture& operator=(const LoadedPicture&) = delete;

    // The picture could be read: its pixels are here or were taken.
    bool IsOk() const { return size_.x > 0 && size_.y > 0; }
    // Upright and fitted; (0, 0) when the file could not be read as a picture.
    wxSize ImageSize() const { return size_; }
    // Keeps a copy of the image's pixels (on the thread that made the image).
    void SetImage(const wxImage& image);
    // Takes over `rgb`, size.x x size.y pixels of three bytes allocated with malloc, so that a
    // picture made in a buffer of its own is handed on without a copy.
    void AdoptPixels(const wxSize& size, unsigned char* rgb);
    // The pixels as an image that is the only one using them; the buffers go to the image,
    // so that a second call gives an empty one. On the GUI thread.
    wxImage TakeImage();
    // A copy of the pixels as an image, the buffers staying here.
    wxImage Image() const;
    // Pixels still held (not taken yet).
    bool HoldsPixels() const { return bool(rgb_); }

private:
    struct Free {
        void operator()(unsigned char* bytes) const;
    };
    using Buffer = std::unique_ptr<unsigned char, Free>;

    wxSize size_;
    Buffer rgb_;
    Buffer alpha_;
};

// The one way the viewers tell a stale result: every request carries the generation current
// when it was made, and the viewer starts a new generation whenever what it asked for no
// longer holds (another list, size, zoom or picture); results of older generations are dropped.
class RequestGeneration {
public:
    uint64_t Current() const { return current_; }
    // What was asked for until now is stale.
    void Advance() { ++current_; }
    bool IsCurrent(const LoadedPicture& result) const { return result.Tag == current_; }

private:
    uint64_t current_ = 1;
};

// The size of a picture fitted into a box, aspect kept, at least one pixel each way; the
// picture's own size for a box without area or, without `enlarge`, for a smaller picture.
wxSize FittedSize(const wxSize& picture, const wxSize& box, bool enlarge = true);

// What a viewer shows for a file that cannot be shown: a grey square with a dark cross.
wxImage UnreadablePicture(int side);

// A picture file's EXIF orientation, read from its sections up to the start of scan only; 0
// when it cannot be read.
int PictureOrientation(const wxString& path);

// Decodes one request on the calling thread (any thread). JPEGs are read from the file a block
// at a time, decoded with the DCT scaled to the size shown and fitted while their rows arrive,
// so that neither the file nor the decoded picture is ever held whole; other types go through
// the toolkit's loaders, silently.
std::shared_ptr<LoadedPicture> LoadPicture(const PictureRequest& request);

class PictureLoader {
public:
    // Runs on a worker thread, once per request that was not cancelled before its decoding
    // began.
    using Delivery = std::function<void(std::shared_ptr<LoadedPicture>)>;
    // Runs on the GUI thread, once per result.
    using Handler = std::function<void(LoadedPicture& result)>;

    // A delivery that hands each result to `handler` through `window`'s CallAfter. The window
    // shuts its loader down before it goes, so that nothing is queued for it afterwards.
    static Delivery DeliverTo(wxEvtHandler* window, Handler handler);

    explicit PictureLoader(Delivery delivery, int threads = DefaultThreadCount());
    // Stops as Shutdown does.
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Decoded after every request already waiting.
    void Request(PictureRequest request);
    // Decoded before every request still waiting (the picture the user waits for).
    void RequestFirst(PictureRequest request);
    // Forgets the waiting requests; those being decoded are still delivered.
    void Cancel();
    // Forgets the waiting requests and returns once no delivery is running or can follow.
    void CancelAndWait();
    // Waits until every request was delivered.
    void WaitIdle();
    // Cancels, waits, and ends the threads; later requests are ignored. A window calls it
    // first thing in its destructor, before its members go.
    void Shutdown();
    // Requests waiting or being decoded.
    size_t Pending() const;

    static int DefaultThreadCount();

private:
    void Work();

    Delivery delivery_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable quiet_;
    std::deque<PictureRequest> queue_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
