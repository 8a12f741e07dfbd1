/*
 * Lists folder names in a window and passes the clicked index to the owner through a pointer in
 * Data. Create keeps the caption, CreateControls builds the list, and TransferDataToWindow fills,
 * places and titles the window, so Data has to be set before it runs. Both ways of closing meet in
 * Finish. The objects behind Data's pointers are not freed here.
 */
#include "search/FoldersList.h"

#include "base/UserMessage.h"
#include "platform/FontMap.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(FoldersList, FittedDialog)
    EVT_LISTBOX(FoldersList::ListId, FoldersList::OnListSelect)
    EVT_BUTTON(FoldersList::OkId, FoldersList::OnOk)
    EVT_CLOSE(FoldersList::OnClose)
wxEND_EVENT_TABLE()

bool FoldersList::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style)
{
    // Kept apart from the title so that a repeated transfer does not append the search words
    // twice.
    BaseCaption = caption;
    return FittedDialog::Create(parent, id, caption, pos, size, style);
}

void FoldersList::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    FolderList = new wxListBox(this, ListId, wxDefaultPosition, wxSize(350, 250), 0, nullptr,
                               wxLB_SINGLE);
    main->Add(FolderList, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    main->Add(new wxButton(this, OkId, Translate("Ok")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool FoldersList::TransferDataToWindow()
{
    FolderList->Clear();
    if (Data.FolderNames != nullptr)
        FolderList->Append(*Data.FolderNames);
    GetSizer()->SetSizeHints(this);
    // Above and left of the anchor, and whole on the anchor's screen.
    const wxSize size = GetSize();
    const int display = wxDisplay::GetFromPoint(Data.Anchor);
    // An anchor outside every display falls back to the first one.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    // std::clamp needs its lower bound not to exceed the upper; the inner max ensures that when
    // the window is larger than the screen.
    Move(std::clamp(Data.Anchor.x - size.x, screen.x, std::max(screen.x, screen.GetRight() + 1 - size.x)),
         std::clamp(Data.Anchor.y - size.y, screen.y, std::max(screen.y, screen.GetBottom() + 1 - size.y)));
    // The words "sea" and "sun" show as 'sea+sun' after the caption.
    wxString words;
    if (Data.TitleWords != nullptr)
        for (size_t i = 0; i < Data.TitleWords->size(); ++i)
            words += (i > 0 ? "+" : "") + (*Data.TitleWords)[i];
    SetTitle(BaseCaption + " '" + words + "'");
    return wxDialog::TransferDataToWindow();
}

void FoldersList::OnListSelect(wxCommandEvent& event)
{
    // The index is written before the report goes out, so the receiver can read the new value.
    if (Data.SelectedIndex != nullptr && event.GetSelection() != wxNOT_FOUND) {
        *Data.SelectedIndex = event.GetSelection();
        Report.Send();
    }
}

void FoldersList::OnOk(wxCommandEvent&)
{
    Finish();
}

void FoldersList::OnClose(wxCloseEvent&)
{
    Finish();
}

void FoldersList::Finish()
{
    if (Data.SelectedIndex != nullptr)
        *Data.SelectedIndex = -1000;
    // Once the pointer is dropped, a list event that still arrives before the window is gone
    // neither writes nor reports.
    Data.SelectedIndex = nullptr;
    Report.Send();
    Destroy();
}
