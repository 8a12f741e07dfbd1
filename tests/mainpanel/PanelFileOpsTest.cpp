#include "FolderChoicePanelFixture.h"

#include "filechanges/ChangeJournal.h"
#include "filechanges/PictureDeletion.h"
#include "maintenance/RenumberPictures.h"
#include "platform/FaultPoint.h"
#include "platform/Paths.h"
#include "platform/ToolkitStyle.h"
#include "support/KillChild.h"
#include "support/OtherWriter.h"
#include "support/RebuiltRows.h"

#include <wx/bmpbuttn.h>
#include <wx/filename.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every entry below a folder with its content ("->target" for a link, "/" for a folder).
std::map<std::string, std::string> TreeContent(const wxString& root)
{
    std::map<std::string, std::string> content;
    const fs::path base(root.ToStdString(wxConvUTF8));
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), base).string();
        if (it->is_symlink())
            content[relative] = "->" + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            content[relative] = "/";
        else
            content[relative] = ReadWholeFile(wxString::FromUTF8(it->path().string()));
    }
    return content;
}

class PanelFileOpsTest : public FolderChoicePanelTest {
protected:
    void SetUp() override
    {
        target = AddEventFolder("2013 08 01 Trip");
        panel->Answer = target;
        panel->AnswerYear = "2013";
        folder.AddPicture("01  Anna.JPG", "2013:07:14 10:00:01");
        folder.AddPicture("02  Boat.JPG", "2013:07:14 10:00:02");
        ShowEntries({"01  Anna", "02  Boat"});
    }

    // The event folder's "Original" sub-folder, with the original of "07--Beach", is shown;
    // returns its folder index.
    int ShowOriginalFolder()
    {
        const int index = folder.AddSubFolder("Original");
        const wxString original = folder.EventFolder() + "Original/";
        folder.AddFile(original, "07--Beach.jpg", "2013:07:14 10:00:07", index);
        panel->OriginalFolderShown = true;
        panel->CurrentFolder = original;
        panel->ShownFileType = "Original";
        panel->CurrentExtension.clear();
        panel->FolderField->ChangeValue(folder.EventFolderName() + "/Original");
        ShowEntries({"07--Beach"});
        return index;
    }

    wxString target;
};

TEST_F(PanelFileOpsTest, CopyLeavesASameNamedFileOfTheTargetUntouched)
{
    WriteTextFile(target + "01  Anna.JPG", "the target's own picture");
    Select({0, 1});
    messages.Clear();
    panel->CopyMoveSelection(false);

    EXPECT_EQ(ReadWholeFile(target + "01  Anna.JPG"), "the target's own picture");
    EXPECT_EQ(ReadWholeFile(target + "02  Boat.JPG"), "02  Boat.JPG");
    const std::map<wxString, wxString> rows = folder.Rows(IndexOf(target));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, "02  Boat.JPG");
    EXPECT_EQ(folder.RowCount(), 2);
    const std::vector<wxString> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Copy of file '" + folder.EventFolder() + "01  Anna.JPG' failed.");
    // The count is of the files copied, not of those selected.
    EXPECT_EQ(texts[1], "1 file processed");
    EXPECT_EQ(messages.Messages()[1].caption, "Copy to folder");
}

// The list still shows the folder copied from: the year button goes on naming its year, and
// the copies get the year of the folder they went to.
TEST_F(PanelFileOpsTest, ACopyIntoAnotherYearLeavesTheYearButtonOnTheFolderListed)
{
    const wxString snow = AddEventFolder("2026 01 02 Snow");
    panel->Answer = snow;
    panel->AnswerYear = "2026";
    panel->YearButton->SetLabel("2013");
    Select({0});
    panel->CopyMoveSelection(false);
    EXPECT_EQ(ReadWholeFile(snow + "01  Anna.JPG"), "01  Anna.JPG");
    EXPECT_EQ(panel->YearButton->GetLabel(), "2013");
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files WHERE FileYear = '2026' AND FolderIndex = " +
                                        wxString::Format("%d", IndexOf(snow))),
              1);
}

TEST_F(PanelFileOpsTest, MoveLeavesBothFilesAndTheRowWhenTheNameIsTaken)
{
    WriteTextFile(target + "01  Anna.JPG", "the target's own picture");
    Select({0});
    messages.Clear();
    panel->CopyMoveSelection(true);

    EXPECT_EQ(ReadWholeFile(target + "01  Anna.JPG"), "the target's own picture");
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "01  Anna.JPG"), "01  Anna.JPG");
    EXPECT_EQ(folder.RowCount(), 2);
    EXPECT_TRUE(folder.Rows(IndexOf(target)).empty());
    const std::vector<wxString> texts = messages.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "File '" + folder.EventFolder() + "01  Anna.JPG' was not moved");
}

TEST_F(PanelFileOpsTest, MoveCarriesFileAndRowAndKeepsTheDate)
{
    Select({1});
    panel->CopyMoveSelection(true);

    EXPECT_FALSE(wxFileName::FileExists(folder.EventFolder() + "02  Boat.JPG"));
    EXPECT_EQ(ReadWholeFile(target + "02  Boat.JPG"), "02  Boat.JPG");
    EXPECT_EQ(folder.Rows(IndexOf(target)),
              (std::map<wxString, wxString>{{"02  Boat.JPG", "2013:07:14 10:00:02"}}));
    EXPECT_EQ(folder.RowCount(), 1);
}

// The pictures of one move go together: when the second's row cannot move, the first comes
// back too, every row stays where it was and the user is told once.
TEST_F(PanelFileOpsTest, AMoveWhoseRowCannotFollowPutsEveryPictureBack)
{
    folder.FailUpdatesContaining("Boat");
    Select({0, 1});
    messages.Clear();
    panel->CopyMoveSelection(true);
    folder.StopFailing();

    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"01  Anna.JPG", "02  Boat.JPG"}));
    EXPECT_TRUE(PictureFolderFixture::FileNames(target).empty());
    EXPECT_EQ(folder.RowCount(), 2);
    EXPECT_EQ(folder.RowCount(IndexOf(target)), 0);
    const std::vector<wxString> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].Contains("injected failure")) << texts[0];
    EXPECT_EQ(texts[1], "0 files processed");
}

TEST_F(PanelFileOpsTest, MoveOutOfATypeSubFolderMovesItsRowsIntoTheSameSubFolder)
{
    const int nefIndex = folder.AddSubFolder("NEF");
    const wxString nef = folder.EventFolder() + "NEF/";
    folder.AddFile(nef, "01  Anna.NEF", "2013:07:14 10:00:01", nefIndex);
    folder.AddFile(nef, "02  Boat.NEF", "2013:07:14 10:00:02", nefIndex);
    panel->TypeFolderShown = true;
    panel->CurrentFolder = nef;
    panel->CurrentFolderIndex = nefIndex;
    panel->ShownFileType = "NEF";
    panel->CurrentExtension = ".NEF";
    panel->FolderField->ChangeValue(folder.EventFolderName() + "/NEF");
    ShowEntries({"01  Anna", "02  Boat"});
    Select({0, 1});
    messages.QueueAnswer(wxYES); // remove the emptied NEF folder

    panel->CopyMoveSelection(true);

    const wxString targetNef = target + "NEF/";
    EXPECT_EQ(PictureFolderFixture::FileNames(targetNef),
              (std::vector<wxString>{"01  Anna.NEF", "02  Boat.NEF"}));
    const int targetNefIndex = IndexOf(targetNef);
    ASSERT_NE(targetNefIndex, -1);
    EXPECT_EQ(folder.RowCount(targetNefIndex), 2);
    EXPECT_EQ(folder.RowCount(nefIndex), 0);
    // The emptied type folder went; the event folder and its pictures stay.
    EXPECT_FALSE(wxFileName::DirExists(nef));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"01  Anna.JPG", "02  Boat.JPG"}));
}

