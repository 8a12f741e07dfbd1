// Every real camera file of the shared fixtures, read and compared with what a widely used
// reference reader reports for it.
#include "base/ExifReader.h"
#include "support/TiffOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the table, in column order. Empty text and orientation 0 stand for values the
// reference does not report, which are also what the reader's record holds for an absent tag, so
// the two compare directly.
struct ReferenceRow {
    std::string file;
    std::string make;
    std::string model;
    std::string dateTimeOriginal;
    std::string dateTimeDigitized;
    std::string dateTime;
    int orientation = 0;
};

// The table writes a lone "-" for a value the reference does not report.
std::string Absent(const std::string& value)
{
    return value == "-" ? std::string() : value;
}

// The reference reader leaves out the blanks with which cameras pad fixed-width texts; the
// record keeps the text as stored.
std::string WithoutTrailingBlanks(const char* text)
{
    std::string s(text);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Returns the well-formed rows and gives no error of its own: a missing file yields an empty list,
// so callers have to check that something was read.
std::vector<ReferenceRow> ReadReferenceTable()
{
    std::ifstream in(VARDELO_FIXTURES_DIR "/camera-exif.tsv");
    std::vector<ReferenceRow> rows;
    std::string line;
    std::getline(in, line); // column titles
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t'))
            cells.push_back(cell);
        // Reading cells this way yields no cell for an empty last column, so a row that ends in a
        // tab has six cells and is skipped. Absent values must be written as "-".
        if (cells.size() != 7)
            continue;
        ReferenceRow row;
        row.file = cells[0];
        row.make = Absent(cells[1]);
        row.model = Absent(cells[2]);
        row.dateTimeOriginal = Absent(cells[3]);
        row.dateTimeDigitized = Absent(cells[4]);
        row.dateTime = Absent(cells[5]);
        row.orientation = cells[6] == "-" ? 0 : std::stoi(cells[6]);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(ExifReaderFixtures, CameraFilesMatchTheReferenceTable)
{
    const std::vector<ReferenceRow> rows = ReadReferenceTable();
    ASSERT_FALSE(rows.empty()) << "camera-exif.tsv not found or empty";
    // One reader serves all files, so a value left over from the previous picture would show up as
    // a mismatch.
    ExifReader reader;
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.file);
        const wxString path = wxString(VARDELO_FIXTURES_DIR "/camera/") + row.file;
        EXPECT_TRUE(reader.Load(path)) << reader.LastError;
        const PictureExifInfo& info = *reader.Info;
        // Only make and model are compared without their padding; the dates must match exactly as
        // stored.
        EXPECT_EQ(WithoutTrailingBlanks(info.Make), row.make);
        EXPECT_EQ(WithoutTrailingBlanks(info.Model), row.model);
        EXPECT_EQ(info.DateTimeOriginal, row.dateTimeOriginal);
        EXPECT_EQ(info.DateTimeDigitized, row.dateTimeDigitized);
        EXPECT_EQ(info.DateTime, row.dateTime);
        EXPECT_EQ(info.Orientation, row.orientation);
    }
}

namespace {

using FileBytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, in which ExifSegment finds nothing.
FileBytes ReadFixture(const std::string& name)
{
    std::ifstream in(VARDELO_FIXTURES_DIR "/camera/" + name, std::ios::binary);
    return FileBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the first "Exif" APP1 segment begins, and where the segment after it begins; 0 when
// there is none.
size_t ExifSegment(const FileBytes& bytes, size_t* next = nullptr)
{
    // Starts behind the two bytes of SOI and stops at the scan (0xDA) or at a byte that is not
    // 0xFF. A real segment can never begin at 0, which leaves 0 free to mean none.
    for (size_t at = 2; at + 10 <= bytes.size() && bytes[at] == 0xFF && bytes[at + 1] != 0xDA;) {
        // The length is big-endian and counts its own two bytes but not the marker's: a length of
        // 16 at position 2 puts the next segment at 2 + 2 + 16 = 20.
        const size_t end = at + 2 + ((size_t(bytes[at + 2]) << 8) | bytes[at + 3]);
        if (bytes[at + 1] == 0xE1 && std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8,
                                                 "Exif")) {
            if (next)
                *next = end;
            return at;
        }
        at = end;
    }
    return 0;
}

// The file position of the first IFD0 entry ahead of the Exif directory's link that holds no
// value the reference table lists; 0 when there is none.
size_t EntryAheadOfTheExifLink(const FileBytes& bytes, size_t tiff)
{
    const TiffOrder order(bytes, tiff);
    const auto get16 = [&](size_t at) { return order.Get16(at); };
    const auto get32 = [&](size_t at) { return order.Get32(at); };
    const size_t ifd0 = tiff + get32(tiff + 4);
    size_t candidate = 0;
    for (int e = 0; e < get16(ifd0); ++e) {
        // A directory is a two-byte count followed by entries of 12 bytes, so entry 3 begins 38
        // bytes into it.
        const size_t entry = ifd0 + 2 + 12 * e;
        const int tag = get16(entry);
        // 0x8769 links to the Exif directory. The damage has to stand ahead of it, so that a
        // reader which gives up at the bad entry would miss the dates behind the link.
        if (tag == 0x8769)
            return candidate;
        // Make, model, orientation and DateTime are passed over: damaging one of them would change
        // a value that the table lists.
        if (candidate == 0 && tag != 0x010F && tag != 0x0110 && tag != 0x0112 && tag != 0x0132)
            candidate = entry;
    }
    return 0;
}

} // namespace

