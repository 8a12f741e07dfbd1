/*
 * Checks the folder selector against a real folder tree and database in a temporary directory. The
 * tree groups years under decades, reads a year's event folders from disk when the year is opened,
 * and turns the selected node into Data.ChosenPath and Data.ChosenYear. In new-folder mode the
 * typed year, month, day and caption make up the name, and OK creates the folder, records it in
 * the database and adds the year to the shared list. Tests fill Data, call BuildTree, then act on
 * the tree or fields, mostly inside RunModal.
 */
#include "acquire/FolderSelector.h"
#include "base/PictureDatabase.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/ToolkitCriticals.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

#include <vector>

namespace {

// The texts of a node's children, in tree order.
std::vector<wxString> ChildTexts(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<wxString> texts;
    // The cookie holds the position of the walk between GetFirstChild and GetNextChild, so both
    // calls must share it.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie))
        texts.push_back(tree->GetItemText(c));
    return texts;
}

// A node reached from the root through the texts given.
wxTreeItemId Node(FolderSelector& dialog, std::initializer_list<wxString> texts)
{
    // An empty list gives the root, and a missing text ends the walk with an invalid item. Nodes
    // below a year are found only after that year has been opened, so tests select the year first.
    wxTreeItemId at = dialog.Tree()->GetRootItem();
    for (const wxString& text : texts) {
        at = dialog.FindChildByName(at, text);
        if (!at.IsOk())
            return at;
    }
    return at;
}

// The event is sent straight to the tree and carries no pointer position, so the caller selects
// the intended node beforehand.
void DoubleClickTree(FolderSelector& dialog)
{
    wxMouseEvent event(wxEVT_LEFT_DCLICK);
    event.SetEventObject(dialog.Tree());
    dialog.Tree()->ProcessWindowEvent(event);
}

// Each test gets a fresh folder tree, year list and database, so folders or rows made by one test
// cannot reach the next.
class FolderSelectorTest : public ::testing::Test {
protected:
    FolderSelectorTest()
    {
        // The list and the disk differ on purpose: 2013 has a folder while 1998, 2003 and 2007 do
        // not, which shows that the decades and years in the tree come from the list.
        years.Add("1998");
        years.Add("2003");
        years.Add("2007");
        years.Add("2013");
        MakeFolders(dir / "2010s/2013/2013 07 14 Beach/MOV");
        MakeFolders(dir / "2010s/2013/2013 07 14 Beach/Email");
        MakeFolders(dir / "2010s/2013/2013 08 01 Hills");
        // This folder and the hidden one below are there to be left out: neither name starts with
        // the year.
        MakeFolders(dir / "2010s/2013/Holidays");
        MakeFolders(dir / "2010s/2013/.2013 hidden");
        OpenPictureDatabase(db, DatabasePathOf(dir.Path()));
        bool moved = false;
        // The tables must exist before a test counts rows in Folders or puts a trigger on it.
        CheckDatabaseTables(db, moved);
    }

    // A dialog with the data the acquisition dialog gives, the tree built.
    std::unique_ptr<FolderSelector> Open(bool anyLevel = false, bool allowNew = false)
    {
        // BuildTree is left to the test, because it acts on ChosenPath and PresetYear, which some
        // tests set after this call.
        auto dialog = std::make_unique<FolderSelector>(nullptr, "Picture folder selector");
        dialog->Data.MasterFolder = dir.Path();
        // The dialog works on the fixture's own list and database through these pointers, so a
        // year it adds is seen by the test and by the next dialog. Both must outlive the dialog.
        dialog->Data.Years = &years;
        dialog->Data.AnyLevel = anyLevel;
        dialog->Data.AllowNewFolder = allowNew;
        dialog->Data.Database = &db;
        return dialog;
    }

    // The name is compared as a whole, so the path must be given as it is recorded, with its
    // closing separator.
    int FolderRows(const wxString& path)
    {
        wxSQLite3Statement q = db.PrepareStatement("SELECT COUNT(*) FROM Folders WHERE FolderName = ?");
        q.Bind(1, path);
        return q.ExecuteScalar();
    }

