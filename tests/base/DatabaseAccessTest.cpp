/*
 * Runs the code that opens a picture database against files that are sound, missing, overwritten
 * or locked by a second connection, and checks the reported state, the files left on disk and the
 * exact message texts. A case builds a real SQLite file in a temporary folder, spoils it or opens
 * an OtherProgram on it, then calls the function under test directly or through a helper that
 * shows the returned texts. Messages end in a recorder or in a presenter set by the test, so an
 * answer has to be queued before the call or given by the presenter. A locked file is let go
 * before its rows are counted.
 */
#include "base/DatabaseAccess.h"
#include "base/PictureDatabase.h"
#include "base/UserQuestions.h"
#include "platform/FaultPoint.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>
#include <cerrno>
#include <memory>
#include <string>

namespace {

// A master folder's database with its tables and one folder row.
wxString MakeDatabase(TempDir& dir)
{
    const wxString path = dir / "Vardelo5.db";
    wxSQLite3Database db;
    OpenPictureDatabase(db, path);
    bool moved = false;
    // EXPECT and not ASSERT, because a failed ASSERT returns without a value and this function has
    // a result. The check also creates the tables of the new file, so it has to run before the
    // insert.
    EXPECT_TRUE(CheckDatabaseTables(db, moved));
    // The one row tells this database from an empty replacement: tests count 1 folder when the
    // file was left alone and 0 when it was replaced.
    db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                     "VALUES (1, 2012, '/photos/2010s/2012/2012 Lake/')");
    // No connection stays open on the file, so that a caller can overwrite, remove or lock it.
    db.Close();
    return path;
}

// The database with the page that holds the Folders table overwritten.
void DamageTablePage(const wxString& path)
{
    std::string bytes = ReadWholeFile(path);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GT(bytes.size(), 4096u * 2);
    // The first 4096 bytes stay, with SQLite's file header in them. Unlike a file filled with 'x',
    // this one still looks like a database at its start, and the damage lies behind it.
    for (size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = char(0xA5);
    ASSERT_TRUE(WriteTextFile(path, bytes));
}

// A second program's connection that holds a write transaction until it is let go.
class OtherProgram {
public:
    explicit OtherProgram(const wxString& path)
    {
        db_.Open(path);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would take none until
        // the first statement that needs one.
        db_.ExecuteUpdate("BEGIN IMMEDIATE");
        // The year is the one MakeDatabase wrote, so the later commit leaves the row's value as it
        // was.
        db_.ExecuteUpdate("UPDATE Folders SET FolderYear = 2012");
    }
    void LetGo()
    {
        // A second call does nothing, since the first one closed the connection. Tests rely on
        // this when a presenter may already have let go.
        if (db_.IsOpen()) {
            db_.ExecuteUpdate("COMMIT");
            db_.Close();
        }
    }

private:
    wxSQLite3Database db_;
};

// The start's readying as the panel runs it: asked in message boxes, told at once, and a
// replacement told as one left empty.
bool ReadyAndTell(const wxString& path)
{
    AskInMessageBoxes questions;
    const DatabaseReadiness readiness = ReadyDatabaseForStart(path, 50, questions);
    for (const wxString& text : readiness.Texts)
        ShowTranslatedMessage(text);
    // KeptAside is set when the current folder's damaged database was replaced. Texts says nothing
    // of the replacement in that case, so the message is made here from the two paths.
    if (!readiness.KeptAside.empty())
        ShowTranslatedMessage(ReplacedDatabaseText(path, readiness.KeptAside, 0));
    return readiness.Ready;
}

// Takes no questions object, so the readying of a further database has nothing to ask with; it can
// only return texts.
void ReadyFurtherAndTell(const wxString& path)
{
    // The loop binds to a member of the returned temporary, which keeps the whole result alive
    // until the loop ends. Reaching Texts through a function that returns a reference would not do
    // so before C++23.
    for (const wxString& text : ReadyFurtherDatabaseForStart(path).Texts)
        ShowTranslatedMessage(text);
}

// When this returns true a transaction is open on db, and the caller has to commit it or roll it
// back. When it returns false none is open.
bool BeginAskingInBoxes(wxSQLite3Database& db)
{
    AskInMessageBoxes questions;
    return BeginChangeOrAsk(db, questions);
}

} // namespace

