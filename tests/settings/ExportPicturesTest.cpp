/*
 * Exercises PlanExportItem, which turns a picture's path and a layout into a sub-folder and a file
 * name, and ExportPicture, which copies such an item below a destination. The planning test
 * creates none of the paths it names; the fixture tests use real source and destination folders
 * and read the destination back after the copy. Later tests go through failure: names and links
 * that lead elsewhere, a file in the way, system calls made to fail, and a child process killed in
 * mid-copy. That last one hands ExportPicture an ExportRun, which the other tests leave out.
 */
#include "platform/FaultPoint.h"
#include "platform/Paths.h"
#include "settings/ExportPictures.h"
#include "support/KillChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cerrno>
#include <unistd.h>

namespace {

// One row of the planning table: the input path and layout, then the two parts the plan must give.
// An empty subFolder means that the copy goes straight into the destination.
struct LayoutCase {
    const char* source; // below the master folder
    ExportLayout layout;
    const char* subFolder;
    const char* fileName;
};

TEST(ExportPictures, EachLayoutPlacesTheCopyAsItsNameSays)
{
    const wxString master = "/pictures/";
    const LayoutCase cases[] = {
        {"2010s/2013/2013 07 14 Beach/01--Ann.JPG", ExportLayout::FolderOfItsOwn,
         "2013 07 14 Beach", "01--Ann.JPG"},
        {"2010s/2013/2013 07 14 Beach/01--Ann.JPG", ExportLayout::TreeStructure,
         "2013 07 14 Beach", "01--Ann.JPG"},
        {"2010s/2013/2013 07 14 Beach/01--Ann.JPG", ExportLayout::NoStructure, "",
         "2013 07 14 Beach--01--Ann.JPG"},
        // A picture of a type sub-folder belongs to its event folder.
        {"2010s/2013/2013 07 14 Beach/NEF/01--Ann.NEF", ExportLayout::TreeStructure,
         "2013 07 14 Beach", "01--Ann.NEF"},
        {"2010s/2013/2013 07 14 Beach/NEF/01--Ann.NEF", ExportLayout::NoStructure, "",
         "2013 07 14 Beach--01--Ann.NEF"},
        // A folder name with a full stop is kept whole.
        {"2000s/2004/2004 St. Louis/3  Zoo.JPG", ExportLayout::NoStructure, "",
         "2004 St. Louis--3  Zoo.JPG"},
    };
    for (const LayoutCase& c : cases) {
        // The folder name handed in is the same for all rows. The St. Louis row therefore shows
        // that NoStructure takes its prefix from the picture's own path: the result begins with
        // "2004 St. Louis--", not with "2013 07 14 Beach--".
        const ExportItem item = PlanExportItem(master + c.source, c.layout, "2013 07 14 Beach", master);
        EXPECT_EQ(item.Source, master + c.source);
        EXPECT_EQ(item.SubFolder, c.subFolder) << c.source;
        EXPECT_EQ(item.FileName, c.fileName) << c.source;
    }
    // Outside the master folder (a remote collection) the holding folder names the group.
    EXPECT_EQ(EventFolderOfPicture("/remote/2013 Trip/01--A.JPG", master), "2013 Trip");
}

// Gives each test one small picture in an event folder and an empty destination. The member order
// matters: picture is built from source, so source has to be declared before it.
class ExportPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeFolders(source / "2010s/2013/2013 07 14 Beach"));
        ASSERT_TRUE(WriteTextFile(picture, "picture bytes"));
    }
    // Builds the item by hand, without PlanExportItem, so that a test can pass names the planner
    // might not produce, such as "..".
    ExportItem Item(const wxString& sub, const wxString& name) { return {picture, sub, name}; }

    TempDir source;
    TempDir destination;
    wxString picture = source / "2010s/2013/2013 07 14 Beach/01--Ann.JPG";
};

TEST_F(ExportPictureTest, CopiesIntoANewSubFolderAndIntoAnExistingOne)
{
    EXPECT_EQ(ExportPicture(Item("2013 07 14 Beach", "01--Ann.JPG"), destination.Path()),
              ExportResult::Copied);
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach/01--Ann.JPG"), "picture bytes");
    // The sub-folder now exists from the first copy, so this call takes the other path: the folder
    // is used as it stands and its presence is no error.
    EXPECT_EQ(ExportPicture(Item("2013 07 14 Beach", "02--Ann.JPG"), destination.Path()),
              ExportResult::Copied);
    EXPECT_EQ(ExportPicture(Item("", "flat.JPG"), destination.Path()), ExportResult::Copied);
    EXPECT_EQ(ReadWholeFile(destination / "flat.JPG"), "picture bytes");
}

