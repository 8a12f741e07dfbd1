/*
 * Compares JpegEncoding with the JPEG bytes wxWidgets itself writes for the same image: in size,
 * in its first 20 bytes, in the rest, and in what it writes to a file descriptor. Pattern makes
 * the image and ToolkitBytes the reference bytes. JpegHeaderParsesAs is then tried on such bytes
 * with right and wrong dimensions, and on input that is cut, incomplete or no JPEG.
 */
#include "base/JpegEncoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

wxImage Pattern(int width, int height)
{
    wxImage image(width, height);
    unsigned char* rgb = image.GetData();
    // The low byte of i * 31 alone repeats every 256 bytes; the XOR with i >> 7 breaks that, so
    // byte 0 is 0 and byte 256 is 2.
    for (int i = 0; i < width * height * 3; ++i)
        rgb[i] = uint8_t((i * 31) ^ (i >> 7));
    return image;
}

std::string ToolkitBytes(const wxImage& image)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace

TEST(JpegEncoding, HoldsTheToolkitsOutputAndChecksItDecodes)
{
    // Sizes from one block to many blocks of output.
    for (const wxSize size : {wxSize(1, 1), wxSize(300, 17), wxSize(1200, 900)}) {
        const wxImage image = Pattern(size.x, size.y);
        const std::string expected = ToolkitBytes(image);
        JpegEncoding encoding;
        ASSERT_TRUE(encoding.Encode(image)) << size.x;
        EXPECT_EQ(encoding.Size(), expected.size());
        EXPECT_TRUE(encoding.StartsWith(Bytes(expected), 20));
        // StartsWith covered bytes 0 to 19 and this covers the rest from offset 20, so together
        // they compare the whole encoding.
        EXPECT_TRUE(encoding.Matches(Bytes(expected) + 20, expected.size() - 20, 20));
        std::string changed = expected;
        changed[changed.size() / 2] ^= 1;
        EXPECT_FALSE(encoding.Matches(Bytes(changed) + 20, changed.size() - 20, 20));
        // The bytes begin at 21 but the offset passed is still 20, so a shift by one byte must
        // count as a difference.
        EXPECT_FALSE(encoding.Matches(Bytes(expected) + 21, expected.size() - 21, 20));

        TempDir dir;
        const int fd = open((dir / "out").fn_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(encoding.WriteTo(fd, 20));
        close(fd);
        EXPECT_EQ(ReadWholeFile(dir / "out"), expected.substr(20));
        EXPECT_TRUE(JpegHeaderParsesAs(Bytes(expected), expected.size(), size.x, size.y));
        EXPECT_FALSE(JpegHeaderParsesAs(Bytes(expected), expected.size(), size.x + 1, size.y));
    }
    JpegEncoding none;
    EXPECT_FALSE(none.Encode(wxImage()));
}

TEST(JpegEncoding, HeaderCheckRefusesWhatIsNoJpeg)
{
    const std::string expected = ToolkitBytes(Pattern(40, 30));
    const std::string cases[] = {
        "",
        "\x89PNG\r\n\x1a\n",
        expected.substr(0, 100), // cut inside the tables
        expected.substr(0, 2) + expected.substr(22), // SOI, then half a section
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(JpegHeaderParsesAs(Bytes(bytes), bytes.size(), 40, 30)) << bytes.size();
}
