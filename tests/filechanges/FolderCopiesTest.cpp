#include "filechanges/FolderCopies.h"

#include "base/EventFolder.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/PictureDeletion.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/PictureFolderFixture.h"
#include "support/QuestionRecorder.h"
#include "support/RebuiltRows.h"
#include "support/ShownChange.h"
#include "platform/FaultPoint.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <map>
#include <string>
#include <vector>

namespace {

// "2013 07 14 Beach" with "02  Beach" and "03  Anna -- Beach", copied into "2013 08 01 Trip",
// whose RAW folder holds "03  Anna -- Beach.NEF" of the user's own (Trip has no picture of
// that name) and whose video folder a video of its own; every file has the row a rebuild
// writes.
class CopiedPictures {
public:
    CopiedPictures()
    {
        trip = f.Master() + "2010s/2013/2013 08 01 Trip/";
        for (const char* name : {"02  Beach.JPG", "03  Anna -- Beach.JPG"})
            File(f.EventFolder() + name, name);
        File(trip + "NEF/03  Anna -- Beach.NEF", "the user's RAW");
        File(trip + "MOV/06  Beach.MOV", "a video");
    }

    void File(const wxString& path, const std::string& content)
    {
        MakeFolders(ParentFolder(path));
        WriteTextFile(path, content);
        f.Db().Begin();
        RecordFileAsOnDisk(f.Db(), f.Master(), path);
        f.Db().Commit();
    }

    std::vector<FolderCopy> Copies() const
    {
        std::vector<FolderCopy> copies;
        for (const char* name : {"03  Anna -- Beach.JPG", "02  Beach.JPG"})
            copies.push_back({f.EventFolder() + name, trip + name});
        return copies;
    }

    CopiesOutcome Copy(wxSQLite3Database& db, UserQuestions& questions)
    {
        CopiesOutcome outcome = CopyFilesWithRows(db, questions, f.Master(), Copies());
        Show(outcome.told);
        return outcome;
    }

