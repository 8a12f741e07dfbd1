/*
 * Checks how a folder is listed and walked, using real files, folders and symbolic links in a
 * temporary folder. Listing tests look at order, at the kind flags of entries and at names that
 * are not UTF-8. Walking tests hand a recording traverser to TraverseFolder and compare its log
 * with the exact expected sequence, so both the order and the absence of entries are verified.
 */
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "support/CameraCard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Records what a walk reports, and can refuse or stop at chosen folders.
class Recorder : public wxDirTraverser {
public:
    std::vector<wxString> events;
    // An empty string switches the matching rule off. Otherwise each is compared with the end of
    // the folder's path.
    wxString ignore, stopAt;

    wxDirTraverseResult OnFile(const wxString& name) override
    {
        events.push_back("F " + name);
        return wxDIR_CONTINUE;
    }
    wxDirTraverseResult OnDir(const wxString& name) override
    {
        // Logged before the decision, so a folder that is ignored or stopped at still appears in
        // the events.
        events.push_back("D " + name);
        // Every string ends with the empty string, so without the second test an unset stopAt
        // would end the walk at the first folder.
        if (name.EndsWith(stopAt) && !stopAt.empty())
            return wxDIR_STOP;
        return !ignore.empty() && name.EndsWith(ignore) ? wxDIR_IGNORE : wxDIR_CONTINUE;
    }
};

// Takes the existing target first and the new link second, as symlink does.
void Link(const wxString& target, const wxString& link)
{
    ASSERT_EQ(symlink(target.fn_str(), link.fn_str()), 0);
}

} // namespace

// Code point order puts "B.jpg" (U+0042) before "b.jpg" (U+0062) and "é.jpg" (U+00E9) last,
// whatever the locale would prefer.
TEST(DirectoryListing, EntriesAreSortedByCodePointWithTheirKinds)
{
    TempDir dir;
    WriteTextFile(dir / "b.jpg", "x");
    WriteTextFile(dir / "B.jpg", "x");
    WriteTextFile(dir / ".hidden", "x");
    WriteTextFile(dir / wxString::FromUTF8("é.jpg"), "x");
    MakeFolders(dir / "sub");
    Link(dir / "sub", dir / "to-sub");
    Link(dir / "b.jpg", dir / "to-b");
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(ListDirectory(dir.Path(), entries));
    std::vector<wxString> names;
    for (const DirectoryEntry& e : entries)
        names.push_back(e.name);
    const std::vector<wxString> expected = {".hidden", "B.jpg", "b.jpg", "sub", "to-b", "to-sub",
                                            wxString::FromUTF8("é.jpg")};
    EXPECT_EQ(names, expected);
    // Indexes 3 to 5 are "sub", "to-b" and "to-sub". A link takes isFolder from its target, while
    // isLink describes the entry itself, so a linked folder has both set.
    EXPECT_TRUE(entries[3].isFolder);
    EXPECT_FALSE(entries[3].isLink);
    EXPECT_FALSE(entries[4].isFolder);
    EXPECT_TRUE(entries[4].isLink);
    EXPECT_TRUE(entries[5].isFolder);
    EXPECT_TRUE(entries[5].isLink);
    EXPECT_FALSE(ListDirectory(dir / "missing", entries));
}

TEST(DirectoryListing, ANameThatIsNotUtf8IsListedAndReadAsLatin1)
{
    TempDir dir;
    ASSERT_FALSE(WriteLatin1NamedFile(StripTrailingSeparator(dir.Path()), "picture").empty());
    WriteTextFile(dir / wxString::FromUTF8("été.JPG"), "utf8");

    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(ListDirectory(dir.Path(), entries));
    ASSERT_EQ(entries.size(), 2u);
    // The stray name starts with "I", which sorts before "é", so it comes first.
    const DirectoryEntry& stray = entries[0];
    EXPECT_TRUE(stray.misencoded);
    EXPECT_FALSE(stray.isFolder);
    EXPECT_EQ(ReadableFileName(stray.name), wxString::FromUTF8("IMG_été.JPG"));
    EXPECT_FALSE(entries[1].misencoded);
    EXPECT_EQ(ReadableFileName(entries[1].name), wxString::FromUTF8("été.JPG"));
    EXPECT_EQ(ReadableFileName("IMG_0001.JPG"), "IMG_0001.JPG");
}

// In each folder the subfolders are walked to their end before its own files are reported, hence
// "a/inner/x" before "a/y".
TEST(DirectoryListing, WalkGivesFoldersBeforeFilesAndNeverFollowsLinkedFolders)
{
    TempDir dir;
    MakeFolders(dir / "a/inner");
    MakeFolders(dir / ".h");
    WriteTextFile(dir / "a/inner/x", "x");
    WriteTextFile(dir / "a/y", "y");
    WriteTextFile(dir / "z", "z");
    // This link leads back to the root, so following it would repeat the tree inside itself. It is
    // not reported as a file or a folder either.
    Link(dir.Path(), dir / "a/loop");
    Recorder recorder;
    const size_t count = TraverseFolder(dir.Path(), recorder);
    const wxString root = dir.Path();
    const std::vector<wxString> expected = {
        "D " + root + ".h", "D " + root + "a", "D " + root + "a/inner", "F " + root + "a/inner/x",
        "F " + root + "a/y", "F " + root + "z"};
    EXPECT_EQ(recorder.events, expected);
    // The returned count covers folders and files together, here three of each.
    EXPECT_EQ(count, expected.size());
}

// Ignoring "a" skips only what lies below it, and its sibling "b" is still walked. Stopping at
// "a/inner" ends the whole walk, so neither the file inside it nor "b" is reported.
TEST(DirectoryListing, WalkHonoursIgnoreAndStop)
{
    TempDir dir;
    MakeFolders(dir / "a/inner");
    MakeFolders(dir / "b");
    WriteTextFile(dir / "a/inner/x", "x");
    WriteTextFile(dir / "b/y", "y");
    Recorder skip;
    // The leading slash makes the match cover the whole folder name and not just its last letter.
    skip.ignore = "/a";
    TraverseFolder(dir.Path(), skip);
    const std::vector<wxString> skipped = {"D " + dir / "a", "D " + dir / "b", "F " + dir / "b/y"};
    EXPECT_EQ(skip.events, skipped);

    Recorder stop;
    stop.stopAt = "/inner";
    TraverseFolder(dir.Path(), stop);
    const std::vector<wxString> stopped = {"D " + dir / "a", "D " + dir / "a/inner"};
    EXPECT_EQ(stop.events, stopped);
}