TEST_F(ExportPictureTest, TheEmailViewExportsIntoTheFolderItsFieldNames)
{
    const wxString email = source / "2010s/2013/2013 07 14 Beach/Email/01--Ann.JPG";
    ASSERT_TRUE(MakeFolders(ParentFolder(email)));
    ASSERT_TRUE(WriteTextFile(email, "reduced"));
    // The folder name given here has two levels and must come back whole as SubFolder, although
    // the picture itself lies in an Email folder below its event folder.
    const ExportItem item = PlanExportItem(email, ExportLayout::FolderOfItsOwn,
                                           "2013 07 14 Beach/Email", source.Path());
    EXPECT_EQ(item.SubFolder, "2013 07 14 Beach/Email");
    EXPECT_EQ(ExportPicture(item, destination.Path()), ExportResult::Copied);
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach/Email/01--Ann.JPG"), "reduced");
    // The event folder is there now: its Email folder takes the next picture.
    EXPECT_EQ(ExportPicture({email, "2013 07 14 Beach/Email", "02--Ann.JPG"}, destination.Path()),
              ExportResult::Copied);
}

TEST_F(ExportPictureTest, ADestinationReachedThroughALinkTakesTheCopies)
{
    TempDir links;
    const wxString exports = links / "Exports";
    // The destination itself may be a link, in contrast to a link met below it, which
    // NothingIsWrittenOutsideTheDestination expects to be refused.
    ASSERT_EQ(symlink(destination.Path().fn_str(), exports.fn_str()), 0);
    EXPECT_EQ(ExportPicture(Item("2013 07 14 Beach", "01--Ann.JPG"), exports),
              ExportResult::Copied);
    // A trailing slash on the link must make no difference; the flat copy lands beside the
    // sub-folder of the first one.
    EXPECT_EQ(ExportPicture(Item("", "flat.JPG"), exports + "/"), ExportResult::Copied);
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach/01--Ann.JPG"), "picture bytes");
    EXPECT_EQ(ReadWholeFile(destination / "flat.JPG"), "picture bytes");
    EXPECT_TRUE(FinishExport(exports));
    // A link to a file is no destination.
    ASSERT_EQ(symlink(picture.fn_str(), (links / "file").fn_str()), 0);
    EXPECT_EQ(ExportPicture(Item("", "x.JPG"), links / "file"), ExportResult::Failed);
}

TEST_F(ExportPictureTest, AnExistingFileIsLeftByteIdentical)
{
    // The older content differs from "picture bytes", so reading it back tells a refused copy from
    // one that replaced the file.
    ASSERT_TRUE(WriteTextFile(destination / "01--Ann.JPG", "older copy"));
    EXPECT_EQ(ExportPicture(Item("", "01--Ann.JPG"), destination.Path()), ExportResult::Failed);
    EXPECT_EQ(ReadWholeFile(destination / "01--Ann.JPG"), "older copy");
}

TEST_F(ExportPictureTest, NothingIsWrittenOutsideTheDestination)
{
    // Stands for a place the export has no business in. It must still be empty after the attempts
    // that go through a link.
    TempDir outside;
    // A symbolic link where the sub-folder would go is not followed.
    ASSERT_EQ(symlink(outside.Path().fn_str(), (destination / "2013 07 14 Beach").fn_str()), 0);
    EXPECT_EQ(ExportPicture(Item("2013 07 14 Beach", "01--Ann.JPG"), destination.Path()),
              ExportResult::Failed);
    EXPECT_TRUE(SortedFolderEntries(outside.Path()).empty());
    // Each bad name is tried once as the sub-folder and once as the file name. "a/.." is among
    // them because it resolves to the destination itself and yet contains a step upwards.
    for (const wxString& bad : {wxString(".."), wxString("."), wxString("a/.."),
                                wxString("../b"), wxString("/")}) {
        EXPECT_EQ(ExportPicture(Item(bad, "x.JPG"), destination.Path()), ExportResult::Failed)
            << bad;
        EXPECT_EQ(ExportPicture(Item("", bad), destination.Path()), ExportResult::Failed) << bad;
    }
    // A file name is one path component; a slash in it would bring in a folder that SubFolder did
    // not name.
    EXPECT_EQ(ExportPicture(Item("", "a/b"), destination.Path()), ExportResult::Failed);
    // Nor is a link at a deeper level of the sub-folder.
    ASSERT_TRUE(MakeFolders(destination / "2013 07 15 Hills"));
    ASSERT_EQ(symlink(outside.Path().fn_str(), (destination / "2013 07 15 Hills/Email").fn_str()),
              0);
    EXPECT_EQ(ExportPicture(Item("2013 07 15 Hills/Email", "01--Ann.JPG"), destination.Path()),
              ExportResult::Failed);
    EXPECT_TRUE(SortedFolderEntries(outside.Path()).empty());
    // An empty destination must fail too, and not be taken as the root or the current folder.
    EXPECT_EQ(ExportPicture(Item("", "x.JPG"), wxString()), ExportResult::Failed);
    // The two entries are those the test made: the link "2013 07 14 Beach" and the folder "2013 07
    // 15 Hills". A third would be something left behind by one of the failed calls.
    EXPECT_EQ(SortedFolderEntries(destination.Path()).size(), 2u);
}

