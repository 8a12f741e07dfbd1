/*
 * Renaming an event folder is tested at two levels: MoveEventFolder called directly on a folder
 * and its database, then the RenameFolder dialog driven through its fields and its OK button. A
 * rename has to change the disk, the Folders rows and the years in Files together, so the tests
 * compare disk and rows after a success and after forced failures. Failures come from SQLite
 * triggers that abort an update, from files or folders put in the way, and from a transaction left
 * open. The dialog takes its input from Data, puts the new path there after OK, and its messages
 * are collected by MessageRecorder.
 */
#include "maintenance/RenameFolder.h"

#include "base/FolderRecords.h"
#include "platform/Paths.h"

#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/ShownChange.h"
#include "support/TempDir.h"
#include "support/PictureFolderFixture.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <gtest/gtest.h>

namespace {

// Each row becomes index, year and path as text, so a whole table can be compared in one
// expectation. The ORDER BY keeps that comparison independent of the order in which SQLite happens
// to return the rows.
std::vector<std::vector<wxString>> FolderRows(wxSQLite3Database& db)
{
    std::vector<std::vector<wxString>> rows;
    wxSQLite3ResultSet r =
        db.ExecuteQuery("SELECT FolderIndex, FolderYear, FolderName FROM Folders ORDER BY FolderIndex");
    while (r.NextRow())
        rows.push_back({r.GetAsString(0), r.GetAsString(1), r.GetAsString(2)});
    return rows;
}

// The years come in id order, so a list taken after a move can be compared with a literal one. An
// empty Files table gives an empty vector.
std::vector<wxString> FileYears(wxSQLite3Database& db)
{
    std::vector<wxString> years;
    wxSQLite3ResultSet r = db.ExecuteQuery("SELECT FileYear FROM Files ORDER BY id");
    while (r.NextRow())
        years.push_back(r.GetAsString(0));
    return years;
}

// FolderRows returns its columns as text, so an expected index has to be text too: 7 becomes "7".
wxString Index(int index)
{
    return wxString::Format("%d", index);
}

} // namespace

