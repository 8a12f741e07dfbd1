/*
 * Repairing dates is tested in two parts: the walk, which lists pictures and stops where a
 * picture's year differs from that of its folder, and the RepairDates dialog, which shows each
 * stop and writes a corrected date. ListRepairPictures gives the sorted list, and FindDateMismatch
 * is called again from the index after the last stop. In the dialog Start begins the walk, and
 * Modify or Skip leads on to the next stop until "Last picture" is told. A correction touches the
 * file and its database row, so the tests check both, along with kept originals, failed writes and
 * file modes.
 */
#include "maintenance/RepairDates.h"

#include "base/DateWriter.h"
#include "base/ExifReader.h"
#include "base/FolderRecords.h"
#include "platform/TemporaryNames.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/RebuiltRows.h"
#include "support/TempDir.h"
#include "support/UprightGradient.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

// The date is read back from the file itself, not from the database. ISO 8859-1 gives every byte a
// character, so the conversion cannot fail on odd bytes and a wrong date shows up in the
// comparison.
wxString DateOf(const wxString& path)
{
    ExifReader reader;
    reader.Load(path);
    return wxString(reader.Info->DateTimeOriginal, wxConvISO8859_1);
}

// Missing folders on the way are made first, so tests can name any path below their TempDir. An
// empty date stands for a picture without one. The result is false when either the folders or the
// file could not be written.
bool WritePicture(const wxString& path, const std::string& date, const std::string& make = "Canon")
{
    CameraJpeg picture;
    picture.dateTimeOriginal = date;
    picture.make = make;
    return MakeFolders(path.BeforeLast('/') + "/") && WriteCameraJpeg(path, picture);
}

} // namespace

TEST(RepairDatesWalkTest, ListsThePicturesButNotTheirCopies)
{
    TempDir master;
    const wxString trip = master / "2010s/2019/2019 07 Trip/";
    // The sub-folder NEF is walked, while "Original" and "Email" hold copies and are passed over.
    // So are hidden files and names such as "D03  C.JPG", but "Dog.JPG" stays, since its first
    // letter alone does not make it a leftover.
    for (const char* name : {"01  A.JPG", "NEF/02  B.JPG", "Original/01  A.JPG",
                                 "Email/01  A.JPG", "D03  C.JPG", "C04  D.JPG", ".hidden.JPG",
                                 "05  E.jpg", "Dog.JPG"})
        ASSERT_TRUE(WritePicture(trip + name, "2019:07:01 10:00:00"));
    const wxArrayString pictures = ListRepairPictures(master.Path());
    EXPECT_EQ((std::vector<wxString>{trip + "01  A.JPG", trip + "05  E.jpg", trip + "Dog.JPG",
                                     trip + "NEF/02  B.JPG"}),
              std::vector<wxString>(pictures.begin(), pictures.end()));
}

// The walk stops at every picture of the wrong year whatever the letter case of its extension
// and whatever letter its name begins with; only what a rewrite leaves behind is passed over.
TEST(RepairDatesWalkTest, ExaminesEveryPictureButNoTemporaryCopy)
{
    TempDir master;
    const wxString trip = master / "2010s/2019/2019 07 Trip/";
    // A leading C or D with digits is not enough to pass a file over: "C12.JPG" and "D5 party.JPG"
    // are pictures. "D01  A.JPG", with two digits and two blanks, and "C02--B.jpg" are leftovers.
    // The current temporary names come from TemporaryNameFor, so this table follows a change of
    // their form.
    const struct {
        wxString name;
        bool examined;
    } cases[] = {
        {"01  A.jpg", true},
        {"02  B.Jpg", true},
        {"C3PO.JPG", true},
        {"D5 party.JPG", true},
        {"Dublin.jpg", true},
        {"C12.JPG", true},
        {"D01  A.JPG", false}, // what earlier versions left of a date write
        {"C02--B.jpg", false},
        {TemporaryNameFor("03  C.JPG", TemporaryKind::DateWrite), false},
        {TemporaryNameFor("03  C.JPG", TemporaryKind::PictureSave), false},
        {TemporaryNameFor("03  C.JPG", TemporaryKind::Copy), false},
        {"04  D.png", false},
        {"05  E.JPG.txt", false},
    };
    std::vector<wxString> expected;
    for (const auto& c : cases) {
        // Every file is dated 2018 in a folder of 2019, so each one that is listed must also be a
        // stop. That lets one expected list serve both checks below.
        ASSERT_TRUE(WritePicture(trip + c.name, "2018:07:01 10:00:00")) << c.name;
        if (c.examined)
            expected.push_back(trip + c.name);
    }
    // The cases stand in no particular order, while the list comes sorted by path.
    std::sort(expected.begin(), expected.end());
    const wxArrayString pictures = ListRepairPictures(master.Path());
    EXPECT_EQ(expected, std::vector<wxString>(pictures.begin(), pictures.end()));

    ExifReader reader;
    DateMismatch found;
    std::vector<wxString> stops;
    // Each search starts one past the last stop. Starting at found.Index again would find the same
    // picture without end. The empty start year leaves no folder out.
    for (size_t from = 0; FindDateMismatch(pictures, from, "", reader, found); from = found.Index + 1)
        stops.push_back(pictures[found.Index]);
    EXPECT_EQ(expected, stops);
}

