/*
 * Looks for a newer release over HTTPS, then downloads, verifies and runs its installer. One HTTP
 * request is held at a time, and NewVersionPhase tells the event handlers what it is for: the
 * version text (2), a probe of the archive's address (0), the archive (1) or its signature (3).
 * The version check leaves its outcome in NewVersionCheckResult and sets LatestVersion and
 * DownloadUrl, which the dialog needs before it opens. Opening it starts the archive download;
 * completion events then lead on to the signature and the installer. A failed download removes the
 * archive, shows a message and ends the dialog.
 */
#include "settings/NewVersion.h"

#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/DataFolders.h"
#include "platform/DirectoryListing.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/SignatureCheck.h"
#include "platform/TextDecoding.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cerrno>
#include <vector>

// InstallDownload writes under this name and IsUpdateFileName recognises it, so the cleanup finds
// the installer whatever the zip entry was called.
const char* const InstallerFileName = "VardeloInstaller";

namespace {

constexpr int GaugeId = 10002;

wxString StripLeadingZeros(const wxString& digits)
{
    size_t first = 0;
    // Stops before the last digit, so "000" becomes "0" and not an empty string.
    while (first + 1 < digits.length() && digits[first] == '0')
        ++first;
    return digits.Mid(first);
}

wxString TrimBlanks(wxString text)
{
    static const wxString blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == wxString::npos)
        return wxString();
    const size_t last = text.find_last_not_of(blanks);
    return text.Mid(first, last - first + 1);
}

// Copies exactly `size` bytes of the zip entry being read into `fd`; the read past its end
// lets the stream check the entry's CRC.
bool CopyEntry(wxZipInputStream& zip, int fd, wxFileOffset size)
{
    char buffer[1 << 16];
    wxFileOffset left = size;
    while (left > 0) {
        const size_t want = static_cast<size_t>(std::min<wxFileOffset>(left, sizeof buffer));
        zip.Read(buffer, want);
        const size_t got = zip.LastRead();
        // Nothing read while bytes are still due means that the entry is shorter than its stated
        // size.
        if (got == 0 || !WriteAll(fd, buffer, got))
            return false;
        left -= static_cast<wxFileOffset>(got);
    }
    zip.Read(buffer, 1);
    // A byte read here would mean that the entry is longer than stated.
    return zip.LastRead() == 0 && zip.GetLastError() != wxSTREAM_READ_ERROR;
}

bool IsUpdateFileName(const wxString& name, const wxString& productName,
                      const wxString& archiveSuffix)
{
    if (name == InstallerFileName)
        return true;
    // The prefix has 9 characters, so a length of 15 leaves exactly six after it.
    if (name.StartsWith("download-") && name.length() == 15)
        return true;
    // The length test keeps prefix and suffix from overlapping and leaves at least one character
    // for the digit test. With product "App" and suffix ".zip", "App512.zip" passes and "App.zip"
    // does not.
    if (!productName.empty() && name.StartsWith(productName) && name.EndsWith(archiveSuffix) &&
        name.length() > productName.length() + archiveSuffix.length())
        return AllDigits(name.Mid(productName.length(),
                                    name.length() - productName.length() -
                                        archiveSuffix.length()));
    return false;
}

} // namespace

wxString DecodeVersionText(const std::string& bytes)
{
    // A NUL would end the text where the window shows it; every line end becomes a line feed.
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0')
            continue;
        if (c == '\r') {
            // The pair "\r\n" yields one line feed because its second byte is skipped; a lone "\r"
            // yields one too. A blank line thus becomes "\n\n", which ExtractWhatIsNew searches
            // for.
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        text += c;
    }
    return DecodeUtf8OrLatin1(text.data(), text.size());
}

wxString ParseLatestVersion(const wxString& text)
{
    // Only the first line names the version; an "=" in the text below it is no separator.
    const wxString line = text.BeforeFirst('\n');
    const size_t equals = line.find('=');
    // "Version = 512" gives "512", and a line without "=" is taken whole. Anything but digits
    // after trimming, such as "5.12", gives an empty result, which FinishVersionText treats as no
    // answer.
    const wxString digits = TrimBlanks(equals == wxString::npos ? line : line.Mid(equals + 1));
    return AllDigits(digits) ? digits : wxString();
}

