// A master folder in a temporary folder with its database, and one event folder in it whose
// pictures have files and Files rows, each picture with a date of its own and a content of
// its own, so that tests can tell where every picture went.
#pragma once

#include "support/TempDir.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <string>
#include <vector>

class PictureFolderFixture {
public:
    // The event folder "2013 07 14 Beach" below master/2010s/2013/, recorded in Folders.
    PictureFolderFixture();

    const wxString& Master() const { return dir_.Path(); }
    const wxString& EventFolder() const { return eventFolder_; }
    wxString EventFolderName() const { return "2013 07 14 Beach"; }
    int FolderIndex() const { return folderIndex_; }
    wxSQLite3Database& Db() { return db_; }

    // A file (content `content`, or the file name when empty) and, when `date` is given, its
    // Files row in the folder `folderIndex` (the event folder's when -1).
    void AddFile(const wxString& folder, const wxString& fileName, const wxString& date,
                 int folderIndex = -1, const std::string& content = std::string());
    // A picture of the event folder: file and row, the content being `name` itself.
    void AddPicture(const wxString& fileName, const wxString& date);
    // Records a sub-folder (path ending with a separator) of the event folder; returns its index.
    int AddSubFolder(const wxString& name);
    // A real JPEG picture (a copy of a fixture camera picture) whose content ends with its
    // file name.
    void AddJpegPicture(const wxString& fileName, const wxString& date);

    // Names of the files directly in `folder`, sorted.
    static std::vector<wxString> FileNames(const wxString& folder);
    // FileName -> PictureDate of the rows of a folder index.
    std::map<wxString, wxString> Rows(int folderIndex = -1);
    int RowCount(int folderIndex = -1);
    // Makes every update of a Files row whose new name contains `text` fail.
    void FailUpdatesContaining(const wxString& text);
    void StopFailing();

private:
    TempDir dir_;
    wxString eventFolder_;
    wxSQLite3Database db_;
    int folderIndex_ = -1;
};

// A JPEG picture of the shared fixtures.
wxString FixtureJpegPath();
