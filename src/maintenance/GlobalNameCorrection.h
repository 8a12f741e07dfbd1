// Turns a comma-separated pair of names into a hyphenated one in every file name.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/font.h>
#include <wx/string.h>

class wxButton;
class wxSQLite3Database;
class wxTextCtrl;

class GlobalNameCorrectionDTX {
public:
    wxFont Font;
    wxString TextToConvert; // a caption without its number and separator
    wxSQLite3Database* Database = nullptr;
    wxString MasterFolder; // pictures are renamed only inside it

    void CopyFrom(const GlobalNameCorrectionDTX& other) { *this = other; }
};

// "Convert" proposes the hyphenated form of the text; "Apply" puts it in place of the text in
// the captions of every picture of the database, whole words only, as one unit.
class GlobalNameCorrection : public FittedDialog {
public:
    static constexpr int DialogId = 10068;
    static constexpr int OriginalTextId = 10069;
    static constexpr int ConvertedTextId = 10070;
    static constexpr int ConvertId = 10071;
    static constexpr int ApplyId = 10072;
    static constexpr int CancelId = 10073;

    GlobalNameCorrection() = default;
    GlobalNameCorrection(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxSize(400, 300),
                         long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                    | wxTAB_TRAVERSAL);
    void CreateControls() override;
    bool TransferDataToWindow() override;

    GlobalNameCorrectionDTX Data;

private:
    void OnOriginalText(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);

    wxTextCtrl* OriginalText = nullptr;
    wxTextCtrl* ConvertedText = nullptr;
    wxButton* ConvertButton = nullptr;
    wxButton* ApplyButton = nullptr;
    wxString TextToConvert;
    wxString Converted;

    wxDECLARE_DYNAMIC_CLASS(GlobalNameCorrection);
    wxDECLARE_EVENT_TABLE();
};