// A folder's pictures and its sub-folders' pictures interleave the way their whole paths sort:
// " " and "." come before the separator, "0" and "a" after it.
TEST(RepairDatesWalkTest, ListsInTheOrderOfTheSortedPaths)
{
    TempDir master;
    const wxString year = master / "2010s/2019/";
    // Capital letters sort before small ones, so "Z.JPG" comes before "a.JPG". In "2019 07 Trip"
    // the sub-folder's "JPG/01.JPG" comes before the file "JPG0.JPG", so a folder's files cannot
    // simply be listed before or after its sub-folders.
    const std::vector<wxString> expected = {
        year + "2019 07 Trip 2/01  A.JPG", year + "2019 07 Trip-x/01  A.JPG",
        year + "2019 07 Trip.JPG",         year + "2019 07 Trip/01  A.JPG",
        year + "2019 07 Trip/JPG/01.JPG",  year + "2019 07 Trip/JPG0.JPG",
        year + "2019 07 Trip/Z.JPG",       year + "2019 07 Trip/a.JPG",
        year + "2019 07 Trip0.JPG",        year + "2019 07 Tripa/01  A.JPG",
        year + "A.JPG",
    };
    // The files are made in reverse, so a directory that returns its entries in the order of their
    // creation cannot give the right list by chance. The index is lowered inside the condition,
    // which lets an unsigned counter stop at zero.
    for (size_t i = expected.size(); i-- > 0;)
        ASSERT_TRUE(WritePicture(expected[i], "2019:07:01 10:00:00"));
    const wxArrayString pictures = ListRepairPictures(master.Path());
    EXPECT_EQ(expected, std::vector<wxString>(pictures.begin(), pictures.end()));
    // Sorting a copy must change nothing: the list is already in the order of wxArrayString's own
    // sort.
    wxArrayString sorted = pictures;
    sorted.Sort();
    EXPECT_EQ(sorted, pictures);
}

TEST(RepairDatesWalkTest, StopsWhereTheYearDiffersFromTheEventFolder)
{
    TempDir master;
    const wxString paths[] = {
        master / "2010s/2014/2014 05 Lake/01  A.JPG",      // before the start year
        master / "2010s/2019/2019 01 01 New year/01  A.JPG", // 2018: differs
        master / "2010s/2019/2019 07 Trip/NEF/01  A.JPG",  // the event folder's year
        master / "2010s/2019/Trip/01  A.JPG",             // the year folder's year
        master / "2010s/2019/Trip/02  B.JPG",             // no date: differs
    };
    // Dates and paths belong together by their position, so a new case has to be added at the same
    // place in both arrays.
    const std::string dates[] = {"2001:01:01 00:00:00", "2018:12:31 10:00:00", "2019:07:02 10:00:00",
                                 "2019:08:01 10:00:00", ""};
    wxArrayString pictures;
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(WritePicture(paths[i], dates[i]));
        pictures.push_back(paths[i]);
    }
    ExifReader reader;
    DateMismatch found;
    std::vector<size_t> seen;
    // Picture 0 is dated 2001 in a folder of 2014, but 2014 lies before the start year 2015, so it
    // is no stop. The callback still hears of it, which gives {0, 1} and lets progress count the
    // passed-over pictures too.
    ASSERT_TRUE(FindDateMismatch(pictures, 0, "2015", reader, found,
                                 [&](size_t index) { seen.push_back(index); }));
    EXPECT_EQ(1u, found.Index);
    EXPECT_EQ("2019", found.FolderYear);
    EXPECT_EQ("2018:12:31 10:00:00", found.OldDate);
    EXPECT_EQ("Canon", found.CameraMake);
    EXPECT_EQ((std::vector<size_t>{0, 1}), seen);
    // From index 2 on, picture 2 takes its year from the event folder above NEF, and picture 3
    // from the year folder, as "Trip" has none. Both fit 2019, so the next stop is the undated
    // picture 4.
    ASSERT_TRUE(FindDateMismatch(pictures, 2, "2015", reader, found));
    EXPECT_EQ(4u, found.Index);
    EXPECT_EQ("", found.OldDate);
    // A start just past the last picture is allowed and finds nothing; the walk reaches this after
    // a stop at the last picture.
    EXPECT_FALSE(FindDateMismatch(pictures, 5, "", reader, found));
    // Without a start year the old folder's picture is examined too.
    ASSERT_TRUE(FindDateMismatch(pictures, 0, "", reader, found));
    EXPECT_EQ(0u, found.Index);
}

