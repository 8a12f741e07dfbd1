#include "viewing/PictureLoader.h"

#include "base/JpegCodec.h"
#include "base/TurnedPicture.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

CameraJpeg SizedJpeg(int width, int height, uint16_t orientation = 0)
{
    CameraJpeg picture;
    picture.width = width;
    picture.height = height;
    picture.orientation = orientation;
    return picture;
}

const wxString Fixtures = wxString(VARDELO_FIXTURES_DIR) + "/camera/";

// Mean absolute difference per channel of two images of the same size.
double MeanDifference(const wxImage& a, const wxImage& b)
{
    const size_t n = size_t(a.GetWidth()) * a.GetHeight() * 3;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += std::abs(int(p[i]) - int(q[i]));
    return sum / double(n);
}

struct OrientationCase {
    const char* stem;
    wxSize upright;
};

class LoaderOrientation : public ::testing::TestWithParam<std::tuple<OrientationCase, int>> {};

// Every fixture of an orientation shows the same upright picture as its orientation-1 twin,
// whole and fitted into a box.
TEST_P(LoaderOrientation, ShowsUprightWithItsSides)
{
    const auto [shape, orientation] = GetParam();
    const wxString stem = shape.stem;
    for (const wxSize box : {wxSize(0, 0), wxSize(120, 120)}) {
        PictureRequest request;
        request.Path = Fixtures + stem + wxString::Format("_%d.jpg", orientation);
        request.Box = box;
        const auto loaded = LoadPicture(request);
        ASSERT_TRUE(loaded->IsOk()) << request.Path;
        EXPECT_EQ(loaded->FullSize, shape.upright);
        const wxSize expected = FittedSize(shape.upright, box);
        EXPECT_EQ(loaded->Image().GetSize(), expected) << request.Path;

        request.Path = Fixtures + stem + "_1.jpg";
        const auto reference = LoadPicture(request);
        ASSERT_EQ(reference->Image().GetSize(), expected);
        // The pictures carry their orientation's number as a mark, so they are not identical:
        // the upright reference must be nearer than any of its turns or mirror images.
        const double upright = MeanDifference(loaded->Image(), reference->Image());
        for (int other = 2; other <= 8; ++other) {
            const wxImage turned = OrientedImage(reference->Image(), other);
            if (turned.GetSize() == loaded->Image().GetSize()) {
                EXPECT_LT(upright * 1.5, MeanDifference(loaded->Image(), turned))
                    << request.Path << " looks like its reference in orientation " << other;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LoaderOrientation,
    ::testing::Combine(::testing::Values(OrientationCase{"orientation_landscape", {600, 450}},
                                         OrientationCase{"orientation_portrait", {450, 600}}),
                       ::testing::Range(1, 9)));

TEST(FittedSize, Table)
{
    struct Case {
        wxSize picture, box;
        bool enlarge;
        wxSize fitted;
    } cases[] = {
        {{6000, 4000}, {242, 242}, true, {242, 161}},
        {{4000, 6000}, {242, 242}, true, {161, 242}},
        {{100, 100}, {242, 200}, true, {200, 200}},
        {{100, 50}, {242, 242}, false, {100, 50}},
        {{10000, 1}, {100, 100}, true, {100, 1}},
        {{1, 10000}, {100, 100}, true, {1, 100}},
        {{640, 480}, {0, 0}, true, {640, 480}},
        {{0, 0}, {100, 100}, true, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedSize(c.picture, c.box, c.enlarge), c.fitted)
            << c.picture.x << "x" << c.picture.y << " in " << c.box.x << "x" << c.box.y;
}

// The thumbnail, fitted while the rows are decoded, is the picture the toolkit's scaling of the
// whole decode gives: same size, as near to it as an average of the DCT's decode, as sharp
// (boxes that need the DCT's eighths, a fit just below the decode's size, an odd one, a picture
// enlarged).
TEST(LoadPicture, FittedWhileDecodingAsTheWholePictureScaled)
{
    const wxString path = Fixtures + "xmp_no_exif.jpg";
    wxImage whole;
    ASSERT_TRUE(whole.LoadFile(path, wxBITMAP_TYPE_JPEG));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadPictureBytes(path, bytes));
    const int w = whole.GetWidth();
    const int h = whole.GetHeight();
    for (const wxSize box : {wxSize(w / 8, h / 8), wxSize(w / 4 - 3, h), wxSize(97, 61),
                             wxSize(w / 2 + 1, h / 2 + 1), wxSize(w - 1, h - 1), wxSize(w * 2, h * 2)}) {
        SCOPED_TRACE(::testing::Message() << box.x << "x" << box.y);
        PictureRequest request;
        request.Path = path;
        request.Box = box;
        const auto loaded = LoadPicture(request);
        ASSERT_TRUE(loaded->IsOk());
        const wxSize fitted = FittedSize(wxSize(w, h), box);
        const wxImage thumbnail = loaded->Image();
        ASSERT_EQ(thumbnail.GetSize(), fitted);
        const wxImage reference = whole.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH);
        // The toolkit's box average of the DCT's own decode is the bar: the fit may not stray
        // farther from the whole picture's scaling than that. Near the decode's own size that
        // average keeps whole pixels where an area average blends neighbours: there the
        // sharpness below is what counts.
        wxImage decoded;
        ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), decoded, box.x, box.y).Ok());
        if (decoded.GetWidth() >= fitted.x * 3 / 2) {
            const wxImage averaged =
                decoded.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_BOX_AVERAGE);
            EXPECT_LT(MeanDifference(thumbnail, reference),
                      MeanDifference(averaged, reference) + 1.0);
        }
        // Sharp: as much detail between neighbouring pixels as the reference, not a blur of it.
        const auto detail = [](const wxImage& image) {
            const unsigned char* p = image.GetData();
            double sum = 0;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 1; x < image.GetWidth(); ++x)
                    sum += std::abs(int(p[(size_t(y) * image.GetWidth() + x) * 3]) -
                                    int(p[(size_t(y) * image.GetWidth() + x - 1) * 3]));
            return sum;
        };
        EXPECT_GT(detail(thumbnail), 0.85 * detail(reference));
    }
}

