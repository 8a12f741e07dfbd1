// The dialog that asks for the master folder when the program has none.
#pragma once

#include <wx/string.h>

class MasterFolderInitDTX {
public:
    wxString MasterFolder; // out: ends with a separator after OK, empty after Cancel

    void CopyFrom(const MasterFolderInitDTX& other) { *this = other; }
};