// Each picture is read inside its open folder: one gone since the list was made, or a folder
// gone, reads as a picture without a date, and a name that is not ASCII reads as it is.
TEST(RepairDatesWalkTest, APictureOrFolderGoneSinceTheListReadsWithoutADate)
{
    TempDir master;
    const wxString summer = master / wxString::FromUTF8("2010s/2019/2019 07 Été/");
    const wxString gone = master / "2010s/2019/2019 08 Gone/";
    const wxString paths[] = {summer + "01  A.JPG", summer + wxString::FromUTF8("02  Bé.JPG"),
                              gone + "01  A.JPG"};
    wxArrayString pictures;
    for (const wxString& path : paths) {
        ASSERT_TRUE(WritePicture(path, "2019:07:01 10:00:00"));
        pictures.push_back(path);
    }
    // The list was filled before these removals, so it still names the files. The folder can be
    // removed only once it is empty, hence the order.
    ASSERT_TRUE(wxRemoveFile(paths[0]));
    ASSERT_TRUE(wxRemoveFile(paths[2]));
    ASSERT_TRUE(wxRmdir(gone));
    ExifReader reader;
    DateMismatch found;
    ASSERT_TRUE(FindDateMismatch(pictures, 0, "", reader, found));
    EXPECT_EQ(0u, found.Index);
    EXPECT_EQ("", found.OldDate);
    // Picture 1 is still there and its date fits. If its accented name or folder were misread, it
    // would count as undated and the stop would be 1, not 2.
    ASSERT_TRUE(FindDateMismatch(pictures, 1, "", reader, found));
    EXPECT_EQ(2u, found.Index);
    // The year is taken from the path, so it is known even though the folder is gone.
    EXPECT_EQ("2019", found.FolderYear);
    EXPECT_EQ("", found.OldDate);
    EXPECT_FALSE(FindDateMismatch(pictures, 3, "", reader, found));
}

TEST(RepairDatesWalkTest, GaugeStepKeepsTheMovesFew)
{
    // The results are rounded down: 249 / 10 gives 24, 5000 / 100 gives 50 and 20000 / 1000 gives
    // 20. For short lists the step is 1, since a step of zero would be of no use in counting.
    const std::pair<int64_t, int64_t> cases[] = {{0, 1}, {99, 1}, {249, 24}, {999, 99},
                                                 {5000, 50}, {20000, 20}};
    for (const auto& [lastIndex, step] : cases)
        EXPECT_EQ(step, RepairGaugeStep(lastIndex)) << lastIndex;
}

class RepairDatesDialogTest : public ::testing::Test {
protected:
    // The event folder is of 2013, so the first picture fits, the second has the wrong year and
    // the third has no date. A walk from Start therefore stops at 2 and then at 3, which the tests
    // below rely on.
    RepairDatesDialogTest()
    {
        const wxString folder = fixture.EventFolder();
        fixture.AddFile(folder, "01  A.JPG", "2013:07:14 10:00:00", -1, Content("2013:07:14 10:00:00", "Canon"));
        fixture.AddFile(folder, "02  B.JPG", "2012:12:31 10:00:00", -1, Content("2012:12:31 10:00:00", "Canon"));
        fixture.AddFile(folder, "03  C.JPG", "2013", -1, Content("", ""));
        dialog = new RepairDates(nullptr, "Repair dates");
        dialog->Data.Database = &fixture.Db();
        dialog->Data.Folder = fixture.Master();
    }
    ~RepairDatesDialogTest() override { dialog->Destroy(); }

    // Gives the picture's bytes without writing a file, since AddFile takes the contents together
    // with the row. The string is built from a range of bytes, so zero bytes inside the JPEG are
    // kept.
    static std::string Content(const std::string& date, const std::string& make)
    {
        CameraJpeg picture;
        picture.dateTimeOriginal = date;
        picture.make = make;
        const Bytes bytes = MakeCameraJpeg(picture);
        return std::string(bytes.begin(), bytes.end());
    }

    wxTextCtrl* Field(int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); }
    wxButton* Button(int id) { return static_cast<wxButton*>(dialog->FindWindow(id)); }

    PictureFolderFixture fixture;
    MessageRecorder messages;
    RepairDates* dialog = nullptr;
};

