// Thumbnails of camera pictures made the way the thumbnail matrix makes them (its loader and
// threads), against the straightforward way: each picture loaded whole and scaled, one after
// another.
//   thumbnails --make DIR --pictures N     writes N camera pictures (6000 x 4000, EXIF)
//   thumbnails [--size S] PATH...          files, or the JPEGs under folders
// prints "thumbnails_N measured reference ratio" (seconds).
#include "support/JpegBuilder.h"
#include "viewing/PictureLoader.h"
#include "viewing/PictureMatrix.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The steady clock never jumps when the system time is set, so a difference between two readings
// holds as a duration.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Stops at the first picture that cannot be built or written and leaves the earlier ones in place.
// A count of zero or less makes just the folder and still returns true.
bool MakePictures(const wxString& folder, int count)
{
    if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL))
        return false;
    for (int i = 0; i < count; ++i) {
        const Bytes file = DetailedCameraJpeg(6000, 4000, unsigned(i), 92);
        if (file.empty())
            return false;
        if (!WriteBytes(folder + wxString::Format("/%04d  Camera.JPG", i + 1), file))
            return false;
    }
    return true;
}

// A path that names a file is taken whatever its extension; the extension filter applies just to
// files found under a folder. Nothing removes duplicates, so a path given twice is loaded twice in
// both runs.
void CollectPictures(const wxString& path, std::vector<wxString>& pictures)
{
    if (wxFileName::FileExists(path)) {
        pictures.push_back(path);
        return;
    }
    wxArrayString found;
    wxDir::GetAllFiles(path, &found, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    // Sorting makes the order independent of how the file system lists the folder, so repeated
    // runs load the pictures in the same order.
    found.Sort();
    for (const wxString& file : found) {
        const wxString extension = wxFileName(file).GetExt().Lower();
        if (extension == "jpg" || extension == "jpeg")
            pictures.push_back(file);
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    wxInitAllImageHandlers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--make" && args[2] == "--pictures")
        return MakePictures(wxString::FromUTF8(args[1]), std::atoi(args[3].c_str())) ? 0 : 2;

    // The thumbnail square of a three-row matrix on a 1920 x 1080 screen.
    int side = LayOutMatrix(1920, MatrixPageBox(wxSize(1920, 1080)).y, 3).ThumbnailSide();
    std::vector<wxString> pictures;
    for (size_t i = 0; i < args.size(); ++i) {
        // A "--size" in last place has no value after it and falls through to be taken as a path.
        // When the option is repeated, the last value counts.
        if (args[i] == "--size" && i + 1 < args.size()) {
            side = std::atoi(args[++i].c_str());
            continue;
        }
        CollectPictures(wxString::FromUTF8(args[i]), pictures);
    }
    // atoi gives 0 for text that is no number, so a bad size ends here too.
    if (pictures.empty() || side <= 0) {
        std::fprintf(stderr, "usage: thumbnails --make DIR --pictures N | thumbnails [--size S] PATH...\n");
        return 2;
    }
    const wxSize box(side, side);

    // Guards made and failed, which the loader's callback changes. All three are declared before
    // the loader, so they outlive it.
    std::mutex mutex;
    std::vector<wxImage> made;
    // Room for every picture is set aside before the clock starts, so the vector never grows while
    // the lock is held.
    made.reserve(pictures.size());
    int failed = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        // The loader lives in its own block, so its construction and its teardown both fall inside
        // the measured time.
        PictureLoader loader([&](std::shared_ptr<LoadedPicture> picture) {
            std::lock_guard<std::mutex> lock(mutex);
            if (picture->IsOk())
                made.push_back(picture->Image());
            else
                ++failed;
        });
        for (size_t i = 0; i < pictures.size(); ++i) {
            PictureRequest request;
            request.Path = pictures[i];
            request.Box = box;
            request.Index = int(i);
            loader.Request(std::move(request));
        }
        // Without this wait the clock could stop while requests are still open.
        loader.WaitIdle();
    }
    const double measured = Seconds(start);

    std::vector<wxImage> reference;
    reference.reserve(pictures.size());
    const auto referenceStart = std::chrono::steady_clock::now();
    for (const wxString& path : pictures) {
        wxImage image;
        // A file that fails here is skipped without being counted; the exit code depends on the
        // loader's failures alone.
        if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
            continue;
        const wxSize size = FittedSize(image.GetSize(), box);
        reference.push_back(image.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL));
    }
    const double referenceTime = Seconds(referenceStart);

    if (failed > 0)
        std::fprintf(stderr, "%d pictures could not be read\n", failed);
    // A ratio below 1 means the loader was faster: 1.5 s against 6 s prints 0.250.
    std::printf("thumbnails_%zu %.4f %.4f %.3f\n", pictures.size(), measured, referenceTime,
                referenceTime > 0 ? measured / referenceTime : 0.0);
    return failed == 0 ? 0 : 1;
}
