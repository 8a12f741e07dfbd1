/*
 * Tests the search dialog from the user's side: text is typed, choices are made and buttons
 * clicked while it runs modally. The fixture fills a real database with three pictures in two
 * folders and gives the dialog pointers to its own word and result lists. A search writes into
 * those lists while the dialog is open, and a display button ends it with the display mode set in
 * Data. The tests therefore look at the controls during the run, and at the lists, Data and
 * recorded messages after it.
 */
#include "search/Query.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {

// Owns everything the dialog only points to: the database, the word lists and the result lists.
class QueryTest : public ::testing::Test {
protected:
    QueryTest() : frame(new wxFrame(nullptr, wxID_ANY, "owner"))
    {
        frame->Show();
        OpenPictureDatabase(db, DatabasePathOf(dir.Path()));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        // Two pictures fall in 2015 and one in 1998; "Anna" is in all three and "Paul" in one. The
        // counts in the tests follow from this. 2019 is offered as a year but has no picture.
        lake = AddFolder(dir.Path() + "2010s/2015/2015 07 14 Lake/");
        AddFile(lake, "0001  Anna.JPG", "2015");
        AddFile(lake, "0002  Anna, Paul.JPG", "2015");
        AddFile(AddFolder(dir.Path() + "1990s/1998/1998 Snow/"), "0001  Anna.JPG", "1998");
        years.Add("1998");
        years.Add("2015");
        years.Add("2019");
    }
    ~QueryTest() override
    {
        // The dialog goes first. It is a child of the frame, and wxWidgets deletes a window's
        // children with it, so the other order would delete the dialog twice.
        dialog.reset();
        delete frame;
    }

    // Makes the folder on disk and its record, and remembers the path under the new index, so that
    // expected picture names can be built from paths[index].
    int AddFolder(const wxString& path)
    {
        MakeFolders(path);
        db.Begin();
        const int index = InsertFolderRecord(db, dir.Path(), path);
        db.Commit();
        paths[index] = path;
        return index;
    }
    void AddFile(int folder, const wxString& name, const wxString& year)
    {
        db.Begin();
        InsertFileRecord(db, year, name, "JPG", "", folder);
        db.Commit();
    }

    // A dialog set up as the main panel sets it up, shown and driven by `actions`.
    int Run(std::function<void(Query&)> actions, const wxString& treeName = wxString(),
            const wxArrayString& trees = wxArrayString())
    {
        // Each run gets a fresh dialog. It is kept after it closes, because the tests go on to
        // read its Data.
        dialog = std::make_unique<Query>(frame, "Query");
        QueryDTX& data = dialog->Data;
        data.Database = &db;
        data.Years = years;
        data.FileTypes = fileTypes;
        data.TreeRoot = dir.Path();
        data.TreeName = treeName;
        data.Trees = trees;
        // The dialog writes to the fixture's lists directly, so results can be read without
        // copying them back.
        data.CaptionWords = &captionWords;
        data.FolderWords = &folderWords;
        data.PictureResults = &pictures;
        data.FolderResults = &folders;
        return RunModal(*dialog, [this, actions] { actions(*dialog); });
    }

    TempDir dir;
    wxSQLite3Database db;
    std::map<int, wxString> paths;
    int lake = 0;
    wxArrayString years, captionWords, folderWords, pictures, folders;
    wxArrayString fileTypes = wxSplit("JPG,MOV", ',');
    std::unique_ptr<Query> dialog;
    wxFrame* frame;
    MessageRecorder messages;
};