wxString ExtractWhatIsNew(const wxString& text, const wxString& language,
                          const wxString& translatedWhat, const wxString& translatedEn)
{
    wxString part;
    // The two branches cut differently: for the language equal to translatedEn the part runs from
    // "What" to the first blank line, for others from the translated heading to the end of the
    // text. A heading that is not found gives an empty result.
    if (language != translatedEn) {
        const size_t start = translatedWhat.empty() ? wxString::npos : text.find(translatedWhat);
        if (start == wxString::npos)
            return wxString();
        part = text.Mid(start);
    } else {
        const size_t start = text.find("What");
        if (start == wxString::npos)
            return wxString();
        part = text.Mid(start);
        // Carriage returns go before the search, or "\r\n\r\n" would not be seen as a blank line.
        part.Replace("\r", "");
        const size_t end = part.find("\n\n");
        if (end != wxString::npos)
            part = part.Left(end);
    }
    part.Replace("\r", "");
    return TrimBlanks(part);
}

bool IsNewerVersion(const wxString& latestDigits, const wxString& currentDigits)
{
    if (!AllDigits(latestDigits) || !AllDigits(currentDigits))
        return false;
    const wxString latest = StripLeadingZeros(latestDigits);
    const wxString current = StripLeadingZeros(currentDigits);
    // Compared as text, so a long number cannot overflow. With leading zeros gone the longer one
    // is larger: "0100" becomes "100" and beats "99". At equal length, character order is numeric
    // order.
    if (latest.length() != current.length())
        return latest.length() > current.length();
    return latest > current;
}

wxString VersionForDisplay(const wxString& digits)
{
    if (digits.empty())
        return wxString();
    // The first digit is the major part: "512" is shown as "5.12".
    return wxString::Format("%s.%s", digits.Left(1), digits.Mid(1));
}

namespace {

// The part of an address between the scheme and the path names a host once its user part and
// its port are set aside.
bool NamesAHost(const wxString& authority)
{
    wxString host = authority.AfterLast('@');
    if (host.StartsWith("[")) {
        // A bracketed IPv6 address has colons of its own, so it is handled before the port is cut
        // off. "[::1]:443" passes, "[]" does not.
        const size_t close = host.find(']');
        return close != wxString::npos && close > 1;
    }
    const size_t colon = host.find(':');
    if (colon != wxString::npos)
        host = host.Left(colon);
    return !host.empty();
}

} // namespace

wxString UpdateAddress(const wxString& base, const wxString& product, const wxString& file)
{
    const wxString trimmed = TrimBlanks(base);
    if (!trimmed.Lower().StartsWith("https://") || trimmed.length() <= 8)
        return wxString();
    wxString address = trimmed;
    // Trailing slashes go so that the join below adds just one; the length test keeps the scheme's
    // own slashes.
    while (address.length() > 8 && address.EndsWith("/"))
        address.RemoveLast();
    if (!NamesAHost(address.Mid(8).BeforeFirst('/').BeforeFirst('?').BeforeFirst('#')))
        return wxString();
    return address + "/" + product + "/" + file;
}

wxString NewVersionOfferText(const wxString& translated, const wxString& product,
                             const wxString& current, const wxString& latestForDisplay,
                             const wxString& whatIsNew)
{
    wxString text = translated;
    text.Replace("a*pp", product);
    text.Replace("c*urrent", current);
    text.Replace("n*ew", latestForDisplay);
    // Last, so that nothing in the server's text is taken for a token.
    text.Replace("WhatIsNew", whatIsNew);
    return text;
}

wxString UpdateFolder(const wxString& dataFolder)
{
    return EnsureTrailingSeparator(JoinPath(dataFolder, "Update"));
}

bool PrepareUpdateFolder(const wxString& folder)
{
    const wxString name = StripTrailingSeparator(folder);
    int error = 0;
    // A folder left from an earlier run is accepted here; the status check below then decides
    // whether it can be used.
    if (!MakeFolder(name, &error, false, 0700) && error != EEXIST)
        return false;
    PathStatus status;
    if (!StatusOf(name, status) || status.kind != FileKind::Folder || !status.ownedByUser)
        return false;
    // An existing folder may have wider permissions, so they are narrowed to the owner; if that
    // fails, the download does not start.
    return (status.mode & 0777) == 0700 || SetPermissions(name, 0700);
}

void RemoveUpdateFiles(const wxString& dataFolder, const wxString& productName,
                       const wxString& archiveSuffix)
{
    const wxString folder = UpdateFolder(dataFolder);
    if (!IsRealFolder(folder))
        return;
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries))
        return;
    for (const DirectoryEntry& entry : entries) {
        // Files with other names are left where they are.
        if (!entry.isFolder && IsUpdateFileName(entry.name, productName, archiveSuffix))
            RemoveFile(JoinPath(folder, entry.name));
    }
    RemoveEmptyFolder(StripTrailingSeparator(folder));
}

