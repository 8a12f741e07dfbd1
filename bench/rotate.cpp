// Turns each picture given a quarter turn clockwise and prints how long that took, beside a
// plain decode and encode of the same picture for comparison.
//   rotate FILE...          turns the files (they are changed)
//   rotate --make FILE      writes a 24-megapixel camera picture (6000 x 4000, EXIF, JFIF)
#include "base/ExifSave.h"
#include "base/UserMessage.h"
#include "support/JpegBuilder.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double DecodeAndEncode(const wxString& path)
{
    const auto start = std::chrono::steady_clock::now();
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_JPEG))
        return -1;
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_JPEG))
        return -1;
    return Milliseconds(start);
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
        const double plain = DecodeAndEncode(path);
        const auto start = std::chrono::steady_clock::now();
        const ExifSaveResult result = RotatePictureFile(path, 90);
        const double rotation = Milliseconds(start);
        if (result != ExifSaveDone)
            ++failures;
        std::printf("%s: rotation %.0f ms (result %d), decode+encode %.0f ms, ratio %.2f\n", argv[i],
                    rotation, static_cast<int>(result), plain, plain > 0 ? rotation / plain : 0.0);
    }
    return failures == 0 ? 0 : 1;
}