TEST_F(PanelFileOpsTest, AnEmptiedFolderThatStillHoldsFilesIsKept)
{
    // A file the list does not show: the removal of the emptied folder is refused by the disk.
    WriteTextFile(folder.EventFolder() + ".notes", "my notes");
    Select({0, 1});
    messages.Clear();
    messages.QueueAnswer(wxYES);
    panel->CopyMoveSelection(true);

    EXPECT_EQ(PictureFolderFixture::FileNames(target),
              (std::vector<wxString>{"01  Anna.JPG", "02  Boat.JPG"}));
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + ".notes"), "my notes");
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_TRUE(messages.Texts().back().StartsWith("Folder '" + folder.EventFolder() + "' could not be deleted"))
        << messages.Texts().back();
}

TEST_F(PanelFileOpsTest, DeleteInSearchResultsRemovesTheEntrysOwnFile)
{
    // Two pictures of the same name in two folders; the list shows short forms.
    const wxString other = AddEventFolder("2014 01 01 Snow");
    folder.AddFile(other, "01  Anna.JPG", "2014:01:01 10:00:00", IndexOf(other));
    panel->QueryResultsShown = true;
    panel->FolderField->ChangeValue("Virtual folder for:(2013-2014)  (All folders) +   anna");
    panel->ListState.ClearPaths();
    panel->ListState.AddPath(folder.EventFolder() + "01  Anna.JPG");
    panel->ListState.AddPath(other + "01  Anna.JPG");
    ShowEntries({"2013 07 14 Beach/01  Anna", "2014 01 01 Snow/01  Anna"});
    Select({1});

    panel->DeleteSelectedPictures();

    EXPECT_FALSE(wxFileName::FileExists(other + "01  Anna.JPG"));
    EXPECT_TRUE(wxFileName::FileExists(folder.EventFolder() + "01  Anna.JPG"));
    EXPECT_EQ(folder.RowCount(IndexOf(other)), 0);
    EXPECT_EQ(folder.RowCount(), 2);
    EXPECT_EQ(panel->ListState.Paths().GetCount(), 1u);
    EXPECT_EQ(panel->ListState.Paths()[0], folder.EventFolder() + "01  Anna.JPG");
    // No folder removal is offered in search results.
    for (const wxString& text : messages.Texts())
        EXPECT_FALSE(text.StartsWith("Delete folder")) << text;
}

TEST_F(PanelFileOpsTest, SeveralPicturesOfTheEmailViewGoWithoutAQuestion)
{
    const int email = folder.AddSubFolder("Email");
    const wxString copies = folder.EventFolder() + "Email/";
    for (const char* name : {"01  Anna.JPG", "02  Boat.JPG", "03  Cliff.JPG"})
        folder.AddFile(copies, name, "2013:07:14 10:00:00", email);
    wxMouseEvent click(wxEVT_LEFT_UP);
    panel->ShowEmailFolder(click);
    ASSERT_TRUE(panel->EmailFolderShown);
    ASSERT_EQ(panel->PictureList->GetCount(), 3u);
    Select({0, 2});
    messages.Clear();

    panel->DeleteSelectedPictures();

    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(PictureFolderFixture::FileNames(copies), std::vector<wxString>{"02  Boat.JPG"});
    EXPECT_EQ(folder.Rows(email).size(), 1u);
    EXPECT_EQ(folder.Rows(email).count("02  Boat.JPG"), 1u);
    ASSERT_EQ(panel->PictureList->GetCount(), 1u);
    EXPECT_EQ(panel->PictureList->GetString(0), "02  Boat");
    EXPECT_EQ(panel->EntryCount, 1);
    // The pictures themselves stay.
    EXPECT_EQ(folder.RowCount(folder.FolderIndex()), 2);
    EXPECT_TRUE(wxFileName::FileExists(folder.EventFolder() + "01  Anna.JPG"));
}

// Copies of the e-mail view deleted while another program holds the database: the question
// comes once, and No leaves every copy, its row and its entry.
TEST_F(PanelFileOpsTest, EmailCopiesOnAHeldDatabaseAreAskedAboutOnceAndNoKeepsThemAll)
{
    const int email = folder.AddSubFolder("Email");
    const wxString copies = folder.EventFolder() + "Email/";
    const std::vector<wxString> names = {"01  Anna.JPG", "02  Boat.JPG", "03  Cliff.JPG"};
    for (const wxString& name : names)
        folder.AddFile(copies, name, "2013:07:14 10:00:00", email);
    wxMouseEvent click(wxEVT_LEFT_UP);
    panel->ShowEmailFolder(click);
    ASSERT_EQ(panel->PictureList->GetCount(), 3u);
    Select({0, 2});
    OtherWriter other(folder.Db().GetDatabaseFilename("main"));
    messages.Clear();
    messages.QueueAnswer(wxNO);

    panel->DeleteSelectedPictures();
    other.LetGo();

    ASSERT_EQ(messages.Texts().size(), 1u) << messages.Texts().back();
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Another program holds the database")) << messages.Texts()[0];
    EXPECT_EQ(PictureFolderFixture::FileNames(copies), names);
    EXPECT_EQ(folder.Rows(email).size(), 3u);
    EXPECT_EQ(panel->PictureList->GetCount(), 3u);
}

// The question names what Yes would delete: the first selected picture. No leaves files, rows
// and list as they were.
TEST_F(PanelFileOpsTest, TheDeletionQuestionNamesWhatGoesAndNoDeletesNothing)
{
    struct Case {
        int language;
        std::vector<int> selected;
        const char* question;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, {1}, "Delete '02  Boat'?"},
        {wxLANGUAGE_ENGLISH, {0, 1}, "Delete '01  Anna'?"},
        {wxLANGUAGE_GERMAN, {0, 2}, "Delete '01  Anna'?"},
    };
    folder.AddPicture("03  Cliff.JPG", "2013:07:14 10:00:03");
    ShowEntries({"01  Anna", "02  Boat", "03  Cliff"});
    const auto files = [&] {
        return std::make_pair(TreeContent(folder.EventFolder()), folder.RowCount());
    };
    const auto before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        panel->LanguageNumber = c.language;
        Select(c.selected);
        messages.Clear();
        messages.QueueAnswer(wxNO);

        ClickButton(panel->DeleteButton);

        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].text,
                  wxString(c.question) + "\n\n(This operation cannot be undone)");
        EXPECT_EQ(messages.Messages()[0].caption, "Delete file");
        EXPECT_EQ(messages.Messages()[0].style & wxYES_NO, wxYES_NO);
        // Enter answers No.
        EXPECT_TRUE(messages.Messages()[0].style & wxNO_DEFAULT);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(panel->PictureList->GetCount(), 3u);
    }
}