    // Members are destroyed in reverse order, so the database object goes before the directory
    // from which its path was derived.
    TempDir dir;
    wxArrayString years;
    wxSQLite3Database db;
    MessageRecorder messages;
};

TEST(FolderSelectorLogic, DecadesYearFoldersAndNameParts)
{
    // The last digit of the year gives way to "0s", so 1998 becomes 1990s and 2013 falls under
    // 2010s.
    EXPECT_EQ(DecadeOfYear("1998"), "1990s");
    EXPECT_EQ(YearFolderOf("/m/", "2013"), "/m/2010s/2013/");
    // A part carries its own trailing space, so parts can be joined directly: "2013 " + "07 " +
    // caption. Zero, empty and non-numeric entries give nothing at all, which leaves no double
    // space behind.
    const std::pair<const char*, const char*> parts[] = {
        {"7", "07 "}, {"07", "07 "}, {"+7", "07 "}, {"12", "12 "}, {"0", ""}, {"", ""}, {"x", ""}};
    for (const auto& [entry, part] : parts)
        EXPECT_EQ(TwoDigitNamePart(entry), part) << entry;
}

TEST_F(FolderSelectorTest, YearsAreGroupedUnderTheirDecades)
{
    auto dialog = Open();
    // No modal loop runs here, so showing the dialog and moving Data into its controls is done by
    // hand.
    dialog->Show();
    dialog->TransferDataToWindow();
    dialog->BuildTree();
    wxTreeCtrl* tree = dialog->Tree();
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), dir.Path());
    EXPECT_EQ(ChildTexts(tree, tree->GetRootItem()),
              (std::vector<wxString>{"1990s", "2000s", "2010s"}));
    EXPECT_EQ(ChildTexts(tree, Node(*dialog, {"2000s"})), (std::vector<wxString>{"2003", "2007"}));
    EXPECT_EQ(ChildTexts(tree, Node(*dialog, {"1990s"})), (std::vector<wxString>{"1998"}));
    // Years are read from disk only when opened.
    EXPECT_FALSE(tree->ItemHasChildren(Node(*dialog, {"2010s", "2013"})));
    // Without AnyLevel a fresh tree has nothing that could be handed back.
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());
}

TEST_F(FolderSelectorTest, OpeningAYearShowsItsEventFoldersWithTheirSubFolders)
{
    MakeFolders(dir / "2010s/2013/MOV");
    ASSERT_TRUE(WriteTextFile(dir / "2010s/2013/MOV/clip.MOV", "movie"));
    MakeFolders(dir / "2010s/2013/2013 09 Bad.");
    // The bad name sits one level down, inside a good event folder. Hills must stay in the list
    // and merely lose this child.
    MakeFolders(dir / "2010s/2013/2013 08 01 Hills/Odd:");
    auto dialog = Open();
    dialog->BuildTree();
    const wxTreeItemId year = Node(*dialog, {"2010s", "2013"});
    // Selecting the year is what makes the dialog read its folders; the children checked below do
    // not exist before this.
    dialog->Tree()->SelectItem(year);
    wxTreeCtrl* tree = dialog->Tree();
    // A folder with a name ending in a forbidden character is left out alone.
    EXPECT_EQ(ChildTexts(tree, year),
              (std::vector<wxString>{"2013", "2013 07 14 Beach", "2013 08 01 Hills"}));
    EXPECT_EQ(ChildTexts(tree, Node(*dialog, {"2010s", "2013", "2013 07 14 Beach"})),
              (std::vector<wxString>{"Email", "MOV"}));
    EXPECT_TRUE(ChildTexts(tree, Node(*dialog, {"2010s", "2013", "2013 08 01 Hills"})).empty());
    // One message for each folder left out. Hills comes before Bad in name order, so its
    // sub-folder is reported first.
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Folder 'Odd:' ignored - illegal character in name",
                                     "Folder '2013 09 Bad.' ignored - illegal character in name"}));
    // A type folder directly in the year's folder hangs under a node named like the year and
    // still leads to its real folder.
    const wxTreeItemId loose = Node(*dialog, {"2010s", "2013", "2013", "MOV"});
    // The path is asked for next, which needs a valid item, so the test stops here if the node is
    // missing.
    ASSERT_TRUE(loose.IsOk());
    // Joining the node texts would give 2010s/2013/2013/MOV, a folder that does not exist; the
    // inserted node must not count as a level.
    EXPECT_EQ(dialog->GetItemPath(loose), dir / "2010s/2013/MOV");
    EXPECT_TRUE(dialog->PathField()->IsEmpty());
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());
}

