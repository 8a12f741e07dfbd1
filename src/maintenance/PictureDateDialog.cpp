/*
 * Lets the user type a date of which only the year is required, then writes it into every selected
 * picture that does not carry it yet. Each keystroke goes through CheckField, which reports a
 * wrong value, and UpdateControls, which opens the next field and OK. OnOk composes the date and
 * starts DatePictures, which handles one picture at a time on a worker and ends with a single
 * summary message. While Dating is true, OK, Cancel and the close box only set Interrupt, which
 * the picture loop reads before the next picture. Job carries the settings and the running counts
 * from the first picture to the summary.
 */
#include "maintenance/PictureDateDialog.h"

#include "base/DiskFull.h"
#include "base/ExifReader.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "platform/FittedTextField.h"
#include "platform/WindowFonts.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(PictureDateDTX, wxObject);

void PictureDateDTX::CopyFrom(const PictureDateDTX& other)
{
    FolderPath = other.FolderPath;
    NewDate = other.NewDate;
    Names = other.Names;
    Force = other.Force;
    KeepOriginals = other.KeepOriginals;
}

namespace {

// Indexed by the month number itself, so entry 0 is only a filler. February has its common length
// here; DaysInMonth adds the leap day.
const int DaysPerMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Reads base 10, so "08" gives 8. Empty text gives 0, which is why callers test for empty and
// non-digit text before they trust the result.
long NumberOf(const wxString& text)
{
    long value = 0;
    text.ToLong(&value);
    return value;
}

// Tests run from emptiness to digits to range, so the number is only read from digits. For a month
// (1 to 12), "0" is Incomplete, while "00" and "13" are OutOfBounds; for an hour the lowest value
// is 0, so "0" is already Valid.
DateFieldCheck InRange(const wxString& text, long low, long high)
{
    if (text.empty())
        return DateFieldCheck::Empty;
    if (!AllDigits(text))
        return DateFieldCheck::NonNumeric;
    const long value = NumberOf(text);
    // One digit below the lowest value still becomes a valid one with the next ("0" of "05").
    if (value < low && text.length() == 1)
        return DateFieldCheck::Incomplete;
    return value >= low && value <= high ? DateFieldCheck::Valid : DateFieldCheck::OutOfBounds;
}

// Returns a reference into `entry`, not a copy, so the entry must outlive the result.
const wxString& FieldText(const DateEntry& entry, DateField field)
{
    switch (field) {
    case DateField::Year:
        return entry.Year;
    case DateField::Month:
        return entry.Month;
    case DateField::Day:
        return entry.Day;
    case DateField::Hour:
        return entry.Hour;
    case DateField::Minute:
        break;
    }
    return entry.Minute;
}

// Pads one digit to two, as the fixed positions of the EXIF date need: "7" becomes "07".
wxString TwoDigitsOf(const wxString& text)
{
    return wxString::Format("%02ld", NumberOf(text));
}

// Same order as the Fields array, so one index serves both in UpdateControls.
const DateField AllFields[] = {DateField::Year, DateField::Month, DateField::Day, DateField::Hour,
                               DateField::Minute};

} // namespace

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    // By this rule 2024 and 2000 are leap years and 1900 is not. A year of 0, which CheckDateField
    // passes when the year is not numeric, also counts as leap and so allows 29 February.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DaysPerMonth[month];
}

DateFieldCheck CheckDateField(DateField field, const DateEntry& entry, int currentYear)
{
    switch (field) {
    case DateField::Year: {
        const wxString& year = entry.Year;
        if (year.empty())
            return DateFieldCheck::Empty;
        if (!AllDigits(year))
            return DateFieldCheck::NonNumeric;
        // Length is tested before value, so "0" or "000" is still being typed and only "0000" is
        // out of bounds.
        if (year.length() < 4)
            return DateFieldCheck::Incomplete;
        const long value = NumberOf(year);
        if (year.length() > 4 || value == 0)
            return DateFieldCheck::OutOfBounds;
        return value > currentYear ? DateFieldCheck::Doubtful : DateFieldCheck::Valid;
    }
    case DateField::Month:
        return InRange(entry.Month, 1, 12);
    case DateField::Day: {
        // Without a numeric month this gives 0, for which DaysInMonth returns 0, so any day from 1
        // to 31 is then out of bounds.
        const int month = AllDigits(entry.Month) ? int(NumberOf(entry.Month)) : 0;
        const int year = AllDigits(entry.Year) ? int(NumberOf(entry.Year)) : 0;
        // The general range comes first, so that a lone "0" is reported as Incomplete before the
        // month is considered. For 29 February 2023 this check passes, then 29 is compared with 28
        // and the day is OutOfBounds.
        const DateFieldCheck check = InRange(entry.Day, 1, 31);
        if (check != DateFieldCheck::Valid)
            return check;
        return NumberOf(entry.Day) <= DaysInMonth(month, year) ? DateFieldCheck::Valid
                                                                : DateFieldCheck::OutOfBounds;
    }
    case DateField::Hour:
        return InRange(entry.Hour, 0, 23);
    case DateField::Minute:
        break;
    }
    return InRange(entry.Minute, 0, 59);
}

