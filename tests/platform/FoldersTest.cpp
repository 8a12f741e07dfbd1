/*
 * Checks that making folders, asking for a status, listing, moving trees and writing through
 * descriptors give the right result and pass on the system's error code. Obstacles are real ones
 * in a TempDir where they can be set up; elsewhere FailPlatformCall makes a named system call fail
 * with a chosen code. Such a fault is cleared with SetErrorHook({}) right after the call under
 * test, so that the checks and later calls run without it.
 */
#include "platform/DirectoryListing.h"
#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "support/KillChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

TEST(Folders, MakingAFolderTellsWhatStandsInTheWay)
{
    TempDir dir;
    int error = 0;
    EXPECT_TRUE(MakeFolder(dir / "a"));
    EXPECT_TRUE(MakeFolder(dir / "a/"));
    // With false as third argument a folder already there is an error; by default, as in the two
    // calls above, it counts as success.
    EXPECT_FALSE(MakeFolder(dir / "a", &error, false));
    EXPECT_EQ(error, EEXIST);
    ASSERT_TRUE(WriteTextFile(dir / "file", "x"));
    EXPECT_FALSE(MakeFolder(dir / "file", &error));
    EXPECT_EQ(error, EEXIST);
    // MakeFolder makes the last step only, so a missing parent gives ENOENT. MakeFolderPath below
    // makes the parents too.
    EXPECT_FALSE(MakeFolder(dir / "missing/b", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(MakeFolderPath(dir / "missing/b/c/"));
    EXPECT_TRUE(IsRealFolder(dir / "missing/b/c"));
    // A file on the way stops the path with the system's answer.
    EXPECT_FALSE(MakeFolderPath(dir / "file/d/e", &error));
    EXPECT_EQ(error, ENOTDIR);
    // A full disk cannot be had in a TempDir, so mkdir is made to answer ENOSPC. The code must
    // come through unchanged and no folder may appear.
    FailPlatformCall("mkdir", 1, ENOSPC);
    EXPECT_FALSE(MakeFolder(dir / "full", &error));
    SetErrorHook({});
    EXPECT_EQ(error, ENOSPC);
    EXPECT_FALSE(PathExists(dir / "full"));
}

TEST(Folders, StatusTellsKindsWithoutFollowingLinksUnlessAsked)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "file", "12345"));
    ASSERT_TRUE(MakeFolders(dir / "folder"));
    ASSERT_EQ(symlink((dir / "folder").fn_str(), (dir / "link").fn_str()), 0);
    ASSERT_EQ(symlink((dir / "nowhere").fn_str(), (dir / "dangling").fn_str()), 0);
    struct Case {
        const char* name;
        FileKind kind;
        FileKind followed;
    };
    // The second column is the answer for the entry itself, the third the answer when links are
    // followed. The dangling link shows the difference: Link by itself, Missing when followed.
    const Case cases[] = {{"file", FileKind::File, FileKind::File},
                          {"folder/", FileKind::Folder, FileKind::Folder},
                          {"link", FileKind::Link, FileKind::Folder},
                          {"dangling", FileKind::Link, FileKind::Missing},
                          {"missing", FileKind::Missing, FileKind::Missing}};
    for (const Case& c : cases) {
        EXPECT_EQ(KindOf(dir / c.name), c.kind) << c.name;
        EXPECT_EQ(KindOf(dir / c.name, true), c.followed) << c.name;
    }
    PathStatus status;
    ASSERT_TRUE(StatusOf(dir / "file", status));
    EXPECT_EQ(status.size, 5);
    EXPECT_TRUE(status.ownedByUser);
    int error = 0;
    EXPECT_FALSE(StatusOf(dir / "missing", status, false, &error));
    EXPECT_EQ(error, ENOENT);
    // A closing slash does not make another entry, but a link is an entry of its own even when it
    // leads to the same folder.
    EXPECT_TRUE(IsSameEntry(dir / "folder", dir / "folder/"));
    EXPECT_FALSE(IsSameEntry(dir / "folder", dir / "link"));
}

TEST(Folders, SubFoldersAreRealFoldersHiddenOnesIncluded)
{
    TempDir dir;
    EXPECT_FALSE(HasSubFolders(dir.Path()));
    ASSERT_TRUE(WriteTextFile(dir / "file", ""));
    // The link leads to a folder, yet it must not count as one.
    ASSERT_EQ(symlink("/", (dir / "link").fn_str()), 0);
    EXPECT_FALSE(HasSubFolders(dir.Path()));
    ASSERT_TRUE(MakeFolders(dir / ".hidden"));
    EXPECT_TRUE(HasSubFolders(dir.Path()));
    // A folder that cannot be read answers like one without subfolders; the caller gets no error
    // from this function.
    EXPECT_FALSE(HasSubFolders(dir / "missing"));
    int error = 0;
    std::vector<DirectoryEntry> entries;
    EXPECT_FALSE(ListDirectory(dir / "file", entries, false, &error));
    EXPECT_EQ(error, ENOTDIR);
}

