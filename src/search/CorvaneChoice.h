// The dialog that chooses, makes or deletes a Corvane collection folder.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxButton;
class wxListBox;
class wxSizer;
class wxTextCtrl;

class CorvaneChoiceDTX : public wxObject {
public:
    wxPoint Anchor; // where the dialog's lower-left corner goes
    wxString CollectionsRoot; // ends with a separator
    bool NewFolderMode = false;
    // out: the chosen folder without final separator, or the folder made, with one
    wxString ChosenFolder;

    void CopyFrom(const CorvaneChoiceDTX& other)
    {
        Anchor = other.Anchor;
        CollectionsRoot = other.CollectionsRoot;
        NewFolderMode = other.NewFolderMode;
        ChosenFolder = other.ChosenFolder;
    }
};

// Lists the collections below the root. In choose mode a collection is picked to be shown or
// deleted; in new-folder mode a name is typed and the collection folder made on OK.
class CorvaneChoice : public FittedDialog {
public:
    static constexpr int DialogId = 10093;
    static constexpr int ListId = 10094;
    static constexpr int NameId = 10095;
    // The list's size where the screen has room, and the least height it gives up to on a
    // low screen.
    static constexpr int ListWidth = 300;
    static constexpr int ListHeight = 200;
    static constexpr int LeastListHeight = 80;
    static constexpr int DeleteId = 10096;

    CorvaneChoice(wxWindow* parent, const wxString& caption);

    bool TransferDataToWindow() override;

    wxListBox* List() const { return CollectionList; }
    wxTextCtrl* NameField() const { return Name; }
    wxButton* DeleteButton() const { return Delete; }
    wxButton* OkButton() const { return Ok; }
    const std::vector<wxString>& FolderPaths() const { return Folders; }

    CorvaneChoiceDTX Data;

private:
    void CreateControls() override;
    void OnListSelect(wxCommandEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);
    void OnNameText(wxCommandEvent& event);
    void EndModalDelete(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void TakeSelection();

    wxListBox* CollectionList = nullptr;
    wxSizer* NameRow = nullptr;
    wxTextCtrl* Name = nullptr;
    wxButton* Delete = nullptr;
    wxButton* Ok = nullptr;
    std::vector<wxString> Folders;

    wxDECLARE_EVENT_TABLE();
};
