// Asks for the start number and the digits with which selected pictures are renumbered.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/string.h>

class wxButton;
class wxTextCtrl;

class RenumberPicturesDTX {
public:
    wxString Start;       // out: as typed
    wxString FirstNumber; // leading digits of the first selected picture's name
    int Count = 0;        // selected pictures
    int FirstPosition = 0;
    wxString Digits; // out: as typed

    void CopyFrom(const RenumberPicturesDTX& other) { *this = other; }
};

// Digits the numbers up to `number` need: 2 below 100, 3 below 1000, ... 6 below 1000000,
// else 7 (more than a picture number may have).
int RenumberDigitsNeeded(long number);

// Shows the first selected picture's number, proposes the digits the numbering needs and
// refuses a start number or a number of digits that cannot hold the new numbers.
class RenumberPictures : public FittedDialog {
public:
    static constexpr int DialogId = 10257;
    static constexpr int FirstNumberId = 10259;
    static constexpr int StartId = 10261;
    static constexpr int DigitsId = 10263;

    RenumberPictures() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls() override;
    // The start-number field, which gets the keyboard focus when the dialog opens.
    wxTextCtrl* StartField() const { return Start; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    RenumberPicturesDTX Data;

private:
    void OnStartText(wxCommandEvent& event);
    void OnDigitsText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    // The fewest digits accepted now: the proposal, or more when the start number needs them.
    int LowestDigits() const;
    bool CheckDigits(bool tell);
    void DecideOk();

    wxTextCtrl* FirstNumber = nullptr;
    wxTextCtrl* Start = nullptr;
    wxTextCtrl* Digits = nullptr;
    wxButton* OkButton = nullptr;
    int MinDigits = 2;
    int NeededDigits = 2;
    bool StartValid = false;
    bool DigitsValid = false;

    wxDECLARE_EVENT_TABLE();
};
