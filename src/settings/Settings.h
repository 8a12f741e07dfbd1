// The settings dialog, which edits the values of the settings file.
#pragma once

#include "base/AppData.h"
#include "base/SettingsFile.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/object.h>
#include <wx/string.h>

class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

class SettingsDTX : public wxObject {
public:
    // The values of the settings file as the dialog shows them and gives them back; the master
    // folders come back ending with a separator unless empty.
    AppData Values;
    // What the program pickers show for the three programs, in and out.
    wxString EmailClientName;
    wxString JpgEditorName;
    wxString RawEditorName;
    wxArrayString CollectionFileTypes;
    int CaptionFontSizeMax = 0;
    int CaptionFontSizeMin = 0;
    wxFont GlobalFont;
    wxFont CaptionFont; // for the caption sample only

    void CopyFrom(const SettingsDTX& other) { *this = other; }
};

// The smallest global character size the dialog offers: smaller fonts cannot be read.
constexpr int SmallestGlobalFontSize = 6;

// A folder as the dialog hands it back: with a trailing separator unless it is empty.
wxString SettingsFolderAnswer(const wxString& folder);
// The file types offered as RAW types: those exactly three characters long, in order.
wxArrayString RawTypeChoices(const wxArrayString& fileTypes);
// The name an editor is shown by: its file name without folder and extension.
wxString ProgramDisplayName(const wxString& path);

class Settings : public wxDialog {
public:
    static constexpr int DialogId = 10299;
    static constexpr int BaseMasterFolderId = 10300;
    static constexpr int BaseMasterFolderTextId = 10301;
    static constexpr int RemoteMasterFolderId = 10302;
    static constexpr int RemoteMasterFolderTextId = 10303;
    static constexpr int EmailProgramId = 10304;
    static constexpr int EmailProgramTextId = 10305;
    static constexpr int JpgEditorId = 10306;
    static constexpr int JpgEditorTextId = 10307;
    static constexpr int RawEditorId = 10308;
    static constexpr int RawEditorTextId = 10309;
    static constexpr int RawTypeListId = 10310;
    static constexpr int RawTypeTextId = 10311;
    static constexpr int AutoRotateId = 10312;
    static constexpr int KeepOriginalsId = 10313;
    static constexpr int ScrollSpeedMinusId = 10314;
    static constexpr int ScrollSpeedTextId = 10315;
    static constexpr int ScrollSpeedPlusId = 10316;
    static constexpr int IntervalSliderId = 10317;
    static constexpr int ShowFolderId = 10318;
    static constexpr int ShowDateId = 10319;
    static constexpr int InsertCaptionId = 10320;
    static constexpr int PictureDateId = 10321;
    static constexpr int CaptionColourId = 10322;
    static constexpr int CaptionSizeMinusId = 10323;
    static constexpr int CaptionSizePlusId = 10324;
    static constexpr int PrefixId = 10325;
    static constexpr int PostfixId = 10326;
    static constexpr int GlobalSizeMinusId = 10327;
    static constexpr int GlobalSizeTextId = 10328;
    static constexpr int GlobalSizePlusId = 10329;
    static constexpr int NameCorrectionEnableId = 10330;
    static constexpr int NameCorrectionDisableId = 10331;
    static constexpr int HiddenBitmapId = 10349;

    Settings() = default;
    Settings(wxWindow* parent, const wxString& caption);
    bool Create(wxWindow* parent, const wxString& caption);

    // Each value of the settings goes to its control and comes back from it through one
    // binding; the values the dialog has no control for pass through untouched.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // False for the values the dialog does not show by design; they come back as they went.
    static bool HasControlFor(SettingsValue value);
    // The control that shows the value; nullptr when it has none.
    wxWindow* ControlOf(SettingsValue value) const;

    // The images of the dialog's buttons; empty for any other name.
    static wxBitmap FindEmbeddedBitmap(const wxString& name);

    // The folder picker and the program-file picker; a test replaces them. Empty when the
    // user cancelled.
    virtual wxString AskFolder(const wxString& message, const wxString& start, bool mustExist);
    virtual wxString AskProgramFile(const wxString& message);

