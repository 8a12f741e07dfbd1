// A notice shown while pictures are reduced for e-mail.
#pragma once

#include <wx/dialog.h>
#include <wx/object.h>
#include <wx/string.h>

class wxStaticText;

class SavePicturesInEmailDTX : public wxObject {
public:
    wxString NoticeText;
    wxString Title;

    void CopyFrom(const SavePicturesInEmailDTX& other) { *this = other; }
};

// Builds no controls of its own: its text goes into `Notice` when it is given. It places
// itself at the right edge of the screen.
class SavePicturesInEmail : public wxDialog {
public:
    SavePicturesInEmail() = default;

    bool TransferDataToWindow() override;

    SavePicturesInEmailDTX Data;
    wxStaticText* Notice = nullptr;

    wxDECLARE_DYNAMIC_CLASS(SavePicturesInEmail);
    wxDECLARE_EVENT_TABLE();
};