NewVersion::NewVersion(wxWindow* parent, const wxString& caption, const wxPoint& position,
                       const wxString& productName, const wxString& dataFolder,
                       const wxFont& font, const wxString& archiveSuffix,
                       const wxString& currentVersion, const wxString& localeName)
    : wxDialog(parent, wxID_ANY, caption, position, wxDefaultSize,
               wxCAPTION | wxSTAY_ON_TOP | wxTAB_TRAVERSAL)
{
    // The controls must exist before SetFontRecursive, which would otherwise have no children to
    // reach.
    CreateControls();
    wxIcon icon;
    icon.CopyFromBitmap(FindCompiledImage("ecb32.xpm"));
    SetIcon(icon);
    ProductName = productName;
    DataFolder = EnsureTrailingSeparator(dataFolder);
    ArchiveSuffix = archiveSuffix;
    CurrentVersion = currentVersion;
    CurrentVersionDigits = currentVersion;
    // IsNewerVersion takes digits alone, so "5.12" becomes "512".
    CurrentVersionDigits.Replace(".", "");
    // The first two letters of the locale are the language: "de_DE" gives "de".
    Language = localeName.empty() ? wxString("en") : localeName.Left(2);
    Font = font;
    SetFontRecursive(this, font);
    NewVersionCheckResult = -1;

    Bind(EVT_HTTP_REQUEST_STATE, &NewVersion::OnRequestState, this);
    Bind(EVT_HTTP_REQUEST_DATA, &NewVersion::OnVersionText, this);
    // SetOwner gives the timer its id, so it has to come before the Bind that reads GetId().
    ProgressTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &NewVersion::OnProgressTimer, this, ProgressTimer.GetId());
    Bind(wxEVT_BUTTON, &NewVersion::OnInterrupt, this, NewVersionInterruptId);

    Fit();
    Layout();
    Refresh();
    Centre();
    // The version check runs on this object without showing the window.
    Hide();
}

