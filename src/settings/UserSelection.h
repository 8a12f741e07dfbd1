// One button per entry; the pressed one is the choice.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/object.h>
#include <wx/string.h>

class wxSizer;

class UserSelectionDTX : public wxObject {
public:
    wxString Title;
    wxArrayString* Entries = nullptr;
    int ChosenIndex = 0; // out

    void CopyFrom(const UserSelectionDTX& other) { *this = other; }
};

// Builds no controls of its own: the buttons go into `ButtonSizer` when it is given.
class UserSelection : public wxDialog {
public:
    static constexpr int FirstButtonId = 10396;

    UserSelection() = default;

    bool TransferDataToWindow() override;
    void OnChoice(wxMouseEvent& event);

    UserSelectionDTX Data;
    wxSizer* ButtonSizer = nullptr;

    wxDECLARE_DYNAMIC_CLASS(UserSelection);
    wxDECLARE_EVENT_TABLE();
};
