// The start screen of a slide show: keys, picture count, rows and caption choices.
#pragma once

#include "base/AppData.h"
#include "platform/FittedDialog.h"
#include "viewing/CaptionSample.h"

#include <wx/colour.h>
#include <wx/font.h>

class wxColourPickerEvent;
class wxSlider;
class wxStaticText;

class SlideShowWelcomeDTX {
public:
    int MinCaptionSize = 0;
    int PictureCount = 0;
    int Rows = 0;
    // The settings, whose caption options the screen chooses for the shows to come.
    AppData Settings;
    wxFont CaptionFont;

    void CopyFrom(const SlideShowWelcomeDTX& other) { *this = other; }
};

// Ends with wxID_OK ("Full screen"), wxID_YES ("Thumbnails") or wxID_CANCEL; every choice is
// written into the data object as it is made.
class SlideShowWelcome : public FittedDialog {
public:
    static constexpr int DialogId = 10368;
    static constexpr int RowsLabelId = 10369;
    static constexpr int RowsSliderId = 10370;
    static constexpr int InsertCaptionId = 10371;
    static constexpr int InsertDateId = 10372;
    static constexpr int ColourId = 10373;
    static constexpr int MinusId = 10374;
    static constexpr int PlusId = 10375;
    static constexpr int FullScreenId = 10376;
    static constexpr int ThumbnailsId = 10377;
    static constexpr int CancelId = 10378;

    SlideShowWelcome() = default;
    SlideShowWelcome(wxWindow* parent, wxWindowID id = DialogId,
                     const wxString& caption = wxString(),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(350, 520),
                     long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER
                                  | wxTAB_TRAVERSAL);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    SlideShowWelcomeDTX Data;
    wxStaticText* CountLine = nullptr;
    wxSlider* RowsSlider = nullptr;
    CaptionOptions Caption;

private:
    void OnRows(wxCommandEvent& event);
    void OnInsertCaption(wxCommandEvent& event);
    void OnInsertDate(wxCommandEvent& event);
    void OnColour(wxColourPickerEvent& event);
    void OnMinus(wxCommandEvent& event);
    void OnPlus(wxCommandEvent& event);
    void OnThumbnails(wxCommandEvent& event);

    wxStaticText* FirstLine = nullptr;

    wxDECLARE_EVENT_TABLE();
};
