/*
 * Checks the counting of pictures per type, from choosing a scope by folder to the totals in files
 * and bytes. The fixture fills a temporary master folder and a database beside each other: records
 * are what is counted, and the disk supplies the sizes. Counting runs either in one call with
 * progress reports or in timed steps that continue where the last one ended. Database errors leave
 * as exceptions.
 */
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "search/CollectionCount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

TEST(CollectionCount, TheChosenFolderGivesTheScope)
{
    // A decade folder gives ten years and a year folder gives one: "2010s" is 2010 to 2019. The
    // master folder itself, anything deeper than a year, and names that are not a proper decade
    // fall back to counting everything.
    const wxString master = "/p/";
    const struct {
        const char* folder;
        bool all;
        long first, last;
    } cases[] = {
        {"", true, 0, 0},
        {"/p/", true, 0, 0},
        {"/p", true, 0, 0},
        {"/p/2010s/", false, 2010, 2019},
        {"/p/2010s", false, 2010, 2019},
        {"/p/2010s/2019/", false, 2019, 2019},
        {"/p/2010s/2019/2019 05 01 Trip/", true, 0, 0},
        {"/p/2010s/2019/2019 05 01 Trip/NEF/", true, 0, 0},
        {"/p/201s/", true, 0, 0},
        {"/p/2010x/", true, 0, 0},
    };
    for (const auto& c : cases) {
        const CountScope scope = ScopeOfFolder(c.folder, master);
        EXPECT_EQ(scope.all, c.all) << c.folder;
        // The years have no meaning when everything is counted, so the zeros in those rows are not
        // compared.
        if (!c.all) {
            EXPECT_EQ(scope.firstYear, c.first) << c.folder;
            EXPECT_EQ(scope.lastYear, c.last) << c.folder;
        }
    }
}

TEST(CollectionCount, TimesAreWrittenWithThePluralOfTheLanguage)
{
    EXPECT_EQ(FormatCountTime(1, true), "1 second");
    EXPECT_EQ(FormatCountTime(3, true), "3 seconds");
    // With the flag off, the singular form is used for every number shown here.
    EXPECT_EQ(FormatCountTime(3, false), "3 second");
}

class CollectionCountTest : public ::testing::Test {
protected:
    // Sets up six records in three folders. Four are JPG once the case is ignored, and one of
    // those has no file; "mov" is stored in lower case so that the upper-casing is put to the
    // test.
    void SetUp() override
    {
        OpenPictureDatabase(db, DatabasePathOf(master.Path()));
        bool moved = false;
        ASSERT_TRUE(CheckDatabaseTables(db, moved));
        Folder("2010s/2012/2012 01 01 Snow/", "2012", {{"01--A.JPG", "JPG", 5}, {"02--B.jpg", "jpg", 7}});
        Folder("2010s/2019/2019 05 01 Trip/", "2019",
               {{"01--C.JPG", "JPG", 11}, {"02--D.NEF", "NEF", 13}, {"03--Gone.JPG", "JPG", -1}});
        Folder("2000s/2005/2005 06 06 Zoo/", "2005", {{"01--E.MOV", "mov", 17}});
    }
    struct File {
        const char* name;
        const char* type;
        int size; // -1: no file on disk
    };
    // Makes the folder and its record first, because each file record needs the index of its
    // folder. The relative path must end in a separator, as file names are appended to it
    // directly.
    void Folder(const wxString& relative, const wxString& year, std::vector<File> files)
    {
        const wxString path = master / relative;
        ASSERT_TRUE(MakeFolders(path));
        const int index = InsertFolderRecord(db, master.Path(), path);
        ASSERT_GT(index, 0);
        for (const File& f : files) {
            if (f.size >= 0) {
                ASSERT_TRUE(WriteTextFile(path + f.name, std::string(static_cast<size_t>(f.size), 'x')));
            }
            ASSERT_TRUE(InsertFileRecord(db, year, f.name, f.type, "2012:01:01 10:00:00", index));
        }
    }
    // The pointer leads into the count that was passed in and is valid only as long as that count
    // lives and its list is unchanged. A type that does not occur gives nullptr.
    const TypeCount* Type(const CollectionCount& count, const char* type)
    {
        for (const TypeCount& t : count.types)
            if (t.type == type)
                return &t;
        return nullptr;
    }

    // Declared before the database so that it is destroyed after it, and the database object is
    // gone before its folder is.
    TempDir master;
    wxSQLite3Database db;
};