// A folder that gives a year alone, or a year and a month, dates its pictures on the first
// day of it: a strict reader takes the date for that year and month, and the picture's row
// keeps the date as the program shows it, with what is not given as "00".
TEST_F(RepairDatesDialogTest, AYearOrAMonthAloneIsWrittenAsItsFirstDay)
{
    const struct {
        const char* folder;
        const char* make; // a camera's picture is patched in place, another gets the date added
        const char* written;
        const char* row;
        int month;
    } cases[] = {
        {"2019 00 00 Lake", "Canon", "2019:01:01 00:00:00", "2019:00:00 00:00:00", 1},
        {"2019 05 00 Trip", "Canon", "2019:05:01 00:00:00", "2019:05:00 00:00:00", 5},
        {"2019 06 Walk", "", "2019:06:01 00:00:00", "2019:06:00 00:00:00", 6},
    };
    // The indexes stand in the order of the cases, so that each folder's rows can be looked up by
    // case at the end.
    std::vector<int> indexes;
    for (const auto& c : cases) {
        const wxString folder = fixture.Master() + "2010s/2019/" + c.folder + "/";
        ASSERT_TRUE(MakeFolders(folder));
        indexes.push_back(InsertFolderRecord(fixture.Db(), fixture.Master(), folder));
        // The picture without a make also gets no date, so the write has to add one. Its row holds
        // the old date all the same.
        const std::string date = *c.make ? "2018:11:30 10:00:00" : "";
        fixture.AddFile(folder, "01  A.JPG", "2018:11:30 10:00:00", indexes.back(),
                        Content(date, c.make));
    }
    RunModal(*dialog, [&] {
        // The start year 2019 passes over the fixture's pictures of 2013, which leaves these three
        // as the stops.
        TypeText(Field(RepairDates::StartYearId), "2019");
        ClickButton(Button(RepairDates::StartId));
        // The cases have to stay in path order, because each Modify leads to the next stop and the
        // loop does not look at which picture is shown.
        for (const auto& c : cases) {
            ClickButton(Button(RepairDates::CopyFolderDateId));
            ASSERT_TRUE(Button(RepairDates::ModifyId)->IsEnabled()) << c.folder;
            ClickButton(Button(RepairDates::ModifyId));
        }
    });
    EXPECT_EQ(std::vector<wxString>{"Last picture"}, messages.Texts());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const wxString path = fixture.Master() + "2010s/2019/" + cases[i].folder + "/01  A.JPG";
        const wxString written = DateOf(path);
        EXPECT_EQ(cases[i].written, written) << cases[i].folder;
        wxDateTime read;
        wxString::const_iterator end;
        // The end position must be the end of the text, as ParseFormat also succeeds when it reads
        // just the front part. A month or day of "00" would not pass this parser.
        ASSERT_TRUE(read.ParseFormat(written, "%Y:%m:%d %H:%M:%S", &end) && end == written.end())
            << written;
        EXPECT_EQ(2019, read.GetYear()) << written;
        // wxDateTime counts its months from zero, so one is added before comparing.
        EXPECT_EQ(cases[i].month, read.GetMonth() + 1) << written;
        // The file says "2019:05:01" where the row says "2019:05:00": the row keeps apart what the
        // folder did not give.
        EXPECT_EQ(cases[i].row, fixture.Rows(indexes[i])["01  A.JPG"]) << cases[i].folder;
    }
}

TEST_F(RepairDatesDialogTest, StopsAtEachMismatchAndWritesTheCorrectedDate)
{
    const wxString folder = fixture.EventFolder();
    const std::string before = ReadWholeFile(folder + "02  B.JPG");
    const int code = RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        // The count includes the first picture, which was examined and found to fit.
        EXPECT_EQ("2", Field(RepairDates::CheckedId)->GetValue());
        EXPECT_EQ("2012", Field(RepairDates::YearId)->GetValue());
        EXPECT_EQ("12", Field(RepairDates::MonthId)->GetValue());
        EXPECT_EQ("31", Field(RepairDates::DayId)->GetValue());
        EXPECT_EQ("2013", Field(RepairDates::StartYearId)->GetValue());
        EXPECT_TRUE(Button(RepairDates::SkipId)->IsEnabled());
        // The date comes from the folder's name, "2013 07 14 Beach", and fills all three fields.
        ClickButton(Button(RepairDates::CopyFolderDateId));
        EXPECT_EQ("2013", Field(RepairDates::YearId)->GetValue());
        EXPECT_EQ("07", Field(RepairDates::MonthId)->GetValue());
        EXPECT_EQ("14", Field(RepairDates::DayId)->GetValue());
        ASSERT_TRUE(Button(RepairDates::ModifyId)->IsEnabled());
        // Modify writes the date and goes straight on to the next stop, so the expectations after
        // it already concern the third picture.
        ClickButton(Button(RepairDates::ModifyId));

        // The picture without a date: nothing of the one before stays in the fields.
        EXPECT_EQ("3", Field(RepairDates::CheckedId)->GetValue());
        EXPECT_EQ("", Field(RepairDates::YearId)->GetValue());
        EXPECT_EQ("", Field(RepairDates::MonthId)->GetValue());
        EXPECT_FALSE(Button(RepairDates::ModifyId)->IsEnabled());
        // A year alone is enough to enable Modify; the month and the day may stay empty.
        TypeText(Field(RepairDates::YearId), "2013");
        ASSERT_TRUE(Button(RepairDates::ModifyId)->IsEnabled());
        ClickButton(Button(RepairDates::ModifyId));
    });

    EXPECT_EQ(wxID_OK, code);
    EXPECT_EQ(std::vector<wxString>{"Last picture"}, messages.Texts());
    // Patched in place: only the date's bytes differ.
    const std::string after = ReadWholeFile(folder + "02  B.JPG");
    // The sizes must agree before the loop, which reads both strings at the same index.
    ASSERT_EQ(before.size(), after.size());
    size_t changed = 0;
    // One byte differs in the year (2012, 2013), two in the month (12, 07), two in the day (31,
    // 14) and one in the hour (10, 00), which makes six.
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    EXPECT_EQ(6u, changed); // "2012:12:31 10" became "2013:07:14 00"
    EXPECT_EQ("2013:07:14 00:00:00", DateOf(folder + "02  B.JPG"));
    // With just a year given, the file gets the first of January, while its row below says
    // "2013:00:00".
    EXPECT_EQ("2013:01:01 00:00:00", DateOf(folder + "03  C.JPG"));
    // This picture had no date to patch, so one was added. The mask drops the file type and leaves
    // the permission bits, which must be those of an ordinary file and not the narrower ones a
    // temporary file may have.
    struct stat st {};
    ASSERT_EQ(0, stat((folder + "03  C.JPG").fn_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 07777);
    const std::map<wxString, wxString> expected = {{"01  A.JPG", "2013:07:14 10:00:00"},
                                                   {"02  B.JPG", "2013:07:14 00:00:00"},
                                                   {"03  C.JPG", "2013:00:00 00:00:00"}};
    EXPECT_EQ(expected, fixture.Rows());
}

