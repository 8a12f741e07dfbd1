// The steps of one how-to topic.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/font.h>
#include <wx/object.h>
#include <wx/string.h>

// Declared by name alone, since the class below holds pointers to these controls and needs no more
// of them here.
class wxButton;
class wxScrolledWindow;
class wxStaticText;

// Set this before TransferDataToWindow runs: it puts the title and steps into the window once, so
// a later change shows after another transfer.
class HowToDisplayerDTX : public wxObject {
public:
    // Applied to the dialog and its children when IsOk() holds; an unset font leaves theirs as
    // they are.
    wxFont Font;
    wxString Steps; // lines separated by line breaks
    wxString TopicTitle;

    void CopyFrom(const HowToDisplayerDTX& other) { *this = other; }
};

class HowToDisplayer : public FittedDialog {
public:
    static constexpr int DialogId = 10077;
    static constexpr int DoneId = 10078;

    HowToDisplayer() = default;
    HowToDisplayer(wxWindow* parent, wxWindowID id, const wxString& caption,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                             wxTAB_TRAVERSAL);
    // Returns at once when StepsText is set, so a repeated call adds no second set of controls.
    void CreateControls() override;

    bool TransferDataToWindow() override;

    // Closes the page as its close box does.
    void OnDone(wxCommandEvent& event);

    HowToDisplayerDTX Data;
    wxScrolledWindow* StepsWindow = nullptr; // scrolls the steps that do not fit the screen
    // A child of StepsWindow, wrapped at two thirds of the screen's client width: 1280 pixels of
    // 1920.
    wxStaticText* StepsText = nullptr;
    wxButton* DoneButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(HowToDisplayer);
    wxDECLARE_EVENT_TABLE();
};
