/*
 * Exercises the low-level file calls against real files in a temporary folder: opening, reading at
 * an offset, comparing, creating, replacing, making folders and flushing. A call reports failure
 * through its return value and puts the errno value in an optional out-parameter, and the tests
 * check the two together. The last two tests arm a failure at a named call site first, then check
 * both the error that comes back and what is left on disk. An armed site must be cleared before
 * calls that are meant to succeed.
 */
#include "platform/DirectoryListing.h"
#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "support/KillChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Puts an empty hook back when the test is left, also by a failed ASSERT, which returns early. A
// hook left in place would reach tests that run later in the same process.
struct ErrorHookReset {
    ~ErrorHookReset() { SetErrorHook({}); }
};

} // namespace

TEST(PictureFileCalls, OpeningToReadTakesOnlyARegularFileAndNamesWhyNot)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "picture", "12345"));
    ASSERT_TRUE(MakeFolders(dir / "folder"));
    ASSERT_EQ(0, symlink((dir / "picture").fn_str().data(), (dir / "link").fn_str().data()));
    // A pipe with no writer: an open that waited for one would never return.
    ASSERT_EQ(0, mkfifo((dir / "pipe").fn_str().data(), 0600));
    struct Case {
        const char* name;
        // Decides what happens when the last part of the path is a symbolic link: true opens the
        // target, false refuses with ELOOP.
        bool followLink;
        int error; // 0: opens
    };
    const Case cases[] = {
        {"picture", false, 0}, {"link", true, 0},        {"link", false, ELOOP},
        {"folder", true, EISDIR}, {"pipe", true, EINVAL}, {"missing", true, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.followLink ? " followed" : ""));
        struct stat st {};
        // Starts at 0 and must still be 0 after a successful open, so one comparison with the
        // table covers both outcomes.
        int error = 0;
        Descriptor fd(OpenFileToRead(dir / c.name, st, c.followLink, &error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(c.error == 0, fd.Get() >= 0);
        if (fd.Get() < 0)
            continue;
        EXPECT_EQ(5, st.st_size);
        // Eight zeroed bytes for a five-byte file: the read asks for 8 and returns 5, and the
        // zeros left behind end the string for the comparison below.
        char bytes[8] = {};
        EXPECT_EQ(5u, ReadFileAtMost(fd.Get(), bytes, sizeof bytes, 0));
        EXPECT_EQ(std::string("12345"), bytes);
    }
}

TEST(PictureFileCalls, ReadsStopOnlyWhereTheFileEnds)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "f", "abcdefgh"));
    struct stat st {};
    Descriptor fd(OpenFileToRead(dir / "f", st, false));
    ASSERT_GE(fd.Get(), 0);
    char bytes[16] = {};
    int error = 0;
    // Offset 5 of "abcdefgh" leaves exactly three bytes. ReadFileAt must deliver the full size or
    // fail, while ReadFileAtMost may ask for 16 here and return 3.
    EXPECT_TRUE(ReadFileAt(fd.Get(), bytes, 3, 5, &error));
    EXPECT_EQ(std::string("fgh"), bytes);
    EXPECT_EQ(3u, ReadFileAtMost(fd.Get(), bytes, sizeof bytes, 5, &error));
    EXPECT_EQ(0, error);
    // Short of what is asked: a file cut shorter than its caller thought.
    EXPECT_FALSE(ReadFileAt(fd.Get(), bytes, 4, 5, &error));
    EXPECT_EQ(EIO, error);
    EXPECT_FALSE(ReadFileAt(-1, bytes, 1, 0, &error));
    EXPECT_EQ(EBADF, error);
    // A failed read returns 0 bytes, just as a read at the end of the file would, so a caller has
    // to look at the error to tell the two apart.
    EXPECT_EQ(0u, ReadFileAtMost(-1, bytes, 1, 0, &error));
    EXPECT_EQ(EBADF, error);
}

