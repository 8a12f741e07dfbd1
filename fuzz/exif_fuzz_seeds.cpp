// Writes a few JPEG files made with the test builder into the folder given, as fuzz seeds:
// both byte orders, every directory, thumbnails, comments and the odd broken layout.
#include "support/JpegBuilder.h"

#include <wx/init.h>

#include <cstdio>

// Returns 2 for a wrong call, 1 when at least one seed could not be written and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    wxInitializer initializer;
    const wxString folder = wxString(argv[1]) + "/";
    int n = 0;
    // The counter is shared by reference and rises with each call, so the order of the calls fixes
    // the names: seed-00 and seed-01 are Intel, 02 and 03 Motorola, 04 and 05 the broken layouts.
    auto write = [&](const Bytes& bytes) {
        return WriteBytes(folder + wxString::Format("seed-%02d.jpg", n++), bytes);
    };

    // The &= form does not short-circuit, so the remaining seeds are still written after a
    // failure.
    bool ok = true;
    for (ExifByteOrder order : {ExifByteOrder::Intel, ExifByteOrder::Motorola}) {
        ExifBuilder exif(order);
        exif.Make("Cam").Model("Model 1").Orientation(6).DateTime("2013:07:14 10:11:12");
        exif.Rational(ExifDirectory::Ifd0, 0x011A, 72, 1).Short(ExifDirectory::Ifd0, 0x0128, 2);
        exif.DateTimeOriginal("2013:07:14 10:11:12").DateTimeDigitized("2013:07:14 10:11:13");
        exif.Rational(ExifDirectory::Exif, 0x829A, 1, 250)
            .SRational(ExifDirectory::Exif, 0x9204, -1, 3)
            .Short(ExifDirectory::Exif, 0x8827, 2)
            .Long(ExifDirectory::Exif, 0xA002, 640)
            .Rational(ExifDirectory::Exif, 0xA20E, 4000, 1)
            .Short(ExifDirectory::Exif, 0xA210, 3)
            .Double(ExifDirectory::Exif, 0x920A, 5.6);
        // The Exif standard puts an eight-byte character code before the comment: "ASCII" and
        // three NULs, then the text, here with two trailing blanks.
        exif.UserComment(Bytes{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'H', 'i', ' ', ' '});
        exif.Text(ExifDirectory::Interop, 0x0001, "R98");
        exif.Thumbnail(EncodeImageSections(8, 8));
        ok &= write(JpegBuilder().Soi().Exif(exif).Comment("a\r\nb").Image(16, 16).Data());
        ok &= write(JpegBuilder().Soi().Jfif().Exif(exif).Xmp("<x/>").Icc(64).Image(8, 8).Data());
    }
    // Offset 8 is the first byte behind the TIFF header. The next-directory link and the hand-made
    // entry both point there, so a reader that follows them can be led back to where it started.
    ExifBuilder loop;
    loop.Make("Loop").NextDirectoryOffset(ExifDirectory::Ifd0, 8);
    loop.RawEntry(ExifDirectory::Ifd0, 0x8769, ExifLong, 1, 8);
    ok &= write(JpegBuilder().Soi().Exif(loop).StartOfScan().Data());
    // Extra 0xFF bytes stand before the first Exif section, and a second Exif section follows with
    // its own byte order.
    ok &= write(JpegBuilder()
                    .Soi()
                    .Raw({0xFF, 0xFF, 0xFF})
                    .Exif(ExifBuilder().DateTimeOriginal("2001:01:01 01:01:01"))
                    .Exif(ExifBuilder(ExifByteOrder::Motorola).Orientation(3))
                    .FrameHeader(100, 50, 1, 0xC2)
                    .StartOfScan()
                    .Data());
    return ok ? 0 : 1;
}
