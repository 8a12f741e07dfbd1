// The dialog that asks where in the folder the selected pictures are moved.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/string.h>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

class SelectTargetDTX {
public:
    wxString LastNumber; // number of the list's last picture, as its name begins
    wxString Target;     // out: "0", LastNumber, or the number typed

    void CopyFrom(const SelectTargetDTX& other) { *this = other; }
};

// Before the first picture, after the picture of a typed number, or after the last one. The
// typed number is checked on every keystroke; OK writes the answer into the data object.
class SelectTarget : public FittedDialog {
public:
    static constexpr int DialogId = 10295;
    static constexpr int BeforeFirstId = 10296;
    static constexpr int NumberId = 10297;
    static constexpr int AfterLastId = 10298;

    SelectTarget() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    SelectTargetDTX Data;

private:
    void OnBeforeFirst(wxCommandEvent& event);
    void OnAfterLast(wxCommandEvent& event);
    void OnNumberText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxCheckBox* BeforeFirst = nullptr;
    wxCheckBox* AfterLast = nullptr;
    wxTextCtrl* NumberField = nullptr;
    wxButton* OkButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