TEST(PictureFileCalls, AFileHoldsBytesOnlyWhenEveryPieceMatches)
{
    // Longer than one piece of the comparison, so that a difference in a later piece counts.
    std::string content(200000, '\0');
    // As 31 is odd, all 256 byte values occur once before the pattern repeats. A comparison that
    // is off by fewer than 256 bytes therefore cannot match by chance.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 31 + 5);
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "f", content));
    struct stat st {};
    Descriptor fd(OpenFileToRead(dir / "f", st, false));
    ASSERT_GE(fd.Get(), 0);
    struct Case {
        const char* name;
        int64_t at;
        size_t size;
        size_t changedAt; // npos: nothing changed
        bool holds;
    };
    const size_t none = std::string::npos;
    // Changed positions sit at index 0, 65536 and 199999, so a comparison that skips its start, a
    // later piece or its end fails one of these rows. Asking for zero bytes holds, since there is
    // nothing to differ.
    const Case cases[] = {
        {"the whole file", 0, content.size(), none, true},
        {"from a later byte", 70000, 100000, none, true},
        {"nothing", 5, 0, none, true},
        {"the first byte differs", 0, content.size(), 0, false},
        {"a byte of the second piece differs", 0, content.size(), 65536, false},
        {"the last byte differs", 0, content.size(), content.size() - 1, false},
        {"more than the file holds", 100, content.size(), none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected(c.size, '\0');
        // Positions past the end of the file are filled with 'x'. In the last case the range
        // starts at 100, so the first 199900 bytes match and only the missing final 100 make the
        // answer false.
        for (size_t i = 0; i < c.size; ++i)
            expected[i] = size_t(c.at) + i < content.size() ? content[size_t(c.at) + i] : 'x';
        // Flipping the lowest bit gives the smallest possible difference in that one byte.
        if (c.changedAt != none)
            expected[c.changedAt] ^= 1;
        // -1 marks an untouched value. A match leaves it alone, a mismatch sets 0 and a failed
        // read sets its errno, so a false result with 0 means "different" and not "unreadable".
        int error = -1;
        EXPECT_EQ(c.holds, FileHoldsBytesAt(fd.Get(), c.at, expected.data(), c.size, &error));
        EXPECT_EQ(c.holds ? -1 : 0, error);
    }
    // A read that fails is told by its cause.
    int error = 0;
    EXPECT_FALSE(FileHoldsBytesAt(-1, 0, content.data(), 10, &error));
    EXPECT_EQ(EBADF, error);
}

TEST(PictureFileCalls, ANewFileNeverOpensOneThatIsThere)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "kept", "old"));
    int error = 0;
    // Creation is exclusive: an existing name gives EEXIST and the old content stays as it was.
    EXPECT_LT(CreateNewFile(dir / "kept", 0644, &error, true), 0);
    EXPECT_EQ(EEXIST, error);
    EXPECT_EQ("old", ReadWholeFile(dir / "kept"));

    // With mask 077 a requested 0644 would come out as 0600 at creation. Setting the mode on the
    // open descriptor is not subject to the mask, which is what the check for 0644 further down
    // relies on.
    const mode_t mask = umask(077);
    Descriptor fd(CreateNewFile(dir / "new", 0600, &error, true));
    ASSERT_GE(fd.Get(), 0);
    // The mode given counts whatever the mask took away.
    EXPECT_TRUE(SetFileMode(fd.Get(), 0644, &error));
    // The mask belongs to the whole process, so the former value goes back as soon as the mode has
    // been set.
    umask(mask);
    ASSERT_TRUE(WriteAll(fd.Get(), "abc", 3));
    EXPECT_TRUE(FlushFile(fd.Get(), &error));
    char back[4] = {};
    // Opened to be read back as well.
    EXPECT_TRUE(ReadFileAt(fd.Get(), back, 3, 0, &error));
    EXPECT_EQ(std::string("abc"), back);
    struct stat st {};
    EXPECT_TRUE(StatusOfFile(fd.Get(), st, &error));
    EXPECT_EQ(3, st.st_size);
    // st_mode also carries the file type, and 07777 keeps just the permission bits and the set-id
    // and sticky bits.
    EXPECT_EQ(0644u, st.st_mode & 07777);

    // Without the last argument the descriptor is for writing only, so reading from it fails with
    // EBADF even though the file was created by the same process.
    Descriptor writeOnly(CreateNewFile(dir / "write-only", 0600, &error));
    ASSERT_GE(writeOnly.Get(), 0);
    EXPECT_FALSE(ReadFileAt(writeOnly.Get(), back, 1, 0, &error));
    EXPECT_EQ(EBADF, error);
}