// A deleted picture takes along its kept original, its e-mail copy and its RAW companion:
// the folder is then numbered and renumbered with no leftover blocking a rename or passing to
// the picture that takes the deleted one's number.
TEST_F(PanelFileOpsTest, ADeletedPicturesFollowersGoWithItAndNoneIsTakenByAnother)
{
    const wxString date = "2013:07:14 10:00:00";
    for (int i = 3; i <= 6; ++i)
        folder.AddPicture(wxString::Format("%02d  Sea.JPG", i), date);
    const wxString event = folder.EventFolder();
    const int original = folder.AddSubFolder("Original");
    const int email = folder.AddSubFolder("Email");
    const int raw = folder.AddSubFolder("NEF");
    folder.AddFile(event + "Original/", "05  Sea.JPG", date, original, "original of 5");
    folder.AddFile(event + "Original/", "06  Sea.JPG", date, original, "original of 6");
    folder.AddFile(event + "Email/", "04  Sea.JPG", date, email, "mail of 4");
    folder.AddFile(event + "Email/", "05  Sea.JPG", date, email, "mail of 5");
    folder.AddFile(event + "NEF/", "05  Sea.NEF", date, raw, "raw of 5");
    folder.AddFile(event + "NEF/", "06  Sea.NEF", date, raw, "raw of 6");
    ShowEntries({"01  Anna", "02  Boat", "03  Sea", "04  Sea", "05  Sea", "06  Sea"});
    Select({4});
    messages.Clear();

    ClickButton(panel->DeleteButton);

    ASSERT_EQ(messages.Messages().size(), 1u) << messages.Texts().back();
    EXPECT_EQ(messages.Messages()[0].text, "Delete '05  Sea'?\n\n(This operation cannot be undone)"
                                           "\n\nIts files in the sub-folders go with it:\nEmail/05  Sea.JPG\nNEF/05  Sea.NEF\n"
                                           "Original/05  Sea.JPG");
    EXPECT_EQ(PictureFolderFixture::FileNames(event + "NEF/"), std::vector<wxString>{"06  Sea.NEF"});
    EXPECT_EQ(PictureFolderFixture::FileNames(event + "Original/"), std::vector<wxString>{"06  Sea.JPG"});
    EXPECT_EQ(PictureFolderFixture::FileNames(event + "Email/"), std::vector<wxString>{"04  Sea.JPG"});
    EXPECT_EQ(folder.Rows(raw).size() + folder.Rows(original).size() + folder.Rows(email).size(), 3u);

    const auto expectFollowers = [&](const wxString& six, const wxString& four) {
        EXPECT_EQ(PictureFolderFixture::FileNames(event + "NEF/"), std::vector<wxString>{six + ".NEF"});
        EXPECT_EQ(ReadWholeFile(event + "NEF/" + six + ".NEF"), "raw of 6");
        EXPECT_EQ(PictureFolderFixture::FileNames(event + "Original/"), std::vector<wxString>{six + ".JPG"});
        EXPECT_EQ(ReadWholeFile(event + "Original/" + six + ".JPG"), "original of 6");
        EXPECT_EQ(PictureFolderFixture::FileNames(event + "Email/"), std::vector<wxString>{four + ".JPG"});
        EXPECT_EQ(ReadWholeFile(event + "Email/" + four + ".JPG"), "mail of 4");
        EXPECT_EQ(folder.Rows(raw).count(six + ".NEF"), 1u);
        EXPECT_EQ(folder.Rows(original).count(six + ".JPG"), 1u);
        EXPECT_EQ(folder.Rows(email).count(four + ".JPG"), 1u);
        EXPECT_EQ(ReadWholeFile(event + six + ".JPG"), "06  Sea.JPG");
    };
    // Opened again, the folder is numbered from 1: picture 06 becomes 05 with what follows it.
    panel->OpenPictureFolder(event);
    const wxArrayString listed = panel->PictureList->GetStrings();
    EXPECT_EQ(std::vector<wxString>(listed.begin(), listed.end()),
              (std::vector<wxString>{"01  Anna", "02  Boat", "03  Sea", "04  Sea", "05  Sea"}));
    expectFollowers("05  Sea", "04  Sea");

    ClickButton(panel->SelectAllButton);
    panel->CallAfter([this] {
        auto* dialog = dynamic_cast<RenumberPictures*>(wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
        ASSERT_NE(dialog, nullptr);
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), "101");
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId)), "3");
        ClickButton(dialog->FindWindow(wxID_OK));
    });
    ReleaseMouse(panel->RenumberButton);
    EXPECT_EQ(PictureFolderFixture::FileNames(event),
              (std::vector<wxString>{"101  Anna.JPG", "102  Boat.JPG", "103  Sea.JPG", "104  Sea.JPG", "105  Sea.JPG"}));
    expectFollowers("105  Sea", "104  Sea");
    EXPECT_EQ(messages.Messages().size(), 1u) << messages.Texts().back();
}

