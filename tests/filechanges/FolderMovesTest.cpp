#include "filechanges/FolderMoves.h"

#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "filechanges/ChangeJournal.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <map>
#include <vector>

namespace {

class FolderMovesTest : public ::testing::Test {
protected:
    FolderMovesTest()
    {
        receiving = f.Master() + "2010s/2013/2013 08 01 Hills/";
        wxMkdir(receiving);
        receivingIndex = InsertFolderRecord(f.Db(), f.Master(), receiving);
    }

    std::vector<FolderMove> MovesOf(const std::vector<wxString>& names)
    {
        std::vector<FolderMove> moves;
        for (const wxString& name : names)
            moves.push_back({f.EventFolder() + name, receiving + name, f.FolderIndex(), receivingIndex});
        return moves;
    }

    bool JournalLeft()
    {
        return wxFileName::Exists(ChangeJournalPath(f.Db()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
    }

    MessageRecorder messages;
    PictureFolderFixture f;
    wxString receiving;
    int receivingIndex = -1;
};

} // namespace

// Rows go with their files, a file without a row gets one, a row that names no file in the
// receiving folder gives way, and a name taken there keeps its file where it was.
TEST_F(FolderMovesTest, TheFilesGoWithTheirRowsAndATakenNameKeepsItsFileAtHome)
{
    f.AddJpegPicture("01--Sea.JPG", "2013:07:14 10:00:01");
    f.AddJpegPicture("02--Sun.JPG", "2013:07:14 10:00:02");
    f.AddFile(f.EventFolder(), "03--Sand.JPG", wxString(), -1, ReadWholeFile(FixtureJpegPath()));
    ASSERT_TRUE(WriteTextFile(receiving + "02--Sun.JPG", "its own"));
    InsertFileRecord(f.Db(), "2013", "01--Sea.JPG", "JPG", "a row without its file", receivingIndex);

    std::vector<bool> moved;
    EXPECT_EQ(MoveFilesWithRows(f.Db(), MovesOf({"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}),
                                "2013", moved),
              BatchOutcome::Done);
    EXPECT_EQ(moved, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()), std::vector<wxString>{"02--Sun.JPG"});
    EXPECT_EQ(PictureFolderFixture::FileNames(receiving),
              (std::vector<wxString>{"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}));
    EXPECT_EQ(ReadWholeFile(receiving + "02--Sun.JPG"), "its own");
    EXPECT_EQ(f.Rows(), (std::map<wxString, wxString>{{"02--Sun.JPG", "2013:07:14 10:00:02"}}));
    EXPECT_EQ(f.Rows(receivingIndex),
              (std::map<wxString, wxString>{{"01--Sea.JPG", "2013:07:14 10:00:01"},
                                            {"03--Sand.JPG", GetPictureDateText(receiving + "03--Sand.JPG")}}));
    EXPECT_EQ(f.RowCount(receivingIndex), 2);
    EXPECT_FALSE(JournalLeft());
}

// A row that cannot be moved puts every file back where its rows still say it is.
TEST_F(FolderMovesTest, ARowThatCannotMovePutsEveryFileBack)
{
    for (const char* name : {"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"})
        f.AddJpegPicture(name, "2013:07:14 10:00:01");
    f.FailUpdatesContaining("Sand");
    std::vector<bool> moved;
    EXPECT_EQ(MoveFilesWithRows(f.Db(), MovesOf({"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}),
                                "2013", moved),
              BatchOutcome::DatabaseFailed);
    EXPECT_EQ(moved, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()),
              (std::vector<wxString>{"01--Sea.JPG", "02--Sun.JPG", "03--Sand.JPG"}));
    EXPECT_TRUE(PictureFolderFixture::FileNames(receiving).empty());
    EXPECT_EQ(f.RowCount(), 3);
    EXPECT_EQ(f.RowCount(receivingIndex), 0);
    EXPECT_FALSE(JournalLeft());
}