TEST_F(QueryTest, ACaptionSearchFillsTheCallersListsAndEndsOnThumbnails)
{
    const int code = Run([](Query& q) {
        EXPECT_EQ(q.FolderField->GetValue(), "(All folders)");
        // Both words are required and case is ignored, so of the three pictures with Anna just the
        // one that also names Paul is found.
        TypeText(q.CaptionField, "anna, PAUL");
        PressButton(q.SearchButton);
        EXPECT_EQ(q.ResultLabel->GetLabel(), "Found 1 picture");
        EXPECT_TRUE(q.ThumbnailsButton->IsEnabled());
        ClickButton(q.ThumbnailsButton);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog->Data.DisplayMode, 2);
    // Without a choice by the user the range runs from the first to the last year offered, whether
    // or not it has pictures.
    EXPECT_EQ(dialog->Data.RangeLabel, "(1998-2019)");
    EXPECT_EQ(dialog->Data.FileType, "JPG");
    EXPECT_EQ(dialog->Data.ThumbnailRows, 4);
    EXPECT_EQ(std::vector<wxString>(captionWords.begin(), captionWords.end()),
              (std::vector<wxString>{"anna", "paul"}));
    ASSERT_EQ(pictures.GetCount(), 1u);
    EXPECT_EQ(pictures[0], paths[lake] + "0002  Anna, Paul.JPG");
}

TEST_F(QueryTest, YearChoicesMakeTheRangeAndLimitTheSearch)
{
    Run([](Query& q) {
        // Selecting from code sends no event in wxWidgets, so the choice event is sent by hand.
        // Without it the dialog would not learn of the new start year.
        q.StartChoice->SetSelection(1);
        wxCommandEvent start(wxEVT_CHOICE, Query::StartYearId);
        q.GetEventHandler()->ProcessEvent(start);
        // The end years are rebuilt from the start year on, so 1998 is gone.
        EXPECT_EQ(q.EndChoice->GetCount(), 3u); // "Ignore", 2015, 2019
        TypeText(q.CaptionField, "anna");
        ClickButton(q.SearchButton);
        EXPECT_EQ(q.ResultLabel->GetLabel(), "Found 2 pictures");
        // Entry 0 is "Ignore", which lifts the upper limit; the word also appears in the range
        // label below.
        q.EndChoice->SetSelection(0);
        wxCommandEvent end(wxEVT_CHOICE, Query::EndYearId);
        q.GetEventHandler()->ProcessEvent(end);
        ClickButton(q.SearchButton);
        ClickButton(q.FullScreenButton);
    });
    EXPECT_EQ(dialog->Data.RangeLabel, "(2015-Ignore)");
    EXPECT_EQ(dialog->Data.DisplayMode, 1);
    EXPECT_EQ(pictures.GetCount(), 2u);
}

TEST_F(QueryTest, NothingFoundTellsTheUserAndOffersReinitialising)
{
    const int code = Run(
        [](Query& q) {
            EXPECT_EQ(q.GetTitle(), "Query for folder tree 'Holiday'");
            // Taken as plain text, this matches no caption; the record count at the end shows that
            // the table is still complete.
            TypeText(q.CaptionField, "x' OR '1'='1");
            ClickButton(q.SearchButton);
            EXPECT_TRUE(q.ReinitializeButton->IsEnabled());
            // Setting the dialog back must not lose the tree name in its title.
            ClickButton(q.ReinitializeButton);
            EXPECT_EQ(q.GetTitle(), "Query for folder tree 'Holiday'");
            ClickButton(q.FindWindow(Query::CloseId));
        },
        "Holiday");
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"No pictures corresponding to the search criteria"}));
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Files"), 3);
}

// A search that finds nothing, or fails, leaves nothing of the one before it on show.
TEST_F(QueryTest, ALaterSearchClearsTheEarlierResults)
{
    // One search finds nothing and one fails. The failing one drops the table for good and so has
    // to come last: each run begins with a search that must still succeed.
    const std::vector<std::function<void(Query&)>> laterSearches = {
        [](Query& q) { TypeText(q.CaptionField, "nobody"); },
        [this](Query& q) {
            TypeText(q.CaptionField, "paul");
            db.ExecuteUpdate("DROP TABLE Files");
        },
    };
    for (size_t i = 0; i < laterSearches.size(); ++i) {
        Run([&](Query& q) {
            TypeText(q.CaptionField, "anna");
            ClickButton(q.SearchButton);
            // With no limit on the years, the 1998 picture counts as well.
            ASSERT_EQ(q.ResultLabel->GetLabel(), "Found 3 pictures");
            const wxFont shown = q.ResultLabel->GetFont();
            // The same search a second time: the label's font must be set, not enlarged from its
            // present size.
            ClickButton(q.SearchButton);
            EXPECT_EQ(q.ResultLabel->GetFont(), shown) << "the result grows at every search";
            q.CaptionField->Clear();
            laterSearches[i](q);
            ClickButton(q.SearchButton);
            // The old count is hidden and both display buttons are disabled, so the user cannot go
            // on to show results that no longer hold.
            EXPECT_FALSE(q.ResultLabel->IsShown()) << i;
            EXPECT_FALSE(q.FullScreenButton->IsEnabled()) << i;
            EXPECT_FALSE(q.ThumbnailsButton->IsEnabled()) << i;
            ClickButton(q.FindWindow(Query::CancelId));
        });
        // The caller's list is emptied too, not just the display.
        EXPECT_TRUE(pictures.IsEmpty()) << i;
    }
}

TEST_F(QueryTest, FolderWordsFindFolders)
{
    Run([](Query& q) {
        TypeText(q.FolderField, "LAKE");
        PressButton(q.SearchButton);
        EXPECT_EQ(q.ResultLabel->GetLabel(), "Found 1 folder");
        ClickButton(q.FindWindow(Query::CancelId));
    });
    ASSERT_EQ(folders.GetCount(), 1u);
    EXPECT_EQ(folders[0], paths[lake]);
    // The caller receives the folded words, "lake" for "LAKE".
    EXPECT_EQ(std::vector<wxString>(folderWords.begin(), folderWords.end()),
              (std::vector<wxString>{"lake"}));
}

