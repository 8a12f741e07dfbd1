// The panel's side of the new-version check, against the loopback HTTPS server: its polling,
// the offer and what each answer leads to. Modal dialogs are answered by the test.
#define wxTEST_DIALOG_HOOK_CLASS FailingModalHook

#include "PanelFixture.h"
#include "mainpanel/PanelOperation.h"
#include "settings/NewVersion.h"
#include "support/Ed25519TestKey.h"
#include "support/HttpsTestServer.h"
#include "support/MessageRecorder.h"

#include <wx/mstream.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <functional>

namespace {

// Reports an unexpected or missing dialog as a test failure and never shows it.
class FailingModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    // The base class answers from its queue of expected dialogs and returns wxID_NONE when the
    // dialog does not match or none is left. To wxWidgets that value means "show it for real",
    // which would block the run waiting for a user, so it becomes wxID_CANCEL.
    int Enter(wxDialog* dialog) override
    {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

// Copies of what the offer showed. The tests look at them after the check has finished, when the
// dialog itself can no longer be relied on.
struct SeenOffer {
    wxString text;
    wxString caption;
    wxString yes;
    wxString no;
    long style = 0;
};

class ExpectOffer : public wxExpectModalBase<wxMessageDialog, ExpectOffer> {
public:
    // The expectation does not own seen, which must live until the dialog has been answered. It is
    // a pointer because OnInvoked is const and still has to hand results out.
    ExpectOffer(int answer, SeenOffer* seen) : answer_(answer), seen_(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        seen_->text = dialog->GetMessage();
        seen_->caption = dialog->GetTitle();
        seen_->yes = dialog->GetYesLabel();
        seen_->no = dialog->GetNoLabel();
        seen_->style = dialog->GetMessageDialogStyle();
        return answer_;
    }

private:
    int answer_;
    SeenOffer* seen_;
};

// Runs the event loop so that timers fire, until done() holds or 30 seconds have passed. The
// condition is evaluated once more for the result, so it must be free of side effects; false means
// the time ran out.
bool PumpUntil(const std::function<bool()>& done)
{
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < guard) {
        wxYield();
        wxMilliSleep(2);
    }
    return done();
}

// Stands in for the modal loop: starts the download as showing the dialog does and lets it run
// until the dialog has ended itself.
class RunDownload : public wxExpectModalBase<NewVersion, RunDownload> {
protected:
    int OnInvoked(NewVersion* dialog) const override
    {
        // Zero marks "still running": the loop below ends as soon as the dialog sets any other
        // code. After a timeout the zero itself is returned as the answer.
        dialog->SetReturnCode(0);
        dialog->TransferDataToWindow();
        PumpUntil([dialog] { return dialog->GetReturnCode() != 0; });
        return dialog->GetReturnCode();
    }
};

// Counts requests to close instead of carrying them out, so panel_ is still there for the checks
// that follow.
class RecordingPanel : public Vardelo {
public:
    using Vardelo::Vardelo;
    using Vardelo::DestroyOnEvent;
    void DestroyOnEvent(wxCommandEvent&) override { ++closeRequests; }
    int closeRequests = 0;
};

class PanelNewVersionTest : public PanelFixture<RecordingPanel> {
protected:
    void SetUp() override
    {
        PanelFixture<RecordingPanel>::SetUp();
        ASSERT_TRUE(MakeFolders(root / "Vardelo"));
        // The packed script writes its arguments to installed.txt, so the file proves that the
        // installer ran and also with what. It lies in a folder of its own, apart from the served
        // one.
        archive = Zip("#!/bin/sh\nprintf '%s' \"$*\" > '" + (outside / "installed.txt").utf8_string() +
                      "'\n");
        ASSERT_TRUE(WriteTextFile(root / "Vardelo/Vardelo50102.zip", archive));
        ASSERT_TRUE(WriteTextFile(root / "Vardelo/Vardelo50102.zip.sig", signer.SignArchive("Vardelo50102.zip", archive)));
    }

    static std::string Zip(const std::string& script)
    {
        wxMemoryOutputStream memory;
        {
            // The inner scope ends the zip stream before the memory is read; closing it writes the
            // directory without which the archive is incomplete.
            wxZipOutputStream zip(memory);
            zip.PutNextEntry("setup.sh");
            zip.Write(script.data(), script.size());
            zip.Close();
        }
        std::string bytes(memory.GetLength(), '\0');
        memory.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }

    // Publishes a version text and starts a fresh server, so the request log begins empty. It may
    // be called repeatedly within a test.
    void Serve(const std::string& versionText, bool withKey = true)
    {
        ASSERT_TRUE(WriteTextFile(root / "Vardelo/VardeloLatestVersion", versionText));
        // Each override restores what it found, so the old ones go first.
        key.reset();
        address.reset();
        server.reset();
        server = std::make_unique<HttpsTestServer>(root.Path());
        ASSERT_TRUE(server->IsRunning());
        // The address comes from the running server, so this can only follow its start.
        address = std::make_unique<EnvironmentOverride>("VARDELO_UPDATE_URL", server->BaseUrl());
        key = std::make_unique<EnvironmentOverride>("VARDELO_UPDATE_KEY",
                                                    signer.PublicKeyBase64(), !withKey);
    }

    // Runs one check to its end, which is when the timer has stopped. Dialogs opened by a timer
    // tick are answered inside wxYield, so the condition is looked at again only after that tick's
    // handler has returned.
    void StartAndPoll()
    {
        panel_->StartNewVersionCheck();
        ASSERT_TRUE(panel_->NewVersionDialog);
        EXPECT_TRUE(panel_->NewVersionTimer.IsRunning());
        EXPECT_EQ(panel_->NewVersionTimer.GetInterval(), 50);
        EXPECT_TRUE(PumpUntil([this] { return !panel_->NewVersionTimer.IsRunning(); }));
    }

    std::vector<std::string> Log() const { return server->RequestLog(); }
    bool Installed() const { return wxFileExists(outside / "installed.txt"); }

    // Members are destroyed in reverse order: the overrides are undone first, then the server
    // goes, and the folder it serves is removed last.
    TempDir root;
    TempDir outside;
    Ed25519TestKey signer;
    std::string archive;
    MessageRecorder messages;
    std::unique_ptr<HttpsTestServer> server;
    std::unique_ptr<EnvironmentOverride> address;
    std::unique_ptr<EnvironmentOverride> key;
};

const std::vector<std::string> VersionOnly = {"GET /Vardelo/VardeloLatestVersion"};
const std::vector<std::string> VersionAndProbe = {"GET /Vardelo/VardeloLatestVersion",
                                                  "HEAD /Vardelo/Vardelo50102.zip"};

} // namespace

TEST_F(PanelNewVersionTest, OffersTheNewerVersionAndClosesAfterItsInstaller)
{
    Serve("Vardelo=50102\nWhat is new: faster search.\n");
    SeenOffer seen;
    // Expectations are met in order, and one left over is a failure too: the offer must come
    // first, then the download dialog.
    wxTEST_DIALOG(StartAndPoll(), ExpectOffer(wxID_YES, &seen), RunDownload());
    // 50102 is shown as 5.0102, and the text after the first line follows the blank line without
    // its final newline.
    EXPECT_EQ(seen.text,
              "You are using version 5.0101 of Vardelo. Version 5.0102 is available\n\n"
              "What is new: faster search.");
    EXPECT_EQ(seen.caption, "New version");
    EXPECT_EQ(seen.yes, "Download");
    EXPECT_EQ(seen.no, "Not now");
    EXPECT_TRUE(seen.style & wxYES_NO);
    EXPECT_EQ(ReadWholeFile(outside / "installed.txt"), "/SILENT");
    EXPECT_EQ(panel_->closeRequests, 1);
    EXPECT_TRUE(messages.Texts().empty());
    const std::vector<std::string> all = {
        "GET /Vardelo/VardeloLatestVersion", "HEAD /Vardelo/Vardelo50102.zip",
        "GET /Vardelo/Vardelo50102.zip", "GET /Vardelo/Vardelo50102.zip.sig"};
    // The whole log is compared, so an extra, repeated or reordered request fails as well.
    EXPECT_EQ(Log(), all);
}

TEST_F(PanelNewVersionTest, NotNowLeavesEverythingAsItWas)
{
    Serve("Vardelo=50102\n");
    SeenOffer seen;
    wxTEST_DIALOG(StartAndPoll(), ExpectOffer(wxID_NO, &seen));
    // With no text after the version line, the message ends in the blank line.
    EXPECT_EQ(seen.text, "You are using version 5.0101 of Vardelo. Version 5.0102 is available\n\n");
    EXPECT_EQ(Log(), VersionAndProbe);
    EXPECT_FALSE(Installed());
    EXPECT_EQ(panel_->closeRequests, 0);
}