    // Every file below the master folder, hidden ones too, with its content.
    std::map<wxString, std::string> Tree()
    {
        std::map<wxString, std::string> tree;
        wxArrayString files;
        wxDir::GetAllFiles(f.Master(), &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (const wxString& path : files)
            if (!path.EndsWith(".db") && !path.Contains(".db-"))
                tree[path] = ReadWholeFile(path);
        return tree;
    }

    // The rows equal those a rebuild writes, and no file stands without its row.
    void ExpectRowsAsRebuilt(const std::string& when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(RecordedFileRows(f.Db(), f.Master()), RebuiltFileRows(f.Master()));
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(f.Db()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    }

    MessageRecorder messages;
    PictureFolderFixture f;
    wxString trip;
};

wxString SetAsideRawText(const wxString& trip)
{
    return "These files had no picture of their name; they were set aside under new names, so that the "
           "pictures given their names do not take them:\n" +
           trip + "NEF/03  Anna -- Beach.NEF  ->  03  Anna -- Beach.set-aside.NEF";
}

} // namespace

// Each copy gets the row a rebuild writes; the RAW of the user's own that bears a copy's name
// is set aside first, with its row, and told once; the video keeps its name. The copy takes no
// file of the user's: deleting it would take nothing else.
TEST(FolderCopies, ACopySetsAsideALoneFileOfItsNameAndGetsTheRowARebuildWrites)
{
    CopiedPictures t;
    const CopiesOutcome outcome = t.Copy(t.f.Db(), NoQuestions());
    EXPECT_EQ(outcome.outcome, BatchOutcome::Done);
    EXPECT_EQ(outcome.copied, (std::vector<bool>{true, true}));
    EXPECT_EQ(PictureFolderFixture::FileNames(t.trip),
              (std::vector<wxString>{"02  Beach.JPG", "03  Anna -- Beach.JPG"}));
    EXPECT_EQ(ReadWholeFile(t.trip + "03  Anna -- Beach.JPG"), "03  Anna -- Beach.JPG");
    EXPECT_EQ(PictureFolderFixture::FileNames(t.trip + "NEF/"),
              std::vector<wxString>{"03  Anna -- Beach.set-aside.NEF"});
    EXPECT_EQ(ReadWholeFile(t.trip + "NEF/03  Anna -- Beach.set-aside.NEF"), "the user's RAW");
    EXPECT_EQ(PictureFolderFixture::FileNames(t.trip + "MOV/"), std::vector<wxString>{"06  Beach.MOV"});
    EXPECT_EQ(ReadWholeFile(t.f.EventFolder() + "03  Anna -- Beach.JPG"), "03  Anna -- Beach.JPG");
    EXPECT_EQ(t.messages.Texts(), std::vector<wxString>{SetAsideRawText(t.trip)});
    t.ExpectRowsAsRebuilt("copied");
    EXPECT_TRUE(PictureDeletion(&t.f.Db(), t.f.Master(), t.trip + "03  Anna -- Beach.JPG").Followers().empty());
}

// The copy's row is refused when it is written, or at the commit: that copy is taken back and
// the RAW it set aside gets its name again, the user is told why in the database's words
// once, and the next copy is made.
TEST(FolderCopies, ACopyWhoseRowOrCommitIsRefusedIsTakenBackWithItsSetAside)
{
    const struct {
        const char* name;
        const char* sql[3];
        const char* reason;
    } cases[] = {
        {"the row refused",
         {"CREATE TRIGGER RefuseRow BEFORE INSERT ON Files WHEN NEW.FileName = '03  Anna -- Beach.JPG' "
          "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END",
          nullptr, nullptr},
         "disk I/O error"},
        {"the commit refused",
         {"CREATE TABLE Guarded (id INTEGER PRIMARY KEY)",
          "CREATE TABLE Guard (ref INTEGER REFERENCES Guarded(id) DEFERRABLE INITIALLY DEFERRED)",
          "CREATE TRIGGER BreakCommit AFTER INSERT ON Files WHEN NEW.FileName = '03  Anna -- Beach.JPG' "
          "BEGIN INSERT INTO Guard VALUES (7); END"},
         "FOREIGN KEY constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CopiedPictures t;
        for (const char* sql : c.sql)
            if (sql)
                t.f.Db().ExecuteUpdate(sql);
        t.f.Db().ExecuteUpdate("PRAGMA foreign_keys = ON");
        const CopiesOutcome outcome = t.Copy(t.f.Db(), NoQuestions());
        EXPECT_EQ(outcome.copied, (std::vector<bool>{false, true}));
        EXPECT_EQ(PictureFolderFixture::FileNames(t.trip), std::vector<wxString>{"02  Beach.JPG"});
        EXPECT_EQ(PictureFolderFixture::FileNames(t.trip + "NEF/"), std::vector<wxString>{"03  Anna -- Beach.NEF"});
        EXPECT_EQ(ReadWholeFile(t.trip + "NEF/03  Anna -- Beach.NEF"), "the user's RAW");
        EXPECT_EQ(t.messages.Texts(),
                  std::vector<wxString>{"'03  Anna -- Beach.JPG' was not copied to '" + t.trip +
                                        "': the database did not take its row (" + c.reason +
                                        ").\n\nThe copy was taken away again; the picture is unchanged in '" +
                                        t.f.EventFolder() + "'."});
        // The rebuild would meet the refusal too.
        t.f.Db().ExecuteUpdate("DROP TRIGGER IF EXISTS RefuseRow");
        t.f.Db().ExecuteUpdate("DROP TRIGGER IF EXISTS BreakCommit");
        t.ExpectRowsAsRebuilt(c.name);
    }
}

// Another program holds the database: asked before anything is made, and given up nothing
// changed; a folder that cannot be made stops the copies with the system's words.
TEST(FolderCopies, AHeldDatabaseGivenUpOrAFolderThatCannotBeMadeChangesNothing)
{
    {
        CopiedPictures t;
        const auto before = t.Tree();
        wxSQLite3Database other;
        other.Open(t.f.Db().GetDatabaseFilename("main"));
        other.ExecuteUpdate("BEGIN IMMEDIATE");
        other.ExecuteUpdate("UPDATE Folders SET FolderYear = FolderYear");
        QuestionRecorder questions([](const UserQuestion&) { return false; });
        const CopiesOutcome outcome = t.Copy(t.f.Db(), questions);
        other.ExecuteUpdate("ROLLBACK");
        EXPECT_EQ(outcome.outcome, BatchOutcome::JournalFailed);
        EXPECT_EQ(questions.Asked().size(), 1u);
        EXPECT_EQ(outcome.copied, (std::vector<bool>{false, false}));
        EXPECT_EQ(t.Tree(), before);
        EXPECT_TRUE(t.messages.Texts().empty());
        t.ExpectRowsAsRebuilt("given up");
    }
    {
        CopiedPictures t;
        const wxString blocked = t.f.Master() + "2010s/2014";
        WriteTextFile(blocked, "a file in the way");
        const auto before = t.Tree();
        const CopiesOutcome outcome = CopyFilesWithRows(
            t.f.Db(), NoQuestions(), t.f.Master(),
            {{t.f.EventFolder() + "02  Beach.JPG", blocked + "/2014 01 02 Snow/02  Beach.JPG"},
             {t.f.EventFolder() + "03  Anna -- Beach.JPG", t.trip + "03  Anna -- Beach.JPG"}});
        EXPECT_EQ(outcome.copied, (std::vector<bool>{false, false}));
        ASSERT_EQ(outcome.told.texts.size(), 1u);
        EXPECT_TRUE(outcome.told.texts[0].StartsWith("The folder '" + blocked + "/2014 01 02 Snow/' could not be "
                                                     "created"))
            << outcome.told.texts[0];
        EXPECT_EQ(t.Tree(), before);
        t.ExpectRowsAsRebuilt("a folder in the way");
    }
}

// Killed at any moment of a copy, the copy stands with its row and the RAW it set aside with
// its own, or neither changed, once the recovery of the next start and the read of the folder
// have run: no copy stands without its row.
TEST(FolderCopies, AKillAtAnyMomentLeavesACopyWithItsRowOrNone)
{
    const struct {
        const char* site;
        int count;
    } moments[] = {{"copy.block", 1},      {"copy.written", 1},          {"renames.journal-written", 1},
                   {"renames.renamed", 1}, {"renames.renamed", 2},       {"renames.before-commit", 1},
                   {"renames.committed", 1}};
    for (const auto& moment : moments) {
        CopiedPictures t;
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(t.f.Master()));
            KillAtFaultPoint(moment.site, moment.count);
            CopyFilesWithRows(db, NoQuestions(), t.f.Master(), {t.Copies()[0]});
        });
        const std::string when = std::string("killed at ") + moment.site + " " + std::to_string(moment.count);
        ASSERT_TRUE(end.killed) << when;
        RecoverInterruptedChange(t.f.Db());
        std::vector<wxString> names;
        for (const wxString& name : PictureFolderFixture::FileNames(t.trip))
            if (!name.StartsWith("."))
                names.push_back(name);
        const bool copied = !names.empty();
        EXPECT_EQ(names, copied ? std::vector<wxString>{"03  Anna -- Beach.JPG"} : std::vector<wxString>{})
            << when;
        EXPECT_EQ(PictureFolderFixture::FileNames(t.trip + "NEF/"),
                  std::vector<wxString>{copied ? "03  Anna -- Beach.set-aside.NEF" : "03  Anna -- Beach.NEF"})
            << when;
        // The hidden copy a kill left goes at the folder's next read.
        std::vector<wxString> hidden;
        for (const wxString& name : PictureFolderFixture::FileNames(t.trip))
            if (name.StartsWith("."))
                hidden.push_back(name);
        ClearLeftoverTemporaries(t.trip, hidden);
        EXPECT_EQ(PictureFolderFixture::FileNames(t.trip), names) << when;
        t.ExpectRowsAsRebuilt(when);
    }
}

