#include "filechanges/PictureDeletion.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/ChangeJournal.h"
#include "support/ShownChange.h"
#include "platform/FaultPoint.h"
#include "support/CameraCard.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/OtherWriter.h"
#include "support/PictureFolderFixture.h"
#include "support/QuestionRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>

namespace {

// An event folder whose picture 05 has a kept original, an e-mail copy and a RAW companion,
// beside pictures whose own followers must stay.
struct FollowersFolder : PictureFolderFixture {
    FollowersFolder()
    {
        for (const char* name : {"04  Sea.JPG", "05  Sea.JPG", "06  Sea.JPG"})
            AddPicture(name, "2013:07:14 10:00:00");
        original = AddSubFolder("Original");
        email = AddSubFolder("Email");
        raw = AddSubFolder("NEF");
        AddFile(EventFolder() + "Original/", "05  Sea.JPG", "2013:07:14 10:00:00", original);
        AddFile(EventFolder() + "Original/", "06  Sea.JPG", "2013:07:14 10:00:00", original);
        AddFile(EventFolder() + "Email/", "05  Sea.JPG", "2013:07:14 10:00:00", email);
        AddFile(EventFolder() + "Email/", "04  Sea.JPG", "2013:07:14 10:00:00", email);
        AddFile(EventFolder() + "NEF/", "05  Sea.NEF", "2013:07:14 10:00:00", raw);
        // Hidden files and other names are no followers.
        AddFile(EventFolder() + "Original/", ".05  Sea.JPG", "");
        AddFile(EventFolder() + "Original/", "05  Sea copy.JPG", "");
    }
    wxString Picture() const { return EventFolder() + "05  Sea.JPG"; }
    std::vector<wxString> FollowerPaths() const
    {
        return {EventFolder() + "Email/05  Sea.JPG", EventFolder() + "NEF/05  Sea.NEF",
                EventFolder() + "Original/05  Sea.JPG"};
    }
    bool AnyOfItLeft() const
    {
        if (wxFileName::FileExists(Picture()))
            return true;
        for (const wxString& f : FollowerPaths())
            if (wxFileName::FileExists(f))
                return true;
        return false;
    }
    bool AllOfItLeft() const
    {
        if (!wxFileName::FileExists(Picture()))
            return false;
        for (const wxString& f : FollowerPaths())
            if (!wxFileName::FileExists(f))
                return false;
        return true;
    }
    int Rows05() { return Db().ExecuteScalar("SELECT COUNT(*) FROM Files WHERE FileName LIKE '05  Sea.%'"); }
    int Rows() { return Db().ExecuteScalar("SELECT COUNT(*) FROM Files"); }

    int original = -1, email = -1, raw = -1;
};

const char* const Asked = "Delete picture?";

// The rename of the file at `path`, wherever it comes, fails with `error`.
void FailRenameOf(const wxString& path, int error)
{
    const std::string wanted(path.fn_str());
    SetPathErrorHook([wanted, error](const char* site, const char* from) {
        return strcmp(site, "rename") == 0 && wanted == from ? error : 0;
    });
}

// What a folder holds under the hidden names a deletion gives its files on their way out.
std::vector<wxString> HiddenLeft(const wxString& folder)
{
    std::vector<wxString> hidden;
    for (const wxString& name : PictureFolderFixture::FileNames(folder))
        if (name.EndsWith(".removed"))
            hidden.push_back(name);
    return hidden;
}

void ClearFaults()
{
    SetErrorHook({});
    SetPathErrorHook({});
}

// The deletion run as a window runs it: its questions in boxes, then its messages shown.
PictureDeletion::Result RunShown(PictureDeletion&& deletion, const wxString& question,
                                 const wxString& caption, const std::function<bool()>& wanted = {})
{
    AskInMessageBoxes questions;
    return Shown(deletion.Run(questions, question, caption, wanted)).result;
}
PictureDeletion::Result RunShown(PictureDeletion& deletion, const wxString& question,
                                 const wxString& caption)
{
    return RunShown(std::move(deletion), question, caption);
}

} // namespace

