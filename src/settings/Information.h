// A plain information dialog; it holds no data of its own.
#pragma once

#include <wx/dialog.h>

class Information : public wxDialog {
public:
    Information() = default;

    wxDECLARE_DYNAMIC_CLASS(Information);
    wxDECLARE_EVENT_TABLE();
};