TEST_F(PanelNewVersionTest, StaysOpenWhenTheInstallerCouldNotBeUsed)
{
    // Replaces the good signature from SetUp. The 64 bytes are as long as an Ed25519 signature but
    // do not match the archive.
    ASSERT_TRUE(WriteTextFile(root / "Vardelo/Vardelo50102.zip.sig", std::string(64, 'x')));
    Serve("Vardelo=50102\n");
    SeenOffer seen;
    wxTEST_DIALOG(StartAndPoll(), ExpectOffer(wxID_YES, &seen), RunDownload());
    EXPECT_FALSE(Installed());
    EXPECT_EQ(panel_->closeRequests, 0);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(PanelNewVersionTest, WithoutAKeyOnlyTellsOfTheNewVersion)
{
    Serve("Vardelo=50102\n", false);
    SeenOffer seen;
    // Without a key there is nothing to choose, so the box is answered with OK and no HEAD request
    // for the archive is made.
    wxTEST_DIALOG(StartAndPoll(), ExpectOffer(wxID_OK, &seen));
    EXPECT_TRUE(seen.text.StartsWith("You are using version 5.0101 of Vardelo. Version 5.0102"));
    EXPECT_FALSE(seen.style & wxYES_NO);
    EXPECT_EQ(Log(), VersionOnly);
    EXPECT_EQ(panel_->closeRequests, 0);
}

TEST_F(PanelNewVersionTest, StaysQuietWhenNothingIsNewOrNothingAnswers)
{
    // The running version is 50101, so these are an equal one, an older one and a text without a
    // version.
    const std::string texts[] = {"Vardelo=50101\n", "Vardelo=50100\n", "garbage"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Serve(text);
        {
            // With no expectations queued, any dialog is a failure.
            FailingModalHook noDialog(__FILE__, __LINE__);
            StartAndPoll();
        }
        EXPECT_EQ(Log(), VersionOnly);
        EXPECT_TRUE(panel_->NewVersionDialog->NewVersionCheckResult == 0 ||
                    panel_->NewVersionDialog->NewVersionCheckResult == 2);
        // StartNewVersionCheck does nothing while a dialog exists, so the next round needs it
        // gone. The timer has stopped by now, so no tick can reach the deleted dialog.
        delete panel_->NewVersionDialog;
        panel_->NewVersionDialog = nullptr;
    }
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(PanelNewVersionTest, MakesNoRequestWithoutAnAddress)
{
    Serve("Vardelo=50102\n");
    // The server keeps running so that its empty log means something. The old override goes first,
    // since undoing it later would overwrite the new one.
    address.reset();
    EnvironmentOverride none("VARDELO_UPDATE_URL", "", true);
    {
        FailingModalHook noDialog(__FILE__, __LINE__);
        StartAndPoll();
    }
    EXPECT_EQ(panel_->NewVersionDialog->NewVersionCheckResult, 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PanelNewVersionTest, ChecksOncePerStart)
{
    Serve("Vardelo=50101\n");
    {
        FailingModalHook noDialog(__FILE__, __LINE__);
        StartAndPoll();
    }
    NewVersion* first = panel_->NewVersionDialog;
    // The second call must neither replace the dialog nor start the timer again.
    panel_->StartNewVersionCheck();
    EXPECT_EQ(panel_->NewVersionDialog, first);
    EXPECT_FALSE(panel_->NewVersionTimer.IsRunning());
    EXPECT_EQ(Log(), VersionOnly);
}

TEST_F(PanelNewVersionTest, TheOfferWaitsUntilThePanelsOperationHasEnded)
{
    Serve("Vardelo=50102\n");
    {
        PanelOperation reading(*panel_);
        panel_->StartNewVersionCheck();
        ASSERT_TRUE(PumpUntil([this] { return panel_->NewVersionDialog->NewVersionCheckResult == 1; }));
        FailingModalHook noDialog(__FILE__, __LINE__);
        // Ticks are delivered by hand, so the test is certain that the handler ran during the
        // operation. Each must leave the result at 1 and the timer running, or the offer would be
        // lost.
        wxTimerEvent tick(panel_->NewVersionTimer);
        for (int i = 0; i < 3; ++i)
            panel_->ShowNewVersionMessage(tick);
        EXPECT_TRUE(panel_->NewVersionTimer.IsRunning());
        EXPECT_EQ(panel_->NewVersionDialog->NewVersionCheckResult, 1);
    }
    SeenOffer seen;
    // The operation ended with the scope above. No new check is started: the timer that kept
    // running brings up the offer, and the log shows that waiting repeated no request.
    wxTEST_DIALOG(EXPECT_TRUE(PumpUntil([this] { return !panel_->NewVersionTimer.IsRunning(); })),
                  ExpectOffer(wxID_NO, &seen));
    EXPECT_TRUE(seen.text.StartsWith("You are using version 5.0101 of Vardelo. Version 5.0102"));
    EXPECT_EQ(Log(), VersionAndProbe);
}