// The row goes first, in its own transaction, and the file only after the commit: a database
// that cannot be written deletes nothing, a file that cannot be removed is told.
TEST(PictureDeletion, NoFileGoesWhoseRowCannotGo)
{
    using Result = PictureDeletion::Result;
    enum class Fault { None, Database, Rename, NoRow, NoDatabase };
    struct Case {
        const char* name;
        Fault fault;
        Result result;
        bool fileLeft;
        bool rowLeft;
        size_t messages;
    } cases[] = {
        {"deleted", Fault::None, Result::Deleted, false, false, 0},
        {"database refuses", Fault::Database, Result::RowFailed, true, true, 1},
        {"its file cannot leave its name", Fault::Rename, Result::FileFailed, true, true, 1},
        {"no row", Fault::NoRow, Result::Deleted, false, false, 0},
        {"no database", Fault::NoDatabase, Result::Deleted, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(dir.Path()));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        if (!db.TableExists("TableNumbers"))
            db.ExecuteUpdate("CREATE TABLE TableNumbers (MaxId INTEGER, RecordedNumberOfRows INTEGER)");
        const wxString master = dir.Path();
        const wxString folder = master + "2010s/2013/2013 07 14 Lake/";
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
        const wxString path = folder + "01  Lake.JPG";
        ASSERT_TRUE(WriteTextFile(path, "picture"));
        db.Begin();
        const int index = InsertFolderRecord(db, master, folder);
        ASSERT_GE(index, 0);
        if (c.fault != Fault::NoRow) {
            ASSERT_TRUE(InsertFileRecord(db, "2013", "01  Lake.JPG", "JPG", "2013:07:14 10:00:00", index));
        }
        ASSERT_TRUE(InsertFileRecord(db, "2013", "02  Lake.JPG", "JPG", "2013:07:14 10:00:00", index));
        db.Commit();
        if (c.fault == Fault::Database)
            db.ExecuteUpdate("CREATE TRIGGER Refuse BEFORE DELETE ON Files "
                             "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        if (c.fault == Fault::Rename)
            FailRenameOf(path, EIO);
        MessageRecorder messages;
        EXPECT_EQ(RunShown(PictureDeletion(c.fault == Fault::NoDatabase ? nullptr : &db, master, path),
                           wxString(), wxString()),
                  c.result);
        ClearFaults();
        EXPECT_EQ(wxFileName::FileExists(path), c.fileLeft);
        EXPECT_TRUE(HiddenLeft(folder).empty());
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Files WHERE FileName = '01  Lake.JPG'") > 0,
                  c.rowLeft);
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Files WHERE FileName = '02  Lake.JPG'"), 1);
        EXPECT_TRUE(db.GetAutoCommit());
        EXPECT_EQ(messages.Texts().size(), c.messages);
    }
}

// The kept original, the e-mail copy and the RAW companion bear the picture's name: they go
// with it, named in the question, their rows in the picture's transaction.
TEST(PictureDeletion, APictureTakesItsFollowersAndTheQuestionNamesThem)
{
    FollowersFolder f;
    PictureDeletion deletion(&f.Db(), f.Master(), f.Picture());
    EXPECT_EQ(deletion.Followers(), f.FollowerPaths());
    MessageRecorder messages;
    EXPECT_EQ(RunShown(deletion, Asked, "Slide show"), PictureDeletion::Result::Deleted);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, wxString(Asked) + "\n\nIts files in the sub-folders go with it:\nEmail/05  Sea.JPG\n"
                                                             "NEF/05  Sea.NEF\nOriginal/05  Sea.JPG");
    EXPECT_EQ(messages.Messages()[0].caption, "Slide show");
    EXPECT_TRUE(messages.Messages()[0].style & wxNO_DEFAULT);
    EXPECT_FALSE(f.AnyOfItLeft());
    EXPECT_EQ(f.Rows05(), 0);
    // The other pictures and their followers stay, files and rows.
    EXPECT_EQ(f.Rows(), 4);
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder()),
              (std::vector<wxString>{"04  Sea.JPG", "06  Sea.JPG"}));
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder() + "Original/"),
              (std::vector<wxString>{".05  Sea.JPG", "05  Sea copy.JPG", "06  Sea.JPG"}));
    EXPECT_EQ(PictureFolderFixture::FileNames(f.EventFolder() + "Email/"), std::vector<wxString>{"04  Sea.JPG"});
    EXPECT_TRUE(PictureFolderFixture::FileNames(f.EventFolder() + "NEF/").empty());
    EXPECT_EQ(f.Db().ExecuteScalar("SELECT RecordedNumberOfRows FROM TableNumbers"), 4);
}

