// Writes one typed date into the pictures selected in the main panel.
#pragma once

#include "maintenance/DatingFinalizationThread.h"
#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/object.h>
#include <wx/string.h>

class wxButton;
class wxGauge;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

class PictureDateDialogDTX {
public:
    wxArrayString* Names = nullptr; // entries as the list shows them, in list order
    bool Force = false;             // dates written by a camera may be replaced
    int DateLength = 0;             // 19
    bool KeepOriginals = false;
    wxArrayString* Dates = nullptr; // one per entry of Names: its current date, or empty
    wxString FolderPath;            // ends with a separator
    wxSQLite3Database* Database = nullptr;
    wxString MasterFolder; // rows of folders inside it only are changed
    wxFont Font;

    void CopyFrom(const PictureDateDialogDTX& other) { *this = other; }
};

// Known to the class registry; nothing creates it.
class PictureDateDTX : public wxObject {
public:
    wxString FolderPath;
    wxString NewDate;
    wxArrayString Names;
    bool Force = false;
    bool KeepOriginals = false;

    void CopyFrom(const PictureDateDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(PictureDateDTX);
};

// The five entry fields, as typed.
struct DateEntry {
    wxString Year;
    wxString Month;
    wxString Day;
    wxString Hour;
    wxString Minute;
};

enum class DateField { Year, Month, Day, Hour, Minute };

enum class DateFieldCheck {
    Empty,
    // Fewer than four digits of a year: still being typed.
    Incomplete,
    Valid,
    NonNumeric,
    OutOfBounds,
    // A year after the current one: valid only once the user confirmed it.
    Doubtful,
};

// Days of the month (1 to 12) in the Gregorian calendar; 0 for any other month.
int DaysInMonth(int month, int year);
// The check of one field against the others it depends on, without messages. A year has four
// digits and is not "0000"; the day is checked against the month and year typed.
DateFieldCheck CheckDateField(DateField field, const DateEntry& entry, int currentYear);
// The 19-character EXIF date of the fields up to the first empty one, the rest "00"; expects
// those fields to be valid.
wxString ComposeEntryDate(const DateEntry& entry);

// What a run did, for its closing message.
struct DatingSummary {
    int Selected = 0;
    wxString FirstName;
    wxString NewDate;
    int Dated = 0;
    int AlreadyDated = 0;
    int CameraDated = 0;
    int Originals = 0;
    int Failed = 0;
    // Pictures dated whose row could not be changed.
    int RowsFailed = 0;
    // Read-only pictures, left as they were.
    int ReadOnly = 0;
    // Why the run stopped before its end, when the database kept it from going on.
    wxString Stopped;
    // Why pictures could not be dated, translated, each cause once.
    std::vector<wxString> FailureReasons;
};

// The closing message, translated, with its tokens in place; `captioned` tells whether the box
// takes the caption "Message" (else it has none).
wxString DatingSummaryText(const DatingSummary& summary, bool& captioned);

class PictureDateDialog : public FittedDialog {
public:
    static constexpr int DialogId = 10116;
    static constexpr int YearId = 10117;
    static constexpr int MonthId = 10118;
    static constexpr int DayId = 10119;
    static constexpr int HourId = 10120;
    static constexpr int MinuteId = 10121;
    static constexpr int GaugeId = 10122;

    PictureDateDialog(wxWindow* parent, const wxString& caption,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    PictureDateDialogDTX Data;

protected:
    // Shows the progress of picture `index` (from 0) before its worker starts.
    virtual void ShowProgress(size_t index);

private:
    void CreateControls() override;
    void OnYearText(wxCommandEvent& event);
    void OnMonthText(wxCommandEvent& event);
    void OnDayText(wxCommandEvent& event);
    void OnHourText(wxCommandEvent& event);
    void OnMinuteText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void EndModalCancelAndSkip(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // Runs the check of the field just changed, telling the user what is wrong with it, then
    // enables the fields and OK.
    void CheckField(DateField field);
    void UpdateControls();
    DateEntry ReadEntry() const;
    bool IsAccepted(DateField field, const DateEntry& entry) const;
    void DatePictures();
    // Writes the date of the picture in `Job` on a worker, created and run at once, while the
    // user's events are handled, so that Interrupt takes effect.
    void RunWorker();
    void ShowSummary();

    wxTextCtrl* Fields[5] = {};
    wxStaticText* ProgressLabel = nullptr;
    wxGauge* Gauge = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;

    wxString NewDate;
    // A year after the current one that the user chose to keep.
    wxString ConfirmedYear;
    bool Dating = false;
    bool Interrupt = false;
    int AlreadyDatedCount = 0;
    int RowFailures = 0;
    wxString StopText;
    DatingJob Job;

    wxDECLARE_EVENT_TABLE();
};
