// Moves an event folder to its place under the master folder's decade and year folders.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxStaticText;
class wxTextCtrl;

class NormalizeDialogDTX : public wxObject {
public:
    wxString FolderPath; // the source when shown, the new path after OK
    wxString Year;
    wxArrayString* MovedItems = nullptr; // receives every folder created and file moved
    wxString MasterFolder;
    wxArrayString* Years = nullptr; // a new year is added, sorted

    void CopyFrom(const NormalizeDialogDTX& other)
    {
        FolderPath = other.FolderPath;
        Year = other.Year;
        MovedItems = other.MovedItems;
        MasterFolder = other.MasterFolder;
        Years = other.Years;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(NormalizeDialogDTX);
};

// Kept without controls: nothing in the program opens it.
class NormalizeDialog : public wxDialog {
public:
    static constexpr int YearId = 10105;
    static constexpr int FirstPassId = 10106;
    static constexpr int SecondPassId = 10107;
    static constexpr int NameId = 10108;

    NormalizeDialog() = default;
    bool TransferDataToWindow() override;

    // The folder the source goes to: master, decade, year, then the year, a blank and the
    // name, ending with a separator; empty while no year is known or when it would not stay
    // inside the master folder.
    wxString TargetPath() const { return Target; }
    // Moves `source` with its files and sub-folders to `target`; false when the target exists
    // (after telling so) or a move failed.
    bool MoveFolderTree(const wxString& source, const wxString& target);

    NormalizeDialogDTX Data;

private:
    void OnYearText(wxCommandEvent& event);
    void OnNameText(wxCommandEvent& event);
    void OnPassOn(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void ComputeTarget();

    wxStaticText* SourceLabel = nullptr;
    wxStaticText* TargetLabel = nullptr;
    wxStaticText* ProgressLabel = nullptr;
    wxString Name;
    wxString Year;
    wxString Target;

    wxDECLARE_DYNAMIC_CLASS(NormalizeDialog);
    wxDECLARE_EVENT_TABLE();
};