// Nothing of the picture goes unless all its rows and all its files can: a refused row, No to
// the question or to a protected file, a window that changed meanwhile, or any file of the
// family that cannot leave its name keep every file and row, and the file that held it is
// named with the system's reason.
TEST(PictureDeletion, EitherThePictureGoesWholeOrNothingOfItIsLost)
{
    using Result = PictureDeletion::Result;
    enum class Fault { RowOfFollower, No, ProtectedNo, NotWanted, PictureFails, RawFails, OriginalReadOnly,
                       ProtectedYes };
    struct Case {
        const char* name;
        Fault fault;
        Result result;
        bool pictureLeft;
        int followersLeft;
        int rowsLeft;
        size_t messages;
    } cases[] = {
        {"a follower's row refused", Fault::RowOfFollower, Result::RowFailed, true, 3, 4, 2},
        {"No", Fault::No, Result::Declined, true, 3, 4, 1},
        {"No to a protected follower", Fault::ProtectedNo, Result::Declined, true, 3, 4, 2},
        {"the window changed meanwhile", Fault::NotWanted, Result::Declined, true, 3, 4, 1},
        {"the picture cannot be removed", Fault::PictureFails, Result::FileFailed, true, 3, 4, 2},
        {"its RAW file cannot be removed", Fault::RawFails, Result::FileFailed, true, 3, 4, 2},
        {"its original lies on a read-only disk", Fault::OriginalReadOnly, Result::FileFailed, true, 3, 4, 2},
        {"Yes to a protected follower", Fault::ProtectedYes, Result::Deleted, false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowersFolder f;
        MessageRecorder messages;
        if (c.fault == Fault::RowOfFollower)
            f.Db().ExecuteUpdate("CREATE TRIGGER Refuse BEFORE DELETE ON Files WHEN old.FileName = "
                                 "'05  Sea.NEF' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        if (c.fault == Fault::No)
            messages.QueueAnswer(wxNO);
        if (c.fault == Fault::ProtectedNo || c.fault == Fault::ProtectedYes) {
            ASSERT_EQ(chmod(f.FollowerPaths()[2].fn_str(), 0444), 0);
            messages.QueueAnswer(wxYES);
            messages.QueueAnswer(c.fault == Fault::ProtectedNo ? wxNO : wxYES);
        }
        // The file that cannot go, and why.
        wxString held;
        int heldBy = EIO;
        if (c.fault == Fault::PictureFails)
            held = f.Picture();
        if (c.fault == Fault::RawFails)
            held = f.FollowerPaths()[1];
        if (c.fault == Fault::OriginalReadOnly) {
            held = f.FollowerPaths()[2];
            heldBy = EROFS;
        }
        if (!held.empty())
            FailRenameOf(held, heldBy);
        const auto wanted = [&] { return c.fault != Fault::NotWanted; };
        EXPECT_EQ(RunShown(PictureDeletion(&f.Db(), f.Master(), f.Picture()), Asked, wxString(), wanted), c.result);
        ClearFaults();
        EXPECT_EQ(wxFileName::FileExists(f.Picture()), c.pictureLeft);
        int followersLeft = 0;
        for (const wxString& follower : f.FollowerPaths())
            followersLeft += wxFileName::FileExists(follower) ? 1 : 0;
        EXPECT_EQ(followersLeft, c.followersLeft);
        EXPECT_EQ(f.Rows05(), c.rowsLeft);
        EXPECT_EQ(f.Rows(), 4 + c.rowsLeft);
        EXPECT_TRUE(f.Db().GetAutoCommit());
        EXPECT_EQ(messages.Texts().size(), c.messages);
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db())));
        for (const char* sub : {"", "Original/", "Email/", "NEF/"})
            EXPECT_TRUE(HiddenLeft(f.EventFolder() + sub).empty()) << sub;
        if (!held.empty()) {
            ASSERT_EQ(messages.Texts().size(), 2u);
            EXPECT_EQ(messages.Texts()[1],
                      "File '" + held + "' could not be deleted - it is probably used in another "
                      "application\n\nThe system says: " + wxString::FromUTF8(strerror(heldBy)) +
                      ".\n\nThe picture stays, with its rows and its files in the sub-folders.");
        }
    }
}