TEST(EventFolderNameTest, SplitsDateAndCaption)
{
    struct Case {
        const char* name;
        const char *year, *month, *day, *caption;
    };
    // Parts are taken from the left, and what is no date part starts the caption. In "2019 07 Trip
    // to Rome" the third word is no day, so the day stays empty and the rest, blanks included, is
    // the caption. A name without a year gives nothing at all, not even a caption.
    const Case cases[] = {
        {"2019 07 14 Trip", "2019", "07", "14", "Trip"},
        {"2019 07 Trip to Rome", "2019", "07", "", "Trip to Rome"},
        {"2019 Trip", "2019", "", "", "Trip"},
        {"Trip", "", "", "", ""},
        {"2019", "2019", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventFolderName parts = SplitEventFolderName(c.name);
        EXPECT_EQ(c.year, parts.Year);
        EXPECT_EQ(c.month, parts.Month);
        EXPECT_EQ(c.day, parts.Day);
        EXPECT_EQ(c.caption, parts.Caption);
    }
}

// GoogleTest builds a new object of this class for each test, so a test may move the folder or add
// triggers without disturbing the next one.
class MoveEventFolderTest : public ::testing::Test {
protected:
    PictureFolderFixture folder;
};

TEST_F(MoveEventFolderTest, AYearChangeCarriesTheSubFolderRowsAndFileYears)
{
    folder.AddPicture("01  Sea.JPG", "2013:07:14 10:00:00");
    // The returned index ties the clip's Files row to the sub-folder's own Folders row, and it is
    // used again below to find that row.
    const int mov = folder.AddSubFolder("MOV");
    folder.AddFile(folder.EventFolder() + "MOV/", "02  Clip.MOV", "2013", mov);
    // A neighbour whose name begins like the folder's stays where it is.
    const wxString neighbour = folder.Master() + "2010s/2013/2013 07 14 Beach party/";
    ASSERT_TRUE(MakeFolders(neighbour));
    // The neighbour's row must be committed before the move, because MoveEventFolder refuses to
    // start while a transaction is open.
    folder.Db().Begin();
    const int other = InsertFolderRecord(folder.Db(), folder.Master(), neighbour);
    folder.Db().Commit();

    wxString newPath;
    ChangeMessages told;
    ASSERT_EQ(FolderRenameResult::Done,
              MoveEventFolder(folder.Db(), NoQuestions(),
                              folder.Master(), folder.EventFolder(), "2021 07 14",
                              "Beach", newPath, told));

    // The target follows from the date and the caption: 2021 gives the decade folder "2020s" and
    // the year folder "2021", and the name joins "2021 07 14" and "Beach" with a blank. The
    // returned path ends with a separator, as the paths in Folders do.
    const wxString moved = folder.Master() + "2020s/2021/2021 07 14 Beach/";
    EXPECT_EQ(moved, newPath);
    EXPECT_TRUE(wxFileExists(moved + "01  Sea.JPG"));
    EXPECT_TRUE(wxFileExists(moved + "MOV/02  Clip.MOV"));
    EXPECT_FALSE(wxDirExists(folder.EventFolder()));
    // Each row keeps its FolderIndex while year and path change, so Files rows that refer to an
    // index stay attached. The neighbour "2013 07 14 Beach party" would be changed too if rows
    // were chosen by the path without its closing separator.
    const std::vector<std::vector<wxString>> expected = {
        {Index(folder.FolderIndex()), "2021", moved},
        {Index(mov), "2021", moved + "MOV/"},
        {Index(other), "2013", neighbour},
    };
    EXPECT_EQ(expected, FolderRows(folder.Db()));
    // One year belongs to the picture in the folder itself, the other to the clip in MOV: a
    // sub-folder's files must follow as well.
    EXPECT_EQ((std::vector<wxString>{"2021", "2021"}), FileYears(folder.Db()));
}

TEST_F(MoveEventFolderTest, AFailingUpdateMovesTheFolderBackAndChangesNoRow)
{
    folder.AddPicture("01  Sea.JPG", "2013:07:14 10:00:00");
    const int mov = folder.AddSubFolder("MOV");
    // The trigger fires for the MOV row alone, so the event folder's own row can be updated
    // without an error. RAISE(ABORT) undoes just the statement that failed; earlier updates of the
    // same transaction stay until it is rolled back, which the unchanged rows below prove.
    folder.Db().ExecuteUpdate(wxString::Format(
        "CREATE TRIGGER Fail BEFORE UPDATE ON Folders WHEN OLD.FolderIndex = %d "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END",
        mov));
    const auto rowsBefore = FolderRows(folder.Db());

    wxString newPath;
    ChangeMessages told;
    EXPECT_EQ(FolderRenameResult::DatabaseFailed,
              MoveEventFolder(folder.Db(), NoQuestions(),
                              folder.Master(), folder.EventFolder(), "2021 07 14",
                              "Beach", newPath, told));

    EXPECT_TRUE(wxFileExists(folder.EventFolder() + "01  Sea.JPG"));
    EXPECT_TRUE(wxDirExists(folder.EventFolder() + "MOV"));
    EXPECT_EQ(rowsBefore, FolderRows(folder.Db()));
    EXPECT_EQ(std::vector<wxString>{"2013"}, FileYears(folder.Db()));
    // The decade and year folders made for the move are gone again.
    EXPECT_FALSE(wxDirExists(folder.Master() + "2020s"));
    // Autocommit is on again only when no transaction is open. After an ABORT SQLite leaves an
    // explicit transaction open, so it takes a rollback to get here.
    EXPECT_TRUE(folder.Db().GetAutoCommit());
}

TEST_F(MoveEventFolderTest, TargetsThatExistAndCaptionsThatCannotBePathsChangeNothing)
{
    ASSERT_TRUE(MakeFolders(folder.Master() + "2010s/2013/2013 07 15 Beach/"));
    // A plain file at the target counts as an existing target, just as a folder does.
    ASSERT_TRUE(WriteTextFile(folder.Master() + "2010s/2013/2013 07 16 Beach", "a file"));
    struct Case {
        const char* date;
        const char* caption;
        FolderRenameResult result;
    };
    // The first case is the folder's present name, so a rename to itself is refused as well. A
    // caption with blanks at its start is refused rather than trimmed; trimming is done on the
    // dialog's path. "Sea/../../x" would lead the target out of the year folder.
    const Case cases[] = {
        {"2013 07 14", "Beach", FolderRenameResult::TargetExists},
        {"2013 07 15", "Beach", FolderRenameResult::TargetExists},
        {"2013 07 16", "Beach", FolderRenameResult::TargetExists},
        {"2013 07 14", "   ", FolderRenameResult::CaptionRefused},
        {"2013 07 14", " Beach", FolderRenameResult::CaptionRefused},
        {"2013 07 14", "Sea/../../x", FolderRenameResult::CaptionRefused},
    };
    // No case may change a row, so one snapshot taken before the loop serves them all.
    const auto rowsBefore = FolderRows(folder.Db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        wxString newPath;
        ChangeMessages told;
        EXPECT_EQ(c.result, MoveEventFolder(folder.Db(), NoQuestions(),
                                            folder.Master(), folder.EventFolder(),
                                            c.date, c.caption, newPath, told));
        EXPECT_TRUE(wxDirExists(folder.EventFolder()));
        EXPECT_EQ(rowsBefore, FolderRows(folder.Db()));
    }
}

// On a file system that ignores letter case, "2013 07 14 beach" already exists, because it is the
// folder itself. A bare test for an existing target would refuse this rename.
TEST_F(MoveEventFolderTest, AChangeOfLetterCaseAloneIsAllowed)
{
    wxString newPath;
    ChangeMessages told;
    ASSERT_EQ(FolderRenameResult::Done,
              MoveEventFolder(folder.Db(), NoQuestions(),
                              folder.Master(), folder.EventFolder(), "2013 07 14",
                              "beach", newPath, told));
    EXPECT_TRUE(wxDirExists(folder.Master() + "2010s/2013/2013 07 14 beach"));
    // The row shows the new spelling even where the disk check above would accept either one.
    // Index 0 is the row with the lowest FolderIndex and column 2 is its path.
    EXPECT_EQ(folder.Master() + "2010s/2013/2013 07 14 beach/", FolderRows(folder.Db())[0][2]);
}

// Another unit of work's open transaction is neither dropped nor joined: the folder stays and
// the other work can still commit.
TEST_F(MoveEventFolderTest, AnOpenTransactionIsLeftToItsOwnerAndNothingMoves)
{
    // This stands for the other work: its insert is still uncommitted when the move is asked for.
    folder.Db().Begin();
    folder.Db().ExecuteUpdate(wxString::Format(
        "INSERT INTO Files (FileYear, FileName, FileType, FolderIndex) "
        "VALUES ('2013', 'Other work.JPG', 'JPG', %d)",
        folder.FolderIndex()));
    wxString newPath;
    ChangeMessages told;
    EXPECT_EQ(FolderRenameResult::TransactionOpen,
              MoveEventFolder(folder.Db(), NoQuestions(),
                              folder.Master(), folder.EventFolder(), "2021 07 14",
                              "Beach", newPath, told));
    EXPECT_TRUE(wxDirExists(folder.EventFolder()));
    EXPECT_FALSE(wxDirExists(folder.Master() + "2020s"));
    // The transaction must still be open here. Had the move committed it or rolled it back, the
    // Commit below would have nothing to end and would fail.
    ASSERT_FALSE(folder.Db().GetAutoCommit());
    folder.Db().Commit();
    // The test adds no picture of its own, so the one row is the other work's insert, which
    // survived the refused move.
    EXPECT_EQ(1, folder.RowCount());
}

namespace {
// Puts a folder at a path, as another program might while the rows are written.
class OccupyPath : public wxSQLite3ScalarFunction {
public:
    explicit OccupyPath(wxString path) : path_(std::move(path)) {}
    // SQLite calls this from inside the trigger. No result is set, so the SELECT yields NULL, and
    // the call matters for its effect on the disk alone.
    void Execute(wxSQLite3FunctionContext&) override { MakeFolders(path_); }

private:
    wxString path_;
};
} // namespace

// The database fails and the folder cannot go back to its name: that is told, not reported
// as a change that did nothing.
TEST_F(MoveEventFolderTest, AFolderThatCannotGoBackIsToldAndNotCalledUnchanged)
{
    folder.AddPicture("01  Sea.JPG", "2013:07:14 10:00:00");
    // The object has to live as long as SQLite may call it during the move, so it is a local of
    // the whole test and not a temporary.
    OccupyPath occupy(folder.EventFolder());
    folder.Db().CreateFunction("occupy_old_path", 0, occupy);
    // The order of the two SELECTs matters: the old path is occupied first, then RAISE stops the
    // update. The folder has left that path by then, so moving it back finds the place taken. As a
    // TEMP trigger it belongs to this connection, the one that knows occupy_old_path.
    folder.Db().ExecuteUpdate("CREATE TEMP TRIGGER Fail BEFORE UPDATE ON main.Folders BEGIN "
                              "SELECT occupy_old_path(); SELECT RAISE(ABORT, 'injected failure'); END");
    MessageRecorder messages;
    wxString newPath;
    ChangeMessages told;
    EXPECT_EQ(FolderRenameResult::NotMovedBack,
              MoveEventFolder(folder.Db(), NoQuestions(),
                              folder.Master(), folder.EventFolder(), "2021 07 14",
                              "Beach", newPath, told));
    // MoveEventFolder collects what it has to say in told and shows nothing itself; Show puts it
    // before the user, where the recorder catches it.
    Show(told);
    // Written without the closing separator, because the message names the folder in that form.
    const wxString moved = folder.Master() + "2020s/2021/2021 07 14 Beach";
    EXPECT_TRUE(wxFileExists(moved + "/01  Sea.JPG"));
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"These files could not get their former "
                                                      "names back and keep the names they have "
                                                      "now:\n" + moved});
    EXPECT_TRUE(folder.Db().GetAutoCommit());
}

