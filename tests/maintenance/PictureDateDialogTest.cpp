/*
 * Checks the dating of pictures from the rules for one field up to whole runs of the dialog. The
 * first tests feed tables of cases to the functions that check the fields, compose the date and
 * word the summary. The others write JPEG files with database rows, open the dialog on them, type
 * and click inside its modal loop, then compare file bytes, EXIF dates, rows and messages with
 * what is expected. Rows start with the date "old", so a row left alone is easy to tell. Failures
 * are brought about by a blocked temporary path, a second process holding the database, a SQLite
 * file layer whose journal writes fail, and damaged or read-only pictures.
 */
#include "maintenance/PictureDateDialog.h"

#include "base/DateWriter.h"
#include "base/ExifReader.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/OtherWriter.h"
#include "support/RebuiltRows.h"
#include "support/PictureFolderFixture.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sqlite3.h>

#include <sys/stat.h>

namespace {

// Reads the date back from the file itself with a new reader, so it shows what was written and not
// what the dialog remembers. A picture without a date gives an empty string, which the interrupted
// run relies on.
wxString DateOf(const wxString& path)
{
    ExifReader reader;
    reader.Load(path);
    return wxString(reader.Info->DateTimeOriginal, wxConvISO8859_1);
}

// The make matters as well as the date: in the normal mode test a dated picture with a make keeps
// its date, while a dated one without a make gets the new date.
std::string Content(const wxString& date, const std::string& make)
{
    CameraJpeg picture;
    picture.dateTimeOriginal = date.ToStdString();
    picture.make = make;
    const Bytes bytes = MakeCameraJpeg(picture);
    return std::string(bytes.begin(), bytes.end());
}

// Presses Interrupt while the picture of `interruptAt` is being dated.
class ObservedDateDialog : public PictureDateDialog {
public:
    using PictureDateDialog::PictureDateDialog;

    // The default is an index no run reaches, so the dialog is not interrupted unless a test sets
    // this.
    size_t interruptAt = std::numeric_limits<size_t>::max();
    // The indexes in the order the run reached them. A test must copy them before it destroys the
    // dialog.
    std::vector<size_t> shown;

protected:
    // The base version runs first, so the dialog's own display is up to date before the index is
    // recorded and the click is queued.
    void ShowProgress(size_t index) override
    {
        PictureDateDialog::ShowProgress(index);
        shown.push_back(index);
        if (index == interruptAt) {
            // Queued: it reaches the dialog while the worker runs, as a user's click does.
            wxWindow* button = FindWindow(wxID_OK);
            // Made with new because QueueEvent takes ownership and deletes the event once it is
            // handled. The OK button's id is used, since that button serves to interrupt while the
            // run goes on.
            auto* click = new wxCommandEvent(wxEVT_BUTTON, wxID_OK);
            click->SetEventObject(button);
            button->GetEventHandler()->QueueEvent(click);
        }
    }
};


// A VFS that passes everything to the default one, except that every write of a rollback
// journal fails with `error` while it is the default: a disk that fails or fills up under the
// database's journal.
class FailingJournalVfs {
public:
    // SQLite picks the default VFS when a connection is opened, so the object must exist before
    // the database is opened, and the connection must be closed before the object goes.
    explicit FailingJournalVfs(int error)
    {
        // The error and the real VFS are static because the callbacks are plain function pointers
        // with no object to reach; two of these objects at once would overwrite each other's
        // values.
        error_ = error;
        // Looked up before the registration below; afterwards the default would be this very
        // object, and each forwarded call would call itself.
        real_ = sqlite3_vfs_find(nullptr);
        // The copy brings along the fields not set below, such as the longest path length.
        vfs_ = *real_;
        // Version 2 includes xCurrentTimeInt64 but not the system call entries of version 3, which
        // SQLite then leaves alone.
        vfs_.iVersion = 2;
        vfs_.zName = "failing-journal";
        // SQLite allocates this many bytes for each open file: first the File wrapper, then room
        // for the real VFS's own file. If the wrapper takes 24 bytes, the real file starts at byte
        // 24.
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = nullptr;
        vfs_.xOpen = Open;
        // The callbacks hand on real_ and not the VFS they receive, because the real one expects
        // its own structure, with its own pAppData.
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
            return real_->xDelete(real_, name, sync);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return real_->xAccess(real_, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return real_->xFullPathname(real_, name, n, out);
        };
        // These entries serve to load extensions, which the tests do not do.
        vfs_.xDlOpen = nullptr;
        vfs_.xDlError = nullptr;
        vfs_.xDlSym = nullptr;
        vfs_.xDlClose = nullptr;
        vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) {
            return real_->xRandomness(real_, n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs*, int us) { return real_->xSleep(real_, us); };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) {
            return real_->xCurrentTime(real_, out);
        };
        vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return real_->xGetLastError(real_, n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return real_->xCurrentTimeInt64(real_, out);
        };
        // The 1 makes it the default, so a database opened by plain file name goes through it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingJournalVfs()
    {
        // Registering the real VFS again with 1 makes it the default once more; registering one
        // that is already known is allowed and just moves it to the front.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    // SQLite keeps the address of vfs_, so a copy would have a structure that was never
    // registered, and its destructor would change the default too early.
    FailingJournalVfs(const FailingJournalVfs&) = delete;
    FailingJournalVfs& operator=(const FailingJournalVfs&) = delete;

private:
    static inline sqlite3_vfs* real_ = nullptr;
    static inline int error_ = SQLITE_IOERR_WRITE;

    // base has to be the first member: SQLite hands around a pointer to sqlite3_file, and the
    // casts below take it for the address of the whole wrapper.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool journal;
    };

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // Sets up the wrapper, then lets the real VFS open its own file in the space behind it.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out)
    {
        auto* f = reinterpret_cast<File*>(file);
        // One File further on is the room added by szOsFile.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // SQLite says in the flags what the file is for; the main database's rollback journal has
        // this bit, the database file itself does not.
        f->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
        const int rc = real_->xOpen(real_, name, f->real, flags, out);
        // Null methods tell SQLite that nothing was opened and that xClose must not be called.
        f->base.pMethods = rc == SQLITE_OK ? &Methods : nullptr;
        return rc;
    }