// Stops at the first empty field and ignores those after it. Year "2023" with month "7" and no day
// gives "2023:07:00 00:00:00". The year is copied unpadded, so it must already have four digits,
// and the seconds are "00" in every case.
wxString ComposeEntryDate(const DateEntry& entry)
{
    wxString date = entry.Year;
    if (entry.Month.empty())
        return date + ":00:00 00:00:00";
    date += ":" + TwoDigitsOf(entry.Month);
    if (entry.Day.empty())
        return date + ":00 00:00:00";
    date += ":" + TwoDigitsOf(entry.Day);
    if (entry.Hour.empty())
        return date + " 00:00:00";
    date += " " + TwoDigitsOf(entry.Hour);
    if (entry.Minute.empty())
        return date + ":00:00";
    return date + ":" + TwoDigitsOf(entry.Minute) + ":00";
}

// Collects the troubles first, in the order failed, stopped, read-only, each parted by a blank
// line. They then become the whole message when nothing was dated, or follow the report of success
// otherwise.
wxString DatingSummaryText(const DatingSummary& summary, bool& captioned)
{
    const wxString twoLines = "\n\n";
    captioned = false;
    wxString failures;
    if (summary.Failed > 0) {
        failures = MessageTokens()
                       .X(summary.Failed)
                       .Plural(summary.Failed)
                       .Apply(Translate("x? pictures? could not be dated"));
        for (const wxString& reason : summary.FailureReasons)
            failures += twoLines + reason;
    }
    if (!summary.Stopped.empty())
        failures = failures.empty() ? summary.Stopped : failures + twoLines + summary.Stopped;
    if (summary.ReadOnly > 0) {
        const wxString readOnly = MessageTokens()
                                      .X(summary.ReadOnly)
                                      .Plural(summary.ReadOnly)
                                      .Apply(Translate("x? read-only pictures? left unchanged"));
        failures = failures.empty() ? readOnly : failures + twoLines + readOnly;
    }
    // Nothing was dated, so the text comes from the failures, the hint about camera dates, or both
    // in that order. With neither, the remaining explanation is that the pictures already had the
    // date. The camera hint appears in this branch only.
    if (summary.Dated == 0) {
        captioned = true;
        wxString camera;
        if (summary.CameraDated > 0)
            camera = Translate("To change the camera-generated dates you must right-click on the "
                               "'Insert date' icon");
        if (failures.empty())
            return camera.empty() ? Translate("All pictures in the selection already dated") : camera;
        return camera.empty() ? failures : failures + twoLines + camera;
    }

    wxString text;
    // A single selected picture is named; a larger selection is counted, even when only one
    // picture of it was dated.
    if (summary.Selected < 2) {
        text = MessageTokens()
                   .X(summary.FirstName)
                   .Y(summary.NewDate)
                   .Apply(Translate("Picture 'x?' is now dated 'y?'"));
    } else {
        // The verb agrees with the count as well as the noun.
        text = MessageTokens()
                   .X(summary.Dated)
                   .Y(summary.NewDate)
                   .Apply(summary.Dated == 1 ? Translate("x? picture was dated 'y?'")
                                             : Translate("x? pictures were dated 'y?'"));
        // The blank line is part of the token's value, so the translated sentence holds no line
        // breaks of its own.
        if (summary.AlreadyDated > 0)
            text += MessageTokens()
                        .Z(twoLines + wxString::Format("%d", summary.AlreadyDated))
                        .Apply(summary.AlreadyDated == 1
                                   ? Translate("z? picture was already dated with the new date")
                                   : Translate("z? pictures were already dated with the new "
                                               "date"));
    }
    if (summary.Originals > 0)
        text += MessageTokens()
                    .V(twoLines + wxString::Format("%d", summary.Originals))
                    .Apply(summary.Originals == 1
                               ? Translate("v? original picture was added to sub-folder 'Original'")
                               : Translate("v? original pictures were added to sub-folder "
                                           "'Original'"));
    // Troubles come after the successes, so the user first reads what was changed.
    if (!failures.empty())
        text += twoLines + failures;
    if (summary.RowsFailed > 0)
        text += twoLines + MessageTokens()
                               .X(summary.RowsFailed)
                               .Plural(summary.RowsFailed)
                               .Apply(Translate("The database did not take the new date of x? "
                                                "pictures?"));
    return text;
}

