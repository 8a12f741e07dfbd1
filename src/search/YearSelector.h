// The dialog of one button per recorded year.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxButton;
class wxGridSizer;
class wxStaticBoxSizer;

class YearSelectorDTX {
public:
    wxPoint Anchor; // the dialog's upper-left corner, screen coordinates
    wxString ChosenYear; // out
    wxArrayString Years;

    void CopyFrom(const YearSelectorDTX& other) { *this = other; }
};

// One row of ten buttons per decade from the first recorded year's to the last one's; only
// the recorded years are labelled and can be pressed. Without any year only "Cancel" shows.
class YearSelector : public FittedDialog {
public:
    static constexpr int DialogId = 10397;
    static constexpr int CancelId = 10398;
    static constexpr int FirstYearButtonId = 11397;

    YearSelector() = default;
    bool Create(wxWindow* parent, const wxString& caption, wxWindowID id = DialogId,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                             | wxTAB_TRAVERSAL);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    YearSelectorDTX Data;
    // The grid's buttons, one per covered year in ascending order.
    std::vector<wxButton*> YearButtons;

private:
    void OnYearButton(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnShow(wxShowEvent& event);
    // Each year button as wide as its year asks, 60 pixels at least.
    void FitYearButtons();

    wxStaticBoxSizer* YearBox = nullptr;
    wxGridSizer* YearGrid = nullptr;

    wxDECLARE_EVENT_TABLE();
};