// A viewer shows what decodes of a damaged picture, grey where data is missing, as other
// viewers do, upright and at its full size.
TEST(LoadPicture, DamagedJpegsShowWhatDecodes)
{
    const Bytes whole = MakeCameraJpeg(SizedJpeg(640, 480, 6));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated.JPG", TruncatedJpeg(whole, whole.size() / 2)},
        {"damaged.JPG", DamagedScanJpeg(whole)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(dir / c.name, c.bytes));
        PictureRequest request;
        request.Path = dir / c.name;
        request.Box = wxSize(160, 120);
        const auto loaded = LoadPicture(request);
        EXPECT_TRUE(loaded->IsOk()) << c.name;
        EXPECT_EQ(loaded->FullSize, wxSize(480, 640)) << c.name;
    }
}

// What would decode at a cost of gigabytes or minutes shows as an unreadable file: no other
// loader gets a JPEG the one decoder refused. A sound picture refused for its cost comes with
// the reason the viewer tells; one that declares more than its bytes hold, without.
TEST(LoadPicture, OversizedAndManyScanJpegsGiveNoImage)
{
    uint64_t blocks = 0;
    const Bytes costly = OverTheScanBoundJpeg(100, &blocks);
    const struct {
        const char* name;
        Bytes bytes;
        wxString reason;
    } cases[] = {
        {"huge.JPG", OversizedJpeg(20000, 20000), ""},
        {"wide.JPG", OversizedJpeg(56303, 2048), ""},
        {"scans.JPG", ManyScanJpeg(512, 512, 63),
         "Picture 'scans.JPG' is too large for the program to show: 704 scans of 4096 blocks"},
        {"costly.JPG", costly,
         wxString::Format("Picture 'costly.JPG' is too large for the program to show: 100 scans "
                          "of %llu blocks",
                          static_cast<unsigned long long>(blocks))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(dir / c.name, c.bytes));
        for (const wxSize box : {wxSize(0, 0), wxSize(160, 120)}) {
            PictureRequest request;
            request.Path = dir / c.name;
            request.Box = box;
            const auto loaded = LoadPicture(request);
            EXPECT_FALSE(loaded->IsOk()) << c.name;
            EXPECT_EQ(loaded->FullSize, wxSize(0, 0)) << c.name;
            EXPECT_EQ(loaded->Reason, c.reason) << c.name;
        }
    }
}

