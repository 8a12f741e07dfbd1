// The check for a newer version: a hidden dialog that asks the maker's server for the latest
// version once per start, and, shown modally on the user's request, downloads the installer
// archive, verifies its signature, extracts the installer and runs it.
//
// The server's base address is $VARDELO_UPDATE_URL (https only; empty: no check). It holds
// "<product>/<product>LatestVersion" (a line "<name>=<digits>" and the text of what is new),
// "<product>/<product><digits>.zip" and beside it "<product>/<product><digits>.zip.sig", the
// raw 64-byte Ed25519 signature, under the key in $VARDELO_UPDATE_KEY, of the text
// "<product><digits>.zip", a line feed, then the archive's bytes: the name is signed too, so
// that an older archive cannot be served as a newer version.
#pragma once

#include "platform/HttpRequest.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>

class wxButton;
class wxGauge;
class wxStaticText;

// Size limits of the server's answers.
constexpr long long MaxVersionTextSize = 64 * 1024;
constexpr long long MaxSignatureSize = 1024;
constexpr long long MaxArchiveSize = 512LL * 1024 * 1024;
constexpr long long MaxInstallerSize = 512LL * 1024 * 1024;

// The download dialog's "Interrupt" button.
constexpr int NewVersionInterruptId = 10003;
// How long the whole download (archive and signature) may take.
constexpr long DefaultDownloadTimeLimitMs = 30L * 60 * 1000;

// The installer's fixed name in the update folder, whatever the archive calls it.
extern const char* const InstallerFileName;

// The bytes as strict UTF-8, else as Latin-1 (the server's older single-byte texts), with NULs
// left out and CR LF or a lone CR read as a line feed.
wxString DecodeVersionText(const std::string& bytes);
// The first line's digits after its first "=" (the whole line when it has none), trimmed of
// carriage returns and blanks; empty unless they are all digits.
wxString ParseLatestVersion(const wxString& text);
// The part of the text that describes the new version. For English (`language` equal to
// `translatedEn`) it runs from the first "What" to the first empty line; for other languages
// from the first `translatedWhat` to the end. Empty when the marker is missing.
wxString ExtractWhatIsNew(const wxString& text, const wxString& language,
                          const wxString& translatedWhat, const wxString& translatedEn);
// Both are digit texts, compared as numbers.
bool IsNewerVersion(const wxString& latestDigits, const wxString& currentDigits);
// "50102" as the user reads it: "5.0102".
wxString VersionForDisplay(const wxString& digits);
// Base address + "<product>/<file>"; empty unless the base is an https address.
wxString UpdateAddress(const wxString& base, const wxString& product, const wxString& file);

// The offer of the new version from its translated text: "a*pp" becomes the product's name,
// "c*urrent" the running version, "n*ew" the new one, "WhatIsNew" what the server says of it.
wxString NewVersionOfferText(const wxString& translated, const wxString& product,
                             const wxString& current, const wxString& latestForDisplay,
                             const wxString& whatIsNew);

// The private folder the update writes into: data folder + "Update/".
wxString UpdateFolder(const wxString& dataFolder);
// Creates the folder with mode 0700, or makes an existing one (a real folder of this user, not
// a link) 0700; false when that is not possible.
bool PrepareUpdateFolder(const wxString& folder);
// Removes what the update wrote into its folder (the installer, the archives named product +
// digits + suffix, unfinished downloads) and the folder when nothing else is left in it;
// nothing else.
void RemoveUpdateFiles(const wxString& dataFolder, const wxString& productName,
                       const wxString& archiveSuffix);

class NewVersion : public wxDialog {
public:
    NewVersion(wxWindow* parent, const wxString& caption, const wxPoint& position,
               const wxString& productName, const wxString& dataFolder, const wxFont& font,
               const wxString& archiveSuffix, const wxString& currentVersion,
               const wxString& localeName);

    // Starts the download when the dialog is shown modally.
    bool TransferDataToWindow() override;

    // Asks for the latest version's text; the result follows in NewVersionCheckResult.
    void CheckLatestVersion();
    // The test of DownloadUrl that follows a result of 1: result 3 when it answers.
    void ProbeDownloadAddress();
    // True when an update key is set, without which nothing is downloaded.
    bool CanDownload() const;
    // How long a request may receive nothing before it fails.
    void SetRequestTimeout(long milliseconds) { RequestTimeoutMs = milliseconds; }
    // How long the whole download may take, however steadily its bytes come.
    void SetDownloadTimeLimit(long milliseconds) { DownloadTimeLimitMs = milliseconds; }

    void OnRequestState(HttpRequestEvent& event);
    void OnVersionText(HttpRequestEvent& event);
    void OnProgressTimer(wxTimerEvent& event);
    // Stops the download, removes what it wrote and ends the modal dialog with wxID_CANCEL.
    void OnInterrupt(wxCommandEvent& event);
    // Extracts the archive's first entry as the installer and runs it; ends the modal dialog.
    bool InstallDownload(const wxString& archivePath);

    wxString ProductName;
    wxString DataFolder;
    wxString ArchiveSuffix;
    wxString CurrentVersion;
    wxString CurrentVersionDigits;
    wxString Language;
    wxString LatestVersion;
    wxString LatestVersionForDisplay;
    wxString WhatIsNew;
    wxString DownloadUrl;
    // -1 nothing yet, 0 a request failed, 1 newer version, 2 current, 3 download address answered.
    int NewVersionCheckResult = -1;
    // 2 version text, 1 archive download, 3 its signature, 0 test of the download address.
    int NewVersionPhase = 2;
    std::unique_ptr<HttpRequest> Request;
    wxTimer ProgressTimer;

    wxStaticText* MessageText = nullptr;
    wxGauge* ProgressGauge = nullptr;
    wxButton* InterruptButton = nullptr;

private:
    void CreateControls();
    void StartRequest(const wxString& url, HttpStorage storage, long long maxSize,
                      bool headOnly = false);
    void FinishVersionText();
    void FinishArchive();
    void FinishSignature();
    // Tells the user, removes the download and ends the modal dialog with wxID_CANCEL.
    void AbandonDownload(const wxString& message);
    void EndDialog(int code);
    wxString ArchivePath() const;

    wxFont Font;
    long RequestTimeoutMs = HttpRequest::DefaultTimeoutMs;
    long DownloadTimeLimitMs = DefaultDownloadTimeLimitMs;
    std::chrono::steady_clock::time_point DownloadStart;
    std::string VersionBuffer;
};
