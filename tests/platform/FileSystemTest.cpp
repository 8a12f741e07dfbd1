/*
 * Checks that renames, copies and whole-file writes either put complete contents under the
 * target's name or leave that name as it was. Each test builds its files in its own TempDir, makes
 * the call and reads the files back. Failures come from names already taken, from a folder
 * standing where a temporary file must go, and from fault points inside the copy, where a child
 * process is killed or a hook changes the folder. The fault hook is set outside the test's own
 * objects, so the test that sets it must clear it again.
 */
#include "platform/FileSystem.h"
#include "platform/FaultPoint.h"
#include "platform/TemporaryNames.h"
#include "support/KillChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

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
    // A source that cannot be read must not leave an empty target behind.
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
    // The folder holds x, so neither unlink nor rmdir could clear it away. What the earlier write
    // put there must survive.
    EXPECT_FALSE(WriteFileAtomically(dir / "s.ini", "newer", 5, 0600));
    EXPECT_EQ(ReadWholeFile(dir / "s.ini"), "new");
}

namespace {

// The names in a folder, hidden ones included.
std::vector<wxString> NamesIn(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    // wxDIR_HIDDEN is needed because the temporary names begin with a dot; without it a leftover
    // would go unseen.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
        names.push_back(name);
    // A folder is read in no fixed order, and callers compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

// The values climb by one and now and then by two, as 131 is a little over 128: index 42 gives
// 5502 >> 7 = 42, index 43 gives 5633 >> 7 = 44. The cast keeps the low eight bits.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131) >> 7);
    return bytes;
}

} // namespace

// Killed after each block in turn, and once the copy was written: nothing but the whole copy
// ever stands under the target's name, and the next copy takes over what was left.
TEST(FileSystem, AKilledCopyLeavesNothingUnderTheTargetsName)
{
    // 327780 bytes. The copy must pass copy.block at least three times, or the child of the second
    // case would end without being killed.
    const std::string bytes = Pattern(5 * 65536 + 100);
    struct Moment {
        const char* site;
        int count;
    };
    for (const Moment m : {Moment{"copy.block", 1}, Moment{"copy.block", 3},
                           Moment{"copy.written", 1}}) {
        SCOPED_TRACE(std::string(m.site) + " " + std::to_string(m.count));
        TempDir source, target;
        ASSERT_TRUE(WriteTextFile(source / "IMG_0002.JPG", bytes));
        const wxString to = target / "02--IMG_0002.JPG";
        // The kill is armed inside the child, so this process lives on to look at the folder.
        const ChildEnd end = RunInChild([&] {
            KillAtFaultPoint(m.site, m.count);
            CopyNoReplace(source / "IMG_0002.JPG", to);
        });
        ASSERT_TRUE(end.killed);
        EXPECT_FALSE(wxFileName::Exists(to));
        const std::vector<wxString> left = NamesIn(target.Path());
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(IsTemporaryName(left[0]));
        EXPECT_EQ(left[0][0], '.');

        // No kill is armed here, so this copy runs to its end with the leftover still in the
        // folder. The listing below shows that the leftover is gone afterwards.
        EXPECT_TRUE(CopyNoReplace(source / "IMG_0002.JPG", to));
        EXPECT_EQ(ReadWholeFile(to), bytes);
        EXPECT_EQ(NamesIn(target.Path()), std::vector<wxString>{"02--IMG_0002.JPG"});
    }
}

// A target that appears while the copy is written is not replaced; the copy goes again.
TEST(FileSystem, ACopyNeverReplacesATargetThatAppearedMeanwhile)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "a", Pattern(3 * 65536)));
    // The hook runs in the middle of CopyNoReplace: b is free when the call starts and taken
    // before the finished copy can be given that name.
    SetFaultHook([&](const char* site) {
        if (std::string(site) == "copy.written")
            WriteTextFile(dir / "b", "theirs");
    });
    int error = 0;
    EXPECT_FALSE(CopyNoReplace(dir / "a", dir / "b", &error));
    // Cleared before the test returns, since the hook refers to the local dir.
    SetFaultHook({});
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(ReadWholeFile(dir / "b"), "theirs");
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<wxString>{"a", "b"}));
}

TEST(FileSystem, NewFilesAreWrittenWholeOrNotAtAll)
{
    TempDir dir;
    EXPECT_TRUE(WriteNewFileNoReplace(dir / "01  Anna.JPG", "thumb", 5, 0644));
    EXPECT_EQ(ReadWholeFile(dir / "01  Anna.JPG"), "thumb");
    // The new text is as long as the old one, so only the contents can tell whether the file was
    // replaced.
    EXPECT_FALSE(WriteNewFileNoReplace(dir / "01  Anna.JPG", "other", 5, 0644));
    EXPECT_EQ(ReadWholeFile(dir / "01  Anna.JPG"), "thumb");
    // A folder where the temporary must go: nothing is written, nothing left.
    ASSERT_TRUE(MakeFolders(TemporaryPathFor(dir / "02  Boat.JPG", TemporaryKind::Copy) + "/x"));
    EXPECT_FALSE(WriteNewFileNoReplace(dir / "02  Boat.JPG", "thumb", 5, 0644));
    EXPECT_FALSE(wxFileName::Exists(dir / "02  Boat.JPG"));
}
