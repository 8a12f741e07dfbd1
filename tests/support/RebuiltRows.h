// The Files rows of a master folder's database beside the rows the program's own rebuild
// writes from the disk: after every change the rows must be those the rebuild would write.
#pragma once

#include <wx/string.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

class wxSQLite3Database;

struct RecordedFile {
    wxString folder; // below the master folder, ending with a separator
    wxString name;
    wxString year;
    wxString type;
    wxString date;

    bool operator==(const RecordedFile&) const = default;
};

// Every Files row of `db`, by its folder below `master` ("?" for a row whose folder is not
// recorded inside it), in folder and name order.
std::vector<RecordedFile> RecordedFiles(wxSQLite3Database& db, const wxString& master);

// The rows a rebuild writes for a copy of `master` (files and database), in the same order.
std::vector<RecordedFile> RebuiltFiles(const wxString& master);

// What differs, one text for each row the one side has and the other lacks or holds otherwise.
// A date the program wrote with "00" for a month or a day not given is kept so in its row, and
// equals the first of the year or month its picture holds.
std::vector<std::string> RowDifferences(const std::vector<RecordedFile>& rows,
                                        const std::vector<RecordedFile>& rebuilt);

// The differences between the rows of `db` and those a rebuild of a copy of `master` writes.
std::vector<std::string> RowsUnlikeRebuild(wxSQLite3Database& db, const wxString& master);

// What a file's row holds, for checks by path.
struct DiskRow {
    wxString year;
    wxString type;
    wxString date;
    bool operator==(const DiskRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DiskRow& row);

// The rows of RecordedFiles and RebuiltFiles by their file's path below the master folder.
std::map<wxString, DiskRow> RecordedFileRows(wxSQLite3Database& db, const wxString& master);
std::map<wxString, DiskRow> RebuiltFileRows(const wxString& master);
