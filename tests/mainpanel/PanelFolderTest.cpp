/*
 * Opens, sorts, deselects and synchronises event folders on a real main panel and checks that the
 * list, the disk and the database rows agree afterwards. The tests lay out folders and rows
 * through master_, mostly call the panel's methods directly, then compare widgets, files and SQL
 * counts. A MessageRecorder is made before the call under test, because messages are raised inside
 * that call and questions take the answer queued beforehand. Database failures come from SQLite
 * triggers that abort a statement, so the error paths run against the real tables.
 */
#include "FolderPanelFixture.h"

#include "base/FolderRecords.h"
#include "base/UserMessage.h"
#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Copies the labels in list order, so that one comparison checks both the entries and their order.
std::vector<wxString> ListEntries(wxListBox* list)
{
    std::vector<wxString> entries;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        entries.push_back(list->GetString(i));
    return entries;
}

using PanelFolder = FolderPanelTest;

} // namespace

// The folder has no rows yet, so this one call has to number the files, record them and fill the
// list. The three files become 01--IMG_1.JPG, 02--IMG_2.JPG and 03--notes.TXT; the text file is
// numbered and recorded, but not listed.
TEST_F(PanelFolder, OpeningAnUnrecordedFolderRecordsNumbersAndListsIt)
{
    const wxString trip = master_.EventFolder("2015 07 14 Trip");
    // IMG_2 is put first, so the expected 01--IMG_1 follows the names and not the order in which
    // the files were made.
    master_.Put(trip + "IMG_2.jpg");
    master_.Put(trip + "IMG_1.JPG");
    master_.Put(trip + "notes.txt");
    MakeFolders(trip + "Email");
    // E-mail copies of the pictures, which the numbering takes along.
    master_.Put(trip + "Email/IMG_1.JPG");
    master_.Put(trip + "Email/IMG_2.jpg");
    panel_->YearButton->SetLabel("2015");
    MessageRecorder messages;

    panel_->OpenPictureFolder(trip);

    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(panel_->FolderField->GetValue(), "2015 07 14 Trip");
    const std::vector<wxString> listed = {"01--IMG_1", "02--IMG_2"};
    EXPECT_EQ(ListEntries(panel_->PictureList), listed);
    // The text file counts here, while CountField below shows just the two listed pictures.
    EXPECT_EQ(panel_->EntryCount, 3);
    EXPECT_EQ(panel_->NumberWidth, 2);
    EXPECT_EQ(panel_->CountField->GetValue(), "2");
    EXPECT_TRUE(panel_->CountField->IsShown());
    EXPECT_EQ(panel_->FilesLabel->GetLabel(), "JPG files in:");
    EXPECT_EQ(panel_->SortButton->GetLabel(), Translate("Sort by Date"));
    EXPECT_EQ(panel_->EmailPictureCount, 2);
    EXPECT_EQ(panel_->EmailCountField->GetValue(), "2");
    // The opened folder's state, as the handlers that open one apply it, offers the copies.
    panel_->UiState = panel_->ShownListState();
    panel_->SetControlsState(panel_->UiState);
    EXPECT_TRUE(panel_->EmailCountField->IsShown());
    // IsThisEnabled reads the button's own flag, whatever the state of its parent windows.
    EXPECT_TRUE(panel_->SendEmailButton->IsThisEnabled());
    // The copy takes its picture's number, 02, but keeps its lower-case extension, unlike the
    // names recorded for the event folder itself.
    EXPECT_TRUE(wxFileName::FileExists(trip + "Email/02--IMG_2.jpg"));
    const int index = GetFolderIndex(master_.db, trip);
    EXPECT_EQ(panel_->CurrentFolderIndex, index);
    EXPECT_EQ(panel_->CurrentFolderIndexText, wxString::Format("%d", index));
    const std::vector<wxString> rows = {"01--IMG_1.JPG", "02--IMG_2.JPG", "03--notes.TXT"};
    EXPECT_EQ(master_.RowNames(index), rows);
    for (const FileRowText& row : master_.Rows())
        EXPECT_EQ(row.year, "2015") << row.name;
}