TEST(Folders, ATreeMovesWholeWithEveryEntryTold)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolders(dir / "from/MOV/deep"));
    ASSERT_TRUE(WriteTextFile(dir / "from/a.JPG", "a"));
    ASSERT_TRUE(WriteTextFile(dir / "from/.hidden", "h"));
    ASSERT_TRUE(WriteTextFile(dir / "from/MOV/deep/b.MOV", "b"));
    // The link must arrive as a link, not as a copy of a.JPG.
    ASSERT_EQ(symlink("a.JPG", (dir / "from/link").fn_str()), 0);
    std::vector<wxString> told;
    ASSERT_TRUE(MoveTree(dir / "from/", dir / "to", nullptr, nullptr,
                         [&told](const wxString&, const wxString& to) { told.push_back(to); }));
    EXPECT_FALSE(PathExists(dir / "from"));
    EXPECT_EQ(ReadWholeFile(dir / "to/a.JPG"), "a");
    EXPECT_EQ(ReadWholeFile(dir / "to/.hidden"), "h");
    EXPECT_EQ(ReadWholeFile(dir / "to/MOV/deep/b.MOV"), "b");
    EXPECT_EQ(KindOf(dir / "to/link"), FileKind::Link);
    // The order is part of the check: a folder is told before its contents, with a closing slash,
    // and the names within a folder go in byte order, so .hidden comes before MOV, and MOV before
    // a.JPG.
    EXPECT_EQ(told, (std::vector<wxString>{dir / "to/", dir / "to/.hidden", dir / "to/MOV/",
                                           dir / "to/MOV/deep/", dir / "to/MOV/deep/b.MOV",
                                           dir / "to/a.JPG", dir / "to/link"}));
}

TEST(Folders, AMoveOntoAnExistingTargetOrPastAFailureSaysWhy)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolders(dir / "from"));
    ASSERT_TRUE(WriteTextFile(dir / "from/a", "a"));
    ASSERT_TRUE(MakeFolders(dir / "taken"));
    int error = 0;
    wxString at;
    // The target is an empty folder, which a plain rename of a folder would replace. The move must
    // refuse it, name the target in at and leave the source alone.
    EXPECT_FALSE(MoveTree(dir / "from", dir / "taken", &error, &at));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(at, dir / "taken");
    EXPECT_EQ(ReadWholeFile(dir / "from/a"), "a");
    // The emptied source cannot go: the move stops there and names it.
    FailPlatformCall("rmdir", 1, EBUSY);
    // By now the contents have moved, and they are not moved back: a is found under to, while at
    // names the source folder that could not be removed.
    EXPECT_FALSE(MoveTree(dir / "from", dir / "to", &error, &at));
    SetErrorHook({});
    EXPECT_EQ(error, EBUSY);
    EXPECT_EQ(at, dir / "from");
    EXPECT_EQ(ReadWholeFile(dir / "to/a"), "a");
}

TEST(FileAccess, AWriteThatFailsOrTakesNothingEndsWithTheCause)
{
    TempDir dir;
    int error = 0;
    const int fd = CreateNewFile(dir / "new", 0600, &error);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteAll(fd, "abc", 3, &error));
    FailPlatformCall("write", 1, ENOSPC);
    // The descriptor stays usable after the failure: FinishNewFile still succeeds, and the file
    // holds the three bytes written before it.
    EXPECT_FALSE(WriteAll(fd, "def", 3, &error));
    SetErrorHook({});
    EXPECT_EQ(error, ENOSPC);
    EXPECT_TRUE(FinishNewFile(fd));
    EXPECT_EQ(ReadWholeFile(dir / "new"), "abc");
    // The name is taken now, so creation gives -1 and EEXIST. The read further down shows that the
    // contents were not cut off.
    EXPECT_EQ(CreateNewFile(dir / "new", 0600, &error), -1);
    EXPECT_EQ(error, EEXIST);
    // A full device: the write ends with its answer.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    // The kernel answers writes to this device with ENOSPC, so here the error comes from the
    // system and not from the hook.
    EXPECT_FALSE(WriteAll(full, "x", 1, &error));
    EXPECT_EQ(error, ENOSPC);
    close(full);
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(dir / "new", bytes));
    EXPECT_EQ(bytes, "abc");
    // The limit of 2 bytes is below the file's 3, which gives EFBIG rather than a shortened
    // result.
    EXPECT_FALSE(ReadFileBytes(dir / "new", bytes, &error, 2));
    EXPECT_EQ(error, EFBIG);
    // Linux lets a folder be opened for reading and gives EISDIR only when it is read.
    EXPECT_FALSE(ReadFileBytes(dir.Path(), bytes, &error));
    EXPECT_EQ(error, EISDIR);
}