// Pairs each way of spoiling a file with the state the probe must report. A missing file counts as
// usable, just as a sound one does.
TEST(DatabaseAccess, TheProbeTellsWhatIsWrong)
{
    struct Case {
        const char* name;
        // A plain function pointer takes both DamageTablePage and the lambdas, which for that
        // reason must capture nothing.
        void (*spoil)(const wxString& path);
        DatabaseAccess expected;
    } cases[] = {
        {"sound", [](const wxString&) {}, DatabaseAccess::Usable},
        {"missing", [](const wxString& path) { wxRemoveFile(path); }, DatabaseAccess::Usable},
        {"not a database", [](const wxString& path) { WriteTextFile(path, std::string(8192, 'x')); },
         DatabaseAccess::Damaged},
        {"a table's page overwritten", DamageTablePage, DatabaseAccess::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's damage out of the next.
        TempDir dir;
        const wxString path = MakeDatabase(dir);
        c.spoil(path);
        EXPECT_EQ(ProbeDatabase(path, 50), c.expected);
    }
    TempDir dir;
    const wxString path = MakeDatabase(dir);
    OtherProgram other(path);
    // The same untouched file gives Held and then Usable, so the first answer comes from the lock
    // and not from the contents.
    EXPECT_EQ(ProbeDatabase(path, 50), DatabaseAccess::Held);
    other.LetGo();
    EXPECT_EQ(ProbeDatabase(path, 50), DatabaseAccess::Usable);
}

// The damaged file has to move to a name that is still free, byte for byte, and the start goes on
// with an empty database under the old path.
TEST(DatabaseAccess, ADamagedDatabaseIsKeptAsideOnceToldAndANewOneMade)
{
    TempDir dir;
    const wxString path = MakeDatabase(dir);
    // The first free name is taken by one kept before.
    ASSERT_TRUE(WriteTextFile(path + ".unreadable", "kept before"));
    // SQLite files begin with a fixed header text, so a file of nothing but 'x' is no database
    // from its first byte on.
    const std::string damaged(8192, 'x');
    ASSERT_TRUE(WriteTextFile(path, damaged));
    MessageRecorder messages;
    EXPECT_TRUE(ReadyAndTell(path));
    // With ".unreadable" taken, the next name tried gets a 2 directly after it. The older kept
    // file must not be overwritten, which is checked below.
    const wxString aside = path + ".unreadable2";
    // ASSERT, because the lines below index the first message and would read past the end of an
    // empty list.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The database '" + path + "' cannot be read: it is damaged. No picture was "
              "touched.\n\nIt was kept as '" + aside + "' and a new, empty database was made in "
              "its place. To fill it from the pictures, right-click Settings to open Maintenance "
              "and press \"Regenerate base\".");
    EXPECT_EQ(messages.Messages()[0].style, wxOK);
    EXPECT_EQ(ReadWholeFile(aside), damaged);
    EXPECT_EQ(ReadWholeFile(path + ".unreadable"), "kept before");
    // The new one is whole and empty.
    wxSQLite3Database db;
    OpenPictureDatabase(db, path);
    // The count also proves that the Folders table exists, since the query would throw without it.
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), 0);
    EXPECT_EQ(ProbeDatabase(path, 50), DatabaseAccess::Usable);
}

// Covers both answers to the question: No ends the readying with false and leaves the file alone,
// Yes tries again for as long as the lock is there.
TEST(DatabaseAccess, ADatabaseAnotherProgramHoldsIsAskedAboutUntilFreeOrQuit)
{
    const wxString question = "Another program holds the database '*' and keeps Vardelo from "
                              "reading it.\n\nClose that program, then press Yes to try again, "
                              "or No to quit.";
    {
        TempDir dir;
        const wxString path = MakeDatabase(dir);
        OtherProgram other(path);
        MessageRecorder messages;
        // Queued before the call, because the question is asked and answered inside it.
        messages.QueueAnswer(wxNO);
        EXPECT_FALSE(ReadyAndTell(path));
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], MessageTokens().Star(path).Apply(question));
        EXPECT_EQ(messages.Messages()[0].style, wxYES_NO);
        other.LetGo();
        // Nothing was put aside.
        EXPECT_FALSE(wxFileName::Exists(path + ".unreadable"));
        // The row from MakeDatabase is still there, so the held database was not replaced by an
        // empty one.
        wxSQLite3Database db;
        OpenPictureDatabase(db, path);
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), 1);
    }
    // Asked twice; the other program ends while the second question is open.
    TempDir dir;
    const wxString path = MakeDatabase(dir);
    OtherProgram other(path);
    int asked = 0;
    // The presenter refers to locals of this test, so the previous one is put back below before
    // they go out of scope.
    const MessagePresenter previous =
        SetMessagePresenter([&](const wxString&, const wxString&, long style) {
            EXPECT_EQ(style, wxYES_NO);
            // The first Yes is given with the lock still held, so that try fails and a second
            // question follows. Here asked becomes 2, the lock goes before the answer is returned,
            // and the next try succeeds.
            if (++asked == 2)
                other.LetGo();
            return wxYES;
        });
    EXPECT_TRUE(ReadyAndTell(path));
    SetMessagePresenter(previous);
    EXPECT_EQ(asked, 2);
}

