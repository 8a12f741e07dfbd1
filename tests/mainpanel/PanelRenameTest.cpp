/*
 * Drives the panel's rename button by selecting list entries, filling the caption and prefix
 * fields and releasing the mouse, then compares four things that must agree: the files on disk,
 * the database rows, the list entries and the messages shown. The left button applies a caption or
 * prefix to the selection, the right button removes the prefix, and the cancel button undoes a
 * rename of several pictures. A taken name, a refusal by the system or a database failure leaves
 * the whole selection unchanged, while a companion file that cannot be renamed holds back its own
 * picture alone. Failures are injected through process-wide hooks, which a test clears once the
 * click is done and before it checks the result.
 */
#include "mainpanel/ControlIds.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/filename.h>

#include "base/FolderRecords.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/FileRenameBatch.h"
#include "platform/FaultPoint.h"
#include "support/KillChild.h"
#include "platform/Paths.h"

#include <cerrno>
#include <string>

#include <sys/mount.h>

namespace {

// Six numbered pictures; a RAW copy of the first two in "NEF" and an "Original" copy of the
// first, all with rows.
class PanelRename : public PanelFixture {
protected:
    // The pictures come first because the companions repeat their names: "01--.NEF" goes with
    // "01--.JPG" by number and caption. Each companion also gets its picture's date, so a test can
    // tell from the date that a renamed row is still the same row. Pictures 03 to 06 have no
    // companions.
    void SetUp() override
    {
        ShowFolder(AddPictures(6, 2, "--", true), 2);
        nef = folder.AddSubFolder("NEF");
        original = folder.AddSubFolder("Original");
        folder.AddFile(folder.EventFolder() + "NEF/", "01--.NEF", DateOfNumber(1), nef);
        folder.AddFile(folder.EventFolder() + "NEF/", "02--.NEF", DateOfNumber(2), nef);
        folder.AddFile(folder.EventFolder() + "Original/", "01--.JPG", DateOfNumber(1), original);
    }

    // Releases the left button, which applies the fields; the tests that remove a prefix pass true
    // to ReleaseMouse for the right button instead.
    void ClickRename() { ReleaseMouse(panel->RenameButton); }

    // Lists the file names of the event folder, or of the sub-folder given. The name is appended
    // to the folder's path as it stands, so it needs its closing slash, as in "NEF/". Tests index
    // the result by position: while every number has one file, Disk()[1] is picture 02.
    std::vector<wxString> Disk(const wxString& sub = wxString()) const
    {
        return PictureFolderFixture::FileNames(folder.EventFolder() + sub);
    }

    // Folder indexes of the two sub-folders, under which the rows of their files are stored and
    // looked up. They stay at -1 until SetUp has created the folders.
    int nef = -1;
    int original = -1;
};

} // namespace

// List positions start at 0 and picture numbers at 1, so entries 0, 1 and 3 are pictures 01, 02
// and 04. Only the caption part changes: "04--" becomes "04  Beach", with its number kept and two
// spaces in place of the dashes. Picture 03 lies between the selected ones and must stay as it is.
TEST_F(PanelRename, ACaptionForSeveralPicturesWithTheirCompanions)
{
    Select({0, 1, 3});
    TypeText(panel->CaptionField, "Beach");
    ClickRename();
    EXPECT_EQ(Disk(), (std::vector<wxString>{"01  Beach.JPG", "02  Beach.JPG", "03--.JPG",
                                             "04  Beach.JPG", "05--.JPG", "06--.JPG"}));
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01  Beach.NEF", "02  Beach.NEF"}));
    EXPECT_EQ(Disk("Original/"), (std::vector<wxString>{"01  Beach.JPG"}));
    const auto rows = folder.Rows();
    // The date shows that the old row was renamed: a row deleted and written anew, or exchanged
    // with a neighbour's, would not carry the date of picture 4.
    EXPECT_EQ(rows.at("04  Beach.JPG"), DateOfNumber(4));
    EXPECT_EQ(rows.at("03--.JPG"), DateOfNumber(3));
    EXPECT_EQ(folder.Rows(nef).at("02  Beach.NEF"), DateOfNumber(2));
    EXPECT_EQ(folder.Rows(original).at("01  Beach.JPG"), DateOfNumber(1));
    EXPECT_EQ(Entries()[3], "04  Beach");
    EXPECT_EQ(panel->CancelActionButton->GetLabel(), "Undo rename");
    EXPECT_TRUE(panel->CancelActionButton->IsShown());
    EXPECT_TRUE(panel->CancelActionButton->IsEnabled());
    EXPECT_EQ(panel->CaptionsCombo->GetString(1), "Beach");
    // Nothing is selected any more: the tools that act on a selected picture are not offered.
    wxArrayInt selected;
    EXPECT_EQ(panel->PictureList->GetSelections(selected), 0);
    EXPECT_EQ(panel->UiState, ControlState::SelectionCleared);
    for (const int id : {ID_ROTATE_CLOCKWISE_BUTTON, ID_FLIP_BUTTON,
                         ID_ROTATE_COUNTER_CLOCKWISE_BUTTON, ID_DELETE_BUTTON})
        EXPECT_FALSE(panel->FindWindow(id)->IsEnabled()) << id;
}

