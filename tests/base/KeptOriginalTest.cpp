/*
 * Checks RecordKeptOriginal, which records the untouched copy of a picture in the "Original"
 * folder as a row of the database. One test makes the database refuse the row and looks at what is
 * left of the picture, the copy, the rows and the transaction. The other lets the row in and
 * compares it with the row a rebuild makes from the files on disk. Both call Begin first, but only
 * the successful one goes on to Commit.
 */
#include "base/KeptOriginal.h"

#include "platform/FaultPoint.h"
#include "support/PictureFolderFixture.h"
#include "support/RebuiltRows.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cerrno>
#include <string>

namespace {

// A picture changed (or still to be changed) with its untouched copy in "Original" whose row
// the database refuses: the change is undone or not made, unless the copy cannot go back.
TEST(KeptOriginal, ARefusedRowUndoesTheChange)
{
    const struct {
        const char* name;
        bool changeMade;
        bool putBackFails;
    } cases[] = {{"the change was made", true, false},
                 {"the change is still to be made", false, false},
                 {"the copy cannot go back", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFolderFixture f;
        const wxString picture = f.EventFolder() + "01  P.JPG";
        const wxString kept = f.EventFolder() + "Original/01  P.JPG";
        f.AddFile(f.EventFolder(), "01  P.JPG", "2013:07:14", -1,
                  c.changeMade ? "changed" : "untouched");
        ASSERT_TRUE(MakeFolders(f.EventFolder() + "Original/"));
        f.AddFile(f.EventFolder() + "Original/", "01  P.JPG", wxString(), -1, "untouched");
        // Created after AddFile has added the picture's row, so that it refuses just the insert
        // under test; its text must turn up in the reason.
        f.Db().ExecuteUpdate("CREATE TRIGGER Refuse BEFORE INSERT ON Files "
                             "BEGIN SELECT RAISE(ABORT, 'no room'); END");
        // An EIO at the "replace" site makes putting the copy back fail, which leaves the changed
        // picture and its copy both in place.
        if (c.putBackFails)
            SetErrorHook([](const char* site) { return std::string(site) == "replace" ? EIO : 0; });
        f.Db().Begin();
        // An empty path says that the picture has not been changed yet, so undoing only has to
        // remove the copy.
        const KeptOriginalRecord record =
            RecordKeptOriginal(f.Db(), f.Master(), kept, c.changeMade ? picture : wxString());
        SetErrorHook({});

        EXPECT_FALSE(record.Recorded);
        // Autocommit is on again, so the transaction opened above has ended although the test
        // never ended it.
        EXPECT_TRUE(f.Db().GetAutoCommit());
        EXPECT_TRUE(record.Reason.Contains("'" + kept + "' could not be recorded"))
            << record.Reason;
        EXPECT_TRUE(record.Reason.Contains("no room")) << record.Reason;
        EXPECT_EQ(record.Undone, !c.putBackFails);
        EXPECT_EQ(ReadWholeFile(picture), c.putBackFails ? "changed" : "untouched");
        // The copy may vanish only when the picture holds the untouched content again; otherwise
        // it is the last one that does.
        EXPECT_EQ(wxFileExists(kept), c.putBackFails);
        EXPECT_EQ(f.Rows(), (std::map<wxString, wxString>{{"01  P.JPG", "2013:07:14"}}));
    }
}

TEST(KeptOriginal, ItsRowIsTheRebuildsRow)
{
    PictureFolderFixture f;
    f.AddJpegPicture("01  P.JPG", "2013:07:14");
    const wxString kept = f.EventFolder() + "Original/01  P.JPG";
    ASSERT_TRUE(MakeFolders(f.EventFolder() + "Original/"));
    ASSERT_TRUE(wxCopyFile(f.EventFolder() + "01  P.JPG", kept));
    f.Db().Begin();
    const KeptOriginalRecord record = RecordKeptOriginal(f.Db(), f.Master(), kept);
    ASSERT_TRUE(record.Recorded) << record.Reason;
    f.Db().Commit();
    const wxString below = "2010s/2013/2013 07 14 Beach/Original/01  P.JPG";
    const std::map<wxString, DiskRow> rows = RecordedFileRows(f.Db(), f.Master());
    ASSERT_EQ(rows.count(below), 1u);
    EXPECT_EQ(rows.at(below), RebuiltFileRows(f.Master()).at(below));
}

} // namespace