// The text must follow from the error: a lock gets advice on what to do, other errors get the
// database's own words.
TEST(DatabaseAccess, AFailureOfAHeldDatabaseSaysSo)
{
    TempDir dir;
    const wxString path = MakeDatabase(dir);
    OtherProgram other(path);
    wxSQLite3Database db;
    OpenPictureDatabase(db, path);
    // The busy timeout belongs to the open connection, so it is set after the opening. With 50
    // milliseconds the update fails soon instead of waiting long for a lock that stays.
    db.SetBusyTimeout(50);
    try {
        db.ExecuteUpdate("UPDATE Folders SET FolderYear = 2013");
        FAIL() << "the update went through";
    } catch (const wxSQLite3Exception& failure) {
        EXPECT_TRUE(IsDatabaseHeld(failure));
        EXPECT_EQ(DatabaseFailureText(failure, path),
                  "Another program holds the database '" + path + "' and keeps it from being "
                  "changed. Nothing was changed.\n\nClose that program and try again.");
    }
    // Built by hand while the other connection still holds the file: the answer depends on the
    // exception and not on the state of the database.
    const wxSQLite3Exception other2(SQLITE_ERROR, "no such table: Folder");
    EXPECT_FALSE(IsDatabaseHeld(other2));
    // The database's words once, without the wrapper's code.
    EXPECT_EQ(DatabaseFailureText(other2, path), "Database error: no such table: Folder");
    const wxSQLite3Exception io(SQLITE_IOERR, "disk I/O error");
    EXPECT_EQ(DatabaseFailureText(io, path), "Database error: disk I/O error");
}

// A further master folder's database: a damaged one is kept aside and replaced with one
// message that says how to fill the new one from its master folder; a sound one, and one
// another program holds, are left as they are without a word.
TEST(DatabaseAccess, AFurtherMasterFoldersDamagedDatabaseIsKeptAsideWithOneMessage)
{
    struct Case {
        const char* name;
        void (*spoil)(const wxString& path);
        bool damaged;
    } cases[] = {
        {"sound", [](const wxString&) {}, false},
        {"not a database", [](const wxString& path) { WriteTextFile(path, std::string(8192, 'x')); },
         true},
        {"a table's page overwritten", DamageTablePage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = MakeDatabase(dir);
        c.spoil(path);
        // Read after the spoiling, so these are the bytes that must be found again: in place for a
        // sound file, under the kept name for a damaged one.
        const std::string bytes = ReadWholeFile(path);
        MessageRecorder messages;
        ReadyFurtherAndTell(path);
        if (!c.damaged) {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_EQ(ReadWholeFile(path), bytes);
            EXPECT_FALSE(wxFileName::Exists(path + ".unreadable"));
            continue;
        }
        const wxString aside = path + ".unreadable";
        ASSERT_EQ(messages.Texts().size(), 1u);
        // Unlike the current folder's message, this one tells the user to choose the master folder
        // first.
        EXPECT_EQ(messages.Texts()[0],
                  "The database '" + path + "' cannot be read: it is damaged. No picture was "
                  "touched.\n\nIt was kept as '" + aside + "' and a new, empty database was made "
                  "in its place. To fill it from the pictures, choose its master folder, then "
                  "right-click Settings to open Maintenance and press \"Regenerate base\".");
        EXPECT_EQ(ReadWholeFile(aside), bytes);
        EXPECT_EQ(ProbeDatabase(path, 50), DatabaseAccess::Usable);
    }
    TempDir dir;
    const wxString path = MakeDatabase(dir);
    OtherProgram other(path);
    MessageRecorder messages;
    // The lock is still held here, and the call must come back without a question or a message.
    ReadyFurtherAndTell(path);
    EXPECT_TRUE(messages.Texts().empty());
    other.LetGo();
    EXPECT_FALSE(wxFileName::Exists(path + ".unreadable"));
    wxSQLite3Database db;
    OpenPictureDatabase(db, path);
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), 1);
}