TEST_F(ExportPictureTest, AFileInTheWayOfTheSubFolderFailsAndAMissingSourceIsToldApart)
{
    ASSERT_TRUE(WriteTextFile(destination / "2013 07 14 Beach", "a file"));
    EXPECT_EQ(ExportPicture(Item("2013 07 14 Beach", "01--Ann.JPG"), destination.Path()),
              ExportResult::Failed);
    EXPECT_EQ(ReadWholeFile(destination / "2013 07 14 Beach"), "a file");
    // Nothing blocks the destination for this item, so the result can only come from the absent
    // source. Callers can tell this case from Failed.
    const ExportItem missing{source / "gone.JPG", "", "gone.JPG"};
    EXPECT_EQ(ExportPicture(missing, destination.Path()), ExportResult::MissingSource);
}

} // namespace

TEST_F(ExportPictureTest, AFailedCopyOrFolderGivesTheSystemsCause)
{
    struct Case {
        const char* site;
        const char* subFolder;
    };
    // The "write" row has no sub-folder, so the copy itself fails. The "mkdir" row needs a new
    // folder, so the failure comes before there is a place to copy to.
    for (const Case& c : {Case{"write", ""}, Case{"mkdir", "2013 07 14 Beach"}}) {
        FailPlatformCall(c.site, 1, ENOSPC);
        int error = 0;
        EXPECT_EQ(ExportPicture(Item(c.subFolder, "01--Ann.JPG"), destination.Path(), &error),
                  ExportResult::Failed)
            << c.site;
        // Takes the injected failure away before the folder is listed and before the next row sets
        // its own.
        SetErrorHook({});
        EXPECT_EQ(error, ENOSPC) << c.site;
        // An empty listing proves that the failed write left neither a partial file nor a
        // temporary one, and that the failed mkdir left no folder.
        EXPECT_TRUE(SortedFolderEntries(destination.Path()).empty()) << c.site;
    }
}

// An export killed while a copy is on its way leaves that copy under its hidden name; the next
// export into that folder removes it, and nothing else.
TEST_F(ExportPictureTest, TheNextExportIntoAFolderRemovesTheCopyAKilledOneLeft)
{
    // Ends in a slash because file names are appended to it directly further down.
    const wxString beach = destination / "2013 07 14 Beach/";
    // The kill has to hit a separate process, or it would end the test program. The child works on
    // the same destination folder, so what it leaves can be examined here afterwards.
    const ChildEnd end = RunInChild([&] {
        KillAtFaultPoint("copy.written", 1);
        ExportRun run;
        ExportPicture(Item("2013 07 14 Beach", "01--Ann.JPG"), destination.Path(), nullptr, &run);
    });
    ASSERT_TRUE(end.killed);
    // The hidden name is the sole entry: the copy had not yet received its final name when the
    // process ended, so no half-written "01--Ann.JPG" can be mistaken for a finished one.
    ASSERT_EQ(SortedFolderEntries(beach), std::vector<wxString>{".K~01--Ann.JPG"});
    // The user's own hidden file, and the same leftover in a folder this export does not use.
    ASSERT_TRUE(WriteTextFile(beach + ".keep", "mine"));
    // A leftover with the very same name in another folder shows that the clean-up is tied to the
    // folder being exported into and does not search the whole destination.
    ASSERT_TRUE(MakeFolders(destination / "Other"));
    ASSERT_TRUE(WriteTextFile(destination / "Other/.K~01--Ann.JPG", "half"));

    // A fresh run, as a new export would have. The picture exported now is "02--Ann.JPG", so the
    // leftover of "01--Ann.JPG" must go because of its kind of name, not because the same copy is
    // made again.
    ExportRun run;
    EXPECT_EQ(ExportPicture(Item("2013 07 14 Beach", "02--Ann.JPG"), destination.Path(), nullptr,
                            &run),
              ExportResult::Copied);
    EXPECT_EQ(SortedFolderEntries(beach), (std::vector<wxString>{".keep", "02--Ann.JPG"}));
    EXPECT_EQ(ReadWholeFile(destination / "Other/.K~01--Ann.JPG"), "half");
}
