/*
 * The dialog that renumbers pictures is tested through its fields: it proposes how many digits the
 * numbers need, raises that when the start grows, and disables OK while an entry cannot be used.
 * Open builds a dialog from a selection's position and count, tests then type into the fields and
 * read the OK state and the recorded messages. The highest number decides the digits, with two as
 * the least and six as the most accepted.
 */
#include "maintenance/RenumberPictures.h"

#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

class RenumberPicturesTest : public ::testing::Test {
protected:
    // May be called repeatedly in one test, as any earlier dialog is closed first. Data has to be
    // filled before TransferDataToWindow, which carries it into the fields. Messages are cleared
    // last, so a test sees just those its own typing causes.
    void Open(int firstPosition, int count, const wxString& firstNumber = "01")
    {
        Close();
        dialog = new RenumberPictures;
        ASSERT_TRUE(dialog->Create(nullptr, RenumberPictures::DialogId, "Renumber pictures"));
        RenumberPicturesDTX data;
        data.FirstPosition = firstPosition;
        data.Count = count;
        data.FirstNumber = firstNumber;
        dialog->Data.CopyFrom(data);
        dialog->TransferDataToWindow();
        first = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::FirstNumberId));
        start = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId));
        digits = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId));
        ok = dialog->FindWindow(wxID_OK);
        messages.Clear();
    }
    // The pointer is reset after Destroy, so a second call, such as the one from TearDown, does
    // nothing.
    void Close()
    {
        if (dialog)
            dialog->Destroy();
        dialog = nullptr;
    }
    void TearDown() override { Close(); }

    MessageRecorder messages;
    RenumberPictures* dialog = nullptr;
    wxTextCtrl* first = nullptr;
    wxTextCtrl* start = nullptr;
    wxTextCtrl* digits = nullptr;
    wxWindow* ok = nullptr;
};

} // namespace

TEST(RenumberDigits, Needed)
{
    // The pairs sit on both sides of each power of ten. Below 100 the answer stays 2, and 1000000
    // gives 7, which is more than the dialog accepts.
    const std::vector<std::pair<long, int>> cases = {
        {0, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}, {99999, 5}, {100000, 6}, {999999, 6},
        {1000000, 7}};
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(RenumberDigitsNeeded(number), expected) << number;
}

TEST_F(RenumberPicturesTest, ProposesTheDigitsTheSelectionNeeds)
{
    struct Case {
        int position, count;
        const char* proposal;
    };
    // Position and count together give the highest number: 95 + 5 reaches 100 and needs three
    // digits, though just five pictures are chosen.
    for (const Case& c : std::vector<Case>{{0, 12, "2"}, {95, 5, "3"}, {0, 1200, "4"}}) {
        Open(c.position, c.count, "07");
        EXPECT_EQ(digits->GetValue(), c.proposal);
        EXPECT_EQ(start->GetValue(), "1");
        EXPECT_EQ(first->GetValue(), "07");
        EXPECT_TRUE(ok->IsEnabled());
    }
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(RenumberPicturesTest, AStartThatNeedsMoreDigitsRaisesThemAndHoldsTheLimit)
{
    Open(0, 20);
    // Twenty pictures from 990 end at 1009, so four digits are needed and the proposal of two is
    // raised.
    TypeText(start, "990");
    EXPECT_EQ(digits->GetValue(), "4");
    EXPECT_TRUE(ok->IsEnabled());
    TypeText(digits, "3");
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Not enough digits to proceed"}));
    TypeText(digits, "5");
    EXPECT_TRUE(ok->IsEnabled());
    // A smaller start lowers the limit again, keeping the digits chosen.
    TypeText(start, "1");
    EXPECT_EQ(digits->GetValue(), "5");
    // With the start back at 1 the last number is 20, so two digits are enough again.
    TypeText(digits, "2");
    EXPECT_TRUE(ok->IsEnabled());
}

TEST_F(RenumberPicturesTest, RefusedEntries)
{
    struct Case {
        const char* name;
        int field; // 0 start, 1 digits
        const char* typed;
        // A null message means that the entry is refused silently: an empty field disables OK, but
        // the user may still be typing.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"empty start", 0, "", nullptr},
        {"letter in start", 0, "1a", "Non-numeric character detected"},
        {"negative start", 0, "-4", "Number should not be negative"},
        {"start reaching a million", 0, "999990", "Number of digits is between 2 and 6"},
        {"empty digits", 1, "", nullptr},
        {"too few digits", 1, "1", "Not enough digits to proceed"},
        {"too many digits", 1, "7", "Number of digits is between 2 and 6"},
        {"letter in digits", 1, "x", "Non-numeric character detected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps one refused entry from disabling OK in the next. With
        // 12 pictures a start of 999990 ends at 1000001, which has seven digits.
        Open(0, 12);
        TypeText(c.field == 0 ? start : digits, c.typed);
        EXPECT_FALSE(ok->IsEnabled());
        if (c.message)
            EXPECT_EQ(messages.Texts(), (std::vector<wxString>{c.message}));
        else
            EXPECT_TRUE(messages.Messages().empty());
    }
}

TEST_F(RenumberPicturesTest, OkCopiesStartAndDigits)
{
    Open(0, 30);
    EXPECT_EQ(RunModal(*dialog, [this] {
                  TypeText(start, "5");
                  TypeText(digits, "3");
                  ClickButton(ok);
              }),
              wxID_OK);
    EXPECT_EQ(dialog->Data.Start, "5");
    EXPECT_EQ(dialog->Data.Digits, "3");
    Open(0, 30);
    // This closes the dialog window, which counts as Cancel; it is not the fixture's own Close.
    // Data.Start then stays empty, as nothing is copied without OK.
    EXPECT_EQ(RunModal(*dialog, [this] { dialog->Close(); }), wxID_CANCEL);
    EXPECT_TRUE(dialog->Data.Start.empty());
}