// Laid out for the display while it was still empty, the label beside the count shows its
// whole text once a folder is open.
TEST_F(PanelFolder, TheFilesLabelShowsItsWholeTextInAFolderView)
{
    const wxString trip = master_.EventFolder("2015 07 14 Trip");
    master_.Put(trip + "IMG_1.JPG");
    panel_->YearButton->SetLabel("2015");
    // Sizes the label while no folder is open; the queued events are then run so that this early
    // layout has really taken effect before the folder is opened.
    panel_->AdjustLayout();
    ProcessPending();

    panel_->OpenPictureFolder(trip);
    panel_->Layout();
    ProcessPending();

    wxStaticText* label = panel_->FilesLabel;
    ASSERT_EQ(label->GetLabel(), "JPG files in:");
    EXPECT_TRUE(label->IsShown());
    // Measured with the label's own font, so the bounds hold for whatever font the platform gives
    // it.
    const wxSize text = label->GetTextExtent(label->GetLabel());
    EXPECT_GE(label->GetSize().GetWidth(), text.GetWidth());
    EXPECT_GE(label->GetSize().GetHeight(), text.GetHeight());
    // Beside the count, not over it.
    EXPECT_GE(label->GetPosition().x, panel_->CountField->GetRect().GetRight());
}

// The folder is empty on disk although a row still names a file in it: the question depends on the
// disk, not on the rows. The same folder is opened twice, first answered with No and then with
// Yes.
TEST_F(PanelFolder, EmptyFolderIsRemovedOnlyWhenTheUserSaysYes)
{
    const wxString empty = master_.EventFolder("2015 Empty");
    master_.AddFolderRow(3, empty, 2015);
    master_.AddFileRow(3, "01--gone.JPG");
    MessageRecorder messages;
    messages.QueueAnswer(wxNO);
    panel_->OpenPictureFolder(empty);
    EXPECT_TRUE(wxFileName::DirExists(empty));
    // Stops the test here if no message came, since the next lines index the first one.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "No pictures in folder '2015 Empty'\n\nDelete folder?");
    EXPECT_EQ(messages.Messages()[0].caption, "");

    messages.QueueAnswer(wxYES);
    panel_->OpenPictureFolder(empty);
    EXPECT_FALSE(wxFileName::DirExists(empty));
    EXPECT_EQ(master_.Count("SELECT COUNT(*) FROM Folders"), 0);
    // The stale file row has to go along with its folder, or it would refer to folder 3, which no
    // longer exists.
    EXPECT_EQ(master_.Count("SELECT COUNT(*) FROM Files"), 0);
}

// Rows that cannot go keep their folder: disk and rows still agree, and the user is told.
TEST_F(PanelFolder, AFolderWhoseRowsCannotGoStaysAndIsTold)
{
    const wxString empty = master_.EventFolder("2015 Empty");
    master_.AddFolderRow(3, empty, 2015);
    // ABORT makes every DELETE that reaches a row of Folders fail, so the user's Yes runs into a
    // database error.
    master_.db.ExecuteUpdate("CREATE TRIGGER Keep BEFORE DELETE ON Folders "
                             "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    MessageRecorder messages;
    messages.QueueAnswer(wxYES);
    panel_->OpenPictureFolder(empty);
    EXPECT_TRUE(wxFileName::DirExists(empty));
    EXPECT_EQ(master_.Count("SELECT COUNT(*) FROM Folders"), 1);
    // SQLite leaves autocommit mode while a transaction is open; true here means that the failed
    // deletion left none behind.
    EXPECT_TRUE(master_.db.GetAutoCommit());
    // The question comes first and the error second, hence index 1 below.
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[1], "Database error: " + empty);
}

// A folder opened without a row whose file row the database refuses is not opened, and the
// user hears which file and why; nothing of it is recorded.
TEST_F(PanelFolder, AnUnrecordedFolderWhoseFileRowIsRefusedIsToldWhy)
{
    const wxString trip = master_.EventFolder("2015 07 14 Trip");
    master_.Put(trip + "IMG_1.JPG");
    master_.db.ExecuteUpdate("CREATE TRIGGER Refuse BEFORE INSERT ON Files "
                             "BEGIN SELECT RAISE(ABORT, 'injected refusal'); END");
    MessageRecorder messages;
    panel_->OpenPictureFolder(trip);
    ASSERT_EQ(messages.Texts().size(), 1u);
    // Looks just for the file's name and the trigger's own text, which leaves the rest of the
    // wording free to change.
    EXPECT_NE(messages.Texts()[0].Find("'IMG_1.JPG' (injected refusal)"), wxNOT_FOUND)
        << messages.Texts()[0];
    // A folder row without its file rows would make the folder look recorded, so it must not
    // outlast the refusal.
    EXPECT_EQ(master_.Count("SELECT COUNT(*) FROM Folders"), 0);
    EXPECT_TRUE(master_.db.GetAutoCommit());
    // The file still bears its unnumbered name.
    EXPECT_TRUE(wxFileName::FileExists(trip + "IMG_1.JPG"));
}

