/*
 * Drives the real date dialog through its modal loop and checks which fields, buttons and messages
 * each entry produces. RunModal shows the dialog and runs the given lambda while it is open, so
 * each lambda must press a button that ends it. Input goes in through Data before the dialog runs,
 * and the result is read from Data.DateText and the modal code afterwards. Year, month and day
 * form a chain: a later field is usable once the one before it holds a valid value.
 * MessageRecorder collects the texts the dialog reports, in order.
 */
#include "acquire/FolderDate.h"
#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Types a text into the field one character at a time, each a change of its own.
void TypeKeys(wxTextCtrl* field, const wxString& keys)
{
    // TypeText replaces the whole content, so the field is read again for each character: "201"
    // reaches the dialog as "2", "20" and "201", with a check after each.
    for (wxUniChar c : keys)
        TypeText(field, field->GetValue() + c);
}

TEST(FolderDate, TheYearIsCheckedAtEveryKeystroke)
{
    MessageRecorder messages;
    FolderDate dialog(nullptr, "Folder date");
    const int code = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        EXPECT_FALSE(dialog.MonthField()->IsEnabled());
        EXPECT_FALSE(dialog.UseExistingButton()->IsShown());
        // An unfinished year blocks OK but is not reported, or the user would get a message while
        // still typing.
        TypeKeys(dialog.YearField(), "201");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        EXPECT_FALSE(dialog.MonthField()->IsEnabled());
        EXPECT_TRUE(messages.Texts().empty());
        TypeKeys(dialog.YearField(), "9");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        EXPECT_TRUE(dialog.MonthField()->IsEnabled());
        TypeKeys(dialog.MonthField(), "2");
        EXPECT_TRUE(dialog.DayField()->IsEnabled());
        // The "2" passes as a day and "29" is then refused, because February 2019 has 28 days.
        // That gives the first expected message.
        TypeKeys(dialog.DayField(), "29");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        TypeText(dialog.DayField(), "28");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        // A fifth digit empties and disables what follows.
        TypeKeys(dialog.YearField(), "0");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        EXPECT_TRUE(dialog.MonthField()->IsEmpty());
        EXPECT_FALSE(dialog.DayField()->IsEnabled());
        // 1900 has four digits and still blocks OK, yet it adds nothing to the message list
        // checked at the end.
        TypeText(dialog.YearField(), "1900");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        // 2020 is a leap year, so the same 29 that was refused for 2019 is accepted further down.
        TypeText(dialog.YearField(), "2020");
        TypeText(dialog.MonthField(), "13");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        TypeText(dialog.MonthField(), "2");
        TypeText(dialog.DayField(), "29");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        ClickButton(dialog.OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    // The month was typed as "2" and comes back padded to two digits.
    EXPECT_EQ(dialog.Data.DateText, "2020 02 29");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"29 - Value out of bounds", "20190 - Value out of bounds",
                                     "13 - Value out of bounds"}));
}

TEST(FolderDate, ADayThatTheNewMonthLacksBlocksOk)
{
    MessageRecorder messages;
    FolderDate dialog(nullptr, "Folder date");
    // The preset must be in Data before the dialog runs; month and day are then enabled from the
    // start, without any typing.
    dialog.Data.Year = "2019";
    dialog.Data.Month = "03";
    dialog.Data.Day = "31";
    const int code = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.MonthField()->IsEnabled());
        EXPECT_TRUE(dialog.DayField()->IsEnabled());
        // April has 30 days, so the 31 already in the day field becomes invalid without being
        // touched. It is reported and blocks OK until the day is changed.
        TypeText(dialog.MonthField(), "4");
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        TypeText(dialog.DayField(), "30");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        TypeText(dialog.MonthField(), "x");
        EXPECT_FALSE(dialog.DayField()->IsEnabled());
        EXPECT_TRUE(dialog.DayField()->IsEmpty());
        // An empty month is a valid answer, unlike "x". OK comes back, and the missing month and
        // day are written as 00 in the result.
        TypeText(dialog.MonthField(), "");
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        ClickButton(dialog.OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog.Data.DateText, "2019 00 00");
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"31 - Value out of bounds",
                                                       "Non-numeric character detected"}));
}

TEST(FolderDate, AnExistingFolderCanBeAskedForWhenOffered)
{
    FolderDate dialog(nullptr, "Folder date");
    dialog.Data.UseExistingFolder = true;
    const int code = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.UseExistingButton()->IsShown());
        ClickButton(dialog.UseExistingButton());
    });
    // The extra button ends the dialog with a code of its own, wxID_YES, by which the caller tells
    // it from OK.
    EXPECT_EQ(code, wxID_YES);
    EXPECT_TRUE(dialog.Data.DateText.empty());

    FolderDate ok(nullptr, "Folder date");
    ok.Data.UseExistingFolder = true;
    EXPECT_EQ(RunModal(ok, [&] { ClickButton(ok.OkButton()); }), wxID_OK);
    // The flag is both offer and answer: it goes in as true to show the button, and OK resets it,
    // so true afterwards means that the existing folder was asked for.
    EXPECT_FALSE(ok.Data.UseExistingFolder);
    EXPECT_TRUE(ok.Data.DateText.empty());
}

// Asked for a folder without a date, the dialog says none was found; opened by "Change date"
// on the date the field holds, it does not.
TEST(FolderDate, TheMissingDateIsToldOnlyWhenNoneWasFound)
{
    // The preset year alone decides the case: an empty one stands for no date found, "2008" for a
    // date already held.
    const struct {
        const char* year;
        bool told;
    } cases[] = {{"", true}, {"2008", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        FolderDate dialog(nullptr, "Folder date");
        dialog.Data.Year = c.year;
        RunModal(dialog, [&] {
            EXPECT_EQ(dialog.NoDateNote()->IsShown(), c.told);
            // The dialog is as tall as what it shows: no band is left where the note was.
            ProcessPending();
            // The sizer's minimum covers what is shown at this moment. The height may exceed it by
            // at most 2 pixels and must not fall below it, where content would be cut off.
            const wxSize needed = dialog.GetSizer()->GetMinSize();
            EXPECT_LE(dialog.GetClientSize().GetHeight(), needed.GetHeight() + 2);
            EXPECT_GE(dialog.GetClientSize().GetHeight(), needed.GetHeight());
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
    }
}

} // namespace