// Another program holds the database when the user deletes a picture: after the user's Yes
// the program asks before any file goes. Answered No, the picture, its followers, their rows
// and its entry stay; answered Yes once the other program let go, the picture goes whole.
TEST_F(PanelFileOpsTest, ADeletionOnAHeldDatabaseAsksBeforeAnyFileGoes)
{
    const wxString date = "2013:07:14 10:00:00";
    for (int i = 3; i <= 5; ++i)
        folder.AddPicture(wxString::Format("%02d  Sea.JPG", i), date);
    const wxString event = folder.EventFolder();
    const int email = folder.AddSubFolder("Email");
    const int raw = folder.AddSubFolder("NEF");
    folder.AddFile(event + "Email/", "05  Sea.JPG", date, email, "mail of 5");
    folder.AddFile(event + "NEF/", "05  Sea.NEF", date, raw, "raw of 5");
    ShowEntries({"01  Anna", "02  Boat", "03  Sea", "04  Sea", "05  Sea"});
    const wxString database = folder.Db().GetDatabaseFilename("main");
    const wxString held = HeldDatabaseQuestion(database);
    const auto allRows = [&] { return folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"); };
    for (const bool tryAgain : {false, true}) {
        SCOPED_TRACE(tryAgain ? "answered Yes once the other program let go" : "answered No");
        const auto treeBefore = TreeContent(event);
        const int rowsBefore = allRows();
        OtherWriter other(database);
        std::vector<wxString> texts;
        std::map<std::string, std::string> treeWhileAsked;
        const MessagePresenter outer = SetMessagePresenter([&](const wxString& text, const wxString&, long) {
            texts.push_back(text);
            if (text.StartsWith("Delete '"))
                return static_cast<int>(wxYES);
            if (!text.StartsWith("Another program holds"))
                return static_cast<int>(wxOK);
            treeWhileAsked = TreeContent(event);
            if (tryAgain)
                other.LetGo();
            return static_cast<int>(tryAgain ? wxYES : wxNO);
        });
        Select({4});
        ClickButton(panel->DeleteButton);
        SetMessagePresenter(outer);
        other.LetGo();

        ASSERT_EQ(texts.size(), 2u) << texts.back();
        EXPECT_EQ(texts[1], held);
        EXPECT_EQ(treeWhileAsked, treeBefore);
        const wxArrayString listed = panel->PictureList->GetStrings();
        if (!tryAgain) {
            EXPECT_EQ(TreeContent(event), treeBefore);
            EXPECT_EQ(allRows(), rowsBefore);
            EXPECT_EQ(listed.size(), 5u);
            continue;
        }
        EXPECT_EQ(PictureFolderFixture::FileNames(event),
                  (std::vector<wxString>{"01  Anna.JPG", "02  Boat.JPG", "03  Sea.JPG", "04  Sea.JPG"}));
        EXPECT_TRUE(PictureFolderFixture::FileNames(event + "Email/").empty());
        EXPECT_TRUE(PictureFolderFixture::FileNames(event + "NEF/").empty());
        EXPECT_EQ(allRows(), rowsBefore - 3);
        EXPECT_EQ(std::vector<wxString>(listed.begin(), listed.end()),
                  (std::vector<wxString>{"01  Anna", "02  Boat", "03  Sea", "04  Sea"}));
    }
}

// Copied and moved entries leave the list's top where the user had scrolled it, one row up
// for each moved entry above it.
TEST_F(PanelFileOpsTest, CopyAndMoveKeepTheListsTop)
{
    std::vector<wxString> entries;
    for (int i = 1; i <= 40; ++i) {
        const wxString name = wxString::Format("%02d  Sea", i);
        if (i > 2)
            folder.AddPicture(name + ".JPG", "2013:07:14 10:00:00");
        entries.push_back(i == 1 ? wxString("01  Anna") : i == 2 ? wxString("02  Boat") : name);
    }
    ShowEntries(entries);
    // Scrolled as the user scrolls it: in the window on the screen, which a window manager
    // shows and sizes a moment after it is asked to.
    ASSERT_TRUE(RunToolkitUntil([&] { return FrameOnScreen(frame); }));
    ProcessPending();
    panel->PictureList->SetFirstItem(20);
    SettledTopItem(panel->PictureList);
    Select({25, 30});
    const int top = SettledTopItem(panel->PictureList);
    ASSERT_GT(top, 10);
    // The toolkit puts a list's first item where asked give or take a row.
    panel->CopyMoveSelection(false);
    EXPECT_NEAR(SettledTopItem(panel->PictureList), top, 1);

    Select({1, 30});
    const int before = SettledTopItem(panel->PictureList);
    ASSERT_NEAR(before, top, 1);
    panel->CopyMoveSelection(true);
    // The entry above the top went: the same pictures stay in view.
    EXPECT_NEAR(SettledTopItem(panel->PictureList), before - 1, 1);
    EXPECT_TRUE(wxFileName::FileExists(target + "02  Boat.JPG"));
    EXPECT_TRUE(wxFileName::FileExists(target + "31  Sea.JPG"));
}

TEST_F(PanelFileOpsTest, DeletingTheLastPictureOffersToRemoveTheEmptyFolder)
{
    const wxString emptied = AddEventFolder("2014 02 02 Ski");
    folder.AddFile(emptied, "01  Ski.JPG", "2014:02:02 10:00:00", IndexOf(emptied));
    panel->CurrentFolder = emptied;
    panel->CurrentFolderIndex = IndexOf(emptied);
    panel->FolderField->ChangeValue("2014 02 02 Ski");
    ShowEntries({"01  Ski"});
    Select({0});
    messages.QueueAnswer(wxYES); // delete the picture
    messages.QueueAnswer(wxYES); // and its folder

    ClickButton(panel->DeleteButton);

    int questions = 0;
    for (const RecordedMessage& message : messages.Messages()) {
        if (!(message.style & wxYES_NO))
            continue;
        ++questions;
        EXPECT_TRUE(message.style & wxNO_DEFAULT) << message.text;
    }
    EXPECT_GE(questions, 2);
    EXPECT_FALSE(wxFileName::DirExists(emptied));
    EXPECT_EQ(IndexOf(emptied), -1);
    EXPECT_TRUE(wxFileName::DirExists(folder.EventFolder()));
}

TEST_F(PanelFileOpsTest, RestoreRecordsTheCopyAndKeepsTheOriginalsRow)
{
    const int originalIndex = ShowOriginalFolder();
    const wxString original = folder.EventFolder() + "Original/";
    Select({0});

    wxCommandEvent click;
    panel->OnRestorePictures(click);
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "07--Beach - Original.JPG"), "07--Beach.jpg");
    EXPECT_EQ(folder.Rows().count("07--Beach - Original.JPG"), 1u);
    EXPECT_EQ(folder.RowCount(originalIndex), 1);
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts().back(),
              "1 picture processed: 1 restored, 0 already in place.\n\nThe originals were not deleted");

    Select({0});
    panel->OnRestorePictures(click);
    EXPECT_EQ(messages.Texts().back(),
              "1 picture processed: 0 restored, 1 already in place.\n\nThe originals were not deleted");
    EXPECT_EQ(folder.RowCount(), 3);
}

TEST_F(PanelFileOpsTest, CreateNewFolderMakesAtMostThreeLevels)
{
    EXPECT_TRUE(panel->CreateNewFolder(folder.Master() + "2030s/2031/2031 Test/"));
    EXPECT_TRUE(wxFileName::DirExists(folder.Master() + "2030s/2031/2031 Test"));
    EXPECT_TRUE(panel->CreateNewFolder(folder.Master() + "2030s/2031/2031 Test/"));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_FALSE(panel->CreateNewFolder(folder.Master() + "Far/2040s/2041/2041 Test/"));
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Error in creating new folder"}));
}

class RemoveFolderTest : public FolderChoicePanelTest {
protected:
    void SetUp() override
    {
        folder.AddPicture("01  Anna.JPG", "2013:07:14 10:00:01");
        folder.AddFile(folder.EventFolder(), ".hidden", "");
        nefIndex = folder.AddSubFolder("NEF");
        folder.AddFile(folder.EventFolder() + "NEF/", "01  Anna.NEF", "2013:07:14 10:00:01", nefIndex);
        MakeFolders(folder.EventFolder() + "empty/deeper");
    }
    int nefIndex = -1;
};

TEST_F(RemoveFolderTest, RemovesTheWholeFolderWithItsRowsAndNoBackupStays)
{
    EXPECT_TRUE(panel->RemoveFolder(folder.EventFolder()));
    EXPECT_FALSE(wxFileName::DirExists(folder.EventFolder()));
    EXPECT_EQ(IndexOf(folder.EventFolder()), -1);
    EXPECT_EQ(IndexOf(folder.EventFolder() + "NEF/"), -1);
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 0);
    EXPECT_EQ(SortedFolderEntries(folder.Master() + "2010s/2013"), std::vector<wxString>{});
}

