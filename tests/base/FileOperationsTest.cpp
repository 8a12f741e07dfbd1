/*
 * Checks how files are removed, folder trees copied and images scaled, using real files in a
 * temporary folder. A removal or copy case lays out its files, runs the operation, then compares
 * the result, the texts shown and what is left on disk. RemoveAndTell and CopyAndTell turn
 * returned outcomes into messages, and the tests set up a MessageRecorder before calling them so
 * that it can take those texts and hand back queued answers. RecordedAnswers replaces the message
 * boxes where the outcome of RemoveFileChecked itself is under test.
 */
#include "base/FileOperations.h"

#include "DatabaseTestSupport.h"
#include "base/FolderRecords.h"
#include "base/UserQuestions.h"
#include "platform/FaultPoint.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const Question = "File '*' is protected against removal.\n\nRemove just the same?";
const char* const Failure = "File '*' could not be deleted";

// A removal as a window runs it: asked in a message box, a failure told with the path.
bool RemoveAndTell(const wxString& path, const wxString& question)
{
    AskInMessageBoxes questions;
    const FileRemoval removal = RemoveFileChecked(path, &questions, question);
    // Only Failed is told. Kept means the user said No, so it gives false without a message.
    if (removal == FileRemoval::Failed)
        ShowTranslatedMessage(Failure, MessageTokens().Star(path));
    return removal == FileRemoval::Removed;
}

// A copy as a window runs it: every failure told.
bool CopyAndTell(const wxString& source, const wxString& target)
{
    const FolderTreeCopy copy = CopyFolderTree(source, target);
    // Texts can hold entries even when Copied is true, because a failure in a subfolder is told
    // without making the whole copy fail.
    for (const wxString& text : copy.Texts)
        ShowTranslatedMessage(text);
    return copy.Copied;
}

} // namespace

namespace {

enum class Kind { Writable, ReadOnly, Missing, Folder };

// Puts what a case names at `path`: a file, a read-only file, nothing or a folder.
bool LayOut(Kind kind, const wxString& path)
{
    if ((kind == Kind::Writable || kind == Kind::ReadOnly) && !WriteTextFile(path, "x"))
        return false;
    // The content is written first, since a file already set to 0444 may refuse the write.
    if (kind == Kind::ReadOnly && chmod(path.fn_str(), 0444) != 0)
        return false;
    // Missing falls through to here and gives true with nothing created, so callers can assert on
    // the result for every kind.
    return kind != Kind::Folder || MakeFolders(path);
}

} // namespace

