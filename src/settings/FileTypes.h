// A check list of file types.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/object.h>

#include <vector>

class wxCheckBox;
class wxSizer;

class FileTypesDTX : public wxObject {
public:
    wxArrayString* Types = nullptr; // in: all types; out: the chosen ones
    wxArrayString* Checked = nullptr; // types checked at the start

    void CopyFrom(const FileTypesDTX& other) { *this = other; }
};

// Builds no controls of its own: the check boxes go into `CheckSizer` and OK is `OkControl`
// when its owner provides them.
class FileTypes : public wxDialog {
public:
    static constexpr int FirstCheckBoxId = 10046;

    FileTypes() = default;

    bool TransferDataToWindow() override;
    void OnCheck(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    FileTypesDTX Data;
    wxSizer* CheckSizer = nullptr;
    wxWindow* OkControl = nullptr;
    std::vector<wxCheckBox*> Boxes;

    wxDECLARE_DYNAMIC_CLASS(FileTypes);
    wxDECLARE_EVENT_TABLE();
};
