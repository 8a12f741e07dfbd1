/*
 * Runs the copy and move thread on real files in a temporary folder and checks both its result and
 * what is left on disk. RunThread takes a thread from creation to its end and collects what it
 * reports. FailFor provides a remover that refuses chosen paths, so a failed deletion can be
 * staged without touching permissions. The rule behind the cases is that an existing target is not
 * replaced and that a move which fails keeps its source.
 */
#include "base/CopyMoveThread.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace {

// Paths are compared as text, so they must be spelled just as the thread passes them. Any other
// path is really deleted, which lets a test see on disk that a copy was taken back.
CopyMoveThread::Remover FailFor(std::vector<wxString> refused)
{
    return [refused](const wxString& path) {
        for (const auto& r : refused)
            if (r == path)
                return false;
        return wxRemoveFile(path);
    };
}

struct ThreadRun {
    CopyMoveResult result;
    std::vector<wxString> failedRemovals;
};

// Without a remover the thread gets an empty function and has to delete by its own means, as in
// the plain "move" case.
ThreadRun RunThread(const wxString& source, const wxString& target, bool move,
              CopyMoveThread::Remover remover = {})
{
    CopyMoveThread thread(source, target, move, std::move(remover));
    EXPECT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    // Wait returns only after the thread has ended, so the result and the list can then be read
    // without a race. The exit code arrives as a pointer and is turned back into a number for the
    // comparison.
    const auto code = reinterpret_cast<intptr_t>(thread.Wait());
    EXPECT_EQ(code, thread.Result());
    return {thread.Result(), thread.FailedRemovals()};
}

} // namespace

TEST(CopyMoveThread, CopiesAndMovesWithoutReplacing)
{
    // The state in which the target is found. NoSourceFolder leaves the source in place and aims
    // the target at a folder that does not exist.
    enum class Before { Nothing, OldFile, Folder, NoSourceFolder };
    struct Case {
        const char* name;
        bool move;
        Before before;
        CopyMoveResult result;
        bool sourceAfter;
        std::string targetAfter; // "" when no file is expected at the target
    } cases[] = {
        {"copy", false, Before::Nothing, CopyMoveDone, true, "picture"},
        {"move", true, Before::Nothing, CopyMoveDone, false, "picture"},
        {"copy onto an existing file", false, Before::OldFile, CopyMoveFailed, true, "old"},
        {"move onto an existing file", true, Before::OldFile, CopyMoveFailed, true, "old"},
        {"folder in the target's way", true, Before::Folder, CopyMoveFailed, true, ""},
        {"target folder missing", false, Before::NoSourceFolder, CopyMoveFailed, true, ""},
    };
    // For "move onto an existing file", b.jpg holds "old" beforehand: the run gives
    // CopyMoveFailed, a.jpg still holds "picture" and b.jpg still holds "old".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(WriteTextFile(dir / "a.jpg", "picture"));
        wxString target = dir / "b.jpg";
        if (c.before == Before::OldFile) {
            ASSERT_TRUE(WriteTextFile(target, "old"));
        }
        if (c.before == Before::Folder) {
            ASSERT_TRUE(MakeFolders(target));
        }
        if (c.before == Before::NoSourceFolder)
            target = dir / "missing/b.jpg";
        const ThreadRun run = RunThread(dir / "a.jpg", target, c.move);
        EXPECT_EQ(run.result, c.result);
        EXPECT_TRUE(run.failedRemovals.empty());
        EXPECT_EQ(wxFileName::FileExists(dir / "a.jpg"), c.sourceAfter);
        if (c.sourceAfter) {
            EXPECT_EQ(ReadWholeFile(dir / "a.jpg"), "picture");
        }
        if (c.targetAfter.empty()) {
            EXPECT_FALSE(wxFileName::FileExists(target));
        } else {
            EXPECT_EQ(ReadWholeFile(target), c.targetAfter);
        }
        // FileExists is false for a folder, so the check above cannot tell whether the folder
        // survived; this one does.
        if (c.before == Before::Folder) {
            EXPECT_TRUE(wxFileName::DirExists(target));
        }
    }
}

