/*
 * Runs CheckDatabaseTables on new, older, read-only and obstructed SQLite files and compares
 * tables, rows and file bytes with what must come out. The schema is read back from SQLite's own
 * catalogue as rows of text, so the expected values are plain strings. Where the check succeeds,
 * the tests of the moved flag first set it to the opposite of the expected value, so that a flag
 * left untouched cannot pass for a result. Two short tests at the end cover the column lookup and
 * the busy timeout.
 */
#include "DatabaseTestSupport.h"

#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// name, declared type, not null, default, primary key.
std::vector<TextRow> Columns(wxSQLite3Database& db, const char* table)
{
    return QueryRows(db, wxString::Format("SELECT name, type, \"notnull\", dflt_value, pk "
                                          "FROM pragma_table_info('%s')",
                                          table));
}

// Sorted by name, so a comparison does not depend on the order in which the tables were created.
// Views and indexes are left out.
std::vector<TextRow> TableNames(wxSQLite3Database& db)
{
    return QueryRows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

// The check as a window runs it: a failure is told.
bool CheckAndTell(wxSQLite3Database& db, bool& moved)
{
    // The check shows nothing itself. Its caller tells the failure, which is why exactly one
    // message is expected in the tests below.
    const bool checked = CheckDatabaseTables(db, moved);
    if (!checked)
        ShowTranslatedMessage(DatabaseTablesFailedText());
    return checked;
}

} // namespace

