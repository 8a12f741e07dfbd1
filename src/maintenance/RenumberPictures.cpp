/*
 * Asks where a renumbering begins, which number it starts with and how many digits the numbers
 * get; the renumbering itself is not done here. TransferDataToWindow derives the fewest digits
 * from the loaded picture counts, and each change of the start number derives them anew and may
 * raise the digits field. Both fields keep a validity flag, and OK is enabled only while both are
 * true. The accepted texts go back to the caller in Data.
 */
#include "maintenance/RenumberPictures.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/FittedTextField.h"
#include "platform/WindowFonts.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int MostDigits = 6;
constexpr int FewestDigits = 2;

} // namespace

// Each pass allows one digit more: 99 gives 2, 250 gives 3 and 999999 gives 6. From 1000000 on the
// result is 7, one above the limit, which callers must cap or refuse.
int RenumberDigitsNeeded(long number)
{
    int digits = FewestDigits;
    for (long limit = 100; digits <= MostDigits; limit *= 10, ++digits) {
        if (number < limit)
            return digits;
    }
    return MostDigits + 1;
}

wxBEGIN_EVENT_TABLE(RenumberPictures, FittedDialog)
    EVT_TEXT(RenumberPictures::StartId, RenumberPictures::OnStartText)
    EVT_TEXT(RenumberPictures::DigitsId, RenumberPictures::OnDigitsText)
    EVT_BUTTON(wxID_OK, RenumberPictures::OnOk)
    EVT_BUTTON(wxID_CANCEL, RenumberPictures::EndModalCancel)
wxEND_EVENT_TABLE()

bool RenumberPictures::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style)
{
    return FittedDialog::Create(parent, id, caption, pos, size, style);
}

void RenumberPictures::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    main->Add(grid, 0, wxALL, 5);
    // Adds a label and its field as one row of the two-column grid and returns the field.
    const auto pair = [this, grid](int labelId, const char* label, int fieldId, const wxString& value) {
        grid->Add(new wxStaticText(this, labelId, Translate(label)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* field = new FittedTextField(this, fieldId, value, 60, "000000", wxTE_CENTRE);
        grid->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    FirstNumber = pair(10258, "Number of first picture to renumber", FirstNumberId, wxString());
    // The start value is set only here; TransferDataToWindow leaves it alone and counts it as
    // valid.
    Start = pair(10260, "Start numbering at", StartId, "1");
    Digits = pair(10262, "Number of digits", DigitsId, wxString());
    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, Translate("&OK"));
    OkButton->Disable();
    buttons->AddButton(OkButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALL, 5);
}

bool RenumberPictures::TransferDataToWindow()
{
    FirstNumber->ChangeValue(Data.FirstNumber);
    // Position 40 and 70 pictures make 110, so 3 digits. The cap keeps the proposed value within
    // what CheckDigits accepts.
    MinDigits = std::min(RenumberDigitsNeeded(static_cast<long>(Data.FirstPosition) + Data.Count),
                         MostDigits);
    NeededDigits = MinDigits;
    // ChangeValue sends no text event, so no handler sets the flags and they are set by hand
    // below.
    Digits->ChangeValue(wxString::Format("%d", MinDigits));
    StartValid = true;
    DigitsValid = true;
    OkButton->Enable();
    // Fitted and centred again once shown: the fields measure their digits in the font the
    // toolkit then has.
    FitToFonts(this);
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool RenumberPictures::TransferDataFromWindow()
{
    // Both values are handed over as text, just as typed. The first number is not read back, so a
    // change to it does not reach Data.
    Data.Start = Start->GetValue();
    Data.Digits = Digits->GetValue();
    return true;
}

int RenumberPictures::LowestDigits() const
{
    // MinDigits is fixed by the loaded pictures, NeededDigits follows the start number. Both are
    // at most 6, so at least one digit count can be accepted.
    return std::max(MinDigits, NeededDigits);
}

void RenumberPictures::DecideOk()
{
    OkButton->Enable(StartValid && DigitsValid);
}

void RenumberPictures::OnStartText(wxCommandEvent&)
{
    // Cleared first, so that every early return below leaves OK disabled.
    StartValid = false;
    const wxString text = Start->GetValue();
    int32_t start = 0;
    if (text.empty()) {
        DecideOk();
        return;
    }
    if (!ParseNumericText(text, start)) {
        ShowMessage("Non-numeric character detected");
        DecideOk();
        return;
    }
    if (start < 0) {
        ShowMessage("Number should not be negative");
        DecideOk();
        return;
    }
    // With 60 pictures, a start at 950 gives 1010 and thus 4 digits.
    const int needed = RenumberDigitsNeeded(static_cast<long>(Data.Count) + start);
    if (needed > MostDigits) {
        ShowMessage("Number of digits is between * and 6",
                    MessageTokens().Star(wxString::Format("%d", FewestDigits)));
        DecideOk();
        return;
    }
    NeededDigits = needed;
    StartValid = true;
    long digits = 0;
    // A digits field that is too small or unreadable is raised: 3 becomes 4 in that example.
    // SetValue sends a text event, so OnDigitsText checks the new value. A sufficient value stays,
    // even if fewer digits would do, and is checked without messages because the user is typing in
    // the other field.
    if (!Digits->GetValue().ToLong(&digits) || digits < NeededDigits)
        Digits->SetValue(wxString::Format("%d", std::max(NeededDigits, MinDigits)));
    else
        CheckDigits(false);
    DecideOk();
}

bool RenumberPictures::CheckDigits(bool tell)
{
    DigitsValid = false;
    const wxString text = Digits->GetValue();
    // An empty field is invalid but brings no message, as it occurs while a number is being
    // retyped.
    if (text.empty())
        return false;
    int32_t digits = 0;
    if (!ParseNumericText(text, digits)) {
        if (tell)
            ShowMessage("Non-numeric character detected");
        return false;
    }
    if (digits < LowestDigits()) {
        if (tell)
            ShowMessage("Not enough digits to proceed");
        return false;
    }
    if (digits > MostDigits) {
        if (tell)
            ShowMessage("Number of digits is between * and 6",
                        MessageTokens().Star(wxString::Format("%d", LowestDigits())));
        return false;
    }
    DigitsValid = true;
    return true;
}

void RenumberPictures::OnDigitsText(wxCommandEvent&)
{
    CheckDigits(true);
    DecideOk();
}

void RenumberPictures::OnOk(wxCommandEvent&)
{
    // Nothing is checked again here, since DecideOk keeps OK disabled while either field is
    // invalid. The values must be in Data before EndModal hands control back to the caller.
    TransferDataFromWindow();
    EndModal(wxID_OK);
}
