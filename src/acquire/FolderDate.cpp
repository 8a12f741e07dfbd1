/*
 * Asks for a year with an optional month and day and turns them into one date text for the caller.
 * The controls are built first, then filled from Data; after that every edit runs a validator
 * whose result decides which later field opens and whether OK is usable. The fields unlock from
 * left to right: the month needs an accepted year, the day an accepted month. OK writes the
 * composed text to Data, while the existing-folder button leaves that text empty and ends with
 * wxID_YES, so the caller has to look at the end code first.
 */
#include "acquire/FolderDate.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/FittedTextField.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString OutOfBounds()
{
    return Translate("* - Value out of bounds");
}

wxString NonNumeric()
{
    return Translate("Non-numeric character detected");
}

} // namespace

wxBEGIN_EVENT_TABLE(FolderDate, FittedDialog)
    EVT_TEXT(FolderDate::YearId, FolderDate::OnYearText)
    EVT_TEXT(FolderDate::MonthId, FolderDate::OnMonthText)
    EVT_TEXT(FolderDate::DayId, FolderDate::OnDayText)
    EVT_BUTTON(wxID_OK, FolderDate::OnOk)
    EVT_BUTTON(FolderDate::UseExistingFolderId, FolderDate::OnUseExistingFolder)
    EVT_BUTTON(wxID_CANCEL, FolderDate::EndModalCancel)
    EVT_CLOSE(FolderDate::CloseAsCancel)
wxEND_EVENT_TABLE()

FolderDate::FolderDate(wxWindow* parent, const wxString& caption, const wxPoint&,
                       const wxSize& size)
{
    Create(parent, DialogId, caption, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
}

void FolderDate::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    noDateNote = new wxStaticText(this, wxID_STATIC,
                                  Translate("Vardelo did not detect a date in the files.\nTo "
                                            "maintain the automatic folder structure,\nenter a "
                                            "date for the folder"),
                                  wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    main->Add(noDateNote, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    main->Add(new wxStaticText(this, wxID_STATIC,
                               Translate("Month and day are optional and can be left blank")),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 3, 0, 0);
    for (const char* label : {"Year", "Month", "Day"})
        grid->Add(new wxStaticText(this, wxID_STATIC, Translate(label)), 0,
                  wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    year = new FittedTextField(this, YearId, wxString(), 60, "0000", wxTE_CENTRE);
    month = new FittedTextField(this, MonthId, wxString(), 30, "00", wxTE_CENTRE);
    day = new FittedTextField(this, DayId, wxString(), 30, "00", wxTE_CENTRE);
    for (wxTextCtrl* field : {year, month, day})
        grid->Add(field, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Month and day stay closed until the field to their left holds an accepted value; the text
    // handlers open them.
    month->Disable();
    day->Disable();
    main->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    useExisting = new wxButton(this, UseExistingFolderId, Translate("Use an existing folder"));
    useExisting->Hide();
    main->Add(useExisting, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    ok = new wxButton(this, wxID_OK, Translate("&OK"));
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool FolderDate::TransferDataToWindow()
{
    // ChangeValue sends no text event, so filling the fields runs no validator and shows no
    // refusal. The enabled states therefore have to be set here by hand.
    year->ChangeValue(Data.Year);
    month->ChangeValue(Data.Month);
    day->ChangeValue(Data.Day);
    month->Enable(!Data.Month.empty());
    day->Enable(!Data.Day.empty());
    useExisting->Show(Data.UseExistingFolder);
    // Opened on a date already there (to change it), the dialog does not say none was found.
    noDateNote->Show(Data.Year.empty());
    // The least size follows what is shown: a hidden note leaves no empty band behind.
    SetMinSize(wxDefaultSize);
    GetSizer()->SetSizeHints(this);
    Layout();
    return wxDialog::TransferDataToWindow();
}

// Only result 1 opens the month. With any other result the later fields are emptied as well as
// closed, so no month or day outlives the year it was entered for.
void FolderDate::OnYearText(wxCommandEvent&)
{
    wxString refusal;
    const int result = ValidateYearText(year->GetValue(), OutOfBounds(), NonNumeric(), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result == 1) {
        ok->Enable();
        month->Enable();
        return;
    }
    ok->Disable();
    month->Disable();
    day->Disable();
    // With SetValue the month and day handlers would run here and could enable OK again although
    // the year is not accepted.
    month->ChangeValue(wxString());
    day->ChangeValue(wxString());
}

// Result 1 opens the day, result 0 leaves OK usable without a month, and anything else blocks OK.
// In the last two cases the day is dropped, since it has no month to belong to.
void FolderDate::OnMonthText(wxCommandEvent&)
{
    wxString refusal;
    const int result = ValidateMonthText(month->GetValue(), OutOfBounds(), NonNumeric(), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result == 1) {
        day->Enable();
        // A day typed for another month may not exist in this one.
        bool dayAccepted = day->IsEmpty();
        // An empty day passes at once; a filled one is checked against the new month and the year.
        // A 31 entered for month 1, for example, is tested again when the month becomes 4.
        if (!dayAccepted) {
            dayAccepted = ValidateDayText(day->GetValue(), month->GetValue(), year->GetValue(),
                                          OutOfBounds(), NonNumeric(), refusal) != -1;
            if (!refusal.empty())
                ShowTranslatedMessage(refusal);
        }
        ok->Enable(dayAccepted);
        return;
    }
    ok->Enable(result == 0);
    day->Disable();
    day->ChangeValue(wxString());
}

// A day blocks OK only with result -1, so result 0 passes too.
void FolderDate::OnDayText(wxCommandEvent&)
{
    wxString refusal;
    const bool accepted = ValidateDayText(day->GetValue(), month->GetValue(), year->GetValue(),
                                          OutOfBounds(), NonNumeric(), refusal) != -1;
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    ok->Enable(accepted);
}

void FolderDate::OnOk(wxCommandEvent&)
{
    // The field texts are read as they stand; the text handlers disable the button after a refused
    // entry.
    Data.DateText = ComposeDateText(year->GetValue(), month->GetValue(), day->GetValue());
    Data.UseExistingFolder = false;
    EndModal(wxID_OK);
}

void FolderDate::OnUseExistingFolder(wxCommandEvent&)
{
    // The flag works in both directions: coming in it shows the button, going out it reports that
    // the button was used. Clearing DateText keeps a date from an earlier use from being taken for
    // an answer.
    Data.UseExistingFolder = true;
    Data.DateText.clear();
    EndModal(wxID_YES);
}