// A change meets a database another program writes in: the user is asked, and the change
// begins once it is free or is given up without a transaction.
TEST(DatabaseAccess, AChangeOnAHeldDatabaseAsksToTryAgainOrGiveUp)
{
    const wxString question = "Another program holds the database '*' and keeps Vardelo from "
                              "changing it.\n\nClose that program, then press Yes to try "
                              "again, or No to give up: nothing was changed.";
    for (const bool tryAgain : {false, true}) {
        SCOPED_TRACE(tryAgain);
        TempDir dir;
        const wxString path = MakeDatabase(dir);
        wxSQLite3Database db;
        OpenPictureDatabase(db, path);
        OtherProgram other(path);
        std::vector<wxString> asked;
        const MessagePresenter previous =
            SetMessagePresenter([&](const wxString& text, const wxString&, long style) {
                EXPECT_EQ(style, wxYES_NO);
                asked.push_back(text);
                // After No the lock is still held when the call returns.
                if (!tryAgain)
                    return int(wxNO);
                other.LetGo();
                return int(wxYES);
            });
        const bool begun = BeginAskingInBoxes(db);
        SetMessagePresenter(previous);
        // Ends the lock after a No; after a Yes the presenter has already done it and this call
        // does nothing.
        other.LetGo();
        EXPECT_EQ(asked, std::vector<wxString>{MessageTokens().Star(path).Apply(question)});
        EXPECT_EQ(begun, tryAgain);
        // Autocommit is off exactly while a transaction is open, so it must be the opposite of
        // begun.
        EXPECT_EQ(db.GetAutoCommit(), !tryAgain);
        if (begun) {
            // The transaction holds the write lock: the change's rows go in without a wait.
            db.ExecuteUpdate("UPDATE Folders SET FolderYear = 2014");
            db.Commit();
            EXPECT_EQ(db.ExecuteScalar("SELECT FolderYear FROM Folders"), 2014);
        }
    }
    // A free database begins at once, without a question.
    TempDir dir;
    wxSQLite3Database db;
    OpenPictureDatabase(db, MakeDatabase(dir));
    MessageRecorder messages;
    EXPECT_TRUE(BeginAskingInBoxes(db));
    EXPECT_FALSE(db.GetAutoCommit());
    // Ends the transaction that the successful begin left open.
    db.Rollback();
    EXPECT_TRUE(messages.Texts().empty());
}

