// A master folder's database in a temporary folder, and ways to read it back whole.
#pragma once

#include "base/PictureDatabase.h"
#include "support/TempDir.h"

#include <wx/wxsqlite3.h>

#include <string>
#include <vector>

using TextRow = std::vector<std::string>;

// Every row of a query, each column as text ("NULL" for no value).
inline std::vector<TextRow> QueryRows(wxSQLite3Database& db, const wxString& sql)
{
    std::vector<TextRow> rows;
    wxSQLite3ResultSet result = db.ExecuteQuery(sql);
    while (result.NextRow()) {
        TextRow row;
        for (int i = 0; i < result.GetColumnCount(); ++i)
            row.push_back(result.IsNull(i) ? "NULL" : result.GetAsString(i).ToStdString(wxConvUTF8));
        rows.push_back(row);
    }
    return rows;
}

// The schema table and every row of every table, so that two states can be compared.
inline std::vector<TextRow> WholeDatabase(wxSQLite3Database& db)
{
    std::vector<TextRow> all =
        QueryRows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
    for (const TextRow& table :
         QueryRows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        all.push_back({"table", table[0]});
        for (TextRow& row : QueryRows(db, "SELECT * FROM \"" + wxString::FromUTF8(table[0]) + "\""))
            all.push_back(row);
    }
    return all;
}

struct TestDatabase {
    TempDir dir;
    wxSQLite3Database db;

    TestDatabase() { OpenPictureDatabase(db, Path()); }
    wxString Path() const { return DatabasePathOf(dir.Path()); }
    // A database with the current schema.
    void CreateSchema()
    {
        bool moved = false;
        CheckDatabaseTables(db, moved);
    }
};
