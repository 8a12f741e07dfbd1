/*
 * Shows the words of picture captions that are not yet validated and replaces a chosen word in all
 * captions. TransferDataToWindow fills the list, then a timer starts a scan for further words. The
 * scan and a replacement are cut into short steps driven by StepTimer, so the window stays usable.
 * When the scan ends, ValidateTimer watches the scrolling and validates the rows that have moved
 * off the top; ValidatedUpTo marks how far that went, and JumpCode keeps rows skipped by a letter
 * jump from counting as seen. The letter picker hands its choice back as a character code.
 */
#include "maintenance/RepairNames.h"

#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "maintenance/CaptionText.h"
#include "maintenance/CaptionWordTable.h"
#include "platform/FontMap.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>

namespace {

// ShowMessage gets this text untranslated; EndReplacement translates it itself, because it joins
// it to another line.
const char* const NotCompleted = "Action was not completed.";

wxFont TahomaFont(int points, wxFontWeight weight = wxFONTWEIGHT_NORMAL)
{
    return MakeMappedFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, "Tahoma");
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(RepairNames, FittedDialog);

wxBEGIN_EVENT_TABLE(RepairNames, FittedDialog)
    EVT_LISTBOX(RepairNames::NamesListId, RepairNames::OnNameSelected)
    EVT_TEXT(RepairNames::NameToReplaceId, RepairNames::OnReplaceFieldsText)
    EVT_TEXT(RepairNames::ReplaceById, RepairNames::OnReplaceFieldsText)
    EVT_BUTTON(RepairNames::LetterJumpId, RepairNames::OnLetterJump)
    EVT_BUTTON(RepairNames::ReloadAllId, RepairNames::OnReloadAll)
    EVT_BUTTON(RepairNames::ReplaceId, RepairNames::OnReplace)
    EVT_BUTTON(RepairNames::DoneId, RepairNames::OnDone)
    EVT_BUTTON(RepairNames::AbandonId, RepairNames::OnAbandon)
    EVT_CLOSE(RepairNames::OnClose)
    EVT_TIMER(RepairNames::CollectTimerId, RepairNames::OnCollectTimer)
    EVT_TIMER(RepairNames::ValidateTimerId, RepairNames::OnValidateTimer)
    EVT_TIMER(RepairNames::StepTimerId, RepairNames::OnStepTimer)
wxEND_EVENT_TABLE()

RepairNames::RepairNames(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style)
{
    // The timers get their owner before Create builds the window and before anything can start
    // them.
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Stops the timers first, so that none of them sends an event to a dialog being taken apart.
RepairNames::~RepairNames()
{
    CollectTimer.Stop();
    ValidateTimer.Stop();
    StepTimer.Stop();
}

void RepairNames::Init()
{
    // Each id matches an EVT_TIMER entry of the table above; a timer with another id would tick
    // without reaching its handler.
    CollectTimer.SetOwner(this, CollectTimerId);
    ValidateTimer.SetOwner(this, ValidateTimerId);
    StepTimer.SetOwner(this, StepTimerId);
}

bool RepairNames::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style)
{
    if (!FittedDialog::Create(parent, id, caption, pos, size, style))
        return false;
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
    return true;
}

void RepairNames::CreateControls()
{
    SetFont(TahomaFont(10));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* namesBox = new wxStaticBoxSizer(wxHORIZONTAL, this, Translate("Names"));
    main->Add(namesBox, 1, wxGROW | wxALL, 5);

    auto* left = new wxBoxSizer(wxVERTICAL);
    namesBox->Add(left, 0, wxGROW | wxALL, 5);
    left->Add(new wxButton(this, LetterJumpId, "ABC"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    left->Add(new wxStaticText(this, wxID_STATIC, Translate("Left-click to repair, right-click to see")),
              0, wxALL, 5);
    NamesList = new wxListBox(this, NamesListId, wxDefaultPosition, wxSize(-1, 250), 0, nullptr,
                              wxLB_SINGLE | wxSUNKEN_BORDER);
    left->Add(NamesList, 1, wxGROW | wxALL, 5);
    left->Add(new wxButton(this, ReloadAllId, Translate("Reload all names")), 0,
              wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    CountField = new wxTextCtrl(this, CountId, wxString(), wxDefaultPosition, wxSize(50, -1),
                                wxTE_READONLY | wxTE_CENTRE);
    left->Add(CountField, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* nameBox = new wxStaticBoxSizer(wxVERTICAL, this, Translate("Name"));
    namesBox->Add(nameBox, 1, wxGROW | wxALL, 5);
    const wxColour grey(192, 192, 192);
    // Adds a titled box to the right-hand column and returns it, so the order of the calls below
    // is the order on screen.
    const auto group = [this, nameBox](const char* title) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Translate(title));
        nameBox->Add(box, 0, wxGROW | wxALL, 5);
        return box;
    };
    const auto field = [this](wxStaticBoxSizer* box, int id, int width, long style) {
        auto* text = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(width, -1), style);
        box->Add(text, 0, wxALL, 5);
        return text;
    };
    NameToReplaceField = field(group("Name to replace"), NameToReplaceId, 200, wxTE_READONLY);
    NameToReplaceField->SetBackgroundColour(grey);
    ReplaceByField = field(group("Replace by"), ReplaceById, 200, 0);
    ReplaceByField->Disable();
    // Mouse events do not travel up from a control to its parent, so the dialog's event table
    // would not see this one; it is bound to the field itself.
    ReplaceByField->Bind(wxEVT_LEAVE_WINDOW, &RepairNames::OnReplaceByLeave, this);
    auto* current = group("Current folder and file");
    FolderPathField = field(current, FolderPathId, 700, wxTE_READONLY);
    FolderPathField->SetBackgroundColour(grey);
    FolderPathField->SetFont(TahomaFont(9, wxFONTWEIGHT_BOLD));
    FileNameField = field(current, FileNameId, 700, wxTE_READONLY);
    FileNameField->SetBackgroundColour(grey);
    NewFileNameField = field(group("New file name"), NewFileNameId, 700, wxTE_READONLY);
    NewFileNameField->SetBackgroundColour(wxColour(0, 255, 0));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    nameBox->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ReplaceButton = new wxButton(this, ReplaceId, Translate("Replace"));
    ReplaceButton->Disable();
    buttons->Add(ReplaceButton, 0, wxALL, 5);
    buttons->Add(new wxButton(this, DoneId, Translate("Done")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, AbandonId, Translate("Abandon")), 0, wxALL, 5);
    ProgressText = new wxStaticText(this, wxID_STATIC, wxString());
    nameBox->Add(ProgressText, 0, wxEXPAND | wxALL, 5);
    // Hidden until ShowProgress has something to tell, so that it takes no room in the layout.
    ProgressText->Hide();

    // Bound to the list for the same reason as the leave event above.
    NamesList->Bind(wxEVT_RIGHT_UP, &RepairNames::OnShowFile, this);
}

bool RepairNames::TransferDataToWindow()
{
    // The handlers test this copy before they use it; without a database the dialog opens with an
    // empty list.
    Database = Data.Database;
    // Applied now that the controls exist, since it goes through the children; it also replaces
    // the fonts set in CreateControls.
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    KnownNamesList.Clear();
    if (Database) {
        try {
            for (const wxString& word : ReadUnvalidatedWords(*Database)) {
                KnownNamesList.Add(word);
                ShowCount(KnownNamesList.GetCount());
            }
        } catch (const wxSQLite3Exception&) {
            ShowMessage(NotCompleted);
        }
    }
    SortWordsAsSearched(KnownNamesList);
    NamesList->Clear();
    NamesList->Append(KnownNamesList);
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    // A short delay instead of a direct call, so that the dialog can appear before the scan
    // starts.
    CollectTimer.StartOnce(100);
    return wxDialog::TransferDataToWindow();
}

// Paints at once, because the loops that call this do not return to the event loop between two
// counts.
void RepairNames::ShowCount(size_t count)
{
    CountField->ChangeValue(wxString::Format("%zu", count));
    CountField->Update();
}

void RepairNames::OnCollectTimer(wxTimerEvent&)
{
    CollectWords();
}

void RepairNames::CollectWords()
{
    // Keeps a second run from replacing a scan or disturbing a replacement under way.
    if (Busy())
        return;
    if (Database) {
        try {
            Scan = std::make_unique<CaptionWordScan>(*Database);
        } catch (const wxSQLite3Exception&) {
            ShowMessage(NotCompleted);
        }
    }
    // Without a scan, for lack of a database or after an error, EndScan still starts the watch on
    // the scrolling.
    if (Scan)
        ScanStep();
    else
        EndScan();
}

namespace {

// Runs `step` once with `items`, or, for 0, in small pieces for about 50 ms; true once done.
template <typename Step>
bool RunStep(size_t items, Step step)
{
    // A given number of items makes one step of exactly that size, so the progress does not depend
    // on the clock. With 0, pieces of 200 follow each other until the work is done or 50 ms have
    // passed; a piece that has begun is not cut short.
    if (items > 0)
        return step(items);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    bool finished = false;
    while (!finished && std::chrono::steady_clock::now() < until)
        finished = step(200);
    return finished;
}

} // namespace

// One timer serves both kinds of work. A tick that arrives after StopScan finds neither and does
// nothing.
void RepairNames::OnStepTimer(wxTimerEvent&)
{
    if (Scan)
        ScanStep();
    else if (Replacement)
        ReplaceStep();
}

void RepairNames::ScanStep()
{
    bool finished = false;
    try {
        finished = RunStep(ItemsPerStep, [this](size_t n) { return Scan->Step(n); });
    } catch (const wxSQLite3Exception&) {
        // A scan that failed is dropped without Finish(), so the list keeps the words it had.
        Scan.reset();
        ShowMessage(NotCompleted);
        EndScan();
        return;
    }
    if (!finished) {
        ShowProgress(Scan->Done(), Scan->Total(), Scan->LastName());
        // Going on by a one-shot timer gives control back to the event loop, which can repaint and
        // handle Done or Abandon between two steps. The next tick is ordered only when this step
        // is over, so steps cannot overlap.
        StepTimer.StartOnce(1);
        return;
    }
    const WordScanResult scan = Scan->Finish();
    Scan.reset();
    // A scan that reports failure is told to the user, but the words it did hand over are still
    // merged below.
    if (!scan.ok)
        ShowMessage(NotCompleted);
    bool added = false;
    for (const wxString& word : scan.added) {
        // The comparison respects letter case, so "rome" is added even when "Rome" is already
        // there.
        if (KnownNamesList.Index(word, true) == wxNOT_FOUND) {
            KnownNamesList.Add(word);
            added = true;
        }
    }
    // Filling the list again loses the selection and the scroll position, so it is done only when
    // there is something new.
    if (added) {
        SortWordsAsSearched(KnownNamesList);
        NamesList->Clear();
        NamesList->Append(KnownNamesList);
    }
    ShowCount(KnownNamesList.GetCount());
    EndScan();
}

void RepairNames::EndScan()
{
    HideProgress();
    // The list may have new rows in new places, so the watch starts again at the first one.
    ValidatedUpTo = 0;
    Refresh();
    ValidateTimer.Start(100);
}

void RepairNames::ShowProgress(long done, long total, const wxString& name)
{
    ProgressText->SetLabel(MessageTokens().X(done).Y(total).Z(name).Apply(
        Translate("x? of y? pictures: z?")));
    // The layout is done only when the line appears; later steps merely change its text.
    if (!ProgressText->IsShown()) {
        ProgressText->Show();
        Layout();
    }
}

void RepairNames::HideProgress()
{
    if (ProgressText->IsShown()) {
        ProgressText->Hide();
        Layout();
    }
}

// The label keeps its last text after hiding, so visibility decides whether there is progress to
// report.
wxString RepairNames::ProgressShown() const
{
    return ProgressText->IsShown() ? ProgressText->GetLabel() : wxString();
}

// Takes the rows from `from` up to but not including `to`, cut to the list: 0 to 12 in a list of
// 10 rows gives rows 0 to 9.
void RepairNames::ValidateRows(int from, int to)
{
    if (!Database)
        return;
    std::vector<wxString> words;
    const int count = static_cast<int>(NamesList->GetCount());
    for (int i = std::max(0, from); i < std::min(to, count); ++i)
        words.push_back(NamesList->GetString(i));
    if (!ValidateWords(*Database, words))
        ShowMessage(NotCompleted);
}

void RepairNames::OnValidateTimer(wxTimerEvent&)
{
    ValidateScrolled();
}

void RepairNames::ValidateScrolled()
{
    // A row counts as seen once it has scrolled off the top. With the mark at 0 and row 15 on top,
    // rows 0 to 14 are validated and 15 becomes the mark; scrolling back changes nothing.
    const int top = NamesList->GetTopItem();
    if (top <= ValidatedUpTo)
        return;
    // Stopped while the rows are written and perhaps a message is shown, so that no tick starts
    // the same rows again.
    ValidateTimer.Stop();
    // After a letter jump the next advance moves the mark without validating, and clears the jump.
    if (JumpCode == 0)
        ValidateRows(ValidatedUpTo, top);
    JumpCode = 0;
    ValidatedUpTo = top;
    ValidateTimer.Start(100);
}

void RepairNames::OnNameSelected(wxCommandEvent& event)
{
    // The running replacement reads the chosen word when it ends.
    if (Replacement)
        return;
    ValidateTimer.Stop();
    SelectedIndex = event.GetSelection();
    // No row is chosen, so the fields stay as they are and only the watch goes on.
    if (SelectedIndex < 0) {
        ValidateTimer.Start(100);
        return;
    }
    // Choosing a row means that those above it have been seen. The chosen row is left out, since
    // it is about to be repaired.
    if (ValidatedUpTo < SelectedIndex && JumpCode == 0) {
        ValidateRows(ValidatedUpTo, SelectedIndex);
        ValidatedUpTo = SelectedIndex;
    }
    JumpCode = 0;
    NameToReplace = NamesList->GetString(SelectedIndex);
    NameToReplaceField->SetValue(NameToReplace);
    // Clear() raises a text event, so OnReplaceFieldsText disables Replace until something is
    // typed.
    ReplaceByField->Clear();
    ReplaceByField->Enable();
    ValidateTimer.Start(100);
}

void RepairNames::OnShowFile(wxMouseEvent& event)
{
    // Lets the list handle the click as well. The word looked up is the selected one, so a row has
    // to be chosen first.
    event.Skip();
    const int selected = NamesList->GetSelection();
    if (selected == wxNOT_FOUND || !Database)
        return;
    try {
        const WordOrigin origin = FindWordOrigin(*Database, NamesList->GetString(selected));
        FileNameField->SetValue(origin.fileName);
        FolderPathField->SetValue(origin.folderPath);
    } catch (const wxSQLite3Exception&) {
        ShowMessage(NotCompleted);
    }
}

void RepairNames::OnReplaceFieldsText(wxCommandEvent&)
{
    ReplaceButton->Enable(!ReplaceByField->GetValue().empty());
}

// Shows what the new file name would be once the mouse leaves the field; nothing is renamed here.
// If the word does not occur in the name, the name appears unchanged.
void RepairNames::OnReplaceByLeave(wxMouseEvent& event)
{
    event.Skip();
    const wxString from = NameToReplaceField->GetValue();
    const wxString to = ReplaceByField->GetValue();
    if (from.empty() || to.empty() || from == to)
        return;
    const wxString fileName = FileNameField->GetValue();
    NewFileNameField->SetValue(ReplaceInCaption(fileName, from, to).value_or(fileName));
    ReplaceButton->Enable();
}

void RepairNames::OnReplace(wxCommandEvent&)
{
    if (Busy())
        return;
    ReplaceButton->Disable();
    // Works on a copy, as Trim changes the string itself. " Rome " becomes "Rome"; blanks alone
    // become empty and end the call, with Replace disabled until the text changes.
    const wxString replacement = wxString(ReplaceByField->GetValue()).Trim(true).Trim(false);
    if (replacement.empty() || NameToReplace.empty() || !Database)
        return;
    if (const wxString refused = RefusedCaptionText(replacement); !refused.empty()) {
        ShowTranslatedMessage(refused);
        ReplaceButton->Enable();
        return;
    }
    // Looked up before the work starts and kept, because both the replacement and EndReplacement
    // need to know whether the word was new.
    ReplacementKnown = KnownNamesList.Index(replacement, true) != wxNOT_FOUND;
    Replacement = std::make_unique<CaptionWordReplacement>(*Database, Data.MasterFolder,
                                                           NameToReplace, replacement,
                                                           !ReplacementKnown);
    // Both stay disabled while the steps run: EndReplacement reads the new word from the field
    // again and writes it into the selected row, so neither may change in between.
    ReplaceByField->Disable();
    NamesList->Disable();
    ReplaceStep();
}

void RepairNames::ReplaceStep()
{
    AskInMessageBoxes questions;
    const bool finished =
        RunStep(ItemsPerStep, [&](size_t n) { return Replacement->Step(questions, n); });
    if (!finished) {
        ShowProgress(static_cast<long>(Replacement->Done()), static_cast<long>(Replacement->Total()),
                     Replacement->LastName());
        // Ordered after Step has returned, so a question box that is open during a step cannot let
        // a second step begin.
        StepTimer.StartOnce(1);
        return;
    }
    EndReplacement();
}

void RepairNames::EndReplacement()
{
    // Taken as a value, since the object it comes from is destroyed a few lines below.
    const CaptionRenameOutcome outcome = Replacement->Outcome();
    for (const wxString& text : outcome.told.texts)
        ShowTranslatedMessage(text);
    const wxString replacement = wxString(ReplaceByField->GetValue()).Trim(true).Trim(false);
    Replacement.reset();
    HideProgress();
    ReplaceByField->Enable();
    NamesList->Enable();
    const wxString renamed =
        outcome.renamed > 0
            ? MessageTokens().X(outcome.renamed).Plural(outcome.renamed).Apply(
                  Translate("x? pictures? renamed"))
            : wxString();
    // Done even when the replacement failed part of the way, because the pictures already renamed
    // carry the new word.
    if (outcome.renamed > 0 && !ReplacementKnown)
        KnownNamesList.Add(replacement);
    // After a failure the row keeps the old word and the fields keep their text, so Replace can be
    // pressed again for the rest.
    if (outcome.Failed()) {
        wxString text = Translate(NotCompleted);
        if (!renamed.empty())
            text += "\n" + renamed;
        ShowTranslatedMessage(text);
        ReplaceButton->Enable();
        return;
    }
    if (SelectedIndex >= 0 && SelectedIndex < static_cast<int>(NamesList->GetCount()))
        NamesList->SetString(SelectedIndex, replacement);
    Refresh();
    // Sets the mark just behind the replaced row, so the next rows to be validated are those after
    // it.
    ValidatedUpTo = SelectedIndex + 1;
    wxString text = MessageTokens().Star(NameToReplace).Apply(Translate("No more occurrences of '*'"));
    if (!renamed.empty())
        text += "\n" + renamed;
    const wxString leftAlone = LeftAloneText(outcome);
    if (!leftAlone.empty())
        text += "\n" + leftAlone;
    ShowTranslatedMessage(text);
    ShowCount(KnownNamesList.GetCount());
    // Comes last: emptying the fields also disables Replace, through their text events.
    ClearReplaceFields();
}

void RepairNames::ClearReplaceFields()
{
    FolderPathField->Clear();
    FileNameField->Clear();
    NewFileNameField->Clear();
    NameToReplaceField->Clear();
    ReplaceByField->Clear();
}

void RepairNames::OnLetterJump(wxCommandEvent&)
{
    // A picker function, when one is set, stands in for the dialog; either way the result is a
    // character code, with 0 for no choice.
    if (LetterPicker) {
        JumpCode = LetterPicker(this);
    } else {
        Lettres picker(this);
        JumpCode = picker.ShowModal();
    }
    if (JumpCode == 0)
        return;
    const int count = static_cast<int>(NamesList->GetCount());
    for (int i = 0; i < count; ++i) {
        const wxString name = NamesList->GetString(i);
        // Compares capitals, so the choice 'B' (66) also finds "berlin". The first match ends the
        // search.
        if (!name.empty() && static_cast<int>(wxString(name[0]).Upper()[0].GetValue()) == JumpCode) {
            NamesList->SetFirstItem(i);
            // Read back from the list, because a row near the end cannot be scrolled to the top.
            // Moving the mark here keeps the rows jumped over from being validated.
            ValidatedUpTo = NamesList->GetTopItem();
            break;
        }
    }
}

// Shows the validated words too, so that they can be repaired as well. KnownNamesList stays as it
// was, and a failed read leaves the list empty.
void RepairNames::OnReloadAll(wxCommandEvent&)
{
    if (Replacement)
        return;
    NamesList->Clear();
    if (!Database)
        return;
    try {
        size_t counter = 0;
        wxArrayString words;
        for (const wxString& word : ReadAllWords(*Database)) {
            words.Add(word);
            ShowCount(++counter);
        }
        SortWordsAsSearched(words);
        NamesList->Append(words);
    } catch (const wxSQLite3Exception&) {
        ShowMessage(NotCompleted);
    }
    if (GetSizer())
        GetSizer()->Fit(this);
}

void RepairNames::OnDone(wxCommandEvent&)
{
    // A replacement ends its steps first; a scan stops, having recorded nothing.
    if (Replacement)
        return;
    StopScan();
    const int count = static_cast<int>(NamesList->GetCount());
    const int top = NamesList->GetTopItem();
    // Taken now: the list has its real height only once the dialog is shown.
    const int rowsPerPage = std::max(1, NamesList->GetCountPerPage());
    // The last page does not scroll off the top, so its rows are validated here. With 50 rows, row
    // 40 on top and 12 to a page, 49 is below 52 and rows 40 to 49 are taken. After a letter jump
    // they are left alone.
    if (count > 0 && count - 1 < top + rowsPerPage && JumpCode == 0)
        ValidateRows(top, count);
    EndModal(wxID_OK);
}

// Used by each way out of the dialog; without a running scan it has no effect.
void RepairNames::StopScan()
{
    StepTimer.Stop();
    Scan.reset();
    HideProgress();
}

// Leaves the last page unvalidated, unlike Done. Rows validated while scrolling are not taken
// back.
void RepairNames::OnAbandon(wxCommandEvent&)
{
    if (Replacement)
        return;
    StopScan();
    EndModal(wxID_CANCEL);
}

void RepairNames::OnClose(wxCloseEvent& event)
{
    if (Replacement) {
        // Closing is refused while a replacement is under way, so that its remaining steps can
        // still run.
        if (event.CanVeto())
            event.Veto();
        return;
    }
    StopScan();
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

// ---- Letter picker

int Lettres::PickedCode = 0;

wxIMPLEMENT_DYNAMIC_CLASS(LetterSelector, wxPanel);

wxBEGIN_EVENT_TABLE(LetterSelector, wxPanel)
    EVT_PAINT(LetterSelector::OnPaint)
    EVT_LEFT_UP(LetterSelector::OnLeftUp)
wxEND_EVENT_TABLE()

LetterSelector::LetterSelector(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size)
    : wxPanel(parent, id, pos, size, wxNO_BORDER)
{}

// Turns a position into an index of the letter string: column 2 of row 1 gives 2 + 9 = 11, the
// letter L. The clamping keeps a position outside the grid within 0 to 26.
wxUniChar LetterSelector::LetterAt(int x, int y)
{
    const wxString& letters = Lettres::Letters();
    const int column = std::clamp(x / Lettres::CellSize, 0, 8);
    const int row = std::clamp(y / Lettres::CellSize, 0, 2);
    return letters[static_cast<size_t>(column + 9 * row)];
}

void LetterSelector::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxString& letters = Lettres::Letters();
    const int cell = Lettres::CellSize;
    dc.SetFont(TahomaFont(9));
    dc.SetTextForeground(*wxBLACK);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Makes a chequered pattern. Below the diagonal the difference is negative and its
            // remainder may be -1, so the test is for 0 and not for 1.
            const wxColour fill = (column - row) % 2 == 0 ? wxColour(200, 255, 200) : *wxWHITE;
            dc.SetBrush(wxBrush(fill));
            dc.SetPen(wxPen(fill));
            dc.DrawRectangle(column * cell, row * cell, cell - 1, cell - 1);
            const wxString letter(letters[static_cast<size_t>(column + 9 * row)]);
            const wxSize extent = dc.GetTextExtent(letter);
            dc.DrawText(letter, column * cell + (cell - extent.x) / 2, row * cell + (cell - extent.y) / 2);
        }
    }
    // The red cross has fixed pixel positions while the cells follow CellSize, so a change of the
    // cell size means moving these lines too.
    dc.SetPen(wxPen(wxColour(255, 0, 0), 5));
    dc.DrawLine(165, 45, 174, 55);
    dc.DrawLine(165, 55, 174, 45);
}