// Fixes the schema to the letter: a changed type, default, column order or index has to be changed
// here as well.
TEST(DatabaseSchema, NewFileGetsExactlyTheCurrentSchema)
{
    MessageRecorder recorder;
    TestDatabase t;
    bool moved = false;
    ASSERT_TRUE(CheckDatabaseTables(t.db, moved));
    // A file made by this version needs no exchange of caption parts.
    EXPECT_TRUE(moved);

    EXPECT_EQ(TableNames(t.db),
              (std::vector<TextRow>{{"CompositeNames"}, {"Files"}, {"Folders"}, {"MovePostfixes"},
                                    {"Names"}, {"TableNumbers"}, {"Version"}}));
    struct Expected {
        const char* table;
        std::vector<TextRow> columns;
    } expected[] = {
        {"Version", {{"RecordedVersion", "TEXT", "0", "'5.0000'", "0"}}},
        {"Folders",
         {{"FolderIndex", "INT", "1", "NULL", "0"},
          {"FolderYear", "INT", "1", "NULL", "0"},
          {"FolderName", "TEXT", "1", "NULL", "0"},
          {"NumberOfFiles", "INT", "0", "''", "0"}}},
        {"Files",
         {{"id", "INTEGER", "0", "NULL", "1"},
          {"FolderIndex", "INT", "1", "NULL", "0"},
          {"FileYear", "TEXT", "1", "NULL", "0"},
          {"FileName", "TEXT", "1", "NULL", "0"},
          {"FileType", "TEXT", "1", "NULL", "0"},
          {"PictureDate", "TEXT", "0", "NULL", "0"}}},
        {"Names",
         {{"id", "INTEGER", "0", "NULL", "1"},
          {"Name", "TEXT", "1", "NULL", "0"},
          {"Validated", "TEXT", "0", "'N'", "0"}}},
        {"CompositeNames", {{"CompositeName", "TEXT", "0", "NULL", "0"}}},
        {"MovePostfixes", {{"Moved", "BOOL", "0", "NULL", "0"}}},
        {"TableNumbers",
         {{"MaxId", "INTEGER", "0", "NULL", "0"},
          {"RecordedNumberOfRows", "INTEGER", "0", "NULL", "0"},
          {"SecondsToLoad", "TEXT", "0", "''", "0"}}},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Columns(t.db, e.table), e.columns) << e.table;

    // The default version in the column applies only when a row is inserted, and the check inserts
    // none.
    EXPECT_TRUE(QueryRows(t.db, "SELECT * FROM Version").empty());
    // A BOOL column in SQLite has numeric affinity, which leaves the word 'true' as text. The
    // unquoted keyword TRUE would be stored as the integer 1, and the typeof would show it.
    EXPECT_EQ(QueryRows(t.db, "SELECT Moved, typeof(Moved) FROM MovePostfixes"),
              (std::vector<TextRow>{{"true", "text"}}));
    EXPECT_EQ(QueryRows(t.db, "SELECT MaxId, RecordedNumberOfRows, SecondsToLoad FROM TableNumbers"),
              (std::vector<TextRow>{{"0", "0", ""}}));
    // Indexes that SQLite makes by itself for UNIQUE constraints have no SQL text and are skipped
    // here.
    EXPECT_EQ(QueryRows(t.db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
              (std::vector<TextRow>{{"CREATE INDEX FilesByFolder ON Files (FolderIndex, FileName)"},
                                    {"CREATE INDEX FilesUndated ON Files (FolderIndex) "
                                     "WHERE PictureDate = '' OR PictureDate IS NULL"}}));
    // Autocommit is on again, so the check has left no transaction open.
    EXPECT_TRUE(t.db.GetAutoCommit());
    EXPECT_TRUE(recorder.Messages().empty());
}

// The file made here lacks NumberOfFiles, FileType, PictureDate and four whole tables. The check
// must add them around the existing rows.
TEST(DatabaseSchema, OlderFileGainsTheLaterColumnsInOrderAndKeepsItsRows)
{
    TestDatabase t;
    t.db.ExecuteUpdate("CREATE TABLE Version (RecordedVersion TEXT DEFAULT '5.0000')");
    t.db.ExecuteUpdate("INSERT INTO Version VALUES ('4.0200')");
    t.db.ExecuteUpdate("CREATE TABLE Folders (FolderIndex INT UNIQUE NOT NULL, "
                       "FolderYear INT NOT NULL, FolderName TEXT NOT NULL)");
    t.db.ExecuteUpdate("INSERT INTO Folders VALUES (3, 2013, '/m/2010s/2013/2013 Trip/')");
    t.db.ExecuteUpdate("CREATE TABLE Files (id INTEGER PRIMARY KEY, FolderIndex INT NOT NULL, "
                       "FileYear TEXT NOT NULL, FileName TEXT NOT NULL)");
    t.db.ExecuteUpdate("INSERT INTO Files VALUES (5, 3, '2013', '01  Beach.JPG')");

    bool moved = true;
    ASSERT_TRUE(CheckDatabaseTables(t.db, moved));
    // The flag table is missing here just as in a new file, yet the answer is false where a new
    // file gets true.
    EXPECT_FALSE(moved);

    // Added columns go to the end of a table, so PictureDate stands before FileType here, while a
    // new file has them the other way round. Code that reads Files therefore has to name its
    // columns. The old row gets the empty default in both.
    EXPECT_EQ(Columns(t.db, "Files"),
              (std::vector<TextRow>{{"id", "INTEGER", "0", "NULL", "1"},
                                    {"FolderIndex", "INT", "1", "NULL", "0"},
                                    {"FileYear", "TEXT", "1", "NULL", "0"},
                                    {"FileName", "TEXT", "1", "NULL", "0"},
                                    {"PictureDate", "TEXT", "0", "''", "0"},
                                    {"FileType", "TEXT", "0", "''", "0"}}));
    EXPECT_EQ(QueryRows(t.db, "SELECT id, FolderIndex, FileYear, FileName, PictureDate, FileType "
                              "FROM Files"),
              (std::vector<TextRow>{{"5", "3", "2013", "01  Beach.JPG", "", ""}}));
    EXPECT_EQ(QueryRows(t.db, "SELECT * FROM Folders"),
              (std::vector<TextRow>{{"3", "2013", "/m/2010s/2013/2013 Trip/", ""}}));
    // The version recorded in the older file is kept and not raised by the upgrade.
    EXPECT_EQ(QueryRows(t.db, "SELECT * FROM Version"), (std::vector<TextRow>{{"4.0200"}}));
    EXPECT_EQ(TableNames(t.db).size(), 7u);
    EXPECT_TRUE(TableHasColumn(t.db, "TableNumbers", "SecondsToLoad"));
}

// The table's name matches in any capitals, but the value counts only when it is exactly 'true';
// 'True' and a table without a row give false.
TEST(DatabaseSchema, FlagTableIsReadWhateverTheCapitalsOfItsName)
{
    struct Case {
        const char* tableName;
        const char* value; // nullptr: the table has no row
        bool expected;
    } cases[] = {
        {"MovePostfixes", "true", true},  {"MovePostfixes", "True", false},
        {"MovePostfixes", "TRUE", false}, {"MovePostfixes", "false", false},
        {"MovePostfixes", nullptr, false}, {"movepostfixes", "true", true},
        {"MOVEPOSTFIXES", "true", true},  {"MovePostFixes", "false", false},
    };
    for (const Case& c : cases) {
        TestDatabase t;
        t.db.ExecuteUpdate(wxString::Format("CREATE TABLE %s (Moved BOOL)", c.tableName));
        if (c.value)
            t.db.ExecuteUpdate(wxString::Format("INSERT INTO %s VALUES ('%s')", c.tableName, c.value));
        bool moved = !c.expected;
        ASSERT_TRUE(CheckDatabaseTables(t.db, moved));
        EXPECT_EQ(moved, c.expected) << c.tableName << " " << (c.value ? c.value : "(no row)");
        // LIKE ignores the case of ASCII letters, so this finds the table in any spelling. The
        // single row shows that it kept its own capitals and that no second one was made.
        EXPECT_EQ(QueryRows(t.db, "SELECT name FROM sqlite_master WHERE name LIKE 'movepostfixes'"),
                  (std::vector<TextRow>{{c.tableName}}));
        // An existing flag table without a row stays empty; only a table made by the check gets
        // its row.
        EXPECT_EQ(QueryRows(t.db, "SELECT COUNT(*) FROM MovePostfixes"),
                  (std::vector<TextRow>{{c.value ? "1" : "0"}}));
    }
}

TEST(DatabaseSchema, SecondRunChangesNothing)
{
    TestDatabase t;
    t.CreateSchema();
    t.db.ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'true'");
    t.db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                       "VALUES (1, 2013, '/m/2010s/2013/2013 Trip/')");
    const std::vector<TextRow> before = WholeDatabase(t.db);
    // The bytes are compared besides the rows, because a needless write can alter the file and
    // still leave the rows equal.
    const std::string bytesBefore = ReadWholeFile(t.Path());

    bool moved = false;
    ASSERT_TRUE(CheckDatabaseTables(t.db, moved));
    EXPECT_TRUE(moved);
    EXPECT_EQ(WholeDatabase(t.db), before);
    EXPECT_EQ(ReadWholeFile(t.Path()), bytesBefore);
}

