// The notice shown while an outside picture editor runs.
#pragma once

#include <wx/string.h>

class QuitAppDTX {
public:
    wxString NoticeText;
    int MainWindowWidth = 0; // the notice centres itself over this width
    wxString NoticeTitle;

    void CopyFrom(const QuitAppDTX& other) { *this = other; }
};
