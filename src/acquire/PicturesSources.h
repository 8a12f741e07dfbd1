// The dialog that asks where new pictures come from when no camera was found.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class PicturesSourcesDTX {
public:
    wxArrayString* KnownTypes = nullptr;
    wxString SourcePath;       // out: the chosen folder, no final separator
    wxString SourceFolderName; // out: its last component
    int Result = 0;            // preset -1; out: 1 a folder, 2 a CD or USB stick, -1 nothing

    void CopyFrom(const PicturesSourcesDTX& other) { *this = other; }
};

// Four sources and Cancel; a stick, a CD or a folder is picked with the folder dialog and only
// read afterwards.
class PicturesSources : public FittedDialog {
public:
    static constexpr int DialogId = 10136;
    static constexpr int FromUsbId = 10137;
    static constexpr int FromFolderId = 10138;
    static constexpr int FromZipId = 10000;
    static constexpr int FromPhoneId = 10001;
    static constexpr int CancelId = 10140;

    PicturesSources(wxWindow* parent, const wxString& caption,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(450, 300));

    bool TransferDataToWindow() override;

    // The folder dialog; a test replaces it. Empty when it was cancelled.
    virtual wxString AskFolder();
    // Lets the user pick the folder; false when cancelled or when it holds no file.
    bool SelectSourceFolder();

    PicturesSourcesDTX Data;

private:
    void CreateControls() override;
    void OnFromUsb(wxCommandEvent& event);
    void OnFromFolder(wxCommandEvent& event);
    void OnFromZip(wxCommandEvent& event);
    void OnFromPhone(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
