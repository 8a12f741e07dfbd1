/*
 * Runs a modal dialog in one of two modes, set by Data.NewFolderMode: picking an existing
 * collection folder to show or delete, or naming a new one. Data has to be filled before
 * TransferDataToWindow, which lists the folders and places the window on the anchor. List rows and
 * Folders share one order, so a row number serves as an index into both. Choosing a row goes
 * through TakeSelection, which writes either Data.ChosenFolder or the name field. The caller
 * learns the outcome from the modal result and, after wxID_OK or wxID_DELETE, from
 * Data.ChosenFolder.
 */
#include "search/CorvaneChoice.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/Folders.h"
#include "platform/FrameExtents.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "search/Collections.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>


wxBEGIN_EVENT_TABLE(CorvaneChoice, FittedDialog)
    EVT_LISTBOX(CorvaneChoice::ListId, CorvaneChoice::OnListSelect)
    EVT_LISTBOX_DCLICK(CorvaneChoice::ListId, CorvaneChoice::OnListDoubleClick)
    EVT_TEXT(CorvaneChoice::NameId, CorvaneChoice::OnNameText)
    EVT_BUTTON(CorvaneChoice::DeleteId, CorvaneChoice::EndModalDelete)
    EVT_BUTTON(wxID_OK, CorvaneChoice::OnOk)
    EVT_BUTTON(wxID_CANCEL, CorvaneChoice::EndModalCancel)
wxEND_EVENT_TABLE()

