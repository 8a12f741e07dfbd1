// Another program in a write transaction on a database until it lets go, which makes every
// write of this program's connection wait and then fail as busy.
#pragma once

#include <wx/string.h>
#include <wx/wxsqlite3.h>

// The question every change asks while another program holds the database at `database`.
inline wxString HeldDatabaseQuestion(const wxString& database)
{
    return "Another program holds the database '" + database +
           "' and keeps Vardelo from changing it.\n\nClose that program, then press Yes to try "
           "again, or No to give up: nothing was changed.";
}

class OtherWriter {
public:
    explicit OtherWriter(const wxString& path);
    ~OtherWriter();
    void LetGo();

private:
    wxSQLite3Database db_;
};
