// The list of how-to topics.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/object.h>

class wxButton;
class wxListBox;

class HowToDTX : public wxObject {
public:
    wxFont Font;

    void CopyFrom(const HowToDTX& other) { *this = other; }
};

// The eight topics' titles and their steps (lines separated by line breaks), translated, with
// the data folder's real path (ending with a separator) filled in.
void HowToTopics(const wxString& dataFolder, wxArrayString& titles, wxArrayString& steps);

// Lists the topics by title; choosing one shows its steps over the list.
class HowTo : public FittedDialog {
public:
    static constexpr int DialogId = 10074;
    static constexpr int TopicListId = 10075;
    static constexpr int DoneId = 10076;

    HowTo();
    HowTo(wxWindow* parent, wxWindowID id, const wxString& caption,
          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // Fills the topic lists from the data folder of this run.
    void Init();
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                             wxTAB_TRAVERSAL);
    void CreateControls() override;

    bool TransferDataToWindow() override;

    // Shows the chosen topic's steps; a test replaces the showing.
    void OnTopicSelected(wxCommandEvent& event);
    virtual int ShowSteps(const wxString& title, const wxString& steps);

    HowToDTX Data;
    wxArrayString Titles;
    wxArrayString Steps;
    wxListBox* TopicList = nullptr;
    wxButton* DoneButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(HowTo);
    wxDECLARE_EVENT_TABLE();
};
