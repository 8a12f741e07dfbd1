/*
 * Drives the jump dialog through its own fields and buttons, then checks how it ended, what it
 * told the user and what data it left. Both tests go through RunJump, which copies the exit code,
 * messages and data out before the dialog is destroyed.
 */
#include "viewing/JumpToPicture.h"

#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

struct JumpRun {
    int code = 0;
    std::vector<wxString> messages;
    JumpToPictureDTX data;
};

// Opens the dialog with `step`, types into its fields, presses OK and, when OK did not end it,
// Cancel.
JumpRun RunJump(int step, const wxString& target, const wxString* interval = nullptr)
{
    MessageRecorder recorder;
    JumpToPicture dialog(nullptr, JumpToPicture::DialogId, "Jump to picture");
    dialog.Data.Step = step;
    dialog.TransferDataToWindow();
    auto* targetField = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(JumpToPicture::TargetId));
    auto* intervalField = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(JumpToPicture::IntervalId));
    JumpRun run;
    run.code = RunModal(dialog, [&] {
        TypeText(targetField, target);
        // With no interval given, the field keeps what the transfer above put there.
        if (interval)
            TypeText(intervalField, *interval);
        ClickButton(dialog.FindWindow(wxID_OK));
        // A refused entry leaves the modal loop running, and this Cancel ends it; hence
        // wxID_CANCEL in the tests means that OK was refused.
        if (dialog.IsModal())
            ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    run.messages = recorder.Texts();
    run.data = dialog.Data;
    return run;
}

} // namespace

TEST(JumpToPictureTest, ChecksTheTargetAndCarriesTheStep)
{
    struct Case {
        const char* target;
        int code;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"5", wxID_OK, nullptr},
        {"0005", wxID_OK, nullptr},
        {"", wxID_OK, nullptr},
        {"0", wxID_OK, nullptr},
        {"5a", wxID_CANCEL, "Non-numeric character detected"},
        {"-3", wxID_CANCEL, "Number should not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const JumpRun run = RunJump(3, c.target);
        EXPECT_EQ(run.code, c.code);
        if (c.message) {
            // Stops the test here, since indexing an empty list below would be undefined.
            ASSERT_EQ(run.messages.size(), 1u);
            EXPECT_EQ(run.messages[0], c.message);
        } else {
            EXPECT_TRUE(run.messages.empty());
            // The text comes back as typed: "0005" keeps its zeros and an empty target stays
            // empty.
            EXPECT_EQ(run.data.TargetText, c.target);
            EXPECT_EQ(run.data.Step, 3);
        }
    }
}

TEST(JumpToPictureTest, ABrokenIntervalKeepsTheDialogOpen)
{
    const wxString broken = "x";
    const JumpRun run = RunJump(2, "4", &broken);
    EXPECT_EQ(run.code, wxID_CANCEL);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "Non-numeric character detected");
    // The refused "x" leaves the step at the 2 set before opening.
    EXPECT_EQ(run.data.Step, 2);
}
