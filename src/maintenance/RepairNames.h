// The table of caption words, with their review and corrections.
#pragma once

#include "maintenance/CaptionWordTable.h"
#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class wxButton;
class wxListBox;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

// The dialog reads only Font, Database and MasterFolder; the rest is carried for the opener.
class RepairNamesDTX {
public:
    bool FromNormalisation = false;
    wxString DatabasePath;
    wxTextCtrl* FirstPictureText = nullptr;
    wxTextCtrl* LastPictureText = nullptr;
    int FirstSelected = 0;
    wxFont Font;
    int LastSelected = 0;
    wxListBox* PictureList = nullptr;
    wxString MasterFolder;                 // pictures are renamed only inside it
    wxSQLite3Database* Database = nullptr; // shared, not owned

    void CopyFrom(const RepairNamesDTX& other) { *this = other; }
};

// Pages through the words still to review; a word scrolled past or standing above the one
// picked counts as reviewed. A misspelt word is replaced in every picture name that holds it.
class RepairNames : public FittedDialog {
public:
    static constexpr int DialogId = 10277;
    static constexpr int LetterJumpId = 10278;
    static constexpr int NamesListId = 10279;
    static constexpr int ReloadAllId = 10280;
    static constexpr int CountId = 10281;
    static constexpr int NameToReplaceId = 10282;
    static constexpr int ReplaceById = 10283;
    static constexpr int FolderPathId = 10284;
    static constexpr int FileNameId = 10285;
    static constexpr int NewFileNameId = 10286;
    static constexpr int ReplaceId = 10287;
    static constexpr int DoneId = 10288;
    static constexpr int AbandonId = 10289;
    static constexpr int CollectTimerId = 10290;
    static constexpr int ValidateTimerId = 10292;
    static constexpr int StepTimerId = 10291;

    RepairNames() { Init(); }
    RepairNames(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(500, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~RepairNames() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(500, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls() override;
    bool TransferDataToWindow() override;

    // The scan of every picture name (run once by its timer after the dialog is shown). It
    // goes on in steps between the dialog's events when it does not end within its first.
    void CollectWords();
    // A scan or a replacement is under way.
    bool Busy() const { return Scan != nullptr || Replacement != nullptr; }
    // Names read, or pictures renamed, per step; 0: as many as 50 ms allow.
    size_t ItemsPerStep = 0;
    // What the running work has reached ("x of y" and the picture), empty when idle.
    wxString ProgressShown() const;
    // One step of the validation by scrolling (run by its timer).
    void ValidateScrolled();
    // The known words: loaded, found by the scan, and given as replacements.
    const wxArrayString& KnownNames() const { return KnownNamesList; }
    // Where the letter picker's code is taken from; tests give their own.
    void SetLetterPicker(std::function<int(wxWindow*)> picker) { LetterPicker = std::move(picker); }

    RepairNamesDTX Data;

private:
    void OnNameSelected(wxCommandEvent& event);
    void OnShowFile(wxMouseEvent& event);
    void OnReplaceFieldsText(wxCommandEvent& event);
    void OnReplaceByLeave(wxMouseEvent& event);
    void OnLetterJump(wxCommandEvent& event);
    void OnReloadAll(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);
    void OnDone(wxCommandEvent& event);
    void OnAbandon(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCollectTimer(wxTimerEvent& event);
    void OnValidateTimer(wxTimerEvent& event);
    void OnStepTimer(wxTimerEvent& event);
    void ScanStep();
    void EndScan();
    void ReplaceStep();
    void EndReplacement();
    void ShowProgress(long done, long total, const wxString& name);
    void HideProgress();
    void StopScan();

    // Marks the rows [from, to) of the names list reviewed.
    void ValidateRows(int from, int to);
    void ShowCount(size_t count);
    void ClearReplaceFields();

    wxListBox* NamesList = nullptr;
    wxTextCtrl* CountField = nullptr;
    wxTextCtrl* NameToReplaceField = nullptr;
    wxTextCtrl* ReplaceByField = nullptr;
    wxTextCtrl* FolderPathField = nullptr;
    wxTextCtrl* FileNameField = nullptr;
    wxTextCtrl* NewFileNameField = nullptr;
    wxButton* ReplaceButton = nullptr;
    wxStaticText* ProgressText = nullptr;

    wxSQLite3Database* Database = nullptr;
    wxArrayString KnownNamesList;
    int ValidatedUpTo = 0;
    int JumpCode = 0;
    int SelectedIndex = -1;
    wxString NameToReplace;
    wxTimer CollectTimer;
    wxTimer ValidateTimer;
    wxTimer StepTimer;
    std::unique_ptr<CaptionWordScan> Scan;
    std::unique_ptr<CaptionWordReplacement> Replacement;
    bool ReplacementKnown = false;
    std::function<int(wxWindow*)> LetterPicker;

    wxDECLARE_DYNAMIC_CLASS(RepairNames);
    wxDECLARE_EVENT_TABLE();
};

// The drawing area of the letter picker: 3 rows of 9 cells, the last one a crossed blank.
class LetterSelector : public wxPanel {
public:
    LetterSelector() = default;
    LetterSelector(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The letter of the cell at (x, y) in the panel.
    static wxUniChar LetterAt(int x, int y);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(LetterSelector);
    wxDECLARE_EVENT_TABLE();
};

// The small letter picker: its end code is the character code of the letter picked last.
class Lettres : public FittedDialog {
public:
    static constexpr int DialogId = 10293;
    static constexpr int CellSize = 20;

    Lettres() = default;
    explicit Lettres(wxWindow* parent, wxWindowID id = DialogId);
    bool Create(wxWindow* parent, wxWindowID id = DialogId);
    void CreateControls() override;

    static const wxString& Letters();
    // The code picked last in this run of the program; 0 before any pick.
    static int PickedCode;

private:
    void OnClose(wxCloseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(Lettres);
    wxDECLARE_EVENT_TABLE();
};