// The members are built before the constructor body runs, so the folder and its database exist
// when Data is filled. Data must be filled before the dialog is shown, since the fields take their
// first values from it.
class RenameFolderDialogTest : public ::testing::Test {
protected:
    RenameFolderDialogTest()
    {
        dialog = new RenameFolder(nullptr, "Rename folder");
        dialog->Data.FolderPath = folder.EventFolder();
        dialog->Data.MasterFolder = folder.Master();
        dialog->Data.Database = &folder.Db();
    }
    // wx may put off deleting a top-level window until pending events are handled, so the dialog
    // is ended with Destroy and not with delete.
    ~RenameFolderDialogTest() override { dialog->Destroy(); }

    // The cast is unchecked: the id must be that of a text field.
    wxTextCtrl* Field(int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); }
    wxButton* Ok() { return static_cast<wxButton*>(dialog->FindWindow(wxID_OK)); }

    PictureFolderFixture folder;
    MessageRecorder messages;
    RenameFolder* dialog = nullptr;
};

TEST_F(RenameFolderDialogTest, OpensWithTheNamePartsAndMovesOnOk)
{
    // The lambda runs while the dialog is modal, and RunModal returns the code with which the
    // dialog ended.
    const int code = RunModal(*dialog, [&] {
        EXPECT_EQ("2013", Field(RenameFolder::YearId)->GetValue());
        EXPECT_EQ("07", Field(RenameFolder::MonthId)->GetValue());
        EXPECT_EQ("14", Field(RenameFolder::DayId)->GetValue());
        EXPECT_EQ("Beach", Field(RenameFolder::CaptionId)->GetValue());
        TypeText(Field(RenameFolder::DayId), "15");
        // Blanks at both ends are dropped and the one inside stays, so the folder becomes "2013 07
        // 15 Sea side".
        TypeText(Field(RenameFolder::CaptionId), "  Sea side ");
        ASSERT_TRUE(Ok()->IsEnabled());
        ClickButton(Ok());
    });
    EXPECT_EQ(wxID_OK, code);
    // FolderPath went in with a closing separator and comes back without one.
    EXPECT_EQ(folder.Master() + "2010s/2013/2013 07 15 Sea side", dialog->Data.FolderPath);
    EXPECT_TRUE(wxDirExists(dialog->Data.FolderPath));
    EXPECT_TRUE(messages.Messages().empty());
}

