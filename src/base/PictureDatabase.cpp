/*
 * Opens the index database of a master folder and brings its schema up to date. A caller first
 * opens the connection with OpenPictureDatabase and then runs CheckDatabaseTables, which wraps
 * UpgradeSchema in one transaction and undoes it through RollbackIfOpen on a failure.
 * UpgradeSchema tests for each table, column and index before it adds it, so new, older and
 * current files all take the same path.
 */
#include "base/PictureDatabase.h"

#include "base/UserMessage.h"
#include "platform/Paths.h"

#include <wx/wxsqlite3.h>

wxString DatabaseFileName()
{
    return "Vardelo5.db";
}

wxString DatabasePathOf(const wxString& masterFolder)
{
    return JoinPath(masterFolder, DatabaseFileName());
}

void OpenPictureDatabase(wxSQLite3Database& db, const wxString& path)
{
    if (db.IsOpen())
        db.Close();
    db.Open(path);
    db.SetBusyTimeout(DatabaseBusyTimeoutMs);
}

bool RollbackIfOpen(wxSQLite3Database& db)
{
    // SQLite is in autocommit mode exactly when no transaction is open. It ends a transaction by
    // itself after some errors, such as a full disk, and a rollback sent after that would fail.
    if (!db.IsOpen() || db.GetAutoCommit())
        return true;
    try {
        db.Rollback();
    } catch (const wxSQLite3Exception&) {
        return false;
    }
    return true;
}

bool TableHasColumn(wxSQLite3Database& db, const wxString& table, const wxString& column)
{
    wxSQLite3Statement query = db.PrepareStatement("SELECT name FROM pragma_table_info(?)");
    query.Bind(1, table);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    while (rows.NextRow()) {
        if (rows.GetAsString(0) == column)
            return true;
    }
    return false;
}

namespace {

// Compares without regard to letter case, as SQLite itself does for index names; otherwise an
// index spelled differently would be missed here and its creation would then fail.
bool IndexExists(wxSQLite3Database& db, const wxString& name)
{
    wxSQLite3Statement query = db.PrepareStatement(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
    query.Bind(1, name);
    return query.ExecuteScalar() > 0;
}

void UpgradeSchema(wxSQLite3Database& db, bool& postfixesMoved)
{
    // A file that holds nothing yet is made by this version, whose names already have their
    // caption parts in this version's order: only an earlier version's database needs the
    // exchange.
    const bool madeNow = db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master") == 0;
    // Each step looks for what it adds, so a run on a current database changes nothing. Tables
    // come before the columns and indexes that are added to them.
    if (!db.TableExists("Version"))
        db.ExecuteUpdate("CREATE TABLE Version (RecordedVersion TEXT DEFAULT '5.0000')");
    if (!db.TableExists("Folders"))
        db.ExecuteUpdate("CREATE TABLE Folders (FolderIndex INT UNIQUE NOT NULL, "
                         "FolderYear INT NOT NULL, FolderName TEXT NOT NULL)");
    if (!db.TableExists("Files"))
        db.ExecuteUpdate("CREATE TABLE Files (id INTEGER PRIMARY KEY, FolderIndex INT NOT NULL, "
                         "FileYear TEXT NOT NULL, FileName TEXT NOT NULL, "
                         "FileType TEXT NOT NULL, PictureDate TEXT)");
    if (!db.TableExists("Names"))
        db.ExecuteUpdate("CREATE TABLE Names (id INTEGER PRIMARY KEY, Name TEXT NOT NULL, "
                         "Validated TEXT DEFAULT 'N')");
    if (!db.TableExists("CompositeNames"))
        db.ExecuteUpdate("CREATE TABLE CompositeNames (CompositeName TEXT UNIQUE)");
    if (db.TableExists("MovePostfixes")) {
        // SQLite ignores letter case in table names, so both spellings mean the same table. A
        // table without a row counts as not moved.
        wxSQLite3ResultSet flag = db.ExecuteQuery("SELECT Moved FROM MovePostFixes");
        postfixesMoved = flag.NextRow() && flag.GetAsString(0) == "true";
    } else {
        db.ExecuteUpdate("CREATE TABLE MovePostfixes(Moved BOOL)");
        db.ExecuteUpdate(madeNow ? "INSERT INTO MovePostFixes (Moved) VALUES ('true')"
                                 : "INSERT INTO MovePostFixes (Moved) VALUES ('false')");
        postfixesMoved = madeNow;
    }
    // This column has to be there before the FilesUndated index is made below, since the condition
    // of that index names it.
    if (!TableHasColumn(db, "Files", "PictureDate"))
        db.ExecuteUpdate("ALTER TABLE Files ADD COLUMN PictureDate TEXT DEFAULT ''");
    if (!db.TableExists("TableNumbers")) {
        db.ExecuteUpdate("CREATE TABLE TableNumbers (MaxId INTEGER,RecordedNumberOfRows INTEGER)");
        db.ExecuteUpdate("INSERT INTO TableNumbers (MaxId, RecordedNumberOfRows) VALUES (0, 0)");
    }
    // A TableNumbers table made just above also lacks this column, so new and older files both get
    // it here.
    if (!TableHasColumn(db, "TableNumbers", "SecondsToLoad"))
        db.ExecuteUpdate("ALTER TABLE TableNumbers ADD COLUMN SecondsToLoad TEXT DEFAULT ''");
    if (!TableHasColumn(db, "Files", "FileType"))
        db.ExecuteUpdate("ALTER TABLE Files ADD COLUMN FileType TEXT DEFAULT ''");
    if (!TableHasColumn(db, "Folders", "NumberOfFiles"))
        db.ExecuteUpdate("ALTER TABLE Folders ADD COLUMN NumberOfFiles INT DEFAULT ''");
    // Folder reading looks files up by folder and name; without this index every lookup
    // scans the whole table.
    if (!IndexExists(db, "FilesByFolder"))
        db.ExecuteUpdate("CREATE INDEX FilesByFolder ON Files (FolderIndex, FileName)");
    // The start looks for the rows a dating cut short left without a date: a few at most.
    if (!IndexExists(db, "FilesUndated"))
        db.ExecuteUpdate("CREATE INDEX FilesUndated ON Files (FolderIndex) "
                         "WHERE PictureDate = '' OR PictureDate IS NULL");
}

} // namespace

bool CheckDatabaseTables(wxSQLite3Database& db, bool& postfixesMoved)
{
    bool began = false;
    try {
        // SQLite refuses to begin a transaction inside another one. When one is already open this
        // line throws, `began` stays false and the result is false with nothing changed.
        db.ExecuteUpdate("begin transaction");
        began = true;
        // SQLite keeps table, column and index creation inside the transaction, so a failure at a
        // late step also takes back the earlier ones.
        UpgradeSchema(db, postfixesMoved);
        db.ExecuteUpdate("commit transaction");
        return true;
    } catch (const wxSQLite3Exception&) {
        // A transaction that was open before belongs to someone else and stays.
        if (began)
            RollbackIfOpen(db);
        return false;
    }
}

wxString DatabaseTablesFailedText()
{
    return Translate("CheckDatabaseTables failed");
}
