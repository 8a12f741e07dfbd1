// The dialog that halts a slide show to jump, step back or change the show's options.
#pragma once

#include "base/AppData.h"
#include "platform/FittedDialog.h"
#include "viewing/CaptionSample.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>

class wxBitmapButton;
class wxCheckBox;
class wxColourPickerEvent;
class wxSlider;
class wxTextCtrl;

class SlideShowNavigatorDTX {
public:
    int CurrentIndex = 0;
    int Back = 0; // out: -1 after Back
    bool RealFolder = false;
    bool Thumbnails = false; // out: ended through the thumbnails button
    int MinCaptionSize = 0;
    int Target = 0; // index in a folder show, rank in a search show; -1 none
    wxArrayString Pictures; // the show's list, searched for a typed name
    // The show's settings: its interval, title and caption options are changed here.
    AppData Settings;
    int Step = 0;
    wxFont CaptionFont;

    void CopyFrom(const SlideShowNavigatorDTX& other) { *this = other; }
};

// Ends with wxID_OK after OK (its checks passed), Back or the thumbnails button, and with
// wxID_CANCEL otherwise. Changes apply to the running show only.
class SlideShowNavigator : public FittedDialog {
public:
    static constexpr int DialogId = 10355;
    static constexpr int TargetId = 10356;
    static constexpr int StepId = 10357;
    static constexpr int BackId = 10358;
    static constexpr int ThumbnailsId = 10359;
    static constexpr int IntervalId = 10360;
    static constexpr int ShowFolderId = 10361;
    static constexpr int ShowDateId = 10362;
    static constexpr int InsertCaptionId = 10363;
    static constexpr int InsertDateId = 10364;
    static constexpr int ColourId = 10365;
    static constexpr int MinusId = 10366;
    static constexpr int PlusId = 10367;

    SlideShowNavigator() = default;
    SlideShowNavigator(wxWindow* parent, wxWindowID id = DialogId,
                       const wxString& caption = wxString(),
                       const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxSize(300, 300),
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                    | wxTAB_TRAVERSAL | wxSTAY_ON_TOP);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    SlideShowNavigatorDTX Data;
    wxTextCtrl* TargetField = nullptr;
    wxTextCtrl* StepField = nullptr;
    wxBitmapButton* BackButton = nullptr;
    wxSlider* IntervalSlider = nullptr;
    wxCheckBox* ShowFolderBox = nullptr;
    wxCheckBox* ShowDateBox = nullptr;
    CaptionOptions Caption;

private:
    void OnBack(wxCommandEvent& event);
    void OnThumbnails(wxCommandEvent& event);
    void OnInterval(wxCommandEvent& event);
    void OnInsertCaption(wxCommandEvent& event);
    void OnInsertDate(wxCommandEvent& event);
    void OnColour(wxColourPickerEvent& event);
    void OnMinus(wxCommandEvent& event);
    void OnPlus(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void ReadCheckBoxes();

    wxDECLARE_EVENT_TABLE();
};
