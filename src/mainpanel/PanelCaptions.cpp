// The prefix, caption and search fields, the captions list and the search in the picture list.
#include "mainpanel/Vardelo.h"

#include "base/PictureNames.h"
#include "base/SaveAppDataThread.h"
#include "base/UserMessage.h"
#include "mainpanel/CaptionFields.h"
#include "mainpanel/CaptionsList.h"
#include "mainpanel/ControlIds.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

wxString CaptionCharacterMessage()
{
    return Translate("Character 'x' is not accepted in captions");
}

} // namespace

void Vardelo::AddCaptionToList(const wxString& caption)
{
    // Entry 0 of the combo is its title and not a caption, so it is handed over on its own; an
    // empty combo gets the translated title.
    CaptionsList list(CaptionsCombo->GetCount() == 0 ? Translate("Available captions")
                                               : CaptionsCombo->GetString(0));
    // Goes from the bottom row up to row 1: with a MaxCaptions of 3, i would take 3, 2 and 1. Row
    // 0, the title, is left out, and rows the combo does not have are skipped.
    for (unsigned i = CaptionsList::MaxCaptions + 1; i-- > 1;) {
        if (i < CaptionsCombo->GetCount())
            list.Add(CaptionsCombo->GetString(i));
    }
    // A caption the list does not take leaves the combo as it was, selection included.
    if (!list.Add(caption))
        return;
    CaptionsCombo->Clear();
    for (const wxString& entry : list.Entries())
        CaptionsCombo->Append(entry);
    CaptionsCombo->SetSelection(0);
    CaptionsCombo->SetValue(CaptionsCombo->GetString(0));
    RefreshControlStates();
}

void Vardelo::OnPrefixText(wxCommandEvent&)
{
    const wxString text = PrefixField->GetValue();
    // Both are reset first, so an empty field or one showing the hint counts as no prefix and as
    // nothing refused.
    CurrentPrefix.clear();
    CaptionTextRefused = false;
    if (!text.empty() && text != PrefixHint) {
        wxString refusal;
        if (CheckCaptionCharacter(text, CaptionCharacterMessage(), refusal)) {
            CurrentPrefix = PrefixFromField(text, PrefixHint);
        } else {
            // The check can fail without giving a text; the prefix is then refused without a
            // message.
            if (!refusal.empty())
                ShowTranslatedMessage(refusal);
            CaptionTextRefused = true;
        }
    }
    RefreshControlStates();
}

void Vardelo::OnPrefixEnterWindow(wxMouseEvent& event)
{
    event.Skip();
    // ChangeValue raises no text event, so taking the hint out or putting it back does not run
    // OnPrefixText.
    if (!PrefixHint.empty() && PrefixField->GetValue() == PrefixHint)
        PrefixField->ChangeValue(wxString());
}

void Vardelo::OnPrefixLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    if (PrefixField->IsEmpty())
        PrefixField->ChangeValue(PrefixHint);
}

void Vardelo::OnCaptionText(wxCommandEvent&)
{
    const wxString text = CaptionField->GetValue();
    wxString refusal;
    CaptionTextRefused =
        !text.empty() && !CheckCaptionCharacter(text, CaptionCharacterMessage(), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    RefreshControlStates();
}

void Vardelo::OnCaptionEnter(wxCommandEvent&)
{
    if (CaptionField->IsEmpty())
        return;
    // An open enlarged view is closed before the caption is added, and its pointer is cleared so
    // that nothing reaches the destroyed window.
    if (EnlargedOpen) {
        if (wxWindow* view = EnlargedViewWindow())
            view->Destroy();
        EnlargedPictureWindow = nullptr;
        EnlargedOpen = false;
    }
    AddCaptionToList(CaptionField->GetValue());
}

void Vardelo::OnCaptionPicked(wxCommandEvent& event)
{
    // A selection outside the combo's rows, such as -1, falls back to the text the event carries.
    const int picked = event.GetSelection();
    const wxString text = picked >= 0 && picked < static_cast<int>(CaptionsCombo->GetCount())
                              ? CaptionsCombo->GetString(picked)
                              : event.GetString();
    // SetValue raises the text event, so a picked caption is announced like a typed one.
    CaptionField->SetValue(text);
}

void Vardelo::OnClearCaption(wxCommandEvent&)
{
    CaptionField->SetValue(wxString());
    CaptionField->SetFocus();
}

void Vardelo::OnClearCaptions(wxCommandEvent&)
{
    if (!AskYesNo("Clear all captions?", {}, wxString()))
        return;
    const wxString title = Translate("Available captions");
    CaptionsCombo->Clear();
    // The title has to be an entry before SetValue names it, because the combo is read-only and
    // takes only texts from its list.
    CaptionsCombo->Append(title);
    CaptionsCombo->SetValue(title);
    RefreshControlStates();
    SaveAppData(*this, SettingsFilePath);
}

void Vardelo::InsertCaptionWord(wxCommandEvent& event)
{
    // The control ids of the row follow one another, so the distance from the first is the index:
    // ID_COLLECTION_ROW_FIRST + 2 inserts CollectionNames[2]. Cells without a name are ignored.
    const int n = event.GetId() - ID_COLLECTION_ROW_FIRST;
    if (n < 0 || n >= static_cast<int>(CollectionNames.GetCount()))
        return;
    const wxString result = InsertCaptionWordText(CaptionField->GetValue(),
                                                  CaptionField->GetInsertionPoint(), CollectionNames[n]);
    CaptionField->SetValue(result);
    CaptionField->SetInsertionPointEnd();
    CaptionField->SetFocus();
}

void Vardelo::OnSearchText(wxCommandEvent&)
{
    RefreshControlStates();
}

void Vardelo::OnSearchEnterWindow(wxMouseEvent& event)
{
    event.Skip();
    if (SearchField->GetValue() == Translate("Search..."))
        SearchField->ChangeValue(wxString());
}

void Vardelo::OnSearchLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    if (SearchField->IsEmpty())
        SearchField->ChangeValue(Translate("Search..."));
}

void Vardelo::SearchNext(wxCommandEvent&)
{
    // The list allows several selected rows, so the old ones are cleared first; an empty search
    // text therefore just deselects.
    PictureList->SetSelection(wxNOT_FOUND);
    ListState.ClearSelection();
    const wxString searchText = SearchField->GetValue();
    if (searchText.empty())
        return;
    // The text and row of the last hit go in as well, which lets the search tell a repeat from a
    // new text.
    const int found = NextSearchMatch(ListEntries(), searchText, ListFind.LastText, ListFind.Index);
    ListFind.LastText = searchText;
    if (found < 0) {
        // Forgetting the text keeps the next search from counting as a repeat of this one.
        ListFind.LastText.clear();
        return;
    }
    PictureList->SetFirstItem(found);
    PictureList->SetSelection(found);
    UpdateSelection();
    ListFind.Index = found;
}

int Vardelo::FindListItem(const wxString& text, int startIndex)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::FindListItem(ListEntries(), text, startIndex);
}