// The steps build on each other's names: each rename starts from what the one before left on disk
// and in the list.
TEST_F(PanelRename, PrefixAndCaptionAndTheFirstPicturesOwnCaption)
{
    Select({0, 1});
    TypeText(panel->PrefixField, "Paris");
    TypeText(panel->CaptionField, "Eiffel");
    ClickRename();
    EXPECT_EQ(Entries()[0], "01  Paris -- Eiffel");
    EXPECT_EQ(Entries()[1], "02  Paris -- Eiffel");

    // A prefix typed over pictures captioned without one keeps the first one's caption.
    ShowFolder({"01  Paris -- Eiffel", "02  Paris -- Eiffel", "03--", "04--", "05--", "06--"}, 2);
    // The word "Prefix" in the prefix field counts as no prefix, so "01  Paris -- Eiffel" becomes
    // "01  Seine" and not "01  Prefix -- Seine".
    Select({0});
    TypeText(panel->CaptionField, "Seine");
    TypeText(panel->PrefixField, "Prefix");
    ClickRename();
    EXPECT_EQ(Entries()[0], "01  Seine");
    TypeText(panel->PrefixField, "Rome");
    Select({0, 2, 3});
    ClickRename();
    EXPECT_EQ(Entries()[0], "01  Rome -- Seine");
    EXPECT_EQ(Entries()[2], "03  Rome -- Seine");
    EXPECT_EQ(Entries()[3], "04  Rome -- Seine");

    // An empty caption without prefix numbers only.
    TypeText(panel->PrefixField, "Prefix");
    // ChangeValue sets the text without sending a text event, unlike an edit by the user, so the
    // panel learns of the empty caption only when it reads the field.
    panel->CaptionField->ChangeValue(wxString());
    Select({0});
    ReleaseMouse(panel->RenameButton, true); // the right button removes the prefix
    EXPECT_EQ(Entries()[0], "01  Seine");
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().front();
}

// With an empty caption and no prefix typed there is no new name to give. The state is checked as
// well: a rename of several pictures that went through would have moved it to SelectionCleared.
TEST_F(PanelRename, NothingToApplyRenamesNothing)
{
    Select({0, 1});
    panel->CaptionField->ChangeValue(wxString());
    ClickRename();
    EXPECT_EQ(Disk()[0], "01--.JPG");
    EXPECT_EQ(panel->UiState, ControlState::OneSelected);
}

