// Asks for a name, offering a list of known ones.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/object.h>
#include <wx/string.h>

class wxListBox;
class wxStaticText;
class wxTextCtrl;

class UserDTX : public wxObject {
public:
    wxString Title;
    wxString Prompt;
    wxArrayString* Names = nullptr;
    wxString EnteredText; // in/out

    void CopyFrom(const UserDTX& other) { *this = other; }
};

// A name may not begin with four digits: it would read as a year.
bool StartsWithFourDigits(const wxString& text);
// Whether an entered name may be taken: not empty, not beginning with four digits, and an
// acceptable caption.
bool IsAcceptableUserName(const wxString& text);

// Builds no controls of its own: it works with `NameList` (10392), `PromptText`, `EntryField`
// (10394) and `OkControl` when its owner provides them.
class User : public wxDialog {
public:
    static constexpr int NameListId = 10392;
    static constexpr int EntryFieldId = 10394;

    User() = default;

    bool TransferDataToWindow() override;
    void OnNameSelected(wxCommandEvent& event);
    void OnEntryText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    UserDTX Data;
    wxListBox* NameList = nullptr;
    wxStaticText* PromptText = nullptr;
    wxTextCtrl* EntryField = nullptr;
    wxWindow* OkControl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(User);
    wxDECLARE_EVENT_TABLE();
};