TEST(DatabaseSchema, FailureRollsTheWholeUpgradeBackAndSaysSoOnce)
{
    struct Case {
        const char* what;
        std::function<void(wxSQLite3Database&)> prepare;
        bool readOnly;
        // The flag is not restored by the rollback. If it was read or set before the failing
        // statement it keeps that value: the older file goes from false to true, the one with the
        // view from true to false.
        bool flagBefore;
        bool flagAfter;
    } cases[] = {
        // The first CREATE already fails: the flag is not touched.
        {"read-only new file", [](wxSQLite3Database&) {}, true, true, true},
        // The flag is read, then the first ALTER fails.
        {"read-only older file",
         [](wxSQLite3Database& db) {
             bool moved = false;
             CheckDatabaseTables(db, moved);
             db.ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'true'");
             // The copy carries over two columns and no keys, and takes the place of Files. The
             // file then looks older and needs an ALTER, which cannot succeed once it is opened
             // read-only.
             db.ExecuteUpdate("CREATE TABLE Files2 AS SELECT id, FolderIndex FROM Files");
             db.ExecuteUpdate("DROP TABLE Files");
             db.ExecuteUpdate("ALTER TABLE Files2 RENAME TO Files");
         },
         true, false, true},
        // A view of the name of a later table is in the way: the tables made before go too.
        {"view in the way",
         [](wxSQLite3Database& db) { db.ExecuteUpdate("CREATE VIEW TableNumbers AS SELECT 1 AS MaxId"); },
         false, true, false},
    };
    for (const Case& c : cases) {
        TestDatabase t;
        c.prepare(t.db);
        const std::vector<TextRow> before = WholeDatabase(t.db);
        const std::string bytesBefore = ReadWholeFile(t.Path());
        // Opened again only after the preparation, which has to write.
        if (c.readOnly) {
            t.db.Close();
            t.db.Open(t.Path(), wxEmptyString, WXSQLITE_OPEN_READONLY);
        }
        MessageRecorder recorder;
        bool moved = c.flagBefore;
        EXPECT_FALSE(CheckAndTell(t.db, moved)) << c.what;
        EXPECT_EQ(recorder.Texts(), std::vector<wxString>{"CheckDatabaseTables failed"}) << c.what;
        EXPECT_EQ(moved, c.flagAfter) << c.what;
        EXPECT_TRUE(t.db.GetAutoCommit()) << c.what;
        EXPECT_EQ(WholeDatabase(t.db), before) << c.what;
        EXPECT_EQ(ReadWholeFile(t.Path()), bytesBefore) << c.what;
    }
}

