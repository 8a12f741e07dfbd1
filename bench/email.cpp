// Makes the e-mail copy of a picture as the prepare button does: the picture decoded once, its
// DCT scaled down to the copy's size, reduced and saved behind its EXIF data into "Email".
// Beside it, the same copy made from the picture decoded whole, twice (once to check it, once
// for the view), as the button made it before. One line "email measured reference ratio":
// milliseconds of the button's copy against the copy from the whole picture, best of 3 runs,
// each into a fresh folder.
//   email FILE            both
//   email --copy FILE     the button's copy alone, once (for /usr/bin/time -v)
//   email --whole FILE    the copy from the whole picture alone, once
//   email --make FILE     writes a 7168 x 7168 progressive picture of about 300 KB
#include "base/CompressionThread.h"
#include "base/ExifSave.h"
#include "base/JpegCodec.h"
#include "base/UserMessage.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"
#include "support/LibjpegEncoding.h"
#include "support/TempDir.h"

#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int Runs = 3;
const char* const Name = "07  Lake.JPG";

int Make(const wxString& path)
{
    const int side = 7168;
    const Bytes bytes = EncodeWithLibjpeg(
        side, side, 3, JCS_RGB,
        [](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 75, TRUE);
            jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
            for (int x = 0; x < side; ++x) {
                row[3 * x] = JSAMPLE(x * 255 / side);
                row[3 * x + 1] = JSAMPLE(y * 255 / side);
                row[3 * x + 2] = JSAMPLE((x + y) * 127 / side);
            }
        });
    if (!WriteBytes(path, bytes))
        return 1;
    std::printf("made %s: %d x %d, progressive, %zu bytes\n", (const char*)path.utf8_str(), side,
                side, bytes.size());
    return 0;
}

// The picture's copy from the image, as the button's worker makes it; false when none was made.
bool Compress(const wxImage& image, const wxString& folder, const wxSize& pictureSize)
{
    int32_t code = -1;
    bool done = false;
    CompressionThread compression(&image, folder, Name, wxString(), &code, &done, pictureSize);
    if (compression.Create() != wxTHREAD_NO_ERROR || compression.Run() != wxTHREAD_NO_ERROR)
        return false;
    compression.Wait();
    return done && code == ExifSaveDone &&
           IsRegularFile(JoinPath(folder, "Email/" + wxString(Name)), true);
}

bool ButtonCopy(const wxString& folder)
{
    const wxString path = JoinPath(folder, Name);
    wxSize pictureSize;
    const wxSize box = CompressionThread::CopyBox();
    const wxImage image = LoadPictureFileToFit(path, box.x, box.y, pictureSize);
    return image.IsOk() && Compress(image, folder, pictureSize);
}

bool WholeCopy(const wxString& folder)
{
    // The first image is held while the second is decoded, as the button held it.
    const wxString path = JoinPath(folder, Name);
    wxImage image = LoadPictureFile(path);
    if (!image.IsOk())
        return false;
    image = LoadPictureToShow(path).Image;
    return image.IsOk() && Compress(image, folder, wxDefaultSize);
}

// Milliseconds of one copy of the picture into a fresh folder; below 0 when it failed.
double TimedCopy(const Bytes& picture, bool (*copy)(const wxString&))
{
    TempDir dir;
    const wxString folder = EnsureTrailingSeparator(dir.Path());
    if (!WriteBytes(JoinPath(folder, Name), picture) || !MakeFolder(folder + "Email"))
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const bool made = copy(folder);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return made ? ms : -1;
}

double BestOf(int runs, const Bytes& picture, bool (*copy)(const wxString&))
{
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        const double ms = TimedCopy(picture, copy);
        if (ms < 0)
            return -1;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

int Usage()
{
    std::fprintf(stderr, "usage: email [--copy | --whole] FILE\n       email --make FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    wxInitAllImageHandlers();
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        std::printf("message: %s\n", (const char*)text.utf8_str());
        return static_cast<int>(wxOK);
    });
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0)
        return Make(wxString::FromUTF8(argv[2]));
    if (argc < 2 || argc > 3)
        return Usage();
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc == 3 && mode != "--copy" && mode != "--whole")
        return Usage();
    const std::string text = ReadWholeFile(wxString::FromUTF8(argv[argc - 1]));
    const Bytes picture(text.begin(), text.end());
    if (picture.empty())
        return Usage();
    if (mode == "--copy" || mode == "--whole") {
        const double ms = TimedCopy(picture, mode == "--copy" ? ButtonCopy : WholeCopy);
        std::printf("email%s %.0f ms\n", mode.c_str() + 1, ms);
        return ms < 0 ? 1 : 0;
    }
    const double measured = BestOf(Runs, picture, ButtonCopy);
    const double reference = BestOf(Runs, picture, WholeCopy);
    if (measured < 0 || reference < 0) {
        std::fprintf(stderr, "no copy was made\n");
        return 1;
    }
    std::printf("email %.0f %.0f %.2f\n", measured, reference, measured / reference);
    return 0;
}
