#include "filechanges/FileRenameBatch.h"

#include "base/PictureDatabase.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <array>

namespace {

struct BatchCase {
    const char* name;
    std::vector<std::string> files;                  // present before, content = name
    std::vector<std::array<const char*, 4>> renames; // from, to, temporary ("" none), "o" optional
    bool succeeds;
    std::vector<std::pair<std::string, std::string>> after; // name -> content
};

} // namespace

TEST(FileRenameBatch, RenamesWithoutReplacingAndPutsBackWhole)
{
    const std::vector<BatchCase> cases = {
        {"swap through a temporary name that is taken",
         {"a", "b", "t"},
         {{{"a", "b", "t", ""}}, {{"b", "a", "u", ""}}},
         true,
         {{"a", "b"}, {"b", "a"}, {"t", "t"}}},
        {"three in a cycle",
         {"a", "b", "c"},
         {{{"a", "b", "ta", ""}}, {{"b", "c", "tb", ""}}, {{"c", "a", "tc", ""}}},
         true,
         {{"a", "c"}, {"b", "a"}, {"c", "b"}}},
        {"a chain needs no temporary name",
         {"a", "b"},
         {{{"a", "b", "b", ""}}, {{"b", "c", "c", ""}}},
         true,
         {{"b", "a"}, {"c", "b"}}},
        {"a taken target stops everything",
         {"a", "b", "x"},
         {{{"a", "y", "", ""}}, {{"b", "x", "", ""}}},
         false,
         {{"a", "a"}, {"b", "b"}, {"x", "x"}}},
        {"a taken target in an ordered batch stops everything",
         {"a", "b", "c", "x"},
         {{{"a", "b", "ta", ""}}, {{"b", "a", "tb", ""}}, {{"c", "x", "tc", ""}}},
         false,
         {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"x", "x"}}},
        {"an optional rename that fails is skipped",
         {"a", "b", "x"},
         {{{"a", "y", "", ""}}, {{"b", "x", "", "o"}}},
         true,
         {{"y", "a"}, {"b", "b"}, {"x", "x"}}},
        {"a missing file stops everything",
         {"a"},
         {{{"a", "b", "", ""}}, {{"gone", "c", "", ""}}},
         false,
         {{"a", "a"}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const std::string& f : c.files)
            ASSERT_TRUE(WriteTextFile(dir / f, f));
        FileRenameBatch batch;
        for (const auto& r : c.renames)
            batch.Add({dir / r[0], dir / r[1], *r[2] ? dir / r[2] : wxString(), *r[3] == 'o'});
        EXPECT_EQ(batch.Run(), c.succeeds);
        std::vector<wxString> expectedNames;
        for (const auto& [name, content] : c.after) {
            expectedNames.push_back(name);
            EXPECT_EQ(ReadWholeFile(dir / name), content) << name;
        }
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(PictureFolderFixture::FileNames(dir.Path()), expectedNames);
        EXPECT_TRUE(batch.NotPutBack().empty());
    }
}

// A batch whose database work fails after another program took a file's old name: the file
// cannot go back, and the user is told which one keeps its new name.
TEST(FileRenameBatch, FilesThatCannotGoBackAreToldByTheNamesTheyKeep)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "a", "a"));
    ASSERT_TRUE(WriteTextFile(dir / "b", "b"));
    wxSQLite3Database db;
    db.Open(dir / "test.db");
    FileRenameBatch batch;
    batch.Add({dir / "a", dir / "a2", wxString(), false});
    batch.Add({dir / "b", dir / "b2", wxString(), false});
    MessageRecorder messages;
    const BatchOutcome outcome = RunBatchWithRows(db, batch, [&dir] {
        WriteTextFile(dir / "a", "someone else's file");
        return false;
    });
    EXPECT_EQ(outcome, BatchOutcome::DatabaseFailed);
    EXPECT_EQ(ReadWholeFile(dir / "a"), "someone else's file");
    EXPECT_EQ(ReadWholeFile(dir / "a2"), "a");
    EXPECT_EQ(ReadWholeFile(dir / "b"), "b");
    EXPECT_EQ(batch.NotPutBack(), std::vector<wxString>{dir / "a2"});
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "These files could not get their former names back and keep "
                                   "the names they have now:\n" + dir / "a2");

    // Everything put back: nothing to tell.
    messages.Clear();
    FileRenameBatch clean;
    clean.Add({dir / "b", dir / "b3", wxString(), false});
    EXPECT_EQ(RunBatchWithRows(db, clean, [] { return false; }), BatchOutcome::DatabaseFailed);
    EXPECT_EQ(ReadWholeFile(dir / "b"), "b");
    EXPECT_TRUE(messages.Texts().empty());
}
