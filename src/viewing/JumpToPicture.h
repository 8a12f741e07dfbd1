// The dialog that asks a slide show for the picture to jump to.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/string.h>

class wxTextCtrl;

class JumpToPictureDTX {
public:
    int Step = 0;
    wxString TargetText; // out: as typed

    void CopyFrom(const JumpToPictureDTX& other) { *this = other; }
};

// Collects and checks the typed target (a picture number in a folder show, a rank in a show
// of search results) and carries the show's step through its hidden interval field; the show
// resolves the target itself.
class JumpToPicture : public FittedDialog {
public:
    static constexpr int DialogId = 10079;
    static constexpr int TargetLabelId = 10080;
    static constexpr int TargetId = 10081;
    static constexpr int IntervalId = 10082;

    JumpToPicture() = default;
    JumpToPicture(wxWindow* parent, wxWindowID id = DialogId,
                  const wxString& caption = wxString(), const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                               | wxTAB_TRAVERSAL);
    void CreateControls() override;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    JumpToPictureDTX Data;

private:
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* TargetField = nullptr;
    wxTextCtrl* IntervalField = nullptr;

    wxDECLARE_EVENT_TABLE();
};
