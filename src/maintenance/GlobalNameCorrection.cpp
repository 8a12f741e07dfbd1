/*
 * Replaces a comma-separated pair of names by its hyphenated form in the captions of the
 * database's pictures, in two steps. Convert checks the typed text and stores it with its
 * converted form in TextToConvert and Converted. Apply works from these two members, not from the
 * text boxes, so a conversion has to come first. It plans the renames from the file name rows,
 * runs them, tells the outcome and closes the dialog.
 */
#include "maintenance/GlobalNameCorrection.h"

#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "maintenance/CaptionRenames.h"
#include "maintenance/CaptionText.h"
#include "platform/FontMap.h"
#include "platform/WindowFonts.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(GlobalNameCorrection, FittedDialog);

wxBEGIN_EVENT_TABLE(GlobalNameCorrection, FittedDialog)
    EVT_TEXT(GlobalNameCorrection::OriginalTextId, GlobalNameCorrection::OnOriginalText)
    EVT_BUTTON(GlobalNameCorrection::ConvertId, GlobalNameCorrection::OnConvert)
    EVT_BUTTON(GlobalNameCorrection::ApplyId, GlobalNameCorrection::OnApply)
    EVT_BUTTON(GlobalNameCorrection::CancelId, GlobalNameCorrection::EndModalCancel)
wxEND_EVENT_TABLE()

GlobalNameCorrection::GlobalNameCorrection(wxWindow* parent, wxWindowID id,
                                           const wxString& caption, const wxPoint& pos,
                                           const wxSize& size, long style)
{
    // The base is default-constructed, so the window itself comes into being here. Virtual calls
    // made during this call already reach this class's overrides, not those of a class derived
    // from it.
    Create(parent, id, caption, pos, size, style);
}

void GlobalNameCorrection::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* grid = new wxGridBagSizer(0, 0);
    main->Add(grid, 0, wxALL, 5);
    const int cell = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL;
    grid->Add(new wxStaticText(this, wxID_STATIC, Translate("Original text")), wxGBPosition(0, 0),
              wxDefaultSpan, cell, 5);
    OriginalText = new wxTextCtrl(this, OriginalTextId, wxString(), wxDefaultPosition,
                                  wxSize(400, -1), wxTE_CENTRE);
    grid->Add(OriginalText, wxGBPosition(0, 1), wxDefaultSpan, cell, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, Translate("Converted text")), wxGBPosition(1, 0),
              wxDefaultSpan, cell, 5);
    ConvertedText = new wxTextCtrl(this, ConvertedTextId, wxString(), wxDefaultPosition,
                                   wxSize(400, -1), wxTE_CENTRE);
    grid->Add(ConvertedText, wxGBPosition(1, 1), wxDefaultSpan, cell, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(buttons, wxGBPosition(2, 0), wxGBSpan(1, 2), cell, 5);
    ConvertButton = new wxButton(this, ConvertId, Translate("Convert"));
    ConvertButton->Disable();
    buttons->Add(ConvertButton, 0, wxALL, 5);
    ApplyButton = new wxButton(this, ApplyId, Translate("Apply"));
    // Stays disabled until a conversion has succeeded, because OnApply has nothing to put in place
    // before that.
    ApplyButton->Disable();
    buttons->Add(ApplyButton, 0, wxALL, 5);
    buttons->Add(new wxButton(this, CancelId, Translate("Cancel")), 0, wxALL, 5);
}

bool GlobalNameCorrection::TransferDataToWindow()
{
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    // SetValue raises a text event, which makes OnOriginalText enable Convert. The Disable below
    // has to come after it, or the button would start enabled before the user changed anything.
    OriginalText->SetValue(Data.TextToConvert);
    ConvertButton->SetFocus();
    ConvertButton->Disable();
    return wxDialog::TransferDataToWindow();
}

void GlobalNameCorrection::OnOriginalText(wxCommandEvent&)
{
    ConvertButton->Enable();
}

void GlobalNameCorrection::OnConvert(wxCommandEvent&)
{
    // One conversion for each edit: the button comes back only through OnOriginalText, also when
    // the text is turned down below.
    ConvertButton->Disable();
    const wxString text = TrimCommaPair(OriginalText->GetValue());
    const size_t comma = text.find(',');
    if (comma == wxString::npos) {
        ShowMessage("No comma detected");
        return;
    }
    // The search starts behind the first comma. In "a,b,c" the first is at 1, so it starts at 2
    // and finds the one at 3; "a,b" finds none and goes on without a question.
    if (text.find(',', comma + 1) != wxString::npos) {
        // Cancel is taken as No: nothing is converted unless the user says so.
        if (PresentMessage(Translate("Two commas found. Continue?"), wxString(),
                           wxYES_NO | wxCANCEL) != wxYES)
            return;
    }
    // ChangeValue raises no text event, unlike SetValue, so showing the trimmed text does not
    // enable Convert again.
    OriginalText->ChangeValue(text);
    // Stored together as the pair that OnApply searches for and puts in.
    TextToConvert = text;
    Converted = ConvertCommaPair(text);
    ConvertedText->ChangeValue(Converted);
    ApplyButton->Enable();
}

void GlobalNameCorrection::OnApply(wxCommandEvent&)
{
    if (!Data.Database || TextToConvert.empty())
        return;
    // A refused text returns without EndModal, so the dialog stays open and the user can convert
    // another one.
    if (const wxString refused = RefusedCaptionText(Converted); !refused.empty()) {
        ShowTranslatedMessage(refused);
        return;
    }
    std::vector<CaptionRename> renames;
    CaptionRenameOutcome outcome;
    {
        wxBusyCursor busy;
        try {
            // The whole list is planned before the first file is renamed, so the plan rests on the
            // names as they were.
            renames = PlanCaptionReplacement(ReadFileNameRows(*Data.Database), TextToConvert, Converted);
            AskInMessageBoxes questions;
            outcome = RenameCaptionFiles(*Data.Database, questions, Data.MasterFolder, renames);
        } catch (const wxSQLite3Exception& e) {
            // An exception is turned into an outcome, so that it takes the same way through the
            // reports below as a failure that RenameCaptionFiles returns.
            outcome.outcome = BatchOutcome::DatabaseFailed;
            outcome.problem = e.GetMessage();
        }
    }
    // Shown after the block above has ended, so the busy cursor is gone while the user reads, and
    // before the final result.
    for (const wxString& text : outcome.told.texts)
        ShowTranslatedMessage(text);
    if (outcome.Failed()) {
        const wxString failure = CaptionRenameFailureText(Translate("Action was not completed."), outcome);
        if (!failure.empty())
            ShowTranslatedMessage(failure);
    } else {
        const wxString leftAlone = LeftAloneText(outcome);
        if (!leftAlone.empty())
            ShowTranslatedMessage(leftAlone);
    }
    // The caller reloads its folder after a failure as after a success.
    EndModal(wxID_OK);
}
