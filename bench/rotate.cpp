// Turns each picture given a quarter turn clockwise and prints how long that took, beside a
// plain decode and encode of the same picture for comparison: wall and processor time, the
// best of a few runs (the first runs turn scratch copies, the last the file itself).
//   rotate FILE...          turns the files (they are changed, once)
//   rotate --make FILE      writes a 24-megapixel camera picture (6000 x 4000, EXIF, JFIF)
#include "base/ExifSave.h"
#include "base/UserMessage.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr int Runs = 4;

// Wall and processor time of one piece of work, in milliseconds; the processor time counts
// every thread of the program (the rotation renames on a worker).
struct Times {
    double wall = -1;
    double cpu = -1;
};

double ProcessCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class Timer {
public:
    Times Stop() const
    {
        return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_)
                    .count(),
                ProcessCpuMs() - cpu_};
    }

private:
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
    double cpu_ = ProcessCpuMs();
};

void KeepBest(Times& best, const Times& run)
{
    if (best.wall < 0 || run.wall < best.wall)
        best.wall = run.wall;
    if (best.cpu < 0 || run.cpu < best.cpu)
        best.cpu = run.cpu;
}

Times DecodeAndEncode(const wxString& path)
{
    const Timer timer;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_JPEG))
        return {};
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_JPEG))
        return {};
    return timer.Stop();
}

// A copy beside the file, in the folder the rotation writes its temporary file to.
wxString ScratchCopy(const wxString& path)
{
    const wxString copy = path + ".rotate-bench.jpg";
    const std::string bytes = ReadWholeFile(path);
    return !bytes.empty() && WriteTextFile(copy, bytes) ? copy : wxString();
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    wxInitAllImageHandlers();
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return static_cast<int>(wxOK);
    });
    if (argc < 2) {
        std::fprintf(stderr, "usage: rotate FILE... | rotate --make FILE\n");
        return 2;
    }
    if (std::string(argv[1]) == "--make") {
        CameraJpeg camera;
        camera.width = 6000;
        camera.height = 4000;
        camera.orientation = 6;
        camera.dateTimeOriginal = "2013:07:14 10:11:12";
        camera.jfif = true;
        return argc == 3 && WriteCameraJpeg(wxString::FromUTF8(argv[2]), camera) ? 0 : 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const wxString path = wxString::FromUTF8(argv[i]);
        Times plain, rotation;
        ExifSaveResult result = ExifSaveDone;
        for (int run = 0; run < Runs; ++run) {
            const bool last = run == Runs - 1;
            const wxString target = last ? path : ScratchCopy(path);
            if (target.empty())
                continue;
            KeepBest(plain, DecodeAndEncode(target));
            const Timer timer;
            const ExifSaveResult turned = RotatePictureFile(target, 90);
            KeepBest(rotation, timer.Stop());
            if (turned != ExifSaveDone)
                result = turned;
            if (!last)
                wxRemoveFile(target);
        }
        if (result != ExifSaveDone)
            ++failures;
        std::printf("%s: rotation %.0f ms (result %d), decode+encode %.0f ms, ratio %.2f; "
                    "processor rotation %.0f ms, decode+encode %.0f ms, ratio %.2f (best of %d)\n",
                    argv[i], rotation.wall, static_cast<int>(result), plain.wall,
                    plain.wall > 0 ? rotation.wall / plain.wall : 0.0, rotation.cpu, plain.cpu,
                    plain.cpu > 0 ? rotation.cpu / plain.cpu : 0.0, Runs);
    }
    return failures == 0 ? 0 : 1;
}
