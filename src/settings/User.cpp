/*
 * Lets a name be typed or picked from a list and hands it back in Data.EnteredText.
 * TransferDataToWindow copies Data into the controls the owner has set, a list choice goes to both
 * Data and the entry field, and typing decides whether OkControl is enabled. Typed text reaches
 * Data only in OnOk.
 */
#include "settings/User.h"

#include <wx/link.h>

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/WindowFonts.h"

#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

bool StartsWithFourDigits(const wxString& text)
{
    // The length is tested because Left(4) returns a shorter text whole: "123" would otherwise go
    // to IsNumericText as if it were four characters.
    return text.length() >= 4 && IsNumericText(text.Left(4));
}

bool IsAcceptableUserName(const wxString& text)
{
    return !text.empty() && !StartsWithFourDigits(text) && IsAcceptedCaptionText(text);
}

wxFORCE_LINK_THIS_MODULE(User);

wxIMPLEMENT_DYNAMIC_CLASS(User, wxDialog);

wxBEGIN_EVENT_TABLE(User, wxDialog)
    EVT_LISTBOX(User::NameListId, User::OnNameSelected)
    EVT_TEXT(User::EntryFieldId, User::OnEntryText)
    EVT_BUTTON(wxID_OK, User::OnOk)
    EVT_BUTTON(wxID_CANCEL, User::OnCancel)
wxEND_EVENT_TABLE()

bool User::TransferDataToWindow()
{
    if (GetHandle())
        SetTitle(Data.Title);
    if (NameList && Data.Names)
        NameList->Append(*Data.Names);
    if (PromptText)
        PromptText->SetLabel(Data.Prompt);
    if (EntryField)
        EntryField->ChangeValue(Data.EnteredText);
    // Fitted again to the prompt and the names, which came after the dialog was fitted, in
    // the font as the toolkit has taken it in.
    if (GetHandle())
        FitToFonts(this);
    return wxDialog::TransferDataToWindow();
}

void User::OnNameSelected(wxCommandEvent&)
{
    if (!NameList || NameList->GetSelection() == wxNOT_FOUND)
        return;
    Data.EnteredText = NameList->GetStringSelection();
    // ChangeValue sends no text event, so OnEntryText does not run here.
    if (EntryField)
        EntryField->ChangeValue(Data.EnteredText);
}

void User::OnEntryText(wxCommandEvent&)
{
    if (!EntryField)
        return;
    const wxString text = EntryField->GetValue();
    bool acceptable = false;
    if (StartsWithFourDigits(text))
        ShowMessage("Name should not start with 4 digits");
    else {
        wxString refusal;
        // The character check comes first because it fills refusal with the message to show. Text
        // that passes it but fails IsAcceptedCaptionText turns OkControl off without a message.
        acceptable = CheckCaptionCharacter(
                         text, Translate("Character 'x' is not accepted in captions"), refusal) &&
                     IsAcceptedCaptionText(text);
        if (!refusal.empty())
            ShowTranslatedMessage(refusal);
    }
    if (OkControl)
        OkControl->Enable(acceptable);
}

void User::OnOk(wxCommandEvent&)
{
    // Blanks at both ends are dropped only here; OnEntryText judges the text as it stands in the
    // field.
    if (EntryField)
        Data.EnteredText = EntryField->GetValue().Strip(wxString::both);
    EndDialog(wxID_OK);
}

void User::OnCancel(wxCommandEvent&)
{
    EndDialog(wxID_CANCEL);
}
