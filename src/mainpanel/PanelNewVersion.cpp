// The new-version check: its start, polled by the new-version timer, and its offer.
#include "mainpanel/Vardelo.h"

#include "base/UserMessage.h"
#include "mainpanel/ControlIds.h"
#include "mainpanel/PanelOperation.h"
#include "settings/NewVersion.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace {

// Tells the user of the new version; with `canDownload` offers "Download" and "Not now" and
// runs the download on "Download". True when the installer was started.
bool OfferNewVersion(Vardelo& panel, NewVersion& dialog, bool canDownload)
{
    const wxString text = NewVersionOfferText(
        Translate("You are using version c*urrent of a*pp. Version n*ew is available\n\nWhatIsNew"),
        panel.ProductName, dialog.CurrentVersion, VersionForDisplay(dialog.LatestVersion),
        dialog.WhatIsNew);
    wxMessageDialog offer(&panel, text, Translate("New version"),
                          (canDownload ? wxYES_NO : wxOK) | wxCENTRE);
    if (!canDownload) {
        offer.ShowModal();
        return false;
    }
    offer.SetYesNoLabels(Translate("Download"), Translate("Not now"));
    return offer.ShowModal() == wxID_YES && dialog.ShowModal() == wxID_OK;
}

} // namespace

void Vardelo::StartNewVersionCheck()
{
    if (NewVersionDialog)
        return;
    NewVersionTimer.SetOwner(this, ID_NEW_VERSION_TIMER);
    NewVersionDialog = new NewVersion(this, Translate("New version"),
                                      wxPoint(DisplayWidth / 2, DisplayHeight / 2), ProductName,
                                      DownloadFolder, PanelFont, DownloadExtension,
                                      ProgramVersion,
                                      Locale ? Locale->GetCanonicalName() : wxString());
    NewVersionDialog->CheckLatestVersion();
    NewVersionTimer.Start(50);
}

void Vardelo::ShowNewVersionMessage(wxTimerEvent&)
{
    if (!NewVersionDialog) {
        NewVersionTimer.Stop();
        return;
    }
    // The timer goes on: the answer is looked at again once the panel's operation has ended.
    if (OperationRunning())
        return;
    NewVersion& dialog = *NewVersionDialog;
    bool installerStarted = false;
    switch (dialog.NewVersionCheckResult) {
    case 0:
    case 2:
        NewVersionTimer.Stop();
        break;
    case 1:
        dialog.NewVersionCheckResult = -1;
        NewVersionTimer.Stop();
        if (dialog.CanDownload()) {
            dialog.ProbeDownloadAddress();
            NewVersionTimer.Start(50);
        } else {
            // Without the key nothing could be verified: the user only hears of the version.
            PanelOperation offer(*this);
            OfferNewVersion(*this, dialog, false);
        }
        break;
    case 3:
        dialog.NewVersionCheckResult = -1;
        NewVersionTimer.Stop();
        {
            PanelOperation offer(*this);
            installerStarted = OfferNewVersion(*this, dialog, true);
        }
        break;
    default:
        break;
    }
    if (installerStarted) {
        // The installer replaces the program: the panel goes, and the program with it.
        wxCommandEvent quit;
        DestroyOnEvent(quit);
    }
}
