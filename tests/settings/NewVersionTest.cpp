/*
 * Checks the update path from the version text to the started installer. The NewVersionText and
 * NewVersionFiles tests cover the parsing, comparing, address and folder functions by themselves.
 * The NewVersionTest fixture serves files from a temporary folder over local HTTPS, signs them
 * with a test key, and passes address and key to the dialog through environment variables. A full
 * run has a fixed order: CheckLatestVersion, then ProbeDownloadAddress, then ShowModal, which
 * downloads, verifies, extracts and runs. The archive carries a script that writes a marker file,
 * so the marker tells whether something was run.
 */
#include "settings/NewVersion.h"
#include "support/Ed25519TestKey.h"
#include "support/HttpsTestServer.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/gauge.h>
#include <wx/mstream.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <sys/stat.h>

namespace {

// Written as the server logs a request: method, space, path. Tests look for it to learn whether
// the archive itself was fetched.
const char* const ArchiveRequest = "GET /Vardelo/Vardelo50102.zip";
const char* const Extraction = "Could not extract the installation file. Please retry later.";
const char* const Unverified =
    "The downloaded installation file could not be verified. Nothing was installed.";
const char* const NotDownloaded = "The new version could not be downloaded. Please retry later.";

// Builds a zip archive in memory from names and contents, in the given order, which matters
// because the dialog takes the first entry. A name that ends in a slash becomes a folder entry,
// and its content is ignored. An empty list gives an archive without entries.
std::string MakeZip(const std::vector<std::pair<wxString, std::string>>& entries)
{
    wxMemoryOutputStream memory;
    {
        // The inner block ends the zip stream before the bytes are taken. Close() writes the
        // archive's directory at the end of the data; a copy taken earlier would be incomplete.
        wxZipOutputStream zip(memory);
        for (const auto& [name, data] : entries) {
            if (name.EndsWith("/")) {
                zip.PutNextDirEntry(name);
                continue;
            }
            zip.PutNextEntry(name);
            zip.Write(data.data(), data.size());
        }
        zip.Close();
    }
    // The string is sized first because CopyTo fills an existing buffer and allocates nothing.
    std::string bytes(memory.GetLength(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

int FileMode(const wxString& path)
{
    struct stat st {};
    // The mask keeps the nine permission bits and drops the file type. A path that cannot be read
    // gives -1, which equals no real mode, so a check against 0700 fails clearly.
    return stat(path.fn_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Holds what an update needs outside the dialog: a folder to serve, a data folder, a key pair, a
// recorder for messages and the environment. A test usually calls Publish, StartServer and
// MakeDialog in that order.
class NewVersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeFolders(root / "Vardelo"));
        // Puts the public half of the signer's key where the dialog takes its key from, so that
        // archives signed by signer pass. DownloadsNothingWithoutAKey replaces this override.
        key = std::make_unique<EnvironmentOverride>("VARDELO_UPDATE_KEY", signer.PublicKeyBase64());
    }

    // The installer the archives carry: it writes its arguments into the marker file.
    std::string InstallerScript() const
    {
        // "$*" joins the arguments with spaces, so the marker holds the exact command line.
        // Marker() sits in single quotes because the path goes into a shell script.
        return "#!/bin/sh\nprintf '%s' \"$*\" > '" + Marker().utf8_string() + "'\n";
    }
    // Lies in a folder of its own, apart from the served files and the data folder, so nothing the
    // dialog writes or cleans up there can create or remove it.
    wxString Marker() const { return outside / "installed.txt"; }

    // Writes the version text, the archive and its signature under the names the dialog asks for.
    // With no signature given, signer signs the archive under its name "Vardelo50102.zip". A
    // failed ASSERT in here leaves this helper alone, not the calling test.
    void Publish(const std::string& versionText, const std::string& archive,
                 const std::string* signature = nullptr)
    {
        ASSERT_TRUE(WriteTextFile(root / "Vardelo/VardeloLatestVersion", versionText));
        ASSERT_TRUE(WriteTextFile(root / "Vardelo/Vardelo50102.zip", archive));
        ASSERT_TRUE(WriteTextFile(root / "Vardelo/Vardelo50102.zip.sig",
                                  signature ? *signature : signer.SignArchive("Vardelo50102.zip", archive)));
    }

    // The address is set after the server is up because BaseUrl() belongs to the running server.
    // Given routes replace the plain file answer for their paths.
    void StartServer(const std::vector<HttpsRoute>& routes = {})
    {
        server = std::make_unique<HttpsTestServer>(root.Path(), routes);
        ASSERT_TRUE(server->IsRunning());
        address = std::make_unique<EnvironmentOverride>("VARDELO_UPDATE_URL", server->BaseUrl());
    }

    // The defaults make the installed version 5.0101, one below the published 50102. The locale
    // has a region so that its reduction to a language is covered.
    std::unique_ptr<NewVersion> MakeDialog(const wxString& current = "5.0101",
                                           const wxString& locale = "en_GB")
    {
        auto dialog = std::make_unique<NewVersion>(nullptr, "New version", wxDefaultPosition,
                                                   "Vardelo", data.Path(), *wxNORMAL_FONT,
                                                   ".zip", current, locale);
        // Two seconds keep a failing request from holding up the tests; a single test may set
        // another value on the dialog afterwards.
        dialog->SetRequestTimeout(2000);
        return dialog;
    }

    // Lets the requests run until the dialog has a result.
    static int WaitForResult(NewVersion& dialog)
    {
        // A limit of thirty seconds, so that a dialog without a result fails its test and does not
        // hang the whole run. In that case -1 is returned, which matches no expected result.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (dialog.NewVersionCheckResult == -1 && std::chrono::steady_clock::now() < guard) {
            // The answers arrive as events on this thread, so they must be dispatched here;
            // sleeping alone would wait for nothing.
            wxYield();
            wxMilliSleep(2);
        }
        return dialog.NewVersionCheckResult;
    }

    // Version check, the test of the download address, then the modal download.
    int CheckProbeAndDownload(NewVersion& dialog)
    {
        // Result 1 means that a newer version was found, and 3 that its download address answered.
        dialog.CheckLatestVersion();
        EXPECT_EQ(WaitForResult(dialog), 1);
        dialog.ProbeDownloadAddress();
        // If ProbeDownloadAddress left the earlier 1 standing, this wait would end at once and the
        // check would fail, so the probe has to clear or replace the old result.
        EXPECT_EQ(WaitForResult(dialog), 3);
        return dialog.ShowModal();
    }

    bool LogHas(const std::string& line) const
    {
        // Compares whole lines, so the request for "Vardelo50102.zip.sig" does not count as one
        // for "Vardelo50102.zip".
        const std::vector<std::string> log = server->RequestLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // Members are destroyed in reverse order: first the address, then the server, then the key,
    // and the folders last. The folder being served thus outlives its server.
    TempDir data;
    TempDir root;
    TempDir outside;
    Ed25519TestKey signer;
    MessageRecorder messages;
    std::unique_ptr<EnvironmentOverride> key;
    std::unique_ptr<HttpsTestServer> server;
    std::unique_ptr<EnvironmentOverride> address;
};

} // namespace

TEST(NewVersionText, ParsesTheLatestVersion)
{
    // The digits are read from the first line alone, after the equals sign if there is one, with
    // blanks trimmed. An equals sign in the second line has no effect. Anything that is not purely
    // digits gives an empty string, and an empty first line is not made good by digits in the next
    // one.
    const std::pair<wxString, wxString> cases[] = {
        {"Vardelo=50062\nWhat is new: faster", "50062"},
        {"Vardelo=50062\r\nWhat is new: faster", "50062"},
        {"Vardelo = 50062 \t\r\n", "50062"},
        {"50062\nWhat=is new", "50062"},
        {"50062", "50062"},
        {"Vardelo=5.0062\n", ""},
        {"Vardelo=50062x\n", ""},
        {"Vardelo=\n50062", ""},
        {"<html>Not found</html>", ""},
        {"", ""},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(ParseLatestVersion(text), digits) << text;
}

TEST(NewVersionText, ComparesVersionsAsNumbers)
{
    // As text, "6000" would sort after "50101" and "100000" before it; as numbers it is the other
    // way round. A leading zero does not matter: "050102" counts as 50102.
    struct Case {
        const char* latest;
        const char* current;
        bool newer;
    } cases[] = {
        {"50062", "50061", true},  {"50101", "50101", false}, {"50100", "50101", false},
        {"100000", "50101", true}, {"6000", "50101", false},  {"050102", "50101", true},
        {"", "50101", false},      {"50102", "5.0101", false},
    };
    // A current version written with its dot, "5.0101", compares as not newer even against 50102.
    // The caller has to pass bare digits, which is what the dialog keeps in CurrentVersionDigits.
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(c.latest, c.current), c.newer) << c.latest << " " << c.current;
    // The dot goes after the first digit, so 50062 becomes 5.0062 and the zeros are kept.
    EXPECT_EQ(VersionForDisplay("50062"), "5.0062");
    EXPECT_EQ(VersionForDisplay("50102"), "5.0102");
}

TEST(NewVersionText, ExtractsWhatIsNewForTheUsersLanguage)
{
    // Two language blocks separated by an empty line. The English one has two lines, so the test
    // shows that a block runs on to the empty line and does not stop at its first line end.
    const wxString text = "Vardelo=50102\r\nWhat is new: faster search.\r\nBetter dates.\r\n"
                          "\r\nQuoi de neuf : recherche plus rapide.\r\n";
    // CR LF in the text becomes a single LF in the result, and the line end after the last line is
    // dropped.
    EXPECT_EQ(ExtractWhatIsNew(text, "en", "What", "en"),
              "What is new: faster search.\nBetter dates.");
    EXPECT_EQ(ExtractWhatIsNew(text, "fr", "Quoi", "en"), "Quoi de neuf : recherche plus rapide.");
    EXPECT_EQ(ExtractWhatIsNew("Vardelo=50102\n", "en", "What", "en"), "");
    // There is no block that begins with "Was", and the English text is not shown in its place;
    // the result stays empty.
    EXPECT_EQ(ExtractWhatIsNew(text, "de", "Was", "en"), "");
    EXPECT_EQ(ExtractWhatIsNew("Vardelo=50102\nWhat: one line", "en", "What", "en"),
              "What: one line");
}

TEST(NewVersionText, DecodesUtf8ElseLatin1)
{
    EXPECT_EQ(DecodeVersionText("Quoi de neuf : am\xc3\xa9lior\xc3\xa9"),
              wxString::FromUTF8("Quoi de neuf : am\xc3\xa9lior\xc3\xa9"));
    // A lone E9 byte is é in Latin-1 but breaks the rules of UTF-8, so the whole text is read as
    // Latin-1. The result equals the UTF-8 form of the same words.
    EXPECT_EQ(DecodeVersionText("am\xe9lior\xe9"), wxString::FromUTF8("am\xc3\xa9lior\xc3\xa9"));
    EXPECT_EQ(DecodeVersionText(""), "");
    // Bytes beyond U+10FFFF are no UTF-8.
    EXPECT_EQ(DecodeVersionText("a\xF4\x90\x80\x80"), wxString("a\xF4\x90\x80\x80", wxConvISO8859_1));
}

TEST(NewVersionText, AnyLineEndsAndANulLoseNothing)
{
    struct Case {
        const char* what;
        // A std::string because the NUL row holds a zero byte in the middle. That row passes its
        // length, 58, explicitly; without it the text would end after "faster".
        std::string bytes;
    } cases[] = {
        {"LF", "Vardelo=50102\nWhat is new: faster search.\nBetter dates.\n\nQuoi de neuf"},
        {"CR LF", "Vardelo=50102\r\nWhat is new: faster search.\r\nBetter dates.\r\n\r\nQuoi"},
        {"CR", "Vardelo=50102\rWhat is new: faster search.\rBetter dates.\r\rQuoi de neuf"},
        {"NUL", std::string("Vardelo=50102\nWhat is new: faster\0 search.\nBetter dates.\n\n", 58)},
    };
    for (const Case& c : cases) {
        // Decoding brings CR and CR LF to a form the next two functions understand and drops the
        // NUL, so that all four rows give the same version and the same news.
        const wxString text = DecodeVersionText(c.bytes);
        EXPECT_EQ(ParseLatestVersion(text), "50102") << c.what;
        EXPECT_EQ(ExtractWhatIsNew(text, "en", "What", "en"),
                  "What is new: faster search.\nBetter dates.")
            << c.what;
    }
}

TEST(NewVersionText, BuildsOnlyHttpsAddresses)
{
    // Base, program and file are joined with one slash between them, whether or not the base
    // already ends in one.
    EXPECT_EQ(UpdateAddress("https://host/", "Vardelo", "VardeloLatestVersion"),
              "https://host/Vardelo/VardeloLatestVersion");
    EXPECT_EQ(UpdateAddress("https://host/updates", "Vardelo", "Vardelo50102.zip"),
              "https://host/updates/Vardelo/Vardelo50102.zip");
    // Plain http is refused with an empty address, so an empty string is what callers have to test
    // for before they send a request.
    EXPECT_EQ(UpdateAddress("http://host/", "Vardelo", "VardeloLatestVersion"), "");
    EXPECT_EQ(UpdateAddress("", "Vardelo", "VardeloLatestVersion"), "");
    EXPECT_EQ(UpdateAddress("https://", "Vardelo", "VardeloLatestVersion"), "");
}

TEST(NewVersionText, AnAddressWithoutAHostIsRefused)
{
    const char* const hostless[] = {"https:///",   "https:////",     "https:///updates",
                                    "https://:443", "https://user@/", "https://[]/",
                                    " https:/// ", "https://?x",     "https://#top"};
    for (const char* base : hostless)
        EXPECT_EQ(UpdateAddress(base, "Vardelo", "VardeloLatestVersion"), "") << base;
    // Two trailing slashes shrink to one, and the port stays.
    EXPECT_EQ(UpdateAddress("https://h:8443//", "Vardelo", "f"), "https://h:8443/Vardelo/f");
    EXPECT_EQ(UpdateAddress("https://[::1]:8443", "Vardelo", "f"), "https://[::1]:8443/Vardelo/f");
    EXPECT_EQ(UpdateAddress("HTTPS://u@h", "Vardelo", "f"), "HTTPS://u@h/Vardelo/f");
}

TEST(NewVersionFiles, UpdateFolderIsPrivateAndCleanedOfItsOwnFilesOnly)
{
    TempDir data;
    const wxString folder = UpdateFolder(data.Path());
    EXPECT_EQ(folder, data / "Update/");
    ASSERT_TRUE(PrepareUpdateFolder(folder));
    EXPECT_EQ(FileMode(folder), 0700);
    // Opens the existing folder to others, so the next call has to set the mode again and not
    // merely find the folder present.
    chmod(folder.fn_str(), 0755);
    ASSERT_TRUE(PrepareUpdateFolder(folder));
    EXPECT_EQ(FileMode(folder), 0700);

    // The kinds of file an update leaves: the extracted installer, archives of any version number,
    // and temporary downloads.
    const char* const ours[] = {"VardeloInstaller", "Vardelo50102.zip", "Vardelo50101.zip",
                                "download-a1B2c3"};
    // Near misses of those patterns: no digits, a letter among the digits, a shorter "download-"
    // name and another extension. They must survive.
    const char* const others[] = {"notes.txt", "Vardelo.zip", "Vardelo5x.zip", "download-1",
                                  "Vardelo50102.exe"};
    for (const char* name : ours)
        ASSERT_TRUE(WriteTextFile(folder + name, "x"));
    for (const char* name : others)
        ASSERT_TRUE(WriteTextFile(folder + name, "x"));
    // An archive name that would match, but one level up in the data folder, and below it an
    // installer in a sub-folder. Both must stay, since the clean-up covers just the files directly
    // in the update folder.
    ASSERT_TRUE(WriteTextFile(data / "Vardelo50102.zip", "x"));
    ASSERT_TRUE(MakeFolders(folder + "sub"));
    ASSERT_TRUE(WriteTextFile(folder + "sub/VardeloInstaller", "x"));

    RemoveUpdateFiles(data.Path(), "Vardelo", ".zip");
    for (const char* name : ours)
        EXPECT_FALSE(wxFileExists(folder + name)) << name;
    for (const char* name : others)
        EXPECT_TRUE(wxFileExists(folder + name)) << name;
    EXPECT_TRUE(wxFileExists(data / "Vardelo50102.zip"));
    EXPECT_TRUE(wxFileExists(folder + "sub/VardeloInstaller"));

    TempDir empty;
    ASSERT_TRUE(PrepareUpdateFolder(UpdateFolder(empty.Path())));
    ASSERT_TRUE(WriteTextFile(UpdateFolder(empty.Path()) + "VardeloInstaller", "x"));
    RemoveUpdateFiles(empty.Path(), "Vardelo", ".zip");
    // The folder goes as well once the clean-up has emptied it. In the first part it stays,
    // because the other files are still inside.
    EXPECT_FALSE(wxDirExists(UpdateFolder(empty.Path())));
}

TEST(NewVersionFiles, RefusesALinkAsUpdateFolder)
{
    TempDir data;
    TempDir elsewhere;
    // The link points to a real, writable folder, so a refusal can come only from its being a link
    // and not from a failed write.
    ASSERT_EQ(symlink(elsewhere.Path().fn_str(), (data / "Update").fn_str()), 0);
    EXPECT_FALSE(PrepareUpdateFolder(UpdateFolder(data.Path())));
    // Would be deleted as one of the update's own files if the clean-up followed the link.
    ASSERT_TRUE(WriteTextFile(elsewhere / "VardeloInstaller", "x"));
    RemoveUpdateFiles(data.Path(), "Vardelo", ".zip");
    EXPECT_TRUE(wxFileExists(elsewhere / "VardeloInstaller"));
}

TEST_F(NewVersionTest, StartsHiddenWithItsControls)
{
    auto dialog = MakeDialog();
    EXPECT_FALSE(dialog->IsShown());
    // -1 stands for "no result yet", the state WaitForResult waits to see changed.
    EXPECT_EQ(dialog->NewVersionCheckResult, -1);
    // Derived from the arguments of MakeDialog: "5.0101" loses its dot and "en_GB" its region.
    EXPECT_EQ(dialog->CurrentVersionDigits, "50101");
    EXPECT_EQ(dialog->Language, "en");
    EXPECT_EQ(dialog->MessageText->GetId(), wxID_STATIC);
    EXPECT_EQ(dialog->ProgressGauge->GetId(), 10002);
    EXPECT_EQ(dialog->ProgressGauge->GetSize().GetWidth(), 350);
    EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX));
    EXPECT_FALSE(dialog->HasFlag(wxSYSTEM_MENU));
    EXPECT_TRUE(dialog->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(dialog->GetIcon().IsOk());
}

TEST_F(NewVersionTest, DownloadsVerifiesAndRunsTheNewerInstaller)
{
    // Two entries, of which the first is the installer. Its name differs from the fixed name used
    // on disk, which the checks at the end rely on.
    const std::string archive = MakeZip({{"VardeloSetup50102.sh", InstallerScript()},
                                         {"readme.txt", "second entry"}});
    Publish("Vardelo=50102\nWhat is new: faster search.\n", archive);
    StartServer();
    auto dialog = MakeDialog();

    dialog->CheckLatestVersion();
    ASSERT_EQ(WaitForResult(*dialog), 1);
    EXPECT_EQ(dialog->LatestVersion, "50102");
    EXPECT_EQ(dialog->LatestVersionForDisplay, "5.0102");
    EXPECT_EQ(dialog->WhatIsNew, "What is new: faster search.");
    EXPECT_EQ(dialog->DownloadUrl, server->BaseUrl() + "Vardelo/Vardelo50102.zip");
    EXPECT_TRUE(dialog->CanDownload());
    // The version check reads the version text and stops there; the archive is not fetched before
    // the dialog is shown.
    EXPECT_FALSE(LogHas(ArchiveRequest));

    dialog->ProbeDownloadAddress();
    ASSERT_EQ(WaitForResult(*dialog), 3);
    // The probe asks with HEAD, so it learns whether the address answers without transferring the
    // archive.
    EXPECT_TRUE(LogHas("HEAD /Vardelo/Vardelo50102.zip"));
    EXPECT_FALSE(LogHas(ArchiveRequest));

    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_TRUE(messages.Texts().empty());
    // The marker proves that the script ran and that "/SILENT" was its whole command line.
    EXPECT_EQ(ReadWholeFile(Marker()), "/SILENT");
    EXPECT_EQ(dialog->MessageText->GetLabel(), "Downloading version 5.0102");
    EXPECT_EQ(dialog->ProgressGauge->GetValue(), 100);
    const wxString folder = UpdateFolder(data.Path());
    EXPECT_EQ(FileMode(folder), 0700);
    // The installer needs the execute bit to be started; group and others get no access at all.
    EXPECT_EQ(FileMode(folder + "VardeloInstaller"), 0700);
    EXPECT_EQ(ReadWholeFile(folder + "VardeloInstaller"), InstallerScript());
    EXPECT_EQ(ReadWholeFile(folder + "Vardelo50102.zip"), archive);
    // The entry's own name is not used on disk: its content went to VardeloInstaller.
    EXPECT_FALSE(wxFileExists(folder + "VardeloSetup50102.sh"));
    EXPECT_TRUE(LogHas("GET /Vardelo/Vardelo50102.zip.sig"));
}

TEST_F(NewVersionTest, ReadsTheVersionTextQuietly)
{
    // Used for the "not found" row alone, where no version file is written either.
    const std::vector<HttpsRoute> routes = {
        {"/Vardelo/VardeloLatestVersion", 404, {}, "", false},
    };
    struct Case {
        const char* name;
        std::string text; // served as the version text; "" with a route instead
        bool missing;     // the server answers 404
        int result;
        const char* latest;
    } cases[] = {
        {"newer", "Vardelo=50102\n", false, 1, "50102"},
        {"same", "Vardelo=50101\nWhat is new: nothing", false, 2, "50101"},
        {"older", "Vardelo=50100\n", false, 2, "50100"},
        {"crlf", "Vardelo=50102\r\nWhat is new\r\n", false, 1, "50102"},
        {"no equals sign", "50102\nWhat is new", false, 1, "50102"},
        {"not digits", "Vardelo=5.0102\n", false, 0, ""},
        {"oversized", "Vardelo=50102\n" + std::string(70000, 'x'), false, 0, ""},
        {"not found", "", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir served;
        ASSERT_TRUE(MakeFolders(served / "Vardelo"));
        if (!c.missing) {
            ASSERT_TRUE(WriteTextFile(served / "Vardelo/VardeloLatestVersion", c.text));
        }
        // Each row has its own server and address, so the request log compared below holds the
        // requests of this row and no others. The dialog is made after them and is therefore
        // destroyed first.
        HttpsTestServer caseServer(served.Path(), c.missing ? routes : std::vector<HttpsRoute>{});
        EnvironmentOverride url("VARDELO_UPDATE_URL", caseServer.BaseUrl());
        auto dialog = MakeDialog();
        dialog->CheckLatestVersion();
        // 1 is newer, 2 is the same or older, and 0 is a failed or unreadable answer. For the
        // oversized row, the first line alone would give 50102; the 70000 bytes after it make the
        // whole answer count as failed.
        EXPECT_EQ(WaitForResult(*dialog), c.result);
        EXPECT_EQ(dialog->LatestVersion, c.latest);
        // Exactly one request: no second try after a failure and no early look at the archive.
        EXPECT_EQ(caseServer.RequestLog(),
                  (std::vector<std::string>{"GET /Vardelo/VardeloLatestVersion"}));
    }
    // The messages are not cleared between rows, so this covers all of them. A failed check must
    // not disturb the user.
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(NewVersionTest, GivesUpOnAServerThatNeverAnswers)
{
    StartServer({{"/Vardelo/VardeloLatestVersion", 200, {}, "", true}});
    auto dialog = MakeDialog();
    // Shorter than the two seconds set by MakeDialog, and far below the thirty seconds of
    // WaitForResult, so the result comes from the dialog's own timeout.
    dialog->SetRequestTimeout(300);
    dialog->CheckLatestVersion();
    EXPECT_EQ(WaitForResult(*dialog), 0);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(NewVersionTest, RefusesARedirectToPlainHttp)
{
    StartServer({{"/Vardelo/VardeloLatestVersion", 302,
                  {{"Location", "http://127.0.0.1:{port}/Vardelo/Plain"}}, "", false}});
    auto dialog = MakeDialog();
    dialog->CheckLatestVersion();
    // The redirect ends in 0, the same result as a missing file; the log check below then shows
    // that the plain address was not asked for.
    EXPECT_EQ(WaitForResult(*dialog), 0);
    EXPECT_FALSE(LogHas("GET /Vardelo/Plain"));
}

TEST_F(NewVersionTest, MakesNoRequestWithoutAnAddress)
{
    Publish("Vardelo=50102\n", "x");
    // The server runs although the dialog is not given its address, so a request sent there in
    // spite of that would appear in the log.
    StartServer();
    for (const wxString& base : {wxString(""), wxString("http://127.0.0.1/")}) {
        // Takes precedence over the address set by StartServer for the length of one pass.
        EnvironmentOverride url("VARDELO_UPDATE_URL", base);
        auto dialog = MakeDialog();
        dialog->CheckLatestVersion();
        EXPECT_EQ(WaitForResult(*dialog), 0) << base;
    }
    EXPECT_TRUE(server->RequestLog().empty());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(NewVersionTest, RunsNothingFromAnUnusableDownload)
{
    const std::string good = MakeZip({{"setup.sh", InstallerScript()}});
    std::string tampered = good;
    // Flips one bit in the middle and keeps the length, so a comparison of sizes alone would not
    // notice the change.
    tampered[tampered.size() / 2] ^= 0x20;
    const std::string otherSignature = Ed25519TestKey().SignArchive("Vardelo50102.zip", good);
    // An Ed25519 signature has 64 bytes, so 63 are too few. What remains is the beginning of a
    // genuine one.
    const std::string shortSignature = signer.SignArchive("Vardelo50102.zip", good).substr(0, 63);
    // An older archive, rightly signed under its own name, served as the newer version.
    const std::string olderName = signer.SignArchive("Vardelo50101.zip", good);
    // The archive's bytes alone, without its name.
    const std::string bytesOnly = signer.Sign(good);
    struct Case {
        const char* name;
        std::string archive;
        std::string signature; // empty: the archive's own
        const char* message;
    } cases[] = {
        {"signature of another key", good, otherSignature, Unverified},
        {"signature too short", good, shortSignature, Unverified},
        {"archive changed after signing", tampered, signer.SignArchive("Vardelo50102.zip", good),
         Unverified},
        {"older version's archive under the newer name", good, olderName, Unverified},
        {"signature of the bytes without the name", good, bytesOnly, Unverified},
        {"not a zip archive", "this is not an archive", "", Extraction},
        {"archive without entries", MakeZip({}), "", Extraction},
        {"first entry is a folder", MakeZip({{"folder/", ""}, {"setup.sh", InstallerScript()}}),
         "", Extraction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row expects exactly one message, so those of the row before must be gone.
        messages.Clear();
        // Rows without a signature of their own get a valid one for their archive. They pass the
        // verification, so the failure they show comes from the extraction.
        const std::string signature =
            c.signature.empty() ? signer.SignArchive("Vardelo50102.zip", c.archive) : c.signature;
        Publish("Vardelo=50102\n", c.archive, &signature);
        HttpsTestServer caseServer(root.Path());
        EnvironmentOverride url("VARDELO_UPDATE_URL", caseServer.BaseUrl());
        auto dialog = MakeDialog();
        // Version check and probe succeed in every row, because neither looks at the archive's
        // content. The fault shows up within ShowModal.
        EXPECT_EQ(CheckProbeAndDownload(*dialog), wxID_CANCEL);
        EXPECT_EQ(messages.Texts(), (std::vector<wxString>{c.message}));
        EXPECT_FALSE(wxFileExists(Marker()));
        // Nothing was run, and no extracted installer is left that could be started later, not
        // even when the extraction broke off.
        EXPECT_FALSE(wxFileExists(UpdateFolder(data.Path()) + "VardeloInstaller"));
    }
}

TEST_F(NewVersionTest, EndsTheDialogWhenTheDownloadFails)
{
    const std::string archive = MakeZip({{"setup.sh", InstallerScript()}});
    Publish("Vardelo=50102\n", archive);
    struct Case {
        const char* name;
        HttpsRoute route;
    } cases[] = {
        {"archive redirected to plain http",
         {"/Vardelo/Vardelo50102.zip", 302,
          {{"Location", "http://127.0.0.1:{port}/Vardelo/Vardelo50102.zip"}}, "", false}},
        {"archive vanished after the test of its address",
         {"/Vardelo/Vardelo50102.zip", 404, {}, "", false}},
        {"signature missing", {"/Vardelo/Vardelo50102.zip.sig", 404, {}, "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        HttpsTestServer caseServer(root.Path(), {c.route});
        EnvironmentOverride url("VARDELO_UPDATE_URL", caseServer.BaseUrl());
        auto dialog = MakeDialog();
        dialog->CheckLatestVersion();
        ASSERT_EQ(WaitForResult(*dialog), 1);
        // The dialog is shown without the probe in between, since the routes would already upset
        // the probe's HEAD request. The failure thus falls into the download itself.
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_EQ(messages.Texts(), (std::vector<wxString>{NotDownloaded}));
        EXPECT_FALSE(wxFileExists(Marker()));
        // Holds for the missing signature as well: an archive that cannot be verified is not kept,
        // even if its own download succeeded.
        EXPECT_FALSE(wxFileExists(UpdateFolder(data.Path()) + "Vardelo50102.zip"));
    }
}

TEST_F(NewVersionTest, ExtractsAnEscapingFirstEntryUnderTheFixedNameOnly)
{
    const std::string archive = MakeZip({{"../x", InstallerScript()}});
    {
        // Reads the archive back to make sure that it really holds "../x". Had the zip writer
        // changed the name, the test would pass without proving anything.
        wxMemoryInputStream memory(archive.data(), archive.size());
        wxZipInputStream zip(memory);
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        ASSERT_TRUE(entry);
        ASSERT_EQ(entry->GetInternalName(), "../x");
    }
    Publish("Vardelo=50102\n", archive);
    StartServer();
    auto dialog = MakeDialog();
    EXPECT_EQ(CheckProbeAndDownload(*dialog), wxID_OK);
    EXPECT_EQ(ReadWholeFile(Marker()), "/SILENT");
    EXPECT_EQ(ReadWholeFile(UpdateFolder(data.Path()) + "VardeloInstaller"), InstallerScript());
    // "../x" taken literally from the Update folder would land here, one level up; with the dots
    // cut off it would land in Update/x, which is checked next.
    EXPECT_FALSE(wxFileExists(data / "x"));
    EXPECT_FALSE(wxFileExists(data / "Update/x"));
}

TEST_F(NewVersionTest, DownloadsNothingWithoutAKey)
{
    Publish("Vardelo=50102\n", MakeZip({{"setup.sh", InstallerScript()}}));
    StartServer();
    // Reset before the new one is made. In a plain assignment the new override would be built
    // first and the old one destroyed after it, so the old one's clean-up would follow the setting
    // of the empty value.
    key.reset();
    key = std::make_unique<EnvironmentOverride>("VARDELO_UPDATE_KEY", "", true);
    auto dialog = MakeDialog();
    dialog->CheckLatestVersion();
    // The version check does not need the key, so the user can still learn of a newer version.
    // Just the download is ruled out.
    EXPECT_EQ(WaitForResult(*dialog), 1);
    EXPECT_FALSE(dialog->CanDownload());
    // ShowModal ends by itself with a cancel, and the log shows that not even the archive was
    // asked for.
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_FALSE(LogHas(ArchiveRequest));
    EXPECT_FALSE(wxFileExists(Marker()));
}

// A server that sends its bytes steadily but slowly holds the dialog no longer than its limit:
// without the limit this download would finish and install.
TEST_F(NewVersionTest, ADownloadThatTakesTooLongIsAbandoned)
{
    const std::string archive = MakeZip({{"setup.sh", InstallerScript()}});
    Publish("Vardelo=50102\n", archive);
    HttpsRoute slow;
    slow.path = "/Vardelo/Vardelo50102.zip";
    slow.dripSeconds = 0.1;
    // Splits the archive into at most 20 pieces; the added 1 keeps the size above zero. With 300
    // bytes, a piece is 16 bytes and there are 19 of them. At a tenth of a second each, the
    // download takes about two seconds.
    slow.dripChunk = static_cast<int>(archive.size() / 20 + 1);
    StartServer({slow});
    auto dialog = MakeDialog();
    // Half a second, well below those two seconds. The bytes keep coming in all the while, so a
    // timeout on silence would not end this download; the total limit has to.
    dialog->SetDownloadTimeLimit(500);
    EXPECT_EQ(CheckProbeAndDownload(*dialog), wxID_CANCEL);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{NotDownloaded}));
    EXPECT_FALSE(wxFileExists(Marker()));
    EXPECT_FALSE(wxFileExists(UpdateFolder(data.Path()) + "Vardelo50102.zip"));

    // The same download within its limit goes through.
    messages.Clear();
    // No limit is set on this dialog, so the class's own applies, and the same slow server now
    // delivers the whole archive.
    auto patient = MakeDialog();
    EXPECT_EQ(CheckProbeAndDownload(*patient), wxID_OK);
    EXPECT_EQ(ReadWholeFile(Marker()), "/SILENT");
}

TEST_F(NewVersionTest, InterruptStopsTheDownloadAndLeavesNothing)
{
    const std::string archive = MakeZip({{"setup.sh", InstallerScript()}});
    Publish("Vardelo=50102\n", archive);
    HttpsRoute slow;
    slow.path = "/Vardelo/Vardelo50102.zip";
    // Half a second between pieces leaves time for the press to arrive while the transfer is still
    // under way.
    slow.dripSeconds = 0.5;
    StartServer({slow});
    auto dialog = MakeDialog();
    ASSERT_TRUE(dialog->InterruptButton);
    EXPECT_EQ(dialog->InterruptButton->GetId(), NewVersionInterruptId);
    EXPECT_EQ(dialog->InterruptButton->GetLabel(), "Interrupt");
    dialog->CheckLatestVersion();
    ASSERT_EQ(WaitForResult(*dialog), 1);
    dialog->ProbeDownloadAddress();
    ASSERT_EQ(WaitForResult(*dialog), 3);
    // The lambda takes the plain pointer because the unique_ptr cannot be copied into it. The
    // dialog outlives the call, which runs inside ShowModal.
    NewVersion* shown = dialog.get();
    // Pressed once the download runs, as the user would.
    shown->CallAfter([shown] {
        // The event is built by hand and handled at once. CallAfter has queued it before
        // ShowModal, so the modal loop delivers it once it is running.
        wxCommandEvent press(wxEVT_BUTTON, NewVersionInterruptId);
        press.SetEventObject(shown->InterruptButton);
        shown->InterruptButton->GetEventHandler()->ProcessEvent(press);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    // The request must be let go as well; otherwise its late events could still reach a dialog
    // that has already ended.
    EXPECT_FALSE(dialog->Request);
    // An interruption is the user's own wish and brings no message, while a failed download ends
    // with NotDownloaded.
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_FALSE(wxFileExists(Marker()));
    wxArrayString left;
    // The folder may have been removed altogether, which counts as empty too; it is searched just
    // when it exists.
    if (wxDirExists(UpdateFolder(data.Path())))
        wxDir::GetAllFiles(UpdateFolder(data.Path()), &left);
    EXPECT_TRUE(left.empty());
}