TEST(LoadPicture, UnreadableFilesGiveNoImage)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "empty.JPG", ""));
    ASSERT_TRUE(WriteTextFile(dir / "text.JPG", "not a picture at all"));
    ASSERT_TRUE(wxFileName::Mkdir(dir / "folder.JPG"));
    for (const wxString name : {"empty.JPG", "text.JPG", "folder.JPG", "missing.JPG"}) {
        PictureRequest request;
        request.Path = dir / name;
        request.Box = wxSize(100, 100);
        request.Tag = 7;
        const auto loaded = LoadPicture(request);
        EXPECT_FALSE(loaded->IsOk()) << name;
        EXPECT_EQ(loaded->FullSize, wxSize(0, 0)) << name;
        EXPECT_TRUE(loaded->Reason.empty()) << name;
        EXPECT_EQ(loaded->Tag, 7u);
    }
}

TEST(LoadPicture, OtherTypesThroughTheToolkit)
{
    TempDir dir;
    wxImage image(300, 100);
    image.SetRGB(wxRect(0, 0, 300, 100), 10, 200, 30);
    ASSERT_TRUE(image.SaveFile(dir / "picture.png", wxBITMAP_TYPE_PNG));
    PictureRequest request;
    request.Path = dir / "picture.png";
    request.Box = wxSize(60, 60);
    const auto loaded = LoadPicture(request);
    ASSERT_TRUE(loaded->IsOk());
    EXPECT_EQ(loaded->Image().GetSize(), wxSize(60, 20));
    EXPECT_EQ(loaded->FullSize, wxSize(300, 100));
    EXPECT_EQ(loaded->Image().GetGreen(30, 10), 200);
}

// Every request comes back once with its own tag and index; a cancelled queue delivers
// nothing that was still waiting, and nothing arrives after CancelAndWait returns.
TEST(PictureLoader, DeliversTaggedResultsAndCancels)
{
    TempDir dir;
    ASSERT_TRUE(WriteCameraJpeg(dir / "a.JPG", SizedJpeg(640, 480, 6)));
    std::mutex mutex;
    std::map<uint64_t, wxSize> sizes;
    std::atomic<int> deliveries{0};
    PictureLoader loader(
        [&](std::shared_ptr<LoadedPicture> picture) {
            std::lock_guard<std::mutex> lock(mutex);
            sizes[picture->Tag] = picture->Image().GetSize();
            ++deliveries;
        },
        3);
    for (int i = 0; i < 20; ++i) {
        PictureRequest request;
        request.Path = dir / "a.JPG";
        request.Box = wxSize(40 + i, 40 + i);
        request.Tag = uint64_t(i);
        request.Index = i;
        loader.Request(request);
    }
    loader.WaitIdle();
    ASSERT_EQ(sizes.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sizes[uint64_t(i)], FittedSize(wxSize(480, 640), wxSize(40 + i, 40 + i)));

    for (int i = 0; i < 200; ++i) {
        PictureRequest request;
        request.Path = dir / "a.JPG";
        request.Box = wxSize(400, 400);
        request.Tag = 1000 + uint64_t(i);
        loader.Request(request);
    }
    loader.CancelAndWait();
    const int afterCancel = deliveries.load();
    EXPECT_LT(afterCancel, 20 + 200);
    EXPECT_EQ(loader.Pending(), 0u);
    loader.Shutdown();
    PictureRequest late;
    late.Path = dir / "a.JPG";
    loader.Request(late);
    EXPECT_EQ(deliveries.load(), afterCancel);
}

TEST(LoadedPicture, HandsItsPixelsOverOnceWithTheirAlpha)
{
    wxImage image(30, 20);
    image.SetRGB(wxRect(0, 0, 30, 20), 10, 20, 30);
    image.SetAlpha();
    image.SetAlpha(5, 6, 77);
    LoadedPicture picture;
    picture.SetImage(image);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.ImageSize(), wxSize(30, 20));
    const wxImage copy = picture.Image();
    EXPECT_TRUE(picture.HoldsPixels());
    EXPECT_EQ(copy.GetGreen(3, 3), 20);
    EXPECT_EQ(copy.GetAlpha(5, 6), 77);
    const wxImage taken = picture.TakeImage();
    EXPECT_FALSE(picture.HoldsPixels());
    EXPECT_EQ(taken.GetSize(), wxSize(30, 20));
    EXPECT_EQ(taken.GetBlue(29, 19), 30);
    EXPECT_EQ(taken.GetAlpha(5, 6), 77);
    EXPECT_FALSE(picture.TakeImage().IsOk());
    // Still known as read, though its pixels went to the window.
    EXPECT_TRUE(picture.IsOk());

    LoadedPicture unreadable;
    unreadable.SetImage(wxImage());
    EXPECT_FALSE(unreadable.IsOk());
    EXPECT_FALSE(unreadable.TakeImage().IsOk());
}

