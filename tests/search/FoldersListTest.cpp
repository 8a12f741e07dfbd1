/*
 * Tests a modeless list of folder names that reports to its caller through pointers instead of a
 * return value. Open hands it the names, the title words and the address of an index; after that a
 * click writes the row into that index, and ending the list writes -1000. The tests watch the
 * index from outside and let pending events run, because the window is deleted later than it is
 * closed.
 */
#include "search/FoldersList.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/weakref.h>

namespace {

class FoldersListTest : public ::testing::Test {
protected:
    FoldersListTest() : frame(new wxFrame(nullptr, wxID_ANY, "owner"))
    {
        frame->Show();
        names.Add("2010 Paris");
        names.Add("2011 Paris again");
        names.Add("2012 Paris once more");
    }
    ~FoldersListTest() override { delete frame; }

    FoldersList* Open(const wxArrayString& words)
    {
        // The list keeps only a pointer to the words, so they are copied into the fixture first.
        // One caller passes a temporary array that is gone when Open returns.
        titleWords = words;
        auto* list = new FoldersList;
        list->Create(frame, FoldersList::DialogId, "Folders for");
        list->Data.FolderNames = &names;
        list->Data.SelectedIndex = &selected;
        list->Data.TitleWords = &titleWords;
        list->Data.Anchor = wxPoint(900, 700);
        list->Show();
        ProcessPending();
        return list;
    }

    wxFrame* frame;
    wxArrayString names;
    wxArrayString titleWords;
    int selected = -1;
};

TEST_F(FoldersListTest, ListsTheNamesAndTellsEachClick)
{
    wxArrayString words;
    words.Add("paris");
    words.Add("2010");
    FoldersList* list = Open(words);
    EXPECT_EQ(list->GetTitle(), "Folders for 'paris+2010'");
    ASSERT_EQ(list->FolderList->GetCount(), 3u);
    // The anchor is the list's bottom right corner. GetBottomRight names the last pixel inside the
    // rectangle, hence the added 1 in both directions.
    EXPECT_EQ(list->GetRect().GetBottomRight() + wxPoint(1, 1), wxPoint(900, 700));

    ClickListEntry(list->FolderList, 0);
    EXPECT_EQ(selected, 0);
    ClickListEntry(list->FolderList, 2);
    EXPECT_EQ(selected, 2);
    // Returning to a row clicked before must be told again, not taken for an unchanged choice.
    ClickListEntry(list->FolderList, 0);
    EXPECT_EQ(selected, 0);
    list->Destroy();
}

TEST_F(FoldersListTest, OkAndTheCloseBoxEndTheListWithMinus1000)
{
    for (const bool closeBox : {false, true}) {
        selected = -1;
        // The weak reference turns null when the window is deleted, so the last check can ask
        // about it without touching freed memory.
        wxWeakRef<FoldersList> list = Open(wxArrayString());
        EXPECT_EQ(list->GetTitle(), "Folders for ''");
        if (closeBox)
            list->Close();
        else
            ClickButton(list->FindWindow(FoldersList::OkId));
        // The index starts at -1, so -1000 can only come from the list's ending.
        EXPECT_EQ(selected, -1000) << closeBox;
        ProcessPending();
        EXPECT_FALSE(list) << closeBox;
    }
}

} // namespace