TEST(CopyMoveThread, MissingSourceCopiesNothing)
{
    TempDir dir;
    EXPECT_EQ(RunThread(dir / "none.jpg", dir / "b.jpg", true).result, CopyMoveFailed);
    EXPECT_FALSE(wxFileName::FileExists(dir / "b.jpg"));
}

TEST(CopyMoveThread, CopyOfADifferentSizeStaysAndSourceIsKept)
{
    // The kernel reports a size of 0 for this file, whose reading gives text.
    TempDir dir;
    // The copy holds more bytes than the 0 reported for the source, so the sizes differ and the
    // move stops before deleting. An attempt to delete would fail under /proc and show up in
    // failedRemovals, which is expected to be empty.
    const ThreadRun run = RunThread("/proc/version", dir / "version", true);
    EXPECT_EQ(run.result, CopyMoveSizeDiffers);
    EXPECT_FALSE(ReadWholeFile(dir / "version").empty());
    EXPECT_TRUE(run.failedRemovals.empty());
}

TEST(CopyMoveThread, ReadOnlySourceIsMovedWithoutQuestion)
{
    MessageRecorder recorder;
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "a.jpg", "picture"));
    // On POSIX systems deleting a file needs write permission on its folder, not on the file, so
    // mode 0444 does not prevent the move.
    ASSERT_EQ(chmod((dir / "a.jpg").fn_str(), 0444), 0);
    EXPECT_EQ(CopyOrMoveFile(dir / "a.jpg", dir / "b.jpg", true), CopyMoveDone);
    EXPECT_FALSE(wxFileName::FileExists(dir / "a.jpg"));
    EXPECT_EQ(ReadWholeFile(dir / "b.jpg"), "picture");
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST(CopyMoveThread, SourceThatCannotBeRemovedTakesTheCopyBack)
{
    TempDir dir;
    ASSERT_TRUE(WriteTextFile(dir / "a.jpg", "picture"));
    // The copy succeeds, the source is refused, and the thread then deletes b.jpg, which the
    // remover allows. That leaves one file, as before the move.
    ThreadRun run = RunThread(dir / "a.jpg", dir / "b.jpg", true, FailFor({dir / "a.jpg"}));
    EXPECT_EQ(run.result, CopyMoveSourceKept);
    EXPECT_EQ(run.failedRemovals, std::vector<wxString>{dir / "a.jpg"});
    EXPECT_EQ(ReadWholeFile(dir / "a.jpg"), "picture");
    // The second run needs this place free, because a target that already exists would give
    // CopyMoveFailed instead.
    EXPECT_FALSE(wxFileName::FileExists(dir / "b.jpg"));

    // Neither can be removed: both are handed back, the source first, and shown in that order.
    run = RunThread(dir / "a.jpg", dir / "b.jpg", true, FailFor({dir / "a.jpg", dir / "b.jpg"}));
    EXPECT_EQ(run.result, CopyMoveSourceKept);
    EXPECT_EQ(run.failedRemovals, (std::vector<wxString>{dir / "a.jpg", dir / "b.jpg"}));
    MessageRecorder recorder;
    for (const wxString& told : FailedRemovalTexts(run.failedRemovals))
        ShowTranslatedMessage(told);
    // The star stands for the path: "/tmp/x/a.jpg" gives "File '/tmp/x/a.jpg' could not be
    // deleted" and the rest.
    const wxString text =
        "File '*' could not be deleted - it is probably used in another application";
    EXPECT_EQ(recorder.Texts(), (std::vector<wxString>{MessageTokens().Star(dir / "a.jpg").Apply(text),
                                                       MessageTokens().Star(dir / "b.jpg").Apply(text)}));
}