// Only picture 04 meets the taken name; "01  Beach.JPG" is free. Picture 01 and its RAW copy must
// keep their names all the same, because the selection is renamed as a whole or not at all.
TEST_F(PanelRename, ATakenNameChangesNothing)
{
    folder.AddFile(folder.EventFolder(), "04  Beach.JPG", "");
    const auto before = Disk();
    const auto rows = folder.Rows();
    Select({0, 3});
    TypeText(panel->CaptionField, "Beach");
    ClickRename();
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01--.NEF", "02--.NEF"}));
    EXPECT_EQ(folder.Rows(), rows);
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Error1 in renaming in files tree - nothing changed\n\nAnother file "
                                     "bears the name '" + folder.EventFolder() + "04  Beach.JPG' already: "
                                     "no picture was renamed."}));
    EXPECT_EQ(Entries()[0], "01--");
}

// A picture that another program deleted, and an event folder on a read-only mount: the
// message says what the system found, and nothing is changed.
TEST_F(PanelRename, ARenameThatTheSystemRefusesSaysWhy)
{
    // The file goes while the list still shows its entry, so the panel finds out only when it
    // renames. Picture 01, selected with it, is still there and must not be renamed alone.
    const wxString gone = folder.EventFolder() + "04--.JPG";
    ASSERT_TRUE(wxRemoveFile(gone));
    auto before = Disk();
    Select({0, 3});
    TypeText(panel->CaptionField, "Beach");
    ClickRename();
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{FileGoneText(gone)});
    EXPECT_EQ(Entries()[0], "01--");

    // The folder mounted over itself, read-only.
    const wxString event = StripTrailingSeparator(folder.EventFolder());
    // Mounting needs rights that many test environments lack. The skip leaves the test here, after
    // the part about the deleted picture has been checked.
    if (mount(event.fn_str(), event.fn_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no folder can be mounted here";
    // A bind mount takes the read-only flag only in a second call that remounts it; given with the
    // first call, the flag would be ignored and the folder would stay writable.
    const bool readOnly = mount(nullptr, event.fn_str(), nullptr,
                                MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    messages.Clear();
    before = Disk();
    const auto rows = folder.Rows();
    Select({0, 1});
    TypeText(panel->CaptionField, "Lake");
    ClickRename();
    // The mount is taken away before any assertion, since a failed ASSERT leaves the test at once
    // and would leave the folder mounted. MNT_DETACH lets go of it even when something still holds
    // it open. The names can be compared afterwards because the mount showed the very same folder.
    umount2(event.fn_str(), MNT_DETACH);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(folder.Rows(), rows);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Error1 in renaming in files tree - nothing changed\n\n"
                                    "The system says: Read-only file system."});
}

// Only the row of picture 04 is refused, and by then files may already bear their new names.
// Pictures 01 and 02, their RAW copies and the "Original" copy must therefore come back too, or
// files and rows would no longer match.
TEST_F(PanelRename, ADatabaseFailurePutsEverythingBack)
{
    const auto before = Disk();
    const auto rows = folder.Rows();
    folder.FailUpdatesContaining("04  Beach");
    Select({0, 1, 3});
    TypeText(panel->CaptionField, "Beach");
    ClickRename();
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01--.NEF", "02--.NEF"}));
    EXPECT_EQ(Disk("Original/"), (std::vector<wxString>{"01--.JPG"}));
    EXPECT_EQ(folder.Rows(), rows);
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Error in renaming in base - nothing changed\n\nThe database could "
                                     "not be changed: injected failure. Every file and row keeps its name."}));
}

// The slash separates folders in a path, so "01  a/b.JPG" would mean a file "b.JPG" in a folder
// "01  a". The caption is refused before any file is touched.
TEST_F(PanelRename, ACaptionThatCannotBeAFileNameIsRefused)
{
    Select({0});
    panel->CaptionField->ChangeValue("a/b");
    ClickRename();
    EXPECT_EQ(Disk()[0], "01--.JPG");
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Character '/' is not accepted in captions"}));
}