TEST_F(RemoveFolderTest, ALinkToAnOutsideFolderIsRemovedNotFollowed)
{
    TempDir outside;
    WriteTextFile(outside / "precious.JPG", "keep me");
    fs::create_directory_symlink(fs::path(outside.Path().ToStdString()),
                                 fs::path((folder.EventFolder() + "link").ToStdString()));

    EXPECT_TRUE(panel->RemoveFolder(folder.EventFolder()));
    EXPECT_FALSE(wxFileName::DirExists(folder.EventFolder()));
    EXPECT_EQ(ReadWholeFile(outside / "precious.JPG"), "keep me");
    EXPECT_EQ(SortedFolderEntries(outside.Path()), std::vector<wxString>{"precious.JPG"});
}

TEST_F(RemoveFolderTest, RefusesFoldersThatAreNotRecordedEventFolders)
{
    const wxString unrecorded = folder.Master() + "2010s/2013/2013 09 09 Loose/";
    MakeFolders(unrecorded);
    WriteTextFile(unrecorded + "01  Loose.JPG", "loose");
    // A year folder, even recorded by mistake, is never removed.
    folder.Db().Begin();
    InsertFolderRecord(folder.Db(), folder.Master(), folder.Master() + "2010s/2013/");
    InsertFolderRecord(folder.Db(), folder.Master(), folder.Master());
    folder.Db().Commit();
    const std::map<std::string, std::string> before = TreeContent(folder.Master());
    const int rowsBefore = folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files");

    for (const wxString& refused : {unrecorded, folder.Master(), folder.Master() + "2010s/2013/",
                                    folder.Master() + "2010s/"}) {
        messages.Clear();
        EXPECT_FALSE(panel->RemoveFolder(refused)) << refused;
        EXPECT_EQ(messages.Texts(),
                  std::vector<wxString>{"Removal of folder failed: '" +
                                        StripTrailingSeparator(refused) +
                                        "' is no event folder of the collection. Nothing was "
                                        "changed."})
            << refused;
    }
    EXPECT_EQ(TreeContent(folder.Master()), before);
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), rowsBefore);
}

TEST_F(RemoveFolderTest, AFailureAtTheDeletionLeavesTheFolderByteIdentical)
{
    const std::map<std::string, std::string> before = TreeContent(folder.EventFolder());
    folder.Db().ExecuteUpdate("CREATE TRIGGER NoDelete BEFORE DELETE ON Folders "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END");

    EXPECT_FALSE(panel->RemoveFolder(folder.EventFolder()));

    EXPECT_EQ(TreeContent(folder.EventFolder()), before);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Removal of folder failed: the rows of '" +
                                    StripTrailingSeparator(folder.EventFolder()) +
                                    "' could not be deleted.\n\nDatabase error: injected"});
    EXPECT_NE(IndexOf(folder.EventFolder()), -1);
    EXPECT_EQ(folder.RowCount(), 1);
    EXPECT_EQ(folder.RowCount(nefIndex), 1);
    // The verified copy-back let the backup go.
    EXPECT_EQ(SortedFolderEntries(folder.Master() + "2010s/2013"),
              std::vector<wxString>{folder.EventFolderName()});
}

// The folder leaves through a hidden name, not a copy: folders named like the copies of
// earlier versions stay as they are, and nothing else appears beside them.
TEST_F(RemoveFolderTest, FoldersNamedLikeBackupsBesideItAreLeftAlone)
{
    const wxString path = StripTrailingSeparator(folder.EventFolder());
    for (int i = 1; i <= 9; ++i)
        MakeFolders(wxString::Format("%s - Copy%d", path, i));
    WriteTextFile(path + " - Copy1/mine.txt", "not a backup");
    const std::map<std::string, std::string> before = TreeContent(folder.Master() + "2010s/2013");

    EXPECT_TRUE(panel->RemoveFolder(folder.EventFolder()));

    std::map<std::string, std::string> expected;
    for (const auto& [name, content] : before)
        if (name.rfind(folder.EventFolderName().ToStdString() + "/", 0) != 0
            && name != folder.EventFolderName().ToStdString())
            expected[name] = content;
    EXPECT_EQ(TreeContent(folder.Master() + "2010s/2013"), expected);
    EXPECT_EQ(ReadWholeFile(path + " - Copy1/mine.txt"), "not a backup");
    EXPECT_TRUE(messages.Texts().empty());
}

} // namespace

namespace {

// "2013 07 14 Beach" with twelve pictures: 02 with its RAW file, 03 with its kept original,
// 05 with its e-mail copy, all with rows.
class PanelFamilyMoveTest : public FolderChoicePanelTest {
protected:
    void SetUp() override
    {
        trip = AddEventFolder("2013 08 01 Trip");
        panel->Answer = trip;
        panel->AnswerYear = "2013";
        std::vector<wxString> entries;
        for (int n = 1; n <= 12; ++n) {
            const wxString name = n == 3   ? wxString("03  Anna -- Beach")
                                  : n == 5 ? wxString("05  Boat")
                                           : wxString::Format("%02d  Beach", n);
            folder.AddPicture(name + ".JPG", wxString::Format("2013:07:14 10:00:%02d", n));
            entries.push_back(name);
        }
        for (const char* sub : {"NEF", "Original", "Email"})
            subIndex[sub] = folder.AddSubFolder(sub);
        folder.AddFile(folder.EventFolder() + "NEF/", "02  Beach.NEF", "2013:07:14 10:00:02", subIndex["NEF"]);
        folder.AddFile(folder.EventFolder() + "Original/", "03  Anna -- Beach.JPG", "2013:07:14 10:00:03",
                       subIndex["Original"]);
        folder.AddFile(folder.EventFolder() + "Email/", "05  Boat.JPG", "2013:07:14 10:00:05", subIndex["Email"]);
        ShowEntries(entries);
    }
    void TearDown() override { SetPathErrorHook({}); }

    std::vector<wxString> Files(const wxString& at) { return PictureFolderFixture::FileNames(at); }
    // The names of the rows of the folder at `path`.
    std::vector<wxString> RowNames(const wxString& path)
    {
        std::vector<wxString> names;
        const int index = IndexOf(path);
        if (index == -1)
            return names;
        for (const auto& [name, date] : folder.Rows(index))
            names.push_back(name);
        return names;
    }

    wxString trip;
    std::map<std::string, int> subIndex;
};

} // namespace

