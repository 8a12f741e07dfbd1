#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

TEST(FileSystem, RenameNoReplaceKeepsExistingTarget)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "a", "A"));
    ASSERT_TRUE(WriteTextFile(dir / "b", "B"));
    int err = 0;
    EXPECT_FALSE(RenameNoReplace(dir / "a", dir / "b", &err));
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(ReadWholeFile(dir / "a"), "A");
    EXPECT_EQ(ReadWholeFile(dir / "b"), "B");
    EXPECT_TRUE(RenameNoReplace(dir / "a", dir / "c"));
    EXPECT_FALSE(wxFileName::FileExists(dir / "a"));
    EXPECT_EQ(ReadWholeFile(dir / "c"), "A");
}

TEST(FileSystem, CopyNoReplace)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "a", "content"));
    ASSERT_TRUE(WriteTextFile(dir / "b", "old"));
    EXPECT_FALSE(CopyNoReplace(dir / "a", dir / "b"));
    EXPECT_EQ(ReadWholeFile(dir / "b"), "old");
    EXPECT_TRUE(CopyNoReplace(dir / "a", dir / "c"));
    EXPECT_EQ(ReadWholeFile(dir / "c"), "content");
    EXPECT_FALSE(CopyNoReplace(dir / "missing", dir / "d"));
    EXPECT_FALSE(wxFileName::FileExists(dir / "d"));
}

TEST(FileSystem, AtomicWriteLeavesOldFileOnFailure)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "s.ini", "old"));
    EXPECT_TRUE(WriteFileAtomically(dir / "s.ini", "new", 3, 0600));
    EXPECT_EQ(ReadWholeFile(dir / "s.ini"), "new");
    // A folder standing where the temporary file must go makes the write fail.
    ASSERT_TRUE(MakeFolders(dir / "s.ini.tmp~/x"));
    EXPECT_FALSE(WriteFileAtomically(dir / "s.ini", "newer", 5, 0600));
    EXPECT_EQ(ReadWholeFile(dir / "s.ini"), "new");
}
