/*
 * Makes sure a master folder has its database file, and reads or writes single values kept there.
 * EnsureMasterDatabase works from a folder path on a connection of its own. The other database
 * functions take a connection the caller has opened, need the tables that CheckDatabaseTables
 * makes, and let a wxSQLite3Exception pass through to the caller.
 */
#include "base/MasterDatabase.h"

#include "base/PictureDatabase.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

MasterDatabaseOutcome EnsureMasterDatabase(const wxString& masterFolder)
{
    const wxString path = DatabasePathOf(masterFolder);
    // An existing file counts as ready without being opened, so its schema is not checked here.
    if (wxFileName::FileExists(path))
        return {};
    MasterDatabaseOutcome outcome;
    try {
        wxSQLite3Database db;
        OpenPictureDatabase(db, path);
        bool moved = false;
        outcome.Ready = CheckDatabaseTables(db, moved);
        if (!outcome.Ready)
            outcome.Text = DatabaseTablesFailedText();
        db.Close();
    } catch (const wxSQLite3Exception&) {
        // Text stays empty on this path: it is set only when the file opened but its tables could
        // not be made.
        outcome.Ready = false;
    }
    return outcome;
}

wxString EarliestPictureDate(wxSQLite3Database& db)
{
    wxSQLite3ResultSet rows =
        db.ExecuteQuery("SELECT PictureDate FROM Files ORDER BY PictureDate ASC LIMIT 1");
    return rows.NextRow() ? rows.GetAsString(0) : wxString();
}

long ReadSecondsToLoad(wxSQLite3Database& db)
{
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT SecondsToLoad FROM TableNumbers");
    long seconds = 0;
    // The column is text with an empty default, so a row without a recorded time fails ToLong and
    // ends as 0.
    if (rows.NextRow() && !rows.IsNull(0) && rows.GetAsString(0).ToLong(&seconds))
        return seconds;
    return 0;
}

void WriteSecondsToLoad(wxSQLite3Database& db, long seconds)
{
    wxSQLite3Statement update = db.PrepareStatement("UPDATE TableNumbers SET SecondsToLoad = ?");
    update.Bind(1, static_cast<int>(seconds));
    // No changed row means that TableNumbers is empty, so the value needs a row of its own.
    if (update.ExecuteUpdate() > 0)
        return;
    wxSQLite3Statement insert = db.PrepareStatement(
        "INSERT INTO TableNumbers (MaxId, RecordedNumberOfRows, SecondsToLoad) VALUES (0, 0, ?)");
    insert.Bind(1, static_cast<int>(seconds));
    insert.ExecuteUpdate();
}

long PatienceMinutes(long seconds)
{
    // Whole minutes plus one: 61 seconds give 2 and 150 give 3, while 60 give 0.
    return seconds > 60 ? seconds / 60 + 1 : 0;
}

wxString RecordProgramVersion(wxSQLite3Database& db, const wxString& programVersion)
{
    bool hasRow = false;
    wxString recorded;
    {
        // The block ends the result set, and with it the open read of Version, before the table is
        // written.
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT RecordedVersion FROM Version");
        if (rows.NextRow()) {
            hasRow = true;
            recorded = rows.GetAsString(0);
        }
    }
    // Versions are compared as text, character by character, which orders texts of the same width:
    // "5.0100" ranks above "5.0099". An equal version returns here too, without a write.
    if (!recorded.empty() && recorded.compare(programVersion) >= 0)
        return recorded;
    wxSQLite3Statement statement = db.PrepareStatement(
        hasRow ? "UPDATE Version SET RecordedVersion = ?"
               : "INSERT INTO Version (RecordedVersion) VALUES (?)");
    statement.Bind(1, programVersion);
    statement.ExecuteUpdate();
    return programVersion;
}
