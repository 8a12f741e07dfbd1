// The window beside the main panel that lists the folders a search found.
#pragma once

#include "base/ViewerReport.h"
#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

class wxListBox;

class FoldersListDTX {
public:
    wxArrayString* FolderNames = nullptr;
    int* SelectedIndex = nullptr; // out: index last clicked, -1000 once the window closes
    wxPoint Anchor;               // the window's lower-right corner, screen coordinates
    wxArrayString* TitleWords = nullptr;

    void CopyFrom(const FoldersListDTX& other) { *this = other; }
};

// Shown without a modal loop: each click writes the folder's index and reports it to the owner;
// "Ok" and the close box write -1000, report it and destroy the window.
class FoldersList : public FittedDialog {
public:
    static constexpr int DialogId = 10065;
    static constexpr int ListId = 10066;
    static constexpr int OkId = 10067;

    FoldersList() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                             | wxTAB_TRAVERSAL | wxSTAY_ON_TOP);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    FoldersListDTX Data;
    ViewerReport Report;
    wxListBox* FolderList = nullptr;

private:
    void OnListSelect(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void Finish();

    wxString BaseCaption;

    wxDECLARE_EVENT_TABLE();
};