TEST_F(PanelFolder, FoldersThatCannotBeShownSayWhy)
{
    const wxString parent = master_.EventFolder("2015 Parent");
    // With a sub-folder inside, the parent is not offered for deletion: the message is a plain
    // hint, and no answer is queued for it.
    MakeFolders(parent + "child");
    // A marker entry: neither refusal may clear or refill the list that was there before.
    panel_->PictureList->Append("kept");
    MessageRecorder messages;
    panel_->OpenPictureFolder(parent);
    panel_->OpenPictureFolder(master_.Master() + "missing/");
    const std::vector<wxString> expected = {
        "No pictures in folder '2015 Parent'.\nCheck its subfolders", "Folder not available"};
    EXPECT_EQ(messages.Texts(), expected);
    EXPECT_EQ(ListEntries(panel_->PictureList), std::vector<wxString>{"kept"});
}

TEST_F(PanelFolder, SubFolderViewsShowTheirOwnFilesUnderTheEventFolderName)
{
    const wxString trip = master_.EventFolder("2015 07 14 Trip");
    MakeFolders(trip + "MOV");
    master_.Put(trip + "MOV/clip.mov");
    // Both members are set before the call so that the folder is opened as a view of one file
    // type.
    panel_->TypeFolderShown = true;
    panel_->ShownFileType = "MOV";
    panel_->OpenPictureFolder(trip + "MOV/");
    EXPECT_EQ(panel_->FolderField->GetValue(), "2015 07 14 Trip/MOV");
    // The files of a sub-folder bear their pictures' names: they are not numbered.
    EXPECT_EQ(ListEntries(panel_->PictureList), std::vector<wxString>{"clip"});
    // The list entry has no extension; the path has to regain it as it is on disk, .mov, although
    // the shown type is written MOV.
    EXPECT_EQ(panel_->GetEntryPath("clip"), trip + "MOV/clip.mov");
}

// Names and dates are made to disagree, so the two orders cannot be mistaken for each other. The
// undated picture holds just "2015", which as text is the beginning of the other dates and so
// comes before both.
TEST_F(PanelFolder, SortingByDateOrdersTheListedPicturesAndLeavesTheSortButtonOff)
{
    const wxString trip = master_.EventFolder("2015 07 14 Trip");
    const int index = master_.AddFolderRow(5, trip, 2015);
    master_.AddFileRow(index, "01--late.JPG", "2015:07:14 18:00:00");
    master_.AddFileRow(index, "02--undated.JPG", "2015");
    master_.AddFileRow(index, "03--early.JPG", "2015:07:14 08:00:00");
    for (const char* name : {"01--late.JPG", "02--undated.JPG", "03--early.JPG"})
        ASSERT_TRUE(WriteTextFile(trip + name, name));
    // ChangeValue sets the text without sending a text event, so no handler reacts to it before
    // LoadFolder runs.
    panel_->FolderField->ChangeValue("2015 07 14 Trip");
    panel_->LoadFolder(trip);
    ASSERT_EQ(panel_->CurrentFolderIndex, index);
    wxCommandEvent click;
    panel_->OnSortOrder(click);
    const std::vector<wxString> byDate = {"02--undated", "03--early", "01--late"};
    EXPECT_EQ(ListEntries(panel_->PictureList), byDate);
    // The label names the order the next click would give, not the one shown.
    EXPECT_EQ(panel_->SortButton->GetLabel(), Translate("Sort by Name"));
    EXPECT_FALSE(panel_->SortButton->IsThisEnabled());
    EXPECT_EQ(panel_->UiState, ControlState::SelectionCleared);

    // Calling the handler directly gets past the button, which is disabled at this point.
    panel_->OnSortOrder(click);
    const std::vector<wxString> byName = {"01--late", "02--undated", "03--early"};
    EXPECT_EQ(ListEntries(panel_->PictureList), byName);
    EXPECT_EQ(panel_->SortButton->GetLabel(), Translate("Sort by Date"));
}

// Puts the list, ListState, the button labels and the caption by hand into the state of a
// selection, then expects one call to undo them together.
TEST_F(PanelFolder, ResetSelectionClearsTheSelectionAndTheViews)
{
    panel_->PictureList->Append("01--a");
    panel_->PictureList->SetSelection(0);
    // One element with the value 0: the index of the entry selected in the list above.
    panel_->ListState.TakeSelection(wxArrayInt(1, 0));
    panel_->ListState.SetSelectAllPressed(true);
    panel_->SelectAllButton->SetLabel("Unselect all");
    panel_->FirstCaptionText->ChangeValue("caption");
    panel_->DeleteButton->Enable();
    panel_->ResetSelection();
    wxArrayInt selected;
    EXPECT_EQ(panel_->PictureList->GetSelections(selected), 0);
    EXPECT_TRUE(panel_->ListState.Selected().empty());
    EXPECT_FALSE(panel_->ListState.SelectAllPressed());
    EXPECT_EQ(panel_->SelectAllButton->GetLabel(), Translate("Select all"));
    EXPECT_TRUE(panel_->FirstCaptionText->IsEmpty());
    EXPECT_FALSE(panel_->FirstPictureView->IsShown());
    EXPECT_FALSE(panel_->DeleteButton->IsThisEnabled());
    EXPECT_EQ(panel_->UiState, ControlState::SelectionCleared);
}