TEST(PictureFileCalls, StatusOfAPathOrOfTheNameItself)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "picture", "12345"));
    ASSERT_EQ(0, symlink((dir / "picture").fn_str().data(), (dir / "link").fn_str().data()));
    PathStatus status;
    int error = 0;
    EXPECT_TRUE(StatusOf(dir / "link", status, true, &error));
    EXPECT_EQ(FileKind::File, status.kind);
    // Without following, the status describes the link itself, not the five-byte picture it points
    // to.
    EXPECT_TRUE(StatusOf(dir / "link", status, false, &error));
    EXPECT_EQ(FileKind::Link, status.kind);
    EXPECT_FALSE(StatusOf(dir / "missing", status, true, &error));
    EXPECT_EQ(ENOENT, error);
    EXPECT_FALSE(StatusOf(dir / "missing", status, false, &error));
    EXPECT_EQ(ENOENT, error);
    struct stat st {};
    EXPECT_FALSE(StatusOfFile(-1, st, &error));
    EXPECT_EQ(EBADF, error);
}

TEST(PictureFileCalls, AReplacementPutsTheNewContentUnderTheName)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "picture", "old"));
    ASSERT_TRUE(WriteTextFile(dir / "new", "new"));
    int error = 0;
    EXPECT_TRUE(ReplaceFile(dir / "new", dir / "picture", &error));
    EXPECT_EQ("new", ReadWholeFile(dir / "picture"));
    EXPECT_FALSE(wxFileExists(dir / "new"));
    // The first replacement moved "new" away, so repeating it has no source and fails with ENOENT.
    // The picture must survive that failed call unchanged.
    EXPECT_FALSE(ReplaceFile(dir / "new", dir / "picture", &error));
    EXPECT_EQ(ENOENT, error);
    EXPECT_EQ("new", ReadWholeFile(dir / "picture"));
}

TEST(PictureFileCalls, AFolderIsMadeOnceAndAFileInTheWayIsNamed)
{
    TempDir dir;
    int error = 0;
    EXPECT_TRUE(MakeFolder(dir / "Original", &error, false));
    EXPECT_TRUE(wxDirExists(dir / "Original"));
    // A folder that is already there counts as a failure with EEXIST, so a caller that accepts an
    // existing one has to check for that value. Parents are not made either: "missing/Original"
    // gives ENOENT.
    EXPECT_FALSE(MakeFolder(dir / "Original", &error, false));
    EXPECT_EQ(EEXIST, error);
    EXPECT_FALSE(MakeFolder(dir / "missing/Original", &error, false));
    EXPECT_EQ(ENOENT, error);
}

