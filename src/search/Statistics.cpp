/*
 * Counts the collection in short steps on the dialog's own event loop, so that the window stays
 * responsive without a worker thread. OnStart builds the counter and takes the first step;
 * CountStep then arms a one-shot timer whose event takes the next one, until the counter reports
 * that it is finished. A result goes on to ShowCount, while an interruption or a database error
 * goes to StopCount. Counter exists only while a count is under way, whereas Running stays set
 * after a finished count too.
 */
#include "search/Statistics.h"

#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/WindowFonts.h"
#include "search/CollectionCount.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <ctime>

namespace {

// 2 to the power 30, so 536870912 bytes show as 0.50.
constexpr double BytesPerGigabyte = 1073741824.0;

bool PluralEndsWithS(int languageId)
{
    return languageId == wxLANGUAGE_ENGLISH || languageId == wxLANGUAGE_FRENCH;
}

} // namespace

// OnStart does not skip its event, so wxID_OK starts or interrupts a count instead of closing the
// dialog as the toolkit would by default.
wxBEGIN_EVENT_TABLE(Statistics, FittedDialog)
    EVT_BUTTON(wxID_OK, Statistics::OnStart)
    EVT_CHECKBOX(Statistics::CalculateSizeId, Statistics::OnCalculateSize)
    EVT_BUTTON(wxID_CANCEL, Statistics::OnDone)
wxEND_EVENT_TABLE()

Statistics::Statistics(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                       const wxSize& size)
{
    Create(parent, DialogId, caption, pos, size, wxCAPTION | wxCLOSE_BOX);
    StepTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &Statistics::OnStepTimer, this);
}

Statistics::~Statistics()
{
    // The timer sends its events to this dialog, so it must be silent before the members those
    // events use are destroyed.
    StepTimer.Stop();
}