// Files of a sub-folder follow no one: deleting one of them, or a picture whose name another
// file of the event folder shares, takes nothing else along.
TEST(PictureDeletion, OnlyAPictureOfTheEventFolderWithANameOfItsOwnHasFollowers)
{
    struct Case {
        const char* name;
        wxString file;     // relative to the event folder
        wxString besideIt; // another file of the event folder, relative too
    } cases[] = {
        {"a kept original", "Original/05  Sea.JPG", ""},
        {"a RAW file", "NEF/05  Sea.NEF", ""},
        {"a name shared in the event folder", "05  Sea.JPG", "05  Sea.TIF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowersFolder f;
        if (!c.besideIt.empty())
            f.AddFile(f.EventFolder(), c.besideIt, "");
        const wxString path = f.EventFolder() + c.file;
        PictureDeletion deletion(&f.Db(), f.Master(), path);
        EXPECT_TRUE(deletion.Followers().empty());
        MessageRecorder messages;
        EXPECT_EQ(RunShown(deletion, Asked, wxString()), PictureDeletion::Result::Deleted);
        EXPECT_EQ(messages.Texts(), std::vector<wxString>{Asked});
        EXPECT_FALSE(wxFileName::FileExists(path));
        EXPECT_EQ(f.Rows(), 7);
        int left = wxFileName::FileExists(f.Picture()) ? 1 : 0;
        for (const wxString& follower : f.FollowerPaths())
            left += wxFileName::FileExists(follower) ? 1 : 0;
        EXPECT_EQ(left, 3);
    }
}

// Only an event folder's pictures have followers: deleting a picture of a year's or a
// decade's folder names no file of the event folders below and deletes none.
TEST(PictureDeletion, APictureAboveTheEventFoldersHasNoFollowers)
{
    for (const wxString above : {"2010s/2013/", "2010s/"}) {
        SCOPED_TRACE(above);
        FollowersFolder f;
        const wxString folder = f.Master() + above;
        const int index = InsertFolderRecord(f.Db(), f.Master(), folder);
        ASSERT_GE(index, 0);
        f.AddFile(folder, "05  Sea.JPG", "2013:07:14 10:00:00", index);
        const int rows = f.Rows();
        const wxString path = folder + "05  Sea.JPG";
        PictureDeletion deletion(&f.Db(), f.Master(), path);
        EXPECT_TRUE(deletion.Followers().empty());
        EXPECT_EQ(deletion.Question(Asked), Asked);
        MessageRecorder messages;
        EXPECT_EQ(RunShown(deletion, Asked, wxString()), PictureDeletion::Result::Deleted);
        EXPECT_EQ(messages.Texts(), std::vector<wxString>{Asked});
        EXPECT_FALSE(wxFileName::FileExists(path));
        EXPECT_TRUE(f.AllOfItLeft());
        EXPECT_EQ(f.Rows(), rows - 1);
        EXPECT_EQ(f.Rows05(), 4);
    }
}

namespace {

// Answers every question Yes and keeps its text.
struct YesToAll : UserQuestions {
    bool Ask(const UserQuestion& question) override
    {
        asked.push_back(question.Text);
        return true;
    }
    std::vector<wxString> asked;
};

} // namespace

// A deletion killed at each of its steps, then a new start: one cut short before its commit
// is undone, every file of the picture back under its name with its rows; one cut short
// after it is finished. Either way the whole family is in place or none of it, every file
// left has its rows and no hidden file stays.
TEST(PictureDeletion, ADeletionCutShortIsUndoneOrFinishedAtTheNextStart)
{
    struct Case {
        const char* name;
        const char* site; // a moment of the change, or "unlink" for the platform's removals
        int count;        // which time it is reached
        bool pictureGoes;
        bool told; // the recovery had something left to do
    } cases[] = {
        {"before its journal is in place", "journal.written-aside", 1, false, false},
        {"once the picture is hidden", "renames.renamed", 1, false, true},
        {"between two followers hidden", "renames.renamed", 3, false, true},
        {"with all hidden, before the commit", "deletion.hidden", 1, false, true},
        {"right after the commit", "deletion.committed", 1, true, true},
        {"between two removals", "unlink", 3, true, true},
        {"at the journal's removal", "unlink", 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowersFolder f;
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(f.Master()));
            int removals = 0;
            if (strcmp(c.site, "unlink") == 0) {
                SetErrorHook([&](const char* site) {
                    if (strcmp(site, "unlink") == 0 && ++removals == c.count)
                        raise(SIGKILL);
                    return 0;
                });
            } else {
                KillAtFaultPoint(c.site, c.count);
            }
            RunShown(PictureDeletion(&db, f.Master(), f.Picture()), wxString(), wxString());
        });
        ASSERT_TRUE(end.killed);

        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(f.Master()));
        MessageRecorder messages;
        RecoverAndShow(db);
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(db)));
        const int rows05 = db.ExecuteScalar("SELECT COUNT(*) FROM Files WHERE FileName LIKE '05  Sea.%'");
        if (c.pictureGoes) {
            EXPECT_FALSE(f.AnyOfItLeft());
            EXPECT_EQ(rows05, 0);
            EXPECT_EQ(db.ExecuteScalar("SELECT RecordedNumberOfRows FROM TableNumbers"), 4);
            if (c.told)
                EXPECT_EQ(messages.Texts(), std::vector<wxString>{"The deletion of '" + f.Picture() +
                                                                  "' was cut short and has been finished."});
            else
                EXPECT_TRUE(messages.Texts().empty());
        } else {
            EXPECT_TRUE(f.AllOfItLeft());
            EXPECT_EQ(rows05, 4);
            if (c.told)
                EXPECT_EQ(messages.Texts(),
                          std::vector<wxString>{"The deletion of '" + f.Picture() +
                                                "' was cut short before it was done: the picture stays, "
                                                "with its rows and its files in the sub-folders."});
            else
                EXPECT_TRUE(messages.Texts().empty());
        }
        for (const char* sub : {"", "Original/", "Email/", "NEF/"})
            EXPECT_TRUE(HiddenLeft(f.EventFolder() + sub).empty()) << sub;
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Files"), 4 + rows05);
        EXPECT_TRUE(wxFileName::FileExists(f.EventFolder() + "Original/06  Sea.JPG"));
        EXPECT_TRUE(wxFileName::FileExists(f.EventFolder() + "Email/04  Sea.JPG"));
    }
}