// SQLite does not nest transactions, so the check cannot begin its own and fails. It must not roll
// back what the caller has begun.
TEST(DatabaseSchema, TransactionOpenedByTheCallerIsLeftToIt)
{
    MessageRecorder recorder;
    TestDatabase t;
    t.CreateSchema();
    t.db.ExecuteUpdate("begin transaction");
    t.db.ExecuteUpdate("INSERT INTO Version VALUES ('5.0101')");
    bool moved = false;
    EXPECT_FALSE(CheckAndTell(t.db, moved));
    EXPECT_EQ(recorder.Texts().size(), 1u);
    // ASSERT, because the commit below would throw without an open transaction. The row read after
    // it proves that the caller's insert survived.
    ASSERT_FALSE(t.db.GetAutoCommit());
    t.db.ExecuteUpdate("commit transaction");
    EXPECT_EQ(QueryRows(t.db, "SELECT * FROM Version"), (std::vector<TextRow>{{"5.0101"}}));
}

// Only the column is compared by exact capitals; the table is found by SQLite's rules, so "files"
// works. A missing table gives false and no exception.
TEST(DatabaseSchema, TableHasColumnComparesTheNameExactly)
{
    TestDatabase t;
    t.CreateSchema();
    struct Case {
        const char* table;
        const char* column;
        bool expected;
    } cases[] = {
        {"Files", "PictureDate", true},  {"Files", "picturedate", false},
        {"Files", "FileType", true},     {"files", "FileType", true},
        {"Files", "Picture", false},     {"Folders", "NumberOfFiles", true},
        {"Missing", "FileType", false},  {"Files", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableHasColumn(t.db, c.table, c.column), c.expected) << c.table << "." << c.column;
}

TEST(DatabaseSchema, ReopeningKeepsTheBusyTimeout)
{
    TestDatabase t;
    EXPECT_EQ(t.db.ExecuteScalar("PRAGMA busy_timeout"), DatabaseBusyTimeoutMs);
    // Opens the same object again. SQLite keeps the timeout per connection, so it is lost with the
    // old one unless the opening sets it each time.
    OpenPictureDatabase(t.db, t.Path());
    EXPECT_EQ(t.db.ExecuteScalar("PRAGMA busy_timeout"), DatabaseBusyTimeoutMs);
}