// The RAW of the user's own cannot be set aside: the copy that would take its name is not made,
// the user is told which file and why, and the next copy is made.
TEST(FolderCopies, ACopyWhoseLoneFileCannotBeSetAsideIsNotMade)
{
    CopiedPictures t;
    const wxString raw = t.trip + "NEF/03  Anna -- Beach.NEF";
    SetPathErrorHook([raw](const char* site, const char* from) {
        return std::string(site) == "rename" && wxString::FromUTF8(from) == raw ? EIO : 0;
    });
    const CopiesOutcome outcome = t.Copy(t.f.Db(), NoQuestions());
    SetPathErrorHook({});
    EXPECT_EQ(outcome.copied, (std::vector<bool>{false, true}));
    EXPECT_EQ(PictureFolderFixture::FileNames(t.trip), std::vector<wxString>{"02  Beach.JPG"});
    EXPECT_EQ(ReadWholeFile(raw), "the user's RAW");
    EXPECT_EQ(t.messages.Texts(),
              std::vector<wxString>{"Copy of file '" + t.f.EventFolder() + "03  Anna -- Beach.JPG' failed: '" + raw +
                                    "', a file that bears its name and goes with no picture, could not be set "
                                    "aside (Input/output error)."});
    t.ExpectRowsAsRebuilt("the RAW not set aside");
}
