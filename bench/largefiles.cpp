// Measures what files of a gigabyte named like pictures cost the four jobs that read them: a
// folder's dating (the dialog's reader and worker on every picture, forced), a thumbnail, a
// preview and a rotation of each file. The files are sparse (nothing of the gigabyte is
// written): one of zeros, and a camera picture followed by a gigabyte of other data. Each job
// runs in a child process of its own on fresh files, so that its peak memory is its own.
//
//   largefiles [DIR]      the files are made in DIR (default: a temporary folder)
//
// Prints "name measured reference ratio": seconds and peak MiB of each job against its limit.
#include "base/ExifReader.h"
#include "base/ExifSave.h"
#include "base/JpegCodec.h"
#include "base/TurnedPicture.h"
#include "base/UserMessage.h"
#include "maintenance/DatingFinalizationThread.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"
#include "viewing/PictureLoader.h"

#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr off_t Gigabyte = off_t(1) << 30;

struct Limits {
    double seconds;
    double mebibytes;
};

const wxString Zeros = "0001  Zeros.JPG";
const wxString Tailed = "0002  Tailed.JPG";

bool MakeFiles(const wxString& folder)
{
    CameraJpeg camera;
    camera.width = 1600;
    camera.height = 1200;
    camera.dateTimeOriginal = "2013:07:14 10:11:12";
    if (!WriteBytes(folder + Zeros, {}) || !WriteBytes(folder + Tailed, MakeCameraJpeg(camera)))
        return false;
    return truncate((folder + Zeros).fn_str(), Gigabyte) == 0 &&
           truncate((folder + Tailed).fn_str(), Gigabyte) == 0;
}

void DateFolder(const wxString& folder)
{
    ExifReader reader;
    DatingJob job;
    job.NewDate = "2021:05:03 08:09:00";
    job.Force = true;
    for (const wxString& name : {Zeros, Tailed}) {
        job.PicturePath = folder + name;
        job.FileName = name;
        reader.Load(job.PicturePath);
        job.OldDate = wxString(reader.Info->DateTimeOriginal, wxConvISO8859_1);
        job.CameraMake =
            job.OldDate.empty() ? wxString() : wxString(reader.Info->Make, wxConvISO8859_1);
        if (job.OldDate != job.NewDate)
            FinishDating(job);
    }
}

void Thumbnail(const wxString& path)
{
    PictureRequest request;
    request.Path = path;
    request.Box = wxSize(160, 120);
    LoadPicture(request);
}

// Runs the job in a child on fresh files; false when it could not be run or failed.
bool Measure(const char* name, const wxString& folder, const std::function<void()>& job,
             const Limits& limits)
{
    if (!MakeFiles(folder)) {
        std::fprintf(stderr, "cannot make the files in %s\n", (const char*)folder.utf8_str());
        return false;
    }
    std::fflush(stdout);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(pipeEnds[0]);
        const auto start = std::chrono::steady_clock::now();
        job();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const ssize_t written = write(pipeEnds[1], &seconds, sizeof seconds);
        _exit(written == ssize_t(sizeof seconds) ? 0 : 1);
    }
    close(pipeEnds[1]);
    double seconds = -1;
    const bool timed = read(pipeEnds[0], &seconds, sizeof seconds) == ssize_t(sizeof seconds);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !timed || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not finish\n", name);
        return false;
    }
    const double mebibytes = double(usage.ru_maxrss) / 1024.0;
    std::printf("%s_seconds %.4f %.4f %.3f\n", name, seconds, limits.seconds,
                seconds / limits.seconds);
    std::printf("%s_mib %.1f %.1f %.3f\n", name, mebibytes, limits.mebibytes,
                mebibytes / limits.mebibytes);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [DIR]\n", argv[0]);
        return 2;
    }
    wxInitializer initializer;
    wxInitAllImageHandlers();
    // The jobs tell what they could not do; here nobody reads it.
    SetMessagePresenter([](const wxString&, const wxString&, long) { return wxOK; });
    std::unique_ptr<TempDir> temporary;
    wxString folder;
    if (argc == 2) {
        folder = EnsureTrailingSeparator(wxString::FromUTF8(argv[1]));
    } else {
        temporary = std::make_unique<TempDir>();
        folder = EnsureTrailingSeparator(temporary->Path());
    }
    const Limits dating{10, 300};
    const Limits single{5, 300};
    bool ok = Measure("largefiles_dating", folder, [&] { DateFolder(folder); }, dating);
    const struct {
        const char* name;
        const wxString& file;
    } files[] = {{"zeros", Zeros}, {"tailed", Tailed}};
    for (const auto& file : files) {
        const wxString path = folder + file.file;
        const std::string prefix = std::string("largefiles_") + file.name;
        ok &= Measure((prefix + "_thumbnail").c_str(), folder, [&] { Thumbnail(path); }, single);
        ok &= Measure((prefix + "_preview").c_str(), folder, [&] { LoadPictureToShow(path); },
                      single);
        ok &= Measure((prefix + "_rotation").c_str(), folder,
                      [&] {
                          PictureTurnRequest request;
                          request.PicturePath = path;
                          TurnPictureFile(request);
                      }, single);
    }
    for (const wxString& name : {Zeros, Tailed})
        unlink((folder + name).fn_str());
    return ok ? 0 : 1;
}