void Statistics::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    Folder = new wxTextCtrl(this, FolderId, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxTE_READONLY | wxTE_CENTRE);
    main->Add(Folder, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    Gauge = new wxGauge(this, GaugeId, 100, wxDefaultPosition, wxSize(550, -1));
    Gauge->SetValue(1);
    main->Add(Gauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    Time = new wxStaticText(this, TimeId, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxALIGN_CENTRE_HORIZONTAL);
    main->Add(Time, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    List = new wxListCtrl(this, TableId, wxDefaultPosition, wxSize(600, 200), wxLC_REPORT);
    List->Hide();
    main->Add(List, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    CalculateSize = new wxCheckBox(this, CalculateSizeId, Translate("Calculate size"));
    main->Add(CalculateSize, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    Start = new wxButton(this, wxID_OK, Translate("Start"));
    buttons->AddButton(Start);
    Done = new wxButton(this, wxID_CANCEL, Translate("Done"));
    buttons->AddButton(Done);
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    main->Add(5, 5);
}

bool Statistics::TransferDataToWindow()
{
    SetFontRecursive(this, Data.Font.IsOk() ? Data.Font : GetFont());
    // The columns are added once; a second transfer would otherwise double them. A list 600 pixels
    // wide gives 600 / 3 - 6 = 194 for each column, which leaves 18 pixels over.
    if (List->GetColumnCount() == 0) {
        const int width = List->GetSize().GetWidth() / 3 - 6;
        List->AppendColumn(Translate("File type"), wxLIST_FORMAT_CENTRE, width);
        List->AppendColumn(Translate("Number of files"), wxLIST_FORMAT_CENTRE, width);
        List->AppendColumn(Translate("Size (Gigabytes)"), wxLIST_FORMAT_CENTRE, width);
    }
    Folder->SetMinSize(wxSize(550, -1));
    Running = false;
    GetSizer()->SetSizeHints(this);
    Layout();
    Fit();
    // Asked for last, when the dialog below the folder question has its final font and size. An
    // empty answer leaves the field blank and the focus where it was.
    ChosenFolder = ChooseFolder();
    if (!ChosenFolder.empty()) {
        Folder->ChangeValue(ChosenFolder);
        Update();
        Start->SetFocus();
    }
    return wxDialog::TransferDataToWindow();
}

void Statistics::OnStart(wxCommandEvent&)
{
    // One button both starts and interrupts. This test must come before the next one: Running is
    // also set during a count, so the next test would swallow the click on "Interrupt".
    if (Counting()) {
        StopCount();
        return;
    }
    if (Running || !Data.Database)
        return;
    List->DeleteAllItems();
    Done->Disable();
    Running = true;
    Start->SetLabel(Translate("Interrupt"));
    CalculateSize->Disable();
    // Kept for the whole count, so that ShowCount formats the sizes by the same setting the
    // counter was built with.
    WithSizes = CalculateSize->GetValue();
    Started = time(nullptr);
    try {
        Counter = std::make_unique<CollectionCounter>(
            *Data.Database, Data.MasterFolder, ScopeOfFolder(ChosenFolder, Data.MasterFolder),
            WithSizes);
    } catch (const wxSQLite3Exception& failure) {
        // When the constructor throws there is no counter to drop, but the label, Running and the
        // disabled controls still have to be put back.
        StopCount();
        ShowMessage("The count failed: *", MessageTokens().Star(failure.GetMessage()));
        return;
    }
    CountStep();
}

void Statistics::OnStepTimer(wxTimerEvent&)
{
    // A timer event can already be waiting when StopCount drops the counter; without this test
    // CountStep would go through a null pointer.
    if (Counting())
        CountStep();
}

void Statistics::CountStep()
{
    bool finished = false;
    try {
        if (FoldersPerStep > 0) {
            finished = Counter->Step(FoldersPerStep);
        } else {
            // With the total as folder limit, the 50 ms deadline is what cuts a step short.
            finished = Counter->Step(static_cast<size_t>(Counter->Total()),
                                     std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        }
    } catch (const wxSQLite3Exception& failure) {
        // The dialog is back in its idle state before the message appears, so another count can be
        // started afterwards.
        StopCount();
        ShowMessage("The count failed: *", MessageTokens().Star(failure.GetMessage()));
        return;
    }
    // Set after each step from the counter's own total; with no folders at all the range is 1
    // rather than 0.
    Gauge->SetRange(static_cast<int>(std::max(1L, Counter->Total())));
    Gauge->SetValue(static_cast<int>(Counter->Done()));
    if (!finished) {
        // One shot only: the next step is armed after this one has ended, so steps cannot pile up
        // however long one takes, and waiting clicks and paints get their turn in between.
        StepTimer.StartOnce(1);
        return;
    }
    // Held in a local object because the reset destroys the counter; from then on Counting() is
    // false.
    const CollectionCount count = Counter->Result();
    Counter.reset();
    ShowCount(count);
}

// Back to the state before "Start": an interrupted or failed count shows nothing.
void Statistics::StopCount()
{
    StepTimer.Stop();
    Counter.reset();
    // OnStart refuses to begin while Running is set, so a new count depends on this line.
    Running = false;
    Start->SetLabel(Translate("Start"));
    Start->Enable();
    CalculateSize->Enable();
    Done->Enable();
    Gauge->SetValue(0);
}

void Statistics::ShowCount(const CollectionCount& count)
{
    const bool withSizes = WithSizes;
    const time_t ended = time(nullptr);
    // At least 1: a count that begins and ends within the same second, or a clock set back
    // meanwhile, shows one second.
    const long seconds = ended > Started ? static_cast<long>(ended - Started) : 1;

    // The same count cannot be repeated at once: Start stays disabled and Running set until
    // OnCalculateSize releases both.
    Start->Disable();
    Done->Enable();
    Time->SetLabel(FormatCountTime(seconds, PluralEndsWithS(Data.LanguageId)));
    long files = 0;
    double bytes = 0;
    for (size_t i = 0; i < count.types.size(); ++i) {
        const TypeCount& type = count.types[i];
        const long row = List->InsertItem(static_cast<long>(i), type.type);
        List->SetItem(row, 1, wxString::Format("%ld", type.files));
        List->SetItem(row, 2, withSizes ? wxString::Format("%4.2f", type.bytes / BytesPerGigabyte)
                                        : wxString());
        // Rows 0, 2, 4 and so on get the cyan background.
        if (i % 2 == 0)
            List->SetItemBackgroundColour(row, wxColour(0, 255, 255));
        // The sums use the unrounded bytes, so the total can differ from the rows as displayed:
        // two types of 0.004 gigabytes each show 0.00, their total 0.01.
        files += type.files;
        bytes += type.bytes;
    }
    const long totals = List->InsertItem(List->GetItemCount(), Translate("Totals"));
    List->SetItem(totals, 1, wxString::Format("%ld", files));
    List->SetItem(totals, 2, withSizes ? wxString::Format("%4.2f", bytes / BytesPerGigabyte)
                                       : wxString());
    List->SetItemFont(totals, GetFont().Bold());
    // Created with the first result and reused by later ones. The sizer then holds seven items, so
    // index 6 puts the note between the buttons and the closing spacer.
    if (!Note) {
        Note = new wxStaticText(this, wxID_STATIC,
                                Translate("Use your file manager to remove files which\ndo not "
                                          "belong in picture folders"),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        Note->SetFont(GetFont());
        GetSizer()->Insert(GetSizer()->GetItemCount() - 1, Note, 0,
                           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }
    List->Show();
    Note->Show();
    // The table and the note took no room while hidden, so the minimum size has to be worked out
    // again before the dialog is fitted and centred.
    GetSizer()->SetSizeHints(this);
    Layout();
    Fit();
    Centre(wxBOTH);
    CalculateSize->Enable();
}

void Statistics::OnCalculateSize(wxCommandEvent& event)
{
    // Changing the option makes a new count worthwhile, so the block left by a finished one is
    // lifted. The box is disabled during a count, so this does not clear Running under a live
    // counter.
    Running = false;
    Start->SetLabel(Translate("Start"));
    Start->Enable();
    event.Skip();
}

void Statistics::OnDone(wxCommandEvent&)
{
    StepTimer.Stop();
    Counter.reset();
    EndModal(wxID_CANCEL);
}

wxString Statistics::ChooseFolder()
{
    return Data.ChooseFolder ? Data.ChooseFolder(this) : wxString();
}
