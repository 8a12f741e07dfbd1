// A dialog built in one pass: the window, its controls, a size that fits them, and a place in
// the middle of its parent. The dialog's own constructor (or its owner, after default
// construction) calls Create: from this class's constructor, CreateControls would not yet reach
// the dialog's version.
#pragma once

#include <wx/dialog.h>

class FittedDialog : public wxDialog {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);

protected:
    FittedDialog() = default;

    // Builds the controls with their ids and gives the dialog the sizer that holds them.
    virtual void CreateControls() = 0;

    // The handlers many dialogs share.
    void EndModalOk(wxCommandEvent& event);
    void EndModalCancel(wxCommandEvent& event);
    // Ends a modal dialog as Cancel does; a modeless one is only hidden.
    void CloseAsCancel(wxCloseEvent& event);

    wxDECLARE_ABSTRACT_CLASS(FittedDialog);
};