// A single rename is made for captioning one picture after another: after entry 2 the selection
// stands on entry 3, and the caption typed stays in the field, so "Sea" serves for entry 5 without
// being typed again. Entry 5 is the last of six, so there is nowhere to move on to and the user is
// told. No undo is offered after it.
TEST_F(PanelRename, OnePictureAtATimeMovesTheSelectionOn)
{
    Select({2});
    TypeText(panel->CaptionField, "Sea");
    ClickRename();
    EXPECT_EQ(Entries()[2], "03  Sea");
    wxArrayInt selected;
    ASSERT_EQ(panel->PictureList->GetSelections(selected), 1);
    EXPECT_EQ(selected[0], 3);
    EXPECT_TRUE(messages.Messages().empty());

    Select({5});
    ClickRename();
    EXPECT_EQ(Entries()[5], "06  Sea");
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Last position"}));
    EXPECT_FALSE(panel->CancelActionButton->IsShown());
}

// The rows are compared as whole maps from name to date, so the undo must restore each pair and
// leave no row under a new name. A second click must find nothing to take back, or it would
// disturb names already restored.
TEST_F(PanelRename, UndoGivesNamesRowsAndDatesBack)
{
    const auto before = Disk();
    const auto rows = folder.Rows();
    const auto rawRows = folder.Rows(nef);
    Select({0, 1, 2});
    TypeText(panel->CaptionField, "Beach");
    ClickRename();
    ASSERT_NE(Disk(), before);
    ClickButton(panel->CancelActionButton);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01--.NEF", "02--.NEF"}));
    EXPECT_EQ(Disk("Original/"), (std::vector<wxString>{"01--.JPG"}));
    EXPECT_EQ(folder.Rows(), rows);
    EXPECT_EQ(folder.Rows(nef), rawRows);
    EXPECT_EQ(panel->UiState, ControlState::RenameUndone);
    // Nothing is left to undo.
    ClickButton(panel->CancelActionButton);
    EXPECT_EQ(Disk(), before);
    EXPECT_TRUE(messages.Messages().empty());
}

// A prefix is what stands before " -- ". "01  Rome -- Forum" therefore loses "Rome", while in "03
// Rome" the same word is the caption and stays. The added files share their numbers with
// "01--.JPG" and "03--.JPG", which are still on disk; the date of number 11 tells the renamed row
// from that of picture 01.
TEST_F(PanelRename, RightClickRemovesThePrefix)
{
    ShowFolder({"01  Rome -- Forum", "02--", "03  Rome", "04--", "05--", "06--"}, 2);
    folder.AddFile(folder.EventFolder(), "01  Rome -- Forum.JPG", DateOfNumber(11), -1,
                   ReadWholeFile(FixtureJpegPath()));
    folder.AddFile(folder.EventFolder(), "03  Rome.JPG", DateOfNumber(13), -1,
                   ReadWholeFile(FixtureJpegPath()));
    Select({0, 2});
    ReleaseMouse(panel->RenameButton, true);
    EXPECT_EQ(Entries()[0], "01  Forum");
    EXPECT_EQ(Entries()[2], "03  Rome");
    EXPECT_EQ(folder.Rows().at("01  Forum.JPG"), DateOfNumber(11));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PanelRename, RemovingAPrefixNeverRenamesOutsideTheMasterFolder)
{
    // The folder index shown belongs to a row of an old copy of the collection elsewhere.
    TempDir elsewhere;
    // The same file name exists in the old copy and in the folder shown. A rename that followed
    // the path in row 99 would find its file there and succeed on the wrong one, so the panel has
    // to compare that path with the master folder first.
    const wxString old = elsewhere.Path() + "2010s/2013/2013 07 14 Beach/";
    ASSERT_TRUE(MakeFolders(old));
    ASSERT_TRUE(WriteTextFile(old + "01  Rome -- Forum.JPG", "old copy"));
    folder.Db().ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES "
                              "(99, 2013, '" + old + "')");
    folder.AddFile(folder.EventFolder(), "01  Rome -- Forum.JPG", DateOfNumber(11), 99);
    ShowFolder({"01  Rome -- Forum", "02--"}, 2);
    // Set by hand after ShowFolder, so that the panel takes row 99 for the folder it shows.
    panel->CurrentFolderIndex = 99;
    Select({0});
    ReleaseMouse(panel->RenameButton, true);
    EXPECT_EQ(PictureFolderFixture::FileNames(old), std::vector<wxString>{"01  Rome -- Forum.JPG"});
    EXPECT_EQ(ReadWholeFile(old + "01  Rome -- Forum.JPG"), "old copy");
    EXPECT_EQ(Entries()[0], "01  Rome -- Forum");
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Error1 in renaming in files tree - nothing changed\n\nThe folder "
                                    "shown is not one of the master folder's: no picture was renamed."});
}

