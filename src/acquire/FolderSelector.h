// The dialog in which the user picks, or creates, an event folder of a master folder.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/imaglist.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <memory>
#include <vector>

class wxButton;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

class FolderSelectorDTX {
public:
    wxFont Font;
    wxString MasterFolder; // root of the tree, ending with a separator
    wxString ChosenPath;   // in: folder to preselect; out: the chosen or new folder
    wxString ChosenYear;   // out
    wxString Title;        // replaces the caption when not empty
    wxArrayString* Years = nullptr; // a year made for a new folder is added and the list sorted
    bool AnyLevel = false;          // the root, a decade or a year may be chosen too
    bool AllowNewFolder = false;    // offers "Create a new folder"
    wxSQLite3Database* Database = nullptr; // where a new folder is recorded
    wxString PresetYear;                   // opened when ChosenPath is empty

    void CopyFrom(const FolderSelectorDTX& other) { *this = other; }
};

// "2013" -> "2010s".
wxString DecadeOfYear(const wxString& year);
// master + decade + year, ending with a separator.
wxString YearFolderOf(const wxString& master, const wxString& year);

// One folder found below a year's folder: an event folder directly in it, or any folder below
// an event folder together with the name of the folder that holds it.
struct YearFolderRecord {
    wxString name;
    wxString parentName;
    wxString path; // full, without a trailing separator
};

struct YearFolderScan {
    std::vector<YearFolderRecord> records; // in the order of their full paths
    std::vector<wxString> ignored;         // names ending with a character names may not hold
    int eventFolders = 0;
};

// Reads the folders below a year's folder. Hidden event folders are passed over; a folder
// whose name ends with a forbidden character is left out with everything below it, the others
// stay. Links to folders are not followed.
YearFolderScan ScanYearFolder(const wxString& yearFolder);

// A valid month or day entry as it goes into a folder name: its value in two digits and a
// blank ("7" and "+7" give "07 "); empty for 0 or anything that is not a number.
wxString TwoDigitNamePart(const wxString& entry);

// The tree of decades, years and event folders of a master folder; a year's folders are read
// from disk when the year is first opened.
class FolderSelector : public FittedDialog {
public:
    static constexpr int DialogId = 10052;
    static constexpr int TreeId = 10053;
    static constexpr int PathFieldId = 10054;
    static constexpr int YearLabelId = 10055;
    static constexpr int MonthLabelId = 10056;
    static constexpr int DayLabelId = 10057;
    static constexpr int CaptionLabelId = 10058;
    static constexpr int YearFieldId = 10059;
    static constexpr int MonthFieldId = 10060;
    static constexpr int DayFieldId = 10061;
    static constexpr int CaptionFieldId = 10062;
    static constexpr int NewFolderButtonId = 10063;
    static constexpr int BuildTimerId = 10064;

    FolderSelector(wxWindow* parent, const wxString& caption);

    bool TransferDataToWindow() override;

    // The tree is built once, by the start timer; a caller that cannot wait may build it now.
    void BuildTree();
    bool TreeBuilt() const { return treeBuilt; }

    // The two images of the tree by name ("TreeRootIcon.xpm", "TreeFolderIcon.xpm"); an empty
    // icon for any other name.
    static wxIcon FindEmbeddedIcon(const wxString& name);

    // The folder a node stands for: a year's folder ends with a separator, the root is the
    // master folder, every other node has no trailing separator.
    wxString GetItemPath(const wxTreeItemId& item) const;
    // The first child with exactly that text.
    wxTreeItemId FindChildByName(const wxTreeItemId& parent, const wxString& name) const;
    // Reads a year's folders into the tree; the number of event folders found.
    int LoadYearFolders(const wxTreeItemId& yearItem);

    wxTreeCtrl* Tree() const { return tree; }
    wxTextCtrl* PathField() const { return pathField; }
    wxTextCtrl* YearField() const { return yearField; }
    wxTextCtrl* MonthField() const { return monthField; }
    wxTextCtrl* DayField() const { return dayField; }
    wxTextCtrl* CaptionField() const { return captionField; }
    wxButton* NewFolderButton() const { return newFolderButton; }
    wxButton* OkButton() const { return okButton; }
    bool InNewFolderMode() const { return newFolderMode; }

    FolderSelectorDTX Data;

private:
    enum class Level { Root, Decade, Year, Folder };

    void CreateControls() override;
    Level LevelOf(const wxTreeItemId& item) const;
    wxTreeItemId YearItemOf(const wxTreeItemId& item) const;
    void ShowNewFolderArea(bool show);
    void LeaveNewFolderMode();
    void TakeFolderItem(const wxTreeItemId& item);
    void ShowFolderNode(const wxTreeItemId& item);
    void Preselect();
    wxString NewFolderName() const;
    void ShowNameWhenValid();
    bool CreateNewFolder();

    void OnBuildTreeTimer(wxTimerEvent& event);
    void OnSelectionChanged(wxTreeEvent& event);
    void OnItemDoubleClick(wxMouseEvent& event);
    void OnYearText(wxCommandEvent& event);
    void OnMonthText(wxCommandEvent& event);
    void OnDayText(wxCommandEvent& event);
    void OnCaptionText(wxCommandEvent& event);
    void OnCreateNewFolder(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxTreeCtrl* tree = nullptr;
    wxTextCtrl* pathField = nullptr;
    wxStaticText* infoText = nullptr;
    std::vector<wxWindow*> newFolderWindows;
    wxTextCtrl* yearField = nullptr;
    wxTextCtrl* monthField = nullptr;
    wxTextCtrl* dayField = nullptr;
    wxTextCtrl* captionField = nullptr;
    wxButton* newFolderButton = nullptr;
    wxButton* okButton = nullptr;
    wxTimer buildTimer;
    std::unique_ptr<wxImageList> images;

    wxTreeItemId rootItem;
    std::vector<wxTreeItemId> decadeItems;
    wxTreeItemId selectedItem;
    wxString selectedText;
    wxTreeItemId presetYearItem;
    wxString monthPart; // empty, or two digits and a blank
    wxString dayPart;
    bool dateValid = false;
    bool newFolderMode = false;
    bool anyLevel = false;
    bool treeBuilt = false;

    wxDECLARE_EVENT_TABLE();
};
