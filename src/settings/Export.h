// The dialog that asks where selected pictures are exported, and in which arrangement.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/string.h>

class wxDirPickerCtrl;
class wxFileDirPickerEvent;
class wxRadioButton;
class wxStaticBoxSizer;
class wxTextCtrl;

class ExportDTX {
public:
    wxString Destination;          // out: empty when none was chosen
    bool TreeStructure = false;    // out: one sub-folder per event folder
    bool HideOutputFormat = false; // set when the list shows an event folder

    void CopyFrom(const ExportDTX& other) { *this = other; }
};

// Collects the destination folder and, for search results, the arrangement of the copies;
// the caller does the copying.
class Export : public FittedDialog {
public:
    static constexpr int DialogId = 10041;
    static constexpr int FolderPickerId = 10000;
    static constexpr int TreeStructureId = 10001;
    static constexpr int NoStructureId = 10002;
    static constexpr int DestinationId = 10043;

    Export(wxWindow* parent, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    wxDirPickerCtrl* FolderPicker() const { return Picker; }
    wxTextCtrl* DestinationField() const { return DestinationText; }
    wxRadioButton* TreeStructureButton() const { return TreeButton; }
    wxRadioButton* NoStructureButton() const { return FlatButton; }
    bool OutputFormatShown() const;

    ExportDTX Data;

private:
    void CreateControls() override;
    void OnDirChanged(wxFileDirPickerEvent& event);
    void OnOk(wxCommandEvent& event);

    wxDirPickerCtrl* Picker = nullptr;
    wxTextCtrl* DestinationText = nullptr;
    wxStaticBoxSizer* OutputFormat = nullptr;
    wxRadioButton* TreeButton = nullptr;
    wxRadioButton* FlatButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
