// The search by caption words, folder words, file type and years.
#pragma once

#include "platform/FittedDialog.h"
#include "search/PictureSearch.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxFocusEvent;
class wxRadioButton;
class wxSlider;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

// The dialog clears and fills the four lists it points to but never replaces them.
class QueryDTX {
public:
    wxArrayString Years; // ascending four-digit texts
    int DisplayMode = 0; // out: 1 "Full screen", 2 "Thumbnails"
    wxArrayString FileTypes; // "JPG" first
    wxSQLite3Database* Database = nullptr;
    bool NoCaption = false; // out: the search was for pictures without caption
    wxString RangeLabel;    // out: "(start-end)" or "(start)"
    int ThumbnailRows = 0;  // out: 1 to 6
    wxArrayString* CaptionWords = nullptr;
    wxArrayString* FolderWords = nullptr;
    wxArrayString* FolderResults = nullptr; // full paths ending with a separator
    wxString FileType;                      // out
    wxArrayString* PictureResults = nullptr; // full paths, sorted
    wxString TreeName;
    wxString TreeRoot; // ends with a separator
    wxArrayString Trees; // the first is the main tree
    // out: what the last search looked for and where, so that it can be run again
    SearchCriteria Criteria;
    std::vector<wxString> SearchedRoots;

    void CopyFrom(const QueryDTX& other) { *this = other; }
};

// Modal; any number of searches, each replacing the caller's lists. "Full screen" and
// "Thumbnails" end it with wxID_OK, every other way out with wxID_CANCEL.
class Query : public FittedDialog {
public:
    static constexpr int DialogId = 10232;
    static constexpr int FileTypeId = 10233;
    static constexpr int StartYearId = 10234;
    static constexpr int EndYearId = 10235;
    static constexpr int NoCaptionId = 10236;
    static constexpr int CaptionWordsId = 10237;
    static constexpr int FolderWordsId = 10238;
    static constexpr int AllWordsId = 10239;
    static constexpr int AnyWordId = 10240;
    static constexpr int ExactMatchId = 10241;
    static constexpr int AllUsersId = 10242;
    static constexpr int OriginalFoldersId = 10243;
    static constexpr int EmailFoldersId = 10244;
    static constexpr int SearchId = wxID_OK;
    static constexpr int ReinitializeId = 10246;
    static constexpr int CancelId = wxID_CANCEL;
    static constexpr int RowsLabelId = 10369;
    static constexpr int RowsSliderId = 10370;
    static constexpr int FullScreenId = 10376;
    static constexpr int ThumbnailsId = 10377;
    static constexpr int CloseId = 10378;

    Query(wxWindow* parent, const wxString& caption, wxWindowID id = DialogId,
          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                       | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, const wxString& caption, wxWindowID id, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls() override;

    bool TransferDataToWindow() override;
    void Reinitialize();
    // False when nothing was found or the search failed; the display buttons follow it.
    bool RunSearch();
    void ShowNoResults();

    QueryDTX Data;

    wxChoice* TypeChoice = nullptr;
    wxChoice* StartChoice = nullptr;
    wxChoice* EndChoice = nullptr;
    wxCheckBox* NoCaptionBox = nullptr;
    wxTextCtrl* CaptionField = nullptr;
    wxTextCtrl* FolderField = nullptr;
    wxRadioButton* AllWordsRadio = nullptr;
    wxRadioButton* AnyWordRadio = nullptr;
    wxRadioButton* ExactMatchRadio = nullptr;
    wxCheckBox* AllUsersBox = nullptr;
    wxCheckBox* OriginalBox = nullptr;
    wxCheckBox* EmailBox = nullptr;
    wxButton* SearchButton = nullptr;
    wxButton* ReinitializeButton = nullptr;
    wxStaticText* ResultLabel = nullptr;
    wxSlider* RowsSlider = nullptr;
    wxBitmapButton* FullScreenButton = nullptr;
    wxBitmapButton* ThumbnailsButton = nullptr;

private:
    void OnFileType(wxCommandEvent& event);
    void OnStartYear(wxCommandEvent& event);
    void OnEndYear(wxCommandEvent& event);
    void OnNoCaption(wxCommandEvent& event);
    void OnWordsText(wxCommandEvent& event);
    void OnCaptionFocus(wxFocusEvent& event);
    void OnFolderFocus(wxFocusEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnReinitialize(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnRowsSlider(wxCommandEvent& event);
    void OnFullScreen(wxCommandEvent& event);
    void OnThumbnails(wxCommandEvent& event);

    // Every tree the search covers: the main one, and with "Include all users" the others.
    void SearchTrees(const SearchCriteria& criteria, SearchResults& results);

    wxString CallerCaption;
    wxString StartValue;
    wxString EndValue;
    int CaptionWordCount = 0;
    int FolderWordCount = 0;

    wxDECLARE_EVENT_TABLE();
};
