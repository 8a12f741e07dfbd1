// A question with up to four answers.
#pragma once

#include <wx/dialog.h>
#include <wx/object.h>
#include <wx/string.h>

class wxStaticText;

class YesNoDTX : public wxObject {
public:
    wxString Message;

    void CopyFrom(const YesNoDTX& other) { *this = other; }
};

// Builds no controls of its own: the message goes into `MessageText` when it is given. The
// answers 10401, 10402 and 10403 end it with 0, 1 and 2; 10404 and the close box with -1.
class YesNo : public wxDialog {
public:
    static constexpr int FirstAnswerId = 10401;
    static constexpr int NoAnswerId = 10404;

    YesNo() = default;

    bool TransferDataToWindow() override;
    void OnAnswer(wxCommandEvent& event);
    void OnNoAnswer(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    YesNoDTX Data;
    wxStaticText* MessageText = nullptr;

    wxDECLARE_DYNAMIC_CLASS(YesNo);
    wxDECLARE_EVENT_TABLE();
};
