// The dialogs that nothing opens: each can be made through the class registry and its
// handlers leave missing controls alone; given controls, they do what their data says.
#include "settings/FileTypes.h"
#include "settings/Information.h"
#include "settings/Loading.h"
#include "settings/SavePicturesInEmail.h"
#include "settings/User.h"
#include "settings/UserSelection.h"
#include "settings/YesNo.h"

#include "support/MessageRecorder.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

wxArrayString Texts(std::initializer_list<const char*> texts)
{
    wxArrayString array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

TEST(DormantDialogs, RegisteredWithTheirDefaultConstructorsAndHarmlessHandlers)
{
    for (const char* name : {"Information", "FileTypes", "Loading", "SavePicturesInEmail", "User",
                             "UserSelection", "YesNo"}) {
        SCOPED_TRACE(name);
        // wxWidgets looks the class up by name and returns null for a name that is not registered,
        // which the next check catches.
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
        ASSERT_NE(object, nullptr);
        auto* dialog = wxDynamicCast(object.get(), wxDialog);
        ASSERT_NE(dialog, nullptr);
        // The default constructor makes no controls, so the data transfer below meets a dialog
        // without any and must still succeed.
        EXPECT_EQ(dialog->GetChildren().GetCount(), 0u);
        EXPECT_TRUE(dialog->TransferDataToWindow());
    }
    FileTypes types;
    wxCommandEvent check(wxEVT_CHECKBOX);
    // Called directly on dialogs that were never created as windows. Returning without a crash is
    // the whole check, here and for the two User handlers below.
    types.OnCheck(check);
    User user;
    wxCommandEvent text(wxEVT_TEXT);
    user.OnEntryText(text);
    user.OnNameSelected(text);
}

TEST(DormantDialogs, DataObjectsCopyMemberByMember)
{
    wxArrayString names = Texts({"Ann"});
    UserDTX user;
    user.Title = "Title";
    user.Prompt = "Prompt";
    user.Names = &names;
    user.EnteredText = "Bob";
    UserDTX copy;
    copy.CopyFrom(user);
    EXPECT_EQ(copy.Title, "Title");
    EXPECT_EQ(copy.Prompt, "Prompt");
    // Compares addresses: the copy points to the same array, so that array must outlive both data
    // objects.
    EXPECT_EQ(copy.Names, &names);
    EXPECT_EQ(copy.EnteredText, "Bob");
    LoadingDTX loading;
    loading.ExpectedSeconds = 130;
    LoadingDTX loadingCopy;
    loadingCopy.CopyFrom(loading);
    EXPECT_EQ(loadingCopy.ExpectedSeconds, 130);
}

TEST(DormantDialogs, FileTypesHandsBackTheCheckedTypesInUpperCase)
{
    // The dialog's data points to these arrays, so they are declared before the dialog and outlive
    // it. `types` is both the input and the place where the result is written.
    wxArrayString types = Texts({"jpg", "NEF", "mov"});
    wxArrayString checked = Texts({"NEF"});
    FileTypes dialog;
    dialog.Create(nullptr, wxID_ANY, "Types");
    auto* column = new wxBoxSizer(wxVERTICAL);
    dialog.SetSizer(column);
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    dialog.CheckSizer = column;
    dialog.OkControl = ok;
    dialog.Data.Types = &types;
    dialog.Data.Checked = &checked;
    const int answer = RunModal(dialog, [&] {
        ASSERT_EQ(dialog.Boxes.size(), 3u);
        EXPECT_EQ(dialog.Boxes[0]->GetId(), FileTypes::FirstCheckBoxId);
        EXPECT_EQ(dialog.Boxes[2]->GetLabel(), "MOV");
        EXPECT_TRUE(dialog.Boxes[1]->GetValue());
        // SetValue sends no event in wxWidgets, so the test sends the checkbox event itself to
        // make the dialog update its OK button.
        dialog.Boxes[1]->SetValue(false);
        wxCommandEvent event(wxEVT_CHECKBOX, dialog.Boxes[1]->GetId());
        dialog.Boxes[1]->ProcessWindowEvent(event);
        EXPECT_FALSE(ok->IsEnabled());
        dialog.Boxes[2]->SetValue(true);
        dialog.Boxes[0]->SetValue(true);
        // The event still carries the id of box 1, which is unchecked. OK is enabled all the same,
        // so its state must follow from the boxes as a group and not from the one named in the
        // event.
        dialog.Boxes[2]->ProcessWindowEvent(event);
        EXPECT_TRUE(ok->IsEnabled());
        ClickButton(ok);
    });
    EXPECT_EQ(answer, wxID_OK);
    // The result keeps the order of the original list, although MOV was checked before JPG, and
    // "jpg" comes back in upper case.
    EXPECT_EQ(types, (Texts({"JPG", "MOV"})));
}

TEST(DormantDialogs, LoadingAnnouncesWholeMinutesAndCountsTicks)
{
    // The number is the whole minutes plus one: 0 and 59 seconds give 1, and 130 seconds give 2 +
    // 1 = 3. The word "minutes" stays plural even for 1.
    EXPECT_EQ(LoadingNoticeText(0), "Patience: The application will be ready in less than 1 minutes.");
    EXPECT_EQ(LoadingNoticeText(59), "Patience: The application will be ready in less than 1 minutes.");
    EXPECT_EQ(LoadingNoticeText(130), "Patience: The application will be ready in less than 3 minutes.");
    Loading dialog;
    dialog.Create(nullptr, wxID_ANY, "Loading");
    dialog.NoticeText = new wxStaticText(&dialog, wxID_ANY, wxString());
    dialog.Gauge = new wxGauge(&dialog, wxID_ANY, 2);
    dialog.Data.ExpectedSeconds = 61;
    dialog.TransferDataToWindow();
    EXPECT_EQ(dialog.NoticeText->GetLabel(), LoadingNoticeText(61));
    EXPECT_TRUE(dialog.Timer.IsRunning());
    EXPECT_EQ(dialog.Timer.GetInterval(), 1000);
    // Stopped so that real ticks cannot mix with the three made by hand below, which keeps the
    // tick count exact.
    dialog.Timer.Stop();
    for (int i = 0; i < 3; ++i) {
        wxTimerEvent tick(dialog.Timer);
        dialog.ProcessWindowEvent(tick);
    }
    EXPECT_EQ(dialog.Ticks, 3);
    // The gauge has a range of 2 and stays there, while Ticks goes on to 3.
    EXPECT_EQ(dialog.Gauge->GetValue(), 2);
}

TEST(DormantDialogs, UserNamesMayNotStartWithAYearNorHoldRefusedCharacters)
{
    // Four digits at the start rule a name out whatever follows, while three do not: "2015 Ann"
    // fails and "201 Ann" passes. A slash, ".." and an empty text are refused too.
    struct Case {
        const char* text;
        bool acceptable;
    } cases[] = {
        {"Ann", true}, {"2015", false}, {"2015 Ann", false}, {"201 Ann", true},
        {"Ann/Bob", false}, {"..", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptableUserName(c.text), c.acceptable) << c.text;

    MessageRecorder messages;
    wxArrayString names = Texts({"Anna", "Bob"});
    User dialog;
    dialog.Create(nullptr, wxID_ANY, "User");
    dialog.NameList = new wxListBox(&dialog, User::NameListId);
    dialog.EntryField = new wxTextCtrl(&dialog, User::EntryFieldId);
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    dialog.OkControl = ok;
    dialog.Data.Names = &names;
    dialog.Data.Title = "Who";
    const int answer = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetTitle(), "Who");
        EXPECT_EQ(dialog.NameList->GetCount(), 2u);
        // Each of the two refused texts disables OK and leaves one message. The messages are
        // compared at the end, in the order of typing.
        TypeText(dialog.EntryField, "2015x");
        EXPECT_FALSE(ok->IsEnabled());
        TypeText(dialog.EntryField, "Ann?");
        EXPECT_FALSE(ok->IsEnabled());
        // Choosing a list entry copies its name into the entry field. It adds no message, as the
        // final list shows.
        ClickListEntry(dialog.NameList, 1);
        EXPECT_EQ(dialog.EntryField->GetValue(), "Bob");
        // Blanks around the name do not make it unacceptable, and they are cut off in the text
        // handed back.
        TypeText(dialog.EntryField, "  Carl  ");
        EXPECT_TRUE(ok->IsEnabled());
        ClickButton(ok);
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(dialog.Data.EnteredText, "Carl");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Name should not start with 4 digits",
                                     "Character '?' is not accepted in captions"}));
}

