// Counts the files of a folder tree per type and size.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/font.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <ctime>
#include <functional>
#include <memory>

class wxButton;
class wxCheckBox;
class wxGauge;
class wxListCtrl;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;
class CollectionCounter;
struct CollectionCount;

class StatisticsDTX {
public:
    wxFont Font;
    int LanguageId = 0; // the toolkit's language number: decides the plural of "second"
    wxString MasterFolder;
    wxSQLite3Database* Database = nullptr;
    // Asks for the part of the collection to count, over the dialog given; empty when the
    // user cancelled. The caller supplies it: the folder selector is no part of this folder.
    std::function<wxString(wxWindow* parent)> ChooseFolder;

    void CopyFrom(const StatisticsDTX& other) { *this = other; }
};

// Asks for the part of the collection to count, then counts its files per type, with their
// sizes on request, from the master folder's database.
class Statistics : public FittedDialog {
public:
    static constexpr int DialogId = 10379;
    static constexpr int FolderId = 10380;
    static constexpr int GaugeId = 10381;
    static constexpr int TimeId = 10382;
    static constexpr int TableId = 10383;
    static constexpr int CalculateSizeId = 10384;

    Statistics(wxWindow* parent, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(600, -1));
    ~Statistics() override;

    bool TransferDataToWindow() override;

    // Data.ChooseFolder over this dialog; empty without one. A test replaces it.
    virtual wxString ChooseFolder();

    wxTextCtrl* FolderField() const { return Folder; }
    wxListCtrl* Table() const { return List; }
    wxCheckBox* CalculateSizeBox() const { return CalculateSize; }
    wxButton* StartButton() const { return Start; }
    wxButton* DoneButton() const { return Done; }
    wxStaticText* TimeText() const { return Time; }
    wxGauge* Progress() const { return Gauge; }

    bool Counting() const { return Counter != nullptr; }

    StatisticsDTX Data;
    // Folders counted per step of a count; between steps the window handles its events, so
    // that "Interrupt" is heard and the window is drawn. 0: as many as 50 ms allow.
    size_t FoldersPerStep = 0;

private:
    void CreateControls() override;
    void OnStart(wxCommandEvent& event);
    void OnStepTimer(wxTimerEvent& event);
    void CountStep();
    void StopCount();
    void ShowCount(const CollectionCount& count);
    void OnCalculateSize(wxCommandEvent& event);
    void OnDone(wxCommandEvent& event);

    wxTextCtrl* Folder = nullptr;
    wxGauge* Gauge = nullptr;
    wxStaticText* Time = nullptr;
    wxListCtrl* List = nullptr;
    wxCheckBox* CalculateSize = nullptr;
    wxButton* Start = nullptr;
    wxButton* Done = nullptr;
    wxStaticText* Note = nullptr;
    wxString ChosenFolder;
    bool Running = false;
    std::unique_ptr<CollectionCounter> Counter;
    wxTimer StepTimer;
    time_t Started = 0;
    bool WithSizes = false;

    wxDECLARE_EVENT_TABLE();
};