wxBEGIN_EVENT_TABLE(PictureDateDialog, FittedDialog)
    EVT_TEXT(PictureDateDialog::YearId, PictureDateDialog::OnYearText)
    EVT_TEXT(PictureDateDialog::MonthId, PictureDateDialog::OnMonthText)
    EVT_TEXT(PictureDateDialog::DayId, PictureDateDialog::OnDayText)
    EVT_TEXT(PictureDateDialog::HourId, PictureDateDialog::OnHourText)
    EVT_TEXT(PictureDateDialog::MinuteId, PictureDateDialog::OnMinuteText)
    EVT_BUTTON(wxID_OK, PictureDateDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, PictureDateDialog::EndModalCancelAndSkip)
    EVT_CLOSE(PictureDateDialog::OnClose)
wxEND_EVENT_TABLE()

PictureDateDialog::PictureDateDialog(wxWindow* parent, const wxString& caption,
                                     const wxPoint& pos, const wxSize& size)
{
    Create(parent, DialogId, caption, pos, size,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
}

void PictureDateDialog::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    main->Add(new wxStaticText(this, wxID_STATIC,
                               Translate("Only Year is mandatory, all the rest is optional")),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    main->Add(new wxStaticText(this, wxID_STATIC,
                               Translate("The date specified here will apply to all selected pictures")),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The order of this table fixes the meaning of each index in Fields; ReadEntry, AllFields and
    // the date positions in TransferDataToWindow rely on it.
    const struct {
        const char* label;
        int id;
        int length;
    } fields[5] = {{"Year", YearId, 4},
                   {"Month", MonthId, 2},
                   {"Day", DayId, 2},
                   {"Hour", HourId, 2},
                   {"Minute", MinuteId, 2}};
    wxBoxSizer* rows[2] = {new wxBoxSizer(wxHORIZONTAL), new wxBoxSizer(wxHORIZONTAL)};
    for (int i = 0; i < 5; ++i) {
        // Year, month and day share the first row; hour and minute take the second.
        wxBoxSizer* row = rows[i < 3 ? 0 : 1];
        row->Add(new wxStaticText(this, wxID_STATIC, Translate(fields[i].label)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
        Fields[i] = new FittedTextField(this, fields[i].id, wxString(), 50,
                                        wxString('0', fields[i].length), wxTE_CENTRE);
        Fields[i]->SetMaxLength(fields[i].length);
        // Only the year can be typed at first; UpdateControls opens the others one by one.
        Fields[i]->Enable(i == 0);
        row->Add(Fields[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    main->Add(rows[0], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    main->Add(rows[1], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    main->Add(5, 10, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ProgressLabel = new wxStaticText(this, wxID_STATIC, Translate("File name"));
    main->Add(ProgressLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    main->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    Gauge = new wxGauge(this, GaugeId, 100, wxDefaultPosition, wxSize(300, -1), wxGA_HORIZONTAL);
    Gauge->SetValue(1);
    main->Add(Gauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, Translate("&OK"));
    // Stays disabled until UpdateControls finds an accepted year.
    OkButton->Disable();
    buttons->AddButton(OkButton);
    CancelButton = new wxButton(this, wxID_CANCEL, Translate("&Cancel"));
    buttons->AddButton(CancelButton);
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

// Fills the fields from the current date when exactly one picture is selected. With several there
// is no common date to start from, so the fields keep what they hold.
bool PictureDateDialog::TransferDataToWindow()
{
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    if (Data.Names && !Data.Names->empty())
        ProgressLabel->SetLabel((*Data.Names)[0]);
    if (Data.Names && Data.Dates && Data.Names->size() == 1 && !Data.Dates->empty()) {
        const wxString date = (*Data.Dates)[0];
        if (date.empty()) {
            // ChangeValue sends no text event, so the controls must be updated by hand afterwards.
            // SetValue in the other branch does send one and goes through CheckField.
            for (wxTextCtrl* field : Fields)
                field->ChangeValue(wxString());
            UpdateControls();
        } else {
            // Set one after the other, so that each check enables the next field.
            const size_t starts[5] = {0, 5, 8, 11, 14};
            for (int i = 0; i < 5; ++i) {
                // For "2023:07:15 18:30:00" the parts are "2023", "07", "15", "18" and "30"; the
                // seconds are not shown.
                const wxString part = date.Mid(starts[i], i == 0 ? 4 : 2);
                // A "00" after the year is shown as an empty field, the reverse of how
                // ComposeEntryDate fills in what was not typed.
                Fields[i]->SetValue(i > 0 && part == "00" ? wxString() : part);
            }
        }
    }
    Fit();
    // Centred in the size its font and values gave it.
    Centre(wxBOTH);
    Dating = false;
    return wxDialog::TransferDataToWindow();
}

DateEntry PictureDateDialog::ReadEntry() const
{
    DateEntry entry;
    entry.Year = Fields[0]->GetValue();
    entry.Month = Fields[1]->GetValue();
    entry.Day = Fields[2]->GetValue();
    entry.Hour = Fields[3]->GetValue();
    entry.Minute = Fields[4]->GetValue();
    return entry;
}

// Doubtful is a result of the year check only, so comparing the year is enough. If the current
// year is 2024 and the user confirmed "2030", then "2030" is accepted but "2031" has to be
// confirmed anew.
bool PictureDateDialog::IsAccepted(DateField field, const DateEntry& entry) const
{
    const DateFieldCheck check = CheckDateField(field, entry, wxDateTime::Now().GetYear());
    return check == DateFieldCheck::Valid ||
           (check == DateFieldCheck::Doubtful && entry.Year == ConfirmedYear);
}

void PictureDateDialog::CheckField(DateField field)
{
    // OK is off while a message or question is open, and comes back only through UpdateControls.
    OkButton->Disable();
    const DateEntry entry = ReadEntry();
    const wxString& text = FieldText(entry, field);
    switch (CheckDateField(field, entry, wxDateTime::Now().GetYear())) {
    case DateFieldCheck::NonNumeric:
        ShowMessage("Non-numeric character detected");
        break;
    case DateFieldCheck::OutOfBounds:
        ShowMessage("* - Value out of bounds", MessageTokens().Star(text));
        break;
    case DateFieldCheck::Doubtful:
        // The question is skipped for a year already confirmed, so typing it again does not ask
        // twice. On No, ConfirmedYear keeps its old value and the year stays unaccepted.
        if (text != ConfirmedYear &&
            PresentMessage(MessageTokens().Star(text).Apply(
                               Translate("* - Value doubtful. Use just the same?")),
                           wxString(), wxYES_NO) == wxYES)
            ConfirmedYear = text;
        break;
    // An empty or half-typed value is normal while typing and gets no message; UpdateControls
    // still decides whether OK may be used.
    case DateFieldCheck::Empty:
    case DateFieldCheck::Incomplete:
    case DateFieldCheck::Valid:
        break;
    }
    // Must follow the question, because IsAccepted reads ConfirmedYear.
    UpdateControls();
}

// Checks every open field again, not just the changed one, since they depend on each other: with
// day 30 typed, changing the month from 3 to 2 makes the day unaccepted and turns OK off.
void PictureDateDialog::UpdateControls()
{
    // During a run the fields stay disabled and the OK button serves as Interrupt, so neither may
    // be reset here.
    if (Dating)
        return;
    // The fields count up to the first empty one; each opens only behind accepted ones.
    const DateEntry entry = ReadEntry();
    bool open = true;
    bool ok = false;
    for (int i = 0; i < 5; ++i) {
        Fields[i]->Enable(open);
        // The loop goes on instead of stopping, so that all later fields are disabled too. They
        // keep their text.
        if (!open)
            continue;
        const bool filled = !FieldText(entry, AllFields[i]).empty();
        const bool accepted = filled && IsAccepted(AllFields[i], entry);
        // The year must be filled and accepted. A later field may be empty, which leaves `ok` as
        // it is, but a wrong value such as month "13" clears it and closes the fields behind it.
        if (i == 0)
            ok = accepted;
        else if (filled && !accepted)
            ok = false;
        open = accepted;
    }
    OkButton->Enable(ok);
}

void PictureDateDialog::OnYearText(wxCommandEvent&)
{
    CheckField(DateField::Year);
}

void PictureDateDialog::OnMonthText(wxCommandEvent&)
{
    CheckField(DateField::Month);
}

void PictureDateDialog::OnDayText(wxCommandEvent&)
{
    CheckField(DateField::Day);
}

void PictureDateDialog::OnHourText(wxCommandEvent&)
{
    CheckField(DateField::Hour);
}

void PictureDateDialog::OnMinuteText(wxCommandEvent&)
{
    CheckField(DateField::Minute);
}

// Has two roles: it starts the run, and during the run the same button, then labelled Interrupt,
// asks for its end.
void PictureDateDialog::OnOk(wxCommandEvent&)
{
    if (Dating) {
        Interrupt = true;
        // Disabled to show that the request was taken; the picture in work is still finished.
        OkButton->Disable();
        return;
    }
    // The list must hold at least one entry, because ShowSummary reads the first name without a
    // test.
    if (!OkButton->IsEnabled() || !Data.Names || Data.Names->empty())
        return;
    Interrupt = false;
    // Only the fields up to the first empty one make the date.
    DateEntry entry = ReadEntry();
    wxString* parts[5] = {&entry.Year, &entry.Month, &entry.Day, &entry.Hour, &entry.Minute};
    // Runs forward, so a field cleared here clears the next one as well: with no month, a typed
    // day and hour are both dropped and the year alone remains.
    for (int i = 1; i < 5; ++i)
        if (parts[i - 1]->empty())
            parts[i]->clear();
    NewDate = ComposeEntryDate(entry);
    DatePictures();
}

// During a run Cancel only asks for the end. DatePictures then shows the summary and closes the
// dialog itself, with wxID_OK.
void PictureDateDialog::EndModalCancelAndSkip(wxCommandEvent& event)
{
    if (Dating) {
        Interrupt = true;
        OkButton->Disable();
        return;
    }
    EndModal(wxID_CANCEL);
    event.Skip();
}

void PictureDateDialog::OnClose(wxCloseEvent& event)
{
    if (Dating) {
        Interrupt = true;
        OkButton->Disable();
        // The window must stay, since DatePictures is still running further up the call stack and
        // goes on using its controls and members.
        event.Veto();
        return;
    }
    EndModal(wxID_CANCEL);
}

// Counts from 1 for the user: index 0 of 12 shows "1/12" before the name. The gauge's range has to
// be the number of names, which DatePictures sets beforehand.
void PictureDateDialog::ShowProgress(size_t index)
{
    const size_t count = Data.Names->size();
    Gauge->SetValue(int(index) + 1);
    ProgressLabel->SetLabel(wxString::Format("%d/%d  ", int(index) + 1, int(count)) +
                            (*Data.Names)[index]);
    // Repaints at once, as the events that would do it are not handled until the worker runs.
    Update();
}

void PictureDateDialog::RunWorker()
{
    DatingFinalizationThread worker(Job);
    // A worker that cannot be started counts as one failed picture and ends the run, without an
    // entry in Failures.
    if (worker.Create() != wxTHREAD_NO_ERROR || worker.Run() != wxTHREAD_NO_ERROR) {
        Interrupt = true;
        ++Job.FailedCount;
        return;
    }
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (;;) {
        // Read before the events are handled, so the last pass of the loop always handles them
        // after the thread has ended. The handlers reached from here set Interrupt and change the
        // OK button but leave Job alone.
        const bool alive = worker.IsAlive();
        // Once more after the end, so that an Interrupt given meanwhile stops the next picture.
        if (loop)
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        if (!alive)
            break;
        // A short pause keeps this waiting loop from using up a processor core.
        wxMilliSleep(1);
    }
    // The thread object is a local variable, so it must be joined before it goes out of scope.
    worker.Wait();
}

void PictureDateDialog::DatePictures()
{
    Dating = true;
    for (wxTextCtrl* field : Fields)
        field->Disable();
    OkButton->SetLabel(Translate("Interrupt"));
    ProgressLabel->Show();
    Gauge->Show();
    const wxArrayString& names = *Data.Names;
    Gauge->SetRange(int(names.size()));
    // A fresh job sets the counts back to their start. The loop below replaces only the fields of
    // the single picture, so the counts add up over the whole run.
    Job = DatingJob();
    Job.NewDate = NewDate;
    Job.Force = Data.Force;
    // 19 is the length of a full date such as "2023:07:15 18:30:00".
    Job.DateLength = Data.DateLength > 0 ? Data.DateLength : 19;
    Job.KeepOriginals = Data.KeepOriginals;
    Job.MasterFolder = Data.MasterFolder;
    AlreadyDatedCount = 0;
    RowFailures = 0;
    StopText.clear();
    int folderIndex = -1;
    if (Data.Database) {
        try {
            folderIndex = GetFolderIndexInside(*Data.Database, Data.FolderPath, Data.MasterFolder);
        } catch (const wxSQLite3Exception&) {
            // A failed lookup does not stop the run: the pictures are still handled, with -1 as
            // their folder index.
            folderIndex = -1;
        }
    }

    wxBeginBusyCursor();
    ExifReader reader;
    for (size_t i = 0; i < names.size() && !Interrupt; ++i) {
        ShowProgress(i);
        Job.FileName = names[i] + MainPictureExtension;
        Job.PicturePath = Data.FolderPath + Job.FileName;
        Job.FolderIndex = folderIndex;
        reader.Load(Job.PicturePath);
        const PictureExifInfo& info = *reader.Info;
        Job.OldDate = wxString(info.DateTimeOriginal, wxConvISO8859_1);
        // The camera make is passed on only together with an old date; an undated picture has no
        // camera date to protect.
        Job.CameraMake = Job.OldDate.empty() ? wxString() : wxString(info.Make, wxConvISO8859_1);
        // A picture that already has the date is skipped before any question, worker or row
        // change, and is only counted.
        if (Job.OldDate == CalendarDateText(NewDate)) {
            ++AlreadyDatedCount;
            continue;
        }
        // The worker exists only once the picture's rows are ready for its date; the rows'
        // questions are asked here, on the window's thread, never on the worker.
        AskInMessageBoxes questions;
        // RunWorker works on the member Job, the same object passed here, so the callback can
        // ignore its parameter. A false result counts as a row failure and the loop goes on.
        if (!DatePictureAndRow(Data.Database, questions, Job, [this](DatingJob&) { RunWorker(); }))
            ++RowFailures;
        // Ends the run through the same flag as the user's Interrupt, and keeps the reason for the
        // summary.
        if (Job.Stop) {
            StopText = Job.StopText;
            Interrupt = true;
        }
    }
    wxEndBusyCursor();

    Gauge->Hide();
    ProgressLabel->Hide();
    ShowSummary();
    // Cleared only after the summary is dismissed, so that until then Cancel and the close box
    // cannot end the dialog.
    Dating = false;
    // An interrupted run also ends with wxID_OK, as some pictures may already carry the new date.
    EndModal(wxID_OK);
}

// Turns the counts of the run into the message. Names is not empty here, because OnOk starts no
// run without an entry.
void PictureDateDialog::ShowSummary()
{
    DatingSummary summary;
    summary.Selected = int(Data.Names->size());
    summary.FirstName = (*Data.Names)[0];
    summary.NewDate = NewDate;
    summary.Dated = Job.DatedCount;
    summary.AlreadyDated = AlreadyDatedCount;
    summary.CameraDated = Job.CameraDatedCount;
    summary.Originals = Job.OriginalsCount;
    summary.Failed = Job.FailedCount;
    for (const DatingJob::Failure& failure : Job.Failures) {
        // A full disk has its own text, which names the folder. For other causes that text is
        // empty, and the translated error is used, followed by the system's reason in brackets
        // when there is an error number.
        wxString reason = DiskFullText(failure.SystemError, failure.Folder);
        if (reason.empty()) {
            reason = Translate(failure.Error);
            if (failure.SystemError != 0)
                reason += " (" + SystemReasonText(failure.SystemError) + ")";
        }
        summary.FailureReasons.push_back(reason);
    }
    summary.ReadOnly = Job.ReadOnlyCount;
    summary.RowsFailed = RowFailures;
    summary.Stopped = StopText;
    bool captioned = false;
    const wxString text = DatingSummaryText(summary, captioned);
    PresentMessage(text, captioned ? wxString("Message") : wxString(), wxOK);
}