void LetterSelector::OnLeftUp(wxMouseEvent& event)
{
    // Close() carries no value, so the code travels in the static member, from which OnClose
    // passes it to EndModal. It has to be set before the call.
    Lettres::PickedCode = static_cast<int>(LetterAt(event.GetX(), event.GetY()).GetValue());
    if (wxWindow* picker = GetParent())
        picker->Close();
}

wxIMPLEMENT_DYNAMIC_CLASS(Lettres, FittedDialog);

wxBEGIN_EVENT_TABLE(Lettres, FittedDialog)
    EVT_CLOSE(Lettres::OnClose)
wxEND_EVENT_TABLE()

Lettres::Lettres(wxWindow* parent, wxWindowID id)
{
    Create(parent, id);
}

bool Lettres::Create(wxWindow* parent, wxWindowID id)
{
    return FittedDialog::Create(parent, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxCLOSE_BOX);
}

// The order is the layout: nine characters to a row, three rows. Painting and clicking both index
// this string, so it must hold at least 27 characters; the last is a blank with code 32, not 0.
const wxString& Lettres::Letters()
{
    static const wxString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    return letters;
}

void Lettres::CreateControls()
{
    SetFont(TahomaFont(9));
    SetClientSize(9 * CellSize, 3 * CellSize);
    // The parent window owns the panel and destroys it, so no pointer is kept. The panel covers
    // the whole client area, which makes click positions match the grid.
    new LetterSelector(this, wxID_ANY, wxPoint(0, 0), wxSize(9 * CellSize, 3 * CellSize));
}

void Lettres::OnClose(wxCloseEvent&)
{
    if (IsModal())
        EndModal(PickedCode);
    else
        Hide();
}