TEST_F(CollectionCountTest, CountsPerUpperCasedTypeWithSizes)
{
    std::vector<long> progress;
    // Packs both numbers into one: 13, 23 and 33 are 1, 2 and 3 of 3. The report comes once per
    // folder, not once per file.
    const CollectionCount all =
        CountCollection(db, master.Path(), CountScope{}, true,
                        [&](long done, long total) { progress.push_back(done * 10 + total); });
    EXPECT_EQ(progress, (std::vector<long>{13, 23, 33}));
    ASSERT_EQ(all.types[0].type, "JPG");
    EXPECT_EQ(all.types[0].files, 4);
    // The missing file adds nothing.
    EXPECT_EQ(all.types[0].bytes, 5 + 7 + 11);
    EXPECT_EQ(all.missingFiles, 1);
    ASSERT_NE(Type(all, "NEF"), nullptr);
    EXPECT_EQ(Type(all, "NEF")->bytes, 13);
    ASSERT_NE(Type(all, "MOV"), nullptr);
    EXPECT_EQ(all.types.size(), 3u);
}

TEST_F(CollectionCountTest, ADecadeOrAYearLimitsTheCount)
{
    // The last argument turns off measuring, so the bytes stay 0 for types that do have files.
    const CollectionCount decade =
        CountCollection(db, master.Path(), ScopeOfFolder(master / "2000s", master.Path()), false);
    EXPECT_EQ(decade.folders, 1);
    // "JPG" heads the list even when the scope holds none.
    ASSERT_EQ(decade.types.size(), 2u);
    EXPECT_EQ(decade.types[0].type, "JPG");
    EXPECT_EQ(decade.types[0].files, 0);
    EXPECT_EQ(decade.types[1].type, "MOV");
    EXPECT_EQ(decade.types[0].bytes, 0);

    const CollectionCount year =
        CountCollection(db, master.Path(), ScopeOfFolder(master / "2010s/2019/", master.Path()), false);
    EXPECT_EQ(year.folders, 1);
    EXPECT_EQ(year.types[0].files, 2);
    // The year holds two JPG records, one of them without a file. Without measuring the disk is
    // not consulted, so the absent file counts as a picture and not as missing.
    EXPECT_EQ(year.missingFiles, 0);
}

TEST_F(CollectionCountTest, NamesAreMeasuredAsStoredAndUnsafeNamesCountAsMissing)
{
    const wxString folder = master / wxString::FromUTF8("2020s/2021/2021 03 03 Été/");
    ASSERT_TRUE(MakeFolders(folder + "sub"));
    ASSERT_TRUE(
        WriteTextFile(folder + wxString::FromUTF8("01--Crème brûlée.JPG"), std::string(19, 'x')));
    // This file really exists, so its record is counted as missing because of the separator in its
    // name and not because nothing is there.
    ASSERT_TRUE(WriteTextFile(folder + "sub/x.JPG", "xyz"));
    const int index = InsertFolderRecord(db, master.Path(), folder);
    ASSERT_GT(index, 0);
    for (const char* name : {"01--Crème brûlée.JPG", "sub/x.JPG", "..", ".", "sub/Ü.JPG"})
        ASSERT_TRUE(InsertFileRecord(db, "2021", wxString::FromUTF8(name), "JPG", "", index));

    const CollectionCount all = CountCollection(db, master.Path(), CountScope{}, true);
    // Every record counts as a file, whatever its name: four from the fixture and five from here.
    // Only the 19 bytes of the one plain name are added, and the other four join the fixture's
    // missing file.
    EXPECT_EQ(all.types[0].files, 4 + 5);
    EXPECT_EQ(all.types[0].bytes, 5 + 7 + 11 + 19);
    EXPECT_EQ(all.missingFiles, 1 + 4);
}

TEST_F(CollectionCountTest, AStepEndsAfterItsTimeAndLeavesTheCallersTransactionOpen)
{
    CollectionCounter counter(db, master.Path(), CountScope{}, false);
    int counted = 0;
    // The deadline has already passed when the step begins, yet one folder is still counted. That
    // way repeated steps reach the end however short their time is.
    EXPECT_FALSE(counter.Step(10, std::chrono::steady_clock::now(), [&] { ++counted; }));
    EXPECT_EQ(counter.Done(), 1);
    EXPECT_EQ(counted, 1);
    // Auto-commit being on means that the step left no transaction of its own open between calls.
    EXPECT_TRUE(db.GetAutoCommit());

    // Here the caller already has a transaction, and the step must work inside it without ending
    // it; auto-commit stays off until the rollback.
    db.Begin();
    EXPECT_TRUE(counter.Step(10));
    EXPECT_FALSE(db.GetAutoCommit());
    db.Rollback();
    // The total spans both steps, so the folder counted first was neither lost nor counted twice.
    EXPECT_EQ(counter.Result().types[0].files, 4);
}

TEST_F(CollectionCountTest, ADatabaseFailureIsThrown)
{
    // Without the table the query fails, and the exception must reach the caller instead of
    // turning into a count of zero.
    db.ExecuteUpdate("DROP TABLE Files");
    EXPECT_THROW(CountCollection(db, master.Path(), CountScope{}, true), wxSQLite3Exception);
}

} // namespace