namespace {

// Two prefixed pictures, the second with an e-mail copy, a RAW copy and a kept original.
class PanelPrefixRemoval : public PanelRename {
protected:
    void SetUp() override
    {
        // The base class must run first: it sets nef and original, which are used below as the
        // folder indexes of the new companions.
        PanelRename::SetUp();
        email = folder.AddSubFolder("Email");
        const wxString event = folder.EventFolder();
        folder.AddFile(event, "07  Anna -- Beach.JPG", DateOfNumber(7), -1, ReadWholeFile(FixtureJpegPath()));
        folder.AddFile(event, "08  Anna -- Dunes.JPG", DateOfNumber(8), -1, ReadWholeFile(FixtureJpegPath()));
        folder.AddFile(event + "Email/", "08  Anna -- Dunes.JPG", DateOfNumber(8), email);
        folder.AddFile(event + "NEF/", "08  Anna -- Dunes.NEF", DateOfNumber(8), nef);
        folder.AddFile(event + "Original/", "08  Anna -- Dunes.JPG", DateOfNumber(8), original);
        // The list is filled anew because the base class showed only six entries. The two prefixed
        // pictures now stand at positions 6 and 7, which RemovePrefixes selects.
        ShowFolder({"01--", "02--", "03--", "04--", "05--", "06--", "07  Anna -- Beach", "08  Anna -- Dunes"}, 2);
    }
    void RemovePrefixes()
    {
        Select({6, 7});
        ReleaseMouse(panel->RenameButton, true);
    }
    // Every file of the event folder and its sub-folders, and every row of them.
    std::vector<std::vector<wxString>> Files() const
    {
        return {Disk(), Disk("Email/"), Disk("NEF/"), Disk("Original/")};
    }
    std::vector<std::map<wxString, wxString>> AllRows()
    {
        return {folder.Rows(), folder.Rows(email), folder.Rows(nef), folder.Rows(original)};
    }

    int email = -1;
};

} // namespace

// The removal of the prefix of several pictures is one change: when the list of its renames
// cannot be written, no picture nor any of its files is renamed, and only that is told.
TEST_F(PanelPrefixRemoval, ARenameListThatCannotBeWrittenRenamesNoPicture)
{
    const auto files = Files();
    const auto rows = AllRows();
    // The list of renames is written before the first file is renamed, so failing the first write
    // stops the removal while everything is still in place.
    FailPlatformCall("write", 1, EIO);
    RemovePrefixes();
    SetErrorHook({});
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(Entries()[6], "07  Anna -- Beach");
    EXPECT_EQ(Entries()[7], "08  Anna -- Dunes");
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{JournalNotWrittenText(ChangeJournalPath(folder.Db()))});

    messages.Clear();
    // The same removal now goes through, which shows that the failed attempt left nothing behind
    // that blocks the next one. All three companions of picture 08 must follow it.
    RemovePrefixes();
    EXPECT_EQ(Entries()[6], "07  Beach");
    EXPECT_EQ(Entries()[7], "08  Dunes");
    EXPECT_EQ(Disk("Email/"), std::vector<wxString>{"08  Dunes.JPG"});
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01--.NEF", "02--.NEF", "08  Dunes.NEF"}));
    EXPECT_EQ(Disk("Original/"), (std::vector<wxString>{"01--.JPG", "08  Dunes.JPG"}));
    EXPECT_EQ(folder.Rows(email).count("08  Dunes.JPG"), 1u);
    EXPECT_EQ(folder.Rows().count("07  Beach.JPG"), 1u);
    EXPECT_TRUE(messages.Texts().empty());
}