// The moved pictures take their followers along under their names; the folder read that
// renumbers what stays and a deletion there touch none of them.
TEST_F(PanelFamilyMoveTest, AMoveTakesTheFollowersAndTheReadAndADeletionAtHomeLeaveThem)
{
    Select({1, 2, 4});
    messages.Clear();
    panel->CopyMoveSelection(true);

    EXPECT_EQ(Files(trip), (std::vector<wxString>{"02  Beach.JPG", "03  Anna -- Beach.JPG", "05  Boat.JPG"}));
    EXPECT_EQ(Files(trip + "NEF/"), std::vector<wxString>{"02  Beach.NEF"});
    EXPECT_EQ(Files(trip + "Original/"), std::vector<wxString>{"03  Anna -- Beach.JPG"});
    EXPECT_EQ(Files(trip + "Email/"), std::vector<wxString>{"05  Boat.JPG"});
    for (const char* sub : {"NEF/", "Original/", "Email/"}) {
        EXPECT_TRUE(Files(folder.EventFolder() + sub).empty()) << sub;
        EXPECT_TRUE(RowNames(folder.EventFolder() + sub).empty()) << sub;
        EXPECT_EQ(RowNames(trip + sub), Files(trip + sub)) << sub;
    }
    EXPECT_EQ(ReadWholeFile(trip + "NEF/02  Beach.NEF"), "02  Beach.NEF");
    EXPECT_EQ(folder.Rows(IndexOf(trip + "Original/")).at("03  Anna -- Beach.JPG"), "2013:07:14 10:00:03");
    // The folder was read again and renumbered: old 04 is the new 02, without a RAW file.
    EXPECT_EQ(panel->PictureList->GetCount(), 9u);
    EXPECT_EQ(panel->PictureList->GetString(1), "02  Beach");
    EXPECT_EQ(RowNames(folder.EventFolder()), Files(folder.EventFolder()));
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts().back(), "3 files processed");

    messages.Clear();
    Select({1});
    panel->DeleteSelectedPictures();
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts().front().Find("Its files in the sub-folders"), wxNOT_FOUND)
        << messages.Texts().front();
    EXPECT_EQ(Files(trip + "NEF/"), std::vector<wxString>{"02  Beach.NEF"});
    EXPECT_EQ(Files(trip + "Original/"), std::vector<wxString>{"03  Anna -- Beach.JPG"});
    EXPECT_EQ(Files(folder.EventFolder()).size(), 8u);
    EXPECT_EQ(RowNames(folder.EventFolder()), Files(folder.EventFolder()));
}

// A follower the system cannot move keeps its picture at home with it; the user is told which
// picture stayed and why, and the summary counts the pictures that moved.
TEST_F(PanelFamilyMoveTest, AFollowerThatCannotMoveKeepsItsPictureAndIsTold)
{
    const wxString raw = folder.EventFolder() + "NEF/02  Beach.NEF";
    SetPathErrorHook([raw](const char* site, const char* from) {
        return std::string(site) == "rename" && wxString::FromUTF8(from) == raw ? EIO : 0;
    });
    Select({1, 2, 4});
    messages.Clear();
    panel->CopyMoveSelection(true);
    SetPathErrorHook({});

    EXPECT_EQ(Files(trip), (std::vector<wxString>{"03  Anna -- Beach.JPG", "05  Boat.JPG"}));
    EXPECT_TRUE(Files(trip + "NEF/").empty());
    EXPECT_EQ(ReadWholeFile(raw), "02  Beach.NEF");
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "02  Beach.JPG"), "02  Beach.JPG");
    EXPECT_EQ(RowNames(folder.EventFolder() + "NEF/"), std::vector<wxString>{"02  Beach.NEF"});
    EXPECT_EQ(RowNames(folder.EventFolder()), Files(folder.EventFolder()));
    const std::vector<wxString> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Picture '" + folder.EventFolder() + "02  Beach.JPG' was not moved, nor the files "
                        "that go with it: '" + raw + "' could not be moved. The system says: "
                        "Input/output error.");
    EXPECT_EQ(texts[1], "2 files processed");
}

namespace {

// Every row of both tables, one line each.
std::vector<wxString> AllRows(wxSQLite3Database& db)
{
    std::vector<wxString> rows;
    for (const char* query : {"SELECT FolderIndex || ' ' || FolderName FROM Folders ORDER BY 1",
                              "SELECT id || ' ' || FolderIndex || ' ' || FileName || ' ' || "
                              "PictureDate FROM Files ORDER BY 1"}) {
        wxSQLite3ResultSet result = db.ExecuteQuery(query);
        while (result.NextRow())
            rows.push_back(result.GetAsString(0));
    }
    return rows;
}

struct HeldCase {
    const char* name;
    bool move;
    bool tryAgain;
};

class HeldDatabaseMoveTest : public PanelFamilyMoveTest, public ::testing::WithParamInterface<HeldCase> {};

} // namespace

// Another program holds the database when the user moves or copies: the question comes before
// any folder is made or any file moves. Answered No, nothing changed on the disk or in the
// rows; answered Yes once the other program let go, every picture goes with its followers
// and every file has its row.
TEST_P(HeldDatabaseMoveTest, IsAskedAboutBeforeAnyFileMovesAndTheChangeCompletesWhole)
{
    const HeldCase& c = GetParam();
    {
        const wxString database = folder.Db().GetDatabaseFilename("main");
        const auto treeBefore = TreeContent(folder.Master());
        const std::vector<wxString> rowsBefore = AllRows(folder.Db());
        OtherWriter other(database);
        std::vector<wxString> texts;
        std::map<std::string, std::string> treeWhileAsked;
        const MessagePresenter outer = SetMessagePresenter([&](const wxString& text, const wxString& caption,
                                                               long style) {
            texts.push_back(text);
            if (!text.StartsWith("Another program holds"))
                return static_cast<int>(wxOK);
            treeWhileAsked = TreeContent(folder.Master());
            if (c.tryAgain)
                other.LetGo();
            return static_cast<int>(c.tryAgain ? wxYES : wxNO);
        });
        Select({1, 2, 4});
        panel->CopyMoveSelection(c.move);
        SetMessagePresenter(outer);
        other.LetGo();

        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], HeldDatabaseQuestion(database));
        EXPECT_EQ(treeWhileAsked, treeBefore);
        if (!c.tryAgain) {
            EXPECT_EQ(texts.size(), 1u);
            EXPECT_EQ(TreeContent(folder.Master()), treeBefore);
            EXPECT_EQ(AllRows(folder.Db()), rowsBefore);
            return;
        }
        EXPECT_EQ(texts, (std::vector<wxString>{texts[0], "3 files processed"}));
        EXPECT_EQ(Files(trip), (std::vector<wxString>{"02  Beach.JPG", "03  Anna -- Beach.JPG", "05  Boat.JPG"}));
        EXPECT_EQ(RowNames(trip), Files(trip));
        if (c.move) {
            EXPECT_EQ(Files(trip + "NEF/"), std::vector<wxString>{"02  Beach.NEF"});
            EXPECT_EQ(Files(trip + "Original/"), std::vector<wxString>{"03  Anna -- Beach.JPG"});
            EXPECT_EQ(Files(trip + "Email/"), std::vector<wxString>{"05  Boat.JPG"});
            for (const char* sub : {"NEF/", "Original/", "Email/"}) {
                EXPECT_TRUE(Files(folder.EventFolder() + sub).empty()) << sub;
                EXPECT_EQ(RowNames(trip + sub), Files(trip + sub)) << sub;
            }
        }
        EXPECT_EQ(RowNames(folder.EventFolder()), Files(folder.EventFolder()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldDatabaseMoveTest,
                         ::testing::Values(HeldCase{"MoveAnsweredNo", true, false},
                                           HeldCase{"MoveAnsweredYesOnceTheOtherLetGo", true, true},
                                           HeldCase{"CopyAnsweredNo", false, false},
                                           HeldCase{"CopyAnsweredYesOnceTheOtherLetGo", false, true}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// Rows of files named `fileName` are refused by the database, as a trigger that raises makes it.
static void RefuseRowsOf(wxSQLite3Database& db, const wxString& fileName)
{
    db.ExecuteUpdate("CREATE TRIGGER RefuseRow BEFORE INSERT ON Files WHEN NEW.FileName = '" +
                     fileName + "' BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
}

// A copy whose row the database refuses is taken away again, and the message names the
// picture, the database's reason and what stays as it was.
TEST_F(PanelFileOpsTest, ACopyWhoseRowIsRefusedIsTakenAwayAndToldInWords)
{
    RefuseRowsOf(folder.Db(), "01  Anna.JPG");
    Select({0, 1});
    messages.Clear();
    panel->CopyMoveSelection(false);

    EXPECT_FALSE(wxFileName::Exists(target + "01  Anna.JPG"));
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "01  Anna.JPG"), "01  Anna.JPG");
    EXPECT_EQ(ReadWholeFile(target + "02  Boat.JPG"), "02  Boat.JPG");
    const std::map<wxString, wxString> rows = folder.Rows(IndexOf(target));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, "02  Boat.JPG");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"'01  Anna.JPG' was not copied to '" + target +
                                         "': the database did not take its row (injected "
                                         "failure).\n\nThe copy was taken away again; the picture "
                                         "is unchanged in '" + folder.EventFolder() + "'.",
                                     "1 file processed"}));
}