    SettingsDTX Data;
    // What the pickers chose, kept until the dialog hands it back.
    wxString EmailCommand;
    wxString JpgEditorPath;
    wxString RawEditorPath;

    void OnApply(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnBaseMasterFolder(wxCommandEvent& event);
    void OnRemoteMasterFolder(wxCommandEvent& event);
    void OnEmailProgram(wxCommandEvent& event);
    void OnJpgEditor(wxCommandEvent& event);
    void OnRawEditor(wxCommandEvent& event);
    void OnEraseRemoteMasterFolder(wxMouseEvent& event);
    void OnEraseEmailProgram(wxMouseEvent& event);
    void OnEraseJpgEditor(wxMouseEvent& event);
    void OnEraseRawEditor(wxMouseEvent& event);
    void OnRawTypeSelected(wxCommandEvent& event);
    void OnAutoRotate(wxCommandEvent& event);
    void OnInsertCaption(wxCommandEvent& event);
    void OnIntervalSlider(wxCommandEvent& event);
    void OnScrollSpeedMinus(wxCommandEvent& event);
    void OnScrollSpeedPlus(wxCommandEvent& event);
    void OnCaptionSizeMinus(wxCommandEvent& event);
    void OnCaptionSizePlus(wxCommandEvent& event);
    void OnCaptionColour(wxColourPickerEvent& event);
    void OnPrefix(wxCommandEvent& event);
    void OnPostfix(wxCommandEvent& event);
    void OnGlobalSizeMinus(wxCommandEvent& event);
    void OnGlobalSizePlus(wxCommandEvent& event);

    wxButton* BaseMasterFolderButton = nullptr;
    wxTextCtrl* BaseMasterFolderText = nullptr;
    wxButton* RemoteMasterFolderButton = nullptr;
    wxTextCtrl* RemoteMasterFolderText = nullptr;
    wxButton* EmailProgramButton = nullptr;
    wxTextCtrl* EmailProgramText = nullptr;
    wxButton* JpgEditorButton = nullptr;
    wxTextCtrl* JpgEditorText = nullptr;
    wxButton* RawEditorButton = nullptr;
    wxTextCtrl* RawEditorText = nullptr;
    wxListBox* RawTypeList = nullptr;
    wxTextCtrl* RawTypeText = nullptr;
    wxCheckBox* AutoRotateBox = nullptr;
    wxCheckBox* KeepOriginalsBox = nullptr;
    wxBitmapButton* ScrollSpeedMinus = nullptr;
    wxTextCtrl* ScrollSpeedText = nullptr;
    wxBitmapButton* ScrollSpeedPlus = nullptr;
    wxSlider* IntervalSlider = nullptr;
    wxCheckBox* ShowFolderBox = nullptr;
    wxCheckBox* ShowDateBox = nullptr;
    wxCheckBox* InsertCaptionBox = nullptr;
    wxCheckBox* PictureDateBox = nullptr;
    wxColourPickerCtrl* CaptionColourPicker = nullptr;
    wxBitmapButton* CaptionSizeMinus = nullptr;
    wxStaticText* CaptionSample = nullptr;
    wxBitmapButton* CaptionSizePlus = nullptr;
    wxRadioButton* PrefixButton = nullptr;
    wxRadioButton* PostfixButton = nullptr;
    wxBitmapButton* GlobalSizeMinus = nullptr;
    wxTextCtrl* GlobalSizeText = nullptr;
    wxStaticText* GlobalSample = nullptr;
    wxBitmapButton* GlobalSizePlus = nullptr;
    wxRadioButton* NameCorrectionEnable = nullptr;
    wxRadioButton* NameCorrectionDisable = nullptr;

private:
    void CreateControls();
    void ShowCaptionSample();
    void ShowGlobalSample();
    void UpdateLowerBoundButtons();
    void FitFolderFields();
    void ShowValue(SettingsValue value);
    void TakeValue(SettingsValue value);

    wxFont SampleCaptionFont;
    wxFont SampleGlobalFont;
    wxString SampleText;

    wxDECLARE_DYNAMIC_CLASS(Settings);
    wxDECLARE_EVENT_TABLE();
};