// A second picture whose rename fails stops the whole removal: the first keeps its prefix too.
TEST_F(PanelPrefixRemoval, ARenameThatFailsLeavesEveryPictureWithItsPrefix)
{
    const auto files = Files();
    const auto rows = AllRows();
    // A folder takes the new name of the second picture. Disk() lists files only, so the folder
    // does not appear in the comparison with the names read before.
    ASSERT_TRUE(MakeFolders(folder.EventFolder() + "08  Dunes.JPG"));
    RemovePrefixes();
    EXPECT_EQ(Disk(), files[0]);
    EXPECT_EQ(Files()[1], files[1]);
    EXPECT_EQ(AllRows(), rows);
    EXPECT_EQ(Entries()[6], "07  Anna -- Beach");
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Error1 in renaming in files tree - nothing changed\n\nAnother file "
                                    "bears the name '" + folder.EventFolder() + "08  Dunes.JPG' already: "
                                    "no picture was renamed."});
}

// The two pictures lie in different event folders, so the folder of each has to come from its own
// full path. "12  Rome -- Forum" becomes "12  Colosseum" in the 2014 folder and "02--" becomes "02
// Colosseum" in the 2013 one.
TEST_F(PanelRename, AVirtualFolderRenamesEachPictureInItsOwnFolder)
{
    const wxString other = folder.Master() + "2010s/2014/2014 05 01 Rome/";
    MakeFolders(other);
    folder.Db().Begin();
    const int otherIndex = InsertFolderRecord(folder.Db(), folder.Master(), other);
    folder.Db().Commit();
    folder.AddFile(other, "12  Rome -- Forum.JPG", DateOfNumber(12), otherIndex, ReadWholeFile(FixtureJpegPath()));
    // The list shows short forms; the full paths are kept beside it.
    panel->FolderField->ChangeValue("Virtual folder for: Rome");
    panel->QueryResultsShown = true;
    panel->PictureList->Clear();
    panel->PictureList->Append("2014 05 01 Rome/.../12  Rome -- Forum.JPG");
    panel->PictureList->Append("2013 07 14 Beach/.../02--.JPG");
    // The paths must be added in the order of the list entries, since entry and path are matched
    // by position: entry 0 goes with path 0.
    panel->ListState.ClearPaths();
    panel->ListState.AddPath(other + "12  Rome -- Forum.JPG");
    panel->ListState.AddPath(folder.EventFolder() + "02--.JPG");
    Select({0, 1});
    TypeText(panel->CaptionField, "Colosseum");
    ClickRename();
    EXPECT_EQ(PictureFolderFixture::FileNames(other), (std::vector<wxString>{"12  Colosseum.JPG"}));
    EXPECT_EQ(folder.Rows(otherIndex).at("12  Colosseum.JPG"), DateOfNumber(12));
    EXPECT_EQ(Disk()[1], "02  Colosseum.JPG");
    // The prefix remembered is that of the old name of the last picture renamed. "02--" had none,
    // so the "Rome -- " of picture 12 is not kept; further down, "13  Rome -- Baths" leaves "Rome
    // -- " although its new name is "13  Caracalla".
    EXPECT_EQ(panel->CurrentPrefix, "");
    // The full path and the short form shown must change together, or the next rename would look
    // for a file that no longer exists.
    EXPECT_EQ(panel->ListState.Paths()[0], other + "12  Colosseum.JPG");
    EXPECT_EQ(Entries()[0], "2014 05 01 Rome/.../12  Colosseum.JPG");
    EXPECT_TRUE(panel->VirtualFolderMode);

    // The prefix of the last picture renamed stays for the next rename.
    folder.AddFile(other, "13  Rome -- Baths.JPG", DateOfNumber(13), otherIndex, ReadWholeFile(FixtureJpegPath()));
    panel->PictureList->Append("2014 05 01 Rome/.../13  Rome -- Baths.JPG");
    panel->ListState.AddPath(other + "13  Rome -- Baths.JPG");
    Select({2});
    // A right click in the list loads the picture's whole caption, prefix included, into the
    // caption field and makes the picture's own folder the current one.
    ReleaseMouse(panel->PictureList, true);
    EXPECT_EQ(panel->CaptionField->GetValue(), "Rome -- Baths");
    EXPECT_EQ(panel->CurrentFolder, other);
    TypeText(panel->CaptionField, "Caracalla");
    ClickRename();
    EXPECT_EQ(panel->CurrentPrefix, "Rome -- ");
    EXPECT_TRUE(wxFileName::FileExists(other + "13  Caracalla.JPG"));
    // It was the list's last entry.
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Last position"}));
}