// The copy of an original that the database cannot record goes again, and the message says so.
TEST_F(PanelFileOpsTest, ARestoreWhoseRowIsRefusedIsTakenAwayAndToldInWords)
{
    ShowOriginalFolder();
    const wxString original = folder.EventFolder() + "Original/";
    RefuseRowsOf(folder.Db(), "07--Beach - Original.JPG");
    Select({0});
    messages.Clear();
    wxCommandEvent click;
    panel->OnRestorePictures(click);

    EXPECT_FALSE(wxFileName::Exists(folder.EventFolder() + "07--Beach - Original.JPG"));
    EXPECT_EQ(ReadWholeFile(original + "07--Beach.jpg"), "07--Beach.jpg");
    EXPECT_EQ(folder.Rows().count("07--Beach - Original.JPG"), 0u);
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{
                  "'" + folder.EventFolder() +
                      "07--Beach - Original.JPG' was not restored: the database did not take the "
                      "row of its copy (injected failure).\n\nThe copy was taken away again; the "
                      "original is unchanged in '" + original + "'.",
                  "1 picture processed: 0 restored, 0 already in place.\n\nThe originals were "
                  "not deleted"}));
}

// A copy that the system refuses says why: a full disk once, with the copies after it left
// untried, any other cause with the picture it stopped.
TEST_F(PanelFileOpsTest, ACopyThatTheSystemRefusesNamesTheCause)
{
    struct Case {
        const char* name;
        int error;
        std::function<std::vector<wxString>(const wxString&)> texts;
        bool secondCopied;
    } cases[] = {
        {"a full disk", ENOSPC,
         [&](const wxString&) {
             return std::vector<wxString>{
                 "The disk that holds '" + target + "' is full: make room on it and try "
                 "again.\n\nThe copies stopped there: the pictures not copied are unchanged "
                 "where they were.",
                 "0 files processed"};
         },
         false},
        {"an input/output error", EIO,
         [&](const wxString& source) {
             return std::vector<wxString>{"Copy of file '" + source + "' failed: " +
                                              wxString::FromUTF8(strerror(EIO)) + ".",
                                          "1 file processed"};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"01  Anna.JPG", "02  Boat.JPG"})
            wxRemoveFile(target + name);
        Select({0, 1});
        messages.Clear();
        // The last of the selection is copied first.
        FailPlatformCall("write", 1, c.error);
        panel->CopyMoveSelection(false);
        SetErrorHook({});
        EXPECT_FALSE(wxFileName::Exists(target + "02  Boat.JPG"));
        EXPECT_EQ(wxFileName::Exists(target + "01  Anna.JPG"), c.secondCopied);
        EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "02  Boat.JPG"), "02  Boat.JPG");
        EXPECT_EQ(messages.Texts(), c.texts(folder.EventFolder() + "02  Boat.JPG"));
    }
}

namespace {

// The rows of the files below `folder` (a folder of the master folder), by their paths below
// the master folder: as recorded, or as a rebuild writes them.
std::map<wxString, DiskRow> RowsBelow(const std::map<wxString, DiskRow>& rows, const wxString& master,
                                      const wxString& folder)
{
    const wxString below = folder.Mid(EnsureTrailingSeparator(master).length());
    std::map<wxString, DiskRow> kept;
    for (const auto& [path, row] : rows)
        if (path.StartsWith(below))
            kept.emplace(path, row);
    return kept;
}

class LoneFileThereTest : public PanelFamilyMoveTest, public ::testing::WithParamInterface<bool> {};

} // namespace

// "Trip/NEF/03  Anna -- Beach.NEF" is a RAW of the user's own: Trip holds no picture of its
// name. A copy of "03  Anna -- Beach" into Trip sets it aside first, as a move does, in the
// same unit with its row, told once: the picture that comes in does not take it, and deleting
// the picture there later leaves it.
TEST_P(LoneFileThereTest, ARawOfTheNameIsSetAsideBeforeTheCopyOrMoveGivesItAPicture)
{
    const bool move = GetParam();
    const wxString tripNef = trip + "NEF/";
    MakeFolders(tripNef);
    WriteTextFile(tripNef + "03  Anna -- Beach.NEF", "the user's RAW");
    folder.Db().Begin();
    RecordFileAsOnDisk(folder.Db(), folder.Master(), tripNef + "03  Anna -- Beach.NEF");
    folder.Db().Commit();

    Select({2});
    messages.Clear();
    panel->CopyMoveSelection(move);

    EXPECT_EQ(Files(trip), std::vector<wxString>{"03  Anna -- Beach.JPG"});
    EXPECT_EQ(Files(tripNef), std::vector<wxString>{"03  Anna -- Beach.set-aside.NEF"});
    EXPECT_EQ(ReadWholeFile(tripNef + "03  Anna -- Beach.set-aside.NEF"), "the user's RAW");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"These files had no picture of their name; they were set aside under new "
                                     "names, so that the pictures given their names do not take them:\n" +
                                         tripNef + "03  Anna -- Beach.NEF  ->  03  Anna -- Beach.set-aside.NEF",
                                     "1 file processed"}));
    // The copy's rows are those a rebuild writes; the moved picture keeps its own.
    const auto recorded = RecordedFileRows(folder.Db(), folder.Master());
    const auto rebuilt = RebuiltFileRows(folder.Master());
    EXPECT_EQ(RowsBelow(recorded, folder.Master(), tripNef), RowsBelow(rebuilt, folder.Master(), tripNef));
    if (!move)
        EXPECT_EQ(RowsBelow(recorded, folder.Master(), trip), RowsBelow(rebuilt, folder.Master(), trip));
    EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(folder.Db()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));

    // What a deletion of the picture in Trip would take: its own followers only.
    const PictureDeletion deletion(&folder.Db(), folder.Master(), trip + "03  Anna -- Beach.JPG");
    EXPECT_EQ(deletion.Followers(),
              move ? std::vector<wxString>{trip + "Original/03  Anna -- Beach.JPG"} : std::vector<wxString>{});
}

INSTANTIATE_TEST_SUITE_P(CopyAndMove, LoneFileThereTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Move" : "Copy");
                         });