// The folder of the picture shown is there whole, down to the event's name at its end.
TEST_F(RepairDatesDialogTest, TheFolderIsShownWholeWithItsEventName)
{
    // Kept without a closing separator, since the label is compared in that form; the separator is
    // added where a folder path is needed.
    const wxString event = fixture.Master() + "2010s/2013/2013 07 14 A long week-end at the sea";
    MakeFolders(event + "/");
    fixture.AddFile(event + "/", "01  D.JPG", "2012:01:02 10:00:00", -1,
                    Content("2012:01:02 10:00:00", "Canon"));
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        // The walk meets the pictures in path order: the long event first.
        wxStaticText* shown = nullptr;
        // The label is found by its text, so a shortened path would leave the pointer null and end
        // the lambda at the ASSERT.
        for (wxWindow* child : dialog->GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->GetLabel() == event)
                shown = text;
        }
        ASSERT_NE(shown, nullptr);
        // The layout may still wait in the event queue after the click, so pending events are
        // handled before sizes are measured.
        ProcessPending();
        // The label must be at least as wide as its text, or the event's name at the end would be
        // cut off. The next check keeps the dialog from growing past the right edge of the screen
        // to achieve this.
        EXPECT_GE(shown->GetSize().GetWidth(), shown->GetTextExtent(event).GetWidth());
        EXPECT_LE(dialog->GetRect().GetRight(), wxGetDisplaySize().GetWidth());
        ClickButton(Button(RepairDates::CancelId));
    });
}

// Retyping the year, key by key, keeps the month and the day; a day the new year does not
// have is refused until it is corrected, and only real dates reach the pictures and rows.
TEST_F(RepairDatesDialogTest, RetypingTheYearKeepsMonthAndDay)
{
    const wxString folder = fixture.EventFolder();
    // 2012 is a leap year and 2013 is not, so 29 February is a real day before the year is retyped
    // and none after it.
    fixture.AddFile(folder, "04  D.JPG", "2012:02:29 10:00:00", -1,
                    Content("2012:02:29 10:00:00", "Canon"));
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        ASSERT_EQ("2", Field(RepairDates::CheckedId)->GetValue());
        RetypeText(Field(RepairDates::YearId), "2013");
        EXPECT_EQ("12", Field(RepairDates::MonthId)->GetValue());
        EXPECT_EQ("31", Field(RepairDates::DayId)->GetValue());
        EXPECT_TRUE(Field(RepairDates::DayId)->IsEnabled());
        // 31 December exists in 2013 too, so the new year needs no other correction.
        ASSERT_TRUE(Button(RepairDates::ModifyId)->IsEnabled());
        ClickButton(Button(RepairDates::ModifyId));

        ASSERT_EQ("3", Field(RepairDates::CheckedId)->GetValue());
        ClickButton(Button(RepairDates::SkipId));

        ASSERT_EQ("4", Field(RepairDates::CheckedId)->GetValue());
        RetypeText(Field(RepairDates::YearId), "2013");
        EXPECT_EQ("02", Field(RepairDates::MonthId)->GetValue());
        EXPECT_EQ("29", Field(RepairDates::DayId)->GetValue());
        // The month and the day stay as they were, but 29 February 2013 is no date, so Modify is
        // disabled until the day becomes 28.
        EXPECT_FALSE(Button(RepairDates::ModifyId)->IsEnabled());
        TypeText(Field(RepairDates::DayId), "28");
        ASSERT_TRUE(Button(RepairDates::ModifyId)->IsEnabled());
        ClickButton(Button(RepairDates::ModifyId));
    });
    EXPECT_EQ((std::vector<wxString>{"29 - Value out of bounds", "Last picture"}), messages.Texts());
    // The time of day is not carried over: 10:00:00 becomes 00:00:00 in the file and in the row.
    EXPECT_EQ("2013:12:31 00:00:00", DateOf(folder + "02  B.JPG"));
    EXPECT_EQ("2013:02:28 00:00:00", DateOf(folder + "04  D.JPG"));
    EXPECT_EQ("2013:12:31 00:00:00", fixture.Rows()["02  B.JPG"]);
    EXPECT_EQ("2013:02:28 00:00:00", fixture.Rows()["04  D.JPG"]);
}