    // The table follows the field order of sqlite3_io_methods. Version 1 ends with
    // xDeviceCharacteristics, so SQLite expects no shared memory or memory mapping functions from
    // these files.
    static inline const sqlite3_io_methods Methods = {
        1,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), out, n, at);
        },
        [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
            // The write is refused before a byte reaches the disk. SQLite saves the old pages in
            // the journal before it changes the database, so the change cannot go ahead. Reads,
            // locks and writes to the database file still work.
            if (reinterpret_cast<File*>(f)->journal)
                return error_;
            return Real(f)->pMethods->xWrite(Real(f), data, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        },
        [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
        [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    };

    sqlite3_vfs vfs_{};
};
} // namespace

TEST(DateFieldTest, ChecksEachFieldAgainstTheOthers)
{
    struct Case {
        DateField field;
        DateEntry entry;
        DateFieldCheck check;
    };
    // A fixed present year keeps the table independent of the clock: 2027 is one year ahead and
    // therefore doubtful.
    const int now = 2026;
    // Each row checks one field, with the fields before it as context. A lone "0" is incomplete
    // for a month or a day, since "05" may follow, but a valid hour, while "00" is out of bounds
    // for a month or a day. 29 February fits 2024 and 2000 but not 2023 or 1900, because a century
    // year must divide by 400. Signs and spaces count as not numeric, as in "+201" and "5 ".
    const Case cases[] = {
        {DateField::Year, {"", "", "", "", ""}, DateFieldCheck::Empty},
        {DateField::Year, {"201", "", "", "", ""}, DateFieldCheck::Incomplete},
        {DateField::Year, {"2019", "", "", "", ""}, DateFieldCheck::Valid},
        {DateField::Year, {"0000", "", "", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Year, {"20a9", "", "", "", ""}, DateFieldCheck::NonNumeric},
        {DateField::Year, {"+201", "", "", "", ""}, DateFieldCheck::NonNumeric},
        {DateField::Year, {"2027", "", "", "", ""}, DateFieldCheck::Doubtful},
        {DateField::Month, {"2019", "12", "", "", ""}, DateFieldCheck::Valid},
        {DateField::Month, {"2019", "7", "", "", ""}, DateFieldCheck::Valid},
        {DateField::Month, {"2019", "13", "", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Month, {"2019", "00", "", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Month, {"2019", "x", "", "", ""}, DateFieldCheck::NonNumeric},
        {DateField::Day, {"2024", "02", "29", "", ""}, DateFieldCheck::Valid},
        {DateField::Day, {"2000", "02", "29", "", ""}, DateFieldCheck::Valid},
        {DateField::Day, {"2023", "02", "29", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Day, {"1900", "02", "29", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Day, {"2019", "04", "31", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Day, {"2019", "13", "01", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Day, {"2019", "01", "0", "", ""}, DateFieldCheck::Incomplete},
        {DateField::Day, {"2019", "01", "00", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Month, {"2019", "0", "", "", ""}, DateFieldCheck::Incomplete},
        {DateField::Month, {"2019", "05", "", "", ""}, DateFieldCheck::Valid},
        {DateField::Month, {"2019", "00", "", "", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Hour, {"2019", "01", "01", "23", ""}, DateFieldCheck::Valid},
        {DateField::Hour, {"2019", "01", "01", "24", ""}, DateFieldCheck::OutOfBounds},
        {DateField::Hour, {"2019", "01", "01", "0", ""}, DateFieldCheck::Valid},
        {DateField::Minute, {"2019", "01", "01", "10", "59"}, DateFieldCheck::Valid},
        {DateField::Minute, {"2019", "01", "01", "10", "60"}, DateFieldCheck::OutOfBounds},
        {DateField::Minute, {"2019", "01", "01", "10", "5 "}, DateFieldCheck::NonNumeric},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%d %s %s %s %s %s", int(c.field), c.entry.Year, c.entry.Month,
                                      c.entry.Day, c.entry.Hour, c.entry.Minute).ToStdString());
        EXPECT_EQ(c.check, CheckDateField(c.field, c.entry, now));
    }
}

TEST(DateFieldTest, ComposesTheExifDateFromTheFieldsGiven)
{
    struct Case {
        DateEntry entry;
        const char* date;
    };
    // Fields not given become zeros and single digits get a leading one, so "7" gives "07". The
    // last row shows that the time counts only with a day: without it, 9 and 5 are dropped and the
    // time is 00:00:00.
    const Case cases[] = {
        {{"2019", "", "", "", ""}, "2019:00:00 00:00:00"},
        {{"2019", "7", "14", "", ""}, "2019:07:14 00:00:00"},
        {{"2019", "7", "14", "9", ""}, "2019:07:14 09:00:00"},
        {{"2019", "07", "14", "9", "5"}, "2019:07:14 09:05:00"},
        {{"2019", "07", "", "9", "5"}, "2019:07:00 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.date, ComposeEntryDate(c.entry));
}

TEST(DatingSummaryTest, TellsWhatWasDoneAndWhatFailed)
{
    struct Case {
        const char* what;
        DatingSummary summary;
        const char* text;
        bool captioned;
    };
    const wxString date = "2019:07:14 00:00:00";
    // After the size of the selection, the first name and the date, the numbers count in turn:
    // pictures dated, already dated with the new date, camera dates kept, originals added,
    // failures, rows that did not take the date and read-only pictures. The wording follows the
    // size of the selection: one dated out of one is named, one dated out of two is counted. The
    // last member is true in the rows where no picture was dated.
    const Case cases[] = {
        {"all dated before", {3, "01  A", date, 0, 3, 0, 0, 0, 0},
         "All pictures in the selection already dated", true},
        {"camera dates kept", {2, "01  A", date, 0, 0, 2, 0, 0, 0},
         "To change the camera-generated dates you must right-click on the 'Insert date' icon", true},
        {"a write failed", {1, "01  A", date, 0, 0, 0, 0, 1, 0}, "1 picture could not be dated", true},
        {"one picture", {1, "01  A", date, 1, 0, 0, 1, 0, 0},
         "Picture '01  A' is now dated '2019:07:14 00:00:00'\n\n1 original picture was added to "
         "sub-folder 'Original'",
         false},
        {"three pictures, one already dated", {3, "01  A", date, 2, 1, 0, 0, 0, 0},
         "2 pictures were dated '2019:07:14 00:00:00'\n\n1 picture was already dated with the new date",
         false},
        {"failures beside dated ones", {4, "01  A", date, 2, 0, 0, 0, 2, 1},
         "2 pictures were dated '2019:07:14 00:00:00'\n\n2 pictures could not be dated\n\nThe "
         "database did not take the new date of 1 picture",
         false},
        {"one dated, two originals kept", {2, "01  A", date, 1, 0, 0, 2, 0, 0},
         "1 picture was dated '2019:07:14 00:00:00'\n\n2 original pictures were added to "
         "sub-folder 'Original'",
         false},
        {"failures with their causes", {3, "01  A", date, 0, 0, 0, 0, 3, 0, 0, wxString(),
                                         {"The disk that holds '/m/' is full: make room on it "
                                          "and try again."}},
         "3 pictures could not be dated\n\nThe disk that holds '/m/' is full: make room on it "
         "and try again.",
         true},
        {"a read-only picture", {1, "01  A", date, 0, 0, 0, 0, 0, 0, 1},
         "1 read-only picture left unchanged", true},
        {"read-only and failed beside dated ones", {5, "01  A", date, 2, 0, 0, 0, 1, 0, 2},
         "2 pictures were dated '2019:07:14 00:00:00'\n\n1 picture could not be dated\n\n2 "
         "read-only pictures left unchanged",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of what is expected, so a function that never sets it fails the
        // check.
        bool captioned = !c.captioned;
        EXPECT_EQ(c.text, DatingSummaryText(c.summary, captioned));
        EXPECT_EQ(c.captioned, captioned);
    }
}

// Owns the two arrays that the dialog reads through pointers, so they outlive it. AddPictures
// comes before Open, as the dialog takes its pictures from them.
class PictureDateDialogTest : public ::testing::Test {
protected:
    // Pictures "01  P" ... with the given dates and makes, each with its row.
    void AddPictures(const std::vector<std::pair<wxString, std::string>>& pictures)
    {
        for (size_t i = 0; i < pictures.size(); ++i) {
            const wxString name = wxString::Format("%02d  P", int(i) + 1);
            // The row says "old" whatever date the picture holds, so any change to the row shows.
            folder.AddFile(folder.EventFolder(), name + ".JPG", "old", -1,
                           Content(pictures[i].first, pictures[i].second));
            // Names go without their extension, and dates[i] belongs to names[i]; the two arrays
            // must grow together.
            names.push_back(name);
            dates.push_back(pictures[i].first);
        }
    }

    // Makes the dialog without running it, so a test can still set interruptAt or the originals'
    // options. The caller runs it and then destroys it.
    ObservedDateDialog* Open(bool force)
    {
        auto* dialog = new ObservedDateDialog(nullptr, "Picture date dialog");
        PictureDateDialogDTX data;
        data.Names = &names;
        data.Dates = &dates;
        data.Force = force;
        // A full date such as "2013:07:14 10:00:00" has 19 characters.
        data.DateLength = 19;
        data.FolderPath = folder.EventFolder();
        data.Database = &folder.Db();
        dialog->Data.CopyFrom(data);
        return dialog;
    }

    wxTextCtrl* Field(wxWindow* dialog, int id)
    {
        return static_cast<wxTextCtrl*>(dialog->FindWindow(id));
    }
    wxButton* Ok(wxWindow* dialog) { return static_cast<wxButton*>(dialog->FindWindow(wxID_OK)); }

    // Counts from 1 like the file names, so Path(1) is the picture at index 0.
    wxString Path(int number) { return folder.EventFolder() + wxString::Format("%02d  P.JPG", number); }

    PictureFolderFixture folder;
    MessageRecorder messages;
    wxArrayString names;
    wxArrayString dates;
};

TEST_F(PictureDateDialogTest, NormalModeKeepsCameraDatesAndDatesTheOthers)
{
    // One picture dated by a camera, one without a date, and one with a date but no make. The last
    // is not taken for a camera date and is dated like the second.
    AddPictures({{"2013:07:14 10:00:00", "Canon"}, {"", ""}, {"2013:07:14 11:00:00", ""}});
    const std::string camera = ReadWholeFile(Path(1));
    ObservedDateDialog* dialog = Open(false);
    const int code = RunModal(*dialog, [&] {
        // The year goes first because the month field stays disabled until the year is valid.
        TypeText(Field(dialog, PictureDateDialog::YearId), "2019");
        TypeText(Field(dialog, PictureDateDialog::MonthId), "7");
        ASSERT_TRUE(Ok(dialog)->IsEnabled());
        ClickButton(Ok(dialog));
    });
    dialog->Destroy();

    EXPECT_EQ(wxID_OK, code);
    // Comparing all the bytes, and not just the date, shows that the camera's picture was not
    // written at all.
    EXPECT_EQ(camera, ReadWholeFile(Path(1)));
    // The pictures get the month's first day; the rows and the message keep the month alone.
    EXPECT_EQ("2019:07:01 00:00:00", DateOf(Path(2)));
    EXPECT_EQ("2019:07:01 00:00:00", DateOf(Path(3)));
    const std::map<wxString, wxString> expected = {{"01  P.JPG", "old"},
                                                   {"02  P.JPG", "2019:07:00 00:00:00"},
                                                   {"03  P.JPG", "2019:07:00 00:00:00"}};
    EXPECT_EQ(expected, folder.Rows());
    EXPECT_EQ(std::vector<wxString>{"2 pictures were dated '2019:07:00 00:00:00'"}, messages.Texts());
}

TEST_F(PictureDateDialogTest, ForcingReplacesCameraDatesInPlace)
{
    AddPictures({{"2013:07:14 10:00:00", "Canon"}});
    const std::string before = ReadWholeFile(Path(1));
    ObservedDateDialog* dialog = Open(true);
    RunModal(*dialog, [&] {
        // One picture: its date fills the fields, and OK is ready.
        EXPECT_EQ("2013", Field(dialog, PictureDateDialog::YearId)->GetValue());
        EXPECT_EQ("07", Field(dialog, PictureDateDialog::MonthId)->GetValue());
        EXPECT_EQ("14", Field(dialog, PictureDateDialog::DayId)->GetValue());
        EXPECT_EQ("10", Field(dialog, PictureDateDialog::HourId)->GetValue());
        // The picture's minute 00 comes up as an empty field, and the composed date turns it back
        // into 00.
        EXPECT_EQ("", Field(dialog, PictureDateDialog::MinuteId)->GetValue());
        EXPECT_TRUE(Ok(dialog)->IsEnabled());
        TypeText(Field(dialog, PictureDateDialog::DayId), "15");
        ClickButton(Ok(dialog));
    });
    dialog->Destroy();

    const std::string after = ReadWholeFile(Path(1));
    // An assertion, because the loop below indexes both strings by the length of the first. Equal
    // sizes also show that the date was replaced where it stood.
    ASSERT_EQ(before.size(), after.size());
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    EXPECT_EQ(1u, changed); // "14" became "15"
    EXPECT_EQ("2013:07:15 10:00:00", DateOf(Path(1)));
    EXPECT_EQ(std::vector<wxString>{"Picture '01  P' is now dated '2013:07:15 10:00:00'"},
              messages.Texts());
}

TEST_F(PictureDateDialogTest, InterruptAtTheSecondOfFivePicturesStopsAfterIt)
{
    AddPictures({{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}});
    ObservedDateDialog* dialog = Open(false);
    // Index 1 is the second picture. The click is queued when its progress is shown, so the run
    // finishes that picture and stops before the third.
    dialog->interruptAt = 1;
    const int code = RunModal(*dialog, [&] {
        TypeText(Field(dialog, PictureDateDialog::YearId), "2018");
        ClickButton(Ok(dialog));
    });
    // Copied now because the list belongs to the dialog, which is destroyed next.
    const std::vector<size_t> shown = dialog->shown;
    dialog->Destroy();

    EXPECT_EQ(wxID_OK, code);
    EXPECT_EQ((std::vector<size_t>{0, 1}), shown);
    // Pictures 1 and 2 have the new date and 3 to 5 still have none: none is skipped, and none
    // after the interruption is touched.
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(number <= 2 ? "2018:01:01 00:00:00" : "", DateOf(Path(number))) << number;
    const std::map<wxString, wxString> rows = folder.Rows();
    EXPECT_EQ(2, int(std::count_if(rows.begin(), rows.end(),
                                   [](const auto& row) { return row.second != "old"; })));
    // The summary counts the pictures done before the stop, not the five selected.
    EXPECT_EQ(std::vector<wxString>{"2 pictures were dated '2018:00:00 00:00:00'"}, messages.Texts());
}

TEST_F(PictureDateDialogTest, AWriteThatFailsIsCountedAndItsRowKeepsItsDate)
{
    AddPictures({{"", ""}, {"", ""}});
    // A folder standing at the path of the second picture's temporary copy makes the creation of
    // that file fail, while the first picture is not affected.
    ASSERT_TRUE(MakeFolders(DateWriteTemporaryPath(Path(2))));
    const std::string blocked = ReadWholeFile(Path(2));
    ObservedDateDialog* dialog = Open(false);
    RunModal(*dialog, [&] {
        TypeText(Field(dialog, PictureDateDialog::YearId), "2018");
        ClickButton(Ok(dialog));
    });
    dialog->Destroy();

    EXPECT_EQ(blocked, ReadWholeFile(Path(2)));
    // The row follows its file: the picture that could not be written keeps "old", so the database
    // does not claim a date the file lacks.
    EXPECT_EQ((std::map<wxString, wxString>{{"01  P.JPG", "2018:00:00 00:00:00"}, {"02  P.JPG", "old"}}),
              folder.Rows());
    // The count, then once what kept the picture from its date: the folder in the way of its
    // temporary copy.
    ASSERT_EQ(messages.Texts().size(), 1u);
    const wxString prefix = "1 picture was dated '2018:00:00 00:00:00'\n\n1 picture could not be "
                            "dated\n\n";
    EXPECT_TRUE(messages.Texts()[0].StartsWith(prefix)) << messages.Texts()[0];
    // The whole remainder is compared, so a second mention of the cause or any further text would
    // fail.
    EXPECT_EQ(messages.Texts()[0].Mid(prefix.length()).ToStdString(),
              ("The temporary copy cannot be written (" + SystemReasonText(EEXIST) + ")")
                  .ToStdString());
}

// Another program holds the database in a write of its own: the dating asks, as every change
// does, before it touches the first picture; Yes asks again while it is held, No stops the run
// with every picture and row as they were. Once the other program is gone, the dating goes
// through.
TEST_F(PictureDateDialogTest, ADatabaseHeldByAnotherProgramIsAskedAboutAndNothingChanges)
{
    AddPictures({{"", ""}, {"", ""}, {"", ""}});
    std::vector<std::string> before;
    for (int number = 1; number <= 3; ++number)
        before.push_back(ReadWholeFile(Path(number)));
    const wxString database = folder.Db().GetDatabaseFilename("main");
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first change. The
    // connection is neither closed nor committed, so the lock lasts as long as the child process.
    RunningChild other([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(database.utf8_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(4);
    });
    ASSERT_TRUE(other.Started());
    // The answers are used in the order they are queued: Yes makes the dialog try again and ask a
    // second time, No ends the run. That is why the question is expected twice.
    messages.QueueAnswer(wxYES);
    messages.QueueAnswer(wxNO);
    // The same steps serve twice, once while the database is held and once after it is free.
    const auto date = [&] {
        ObservedDateDialog* dialog = Open(false);
        const int code = RunModal(*dialog, [&] {
            TypeText(Field(dialog, PictureDateDialog::YearId), "2018");
            ClickButton(Ok(dialog));
        });
        dialog->Destroy();
        return code;
    };
    // A run that was stopped still ends the dialog with OK; the message, not the result code,
    // tells that nothing was dated.
    EXPECT_EQ(wxID_OK, date());

    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(before[size_t(number) - 1], ReadWholeFile(Path(number))) << number;
    const std::map<wxString, wxString> old = {{"01  P.JPG", "old"}, {"02  P.JPG", "old"},
                                              {"03  P.JPG", "old"}};
    EXPECT_EQ(old, folder.Rows());
    const wxString question =
        HeldDatabaseQuestion(database);
    EXPECT_EQ((std::vector<wxString>{question, question,
                                     "The dating stopped at picture '01  P': it was left as it "
                                     "was, with the pictures after it."}),
              messages.Texts());

    // The system drops a process's file locks when it ends, so the next run can write. No answer
    // is queued for it, and the single message expected shows that no question was asked.
    other.Kill();
    messages.Clear();
    date();
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ("2018:01:01 00:00:00", DateOf(Path(number))) << number;
    EXPECT_EQ(std::vector<wxString>{"3 pictures were dated '2018:00:00 00:00:00'"}, messages.Texts());
}

// The database's journal cannot be written (an input/output error, a full disk) when the
// first row is to be readied: the run stops there with every picture and row as they were, and
// says what happened to the disk.
TEST_F(PictureDateDialogTest, AJournalThatCannotBeWrittenStopsTheRunAndChangesNothing)
{
    AddPictures({{"", ""}, {"", ""}});
    const std::string first = ReadWholeFile(Path(1));
    const std::string second = ReadWholeFile(Path(2));
    const wxString database = folder.Db().GetDatabaseFilename("main");
    // Each error has its own wording: the first names the database, the second the folder whose
    // disk is full.
    const struct {
        int error;
        wxString told;
    } cases[] = {
        {SQLITE_IOERR_WRITE, "The database '" + database +
                                 "' could not be written: the disk reported an input/output "
                                 "error."},
        {SQLITE_FULL, "The disk that holds '" + ParentFolder(database) +
                          "' is full: make room on it and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        messages.Clear();
        // The open connection still uses the real VFS, so it has to be closed and opened again
        // after the failing one is registered.
        folder.Db().Close();
        {
            FailingJournalVfs failing(c.error);
            folder.Db().Open(database);
            ObservedDateDialog* dialog = Open(false);
            const int code = RunModal(*dialog, [&] {
                TypeText(Field(dialog, PictureDateDialog::YearId), "2018");
                ClickButton(Ok(dialog));
            });
            const std::vector<size_t> shown = dialog->shown;
            dialog->Destroy();
            // Closed inside the block because the open files point to the failing VFS's methods;
            // its destructor runs at the closing brace.
            folder.Db().Close();
            EXPECT_EQ(wxID_OK, code);
            // The run got as far as showing the first picture and never reached the second.
            EXPECT_EQ(std::vector<size_t>{0}, shown);
        }
        // Opened again through the real VFS, so that the rows can be read and the next case starts
        // with the same untouched pictures.
        folder.Db().Open(database);
        EXPECT_EQ(first, ReadWholeFile(Path(1)));
        EXPECT_EQ(second, ReadWholeFile(Path(2)));
        EXPECT_EQ((std::map<wxString, wxString>{{"01  P.JPG", "old"}, {"02  P.JPG", "old"}}),
                  folder.Rows());
        EXPECT_EQ(std::vector<wxString>{"1 picture could not be dated\n\n" + c.told +
                                        "\n\nThe dating stopped at picture '01  P': it was left "
                                        "as it was, with the pictures after it."},
                  messages.Texts());
    }
}

// Read-only pictures and pictures that cannot take a date without losing something (unreadable
// EXIF data, no room left in it, sections that do not read) are left byte for byte as they
// were, their rows too, and the summary says so.
TEST_F(PictureDateDialogTest, ReadOnlyAndBrokenPicturesStayAsTheyWere)
{
    // Five sound pictures to start with; the second to the fourth are then overwritten with
    // damaged ones and the fifth is made read-only, so the first is the one that can be dated.
    AddPictures({{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"2013:07:14 10:00:00", ""}});
    ASSERT_TRUE(WriteBytes(
        Path(2), JpegBuilder().Soi().Exif(ExifBuilder().Make("Cam").Magic(7)).Image(320, 240).Data()));
    // A JPEG section holds at most 65535 bytes including its length, so a thumbnail of 65400
    // leaves almost no room for a new date.
    ASSERT_TRUE(WriteBytes(Path(3), JpegBuilder()
                                        .Soi()
                                        .Exif(ExifBuilder().Make("Full").Thumbnail(Bytes(65400, 1)))
                                        .Image(320, 240)
                                        .Data()));
    ASSERT_TRUE(WriteBytes(Path(4), JpegBuilder().Soi().Jfif().FrameHeader(320, 240).Data()));
    ASSERT_EQ(chmod(Path(5).fn_str(), 0444), 0);
    std::vector<std::string> before;
    for (int number = 2; number <= 5; ++number)
        before.push_back(ReadWholeFile(Path(number)));
    ObservedDateDialog* dialog = Open(true);
    // Asked for so that the test can also see that the pictures left alone put no copy in
    // "Original".
    dialog->Data.KeepOriginals = true;
    RunModal(*dialog, [&] {
        TypeText(Field(dialog, PictureDateDialog::YearId), "2018");
        ClickButton(Ok(dialog));
    });
    dialog->Destroy();

    // before starts with picture 2, so picture 2 is at index 0 and picture 5 at index 3.
    for (int number = 2; number <= 5; ++number)
        EXPECT_EQ(before[number - 2], ReadWholeFile(Path(number))) << number;
    EXPECT_EQ("2018:01:01 00:00:00", DateOf(Path(1)));
    EXPECT_EQ((std::map<wxString, wxString>{{"01  P.JPG", "2018:00:00 00:00:00"},
                                            {"02  P.JPG", "old"},
                                            {"03  P.JPG", "old"},
                                            {"04  P.JPG", "old"},
                                            {"05  P.JPG", "old"}}),
              folder.Rows());
    ASSERT_EQ(messages.Texts().size(), 1u);
    const wxString text = messages.Texts()[0];
    EXPECT_TRUE(text.StartsWith("1 picture was dated '2018:00:00 00:00:00'\n\n1 original "
                                "picture was added to sub-folder 'Original'\n\n3 pictures "
                                "could not be dated\n\n"))
        << text;
    EXPECT_TRUE(text.EndsWith("\n\n1 read-only picture left unchanged")) << text;
    // Between them, why the three stayed.
    EXPECT_FALSE(text.Contains("could not be dated\n\n1 read-only")) << text;
    // A copy is there for the dated picture alone, not for the three failures or the read-only
    // one.
    EXPECT_EQ(SortedFolderEntries(folder.EventFolder() + "Original"),
              std::vector<wxString>{"01  P.JPG"});
}

// "Original" keeps one untouched copy per picture, the very first version: a picture whose
// copy is there already keeps that one, and a picture dated twice keeps the copy of the first
// dating. A copy kept has its row as soon as the dating ends, the row a rebuild writes.
TEST_F(PictureDateDialogTest, TwoDatingsKeepOneUntouchedOriginalPerPictureWithItsRow)
{
    AddPictures({{"", ""}, {"", ""}});
    const std::string first = ReadWholeFile(Path(1));
    ASSERT_TRUE(MakeFolders(folder.EventFolder() + "Original"));
    // The text differs from the picture's real content on purpose: had the dating replaced the
    // copy, the comparison below would show it.
    ASSERT_TRUE(WriteTextFile(folder.EventFolder() + "Original/02  P.JPG", "kept by a turn"));
    for (const char* year : {"2018", "2019"}) {
        SCOPED_TRACE(year);
        ObservedDateDialog* dialog = Open(false);
        dialog->Data.KeepOriginals = true;
        dialog->Data.MasterFolder = folder.Master();
        RunModal(*dialog, [&] {
            TypeText(Field(dialog, PictureDateDialog::YearId), year);
            ClickButton(Ok(dialog));
        });
        dialog->Destroy();

        EXPECT_EQ(wxString(year) + ":01:01 00:00:00", DateOf(Path(1)));
        // In the second round the picture already carries the 2018 date, so a copy made then would
        // differ from first. Equality shows that the copy of the first round was kept.
        EXPECT_EQ(first, ReadWholeFile(folder.EventFolder() + "Original/01  P.JPG"));
        EXPECT_EQ("kept by a turn", ReadWholeFile(folder.EventFolder() + "Original/02  P.JPG"));
        EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "Original"),
                  (std::vector<wxString>{"01  P.JPG", "02  P.JPG"}));
        const wxString kept = "2010s/2013/2013 07 14 Beach/Original/01  P.JPG";
        const std::map<wxString, DiskRow> rows = RecordedFileRows(folder.Db(), folder.Master());
        // An assertion, because at() below throws if the row is missing.
        ASSERT_EQ(rows.count(kept), 1u);
        // The row written by the dating must equal the one a rebuild finds by reading the folder,
        // so a later rebuild changes nothing for it.
        EXPECT_EQ(rows.at(kept), RebuiltFileRows(folder.Master()).at(kept));
    }
    // Two pictures were dated but one original was added, because the second already had its copy.
    // The front message belongs to the 2018 round.
    EXPECT_EQ(messages.Texts().front(),
              "2 pictures were dated '2018:00:00 00:00:00'\n\n1 original picture was added to "
              "sub-folder 'Original'");
}

TEST_F(PictureDateDialogTest, OkFollowsEveryFilledFieldAndADoubtfulYearAsksFirst)
{
    AddPictures({{"", ""}, {"", ""}});
    ObservedDateDialog* dialog = Open(false);
    RunModal(*dialog, [&] {
        wxTextCtrl* year = Field(dialog, PictureDateDialog::YearId);
        wxTextCtrl* month = Field(dialog, PictureDateDialog::MonthId);
        wxTextCtrl* day = Field(dialog, PictureDateDialog::DayId);
        EXPECT_FALSE(month->IsEnabled());
        EXPECT_FALSE(Ok(dialog)->IsEnabled());
        // Queued before the typing, because the question comes up while the year is being entered.
        messages.QueueAnswer(wxNO);
        TypeText(year, "2999");
        // Answering No leaves the year refused, so OK and the month stay disabled as with no year
        // at all.
        EXPECT_FALSE(Ok(dialog)->IsEnabled());
        EXPECT_FALSE(month->IsEnabled());
        TypeText(year, "2024");
        // Typed key by key: the leading 0 waits for its second digit without a message.
        TypeText(month, "0");
        EXPECT_FALSE(Ok(dialog)->IsEnabled());
        TypeText(month, "02");
        // Each call gives the field's whole content, as if typed and corrected: "2" is a day, "0"
        // waits for more, and "29" fits February 2024.
        TypeText(day, "2");
        TypeText(day, "0");
        TypeText(day, "29");
        EXPECT_TRUE(Ok(dialog)->IsEnabled());
        // The day no longer fits the year: OK waits until it does again.
        TypeText(year, "2023");
        EXPECT_FALSE(Ok(dialog)->IsEnabled());
        TypeText(day, "28");
        EXPECT_TRUE(Ok(dialog)->IsEnabled());
        // A month out of bounds also disables the day, which cannot be checked without it.
        TypeText(month, "13");
        EXPECT_FALSE(Ok(dialog)->IsEnabled());
        EXPECT_FALSE(day->IsEnabled());
        // OK is disabled at this point, so the modal loop is ended directly.
        dialog->EndModal(wxID_CANCEL);
    });
    dialog->Destroy();
    // Two messages in all: neither the lone "0" nor the 29th that stopped fitting 2023 brought one
    // up.
    EXPECT_EQ((std::vector<wxString>{"2999 - Value doubtful. Use just the same?",
                                     "13 - Value out of bounds"}),
              messages.Texts());
}
