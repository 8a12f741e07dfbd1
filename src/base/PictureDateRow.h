// The Files row of a picture whose date is being written. A file's new date and its row's
// cannot be put in place at once: the row is emptied before the file is written and given the
// date the file holds afterwards, so that a process killed in between leaves an undated row,
// which the next read of the folder dates from the file.
#pragma once

#include <wx/string.h>

class wxSQLite3Database;

class PictureDateRow {
public:
    // The rows of `fileName` in the folder `folderIndex`; nothing is done without a database
    // or a folder.
    PictureDateRow(wxSQLite3Database* db, int folderIndex, const wxString& fileName);

    // Empties the rows' date before the file is written. False when they could not be read or
    // changed: the file must then not be written, since its rows could not follow it. True
    // also when there is nothing to follow (no database, no folder, no row).
    bool Begin();
    // After the write: the rows get `newDate` when the file took it, else their former date;
    // a `newDate` that IsWritableDateText refuses is never taken. False when there was no row
    // to take it, the date was refused or the database failed.
    bool End(bool written, const wxString& newDate);

    // The SQLite result code and text of the database failure that made Begin or End return
    // false; 0 when none did.
    int FailureCode() const { return failureCode_; }
    const wxString& FailureText() const { return failureText_; }

private:
    wxSQLite3Database* db_;
    int folderIndex_;
    wxString fileName_;
    wxString formerDate_;
    bool begun_ = false;
    int failureCode_ = 0;
    wxString failureText_;
};
