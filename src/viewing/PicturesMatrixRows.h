// The dialog that asks how many thumbnail rows the matrix shows.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/string.h>

class wxButton;
class wxSlider;
class wxStaticText;

// In and out: the caller fills it before the dialog runs and reads Rows back when the answer is
// wxID_OK.
class PicturesMatrixRowsDTX {
public:
    wxString Title;
    int Rows = 0; // 1 to 6

    void CopyFrom(const PicturesMatrixRowsDTX& other) { *this = other; }
};

class PicturesMatrixRows : public FittedDialog {
public:
    static constexpr int DialogId = 10134;
    static constexpr int RowsSliderId = 10135;
    // Limits of both the slider and the clamp in TransferDataToWindow. The slide show clamps its
    // own row count with a literal 1 and 6, so a change here has to be made there too.
    static constexpr int MinRows = 1;
    static constexpr int MaxRows = 6;

    PicturesMatrixRows() = default;
    explicit PicturesMatrixRows(wxWindow* parent);
    bool Create(wxWindow* parent);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    PicturesMatrixRowsDTX Data;

    void OnRowsSlider(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

private:
    wxStaticText* Text = nullptr;
    wxSlider* Slider = nullptr;
    wxButton* CancelButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