// Trip keeps its RAW files in "nef": a RAW that follows its picture there, and one copied from
// a RAW view, join that folder instead of making a second one named "NEF".
TEST_F(PanelFamilyMoveTest, ARawJoinsTheTargetsTypeFolderWhateverTheCaseOfItsName)
{
    const wxString tripNef = trip + "nef/";
    MakeFolders(tripNef);
    WriteTextFile(tripNef + "01  Hills.NEF", "01  Hills.NEF");
    WriteTextFile(trip + "01  Hills.JPG", "01  Hills.JPG");
    folder.Db().Begin();
    RecordFileAsOnDisk(folder.Db(), folder.Master(), tripNef + "01  Hills.NEF");
    RecordFileAsOnDisk(folder.Db(), folder.Master(), trip + "01  Hills.JPG");
    folder.Db().Commit();

    Select({1});
    messages.Clear();
    panel->CopyMoveSelection(true);
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"1 file processed"});
    EXPECT_FALSE(wxFileName::DirExists(trip + "NEF"));
    EXPECT_EQ(Files(tripNef), (std::vector<wxString>{"01  Hills.NEF", "02  Beach.NEF"}));
    EXPECT_EQ(RowNames(tripNef), Files(tripNef));

    // A RAW of the user's own, copied from the RAW view of its folder.
    const wxString nef = folder.EventFolder() + "NEF/";
    WriteTextFile(nef + "07  Beach.NEF", "07  Beach.NEF");
    folder.Db().Begin();
    RecordFileAsOnDisk(folder.Db(), folder.Master(), nef + "07  Beach.NEF");
    folder.Db().Commit();
    panel->TypeFolderShown = true;
    panel->CurrentFolder = nef;
    panel->CurrentFolderIndex = subIndex["NEF"];
    panel->ShownFileType = "NEF";
    panel->CurrentExtension = ".NEF";
    panel->FolderField->ChangeValue(folder.EventFolderName() + "/NEF");
    ShowEntries({"07  Beach"});
    Select({0});
    messages.Clear();
    panel->CopyMoveSelection(false);
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"1 file processed"});
    EXPECT_FALSE(wxFileName::DirExists(trip + "NEF"));
    EXPECT_EQ(Files(tripNef), (std::vector<wxString>{"01  Hills.NEF", "02  Beach.NEF", "07  Beach.NEF"}));
    EXPECT_EQ(RowNames(tripNef), Files(tripNef));
    EXPECT_EQ(ReadWholeFile(nef + "07  Beach.NEF"), "07  Beach.NEF");
}

// The database refuses the row of the folder that is to receive a picture's e-mail copy: the
// user is told once which folder and the database's reason, and nothing moved.
TEST_F(PanelFamilyMoveTest, AMoveIntoAFolderWhoseRowIsRefusedSaysWhyOnce)
{
    folder.Db().ExecuteUpdate("CREATE TRIGGER RefuseFolder BEFORE INSERT ON Folders WHEN NEW.FolderName "
                              "LIKE '%Trip/Email/' BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    const auto before = TreeContent(folder.Master());
    Select({1, 4});
    messages.Clear();
    panel->CopyMoveSelection(true);

    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"The folder '" + trip + "Email/' could not be recorded in the database "
                                     "(injected failure)",
                                     "0 files processed"}));
    // The note of the folders the move was about to make is for the next start only.
    auto after = TreeContent(folder.Master());
    after.erase(".Vardelo5.db-made");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(RowNames(trip).empty());
    EXPECT_EQ(RowNames(folder.EventFolder()), Files(folder.EventFolder()));
}

// The commit of a copy's row fails: the copy is taken back, the user is told why in words once,
// and the count is of the copies that stand with their rows.
TEST_F(PanelFileOpsTest, ACopyWhoseCommitFailsIsTakenBackAndNotCounted)
{
    // A row of "02  Boat.JPG" breaks a deferred rule: its commit is refused.
    folder.Db().ExecuteUpdate("CREATE TABLE Guarded (id INTEGER PRIMARY KEY)");
    folder.Db().ExecuteUpdate("CREATE TABLE Guard (ref INTEGER REFERENCES Guarded(id) DEFERRABLE INITIALLY "
                              "DEFERRED)");
    folder.Db().ExecuteUpdate("CREATE TRIGGER BreakCommit AFTER INSERT ON Files WHEN NEW.FileName = "
                              "'02  Boat.JPG' BEGIN INSERT INTO Guard VALUES (7); END");
    panel->Master.Database().ExecuteUpdate("PRAGMA foreign_keys = ON");
    Select({0, 1});
    messages.Clear();
    panel->CopyMoveSelection(false);

    EXPECT_EQ(PictureFolderFixture::FileNames(target), std::vector<wxString>{"01  Anna.JPG"});
    EXPECT_EQ(ReadWholeFile(target + "01  Anna.JPG"), "01  Anna.JPG");
    const std::map<wxString, wxString> rows = folder.Rows(IndexOf(target));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, "01  Anna.JPG");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"'02  Boat.JPG' was not copied to '" + target +
                                         "': the database did not take its row (FOREIGN KEY constraint "
                                         "failed).\n\nThe copy was taken away again; the picture is "
                                         "unchanged in '" + folder.EventFolder() + "'.",
                                     "1 file processed"}));
    EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(folder.Db()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
}

// A RAW original restored joins the event folder's RAW folder, whatever the case of its name,
// with the row a rebuild writes.
TEST_F(PanelFileOpsTest, ARestoredRawJoinsTheRawFolderWhateverTheCaseOfItsName)
{
    const int index = folder.AddSubFolder("Original");
    const wxString original = folder.EventFolder() + "Original/";
    folder.AddFile(original, "07--Beach.NEF", "2013:07:14 10:00:07", index, "the RAW");
    const wxString nef = folder.EventFolder() + "nef/";
    MakeFolders(nef);
    WriteTextFile(nef + "01  Anna.NEF", "01  Anna.NEF");
    panel->RawType = "NEF";
    panel->OriginalFolderShown = true;
    panel->CurrentFolder = original;
    panel->ShownFileType = "Original";
    panel->CurrentExtension.clear();
    panel->FolderField->ChangeValue(folder.EventFolderName() + "/Original");
    ShowEntries({"07--Beach"});
    Select({0});
    messages.Clear();
    wxCommandEvent click;
    panel->OnRestorePictures(click);

    EXPECT_FALSE(wxFileName::DirExists(folder.EventFolder() + "NEF"));
    EXPECT_EQ(PictureFolderFixture::FileNames(nef), (std::vector<wxString>{"01  Anna.NEF", "07--Beach - Original.NEF"}));
    EXPECT_EQ(ReadWholeFile(nef + "07--Beach - Original.NEF"), "the RAW");
    const auto recorded = RecordedFileRows(folder.Db(), folder.Master());
    const wxString restored = nef.Mid(folder.Master().length()) + "07--Beach - Original.NEF";
    ASSERT_EQ(recorded.count(restored), 1u);
    EXPECT_EQ(recorded.at(restored), RebuiltFileRows(folder.Master()).at(restored));
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"1 picture processed: 1 restored, 0 already in place.\n\nThe "
                                                      "originals were not deleted"});
}