// The year retyped key by key keeps the month and the day in the new name.
TEST_F(RenameFolderDialogTest, RetypingTheYearKeepsMonthAndDay)
{
    const int code = RunModal(*dialog, [&] {
        // On its way to 2014 the field holds incomplete years. These must not empty or disable the
        // month and the day, or the new name would lose them.
        RetypeText(Field(RenameFolder::YearId), "2014");
        EXPECT_EQ("07", Field(RenameFolder::MonthId)->GetValue());
        EXPECT_EQ("14", Field(RenameFolder::DayId)->GetValue());
        EXPECT_TRUE(Field(RenameFolder::DayId)->IsEnabled());
        ASSERT_TRUE(Ok()->IsEnabled());
        ClickButton(Ok());
    });
    EXPECT_EQ(wxID_OK, code);
    EXPECT_EQ(folder.Master() + "2010s/2014/2014 07 14 Beach", dialog->Data.FolderPath);
    EXPECT_TRUE(wxDirExists(dialog->Data.FolderPath));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(RenameFolderDialogTest, OkWithoutChangeFindsTheFolderItselfAndStaysOpen)
{
    bool stillOpen = false;
    RunModal(*dialog, [&] {
        // The same year is typed again, so the target is the folder's own path and counts as
        // taken.
        TypeText(Field(RenameFolder::YearId), "2013");
        ClickButton(Ok());
        stillOpen = dialog->IsModal();
        // The refused OK leaves the dialog open, so it has to be ended here or RunModal would not
        // return.
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(std::vector<wxString>{"Folder already exists. Find another name"}, messages.Texts());
    EXPECT_TRUE(wxDirExists(folder.EventFolder()));
}

TEST_F(RenameFolderDialogTest, AForbiddenCharacterInsideThePastedCaptionIsRefused)
{
    bool stillOpen = false;
    RunModal(*dialog, [&] {
        // A new year makes the target differ from the present folder, so the refusal can come from
        // the caption alone. The missing "2010s/2014" at the end shows that the caption is checked
        // before folders are made.
        TypeText(Field(RenameFolder::YearId), "2014");
        // Pasted whole: the per-keystroke check sees only its last character.
        TypeText(Field(RenameFolder::CaptionId), "Sea?side");
        ClickButton(Ok());
        stillOpen = dialog->IsModal();
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(std::vector<wxString>{"Character '?' is not accepted in captions"}, messages.Texts());
    EXPECT_TRUE(wxDirExists(folder.EventFolder()));
    EXPECT_FALSE(wxDirExists(folder.Master() + "2010s/2014"));
}

TEST_F(RenameFolderDialogTest, ADatabaseFailureIsToldAndEndsWithTheFailureCode)
{
    folder.Db().ExecuteUpdate("CREATE TRIGGER Fail BEFORE UPDATE ON Folders "
                              "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    const int code = RunModal(*dialog, [&] {
        TypeText(Field(RenameFolder::YearId), "2014");
        ClickButton(Ok());
    });
    // After a failure the dialog closes by itself with its own code, so the lambda needs no
    // EndModal, unlike after a refused entry.
    EXPECT_EQ(RenameFolder::FailedCode, code);
    EXPECT_EQ(std::vector<wxString>{"Action was not completed.\n\nThe database could not be changed: "
                                    "injected failure.\n\nThe folder '" +
                                    StripTrailingSeparator(folder.EventFolder()) +
                                    "' keeps its name and its pictures."},
              messages.Texts());
    EXPECT_TRUE(wxDirExists(folder.EventFolder()));
}

// A file standing where the new year's folder goes: the message names it with the system's
// words, and the folder keeps its name.
TEST_F(RenameFolderDialogTest, AYearFolderThatCannotBeMadeIsNamedWithItsCause)
{
    const wxString year = folder.Master() + "2010s/2014";
    // The decade folder exists already, since the event folder lies in it. Making "2014" is the
    // step that meets the file.
    ASSERT_TRUE(WriteTextFile(year, "in the way"));
    const int code = RunModal(*dialog, [&] {
        TypeText(Field(RenameFolder::YearId), "2014");
        ClickButton(Ok());
    });
    EXPECT_EQ(RenameFolder::FailedCode, code);
    // "File exists" is the system's text for the error that making a folder gives when the name is
    // taken.
    EXPECT_EQ(std::vector<wxString>{"Action was not completed.\n\nThe folder '" + year + "' could not be "
                                    "made. The system says: File exists.\n\nThe folder '" +
                                    StripTrailingSeparator(folder.EventFolder()) +
                                    "' keeps its name and its pictures."},
              messages.Texts());
    EXPECT_TRUE(wxDirExists(folder.EventFolder()));
    EXPECT_EQ(ReadWholeFile(year), "in the way");
}
