/*
 * Checks that ListFolderTree gives one listing for each real folder, naming regular files alone,
 * and that it still enters a root which is itself a link. The tests build a small tree in a
 * TempDir, and those that expect listings gather them in a map keyed by folder and compare it
 * whole, so an extra or missing entry fails.
 */
#include "platform/FolderWalk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

TEST(FolderWalk, ListsEveryFolderAndFileWithoutFollowingLinks)
{
    TempDir t;
    ASSERT_TRUE(MakeFolders(t / "a/b/.hidden"));
    ASSERT_TRUE(MakeFolders(t / "empty"));
    ASSERT_TRUE(WriteTextFile(t / "top.txt", "x"));
    ASSERT_TRUE(WriteTextFile(t / "a/b/01  Beach.JPG", "x"));
    ASSERT_TRUE(WriteTextFile(t / "a/b/.dot", "x"));
    ASSERT_TRUE(WriteTextFile(t / wxString::FromUTF8("a/b/.hidden/caf\xc3\xa9.jpg"), "x"));
    // Followed, loop would lead from a/b back to the top of the tree, and root would lead out into
    // the whole file system.
    ASSERT_EQ(symlink("../..", (t / "a/b/loop").fn_str()), 0);
    ASSERT_EQ(symlink("01  Beach.JPG", (t / "a/b/link.JPG").fn_str()), 0);
    ASSERT_EQ(symlink("/nowhere", (t / "a/dangling").fn_str()), 0);
    ASSERT_EQ(symlink("/", (t / "root").fn_str()), 0);
    ASSERT_EQ(mkfifo((t / "a/pipe").fn_str(), 0600), 0);

    std::map<wxString, std::vector<wxString>> found;
    // The root is passed without its closing slash, yet the folders below must come out as "a/"
    // and "a/b/".
    for (FolderListing& listing : ListFolderTree(t.Path().substr(0, t.Path().length() - 1))) {
        std::sort(listing.fileNames.begin(), listing.fileNames.end());
        // False when the folder was already listed, so a folder given twice fails here.
        EXPECT_TRUE(found.emplace(listing.folder.Mid(t.Path().length()), listing.fileNames).second);
    }
    const std::map<wxString, std::vector<wxString>> expected = {
        {"", {"top.txt"}},
        {"a/", {}},
        {"a/b/", {".dot", "01  Beach.JPG"}},
        {"a/b/.hidden/", {wxString::FromUTF8("caf\xc3\xa9.jpg")}},
        {"empty/", {}},
    };
    EXPECT_EQ(found, expected);
}

TEST(FolderWalk, MissingRootGivesNothing)
{
    TempDir t;
    EXPECT_TRUE(ListFolderTree(t / "missing/").empty());
}

TEST(FolderWalk, RootGivenThroughALinkIsWalked)
{
    TempDir t;
    ASSERT_TRUE(MakeFolders(t / "real/2010s"));
    ASSERT_TRUE(WriteTextFile(t / "real/2010s/a.JPG", "x"));
    ASSERT_EQ(symlink("real", (t / "master").fn_str()), 0);

    std::map<wxString, std::vector<wxString>> found;
    // The keys keep the path through the link: master/2010s/, not real/2010s/.
    for (const FolderListing& listing : ListFolderTree(t / "master/"))
        found.emplace(listing.folder, listing.fileNames);
    const std::map<wxString, std::vector<wxString>> expected = {
        {t / "master/", {}},
        {t / "master/2010s/", {"a.JPG"}},
    };
    EXPECT_EQ(found, expected);
}