// No files are made: these paths follow from the folder field and the entry alone. In "Beach
// ...2013 Sea/02  Beach" the words up to the dots are dropped, and the year 2013 leads to
// 2010s/2013/2013 Sea/02  Beach.JPG. An entry that climbs out with ".." gives an empty path.
TEST_F(PanelFolder, EntryPathsOfEventAndVirtualFolders)
{
    const wxString m = master_.Master();
    struct Case {
        const char* field;
        bool queryResults;
        const char* entry;
        wxString expected;
    } cases[] = {
        {"2015 07 14 Trip", false, "01--a", m + "2010s/2015/2015 07 14 Trip/01--a.JPG"},
        {"2015 07 14 Trip/Email", false, "01--a",
         m + "2010s/2015/2015 07 14 Trip/Email/01--a.JPG"},
        {"Virtual folder for: 2015", true, "2015 07 14 Trip/IMG_0001",
         m + "2010s/2015/2015 07 14 Trip/IMG_0001.JPG"},
        {"Virtual folder for: beach", true, "Beach ...2013 Sea/02  Beach",
         m + "2010s/2013/2013 Sea/02  Beach.JPG"},
        {"Virtual folder for: beach", true, "x ...2013/../../../../etc/passwd", ""},
        // A real folder whose name holds the virtual folder's words is read as the real one.
        {"2015 07 14 Virtual folder for: fun", false, "01--a",
         m + "2010s/2015/2015 07 14 Virtual folder for: fun/01--a.JPG"},
    };
    for (const Case& c : cases) {
        // Set for each case, because the field's words alone do not tell query results from a real
        // folder, as the last case shows.
        panel_->QueryResultsShown = c.queryResults;
        panel_->FolderField->SetValue(c.field);
        EXPECT_EQ(panel_->GetEntryPath(c.entry), c.expected) << c.field << " " << c.entry;
    }
}

TEST_F(PanelFolder, EntryOfAnOriginalFolderIsItsOwnFileWhateverItsType)
{
    const wxString trip = master_.EventFolder("2015 07 14 Trip");
    MakeFolders(trip + "Original");
    master_.Put(trip + "Original/01--raw.CR2");
    panel_->OriginalFolderShown = true;
    // The folder's name is no file extension, so .CR2 has to come from the file found there.
    panel_->ShownFileType = panel_->OriginalFolderName;
    panel_->FolderField->SetValue("2015 07 14 Trip/Original");
    EXPECT_EQ(panel_->GetEntryPath("01--raw"), trip + "Original/01--raw.CR2");
}

// One folder already agrees with its rows and the other has none, so the first run should add just
// the new one, numbering b.jpg as 01--b.JPG on the way.
TEST_F(PanelFolder, SynchronisationReadsNewFoldersThroughThePanelAndMarksTheRemoteCopy)
{
    const wxString known = master_.EventFolder("2014 Known");
    master_.AddFolderRow(1, known, 2014);
    master_.Put(known + "01--a.JPG");
    master_.AddFileRow(1, "01--a.JPG");
    const wxString trip = master_.EventFolder("2015 07 14 Trip");
    master_.Put(trip + "b.jpg");
    // Has to come before the synchronisation, whose changes RemoteChanged is asked about
    // afterwards.
    panel_->Master.BeginRemoteWork();
    MessageRecorder messages;
    panel_->SynchronizeDatabase(panel_->Master.Database(), master_.Master());
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_TRUE(wxFileName::FileExists(trip + "01--b.JPG"));
    EXPECT_EQ(master_.RowNames(GetFolderIndex(master_.db, trip)), std::vector<wxString>{"01--b.JPG"});
    EXPECT_TRUE(panel_->Master.RemoteChanged());
    const std::vector<wxString> years = {"2014", "2015"};
    EXPECT_EQ(std::vector<wxString>(panel_->YearList.begin(), panel_->YearList.end()), years);

    master_.db.ExecuteUpdate(
        "CREATE TRIGGER Fail BEFORE DELETE ON Files BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // Leaves a row without a file. The second run has to delete that row, which the trigger
    // refuses.
    wxRemoveFile(trip + "01--b.JPG");
    panel_->SynchronizeDatabase(panel_->Master.Database(), master_.Master());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith(
        "The database could not be brought in line with the disk:"));
    EXPECT_TRUE(panel_->Master.Database().GetAutoCommit());
}
