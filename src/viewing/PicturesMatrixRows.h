// The dialog that asks how many thumbnail rows the matrix shows.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class wxSlider;
class wxStaticText;

class PicturesMatrixRowsDTX {
public:
    wxString Title;
    int Rows = 0; // 1 to 6

    void CopyFrom(const PicturesMatrixRowsDTX& other) { *this = other; }
};

class PicturesMatrixRows : public wxDialog {
public:
    static constexpr int DialogId = 10134;
    static constexpr int RowsSliderId = 10135;
    static constexpr int MinRows = 1;
    static constexpr int MaxRows = 6;

    PicturesMatrixRows() = default;
    explicit PicturesMatrixRows(wxWindow* parent);
    bool Create(wxWindow* parent);
    void CreateControls();

    bool TransferDataToWindow() override;

    PicturesMatrixRowsDTX Data;

    void OnRowsSlider(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    wxStaticText* Text = nullptr;
    wxSlider* Slider = nullptr;
    wxButton* CancelButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
