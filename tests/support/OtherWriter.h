// Another program in a write transaction on a database until it lets go, which makes every
// write of this program's connection wait and then fail as busy.
#pragma once

#include <wx/wxsqlite3.h>

class OtherWriter {
public:
    explicit OtherWriter(const wxString& path);
    ~OtherWriter();
    void LetGo();

private:
    wxSQLite3Database db_;
};
