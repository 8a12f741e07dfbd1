/*
 * Drives the target dialog through typed text, check boxes and buttons, and checks the state of
 * OK, the messages raised and the resulting Data.Target. SetUp creates the dialog, pushes its data
 * into the controls and looks the controls up by id; AnswerWith then runs it modally around some
 * actions. The recorder lasts for a whole test, so a loop that counts messages has to clear it for
 * each row.
 */
#include "viewing/SelectTarget.h"

#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

class SelectTargetTest : public ::testing::Test {
public:
    void SetUp() override
    {
        dialog = new SelectTarget;
        ASSERT_TRUE(dialog->Create(nullptr, SelectTarget::DialogId, "Targeted move"));
        SelectTargetDTX data;
        data.LastNumber = "057";
        dialog->Data.CopyFrom(data);
        dialog->TransferDataToWindow();
        number = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(SelectTarget::NumberId));
        before = dynamic_cast<wxCheckBox*>(dialog->FindWindow(SelectTarget::BeforeFirstId));
        after = dynamic_cast<wxCheckBox*>(dialog->FindWindow(SelectTarget::AfterLastId));
        ok = dialog->FindWindow(wxID_OK);
    }
    // The dialog is a heap window released with Destroy instead of delete, because wxWidgets can
    // put off the deletion of a top-level window until its pending events are done.
    void TearDown() override { dialog->Destroy(); }

    // Runs the dialog, doing `actions` and then pressing OK.
    int AnswerWith(std::function<void()> actions)
    {
        return RunModal(*dialog, [this, actions] {
            actions();
            ClickButton(ok);
        });
    }

    MessageRecorder messages;
    SelectTarget* dialog = nullptr;
    // These controls belong to the dialog, so the pointers are valid only until TearDown and are
    // looked up again by each SetUp.
    wxTextCtrl* number = nullptr;
    wxCheckBox* before = nullptr;
    wxCheckBox* after = nullptr;
    wxWindow* ok = nullptr;
};

} // namespace

TEST_F(SelectTargetTest, OpensWithNothingChosenAndOkDisabled)
{
    EXPECT_FALSE(before->GetValue());
    EXPECT_FALSE(after->GetValue());
    EXPECT_TRUE(number->GetValue().empty());
    EXPECT_FALSE(ok->IsEnabled());
}

TEST_F(SelectTargetTest, TypedNumbersAreCheckedOnEveryKeystroke)
{
    struct Case {
        const char* typed;
        bool okEnabled;
        const char* message;
    };
    // The rows share one dialog and their order matters, because the state of OK carries over.
    // "12a" finds OK enabled by "12", while "-" starts from the disabled state left by the empty
    // text.
    const std::vector<Case> cases = {
        {"1", true, nullptr},
        {"12", true, nullptr},
        {"12a", true, "Non-numeric character detected"}, // OK keeps its state
        {"", false, nullptr},
        {"-", false, "Non-numeric character detected"},
        {"-3", false, "Number should not be negative"},
        {"0", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.Clear();
        // One message at most is expected for a row, so "-3" has to arrive as a single change; a
        // lone "-" on the way would record a message too.
        TypeText(number, c.typed);
        EXPECT_EQ(ok->IsEnabled(), c.okEnabled);
        if (c.message) {
            // A wrong count ends the test here, which keeps the [0] reads below off an empty list.
            ASSERT_EQ(messages.Messages().size(), 1u);
            EXPECT_EQ(messages.Messages()[0].text, c.message);
            EXPECT_EQ(messages.Messages()[0].caption, "Message");
        } else {
            EXPECT_TRUE(messages.Messages().empty());
        }
    }
}

TEST_F(SelectTargetTest, AnswersAsChosen)
{
    struct Case {
        const char* name;
        std::function<void(SelectTargetTest&)> actions;
        const char* target;
    };
    // Targets are compared as text: "057" is the LastNumber from SetUp with its leading zero, and
    // "12x" comes back as typed because "12" had already enabled OK. Checking a box overrides
    // typed text, so "12" followed by before first gives "0".
    const std::vector<Case> cases = {
        {"typed number", [](SelectTargetTest& t) { TypeText(t.number, "12"); }, "12"},
        {"typed with a letter", [](SelectTargetTest& t) { TypeText(t.number, "12"); TypeText(t.number, "12x"); }, "12x"},
        {"before first", [](SelectTargetTest& t) { TypeText(t.number, "12"); ClickCheckBox(t.before); }, "0"},
        {"after last", [](SelectTargetTest& t) { ClickCheckBox(t.after); }, "057"},
        {"after last replaces before first", [](SelectTargetTest& t) { ClickCheckBox(t.before); ClickCheckBox(t.after); }, "057"},
        {"unchecked again", [](SelectTargetTest& t) { ClickCheckBox(t.before); ClickCheckBox(t.before); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so that dialog is dropped and a new one built
        // for each row; otherwise a choice would leak into the next. The last one is released by
        // the framework's own TearDown.
        TearDown();
        SetUp();
        EXPECT_EQ(AnswerWith([this, &c] { c.actions(*this); }), wxID_OK);
        EXPECT_EQ(dialog->Data.Target, c.target);
    }
}

TEST_F(SelectTargetTest, CheckingABoxEmptiesTheFieldAndUnchecksTheOther)
{
    TypeText(number, "5");
    ClickCheckBox(after);
    EXPECT_TRUE(number->GetValue().empty());
    // Empty text alone disables OK, so here the checked box is what keeps it enabled.
    EXPECT_TRUE(ok->IsEnabled());
    ClickCheckBox(before);
    EXPECT_FALSE(after->GetValue());
    EXPECT_TRUE(before->GetValue());
}

TEST_F(SelectTargetTest, CancelAndCloseEndWithCancel)
{
    EXPECT_EQ(RunModal(*dialog, [this] { ClickButton(dialog->FindWindow(wxID_CANCEL)); }),
              wxID_CANCEL);
    // The same dialog can run twice because ending a modal run hides it without destroying it.
    // Close on a modal wxDialog counts as Cancel.
    EXPECT_EQ(RunModal(*dialog, [this] { dialog->Close(); }), wxID_CANCEL);
    EXPECT_TRUE(dialog->Data.Target.empty());
}
