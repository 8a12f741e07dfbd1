// The main window's transfer data: the frame and the panel share the running flag through it.
#pragma once

#include <wx/object.h>

class VardeloDTX : public wxObject {
public:
    // The frame's running flag; the panel lowers it as the last step of its exit.
    bool* RunningFlag = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(VardeloDTX);
};