// What readying a database for the start returns, for the current master folder's and a
// further one's: whether the start can go on, where a damaged one was kept, and what is told.
TEST(DatabaseAccess, ReadyingForTheStartReturnsWhatIsTold)
{
    const wxString damaged = "The database '*' cannot be read: it is damaged. No picture was "
                             "touched.\n\n";
    // The order counts: the test writes a damaged file for every value from Damaged on, so None
    // and Held have to stay before it.
    enum class Spoil { None, Held, Damaged, NoRename, DirectoryInTheWay, TablesInTheWay };
    // In the pairs, index 0 is the current folder and index 1 a further one. A replaced database
    // shows the difference: the current folder gets the kept path back and no text, a further one
    // gets the finished text and no path.
    struct Case {
        const char* name;
        Spoil spoil;
        bool ready[2];              // current, further
        bool keptAside[2];          // the path kept aside is given back
        std::vector<wxString> texts[2]; // "*" the path, "x?" where it was kept
        int questions[2];
    } cases[] = {
        {"sound", Spoil::None, {true, true}, {false, false}, {{}, {}}, {0, 0}},
        {"held, given up", Spoil::Held, {false, true}, {false, false}, {{}, {}}, {1, 0}},
        {"damaged", Spoil::Damaged, {true, true}, {true, false},
         {{},
          {damaged + "It was kept as 'x?' and a new, empty database was made in its place. To "
                     "fill it from the pictures, choose its master folder, then right-click "
                     "Settings to open Maintenance and press \"Regenerate base\"."}},
         {0, 0}},
        {"damaged, not to be moved aside", Spoil::NoRename, {false, false}, {false, false},
         {{damaged + "It could not be moved out of the way either: move or remove it, then "
                     "start Vardelo again."},
          {damaged + "It could not be moved out of the way either: move or remove it before "
                     "you work on its master folder."}},
         {0, 0}},
        {"damaged, a folder where the new one goes", Spoil::DirectoryInTheWay, {false, false},
         {false, false},
         {{damaged + "It was kept as 'x?'; a new one could not be made in its place. Vardelo "
                     "closes: make room on the disk, then start it again."},
          {damaged + "It was kept as 'x?'; a new one could not be made in its place: make room "
                     "on the disk, then start Vardelo again."}},
         {0, 0}},
        {"damaged, the new one's tables refused", Spoil::TablesInTheWay, {false, false},
         {false, false},
         {{"CheckDatabaseTables failed",
           damaged + "It was kept as 'x?'; a new one could not be made in its place. Vardelo "
                     "closes: make room on the disk, then start it again."},
          {"CheckDatabaseTables failed",
           damaged + "It was kept as 'x?'; a new one could not be made in its place: make room "
                     "on the disk, then start Vardelo again."}},
         {0, 0}},
    };
    for (const Case& c : cases) {
        for (const int further : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (further ? ", further" : ", current"));
            TempDir dir;
            const wxString path = MakeDatabase(dir);
            const wxString aside = path + ".unreadable";
            std::unique_ptr<OtherProgram> other;
            if (c.spoil == Spoil::Held)
                other = std::make_unique<OtherProgram>(path);
            if (c.spoil >= Spoil::Damaged) {
                ASSERT_TRUE(WriteTextFile(path, std::string(8192, 'x')));
                // A stale companion: its move comes right after the database's.
                ASSERT_TRUE(WriteTextFile(path + "-shm", "stale"));
            }
            // The hook receives plain C strings, so the paths are converted once here for the
            // comparison.
            const std::string companion = (path + "-shm").ToStdString();
            const std::string database = path.ToStdString();
            const Spoil spoil = c.spoil;
            // What the hook returns is the error the rename is to fail with; 0 lets it go on.
            // Being called before the companion's move, it also serves to put something at the
            // database's path, which has just become free.
            SetPathErrorHook([&](const char* site, const char* at) {
                if (std::string(site) != "rename")
                    return 0;
                // Fails the move of the database itself, so nothing is kept aside and no new file
                // can take its place.
                if (spoil == Spoil::NoRename && at == database)
                    return EACCES;
                if (at != companion)
                    return 0;
                if (spoil == Spoil::DirectoryInTheWay)
                    MakeFolders(path);
                // The new database can be opened, but the view has the name of a table it needs.
                // The table check fails, and its own text is expected ahead of the one about the
                // damage.
                if (spoil == Spoil::TablesInTheWay) {
                    wxSQLite3Database inTheWay;
                    inTheWay.Open(path);
                    inTheWay.ExecuteUpdate("CREATE VIEW TableNumbers AS SELECT 1 AS MaxId");
                    inTheWay.Close();
                }
                return 0;
            });
            MessageRecorder messages;
            // Used up only by the held database of the current folder; the other cases must ask
            // nothing.
            messages.QueueAnswer(wxNO);
            AskInMessageBoxes questions;
            const DatabaseReadiness readiness = further
                                                    ? ReadyFurtherDatabaseForStart(path)
                                                    : ReadyDatabaseForStart(path, 50, questions);
            // Taken out at once, since the hook refers to variables of this pass of the loop.
            SetPathErrorHook({});
            if (other)
                other->LetGo();
            EXPECT_EQ(readiness.Ready, c.ready[further]);
            // Where the replacement failed, the path comes back empty although the file may have
            // been moved; only the text names it then.
            EXPECT_EQ(readiness.KeptAside, c.keptAside[further] ? aside : wxString());
            std::vector<wxString> expected;
            for (const wxString& text : c.texts[further])
                expected.push_back(MessageTokens().Star(path).X(aside).Apply(text));
            EXPECT_EQ(readiness.Texts, expected);
            EXPECT_EQ(int(messages.Messages().size()), c.questions[further]);
        }
    }
}