TEST(RemoveFileChecked, AsksOnlyForProtectedFiles)
{
    struct Case {
        const char* name;
        Kind kind;
        // When false, the question text handed over is empty; the read-only file is then removed
        // without asking.
        bool ask;
        int answer;
        bool result;
        std::vector<wxString> messages; // "*" stands for the path, "#" for the file's name
    } cases[] = {
        {"writable", Kind::Writable, true, wxYES, true, {}},
        {"read-only, Yes", Kind::ReadOnly, true, wxYES, true, {Question}},
        {"read-only, No", Kind::ReadOnly, true, wxNO, false, {Question}},
        {"read-only, no question", Kind::ReadOnly, false, wxYES, true, {}},
        {"missing", Kind::Missing, false, wxYES, false, {Failure}},
        {"folder in its place", Kind::Folder, false, wxYES, false, {Failure}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "01  Lake.JPG";
        ASSERT_TRUE(LayOut(c.kind, path));
        MessageRecorder recorder;
        // An answer is queued even for cases that should not ask. The comparison of the texts
        // below is what shows whether a question appeared.
        recorder.QueueAnswer(c.answer);
        EXPECT_EQ(RemoveAndTell(path, c.ask ? Question : ""), c.result);
        std::vector<wxString> expected;
        // The question names the file by its bare name, while the failure gives the full path, so
        // the star is filled differently for each.
        for (const auto& m : c.messages)
            expected.push_back(MessageTokens()
                                   .Star(m == Question ? wxString("01  Lake.JPG") : path)
                                   .Apply(m));
        EXPECT_EQ(recorder.Texts(), expected);
        if (!recorder.Messages().empty()) {
            // A question box carries no caption, a failure box the caption "Message". No case
            // shows both, so looking at the first message is enough.
            EXPECT_EQ(recorder.Messages()[0].caption, c.ask ? "" : "Message");
        }
        const bool gone = access(path.fn_str(), F_OK) != 0;
        // A missing file counts as gone although its removal failed. The folder case expects the
        // opposite: the removal fails and the folder is still there.
        EXPECT_EQ(gone, c.result || c.kind == Kind::Missing);
        if (c.kind == Kind::ReadOnly && !c.result) {
            EXPECT_EQ(ReadWholeFile(path), "x");
        }
    }
}

namespace {

// Answers every question with `yes`, keeping what was asked.
class RecordedAnswers : public UserQuestions {
public:
    explicit RecordedAnswers(bool yes) : yes_(yes) {}
    bool Ask(const UserQuestion& question) override
    {
        // Stores a copy, so the question can still be examined after RemoveFileChecked has
        // returned.
        asked.push_back(question);
        return yes_;
    }
    std::vector<UserQuestion> asked;

private:
    bool yes_;
};

} // namespace

// What a removal returns, and what it asks on the way.
TEST(RemoveFileChecked, ReturnsWhatBecameOfTheFile)
{
    struct Case {
        const char* name;
        Kind kind;
        bool answerer; // an answerer is handed over
        // The writable case uses false on purpose: if it were asked after all, the outcome would
        // be Kept instead of Removed.
        bool yes;
        FileRemoval outcome;
        bool asked;
    } cases[] = {
        {"writable", Kind::Writable, true, false, FileRemoval::Removed, false},
        {"read-only, Yes", Kind::ReadOnly, true, true, FileRemoval::Removed, true},
        {"read-only, No", Kind::ReadOnly, true, false, FileRemoval::Kept, true},
        {"read-only, nobody to ask", Kind::ReadOnly, false, false, FileRemoval::Removed, false},
        {"missing", Kind::Missing, true, true, FileRemoval::Failed, false},
        // What could not be removed is asked about before its write bit is lifted.
        {"a folder in its place", Kind::Folder, true, true, FileRemoval::Failed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir / "01  Lake.JPG";
        ASSERT_TRUE(LayOut(c.kind, path));
        MessageRecorder recorder;
        RecordedAnswers answers(c.yes);
        // A null answerer means there is nobody to ask, and a read-only file is then removed just
        // as if the answer had been Yes.
        EXPECT_EQ(RemoveFileChecked(path, c.answerer ? &answers : nullptr, Question), c.outcome);
        // RemoveFileChecked shows nothing by itself, not even for Failed; telling the user is left
        // to its caller.
        EXPECT_TRUE(recorder.Messages().empty());
        // Must be an ASSERT, because the checks below read the first element.
        ASSERT_EQ(answers.asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(answers.asked[0].Kind, QuestionKind::BeforeDeleting);
            EXPECT_EQ(answers.asked[0].Text, MessageTokens().Star("01  Lake.JPG").Apply(Question));
        }
        EXPECT_EQ(access(path.fn_str(), F_OK) != 0, c.outcome == FileRemoval::Removed ||
                                                         c.kind == Kind::Missing);
    }
}

TEST(CopyFolderTree, CopiesOnlyWhatIsMissing)
{
    TempDir dir;
    // The source ends in a slash and the target below does not, so both spellings are exercised.
    const wxString src = dir / "2012 Lake/";
    ASSERT_TRUE(MakeFolders(src + "RAW"));
    ASSERT_TRUE(MakeFolders(src + "Email/empty"));
    ASSERT_TRUE(WriteTextFile(src + "01  Lake.JPG", "one"));
    ASSERT_TRUE(WriteTextFile(src + "02  Lake.JPG", "two"));
    ASSERT_TRUE(WriteTextFile(src + ".hidden", "h"));
    ASSERT_TRUE(WriteTextFile(src + "RAW/01  Lake.CR2", "raw"));
    const wxString dst = dir / "backup/1/2012 Lake";
    ASSERT_TRUE(MakeFolders(dst + "/RAW"));
    // The contents differ from the source files of the same name, so an overwrite would show up in
    // the checks below.
    ASSERT_TRUE(WriteTextFile(dst + "/02  Lake.JPG", "kept"));
    ASSERT_TRUE(WriteTextFile(dst + "/RAW/01  Lake.CR2", "kept raw"));

    MessageRecorder recorder;
    EXPECT_TRUE(CopyAndTell(src, dst));
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(ReadWholeFile(dst + "/01  Lake.JPG"), "one");
    EXPECT_EQ(ReadWholeFile(dst + "/02  Lake.JPG"), "kept");
    EXPECT_EQ(ReadWholeFile(dst + "/.hidden"), "h");
    EXPECT_EQ(ReadWholeFile(dst + "/RAW/01  Lake.CR2"), "kept raw");
    // A folder without files has to be created as well, which copying file by file would not do.
    EXPECT_TRUE(wxFileName::DirExists(dst + "/Email/empty"));
}

TEST(CopyFolderTree, FailuresStopTheirOwnFolderOnly)
{
    TempDir dir;
    const wxString src = dir / "src/";
    ASSERT_TRUE(MakeFolders(src + "sub"));
    ASSERT_TRUE(WriteTextFile(src + "a.jpg", "a"));
    ASSERT_TRUE(WriteTextFile(src + "z.jpg", "z"));
    // A link to nothing cannot be copied.
    ASSERT_EQ(symlink("/nonexistent/file", (src + "sub/b.jpg").fn_str()), 0);
    // Named to come after b.jpg: the check that it is absent from the target needs the failing
    // link to be tried first.
    ASSERT_TRUE(WriteTextFile(src + "sub/c.jpg", "c"));

    MessageRecorder recorder;
    // Copied stays true, because the failure lies in "sub" and not directly in the given folder.
    EXPECT_TRUE(CopyAndTell(src, dir / "dst"));
    ASSERT_EQ(recorder.Texts().size(), 1u);
    // The / operator binds tighter than +, so the closing " !" is joined on as part of the path's
    // text.
    EXPECT_EQ(recorder.Texts()[0],
              "Could not copy " + src + "sub/b.jpg to " + dir / "dst/sub/b.jpg !");
    EXPECT_FALSE(wxFileName::FileExists(dir / "dst/sub/c.jpg"));
    EXPECT_EQ(ReadWholeFile(dir / "dst/z.jpg"), "z");

    // The same failure directly in the given folder makes the result false.
    recorder.Clear();
    EXPECT_FALSE(CopyAndTell(src + "sub", dir / "dst2"));
    EXPECT_EQ(recorder.Texts().size(), 1u);

    // A file standing where the target folder must be created.
    recorder.Clear();
    ASSERT_TRUE(WriteTextFile(dir / "file", "f"));
    // "file" is a plain file, so no folder can be made below it. One text is expected for the
    // folder and none for the files that were to go into it.
    EXPECT_FALSE(CopyAndTell(src, dir / "file/dst"));
    EXPECT_EQ(recorder.Texts(), std::vector<wxString>{dir / "file/dst/ could not be created!"});
}

TEST(CopyFolderTree, LinksAndTargetsInsideTheSourceEnd)
{
    TempDir dir;
    const wxString src = dir / "src/";
    ASSERT_TRUE(MakeFolders(src + "sub"));
    ASSERT_TRUE(WriteTextFile(src + "sub/a.jpg", "a"));
    // The link leads back to the source root, so following it would descend through
    // sub/loop/sub/loop without end.
    ASSERT_EQ(symlink(src.fn_str(), (src + "sub/loop").fn_str()), 0);
    MessageRecorder recorder;
    // The target lies inside the source. Were it copied like any other subfolder, backup/backup
    // would appear and the copy would feed on its own output.
    EXPECT_TRUE(CopyAndTell(src, src + "backup"));
    EXPECT_EQ(ReadWholeFile(src + "backup/sub/a.jpg"), "a");
    // A link to a folder is passed over silently, unlike a link to nothing, which is reported as a
    // file that could not be copied.
    EXPECT_FALSE(wxFileName::Exists(src + "backup/sub/loop"));
    EXPECT_FALSE(wxFileName::DirExists(src + "backup/backup"));
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST(ScaleImageToFit, ShapesFillTheirSideOfTheBox)
{
    struct Case {
        // A wide image fills the box's width and a tall one its height, even if the other side
        // then sticks out: 4000x3000 in 400x200 gives 400x300. Fractions are cut off, so 3x2 in
        // 10x10 gives 10 * 2 / 3 = 6 high. No side drops below 1, as 20000x1 shows.
        int w, h, boxW, boxH, expectW, expectH;
    } cases[] = {
        {4000, 3000, 1000, 1000, 1000, 750}, {3000, 4000, 1000, 1000, 750, 1000},
        {2000, 2000, 1000, 1000, 1000, 1000}, {4000, 3000, 400, 200, 400, 300},
        {2000, 2000, 300, 100, 100, 100},     {3000, 4000, 100, 200, 150, 200},
        {3, 2, 10, 10, 10, 6},                {20000, 1, 100, 100, 100, 1},
    };
    for (const auto& c : cases) {
        const wxImage scaled = ScaleImageToFit(wxImage(c.w, c.h), c.boxW, c.boxH);
        ASSERT_TRUE(scaled.IsOk());
        EXPECT_EQ(scaled.GetWidth(), c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(scaled.GetHeight(), c.expectH) << c.w << "x" << c.h;
    }
    // An invalid image or a box side of zero yields an invalid image, so callers can test IsOk()
    // on the result.
    EXPECT_FALSE(ScaleImageToFit(wxImage(), 100, 100).IsOk());
    EXPECT_FALSE(ScaleImageToFit(wxImage(10, 10), 0, 100).IsOk());
}

TEST(FileOperations, FolderNotDeletedMessage)
{
    // The star is still in the returned text; the caller has to fill in the folder.
    EXPECT_EQ(FolderNotDeletedMessage(), "Folder '*' could not be deleted - it (or one of its "
                                         "files) is probably opened in another application");
}