// A file that cannot be removed once the whole family has left its names and the rows are
// gone: the deletion stands, the file waits under its hidden name, is named with the
// system's reason, and the next start removes it.
TEST(PictureDeletion, AFileThatCannotGoAfterTheCommitGoesAtTheNextStart)
{
    FollowersFolder f;
    // The second removal is of the e-mail copy.
    FailPlatformCall("unlink", 2, EIO);
    YesToAll questions;
    const PictureDeletion::Outcome outcome =
        PictureDeletion(&f.Db(), f.Master(), f.Picture()).Run(questions, wxString(), wxString());
    ClearFaults();
    EXPECT_EQ(outcome.result, PictureDeletion::Result::Deleted);
    const wxString hidden = f.EventFolder() + "Email/.05  Sea.JPG.removed";
    EXPECT_EQ(Joined(outcome.told.texts),
              Joined({"The picture '" + f.Picture() + "' was deleted, but its file '" + f.FollowerPaths()[0] +
                      "' could not be removed from the disk (" + wxString::FromUTF8(strerror(EIO)) +
                      "): it waits under the hidden name '" + hidden + "' and goes at the next start"}));
    EXPECT_FALSE(f.AnyOfItLeft());
    EXPECT_TRUE(wxFileName::FileExists(hidden));
    EXPECT_EQ(f.Rows05(), 0);
    EXPECT_TRUE(f.Db().GetAutoCommit());
    EXPECT_TRUE(wxFileName::FileExists(ChangeJournalPath(f.Db())));

    MessageRecorder messages;
    RecoverAndShow(f.Db());
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"The deletion of '" + f.Picture() + "' was cut short and has been finished."});
    EXPECT_FALSE(wxFileName::Exists(hidden));
    EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db())));
    EXPECT_EQ(f.Rows(), 4);
}

