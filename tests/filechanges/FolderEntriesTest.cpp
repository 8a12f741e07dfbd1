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
    // The folder read by the entries themselves, or a listing the caller read and handed on,
    // named with or without its final separator.
    for (const wxString& adopted : {wxString(), dir.Path(), dir.Path().BeforeLast('/')}) {
        SCOPED_TRACE(adopted.empty() ? std::string("read") : "adopted as " + adopted.utf8_string());
        FolderEntries entries;
        if (!adopted.empty()) {
            std::vector<DirectoryEntry> listing;
            ASSERT_TRUE(ListDirectoryAsStored(adopted, listing));
            entries.Adopt(adopted, std::move(listing));
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.utf8_string());
            EXPECT_EQ(entries.Taken(c.path), c.taken);
            EXPECT_EQ(entries.Inode(c.path), StatusInode(c.path));
            EXPECT_EQ(entries.Inode(c.path) != 0, c.taken);
        }
    }
}

// A listing handed on answers for its folder as the folder was when it was read: the folder is
// not read again.
TEST(FolderEntries, AListingHandedOnAnswersForItsFolder)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "01  Beach.JPG", "x"));
    std::vector<DirectoryEntry> listing;
    ASSERT_TRUE(ListDirectoryAsStored(dir.Path(), listing));
    ASSERT_TRUE(WriteTextFile(dir / "02  Later.JPG", "x"));
    FolderEntries entries;
    entries.Adopt(dir.Path(), std::move(listing));
    EXPECT_TRUE(entries.Taken(dir / "01  Beach.JPG"));
    EXPECT_EQ(entries.Inode(dir / "01  Beach.JPG"), StatusInode(dir / "01  Beach.JPG"));
    EXPECT_FALSE(entries.Taken(dir / "02  Later.JPG"));
}