namespace {

// Makes the rename of the file at `path` fail with EIO wherever it comes, until cleared.
void FailRenameOf(const wxString& path)
{
    // The path is captured by value because the hook outlives this call. Only the path a rename
    // starts from is compared, so a file already renamed can still be given this name back.
    SetPathErrorHook([path](const char* site, const char* from) {
        return std::string(site) == "rename" && wxString::FromUTF8(from) == path ? EIO : 0;
    });
}

// The message expected when a companion holds its picture back: first the picture, then the file
// that failed. Its last words are the system's text for EIO, the error FailRenameOf injects.
wxString StayedText(const wxString& picture, const wxString& follower)
{
    return "Picture '" + picture + "' keeps its name, and so do the files that go with it: '" + follower +
           "' could not be renamed. The system says: Input/output error.";
}

} // namespace

// A caption change, its undo and the prefix removal: a picture whose RAW file cannot be
// renamed keeps its name with all its files and rows, and the user is told why.
TEST_F(PanelRename, APictureWhoseCompanionCannotBeRenamedKeepsItsNameAndIsTold)
{
    // Gives picture 02 a second companion, so that the failure of its RAW file can be seen to hold
    // back the "Original" copy as well. Pictures 01 and 03 are renamed regardless.
    folder.AddFile(folder.EventFolder() + "Original/", "02--.JPG", DateOfNumber(2), original);
    const wxString event = folder.EventFolder();

    // The caption.
    FailRenameOf(event + "NEF/02--.NEF");
    Select({0, 1, 2});
    TypeText(panel->CaptionField, "Beach");
    ClickRename();
    SetPathErrorHook({});
    EXPECT_EQ(Disk(), (std::vector<wxString>{"01  Beach.JPG", "02--.JPG", "03  Beach.JPG", "04--.JPG",
                                             "05--.JPG", "06--.JPG"}));
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01  Beach.NEF", "02--.NEF"}));
    EXPECT_EQ(Disk("Original/"), (std::vector<wxString>{"01  Beach.JPG", "02--.JPG"}));
    EXPECT_EQ(folder.Rows().count("02--.JPG"), 1u);
    EXPECT_EQ(folder.Rows(original).count("02--.JPG"), 1u);
    EXPECT_EQ(Entries()[1], "02--");
    EXPECT_EQ(Entries()[2], "03  Beach");
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{StayedText(event + "02--.JPG", event + "NEF/02--.NEF")});

    // Its undo.
    ShowFolder({"01  Beach", "02--", "03  Beach", "04--", "05--", "06--"}, 2);
    Select({1, 3});
    TypeText(panel->CaptionField, "Sea");
    ClickRename();
    ASSERT_EQ(Disk()[1], "02  Sea.JPG");
    messages.Clear();
    // An undo renames from the new name to the old one, so the failure is set on "02  Sea.JPG".
    // Picture 02 keeps "Sea" with both companions, while picture 04, undone by the same click, is
    // "04--" again.
    FailRenameOf(event + "Original/02  Sea.JPG");
    ClickButton(panel->CancelActionButton);
    SetPathErrorHook({});
    EXPECT_EQ(Disk(), (std::vector<wxString>{"01  Beach.JPG", "02  Sea.JPG", "03  Beach.JPG", "04--.JPG",
                                             "05--.JPG", "06--.JPG"}));
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01  Beach.NEF", "02  Sea.NEF"}));
    EXPECT_EQ(Disk("Original/"), (std::vector<wxString>{"01  Beach.JPG", "02  Sea.JPG"}));
    EXPECT_EQ(folder.Rows(nef).count("02  Sea.NEF"), 1u);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{StayedText(event + "02  Sea.JPG", event + "Original/02  Sea.JPG")});

    // The prefix removal.
    TypeText(panel->PrefixField, "Rome");
    Select({0});
    ClickRename();
    const wxString prefixed = Entries()[0];
    // Only the beginning is checked, and the name found is used from here on, so the steps below
    // hold whichever caption follows the prefix.
    ASSERT_TRUE(prefixed.StartsWith("01  Rome -- ")) << prefixed;
    ASSERT_EQ(Disk("Original/")[0], prefixed + ".JPG");
    messages.Clear();
    FailRenameOf(event + "NEF/" + prefixed + ".NEF");
    // Selected again because the single rename before has moved the selection to the next picture.
    Select({0});
    ReleaseMouse(panel->RenameButton, true);
    SetPathErrorHook({});
    EXPECT_EQ(Entries()[0], prefixed);
    EXPECT_EQ(Disk()[0], prefixed + ".JPG");
    EXPECT_EQ(Disk("NEF/")[0], prefixed + ".NEF");
    EXPECT_EQ(Disk("Original/")[0], prefixed + ".JPG");
    EXPECT_EQ(folder.Rows().count(prefixed + ".JPG"), 1u);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{StayedText(event + prefixed + ".JPG", event + "NEF/" + prefixed + ".NEF")});
}