void NewVersion::CreateControls()
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    SetSizer(box);
    box->Add(5, 5);
    MessageText = new wxStaticText(this, wxID_STATIC, Translate("  "), wxDefaultPosition,
                                   wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    box->Add(MessageText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ProgressGauge = new wxGauge(this, GaugeId, 100, wxDefaultPosition, wxSize(350, 12),
                                wxGA_HORIZONTAL);
    box->Add(ProgressGauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    InterruptButton = new wxButton(this, NewVersionInterruptId, Translate("Interrupt"));
    box->Add(InterruptButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    box->Add(5, 10);
}

bool NewVersion::CanDownload() const
{
    // Without a key no signature could be checked, so the download is not begun.
    return !ReadUpdateKey().empty();
}

wxString NewVersion::ArchivePath() const
{
    // Built from LatestVersion on each call, so that must not change between the download and the
    // installation.
    return UpdateFolder(DataFolder) + ProductName + LatestVersion + ArchiveSuffix;
}

void NewVersion::StartRequest(const wxString& url, HttpStorage storage, long long maxSize,
                              bool headOnly)
{
    // Replaces any earlier request. Its events may still be queued, which is why the handlers
    // compare serials.
    Request = std::make_unique<HttpRequest>(this, url);
    Request->SetStorage(storage);
    Request->SetMaxSize(maxSize);
    Request->SetTimeout(RequestTimeoutMs);
    Request->SetHeadOnly(headOnly);
    // Archive and signature share one time limit, counted from DownloadStart: an archive that took
    // 40 seconds leaves the signature the limit less 40. The floor of 1 ms keeps the value
    // positive when the time is used up. NewVersionPhase must be set before this call.
    if (NewVersionPhase == 1 || NewVersionPhase == 3) {
        const long long spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - DownloadStart)
                                    .count();
        Request->SetTimeLimit(static_cast<long>(std::max<long long>(1, DownloadTimeLimitMs - spent)));
    }
    // The temporary file lies in the folder of the final archive, so FinishArchive can move it by
    // a rename within one file system.
    if (storage == HttpStorage::File)
        Request->SetTempFolder(UpdateFolder(DataFolder));
    Request->Start();
}

void NewVersion::CheckLatestVersion()
{
    NewVersionPhase = 2;
    // Stays -1 while the request runs. It ends as 0 for no usable answer, 1 for a newer version
    // with an address, or 2 when the server's version is not newer.
    NewVersionCheckResult = -1;
    VersionBuffer.clear();
    const wxString url = UpdateAddress(GetEnvironmentText("VARDELO_UPDATE_URL"), ProductName,
                                       ProductName + "LatestVersion");
    if (url.empty()) {
        // No server configured: nothing is asked and nothing is shown.
        NewVersionCheckResult = 0;
        return;
    }
    StartRequest(url, HttpStorage::None, MaxVersionTextSize);
    ProgressGauge->SetRange(100);
    ProgressGauge->SetValue(0);
}

void NewVersion::ProbeDownloadAddress()
{
    // Phase 0 has no finishing method: completion sets the result to 3, failure sets it to 0.
    NewVersionPhase = 0;
    NewVersionCheckResult = -1;
    if (DownloadUrl.empty()) {
        NewVersionCheckResult = 0;
        return;
    }
    StartRequest(DownloadUrl, HttpStorage::None, MaxArchiveSize, true);
}

void NewVersion::OnVersionText(HttpRequestEvent& event)
{
    // Drops data queued by a request that has since been replaced or reset, which would mix into
    // the text of the current one.
    if (!Request || event.GetSerial() != Request->GetSerial() || NewVersionPhase != 2)
        return;
    if (VersionBuffer.size() + event.GetData().size() <= static_cast<size_t>(MaxVersionTextSize))
        VersionBuffer += event.GetData();
}

void NewVersion::OnRequestState(HttpRequestEvent& event)
{
    if (!Request || event.GetSerial() != Request->GetSerial())
        return;
    switch (event.GetState()) {
    case HttpState::Completed:
        switch (NewVersionPhase) {
        case 2:
            FinishVersionText();
            break;
        case 1:
            FinishArchive();
            break;
        case 3:
            FinishSignature();
            break;
        default:
            // Reached by the address probe, where completion itself is the answer.
            Request.reset();
            NewVersionCheckResult = 3;
            break;
        }
        break;
    case HttpState::Failed:
        // A failed check or probe just leaves 0 and shows nothing; a failed download in phase 1 or
        // 3 is reported to the user.
        Request.reset();
        NewVersionCheckResult = 0;
        if (NewVersionPhase == 1 || NewVersionPhase == 3)
            AbandonDownload(Translate("The new version could not be downloaded. Please retry later."));
        break;
    default:
        break;
    }
}

void NewVersion::FinishVersionText()
{
    // The request is no longer needed: OnVersionText has gathered the bytes in VersionBuffer.
    Request.reset();
    const wxString text = DecodeVersionText(VersionBuffer);
    VersionBuffer.clear();
    const wxString latest = ParseLatestVersion(text);
    if (latest.empty()) {
        NewVersionCheckResult = 0;
        return;
    }
    LatestVersion = latest;
    LatestVersionForDisplay = VersionForDisplay(latest);
    WhatIsNew = ExtractWhatIsNew(text, Language, Translate("What"), Translate("en"));
    if (IsNewerVersion(LatestVersion, CurrentVersionDigits)) {
        // Set only for a newer version; TransferDataToWindow will not download without it.
        DownloadUrl = UpdateAddress(GetEnvironmentText("VARDELO_UPDATE_URL"), ProductName,
                                    ProductName + LatestVersion + ArchiveSuffix);
        NewVersionCheckResult = DownloadUrl.empty() ? 0 : 1;
    } else {
        NewVersionCheckResult = 2;
    }
}

void NewVersion::FinishArchive()
{
    const wxString downloaded = Request->GetDataFile();
    const wxString archive = ArchivePath();
    // An archive left from an earlier try is removed first, so the rename finds its target name
    // free.
    RemoveFile(archive);
    const bool moved = RenameNoReplace(downloaded, archive);
    Request.reset();
    ProgressGauge->SetValue(100);
    if (!moved) {
        AbandonDownload(Translate("The new version could not be downloaded. Please retry later."));
        return;
    }
    // Set before StartRequest, which reads the phase to apply what remains of the shared time
    // limit.
    NewVersionPhase = 3;
    StartRequest(DownloadUrl + ".sig", HttpStorage::Memory, MaxSignatureSize);
}

void NewVersion::FinishSignature()
{
    // Copied out before the reset destroys the request that holds it.
    const std::string signature = Request->GetData();
    Request.reset();
    ProgressTimer.Stop();
    const std::vector<unsigned char> key = ReadUpdateKey();
    const wxString archiveName = ProductName + LatestVersion + ArchiveSuffix;
    // InstallDownload checks no signature itself, so it must not be reached unless this succeeds.
    // The archive's name, version included, goes into the check along with its content.
    if (!VerifyFileSignature(key, ArchivePath(), signature, MaxArchiveSize,
                             SignedArchiveLeading(archiveName))) {
        AbandonDownload(Translate("The downloaded installation file could not be verified. "
                                  "Nothing was installed."));
        return;
    }
    InstallDownload(ArchivePath());
}

bool NewVersion::TransferDataToWindow()
{
    SetFontRecursive(this, Font);
    Layout();
    Fit();
    Centre();
    wxString label = Translate("Downloading version %");
    label.Replace("%", LatestVersionForDisplay);
    MessageText->SetLabel(label);
    Fit();
    Layout();
    ProgressGauge->SetValue(0);
    // Tested in this order so that the folder is not created when there is no address or no key.
    if (DownloadUrl.empty() || !CanDownload() || !PrepareUpdateFolder(UpdateFolder(DataFolder))) {
        // The modal loop is not running yet: end it from inside.
        CallAfter([this] {
            AbandonDownload(
                Translate("The new version could not be downloaded. Please retry later."));
        });
        // True even on failure, so the dialog opens and the queued call can show its message and
        // end it.
        return true;
    }
    NewVersionPhase = 1;
    // Starts the clock that StartRequest measures both downloads against.
    DownloadStart = std::chrono::steady_clock::now();
    StartRequest(DownloadUrl, HttpStorage::File, MaxArchiveSize);
    ProgressTimer.Start(100);
    return true;
}

void NewVersion::OnProgressTimer(wxTimerEvent&)
{
    // The signature request is left out, so the gauge stays at the 100 that FinishArchive set.
    if (!Request || NewVersionPhase != 1)
        return;
    const long long expected = Request->GetBytesExpectedToReceive();
    // While the total size is unknown the gauge stays put; a zero would also divide by zero below.
    if (expected <= 0)
        return;
    // Capped at the expected size so the percentage cannot pass 100: 300 of 1200 bytes show as 25.
    const long long received = std::min(Request->GetBytesReceived(), expected);
    ProgressGauge->SetValue(static_cast<int>(received * 100 / expected));
    Update();
}

void NewVersion::OnInterrupt(wxCommandEvent&)
{
    ProgressTimer.Stop();
    Request.reset();
    // While the signature is loading, the archive already stands under its final name and would be
    // left behind.
    RemoveFile(ArchivePath());
    EndDialog(wxID_CANCEL);
}

bool NewVersion::InstallDownload(const wxString& archivePath)
{
    const wxString installer = UpdateFolder(DataFolder) + InstallerFileName;
    bool extracted = false;
    {
        // The toolkit's own complaints about a broken archive would pop up later; the user
        // gets the one message below instead.
        wxLogNull quiet;
        wxFFileInputStream file(archivePath);
        if (file.IsOk()) {
            wxZipInputStream zip(file, wxConvLocal);
            // Only the first entry is used, and it must be a file; its own name does not matter.
            std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
            const wxFileOffset size = entry ? entry->GetSize() : -1;
            // A zip entry may not state its size, which then reads as -1. It is refused, because
            // CopyEntry needs an exact count.
            if (entry && !entry->IsDir() && size >= 0 && size <= MaxInstallerSize) {
                RemoveFile(installer);
                const int fd = CreateNewFile(installer, 0700);
                if (fd >= 0) {
                    const bool copied = CopyEntry(zip, fd, size);
                    // FinishNewFile stands first so that it also runs after a failed copy; with
                    // the operands swapped, the descriptor would not be passed to it.
                    extracted = FinishNewFile(fd, copied) && copied;
                }
            }
        }
    }
    if (!extracted) {
        RemoveFile(installer);
        ShowMessage("Could not extract the installation file. Please retry later.");
        EndDialog(wxID_CANCEL);
        return false;
    }
    SetPermissions(installer, 0700);
    const wxString silent = "/SILENT";
    // The array holds pointers into the two strings, so both must live until wxExecute returns.
    // Passed as a vector, a path with spaces stays one argument.
    const wchar_t* argv[] = {installer.wc_str(), silent.wc_str(), nullptr};
    // Waits for the installer to exit. -1 means it did not start; other exit codes still end the
    // dialog with wxID_OK.
    if (wxExecute(argv, wxEXEC_SYNC) == -1) {
        ShowMessage("The installation program could not be started.");
        EndDialog(wxID_CANCEL);
        return false;
    }
    EndDialog(wxID_OK);
    return true;
}

void NewVersion::AbandonDownload(const wxString& message)
{
    // Timer and request are stopped before the message opens, since its own event loop would go on
    // delivering their events here.
    ProgressTimer.Stop();
    Request.reset();
    RemoveFile(ArchivePath());
    ShowTranslatedMessage(message);
    EndDialog(wxID_CANCEL);
}

void NewVersion::EndDialog(int code)
{
    // EndModal is valid only while a modal loop runs; otherwise the code is just stored for the
    // caller to read.
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}
