/*
 * Creates a temporary master folder with a picture database and one event folder, then adds files
 * and matching rows to it. AddPicture and AddJpegPicture both go through AddFile, which writes the
 * file first and then its row. Rows, RowCount and FileNames let a test compare database and disk,
 * and a trigger can make chosen updates fail. A negative folder index stands for the event folder.
 */
#include "support/PictureFolderFixture.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "platform/FileSystem.h"

#include <wx/dir.h>

#include <algorithm>

PictureFolderFixture::PictureFolderFixture()
{
    // Folder paths here end in a slash, because file and subfolder names are appended to them
    // directly.
    eventFolder_ = dir_.Path() + "2010s/2013/" + EventFolderName() + "/";
    MakeFolders(eventFolder_);
    OpenPictureDatabase(db_, DatabasePathOf(dir_.Path()));
    bool moved = false;
    CheckDatabaseTables(db_, moved);
    db_.Begin();
    folderIndex_ = InsertFolderRecord(db_, dir_.Path(), eventFolder_);
    db_.Commit();
}

void PictureFolderFixture::AddFile(const wxString& folder, const wxString& fileName,
                                   const wxString& date, int folderIndex,
                                   const std::string& content)
{
    // Without given content a file holds its own name, so a test can still tell which file it was
    // after a rename.
    WriteTextFile(folder + fileName,
                  content.empty() ? std::string(fileName.ToUTF8().data()) : content);
    // An empty date makes a file on disk that has no row.
    if (date.empty())
        return;
    // The type is stored in capitals without the dot: "a.jpg" gives "JPG".
    const wxString extension = fileName.AfterLast('.').Upper();
    db_.Begin();
    InsertFileRecord(db_, "2013", fileName, extension, date,
                     folderIndex < 0 ? folderIndex_ : folderIndex);
    // Autocommit is on again if the transaction has already ended, and a COMMIT would then be an
    // error.
    if (!db_.GetAutoCommit())
        db_.Commit();
}

void PictureFolderFixture::AddPicture(const wxString& fileName, const wxString& date)
{
    AddFile(eventFolder_, fileName, date);
}

int PictureFolderFixture::AddSubFolder(const wxString& name)
{
    const wxString path = eventFolder_ + name + "/";
    MakeFolders(path);
    db_.Begin();
    const int index = InsertFolderRecord(db_, dir_.Path(), path);
    if (!db_.GetAutoCommit())
        db_.Commit();
    return index;
}

void PictureFolderFixture::AddJpegPicture(const wxString& fileName, const wxString& date)
{
    // Bytes after the end of the image name the file it was made as.
    AddFile(eventFolder_, fileName, date, -1,
            ReadWholeFile(FixtureJpegPath()) + std::string(fileName.ToUTF8().data()));
}

std::vector<wxString> PictureFolderFixture::FileNames(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    // Hidden files are listed too, subfolders are not. A folder that cannot be opened gives an
    // empty list.
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
        names.push_back(name);
    // Directory order is not defined, so sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<wxString, wxString> PictureFolderFixture::Rows(int folderIndex)
{
    std::map<wxString, wxString> rows;
    wxSQLite3Statement q =
        db_.PrepareStatement("SELECT FileName, PictureDate FROM Files WHERE FolderIndex = ?");
    q.Bind(1, folderIndex < 0 ? folderIndex_ : folderIndex);
    wxSQLite3ResultSet r = q.ExecuteQuery();
    // Keyed by file name, so two rows of the same name show as one; RowCount counts both.
    while (r.NextRow())
        rows[r.GetAsString(0)] = r.GetAsString(1);
    return rows;
}

int PictureFolderFixture::RowCount(int folderIndex)
{
    wxSQLite3Statement q = db_.PrepareStatement("SELECT COUNT(*) FROM Files WHERE FolderIndex = ?");
    q.Bind(1, folderIndex < 0 ? folderIndex_ : folderIndex);
    wxSQLite3ResultSet r = q.ExecuteQuery();
    return r.NextRow() ? r.GetInt(0) : -1;
}

void PictureFolderFixture::FailUpdatesContaining(const wxString& text)
{
    // Only one injected failure exists at a time: a new text replaces the former.
    db_.ExecuteUpdate("DROP TRIGGER IF EXISTS InjectedFailure");
    wxString escaped = text;
    // The text becomes part of an SQL literal, where a quote is written twice: Bob's turns into
    // Bob''s.
    escaped.Replace("'", "''");
    // Only updates whose new name contains the text fail; inserts and deletes pass. ABORT undoes
    // the failing statement but leaves the surrounding transaction open, so the caller still has
    // to roll back or commit.
    db_.ExecuteUpdate("CREATE TRIGGER InjectedFailure BEFORE UPDATE ON Files WHEN instr(NEW.FileName, '"
                      + escaped + "') > 0 BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
}

void PictureFolderFixture::StopFailing()
{
    db_.ExecuteUpdate("DROP TRIGGER IF EXISTS InjectedFailure");
}

wxString FixtureJpegPath()
{
    return wxString(VARDELO_FIXTURES_DIR) + "/camera/Canon_40D.jpg";
}