TEST_F(FolderSelectorTest, SelectingAFolderSetsThePathAndYear)
{
    auto dialog = Open();
    const int code = RunModal(*dialog, [&] {
        dialog->BuildTree();
        // The year has to be opened first, or the lookup of the MOV node in the next line would
        // return an invalid item.
        dialog->Tree()->SelectItem(Node(*dialog, {"2010s", "2013"}));
        dialog->Tree()->SelectItem(Node(*dialog, {"2010s", "2013", "2013 07 14 Beach", "MOV"}));
        // The chosen path is complete and ends with a separator, while the path field shows just
        // the name of the selected node.
        EXPECT_EQ(dialog->Data.ChosenPath, dir / "2010s/2013/2013 07 14 Beach/MOV/");
        EXPECT_EQ(dialog->Data.ChosenYear, "2013");
        EXPECT_EQ(dialog->PathField()->GetValue(), "MOV");
        dialog->Tree()->SelectItem(Node(*dialog, {"2010s", "2013", "2013 07 14 Beach"}));
        EXPECT_TRUE(dialog->OkButton()->IsEnabled());
        ClickButton(dialog->OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog->Data.ChosenPath, dir / "2010s/2013/2013 07 14 Beach/");
    EXPECT_EQ(dialog->Data.ChosenYear, "2013");
}

TEST_F(FolderSelectorTest, DoubleClickOnAnEventFolderEndsAtOnceAndOnAYearOpensIt)
{
    // AnyLevel is on, so a year would be an acceptable answer; even so a double-click on it must
    // not end the dialog.
    auto dialog = Open(true);
    const int code = RunModal(*dialog, [&] {
        dialog->BuildTree();
        const wxTreeItemId year = Node(*dialog, {"2010s", "2013"});
        dialog->Tree()->SelectItem(year);
        DoubleClickTree(*dialog);
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        // Selecting the year again after the double-click must leave its children in place, since
        // the next step looks one of them up.
        dialog->Tree()->SelectItem(Node(*dialog, {"2010s", "2013"}));
        EXPECT_TRUE(dialog->Tree()->ItemHasChildren(year));
        dialog->Tree()->SelectItem(Node(*dialog, {"2010s", "2013", "2013 08 01 Hills"}));
        DoubleClickTree(*dialog);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog->Data.ChosenPath, dir / "2010s/2013/2013 08 01 Hills/");
}

// The dialog ends inside the double-click; the release of the second click comes after, and the
// toolkit complains of nothing.
TEST_F(FolderSelectorTest, AMouseDoubleClickOnAnEventFolderTakesItWithoutToolkitComplaints)
{
    // This test uses the real pointer instead of a made-up event, so the dialog has to be placed
    // and activated by a window manager.
    RunUnderWindowManager([&] {
        ToolkitCriticals criticals;
        auto dialog = Open();
        const int code = RunModal(*dialog, [&] {
            // The click is held back until the dialog is active, so that it meets a window ready
            // for input.
            EXPECT_TRUE(RunToolkitUntil([&] { return dialog->IsActive(); }));
            dialog->BuildTree();
            wxTreeCtrl* tree = dialog->Tree();
            tree->Expand(Node(*dialog, {"2010s"}));
            const wxTreeItemId year = Node(*dialog, {"2010s", "2013"});
            // Selecting reads the year's folders and expanding makes their rows visible, so the
            // order matters: there is nothing to expand before the read.
            tree->SelectItem(year);
            tree->Expand(year);
            const wxTreeItemId hills = Node(*dialog, {"2010s", "2013", "2013 08 01 Hills"});
            tree->EnsureVisible(hills);
            wxRect item;
            // The row gets its place only after the tree has been laid out and scrolled, hence the
            // polling. Passing true asks for the rectangle of the text alone, and its corner must
            // lie inside the visible area.
            const bool shown = RunToolkitUntil([&] {
                return tree->GetBoundingRect(hills, item, true) &&
                       tree->GetClientRect().Contains(item.GetTopLeft());
            });
            // This is the middle of the text in screen coordinates, which the simulator expects. A
            // text at (40, 60) of size 100 x 20 gives (90, 70) in the tree before the conversion.
            const wxPoint target = tree->ClientToScreen(item.GetPosition() + item.GetSize() / 2);
            wxUIActionSimulator user;
            user.MouseMove(target);
            // The pointer moves asynchronously, so its arrival is awaited before the click. On
            // failure the dialog is ended by hand; otherwise the modal loop would keep the test
            // waiting.
            if (!shown || !RunToolkitUntil([&] { return wxGetMousePosition() == target; })) {
                ADD_FAILURE() << "the folder is not on the screen";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            user.MouseDblClick();
            if (!RunToolkitUntil([&] { return !dialog->IsModal(); })) {
                ADD_FAILURE() << "the double-click did not end the dialog";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        // The release of the second click may still be queued; it has to be handled before the
        // complaints are read, or a late one would be missed.
        ProcessPending();
        EXPECT_EQ(code, wxID_OK);
        EXPECT_EQ(dialog->Data.ChosenPath, dir / "2010s/2013/2013 08 01 Hills/");
        EXPECT_THAT(criticals.Messages(), ::testing::IsEmpty());
    });
}

TEST_F(FolderSelectorTest, AnyLevelHandsBackTheRootADecadeOrAYear)
{
    struct Case {
        std::vector<wxString> node;
        wxString expected;
    };
    // The root and a decade come back without a closing separator, a year with one. Callers that
    // append a name have to allow for both.
    const Case cases[] = {{{}, dir.Path()},
                          {{"2000s"}, dir / "2000s"},
                          {{"2000s", "2007"}, dir / "2000s/2007/"}};
    for (const Case& c : cases) {
        auto dialog = Open(true);
        const int code = RunModal(*dialog, [&] {
            dialog->BuildTree();
            // With AnyLevel the master folder is the answer from the start, so OK is enabled
            // before anything has been selected.
            EXPECT_EQ(dialog->PathField()->GetValue(), dir.Path());
            EXPECT_TRUE(dialog->OkButton()->IsEnabled());
            wxTreeItemId item = dialog->Tree()->GetRootItem();
            for (const wxString& text : c.node)
                item = dialog->FindChildByName(item, text);
            // For the root case nothing is selected on purpose: the initial state itself must give
            // the right answer.
            if (!c.node.empty())
                dialog->Tree()->SelectItem(item);
            EXPECT_TRUE(dialog->OkButton()->IsEnabled());
            ClickButton(dialog->OkButton());
        });
        EXPECT_EQ(code, wxID_OK);
        EXPECT_EQ(dialog->Data.ChosenPath, c.expected);
    }
}

// Every sub-folder of an event folder is listed under it and leads to itself, whatever it
// holds: the type folders, and the user's own folders, whose names look like types or not.
TEST_F(FolderSelectorTest, EverySubFolderOfAnEventFolderIsListedUnderIt)
{
    const wxString event = dir / "2010s/2013/2013 09 02 Lake";
    // The names vary in case and kind, and each folder holds a file. The one starting with a dot
    // is the exception that must not be listed.
    const std::pair<const char*, const char*> files[] = {
        {"best", "01  Lake.JPG"}, {"Fav", "02  Lake.JPG"},  {"SELECTS", "03  Lake.JPG"},
        {"HEIC", "IMG_4.heic"},   {"nef", "05  Lake.NEF"}, {".K~hidden", "06  Lake.JPG"},
    };
    for (const auto& [folder, file] : files) {
        ASSERT_TRUE(MakeFolders(event + "/" + folder));
        ASSERT_TRUE(WriteTextFile(event + "/" + folder + "/" + file, "bytes"));
    }
    // A folder without a year before its name below the year's folder is no event folder.
    ASSERT_TRUE(MakeFolders(dir / "2010s/2013/Holidays/Fav"));
    auto dialog = Open();
    dialog->BuildTree();
    dialog->Tree()->SelectItem(Node(*dialog, {"2010s", "2013"}));
    wxTreeCtrl* tree = dialog->Tree();
    const wxTreeItemId lake = Node(*dialog, {"2010s", "2013", "2013 09 02 Lake"});
    ASSERT_TRUE(lake.IsOk());
    // The order is left open because upper and lower case names are mixed; the hidden folder would
    // show up here as a surplus element.
    EXPECT_THAT(ChildTexts(tree, lake),
                testing::UnorderedElementsAre("best", "Fav", "SELECTS", "HEIC", "nef"));
    for (const char* folder : {"best", "Fav", "SELECTS", "HEIC", "nef"}) {
        const wxTreeItemId item = Node(*dialog, {"2010s", "2013", "2013 09 02 Lake", folder});
        ASSERT_TRUE(item.IsOk()) << folder;
        // The path keeps the spelling found on disk, such as "nef" or "Fav", and has no closing
        // separator, unlike ChosenPath.
        EXPECT_EQ(dialog->GetItemPath(item), event + "/" + folder) << folder;
    }
    EXPECT_FALSE(Node(*dialog, {"2010s", "2013", "Holidays"}).IsOk());
}

TEST_F(FolderSelectorTest, ThePreviousChoiceIsSelectedAgain)
{
    // The folder is "nef" on disk while the case below asks for "NEF": the match ignores case, and
    // the path handed back takes the spelling of the disk.
    MakeFolders(dir / "2010s/2013/2013 08 01 Hills/nef");
    ASSERT_TRUE(WriteTextFile(dir / "2010s/2013/2013 08 01 Hills/nef/01  Hills.NEF", "raw"));
    struct Case {
        wxString chosen;
        wxString preset;
        wxString selectedText;
        wxString chosenAfter;
    };
    // A previous path selects its folder, opening the year on the way. A preset year alone selects
    // the year but leaves ChosenPath empty, since a year is no answer without AnyLevel.
    const Case cases[] = {
        {dir / "2010s/2013/2013 07 14 Beach/", "", "2013 07 14 Beach",
         dir / "2010s/2013/2013 07 14 Beach/"},
        {dir / "2010s/2013/2013 08 01 Hills/NEF/", "", "nef",
         dir / "2010s/2013/2013 08 01 Hills/nef/"},
        {"", "2013", "2013", ""},
        // Under another master folder nothing is preselected, the preset year neither.
        {"/elsewhere/2010s/2013/2013 07 14 Beach/", "2013", "", "/elsewhere/2010s/2013/2013 07 14 Beach/"},
    };
    for (const Case& c : cases) {
        auto dialog = Open();
        dialog->Data.ChosenPath = c.chosen;
        dialog->Data.PresetYear = c.preset;
        // The preselection happens during the build, so ChosenPath and PresetYear have to be set
        // before it.
        dialog->BuildTree();
        // The tree itself highlights its root at first: that counts as nothing chosen.
        const wxTreeItemId selected = dialog->Tree()->GetSelection();
        const bool chosen = selected.IsOk() && selected != dialog->Tree()->GetRootItem();
        EXPECT_EQ(chosen ? dialog->Tree()->GetItemText(selected) : wxString(),
                  c.selectedText)
            << c.chosen;
        // A path from another master folder stays as it was; not finding it in the tree does not
        // clear it.
        EXPECT_EQ(dialog->Data.ChosenPath, c.chosenAfter) << c.chosen;
    }
}

TEST_F(FolderSelectorTest, ANewFolderIsMadeAndRecordedOnce)
{
    // The same name twice: the second time the folders exist and no second row is made.
    for (int round = 0; round < 2; ++round) {
        // The second round gets a new dialog on the same disk, year list and database, so it meets
        // everything the first one left.
        auto dialog = Open(false, true);
        const int code = RunModal(*dialog, [&] {
            dialog->BuildTree();
            EXPECT_TRUE(dialog->NewFolderButton()->IsShown());
            ClickButton(dialog->NewFolderButton());
            EXPECT_FALSE(dialog->NewFolderButton()->IsEnabled());
            EXPECT_TRUE(dialog->YearField()->IsShown());
            TypeText(dialog->YearField(), "2021");
            EXPECT_TRUE(dialog->MonthField()->IsEnabled());
            EXPECT_FALSE(dialog->DayField()->IsEnabled());
            // The sign is accepted and dropped, and the number padded: "+3" becomes "03 " in the
            // name.
            TypeText(dialog->MonthField(), "+3");
            TypeText(dialog->DayField(), "5");
            // A complete date is not enough, a new folder needs a caption as well.
            EXPECT_FALSE(dialog->OkButton()->IsEnabled());
            TypeText(dialog->CaptionField(), "  Spring ");
            // The preview keeps the caption as typed: "2021 03 05 " followed by "  Spring " gives
            // three spaces in the middle. The folder itself is made from the trimmed caption, as
            // the path below shows.
            EXPECT_EQ(dialog->PathField()->GetValue(), "2021 03 05   Spring ");
            EXPECT_TRUE(dialog->OkButton()->IsEnabled());
            ClickButton(dialog->OkButton());
        });
        ASSERT_EQ(code, wxID_OK);
        const wxString made = dir / "2020s/2021/2021 03 05 Spring/";
        EXPECT_EQ(dialog->Data.ChosenPath, made);
        EXPECT_EQ(dialog->Data.ChosenYear, "2021");
        EXPECT_TRUE(wxDirExists(made));
        // The count must be 1 after both rounds: 0 would mean the folder was not recorded, 2 that
        // the existing row was not noticed.
        EXPECT_EQ(FolderRows(made), 1) << round;
    }
    // The new year enters the shared list once, although it was used twice.
    EXPECT_EQ(years, wxSplit("1998,2003,2007,2013,2021", ','));
    EXPECT_TRUE(messages.Texts().empty());
}

// The fields of a new folder open in the room the selector kept for them: it neither grows
// nor moves under the pointer.
TEST_F(FolderSelectorTest, CreatingANewFolderKeepsTheSelectorsSizeAndPlace)
{
    auto dialog = Open(false, true);
    RunModal(*dialog, [&] {
        dialog->BuildTree();
        ProcessPending();
        // Pending events are handled before this measurement and again after the click, so a
        // delayed layout cannot pass for a change or hide one.
        const wxRect before = dialog->GetScreenRect();
        const wxRect fields = dialog->GetClientRect();
        ClickButton(dialog->NewFolderButton());
        ProcessPending();
        EXPECT_EQ(dialog->GetScreenRect(), before);
        ASSERT_TRUE(dialog->CaptionField()->IsShown());
        // A child's rectangle is relative to its parent's client area, so it can be compared with
        // the dialog's client rectangle directly. The first and last fields and OK must all fit
        // inside.
        for (wxWindow* field : std::initializer_list<wxWindow*>{
                 dialog->YearField(), dialog->CaptionField(), dialog->OkButton()})
            EXPECT_TRUE(fields.Contains(field->GetRect())) << field->GetId();
        ClickButton(dialog->FindWindow(wxID_CANCEL));
    });
}

TEST_F(FolderSelectorTest, NewFolderEntriesAreCheckedAsTheyAreTyped)
{
    auto dialog = Open(false, true);
    RunModal(*dialog, [&] {
        dialog->BuildTree();
        dialog->Tree()->SelectItem(Node(*dialog, {"2010s", "2013"}));
        ClickButton(dialog->NewFolderButton());
        // A selected year fills the year field.
        EXPECT_EQ(dialog->YearField()->GetValue(), "2013");
        // 2012 is a leap year, so 29 February is a valid start for the change of year that
        // follows.
        TypeText(dialog->YearField(), "2012");
        TypeText(dialog->MonthField(), "2");
        TypeText(dialog->DayField(), "29");
        TypeText(dialog->CaptionField(), "Leap");
        EXPECT_EQ(dialog->PathField()->GetValue(), "2012 02 29 Leap");
        EXPECT_TRUE(dialog->OkButton()->IsEnabled());
        // 29 February does not exist in 2013: the day goes.
        TypeText(dialog->YearField(), "2013");
        EXPECT_TRUE(dialog->DayField()->IsEmpty());
        EXPECT_EQ(dialog->PathField()->GetValue(), "2013 02 Leap");
        // Now the 29 is typed while the year is already 2013, and this time it is refused with a
        // message. The change of year above dropped the day silently, so "29" is reported once.
        TypeText(dialog->MonthField(), "2");
        TypeText(dialog->DayField(), "29");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        // An invalid entry also empties the preview, so the field does not show a name that OK
        // would not make.
        EXPECT_TRUE(dialog->PathField()->IsEmpty());
        TypeText(dialog->DayField(), "28");
        EXPECT_TRUE(dialog->OkButton()->IsEnabled());
        // A month of 0 counts as none and is emptied.
        TypeText(dialog->MonthField(), "0");
        EXPECT_TRUE(dialog->MonthField()->IsEmpty());
        EXPECT_FALSE(dialog->DayField()->IsEnabled());
        EXPECT_EQ(dialog->PathField()->GetValue(), "2013 Leap");
        TypeText(dialog->MonthField(), "13");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        TypeText(dialog->MonthField(), "11");
        TypeText(dialog->CaptionField(), "Leap?");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        // Blanks alone do not count as a caption, and unlike the question mark they are refused
        // without a message.
        TypeText(dialog->CaptionField(), "   ");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        // A bad year disables what depends on it, the month included, whatever was typed there
        // before.
        TypeText(dialog->YearField(), "20x3");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        EXPECT_FALSE(dialog->MonthField()->IsEnabled());
        ClickButton(dialog->FindWindow(wxID_CANCEL));
    });
    // One text for each refused entry, in typing order. The emptied month and the blank caption
    // add none.
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"29 - Value out of bounds", "13 - Value out of bounds",
                                     "Character '?' is not accepted in captions",
                                     "Non-numeric character detected"}));
}

TEST_F(FolderSelectorTest, ARefusedNameOrAFailedDatabaseKeepsTheDialogOpen)
{
    // A caption pasted whole is checked whole; then the database refuses the row.
    db.ExecuteUpdate("CREATE TRIGGER NoFolders BEFORE INSERT ON Folders "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The trigger set above makes each insert into Folders fail, so this dialog can get as far as
    // the database and no further.
    auto dialog = Open(false, true);
    RunModal(*dialog, [&] {
        dialog->BuildTree();
        ClickButton(dialog->NewFolderButton());
        TypeText(dialog->YearField(), "2021");
        // A slash would split the name into two folder levels. The caption arrives in one change
        // here, so the check has to look at all its characters, not just the last.
        TypeText(dialog->CaptionField(), "a/b c");
        ClickButton(dialog->OkButton());
        EXPECT_TRUE(dialog->IsModal());
        // The refusal must come before anything is created; even the decade folder may not exist.
        EXPECT_FALSE(wxDirExists(dir / "2020s"));
        TypeText(dialog->CaptionField(), "Fair");
        ClickButton(dialog->OkButton());
        // After a database error the dialog stays open, so the user can try again or cancel.
        EXPECT_TRUE(dialog->IsModal());
        ClickButton(dialog->FindWindow(wxID_CANCEL));
    });
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Character '/' is not accepted in captions");
    // Only the beginning is compared, because the rest is the text of the database library.
    EXPECT_TRUE(messages.Texts()[1].StartsWith("Database error: ")) << messages.Texts()[1];
    EXPECT_EQ(FolderRows(dir / "2020s/2021/2021 Fair/"), 0);
    // The year list still has its four entries: 2021 must not be offered in the tree when its
    // folder could not be recorded.
    EXPECT_EQ(years.size(), 4u);
}

TEST_F(FolderSelectorTest, ANameThatCannotBeMadeIsReported)
{
    // A plain file where the decade folder should go.
    WriteTextFile(dir / "2020s", "in the way");
    auto dialog = Open(false, true);
    RunModal(*dialog, [&] {
        dialog->BuildTree();
        ClickButton(dialog->NewFolderButton());
        // 2021 belongs under 2020s, the very name the plain file occupies, so making the path
        // fails at its first new level.
        TypeText(dialog->YearField(), "2021");
        TypeText(dialog->CaptionField(), "Fair");
        ClickButton(dialog->OkButton());
        EXPECT_TRUE(dialog->IsModal());
        dialog->Close();
    });
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Error in generating full path"}));
    // The file in the way must survive the failed attempt with its content unchanged.
    EXPECT_EQ(ReadWholeFile(dir / "2020s"), "in the way");
}

} // namespace