// The preview stands as the viewers stand the picture, whatever way the camera stored it.
TEST_F(RepairDatesDialogTest, ThePreviewStandsAsThePictureIsShown)
{
    const wxString folder = fixture.EventFolder();
    // Orientations 7 and 6 both exchange the sides, so a picture stored as 80 by 60 stands as 60
    // by 80; 7 mirrors it as well. The sides differ in length, so a missing turn shows.
    const struct {
        const char* name;
        const char* date;
        uint16_t orientation;
    } pictures[] = {{"02  B.JPG", "2012:12:31 10:00:00", 7}, {"03  C.JPG", "", 6}};
    for (const auto& picture : pictures) {
        CameraJpeg stored;
        stored.width = 80;
        stored.height = 60;
        stored.dateTimeOriginal = picture.date;
        stored.make = "Canon";
        stored.orientation = picture.orientation;
        // This replaces the fixture's files of the same names. The dates stay wrong or missing, so
        // the walk still stops at 2 and 3.
        ASSERT_TRUE(WriteCameraJpeg(folder + picture.name, stored));
    }
    // Looks among the dialog's children for a bitmap that is visible now. Without one it returns
    // an empty image, which holds no gradient to compare.
    const auto shownPreview = [&] {
        for (wxWindow* child : dialog->GetChildren())
            if (auto* preview = dynamic_cast<wxStaticBitmap*>(child); preview && preview->IsShown())
                return preview->GetBitmap().ConvertToImage();
        return wxImage();
    };
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        ASSERT_EQ("2", Field(RepairDates::CheckedId)->GetValue());
        EXPECT_TRUE(ShowsGradientUpright(shownPreview(), 7, true));
        ClickButton(Button(RepairDates::SkipId));
        ASSERT_EQ("3", Field(RepairDates::CheckedId)->GetValue());
        EXPECT_TRUE(ShowsGradientUpright(shownPreview(), 6, true));
        ClickButton(Button(RepairDates::CancelId));
    });
}

TEST_F(RepairDatesDialogTest, AWriteThatFailsIsToldAndTheWalkGoesOn)
{
    const wxString folder = fixture.EventFolder();
    // A folder stands where the temporary file of the date write goes, so that file cannot be made
    // and the write fails before the picture is touched.
    ASSERT_TRUE(MakeFolders(DateWriteTemporaryPath(folder + "02  B.JPG") + "/"));
    const std::string before = ReadWholeFile(folder + "02  B.JPG");
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        ClickButton(Button(RepairDates::CopyFolderDateId));
        ClickButton(Button(RepairDates::ModifyId));
        // A failed write does not hold the walk: the dialog moves on as it does after a success.
        EXPECT_EQ("3", Field(RepairDates::CheckedId)->GetValue());
        ClickButton(Button(RepairDates::SkipId));
    });
    EXPECT_EQ(before, ReadWholeFile(folder + "02  B.JPG"));
    EXPECT_EQ((std::vector<wxString>{"The date of '02  B.JPG' could not be written: nothing was changed",
                                     "Last picture"}),
              messages.Texts());
    // The row keeps its old date with the file. Taking the new one would make the database
    // disagree with the picture.
    EXPECT_EQ("2012:12:31 10:00:00", fixture.Rows()["02  B.JPG"]);
}

TEST_F(RepairDatesDialogTest, AReadOnlyPictureIsLeftAloneAndTheUserTold)
{
    const wxString folder = fixture.EventFolder();
    // Without write permission for anyone the picture counts as read-only, and the user gets a
    // message of its own instead of the one for a failed write.
    ASSERT_EQ(0, chmod((folder + "02  B.JPG").fn_str(), 0444));
    const std::string before = ReadWholeFile(folder + "02  B.JPG");
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        ClickButton(Button(RepairDates::CopyFolderDateId));
        ClickButton(Button(RepairDates::ModifyId));
        EXPECT_EQ("3", Field(RepairDates::CheckedId)->GetValue());
        ClickButton(Button(RepairDates::SkipId));
    });
    EXPECT_EQ(before, ReadWholeFile(folder + "02  B.JPG"));
    struct stat st {};
    ASSERT_EQ(0, stat((folder + "02  B.JPG").fn_str(), &st));
    // The mode is still 0444, so the permission was not widened to get the date in.
    EXPECT_EQ(0444u, st.st_mode & 07777);
    EXPECT_EQ((std::vector<wxString>{"Picture '02  B.JPG' is read-only and was left unchanged",
                                     "Last picture"}),
              messages.Texts());
    EXPECT_EQ("2012:12:31 10:00:00", fixture.Rows()["02  B.JPG"]);
}