TEST(PictureFileCalls, InjectedFailuresComeBackAsTheirErrorAndChangeNothing)
{
    const ErrorHookReset reset;
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "picture", "old"));
    ASSERT_TRUE(WriteTextFile(dir / "new", "new"));
    int error = 0;

    // Each failure is armed for one named site directly before the call under test, with an errno
    // value that must come back unchanged.
    FailPlatformCall("create", 1, ENOSPC);
    EXPECT_LT(CreateNewFile(dir / "c", 0600, &error), 0);
    EXPECT_EQ(ENOSPC, error);
    EXPECT_FALSE(wxFileExists(dir / "c"));

    // Arming "fsync" leaves creation alone, so the file opens normally and the error first appears
    // at the flush.
    FailPlatformCall("fsync", 1, EIO);
    Descriptor fd(CreateNewFile(dir / "f", 0600, &error));
    ASSERT_GE(fd.Get(), 0);
    EXPECT_FALSE(FlushFile(fd.Get(), &error));
    EXPECT_EQ(EIO, error);

    // After a failed replacement both names must still hold their own content, otherwise a picture
    // could be lost to a failed save.
    FailPlatformCall("replace", 1, EXDEV);
    EXPECT_FALSE(ReplaceFile(dir / "new", dir / "picture", &error));
    EXPECT_EQ(EXDEV, error);
    EXPECT_EQ("old", ReadWholeFile(dir / "picture"));
    EXPECT_EQ("new", ReadWholeFile(dir / "new"));

    FailPlatformCall("mkdir", 1, EROFS);
    EXPECT_FALSE(MakeFolder(dir / "Original", &error, false));
    EXPECT_EQ(EROFS, error);
    EXPECT_FALSE(wxDirExists(dir / "Original"));
}

TEST(PictureFileCalls, EveryWriterFlushesAndCreatesThroughTheSameCalls)
{
    const ErrorHookReset reset;
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "source", "bytes"));
    // Lists the whole folder as a set, so the order of the entries does not matter and a leftover
    // under an unexpected name, such as a temporary, shows up too.
    const auto names = [&] {
        std::vector<DirectoryEntry> entries;
        EXPECT_TRUE(ListDirectory(dir.Path(), entries));
        std::set<wxString> found;
        for (const DirectoryEntry& entry : entries)
            found.insert(entry.name);
        return found;
    };
    // Runs creation and finishing as one writer. When creation fails, the negative descriptor
    // stops the expression before FinishNewFile, so the error from creation is the one reported.
    const auto finished = [](const wxString& path, int* error) {
        const int fd = CreateNewFile(path, 0644, error);
        return fd >= 0 && FinishNewFile(fd, true, error);
    };
    struct Case {
        const char* name;
        const char* site;
        // The opened file stays when only its flush failed; whole-file writers leave nothing.
        bool leavesFile;
        std::function<bool(const wxString& path, int* error)> write;
    };
    const Case cases[] = {
        {"copy", "fsync", false,
         [&](const wxString& path, int* error) { return CopyNoReplace(dir / "source", path, error); }},
        {"whole", "fsync", false,
         [](const wxString& path, int* error) {
             return WriteNewFileNoReplace(path, "abc", 3, 0644, error);
         }},
        {"atomic", "fsync", false,
         [](const wxString& path, int* error) {
             return WriteFileAtomically(path, "abc", 3, 0644, error);
         }},
        {"finished", "fsync", true, finished},
        {"finished", "create", false, finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + c.site);
        // The site is part of the name because "finished" appears twice; its fsync case leaves a
        // file that would otherwise be in the way of its create case.
        const wxString leaf = wxString(c.name) + "-" + c.site;
        // Taken anew in each round, since earlier rounds leave their "-again" files and one leaves
        // its unflushed file.
        const std::set<wxString> before = names();
        FailPlatformCall(c.site, 1, EIO);
        int error = 0;
        EXPECT_FALSE(c.write(dir / leaf, &error));
        EXPECT_EQ(EIO, error);
        // Cleared before the folder is listed and the writer runs again, so that neither can meet
        // the injected failure.
        SetErrorHook({});
        std::set<wxString> expected = before;
        if (c.leavesFile)
            expected.insert(leaf);
        EXPECT_EQ(expected, names());
        // The same writer succeeds once the hook is gone, which shows that the injected error was
        // the cause. It takes a fresh name because the failed round may have left its file behind.
        EXPECT_TRUE(c.write(dir / (leaf + "-again"), &error));
    }
}