// A folder search tells how many folders it found, and ends through the display buttons as
// a picture search does.
TEST_F(QueryTest, AFolderSearchCountsTheFoldersItFound)
{
    // "lake" is matched inside a longer word, so "2016 Lakeside" is the second folder, and the
    // label must use the plural.
    AddFolder(dir.Path() + "2010s/2016/2016 Lakeside/");
    const int code = Run([](Query& q) {
        TypeText(q.FolderField, "lake");
        PressButton(q.SearchButton);
        EXPECT_EQ(q.ResultLabel->GetLabel(), "Found 2 folders");
        PressButton(q.ThumbnailsButton);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog->Data.DisplayMode, 2);
    EXPECT_EQ(folders.GetCount(), 2u);
    EXPECT_TRUE(pictures.IsEmpty());
}

TEST_F(QueryTest, ADatabaseFailureIsToldAndTheDialogStays)
{
    Run([this](Query& q) {
        // Dropped while the dialog is open, so that opening succeeds and the search is the step
        // that fails.
        db.ExecuteUpdate("DROP TABLE Files");
        TypeText(q.CaptionField, "anna");
        ClickButton(q.SearchButton);
        EXPECT_TRUE(q.IsModal());
        ClickButton(q.FindWindow(Query::CancelId));
    });
    // The exception thrown by the search ends as a single message, and the dialog stays modal
    // until it is cancelled.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("The search failed:")) << messages.Texts()[0];
}

// The caller's round trip: its data copied in, the dialog run, the data copied back. What the
// user chose arrives, and the result lists are still the caller's own.
TEST_F(QueryTest, TheCallerReadsBackWhatTheUserChose)
{
    QueryDTX caller;
    caller.Database = &db;
    caller.Years = years;
    caller.FileTypes.Add("JPG");
    caller.TreeRoot = dir.Path();
    caller.CaptionWords = &captionWords;
    caller.FolderWords = &folderWords;
    caller.PictureResults = &pictures;
    caller.FolderResults = &folders;
    // Starts as true, so that false after the round trip shows the value was changed by the run
    // and really copied back.
    caller.NoCaption = true;

    dialog = std::make_unique<Query>(frame, "Query");
    // Data is copied before the dialog runs. The lists are passed as pointers, so the copy still
    // leads to the caller's own.
    dialog->Data.CopyFrom(caller);
    const int code = RunModal(*dialog, [this] {
        Query& q = *dialog;
        // Moving a slider from code sends no event either; the row count reaches Data through the
        // event below.
        q.RowsSlider->SetValue(6);
        wxCommandEvent rows(wxEVT_SLIDER, Query::RowsSliderId);
        q.GetEventHandler()->ProcessEvent(rows);
        q.StartChoice->SetSelection(1);
        wxCommandEvent start(wxEVT_CHOICE, Query::StartYearId);
        q.GetEventHandler()->ProcessEvent(start);
        TypeText(q.CaptionField, "Anna");
        ClickButton(q.SearchButton);
        ClickButton(q.FullScreenButton);
    });
    ASSERT_EQ(code, wxID_OK);
    // The copy back: the choices made in the dialog arrive in the caller's object, which still
    // held its starting values.
    caller.CopyFrom(dialog->Data);
    EXPECT_EQ(caller.DisplayMode, 1);
    EXPECT_EQ(caller.ThumbnailRows, 6);
    EXPECT_EQ(caller.RangeLabel, "(2015-2019)");
    EXPECT_EQ(caller.FileType, "JPG");
    EXPECT_FALSE(caller.NoCaption);
    // The pointers must come back unchanged, for the caller goes on to read its results through
    // them.
    EXPECT_EQ(caller.PictureResults, &pictures);
    EXPECT_EQ(caller.CaptionWords, &captionWords);
    EXPECT_EQ(pictures.GetCount(), 2u);
    EXPECT_EQ(std::vector<wxString>(captionWords.begin(), captionWords.end()),
              std::vector<wxString>{"anna"});
    EXPECT_EQ(caller.Database, &db);
}

TEST_F(QueryTest, IncludeOptionsFilterTheSubFoldersAndGatherTheFurtherTrees)
{
    const int email = AddFolder(paths[lake] + "Email/");
    // The same name as in the lake folder, so the two results differ only in their path.
    AddFile(email, "0002  Anna, Paul.JPG", "2015");
    // A further tree with its own database, and one without any.
    const wxString bob = dir.Path() + "Bob/";
    MakeFolders(bob + "2010s/2016/2016 Ski/");
    MakeFolders(dir.Path() + "Empty/");
    {
        // The inner block ends the life of this database object before the dialog runs and opens
        // the further tree by itself.
        wxSQLite3Database other;
        OpenPictureDatabase(other, DatabasePathOf(bob));
        bool moved = false;
        CheckDatabaseTables(other, moved);
        other.Begin();
        // Indexes are counted per database, so this one goes with records in "other" and is not
        // entered in paths.
        const int ski = InsertFolderRecord(other, bob, bob + "2010s/2016/2016 Ski/");
        InsertFileRecord(other, "2016", "0001  Paul, Anna.JPG", "JPG", "", ski);
        other.Commit();
    }
    wxArrayString trees;
    trees.Add("Principal");
    trees.Add("Bob");
    trees.Add("Empty");

    std::vector<std::vector<wxString>> found;
    Run(
        [&](Query& q) {
            EXPECT_TRUE(q.AllUsersBox->IsShown());
            TypeText(q.CaptionField, "paul");
            const auto search = [&] {
                ClickButton(q.SearchButton);
                // The results are copied after each search, because the next one refills the same
                // list.
                found.emplace_back(pictures.begin(), pictures.end());
            };
            search();
            q.EmailBox->SetValue(true);
            search();
            q.EmailBox->SetValue(false);
            q.AllUsersBox->SetValue(true);
            search();
            ClickButton(q.FindWindow(Query::CancelId));
        },
        "Principal", trees);
    const wxString main = paths[lake] + "0002  Anna, Paul.JPG";
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], (std::vector<wxString>{main}));
    // With the e-mail box ticked, the sub-folder's picture joins the lake folder's; before that it
    // was left out.
    EXPECT_EQ(found[1], (std::vector<wxString>{paths[lake] + "0002  Anna, Paul.JPG",
                                               paths[email] + "0002  Anna, Paul.JPG"}));
    // The main tree's picture comes first, then the one from Bob's own database. The e-mail box is
    // off again, so its copy is missing here.
    EXPECT_EQ(found[2], (std::vector<wxString>{main, bob + "2010s/2016/2016 Ski/0001  Paul, Anna.JPG"}));
    // "Empty" has no database. Gathering passes over such a tree without a message to the user.
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(QueryTest, IncludeAllUsersShowsOnlyForTheMainTreeOfSeveral)
{
    wxArrayString trees;
    trees.Add("Principal");
    trees.Add("Bob");
    wxArrayString alone;
    alone.Add("Principal");
    // The box needs both conditions: the open tree is the first of the list, and there is at least
    // one more. Bob fails the first; a list of "Principal" alone fails the second.
    const std::tuple<wxString, wxArrayString, bool> cases[] = {
        {"Principal", trees, true}, {"Bob", trees, false}, {"", wxArrayString(), false},
        {"Principal", alone, false}};
    for (const auto& [name, list, shown] : cases) {
        Run(
            [&, shown = shown](Query& q) {
                EXPECT_EQ(q.AllUsersBox->IsShown(), shown) << name;
                ClickButton(q.FindWindow(Query::CancelId));
            },
            name, list);
    }
}