// Modify adds the date to a picture without one as the dating does: its original is kept when
// the setting says so, unless "Original" holds its first version already; a picture whose EXIF
// data cannot be read stays as it was.
TEST_F(RepairDatesDialogTest, ModifyKeepsOriginalsAndLeavesUnreadableExifAlone)
{
    const wxString folder = fixture.EventFolder();
    // The JPEG itself is complete, but Magic(7) makes its EXIF data unreadable. The walk takes it
    // as undated and stops there, and the later write has to refuse it.
    const Bytes broken =
        JpegBuilder().Soi().Exif(ExifBuilder().Make("Cam").Magic(7)).Image(320, 240).Data();
    fixture.AddFile(folder, "04  D.JPG", "2013", -1, std::string(broken.begin(), broken.end()));
    ASSERT_TRUE(MakeFolders(folder + "Original/"));
    // The text differs from the picture's bytes, so overwriting this file with a new original
    // would be noticed.
    ASSERT_TRUE(WriteTextFile(folder + "Original/03  C.JPG", "an earlier original"));
    dialog->Data.KeepOriginals = true;
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        // The second picture is of no interest here; skipping it leads to the undated ones.
        ClickButton(Button(RepairDates::SkipId));
        EXPECT_EQ("3", Field(RepairDates::CheckedId)->GetValue());
        TypeText(Field(RepairDates::YearId), "2013");
        ClickButton(Button(RepairDates::ModifyId));
        EXPECT_EQ("4", Field(RepairDates::CheckedId)->GetValue());
        TypeText(Field(RepairDates::YearId), "2013");
        ClickButton(Button(RepairDates::ModifyId));
    });
    EXPECT_EQ("2013:01:01 00:00:00", DateOf(folder + "03  C.JPG"));
    // The picture's own original was kept before: it stays, and no other is kept.
    EXPECT_EQ("an earlier original", ReadWholeFile(folder + "Original/03  C.JPG"));
    EXPECT_EQ(std::string(broken.begin(), broken.end()), ReadWholeFile(folder + "04  D.JPG"));
    EXPECT_EQ((std::vector<wxString>{"The date of '04  D.JPG' could not be written: nothing was changed",
                                     "Last picture"}),
              messages.Texts());
    // One entry means that no second original was kept under another name, and none for "04
    // D.JPG", whose write failed.
    EXPECT_EQ(SortedFolderEntries(folder + "Original"), std::vector<wxString>{"03  C.JPG"});
}

// An original the date repair keeps has its row at once: the row a rebuild writes.
TEST_F(RepairDatesDialogTest, ModifyRecordsTheOriginalItKeeps)
{
    const wxString folder = fixture.EventFolder();
    // Taken before the dialog runs, since Modify changes the file and the kept original must equal
    // the earlier bytes.
    const std::string untouched = ReadWholeFile(folder + "03  C.JPG");
    dialog->Data.KeepOriginals = true;
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        ClickButton(Button(RepairDates::SkipId));
        EXPECT_EQ("3", Field(RepairDates::CheckedId)->GetValue());
        TypeText(Field(RepairDates::YearId), "2013");
        ClickButton(Button(RepairDates::ModifyId));
    });
    EXPECT_EQ(untouched, ReadWholeFile(folder + "Original/03  C.JPG"));
    // Both row maps are keyed by the path below the master folder, not by the full path.
    const wxString kept = "2010s/2013/2013 07 14 Beach/Original/03  C.JPG";
    const std::map<wxString, DiskRow> rows = RecordedFileRows(fixture.Db(), fixture.Master());
    // The row must be there before the next line, because at() throws on a missing key.
    ASSERT_EQ(rows.count(kept), 1u);
    EXPECT_EQ(rows.at(kept), RebuiltFileRows(fixture.Master()).at(kept));
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"Last picture"});
}

