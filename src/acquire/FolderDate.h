// The dialog that asks for the date of a new event folder.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/string.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

class FolderDateDTX {
public:
    wxString Day;
    bool UseExistingFolder = false; // cleared by OK
    wxString DateText;              // out: "YYYY MM DD", set by OK
    wxString Month;
    wxString Year;

    void CopyFrom(const FolderDateDTX& other) { *this = other; }
};

// Year, optional month and day, checked at every keystroke. When it opens with
// UseExistingFolder set it also offers "Use an existing folder", which ends with wxID_YES.
class FolderDate : public FittedDialog {
public:
    static constexpr int DialogId = 10047;
    static constexpr int YearId = 10048;
    static constexpr int MonthId = 10049;
    static constexpr int DayId = 10050;
    static constexpr int UseExistingFolderId = 10051;

    FolderDate(wxWindow* parent, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    wxTextCtrl* YearField() const { return year; }
    wxTextCtrl* MonthField() const { return month; }
    wxTextCtrl* DayField() const { return day; }
    wxButton* OkButton() const { return ok; }
    wxButton* UseExistingButton() const { return useExisting; }
    wxStaticText* NoDateNote() const { return noDateNote; }

    FolderDateDTX Data;

private:
    void CreateControls() override;
    void OnYearText(wxCommandEvent& event);
    void OnMonthText(wxCommandEvent& event);
    void OnDayText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnUseExistingFolder(wxCommandEvent& event);

    wxTextCtrl* year = nullptr;
    wxTextCtrl* month = nullptr;
    wxTextCtrl* day = nullptr;
    wxButton* ok = nullptr;
    wxButton* useExisting = nullptr;
    wxStaticText* noDateNote = nullptr;

    wxDECLARE_EVENT_TABLE();
};