// What the deletion hands back for each way it can end, with the very texts its window shows,
// in order: nothing of it is shown by the deletion itself.
TEST(PictureDeletion, EachEndReturnsItsResultAndItsTexts)
{
    using Result = PictureDeletion::Result;
    enum class Fault { None, Missing, FolderInPlace, RowRefused, JournalBlocked, PictureFails,
                       FollowerFails, EarlierChange };
    struct Case {
        const char* name;
        Fault fault;
        Result result;
        std::function<std::vector<wxString>(FollowersFolder&)> texts;
    };
    const auto notDeleted = [](const wxString& path, const wxString& reason) {
        return "File '" + path + "' could not be deleted - it is probably used in another "
               "application" + reason;
    };
    const wxString eio = "\n\nThe system says: " + wxString::FromUTF8(strerror(EIO)) + ".";
    const Case cases[] = {
        {"deleted", Fault::None, Result::Deleted, [](FollowersFolder&) { return std::vector<wxString>{}; }},
        {"no file there", Fault::Missing, Result::Missing,
         [](FollowersFolder& f) {
             return std::vector<wxString>{FileGoneText(f.Picture())};
         }},
        {"a folder in its place", Fault::FolderInPlace, Result::Missing,
         [&](FollowersFolder& f) {
             return std::vector<wxString>{notDeleted(
                 f.Picture(), "\n\nThe system says: " + wxString::FromUTF8(strerror(EISDIR)) + ".")};
         }},
        {"a row refused", Fault::RowRefused, Result::RowFailed,
         [](FollowersFolder& f) {
             return std::vector<wxString>{"The picture '" + f.Picture() +
                                          "' was not deleted: the database could not be changed "
                                          "(refused).\n\nThe picture stays, with its rows and its "
                                          "files in the sub-folders."};
         }},
        {"a folder where the journal goes", Fault::JournalBlocked, Result::RowFailed,
         [](FollowersFolder& f) {
             return std::vector<wxString>{"The picture '" + f.Picture() +
                                          "' was not deleted: the list of its files could not be "
                                          "written to '" + ChangeJournalPath(f.Db()) + "'.\n\nThe "
                                          "system says: " + wxString::FromUTF8(strerror(EEXIST)) +
                                          ".\n\nThe picture stays, with its rows and its files in "
                                          "the sub-folders."};
         }},
        {"the picture cannot be removed", Fault::PictureFails, Result::FileFailed,
         [&](FollowersFolder& f) {
             return std::vector<wxString>{notDeleted(f.Picture(), eio) +
                                          "\n\nThe picture stays, with its rows and its files in "
                                          "the sub-folders."};
         }},
        {"a follower cannot be removed", Fault::FollowerFails, Result::FileFailed,
         [&](FollowersFolder& f) {
             return std::vector<wxString>{notDeleted(f.FollowerPaths()[0], eio) +
                                          "\n\nThe picture stays, with its rows and its files in "
                                          "the sub-folders."};
         }},
        {"a change cut short before", Fault::EarlierChange, Result::Deleted,
         [](FollowersFolder&) { return std::vector<wxString>{OneNameGivenBackText()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowersFolder f;
        if (c.fault == Fault::Missing || c.fault == Fault::FolderInPlace)
            ASSERT_TRUE(wxRemoveFile(f.Picture()));
        if (c.fault == Fault::FolderInPlace)
            ASSERT_TRUE(wxFileName::Mkdir(f.Picture()));
        if (c.fault == Fault::RowRefused)
            f.Db().ExecuteUpdate("CREATE TRIGGER Refuse BEFORE DELETE ON Files "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        if (c.fault == Fault::JournalBlocked)
            ASSERT_TRUE(wxFileName::Mkdir(JournalWritingPath(ChangeJournalPath(f.Db()))));
        if (c.fault == Fault::EarlierChange)
            LeaveCutShortRename(f.Db(), f.EventFolder(), f.FolderIndex(), "04  Sea.JPG", "04  Bay.JPG");
        if (c.fault == Fault::PictureFails)
            FailRenameOf(f.Picture(), EIO);
        if (c.fault == Fault::FollowerFails)
            FailRenameOf(f.FollowerPaths()[0], EIO);
        YesToAll questions;
        MessageRecorder messages;
        const PictureDeletion::Outcome outcome =
            PictureDeletion(&f.Db(), f.Master(), f.Picture()).Run(questions, Asked, wxString());
        ClearFaults();
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(Joined(outcome.told.texts), Joined(c.texts(f)));
        EXPECT_EQ(questions.asked.size(), 1u);
        EXPECT_TRUE(messages.Texts().empty());
        if (c.fault == Fault::EarlierChange)
            EXPECT_TRUE(wxFileName::FileExists(f.EventFolder() + "04  Sea.JPG"));
    }
}

// Another program holds the database when the user deletes a picture: the question comes
// after the user's own and before any file of the picture moves. Answered No, every file and
// row stays; answered Yes once the other program let go, the picture goes whole with its
// followers.
TEST(PictureDeletion, AHeldDatabaseIsAskedAboutBeforeAnyFileMovesAndTheDeletionIsWhole)
{
    for (const bool tryAgain : {false, true}) {
        SCOPED_TRACE(tryAgain ? "answered Yes once the other program let go" : "answered No");
        FollowersFolder f;
        const wxString database = f.Db().GetDatabaseFilename("main");
        const auto before = SnapshotTree(f.EventFolder());
        const int rowsBefore = f.Rows();
        OtherWriter other(database);
        std::map<wxString, std::string> whileAsked;
        QuestionRecorder questions([&](const UserQuestion& question) {
            if (question.Kind == QuestionKind::BeforeDeleting)
                return true;
            whileAsked = SnapshotTree(f.EventFolder());
            if (tryAgain)
                other.LetGo();
            return tryAgain;
        });
        MessageRecorder messages;
        const PictureDeletion::Outcome outcome =
            PictureDeletion(&f.Db(), f.Master(), f.Picture()).Run(questions, Asked, wxString());
        other.LetGo();

        ASSERT_EQ(questions.Asked().size(), 2u);
        EXPECT_EQ(questions.Asked()[1].Kind, QuestionKind::YesNo);
        EXPECT_EQ(questions.Asked()[1].Text,
                  HeldDatabaseQuestion(database));
        EXPECT_EQ(whileAsked, before);
        EXPECT_TRUE(outcome.told.texts.empty()) << Joined(outcome.told.texts);
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_TRUE(f.Db().GetAutoCommit());
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db())));
        if (tryAgain) {
            EXPECT_EQ(outcome.result, PictureDeletion::Result::Deleted);
            EXPECT_FALSE(f.AnyOfItLeft());
            EXPECT_EQ(f.Rows05(), 0);
            EXPECT_EQ(f.Rows(), 4);
        } else {
            EXPECT_EQ(outcome.result, PictureDeletion::Result::Held);
            EXPECT_EQ(SnapshotTree(f.EventFolder()), before);
            EXPECT_EQ(f.Rows(), rowsBefore);
        }
    }
}

// A deletion stopped by the disk names the disk's cause once, in the system's words and not as
// the database's, and says that the picture stays whole: hidden files that cannot be flushed,
// a journal on a full disk. (The database's own refusals: EachEndReturnsItsResultAndItsTexts.)
TEST(PictureDeletion, ADeletionStoppedByTheDiskNamesTheDisksCause)
{
    enum class Fault { FlushFails, JournalOnFullDisk };
    const wxString stays = "The picture stays, with its rows and its files in the sub-folders.";
    struct Case {
        const char* name;
        Fault fault;
        std::function<wxString(FollowersFolder&)> text;
    } cases[] = {
        {"hidden files that cannot be flushed", Fault::FlushFails,
         [&](FollowersFolder& f) {
             return "The picture '" + f.Picture() + "' was not deleted: its files could not be "
                    "put on the disk.\n\nThe system says: " + wxString::FromUTF8(strerror(EIO)) +
                    ".\n\n" + stays;
         }},
        {"a journal on a full disk", Fault::JournalOnFullDisk,
         [&](FollowersFolder& f) {
             return "The disk that holds '" + f.Master() + "' is full: make room on it and try "
                    "again.\n\nThe picture '" + f.Picture() + "' was not deleted: it stays, with its "
                    "rows and its files in the sub-folders.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowersFolder f;
        const auto before = SnapshotTree(f.EventFolder());
        if (c.fault == Fault::FlushFails)
            // Once every file of the picture has its hidden name, the disk fails their flush.
            SetFaultHook([](const char* site) {
                if (strcmp(site, "deletion.hidden") == 0)
                    SetErrorHook([](const char* call) {
                        return strcmp(call, "fsync-folder") == 0 ? EIO : 0;
                    });
            });
        if (c.fault == Fault::JournalOnFullDisk)
            FailPlatformCall("write", 1, ENOSPC, 1000);
        YesToAll questions;
        const PictureDeletion::Outcome outcome =
            PictureDeletion(&f.Db(), f.Master(), f.Picture()).Run(questions, wxString(), wxString());
        SetFaultHook({});
        ClearFaults();
        EXPECT_EQ(outcome.result, PictureDeletion::Result::RowFailed);
        EXPECT_EQ(Joined(outcome.told.texts), Joined({c.text(f)}));
        EXPECT_EQ(SnapshotTree(f.EventFolder()), before);
        EXPECT_EQ(f.Rows05(), 4);
        EXPECT_TRUE(f.Db().GetAutoCommit());
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db())));
    }
}
