// Pictures decoded for the viewers on worker threads, at the size they are shown and upright as
// their EXIF orientation says. Nothing here touches a window: a viewer gives the loader a
// delivery function, which runs on a worker thread and typically hands the result to the
// window with CallAfter; the tag and index of each request come back with its result, so
// that the window can drop what is stale (a page turned, a picture deleted, a window closed).
#pragma once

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

struct LoadedPicture {
    wxString Path;
    wxSize Box;
    uint64_t Tag = 0;
    int Index = -1;
    // Upright and fitted; not Ok when the file could not be read as a picture.
    wxImage Image;
    // The upright size of the whole picture; (0, 0) when it could not be read.
    wxSize FullSize;

    bool IsOk() const { return Image.IsOk(); }
};

// The size of a picture fitted into a box, aspect kept, at least one pixel each way; the
// picture's own size for a box without area or, without `enlarge`, for a smaller picture.
wxSize FittedSize(const wxSize& picture, const wxSize& box, bool enlarge = true);

// The image turned and mirrored as an EXIF orientation (1 to 8) says, so that it shows
// upright; any other value leaves it as it is.
wxImage OrientedImage(const wxImage& image, int orientation);

// Decodes one request on the calling thread (any thread). JPEGs are decoded with the DCT
// scaled to the size shown; other types go through the toolkit's loaders, silently.
std::shared_ptr<LoadedPicture> LoadPicture(const PictureRequest& request);

class PictureLoader {
public:
    // Runs on a worker thread, once per request that was not cancelled before its decoding
    // began.
    using Delivery = std::function<void(std::shared_ptr<LoadedPicture>)>;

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