TEST(DormantDialogs, UserSelectionAndYesNoEndWithTheChosenAnswer)
{
    wxArrayString entries = Texts({"First", "Second", "Third"});
    UserSelection selection;
    selection.Create(nullptr, wxID_ANY, "Choose");
    auto* column = new wxBoxSizer(wxVERTICAL);
    selection.SetSizer(column);
    selection.ButtonSizer = column;
    selection.Data.Entries = &entries;
    const int chosen = RunModal(selection, [&] {
        // An entry's control has the first id plus the entry's index, so adding 2 finds "Third"
        // and ChosenIndex becomes 2.
        wxWindow* third = selection.FindWindow(UserSelection::FirstButtonId + 2);
        ASSERT_NE(third, nullptr);
        // Releasing the mouse on the entry is enough to choose it and end the dialog with OK; no
        // further button is needed.
        ReleaseMouse(third);
    });
    EXPECT_EQ(chosen, wxID_OK);
    EXPECT_EQ(selection.Data.ChosenIndex, 2);

    // The modal result is the answer's distance from the first answer id, so FirstAnswerId + 2
    // returns 2. The No answer returns -1, which cannot be mistaken for an index.
    for (const auto& [id, code] : std::vector<std::pair<int, int>>{
             {YesNo::FirstAnswerId, 0}, {YesNo::FirstAnswerId + 2, 2}, {YesNo::NoAnswerId, -1}}) {
        // A dialog is made anew for each id and gets just the one button under test, so no answer
        // carries over into the next round.
        YesNo question;
        question.Create(nullptr, wxID_ANY, "Question");
        question.MessageText = new wxStaticText(&question, wxID_ANY, wxString());
        auto* button = new wxButton(&question, id, "Answer");
        question.Data.Message = "Really?";
        const int answer = RunModal(question, [&] {
            EXPECT_EQ(question.MessageText->GetLabel(), "Really?");
            ClickButton(button);
        });
        EXPECT_EQ(answer, code);
    }
}

} // namespace
