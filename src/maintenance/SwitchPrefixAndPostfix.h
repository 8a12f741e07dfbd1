// Exchanges a caption's prefix and postfix around the caption separator.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/string.h>

class wxListBox;
class wxSQLite3Database;
class wxStaticText;

class SwitchPrefixAndPostfixDTX {
public:
    wxString DatabasePath;
    wxFont Font;
    wxString MasterFolder;                 // switches are done only inside it
    wxSQLite3Database* Database = nullptr; // shared, not owned
    wxString Separator;                    // " -- "

    void CopyFrom(const SwitchPrefixAndPostfixDTX& other) { *this = other; }
};

// Kept for a prefix-stripping tool that the program does not offer.
class StripPrefixDTX : public wxObject {
public:
    wxString FolderPath;
    wxString Prefix;

    void CopyFrom(const StripPrefixDTX& other)
    {
        FolderPath = other.FolderPath;
        Prefix = other.Prefix;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(StripPrefixDTX);
};

// Lists every picture name that holds the separator; a double click switches one. Made with
// the default constructor it creates no window and serves SwitchFileName alone.
class SwitchPrefixAndPostfix : public FittedDialog {
public:
    static constexpr int DialogId = 10385;
    static constexpr int ListId = 10386;
    static constexpr int DoneId = 10387;

    SwitchPrefixAndPostfix() = default;
    SwitchPrefixAndPostfix(wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(400, 300),
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                      | wxTAB_TRAVERSAL);
    void CreateControls() override;
    bool TransferDataToWindow() override;

    // Switches one picture name of the folder with the given index (decimal text): file and
    // rows together, in one transaction, only inside Data.MasterFolder. On success the list
    // row at `listIndex` (unless -1) shows the new name. Any failure, and a name that is not a
    // picture name with a prefix and a postfix, is told as "Switch failed" with its cause and
    // changes nothing.
    bool SwitchFileName(wxSQLite3Database* database, int listIndex, const wxString& fileName,
                        const wxString& folderIndex, const wxString& separator);

    SwitchPrefixAndPostfixDTX Data;

private:
    void OnItemSelected(wxCommandEvent& event);
    void OnItemDoubleClick(wxCommandEvent& event);

    wxListBox* NamesList = nullptr;
    wxStaticText* CountLabel = nullptr;
    wxArrayString FolderIndices; // parallel to the list
    int SelectedIndex = -1;
    wxString SelectedText;

    wxDECLARE_DYNAMIC_CLASS(SwitchPrefixAndPostfix);
    wxDECLARE_EVENT_TABLE();
};