// As the dialog's note says: no words, and Search lists the pictures of the type chosen, even
// when that type is the only one recorded and so cannot be chosen anew.
TEST_F(QueryTest, AFileTypeAloneListsItsPictures)
{
    // Set before Run, which copies it into the dialog's Data. With a single type the choice
    // already stands on it, and no choice event can be expected.
    fileTypes = wxSplit("JPG", ',');
    Run([](Query& q) {
        // Entry 1 is 2015, which leaves out the picture from 1998 and makes the expected count
        // two.
        q.StartChoice->SetSelection(1);
        wxCommandEvent start(wxEVT_CHOICE, Query::StartYearId);
        q.GetEventHandler()->ProcessEvent(start);
        // Words typed and taken away again leave a search by type.
        TypeText(q.CaptionField, "anna");
        TypeText(q.CaptionField, "");
        PressButton(q.SearchButton);
        EXPECT_EQ(q.ResultLabel->GetLabel(), "Found 2 pictures");
        PressButton(q.FullScreenButton);
    });
    EXPECT_EQ(std::vector<wxString>(pictures.begin(), pictures.end()),
              (std::vector<wxString>{paths[lake] + "0001  Anna.JPG",
                                     paths[lake] + "0002  Anna, Paul.JPG"}));
    // Empty text fields lead to a search for pictures, not to one that returns folders.
    EXPECT_TRUE(folders.IsEmpty());
    EXPECT_TRUE(messages.Texts().empty());
}

} // namespace
