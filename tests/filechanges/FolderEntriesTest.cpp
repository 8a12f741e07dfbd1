#include "filechanges/FolderEntries.h"

#include "platform/DirectoryListing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned long long StatusInode(const wxString& path)
{
    struct stat st {};
    return lstat(path.fn_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

} // namespace

// What one reading of a folder tells agrees with what a status call per name would tell, for
// every kind of entry and name, and a folder that cannot be read is asked per name.
TEST(FolderEntries, AgreesWithAStatusCallPerName)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "01  Beach.JPG", "x"));
    ASSERT_TRUE(WriteTextFile(dir / ".R~02  Beach.JPG", "x"));
    ASSERT_TRUE(WriteTextFile(dir / L"03  Caf\u00e9 \u65e5\u672c \U0001F600.JPG", "x"));
    bool misencoded = false;
    const wxString latin1 = FileNameFromSystem("04  Caf\xe9.JPG", 12, misencoded);
    ASSERT_TRUE(misencoded);
    ASSERT_TRUE(WriteTextFile(dir / latin1, "x"));
    ASSERT_EQ(mkdir((dir / "Original").fn_str(), 0755), 0);
    ASSERT_EQ(symlink("nowhere", (dir / "05  Link.JPG").fn_str()), 0);
    ASSERT_TRUE(WriteTextFile(dir / "Original/01  Beach.JPG", "x"));

    const struct {
        wxString path;
        bool taken;
    } cases[] = {
        {dir / "01  Beach.JPG", true},
        {dir / ".R~02  Beach.JPG", true},
        {dir / L"03  Caf\u00e9 \u65e5\u672c \U0001F600.JPG", true},
        {dir / latin1, true},
        {dir / "Original", true},
        {dir / "05  Link.JPG", true},
        {dir / "Original/01  Beach.JPG", true},
        {dir / "01  beach.JPG", false},
        {dir / "06  Missing.JPG", false},
        {dir / "Missing/01  Beach.JPG", false},
        {dir / "01  Beach.JPG/inside", false},
    };
    FolderEntries entries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.utf8_string());
        EXPECT_EQ(entries.Taken(c.path), c.taken);
        EXPECT_EQ(entries.Inode(c.path), StatusInode(c.path));
        EXPECT_EQ(entries.Inode(c.path) != 0, c.taken);
    }
}
