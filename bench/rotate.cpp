// Turns each picture given a quarter turn clockwise as the rotate button does and prints how
// long that took, beside a plain decode and encode of the same picture: wall and processor
// time, the best of a few runs (the first runs turn scratch copies, the last the file itself).
// Then one line "rotate_N measured reference ratio" (milliseconds for the N pictures, best runs
// added up): the button's turn, crash-safe rewrite included, against the least a lossless turn
// costs: the same transform of the file's bytes, written to a temporary copy, flushed, renamed
// over the picture and the folder flushed.
//   rotate FILE...          turns the files (they are changed, once)
//   rotate --make FILE      writes a 24-megapixel camera picture (6000 x 4000, EXIF, JFIF)
#include "base/ExifReader.h"
#include "base/JpegTurn.h"
#include "base/TurnedPicture.h"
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
#include <fcntl.h>
#include <string>
#include <turbojpeg.h>
#include <unistd.h>
#include <vector>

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
wxString ScratchCopy(const wxString& path, const char* kind)
{
    const wxString copy = path + "." + kind + "-bench.jpg";
    const std::string bytes = ReadWholeFile(path);
    return !bytes.empty() && WriteTextFile(copy, bytes) ? copy : wxString();
}

// The least a lossless turn of the file costs: the button's transform of its bytes, written
// beside it, flushed, renamed over it, the folder flushed.
Times LeastLosslessTurn(const wxString& path)
{
    const Timer timer;
    const std::string name(path.utf8_str());
    const std::string bytes = ReadWholeFile(path);
    ExifReader reader;
    reader.LoadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const int orientation = reader.Info->HasExif ? reader.Info->Orientation : 0;
    tjhandle handle = tjInitTransform();
    tjtransform transform {};
    transform.op = TurboTransformOf(ComposeTurns(OrientationTurn(orientation), PictureTurn::Clockwise));
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool turned =
        tjTransform(handle, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<unsigned long>(bytes.size()), 1, &out, &outSize, &transform, 0) == 0;
    tjDestroy(handle);
    const std::string temporary = name + ".least-turn";
    const int fd = turned ? open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644) : -1;
    bool ok = fd >= 0 && write(fd, out, outSize) == ssize_t(outSize) && fsync(fd) == 0;
    ok = fd >= 0 && close(fd) == 0 && ok && rename(temporary.c_str(), name.c_str()) == 0;
    tjFree(out);
    const std::string folder = name.find('/') == std::string::npos ? "." : name.substr(0, name.rfind('/'));
    const int dir = open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && fsync(dir) == 0;
    if (dir >= 0)
        close(dir);
    if (!ok) {
        unlink(temporary.c_str());
        return {};
    }
    return timer.Stop();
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
    double measured = 0;
    double reference = 0;
    for (int i = 1; i < argc; ++i) {
        const wxString path = wxString::FromUTF8(argv[i]);
        Times plain, rotation, least;
        PictureTurnResult result = PictureTurnResult::Turned;
        for (int run = 0; run < Runs; ++run) {
            const bool last = run == Runs - 1;
            const wxString target = last ? path : ScratchCopy(path, "rotate");
            const wxString other = ScratchCopy(path, "least");
            if (target.empty() || other.empty())
                continue;
            KeepBest(plain, DecodeAndEncode(other));
            KeepBest(least, LeastLosslessTurn(other));
            wxRemoveFile(other);
            const Timer timer;
            PictureTurnRequest request;
            request.PicturePath = target;
            request.Angle = 90;
            const PictureTurnOutcome turned = TurnPictureFile(request);
            KeepBest(rotation, timer.Stop());
            if (!turned.Ok()) {
                result = turned.Result;
                std::fprintf(stderr, "message: %s\n",
                             static_cast<const char*>(turned.Message.utf8_str()));
            }
            if (!last)
                wxRemoveFile(target);
        }
        if (result != PictureTurnResult::Turned || least.wall < 0)
            ++failures;
        measured += rotation.wall;
        reference += least.wall;
        std::printf("%s: rotation %.0f ms (result %d), least lossless turn %.0f ms, "
                    "decode+encode %.0f ms; processor rotation %.0f ms, least %.0f ms "
                    "(best of %d)\n",
                    argv[i], rotation.wall, static_cast<int>(result), least.wall, plain.wall,
                    rotation.cpu, least.cpu, Runs);
    }
    std::printf("rotate_%d %.1f %.1f %.2f\n", argc - 1, measured, reference,
                reference > 0 ? measured / reference : 0.0);
    return failures == 0 ? 0 : 1;
}
