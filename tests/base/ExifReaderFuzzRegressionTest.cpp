// Inputs that once broke the reader under the fuzzer, walked from a file and from memory.
#include "base/ExifReader.h"
#include "fuzz/ExifFuzzChecks.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

// A kept input may load or fail; what counts is that the file walk and the memory walk agree and
// that CheckReaderInvariants finds no fault after either. A null pointer from it means that none
// was found.
TEST(ExifReaderFuzzRegressions, KeptInputsWalkSafely)
{
    const std::filesystem::path folder = VARDELO_SOURCE_DIR "/fuzz/regressions";
    ExifReader reader;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const wxString path = wxString::FromUTF8(entry.path().string());
        const std::string bytes = ReadWholeFile(path);
        const bool fromFile = reader.Load(path);
        const char* fault = CheckReaderInvariants(reader, bytes.size());
        EXPECT_EQ(fault, nullptr) << fault;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_EQ(reader.LoadFromMemory(data, bytes.size()), fromFile);
        fault = CheckReaderInvariants(reader, bytes.size());
        EXPECT_EQ(fault, nullptr) << fault;
    }
}

// Each section stays below the 65535 bytes a JPEG length field can state, but together they come
// to more than 130000, so the file has to be read in several pieces. The date and the last
// thumbnail byte show that nothing was lost or shifted at a seam.
TEST(ExifReader, SectionsLongerThanTheFileBuffer)
{
    ExifBuilder exif;
    exif.DateTimeOriginal("2013:07:14 10:11:12").Thumbnail(Bytes(50000, 0x5A));
    const Bytes bytes = JpegBuilder()
                            .Soi()
                            .Icc(60000)
                            .Comment(std::string(20000, 'c'))
                            .Exif(exif)
                            .Image(16, 16)
                            .Data();
    TempDir temp;
    const wxString path = temp / "long.JPG";
    ASSERT_TRUE(WriteBytes(path, bytes));
    ExifReader reader;
    ASSERT_TRUE(reader.Load(path)) << reader.LastError;
    EXPECT_STREQ(reader.Info->DateTimeOriginal, "2013:07:14 10:11:12");
    ASSERT_EQ(reader.Info->ThumbnailSize, 50000);
    EXPECT_EQ(reader.Info->Thumbnail[49999], 0x5A);
    EXPECT_EQ(std::string(bytes.begin() + reader.Info->DateTimeOriginalPosition,
                          bytes.begin() + reader.Info->DateTimeOriginalPosition + 19),
              "2013:07:14 10:11:12");
    // The last profile byte: behind two length bytes and a 14-byte ICC header, profile byte 59999
    // stands at index 60015. The expected value is its index cut to eight bits, 95.
    EXPECT_EQ(reader.Sections[0].Data[60000 + 14 + 1], 59999 & 0xFF);
}
