// The dialog that names the e-mail program receiving prepared pictures.
#pragma once

#include <wx/string.h>

class EmailClientDTX {
public:
    wxString CommandLine; // out
    wxString DisplayName; // out

    void CopyFrom(const EmailClientDTX& other) { *this = other; }
};