// The kept original's row is refused: the picture gets its untouched bytes back and its row
// its date, nothing is kept, and the user hears why.
TEST_F(RepairDatesDialogTest, AnOriginalWhoseRowIsRefusedLeavesThePictureAsItWas)
{
    const wxString folder = fixture.EventFolder();
    const std::string untouched = ReadWholeFile(folder + "03  C.JPG");
    const std::map<wxString, DiskRow> rowsBefore = RecordedFileRows(fixture.Db(), fixture.Master());
    // The trigger refuses new Files rows outside the event folder, which here means the one for
    // the kept original in "Original". The update of the picture's own row is not blocked, so the
    // test shows that it is taken back too.
    fixture.Db().ExecuteUpdate(
        "CREATE TRIGGER RefuseOriginals BEFORE INSERT ON Files WHEN NEW.FolderIndex <> " +
        wxString::Format("%d", fixture.FolderIndex()) +
        " BEGIN SELECT RAISE(ABORT, 'no room for originals'); END");
    dialog->Data.KeepOriginals = true;
    RunModal(*dialog, [&] {
        ClickButton(Button(RepairDates::StartId));
        ClickButton(Button(RepairDates::SkipId));
        TypeText(Field(RepairDates::YearId), "2013");
        ClickButton(Button(RepairDates::ModifyId));
    });
    // Compared inside EXPECT_TRUE, so a failure does not print the picture's bytes.
    EXPECT_TRUE(untouched == ReadWholeFile(folder + "03  C.JPG"));
    EXPECT_FALSE(wxFileExists(folder + "Original/03  C.JPG"));
    // The whole table is compared, which covers the picture's own row as well as any row left over
    // for the original.
    EXPECT_EQ(RecordedFileRows(fixture.Db(), fixture.Master()), rowsBefore);
    ASSERT_FALSE(messages.Texts().empty());
    // The message has to carry the database's own reason at its start and what became of the
    // picture at its end.
    EXPECT_TRUE(messages.Texts()[0].Contains("no room for originals")) << messages.Texts()[0];
    EXPECT_TRUE(messages.Texts()[0].EndsWith("Picture '03  C.JPG' was left as it was."))
        << messages.Texts()[0];
    // No transaction may stay open after the refusal, or later writes on this connection would
    // join it.
    EXPECT_TRUE(fixture.Db().GetAutoCommit());
}

// The file is dated but its row cannot follow: the user hears of it instead of the search
// keeping the old date unseen.
TEST_F(RepairDatesDialogTest, ARowThatCannotTakeTheDateIsTold)
{
    const wxString folder = fixture.EventFolder();
    // The cases build on each other: first the picture's row is missing, then the folder's row as
    // well. Both must lead to the same message.
    for (const char* removal : {"DELETE FROM Files WHERE FileName = '02  B.JPG'",
                                "DELETE FROM Folders"}) {
        SCOPED_TRACE(removal);
        fixture.Db().ExecuteUpdate(removal);
        messages.Clear();
        // The second round needs a new dialog that starts its walk from the beginning. The member
        // is set again, so the fixture's destructor ends the last one made.
        dialog->Destroy();
        dialog = new RepairDates(nullptr, "Repair dates");
        dialog->Data.Database = &fixture.Db();
        dialog->Data.Folder = fixture.Master();
        RunModal(*dialog, [&] {
            ClickButton(Button(RepairDates::StartId));
            ClickButton(Button(RepairDates::CopyFolderDateId));
            ClickButton(Button(RepairDates::ModifyId));
            // The undated third picture is the last stop, and skipping it ends the dialog.
            ClickButton(Button(RepairDates::SkipId));
        });
        // The file is dated although its row could not be, so the message must not say that
        // nothing was changed.
        EXPECT_EQ("2013:07:14 00:00:00", DateOf(folder + "02  B.JPG"));
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ("The picture '02  B.JPG' was dated, but the database did not take its date",
                  messages.Texts().front());
        // Dated back for the second case.
        DateWriteRequest back;
        // The next round expects a stop at this picture, and with the year 2013 in the file it
        // would fit its folder and be passed over.
        back.PicturePath = folder + "02  B.JPG";
        back.OldDate = "2013:07:14 00:00:00";
        back.NewDate = "2012:12:31 10:00:00";
        ASSERT_TRUE(WritePictureDate(back).Written());
    }
}

TEST(RepairDatesEmptyTest, AFolderWithoutPicturesEndsAtOnce)
{
    TempDir master;
    MessageRecorder messages;
    auto* dialog = new RepairDates(nullptr, "Repair dates");
    // No database is set: with no picture to stop at, there is no row to change.
    dialog->Data.Folder = master.Path();
    const int code = RunModal(*dialog, [&] {
        // A gauge needs a range of at least 1, even when the list is empty and its last index
        // would give nothing to count to.
        EXPECT_GE(static_cast<wxGauge*>(dialog->FindWindow(RepairDates::GaugeId))->GetRange(), 1);
        ClickButton(dialog->FindWindow(RepairDates::StartId));
    });
    dialog->Destroy();
    // An empty walk ends as a finished one does, with "Last picture" and wxID_OK, not as a
    // cancelled one.
    EXPECT_EQ(wxID_OK, code);
    EXPECT_EQ(std::vector<wxString>{"Last picture"}, messages.Texts());
}
