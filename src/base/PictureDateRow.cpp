/*
 * Keeps the date in a picture's Files rows in step with the file by bracketing the file write.
 * Begin remembers the former date and empties the rows, the caller writes the file, and End puts
 * in the new date or the former one. The flag `begun_` tells End whether there is a former date to
 * give back.
 */
#include "base/PictureDateRow.h"

#include "base/PictureNames.h"
#include "platform/FaultPoint.h"

#include <wx/wxsqlite3.h>

namespace {

int SetDate(wxSQLite3Database& db, int folderIndex, const wxString& fileName, const wxString& date)
{
    wxSQLite3Statement update = db.PrepareStatement(
        "UPDATE Files SET PictureDate = ? WHERE FileName = ? AND FolderIndex = ?");
    update.Bind(1, date);
    update.Bind(2, fileName);
    update.Bind(3, folderIndex);
    // The number of rows changed; 0 tells the callers that no such row exists.
    return update.ExecuteUpdate();
}

} // namespace

PictureDateRow::PictureDateRow(wxSQLite3Database* db, int folderIndex, const wxString& fileName)
    : db_(db), folderIndex_(folderIndex), fileName_(fileName)
{
}

bool PictureDateRow::Begin()
{
    if (!db_ || folderIndex_ < 0)
        return true;
    try {
        wxSQLite3Statement query = db_->PrepareStatement(
            "SELECT COALESCE(PictureDate, '') FROM Files WHERE FileName = ? AND FolderIndex = ?");
        query.Bind(1, fileName_);
        query.Bind(2, folderIndex_);
        wxSQLite3ResultSet row = query.ExecuteQuery();
        // `begun_` stays false here, so a later End for an unwritten file finds nothing to restore
        // and reports success.
        if (!row.NextRow())
            return true;
        formerDate_ = row.GetAsString(0);
        // Ends the read before the same row is updated.
        row.Finalize();
        begun_ = SetDate(*db_, folderIndex_, fileName_, wxString()) > 0;
    } catch (const wxSQLite3Exception& failure) {
        begun_ = false;
        failureCode_ = failure.GetErrorCode();
        failureText_ = failure.GetMessage();
    }
    return begun_;
}

bool PictureDateRow::End(bool written, const wxString& newDate)
{
    if (written)
        FaultPoint("date.written");
    // With nothing emptied and nothing written there is nothing to undo, which is a success. A
    // file written without a database or folder gives false, as no row took its date.
    if (!db_ || folderIndex_ < 0 || (!written && !begun_))
        return !written;
    // A row never takes a date that is none; it gets its former one back.
    const bool taken = written && IsWritableDateText(newDate);
    if (!taken && !begun_)
        return false;
    try {
        // The second condition reports a refused date: the rows get their former date back, yet
        // the result is false because the file was written and its date not taken.
        return SetDate(*db_, folderIndex_, fileName_, taken ? newDate : formerDate_) > 0 &&
               taken == written;
    } catch (const wxSQLite3Exception& failure) {
        failureCode_ = failure.GetErrorCode();
        failureText_ = failure.GetMessage();
        return false;
    }
}