// Copies of the camera files with the small damage of real collections; the values are those
// the reference reader still reads from each copy.
TEST(ExifReaderFixtures, DamagedCopiesReadAsTheReferenceReadsThem)
{
    // `apply` changes the bytes in place. It may take an Exif segment for granted, since the loop
    // below skips files without one.
    struct Damage {
        const char* name;
        // False when the file offers no place for the damage.
        std::function<bool(FileBytes&)> apply;
    };
    const Damage damages[] = {
        {"an IFD0 entry with format code 13 ahead of the Exif link",
         [](FileBytes& b) {
             // The TIFF header lies 10 bytes into the segment: two of marker, two of length and
             // six of "Exif" with its two zeros.
             const size_t entry = EntryAheadOfTheExifLink(b, ExifSegment(b) + 10);
             if (entry == 0)
                 return false;
             const bool motorola = b[ExifSegment(b) + 10] == 'M';
             // Bytes 2 and 3 of an entry are its format code. The 13 belongs in the low byte,
             // which comes second in Motorola order and first in Intel order.
             b[entry + 2] = motorola ? 0 : 13;
             b[entry + 3] = motorola ? 13 : 0;
             return true;
         }},
        {"an IFD0 entry whose value lies past the segment",
         [](FileBytes& b) {
             const size_t entry = EntryAheadOfTheExifLink(b, ExifSegment(b) + 10);
             if (entry == 0)
                 return false;
             const bool motorola = b[ExifSegment(b) + 10] == 'M';
             // Count 0x01000000 of ASCII, at offset 0x00FFFF00.
             const unsigned char count[4] = {1, 0, 0, 0};
             const unsigned char offset[4] = {0, 0xFF, 0xFF, 0};
             // Count and offset fill bytes 4 to 11 of the entry. Both arrays are written high byte
             // first and are read backwards for Intel order.
             for (int i = 0; i < 4; ++i) {
                 b[entry + 4 + i] = motorola ? count[i] : count[3 - i];
                 b[entry + 8 + i] = motorola ? offset[i] : offset[3 - i];
             }
             b[entry + 2] = motorola ? 0 : 2;
             b[entry + 3] = motorola ? 2 : 0;
             return true;
         }},
        {"a restart marker behind the EXIF segment",
         [](FileBytes& b) {
             size_t next = 0;
             ExifSegment(b, &next);
             // A restart marker has no length field, so a walk that expected one here would take
             // the next marker for a length and lose its place.
             b.insert(b.begin() + next, {0xFF, 0xD3});
             return true;
         }},
        {"twelve fill bytes behind the EXIF segment",
         [](FileBytes& b) {
             size_t next = 0;
             ExifSegment(b, &next);
             b.insert(b.begin() + next, 12, 0xFF);
             return true;
         }},
        {"a broken EXIF segment ahead of the picture's",
         [](FileBytes& b) {
             // The length 16 covers itself, the "Exif" header and the eight bytes of a TIFF header
             // whose magic is 7 instead of 42. The picture's own segment then comes second and all
             // its positions move by 18 bytes.
             const unsigned char broken[] = {0xFF, 0xE1, 0, 16,  'E', 'x', 'i', 'f', 0, 0,
                                             'I',  'I',  7, 0,   8,   0,   0,   0};
             b.insert(b.begin() + ExifSegment(b), std::begin(broken), std::end(broken));
             return true;
         }},
    };
    // Counts the copies really tested, so that missing fixtures cannot let the test pass without
    // checking anything.
    int damaged = 0;
    ExifReader reader;
    for (const ReferenceRow& row : ReadReferenceTable()) {
        // Without a make and a date in the table, there would be nothing to show that the reader
        // got past the damage.
        if (row.make.empty() || row.dateTimeOriginal.empty())
            continue;
        const FileBytes original = ReadFixture(row.file);
        if (ExifSegment(original) == 0)
            continue;
        for (const Damage& damage : damages) {
            SCOPED_TRACE(row.file + ": " + damage.name);
            // Each damage gets a fresh copy, so the faults do not add up.
            FileBytes bytes = original;
            if (!damage.apply(bytes))
                continue;
            ++damaged;
            EXPECT_TRUE(reader.LoadFromMemory(bytes.data(), bytes.size())) << reader.LastError;
            const PictureExifInfo& info = *reader.Info;
            EXPECT_TRUE(info.HasExif);
            EXPECT_EQ(WithoutTrailingBlanks(info.Make), row.make);
            EXPECT_EQ(WithoutTrailingBlanks(info.Model), row.model);
            EXPECT_EQ(info.DateTimeOriginal, row.dateTimeOriginal);
            EXPECT_EQ(info.Orientation, row.orientation);
            // The width comes from the frame header, so it shows that the walk went on beyond the
            // Exif segment.
            EXPECT_GT(info.Width, 0);
            ASSERT_GT(info.DateTimeOriginalPosition, 0);
            // The position must hold in the changed bytes, where an insertion may have moved the
            // segment. 19 is the length of "2013:07:14 10:11:12".
            EXPECT_EQ(std::string(bytes.begin() + info.DateTimeOriginalPosition,
                                  bytes.begin() + info.DateTimeOriginalPosition + 19),
                      row.dateTimeOriginal);
        }
    }
    EXPECT_GT(damaged, 0) << "no camera file took the damage";
}