// A caption whose new name a RAW file of no picture bears sets that file aside first; when it
// cannot be, the picture keeps its name, and the message names the file as one of no picture.
TEST_F(PanelRename, ALoneFileThatCannotBeSetAsideKeepsThePictureAndIsNamedAsSuch)
{
    // Picture 03 has no RAW copy of its own. Once it is called "03  Sea", this stray file would
    // pass for one, which is why it has to be moved out of the way first. Picture 02 meets no such
    // file and is renamed as usual.
    const wxString lone = folder.EventFolder() + "NEF/03  Sea.NEF";
    ASSERT_TRUE(WriteTextFile(lone, "raw alone"));
    FailRenameOf(lone);
    Select({1, 2});
    TypeText(panel->CaptionField, "Sea");
    ClickRename();
    SetPathErrorHook({});
    EXPECT_EQ(Entries()[1], "02  Sea");
    EXPECT_EQ(Entries()[2], "03--");
    EXPECT_EQ(Disk()[2], "03--.JPG");
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01--.NEF", "02  Sea.NEF", "03  Sea.NEF"}));
    EXPECT_EQ(ReadWholeFile(lone), "raw alone");
    EXPECT_EQ(folder.Rows().count("03--.JPG"), 1u);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Picture '" + folder.EventFolder() + "03--.JPG' keeps its name, and so do "
                                    "the files that go with it: '" + lone + "', a file that bears its new "
                                    "name and goes with no picture, could not be set aside. The system says: "
                                    "Input/output error."});
}

// An undo whose list of renames cannot be written takes nothing back and says only that.
TEST_F(PanelRename, AnUndoWhoseRenameListCannotBeWrittenSaysOnlyThat)
{
    Select({0, 1});
    TypeText(panel->CaptionField, "Beach");
    ClickRename();
    const auto renamed = Disk();
    const auto rows = folder.Rows();
    ASSERT_EQ(renamed[0], "01  Beach.JPG");
    messages.Clear();
    // Set only after the rename, which writes a list of its own and would otherwise take the
    // failure meant for the undo.
    FailPlatformCall("write", 1, EIO);
    ClickButton(panel->CancelActionButton);
    SetErrorHook({});
    EXPECT_EQ(Disk(), renamed);
    EXPECT_EQ(Disk("NEF/"), (std::vector<wxString>{"01  Beach.NEF", "02  Beach.NEF"}));
    EXPECT_EQ(folder.Rows(), rows);
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{JournalNotWrittenText(ChangeJournalPath(folder.Db()))});
}
