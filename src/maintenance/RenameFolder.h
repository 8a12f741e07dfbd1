// Gives an event folder a new date and caption, on disk and in the database.
#pragma once

#include "filechanges/ChangeMessages.h"
#include "platform/FittedDialog.h"

#include <wx/string.h>

class wxButton;
class UserQuestions;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

class RenameFolderDTX {
public:
    wxString FolderPath; // in: ends with a separator; out after OK: the new path without one
    wxString MasterFolder;
    wxSQLite3Database* Database = nullptr;

    void CopyFrom(const RenameFolderDTX& other) { *this = other; }
};

// An event folder's name taken apart: "2019 07 14 Trip" gives 2019, 07, 14 and Trip.
struct EventFolderName {
    wxString Year;
    wxString Month;
    wxString Day;
    wxString Caption;
};
EventFolderName SplitEventFolderName(const wxString& name);

enum class FolderRenameResult {
    Done,
    // A folder or file stands at the new path already.
    TargetExists,
    // The caption may not become part of a path, or trims to nothing.
    CaptionRefused,
    // The decade or year folder could not be made, or the folder could not be moved.
    MoveFailed,
    // The database failed: the folder was moved back and nothing changed.
    DatabaseFailed,
    // The database failed and the folder could not be moved back (told).
    NotMovedBack,
    // Another unit of work holds a transaction open: nothing was done.
    TransactionOpen,
    // The journal of the move could not be written: nothing was done (told).
    JournalFailed,
};

// The event folder's path below `master` for a date text ("2019 07 14") and caption, ending
// with a separator.
wxString EventFolderPath(const wxString& master, const wxString& dateText, const wxString& caption);

// Moves the event folder `oldPath` (ending with a separator) to the path of the new date and
// caption, creating its decade and year folders when missing, and gives every Folders row at
// or below the old path the new path and year, and their files the rows a rebuild writes
// (a date taken from the folder's name follows it), in one transaction, recorded in the
// change journal while it runs. A failure of the database moves the folder back. `newPath`
// receives the new path (ending with a separator), `told` what the window tells before its own
// words (FileRenameBatch::Told). `questions` is asked while another program holds the
// database. `failure`, when given, receives after MoveFailed and DatabaseFailed what stopped
// the move in plain words and that the folder kept its name.
FolderRenameResult MoveEventFolder(wxSQLite3Database& db, UserQuestions& questions,
                                   const wxString& master,
                                   const wxString& oldPath, const wxString& dateText,
                                   const wxString& caption, wxString& newPath,
                                   ChangeMessages& told, wxString* failure = nullptr);

class RenameFolder : public FittedDialog {
public:
    static constexpr int DialogId = 10248;
    static constexpr int YearLabelId = 10249;
    static constexpr int MonthLabelId = 10250;
    static constexpr int DayLabelId = 10251;
    static constexpr int CaptionLabelId = 10252;
    static constexpr int YearId = 10253;
    static constexpr int MonthId = 10254;
    static constexpr int DayId = 10255;
    static constexpr int CaptionId = 10256;
    // The end code after a rename that failed.
    static constexpr int FailedCode = 5115;

    RenameFolder(wxWindow* parent, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    RenameFolderDTX Data;

private:
    void CreateControls() override;
    void OnYearText(wxCommandEvent& event);
    void OnMonthText(wxCommandEvent& event);
    void OnDayText(wxCommandEvent& event);
    void OnCaptionText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    // OK when the caption holds text and the date checks passed.
    void EnableOkByCaption();

    wxStaticText* CurrentName = nullptr;
    wxTextCtrl* YearField = nullptr;
    wxTextCtrl* MonthField = nullptr;
    wxTextCtrl* DayField = nullptr;
    wxTextCtrl* CaptionField = nullptr;
    wxButton* OkButton = nullptr;
    bool DateValid = false;

    wxDECLARE_EVENT_TABLE();
};