// A fit made in a buffer of its own reaches the window as that very buffer.
TEST(LoadedPicture, AdoptedPixelsGoToTheWindowWithoutACopy)
{
    const wxSize size(4, 3);
    auto* rgb = static_cast<unsigned char*>(malloc(size_t(size.x) * size_t(size.y) * 3));
    ASSERT_NE(rgb, nullptr);
    for (int i = 0; i < size.x * size.y * 3; ++i)
        rgb[i] = static_cast<unsigned char>(i);
    LoadedPicture picture;
    picture.AdoptPixels(size, rgb);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.ImageSize(), size);
    const wxImage taken = picture.TakeImage();
    EXPECT_EQ(taken.GetData(), rgb);
    EXPECT_EQ(taken.GetSize(), size);
    EXPECT_FALSE(taken.HasAlpha());
    EXPECT_EQ(taken.GetBlue(3, 2), 35);
    EXPECT_FALSE(picture.HoldsPixels());

    LoadedPicture none;
    none.AdoptPixels(size, nullptr);
    EXPECT_FALSE(none.IsOk());
}

// The worker still holds its result when the window gets it, and lets go of it only after the
// window dropped what it made of it: the window's image is counted once, as its own, so that
// no image is ever freed or copied on two threads at once.
TEST(PictureLoader, TheWindowsImageIsItsOwnWhateverTheWorkerStillHolds)
{
    TempDir dir;
    ASSERT_TRUE(WriteCameraJpeg(dir / "a.JPG", SizedJpeg(320, 240, 6)));
    wxFrame window(nullptr, wxID_ANY, "viewer");
    std::mutex mutex;
    std::vector<std::shared_ptr<LoadedPicture>> heldByWorkers;
    int delivered = 0;
    const PictureLoader::Delivery toWindow =
        PictureLoader::DeliverTo(&window, [&](LoadedPicture& result) {
            EXPECT_TRUE(wxThread::IsMain());
            wxImage image = result.TakeImage();
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(image.GetRefData()->GetRefCount(), 1);
            EXPECT_EQ(image.GetSize(), FittedSize(wxSize(240, 320), result.Box));
            EXPECT_FALSE(result.HoldsPixels());
            const wxImage drawn = image;
            EXPECT_EQ(drawn.GetRefData()->GetRefCount(), 2);
            ++delivered;
        });
    PictureLoader loader(
        [&](std::shared_ptr<LoadedPicture> result) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                heldByWorkers.push_back(result);
            }
            toWindow(std::move(result));
        },
        4);
    constexpr int Requests = 200;
    for (int i = 0; i < Requests; ++i) {
        PictureRequest request;
        request.Path = dir / "a.JPG";
        request.Box = wxSize(60 + i % 7, 60);
        request.Tag = uint64_t(i);
        loader.Request(request);
    }
    for (int i = 0; i < 20000 && delivered < Requests; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(1);
    }
    EXPECT_EQ(delivered, Requests);
    loader.Shutdown();
    // The last references go on another thread, after the window let go of its images.
    std::thread([&] { heldByWorkers.clear(); }).join();
}

TEST(PictureLoader, RequestFirstGoesAheadOfTheQueue)
{
    TempDir dir;
    ASSERT_TRUE(WriteCameraJpeg(dir / "a.JPG", SizedJpeg(320, 240)));
    std::vector<uint64_t> order;
    std::mutex mutex;
    // One thread, held up until every request is queued, so that the order is the queue's.
    std::mutex gate;
    gate.lock();
    bool first = true;
    PictureLoader loader(
        [&](std::shared_ptr<LoadedPicture> picture) {
            if (first) {
                first = false;
                std::lock_guard<std::mutex> wait(gate);
            }
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(picture->Tag);
        },
        1);
    for (uint64_t tag : {1u, 2u, 3u}) {
        PictureRequest request;
        request.Path = dir / "a.JPG";
        request.Tag = tag;
        loader.Request(request);
    }
    PictureRequest urgent;
    urgent.Path = dir / "a.JPG";
    urgent.Tag = 9;
    loader.RequestFirst(urgent);
    gate.unlock();
    loader.WaitIdle();
    // Tag 1 may already be decoding when the urgent one arrives.
    ASSERT_EQ(order.size(), 4u);
    const std::vector<uint64_t> ahead = {9, 1, 2, 3};
    const std::vector<uint64_t> behindFirst = {1, 9, 2, 3};
    EXPECT_TRUE(order == ahead || order == behindFirst);
}

} // namespace
