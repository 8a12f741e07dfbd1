// A master folder in a temporary folder with its database, and helpers to lay out event
// folders and read their rows back.
#pragma once

#include "base/PictureDatabase.h"
#include "support/TempDir.h"

#include <wx/wxsqlite3.h>

#include <map>
#include <string>
#include <vector>

// Gives tests a master folder whose database already has its tables, with small writers and
// readers around it. Disk and database are filled separately: EventFolder and Put touch only
// files, AddFolderRow and AddFileRow only rows, so a test can make the two disagree. Rows and
// RowNames read the Files table back in file name order.
struct FileRowText {
    long long id = 0;
    wxString folderIndex, year, name, type, date;
};

struct MasterFolderFixture {
    // Declared before db, so the database object is destroyed before its folder is removed.
    TempDir dir;
    wxSQLite3Database db;

    MasterFolderFixture()
    {
        OpenPictureDatabase(db, DatabasePathOf(dir.Path()));
        bool moved = false;
        CheckDatabaseTables(db, moved);
    }

    const wxString& Master() const { return dir.Path(); }

    // Master + decade + year + name + "/", created on disk.
    wxString EventFolder(const wxString& name) const
    {
        // "1998 Trip" gives "1990s/1998/1998 Trip/" below the master folder.
        const wxString path = Master() + name.Left(3) + "0s/" + name.Left(4) + "/" + name + "/";
        MakeFolders(path);
        return path;
    }

    static void Put(const wxString& path, const std::string& bytes = "picture")
    {
        WriteTextFile(path, bytes);
    }

    // Returns the index it was given, so the call can be passed straight on to AddFileRow.
    int AddFolderRow(int index, const wxString& path, int year)
    {
        wxSQLite3Statement s = db.PrepareStatement(
            "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, ?, ?)");
        s.Bind(1, index);
        s.Bind(2, year);
        s.Bind(3, path);
        s.ExecuteUpdate();
        return index;
    }

    long long AddFileRow(int folderIndex, const wxString& name, const wxString& date = "",
                         const wxString& type = "JPG", const wxString& year = "2015")
    {
        wxSQLite3Statement s = db.PrepareStatement(
            "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
            "VALUES (?, ?, ?, ?, ?)");
        s.Bind(1, folderIndex);
        s.Bind(2, year);
        s.Bind(3, name);
        s.Bind(4, type);
        s.Bind(5, date);
        s.ExecuteUpdate();
        return db.GetLastRowId().GetValue();
    }

    // The condition goes into the statement as it stands, so text values in it need their own SQL
    // quotes; the default "1" holds for every row.
    std::vector<FileRowText> Rows(const wxString& where = "1")
    {
        std::vector<FileRowText> rows;
        wxSQLite3ResultSet r = db.ExecuteQuery(
            "SELECT id, FolderIndex, FileYear, FileName, FileType, PictureDate FROM Files WHERE " +
            where + " ORDER BY FileName");
        while (r.NextRow())
            rows.push_back({r.GetInt64(0).GetValue(), r.GetAsString(1), r.GetAsString(2),
                            r.GetAsString(3), r.GetAsString(4), r.GetAsString(5)});
        return rows;
    }

    std::vector<wxString> RowNames(int folderIndex)
    {
        std::vector<wxString> names;
        for (const FileRowText& row : Rows(wxString::Format("FolderIndex = %d", folderIndex)))
            names.push_back(row.name);
        return names;
    }

    // The query must give a row with a number in its first column, as SELECT COUNT(*) does.
    int Count(const char* sql) { return db.ExecuteScalar(sql); }
};