CorvaneChoice::CorvaneChoice(wxWindow* parent, const wxString& caption)
{
    // The default position is provisional; TransferDataToWindow moves the dialog once its size and
    // anchor are known.
    Create(parent, DialogId, caption, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
}

void CorvaneChoice::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* note = new wxStaticText(this, wxID_STATIC,
                                  Translate("To modify a collection, delete it and modify the "
                                            "folder which was used to create the collection"),
                                  wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    note->Wrap(300);
    main->Add(note, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    CollectionList = new wxListBox(this, ListId, wxDefaultPosition, wxSize(ListWidth, ListHeight), 0, nullptr,
                                   wxLB_SINGLE);
    main->Add(CollectionList, 1, wxEXPAND | wxALL, 5);

    NameRow = new wxBoxSizer(wxHORIZONTAL);
    NameRow->Add(new wxStaticText(this, wxID_STATIC, Translate("Collection")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    Name = new wxTextCtrl(this, NameId, wxString(), wxDefaultPosition, wxSize(200, -1));
    NameRow->Add(Name, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(NameRow, 0, wxEXPAND | wxALL, 5);

    Delete = new wxButton(this, DeleteId, Translate("Delete"));
    Delete->SetToolTip(Translate("Delete the list"));
    Delete->SetHelpText(Translate("Delete the list"));
    // Delete and OK start disabled because nothing is chosen yet. TakeSelection enables both in
    // choose mode; in new-folder mode OnNameText governs OK and Delete stays disabled.
    Delete->Disable();
    main->Add(Delete, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    Ok = new wxButton(this, wxID_OK, Translate("&OK"));
    Ok->Disable();
    buttons->AddButton(Ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool CorvaneChoice::TransferDataToWindow()
{
    // Hiding the name row before the fit below keeps choose mode from reserving space for it.
    GetSizer()->Show(NameRow, Data.NewFolderMode, true);
    CollectionList->Clear();
    Folders = ListCollectionFolders(Data.CollectionsRoot);
    // Rows are added in the order of Folders and the list is not sorted, which is what lets
    // TakeSelection turn a row number into a path.
    for (const wxString& folder : Folders)
        CollectionList->Append(wxFileName(folder).GetName());
    // The full height is restored on each transfer, since an earlier one may have lowered the
    // minimum for a small screen.
    CollectionList->SetMinSize(wxSize(ListWidth, ListHeight));
    GetSizer()->SetSizeHints(this);
    Layout();
    Fit();
    // The dialog stands on the anchor, above the collection box and its buttons' tool tips,
    // with the window manager's frame around it. On a low screen the list gives up rows
    // first, so that the dialog still ends above the anchor with every row of it in sight.
    const FrameBorders borders = FrameBordersOf(this);
    // Takes the larger of client area plus borders and the reported window size, so the frame is
    // allowed for even where GetSize does not include it.
    const auto outerSize = [&] {
        wxSize outer = GetClientSize() +
                       wxSize(borders.Left + borders.Right, borders.Top + borders.Bottom);
        outer.IncTo(GetSize());
        return outer;
    };
    const wxRect screen = wxGetClientDisplayRect();
    const int room = Data.Anchor.y - screen.y;
    // With 300 pixels above the anchor and a dialog 380 high, the excess is 80 and the list
    // shrinks from 200 to 120. An excess of 150 would give 50, so the list stops at
    // LeastListHeight, 80, and the clamp on corner.y deals with the rest.
    const int excess = outerSize().GetHeight() - room;
    if (excess > 0) {
        const int listHeight = std::max(LeastListHeight, ListHeight - excess);
        CollectionList->SetMinSize(wxSize(ListWidth, listHeight));
        GetSizer()->SetSizeHints(this);
        Layout();
    }
    const wxSize size = outerSize();
    wxPoint corner(Data.Anchor.x, Data.Anchor.y - size.y);
    // GetRight is the last pixel inside the rectangle, hence the + 1: on a screen from 0 to 1919 a
    // dialog 400 wide starts at 1520 at most. The max is applied last, so a dialog larger than the
    // screen keeps its left and top edges in sight.
    corner.x = std::max(screen.x, std::min(corner.x, screen.GetRight() + 1 - size.x));
    corner.y = std::max(screen.y, std::min(corner.y, screen.GetBottom() + 1 - size.y));
    Move(corner);
    return wxDialog::TransferDataToWindow();
}

void CorvaneChoice::TakeSelection()
{
    const int selected = CollectionList->GetSelection();
    if (selected == wxNOT_FOUND || static_cast<size_t>(selected) >= Folders.size())
        return;
    if (Data.NewFolderMode) {
        // SetValue sends a text event, so OnNameText checks the copied name and sets the state of
        // OK.
        Name->SetValue(CollectionList->GetString(selected));
    } else {
        Data.ChosenFolder = Folders[selected];
        Delete->Enable();
        Ok->Enable();
    }
}

void CorvaneChoice::OnListSelect(wxCommandEvent&)
{
    TakeSelection();
}

void CorvaneChoice::OnListDoubleClick(wxCommandEvent&)
{
    // Tested here as well because TakeSelection returns silently without a valid row, and the
    // dialog must then stay open.
    const int selected = CollectionList->GetSelection();
    if (selected == wxNOT_FOUND || static_cast<size_t>(selected) >= Folders.size())
        return;
    TakeSelection();
    // In new-folder mode this ends with wxID_NEW without passing through OnOk: no folder is made
    // and Data.ChosenFolder is left as it was.
    EndModal(Data.NewFolderMode ? wxID_NEW : wxID_OK);
}

void CorvaneChoice::OnNameText(wxCommandEvent&)
{
    const wxString name = Name->GetValue();
    wxString refusal;
    const bool lastAccepted = CheckCaptionCharacter(
        name, Translate("Character 'x' is not accepted in folder names"), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    // Runs on each text change, so OK is enabled only while both the character check and the check
    // of the whole name pass.
    Ok->Enable(lastAccepted && IsAcceptedCollectionName(name));
}

void CorvaneChoice::EndModalDelete(wxCommandEvent&)
{
    // Nothing is removed from disk here; wxID_DELETE tells the caller that Data.ChosenFolder is
    // the folder to delete.
    if (Data.NewFolderMode || Data.ChosenFolder.empty())
        return;
    EndModal(wxID_DELETE);
}

void CorvaneChoice::OnOk(wxCommandEvent&)
{
    // In choose mode TakeSelection has already stored the folder, so OK only has to confirm that
    // there is one.
    if (!Data.NewFolderMode) {
        if (!Data.ChosenFolder.empty())
            EndModal(wxID_OK);
        return;
    }
    const wxString name = Name->GetValue();
    // The name is checked before it becomes part of a path, and the path before a folder is made.
    // Each refusal returns without EndModal, leaving the dialog open for another name.
    if (!IsAcceptedCollectionName(name)) {
        ShowMessage("The name '*' cannot be used for a folder", MessageTokens().Star(name));
        return;
    }
    const wxString folder = JoinPath(Data.CollectionsRoot, name);
    if (PathExists(folder)) {
        ShowMessage("The new folder exists already. Please change.");
        return;
    }
    if (!MakeFolder(folder, nullptr, false)) {
        ShowMessage("The folder * could not be created", MessageTokens().Star(folder));
        return;
    }
    // Set only once the folder has been made, so a failed attempt does not change the caller's
    // data.
    Data.ChosenFolder = EnsureTrailingSeparator(folder);
    EndModal(wxID_OK);
}
