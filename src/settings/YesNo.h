// A question with up to four answers.
#pragma once

#include <wx/string.h>

class YesNoDTX {
public:
    wxString Message;

    void CopyFrom(const YesNoDTX& other) { *this = other; }
};
