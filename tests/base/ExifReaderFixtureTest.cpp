// Every real camera file of the shared fixtures, read and compared with what a widely used
// reference reader reports for it.
#include "base/ExifReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ReferenceRow {
    std::string file;
    std::string make;
    std::string model;
    std::string dateTimeOriginal;
    std::string dateTimeDigitized;
    std::string dateTime;
    int orientation = 0;
};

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
    ExifReader reader;
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.file);
        const wxString path = wxString(VARDELO_FIXTURES_DIR "/camera/") + row.file;
        EXPECT_TRUE(reader.Load(path)) << reader.LastError;
        const PictureExifInfo& info = *reader.Info;
        EXPECT_EQ(WithoutTrailingBlanks(info.Make), row.make);
        EXPECT_EQ(WithoutTrailingBlanks(info.Model), row.model);
        EXPECT_EQ(info.DateTimeOriginal, row.dateTimeOriginal);
        EXPECT_EQ(info.DateTimeDigitized, row.dateTimeDigitized);
        EXPECT_EQ(info.DateTime, row.dateTime);
        EXPECT_EQ(info.Orientation, row.orientation);
    }
}
