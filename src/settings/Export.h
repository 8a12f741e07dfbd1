// The dialog that asks where selected pictures are exported, and in which arrangement.
#pragma once

#include <wx/string.h>

class ExportDTX {
public:
    wxString Destination;          // out: empty when none was chosen
    bool TreeStructure = false;    // out: one sub-folder per event folder
    bool HideOutputFormat = false; // set when the list shows an event folder

    void CopyFrom(const ExportDTX& other) { *this = other; }
};
