/*
 * Drives the settings dialog as a user would and compares the data it hands back with what its
 * controls were left showing. Most tests follow one path: starting data is copied into the
 * dialog's Data, the dialog runs modally, a callback works the controls and ends it with OK or
 * Cancel, and Data is read afterwards. Folder and program pickers are replaced by queued answers,
 * except where the real folder browser is the subject. One test skips the modal run and calls the
 * two transfer methods directly, so that each settings value can be followed into its control and
 * back out.
 */
#include "settings/EmailClient.h"
#include "settings/Settings.h"

#include "base/SettingsFile.h"

#include "support/FolderChooserDriver.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/ToolkitCriticals.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <functional>

namespace {

wxArrayString Texts(std::initializer_list<const char*> texts)
{
    wxArrayString array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

// Settings with its two pickers overridden, so that a click on a folder or program button gets its
// answer at once and no chooser has to be worked. The rest of the dialog is the real one.
class ScriptedSettings : public Settings {
public:
    using Settings::Settings;
    wxString AskFolder(const wxString&, const wxString&, bool) override { return Next(); }
    wxString AskProgramFile(const wxString&) override { return Next(); }
    // One queue serves both kinds of picker, so answers must be listed in the order in which the
    // buttons are clicked.
    std::deque<wxString> answers;

private:
    // An exhausted queue gives an empty string, which is how a cancelled picker looks to the
    // dialog. A test that queues nothing therefore tests cancelling.
    wxString Next()
    {
        if (answers.empty())
            return wxString();
        const wxString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The common starting point, which tests alter one or two values at a time. Several expectations
// are written against these very values, such as the size 20 between the limits 14 and 50 and the
// interval of 3000, so a change here can break tests far below.
SettingsDTX StartingData()
{
    SettingsDTX data;
    data.Values.BaseMasterFolder = "/photos/";
    data.Values.RemoteMasterFolder = "";
    data.Values.AutoRotatePictures = true;
    data.Values.KeepOriginalPictures = true;
    data.Values.ShowFolder = true;
    data.Values.ShowDate = false;
    data.Values.SuperposeCaption = true;
    data.Values.SuperposedPictureDate = false;
    data.Values.GenerateDate = true;
    data.CaptionFontSizeMin = 14;
    data.CaptionFontSizeMax = 50;
    data.Values.SuperposedCaptionFontSize = 20;
    data.Values.SuperposedCaptionColor = wxColour(255, 0, 0);
    data.Values.ScrollSpeed = 10;
    data.Values.SlideInterval = 3000;
    data.Values.FontSize = 11;
    data.Values.PrefixMode = true;
    data.Values.GlobalNameCorrectionEnabled = false;
    // The command that is stored and the name that is displayed are separate fields. The same
    // holds for the editors, so a test that changes one of them usually has to set both.
    data.Values.EmailClientCommand = "thunderbird";
    data.EmailClientName = "Thunderbird";
    data.Values.JpgEditor = "/usr/bin/gimp";
    data.JpgEditorName = "gimp";
    data.Values.RawType = "";
    data.CollectionFileTypes = Texts({});
    data.GlobalFont = wxFont(wxFontInfo(11));
    data.CaptionFont = wxFont(wxFontInfo(20).Bold());
    return data;
}

// Setting a check box from code raises no event, so the handlers that enable or clear other boxes
// would not run. The event is therefore built and sent by hand after the new value is in place,
// with the value in its int as well, where a handler asking the event for the state looks.
void Check(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value);
    box->ProcessWindowEvent(event);
}

// As with the check boxes, choosing from code is silent and the event must follow. Setting one
// button of a group also releases the one chosen before it, so no second call is needed.
void Choose(wxRadioButton* button)
{
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Moves the slider before sending the event, so a handler finds the same value in both. Positions
// count in thousands of the stored interval: position 5 comes back as a SlideInterval of 5000.
void Slide(wxSlider* slider, int value)
{
    slider->SetValue(value);
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetEventObject(slider);
    event.SetInt(value);
    slider->ProcessWindowEvent(event);
}

// One trip through the dialog. The name marks a failure in the output, since all the cases share
// one loop.
struct RoundTrip {
    const char* name;
    // Runs on the starting data before the dialog has seen it.
    std::function<void(SettingsDTX&)> prepare;
    // Runs while the dialog is modal and its controls are filled. The loop clicks OK afterwards,
    // so a case must leave the dialog open.
    std::function<void(ScriptedSettings&)> act;
    // Receives the dialog's Data after OK, not the data that was prepared.
    std::function<void(const SettingsDTX&)> expect;
};

TEST(SettingsDialog, ValuesGoInAndComeBackAsTheUserLeftThem)
{
    MessageRecorder messages;
    const RoundTrip cases[] = {
        {"unchanged", [](SettingsDTX&) {}, [](ScriptedSettings&) {},
         [](const SettingsDTX& d) {
             EXPECT_EQ(d.Values.BaseMasterFolder, "/photos/");
             EXPECT_EQ(d.Values.RemoteMasterFolder, "");
             EXPECT_EQ(d.Values.EmailClientCommand, "thunderbird");
             EXPECT_EQ(d.EmailClientName, "Thunderbird");
             EXPECT_TRUE(d.Values.GenerateDate);
             EXPECT_EQ(d.Values.SlideInterval, 3000);
             EXPECT_EQ(d.Values.FontSize, 11);
             EXPECT_TRUE(d.Values.KeepOriginalPictures);
         }},
        {"trailing separator added to the chosen folders",
         [](SettingsDTX&) {},
         [](ScriptedSettings& s) {
             // The first answer lacks the closing separator and must gain one; the second has it
             // already and must not get another.
             s.answers = {"/other/photos", "/mnt/nas/photos/"};
             ClickButton(s.BaseMasterFolderButton);
             ClickButton(s.RemoteMasterFolderButton);
         },
         [](const SettingsDTX& d) {
             EXPECT_EQ(d.Values.BaseMasterFolder, "/other/photos/");
             EXPECT_EQ(d.Values.RemoteMasterFolder, "/mnt/nas/photos/");
         }},
        {"cancelled folder picker keeps the folder",
         [](SettingsDTX&) {},
         [](ScriptedSettings& s) { ClickButton(s.BaseMasterFolderButton); },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.BaseMasterFolder, "/photos/"); }},
        {"three-letter file types offered as RAW types",
         [](SettingsDTX& d) { d.CollectionFileTypes = Texts({"JPG", "NEF", "MPEG", "CR2"}); },
         [](ScriptedSettings& s) {
             // MPEG drops out for its four letters and the others keep their order, so entry 1 of
             // the list is NEF.
             ASSERT_EQ(s.RawTypeList->GetStrings(), (Texts({"JPG", "NEF", "CR2"})));
             ClickListEntry(s.RawTypeList, 1);
         },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.RawType, "NEF"); }},
        {"unchecking auto-rotation unchecks and disables keeping originals",
         [](SettingsDTX&) {},
         [](ScriptedSettings& s) {
             // Clearing auto-rotation clears the dependent box too. Checking it again only enables
             // that box and does not bring its check back, which is why the data ends with
             // rotation on and originals off.
             Check(s.AutoRotateBox, false);
             EXPECT_FALSE(s.KeepOriginalsBox->GetValue());
             EXPECT_FALSE(s.KeepOriginalsBox->IsEnabled());
             Check(s.AutoRotateBox, true);
             EXPECT_TRUE(s.KeepOriginalsBox->IsEnabled());
             EXPECT_FALSE(s.KeepOriginalsBox->GetValue());
         },
         [](const SettingsDTX& d) {
             EXPECT_TRUE(d.Values.AutoRotatePictures);
             EXPECT_FALSE(d.Values.KeepOriginalPictures);
         }},
        {"a disabled picture-date box keeps its check",
         [](SettingsDTX& d) {
             d.Values.SuperposeCaption = false;
             d.Values.SuperposedPictureDate = true;
         },
         [](ScriptedSettings& s) {
             // Being disabled must not count as being unchecked: the stored choice is shown in
             // grey and given back, ready for when captions are superposed again.
             EXPECT_TRUE(s.PictureDateBox->GetValue());
             EXPECT_FALSE(s.PictureDateBox->IsEnabled());
         },
         [](const SettingsDTX& d) {
             EXPECT_FALSE(d.Values.SuperposeCaption);
             EXPECT_TRUE(d.Values.SuperposedPictureDate);
         }},
        {"caption size stops at its smallest",
         [](SettingsDTX& d) { d.Values.SuperposedCaptionFontSize = 14; },
         [](ScriptedSettings& s) {
             // The size starts at the minimum of 14, so the click on the disabled minus must do
             // nothing. Plus then gives 15; had the first click counted, 13 and then 14 would have
             // come out.
             EXPECT_FALSE(s.CaptionSizeMinus->IsEnabled());
             ClickButton(s.CaptionSizeMinus);
             ClickButton(s.CaptionSizePlus);
             EXPECT_TRUE(s.CaptionSizeMinus->IsEnabled());
         },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.SuperposedCaptionFontSize, 15); }},
        {"caption size stops at its largest",
         [](SettingsDTX& d) { d.Values.SuperposedCaptionFontSize = 50; },
         [](ScriptedSettings& s) {
             // The mirror of the case above: 50 is the maximum, the click on plus is lost, and
             // minus gives 49. Leaving the limit must also enable plus again.
             EXPECT_FALSE(s.CaptionSizePlus->IsEnabled());
             ClickButton(s.CaptionSizePlus);
             ClickButton(s.CaptionSizeMinus);
             EXPECT_TRUE(s.CaptionSizePlus->IsEnabled());
         },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.SuperposedCaptionFontSize, 49); }},
        {"the global font size does not go below its floor",
         [](SettingsDTX& d) { d.Values.FontSize = 7; },
         [](ScriptedSettings& s) {
             // The first click goes from 7 to the floor of 6 and disables the button; the second
             // must change nothing.
             ClickButton(s.GlobalSizeMinus);
             EXPECT_EQ(s.GlobalSizeText->GetValue(), "6");
             EXPECT_FALSE(s.GlobalSizeMinus->IsEnabled());
             ClickButton(s.GlobalSizeMinus);
             EXPECT_EQ(s.GlobalSizeText->GetValue(), "6");
         },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.FontSize, SmallestGlobalFontSize); }},
        {"a stored font size below the floor is raised to it",
         [](SettingsDTX& d) { d.Values.FontSize = 2; },
         [](ScriptedSettings& s) { EXPECT_EQ(s.GlobalSizeText->GetValue(), "6"); },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.FontSize, 6); }},
        {"scroll speed stays at 0 or more",
         [](SettingsDTX& d) { d.Values.ScrollSpeed = 1; },
         [](ScriptedSettings& s) {
             // The first click takes the speed from 1 to 0, and the second must not carry it on to
             // -1.
             ClickButton(s.ScrollSpeedMinus);
             ClickButton(s.ScrollSpeedMinus);
             EXPECT_EQ(s.ScrollSpeedText->GetValue(), "0");
         },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.ScrollSpeed, 0); }},
        {"slider interval", [](SettingsDTX&) {},
         [](ScriptedSettings& s) { Slide(s.IntervalSlider, 5); },
         [](const SettingsDTX& d) { EXPECT_EQ(d.Values.SlideInterval, 5000); }},
        {"right click erases the mail program and an editor",
         [](SettingsDTX&) {},
         [](ScriptedSettings& s) {
             // The true asks for the right button. Erasing must clear the command together with
             // its displayed name, or the dialog would go on naming a program that is no longer
             // set. The base folder is checked as well, to show that the erasing stays with the
             // fields that were clicked.
             ReleaseMouse(s.EmailProgramButton, true);
             ReleaseMouse(s.JpgEditorButton, true);
             EXPECT_TRUE(s.EmailProgramText->IsEmpty());
         },
         [](const SettingsDTX& d) {
             EXPECT_EQ(d.Values.EmailClientCommand, "");
             EXPECT_EQ(d.EmailClientName, "");
             EXPECT_EQ(d.Values.JpgEditor, "");
             EXPECT_EQ(d.JpgEditorName, "");
             EXPECT_EQ(d.Values.BaseMasterFolder, "/photos/");
         }},
        {"an editor picked by file is shown by its name",
         [](SettingsDTX&) {},
         [](ScriptedSettings& s) {
             // The displayed name is the file name without its folder and extension, while the
             // full path is what gets stored.
             s.answers = {"/opt/tools/PhotoTool.bin"};
             ClickButton(s.JpgEditorButton);
             EXPECT_EQ(s.JpgEditorText->GetValue(), "PhotoTool");
         },
         [](const SettingsDTX& d) {
             EXPECT_EQ(d.Values.JpgEditor, "/opt/tools/PhotoTool.bin");
             EXPECT_EQ(d.JpgEditorName, "PhotoTool");
         }},
        {"caption mode and name correction by their radio buttons",
         [](SettingsDTX& d) { d.Values.GlobalNameCorrectionEnabled = true; },
         [](ScriptedSettings& s) {
             // The two buttons mirror one flag, so both are read before the choice is changed.
             // Choosing postfix is expected to turn PrefixMode off, which the starting data has
             // on.
             EXPECT_TRUE(s.NameCorrectionEnable->GetValue());
             EXPECT_FALSE(s.NameCorrectionDisable->GetValue());
             Choose(s.PostfixButton);
             Choose(s.NameCorrectionDisable);
         },
         [](const SettingsDTX& d) {
             EXPECT_FALSE(d.Values.PrefixMode);
             EXPECT_FALSE(d.Values.GlobalNameCorrectionEnabled);
         }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh data and a fresh dialog, so no case can depend on what an earlier
        // one left behind.
        SettingsDTX data = StartingData();
        c.prepare(data);
        ScriptedSettings dialog(nullptr, "Vardelo Settings");
        EXPECT_EQ(dialog.GetId(), Settings::DialogId);
        // The data must be in place before the modal run, because the controls are filled from it
        // when the dialog opens.
        dialog.Data.CopyFrom(data);
        const int answer = RunModal(dialog, [&] {
            c.act(dialog);
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        EXPECT_EQ(answer, wxID_OK);
        c.expect(dialog.Data);
    }
}

TEST(SettingsDialog, ButtonLabelsFollowTheBaseFolderAndARawEditorAsksForTheType)
{
    MessageRecorder messages;
    // An empty base folder stands for a first start, where the button offers to define a folder
    // and not to change one.
    for (const wxString& base : {wxString(), wxString("/photos/")}) {
        SettingsDTX data = StartingData();
        data.Values.BaseMasterFolder = base;
        ScriptedSettings dialog(nullptr, "Vardelo Settings");
        dialog.Data.CopyFrom(data);
        // RawType is empty in the starting data, so choosing a RAW editor must bring up the
        // message about the missing type. The queued path keeps this from being a cancelled pick.
        dialog.answers = {"/usr/bin/rawtherapee"};
        RunModal(dialog, [&] {
            EXPECT_EQ(dialog.BaseMasterFolderButton->GetLabel(),
                      base.empty() ? "Define the Base Master folder"
                                   : "Change the Current Master folder");
            EXPECT_EQ(dialog.BaseMasterFolderText->GetValue(), base);
            ClickButton(dialog.RawEditorButton);
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    }
    // One message for each of the two dialogs. The count is asserted, not just expected, because
    // the next line reads the first element.
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("To use this application, RAW type"));
}

// The RAW types are all in sight, three of them without a scroll bar, and opening the dialog
// gives the toolkit nothing to complain about.
TEST(SettingsDialog, TheRawTypesAreShownWholeWithoutToolkitComplaints)
{
    // Three types test the height of the list, and none tests that an empty list upsets nothing
    // either.
    for (const wxArrayString& types : {Texts({"NEF", "CR2", "ORF"}), Texts({})}) {
        SCOPED_TRACE(types.size());
        // Created before the dialog, so that complaints raised while the dialog is being built are
        // caught too.
        const ToolkitCriticals criticals;
        SettingsDTX data = StartingData();
        data.CollectionFileTypes = types;
        ScriptedSettings dialog(nullptr, "Vardelo Settings");
        dialog.Data.CopyFrom(data);
        RunModal(dialog, [&] {
            // The list has no usable height until the toolkit has laid it out, and the entries per
            // page are computed from that height. The wait is bounded, so a list that never gets a
            // size fails the test and does not hang it.
            RunToolkitUntil([&] { return dialog.RawTypeList->GetSize().y > 0; }, 500);
            ProcessPending();
            EXPECT_EQ(dialog.RawTypeList->GetCount(), types.size());
            if (!types.empty()) {
                EXPECT_GE(dialog.RawTypeList->GetCountPerPage(), 3);
            }
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(criticals.Messages().empty()) << criticals.Messages().front();
    }
}

// Answers the mail program choice with a program, or cancels it.
class AnswerEmailClient : public wxExpectModalBase<EmailClient, AnswerEmailClient> {
public:
    // An empty command means cancel, whatever name comes with it.
    AnswerEmailClient(const wxString& command, const wxString& name)
        : command_(command), name_(name)
    {
    }

protected:
    // Called in place of showing the dialog; its result is what the caller gets from ShowModal.
    // The fields have to be filled here, since no user will do it before the caller reads them.
    int OnInvoked(EmailClient* dialog) const override
    {
        if (command_.empty())
            return wxID_CANCEL;
        dialog->Data.CommandLine = command_;
        dialog->Data.DisplayName = name_;
        return wxID_OK;
    }

private:
    wxString command_, name_;
};

TEST(SettingsDialog, MailProgramChoiceReplacesTheProgramOnlyOnOk)
{
    // The cancelled pass still carries the name Evolution, and neither the command nor the name
    // may change. On OK both must change together.
    for (const bool chosen : {false, true}) {
        ScriptedSettings dialog(nullptr, "Vardelo Settings");
        dialog.Data.CopyFrom(StartingData());
        RunModal(dialog, [&] {
            // The expectation holds for this one click only, and the test fails if the click opens
            // no such dialog.
            wxTEST_DIALOG(ClickButton(dialog.EmailProgramButton),
                          AnswerEmailClient(chosen ? "evolution" : "", "Evolution"));
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        EXPECT_EQ(dialog.Data.Values.EmailClientCommand, chosen ? "evolution" : "thunderbird");
        EXPECT_EQ(dialog.Data.EmailClientName, chosen ? "Evolution" : "Thunderbird");
    }
}

TEST(SettingsDialog, ControlCharactersAreRefusedWhereTheyEnter)
{
    // Five refusals are expected to carry this same text, whether the value came from a picker or
    // was typed.
    const wxString refused = "A line break or another control character cannot be kept in the "
                             "settings: choose a folder or program whose name holds none";
    MessageRecorder messages;
    ScriptedSettings dialog(nullptr, "Vardelo Settings");
    dialog.Data.CopyFrom(StartingData());
    // Lives outside the callback because it is set during the modal run and checked after it.
    bool stayedOpen = false;
    const int answer = RunModal(dialog, [&] {
        // One control character for each button in click order: line feed, carriage return, delete
        // and tab. Delete matters because it lies above the printable characters, where a test for
        // codes below the space would miss it.
        dialog.answers = {"/photos\nnew", "/mnt/nas\r", "/usr/bin/ed\x7f", "/usr/bin/raw\tx"};
        ClickButton(dialog.BaseMasterFolderButton);
        ClickButton(dialog.RemoteMasterFolderButton);
        ClickButton(dialog.JpgEditorButton);
        ClickButton(dialog.RawEditorButton);
        // A refused pick must leave the old value standing, not an empty field or a cleaned-up
        // path.
        EXPECT_EQ(dialog.BaseMasterFolderText->GetValue(), "/photos/");
        EXPECT_EQ(dialog.RemoteMasterFolderText->GetValue(), "");
        EXPECT_EQ(dialog.JpgEditorText->GetValue(), "gimp");
        EXPECT_TRUE(dialog.RawEditorText->IsEmpty());
        // A typed folder is looked at when the dialog is left.
        dialog.BaseMasterFolderText->ChangeValue("/photos/a\nb");
        // This OK must be refused, and the dialog must stay open so the user can correct the text.
        ClickButton(dialog.FindWindow(wxID_OK));
        // Read at once after the click: the second OK ends the modal run, and nothing could be
        // told from it later.
        stayedOpen = dialog.IsModal();
        dialog.BaseMasterFolderText->ChangeValue("/photos/ab");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answer, wxID_OK);
    // Typed folders get the closing separator as chosen ones do: "/photos/ab" is stored as
    // "/photos/ab/".
    EXPECT_EQ(dialog.Data.Values.BaseMasterFolder, "/photos/ab/");
    EXPECT_EQ(dialog.Data.Values.JpgEditor, "/usr/bin/gimp");
    // Four refused picks and one refused OK make five; the corrected OK must add none.
    EXPECT_EQ(messages.Texts(), std::vector<wxString>(5, refused));
}

// What a control shows, as the user sees it.
wxString Shown(wxWindow* control)
{
    // The kinds are tried in turn, and each gives its own form of words. The texts are only
    // compared with each other, before and after a change, so they need to differ when the display
    // does and mean nothing more.
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        return box->GetValue() ? "checked" : "unchecked";
    if (auto* button = dynamic_cast<wxRadioButton*>(control))
        return button->GetValue() ? "chosen" : "not chosen";
    if (auto* field = dynamic_cast<wxTextCtrl*>(control))
        return "text " + field->GetValue();
    if (auto* slider = dynamic_cast<wxSlider*>(control))
        return wxString::Format("at %d", slider->GetValue());
    if (auto* picker = dynamic_cast<wxColourPickerCtrl*>(control))
        return picker->GetColour().GetAsString(wxC2S_HTML_SYNTAX);
    // A static text stands for a caption sample here: its font size is the value and its label
    // plays no part.
    if (auto* sample = dynamic_cast<wxStaticText*>(control))
        return wxString::Format("%d points", sample->GetFont().GetPointSize());
    // A kind not handled above fails the test here, because an empty result could otherwise pass
    // for a display that never changes.
    ADD_FAILURE() << "a control of an unknown kind: " << control->GetClassInfo()->GetClassName();
    return wxString();
}

// Every value of the settings file: its control shows it when it is changed, and what the
// dialog gives back is what the control shows, not what went in. The values the dialog has no
// control for by design pass through it untouched.
TEST(SettingsDialog, EveryValueIsShownByItsControlAndComesBackFromIt)
{
    using V = SettingsValue;
    // Pairs a value with a change to it. The flag is the expectation that the dialog has a control
    // for that value, and it is compared with what the dialog itself says.
    struct Change {
        SettingsValue value;
        bool control;
        std::function<void(SettingsDTX&)> apply;
    };
    // The loop below goes through AllSettingsValues and looks each one up here, so a new settings
    // value needs an entry. An entry must also differ from the starting data; one that set
    // PrefixMode to true, for example, would change nothing.
    const Change changes[] = {
        {V::MasterFolder, true, [](SettingsDTX& d) { d.Values.BaseMasterFolder = "/other/"; }},
        {V::RemoteMasterFolder, true,
         [](SettingsDTX& d) { d.Values.RemoteMasterFolder = "/mnt/nas/photos/"; }},
        {V::LastOpenedFolder, false,
         [](SettingsDTX& d) { d.Values.CurrentFolder = "/photos/2010s/2012/2012 07 14 Lake/"; }},
        {V::FileType, false, [](SettingsDTX& d) { d.Values.DefaultFileType = "PNG"; }},
        {V::EmailClient, true,
         [](SettingsDTX& d) {
             d.Values.EmailClientCommand = "evolution";
             d.EmailClientName = "Evolution";
         }},
        {V::GenerateDate, false, [](SettingsDTX& d) { d.Values.GenerateDate = false; }},
        {V::AutoRotate, true, [](SettingsDTX& d) { d.Values.AutoRotatePictures = false; }},
        {V::KeepOriginals, true, [](SettingsDTX& d) { d.Values.KeepOriginalPictures = false; }},
        {V::CaptionMode, true, [](SettingsDTX& d) { d.Values.PrefixMode = false; }},
        {V::ShowDate, true, [](SettingsDTX& d) { d.Values.ShowDate = true; }},
        {V::ShowFolder, true, [](SettingsDTX& d) { d.Values.ShowFolder = false; }},
        {V::SlideInterval, true, [](SettingsDTX& d) { d.Values.SlideInterval = 6000; }},
        {V::JpgEditor, true,
         [](SettingsDTX& d) {
             // The editor's field shows the name and not the path, so changing the path alone
             // would leave the display as it was.
             d.Values.JpgEditor = "/usr/bin/krita";
             d.JpgEditorName = "krita";
         }},
        {V::RawEditor, true,
         [](SettingsDTX& d) {
             d.Values.RawEditor = "/usr/bin/darktable";
             d.RawEditorName = "darktable";
         }},
        {V::RawType, true, [](SettingsDTX& d) { d.Values.RawType = "NEF"; }},
        {V::SuperposeCaption, true, [](SettingsDTX& d) { d.Values.SuperposeCaption = false; }},
        {V::CaptionColour, true,
         [](SettingsDTX& d) { d.Values.SuperposedCaptionColor = wxColour(0, 128, 255); }},
        {V::CaptionFontSize, true, [](SettingsDTX& d) { d.Values.SuperposedCaptionFontSize = 33; }},
        {V::PictureDate, true, [](SettingsDTX& d) { d.Values.SuperposedPictureDate = true; }},
        {V::ScrollSpeed, true, [](SettingsDTX& d) { d.Values.ScrollSpeed = 4; }},
        {V::FontSize, true, [](SettingsDTX& d) { d.Values.FontSize = 13; }},
        {V::NameCorrection, true,
         [](SettingsDTX& d) { d.Values.GlobalNameCorrectionEnabled = true; }},
    };
    const SettingsDTX unchanged = StartingData();
    // Loads the data and fills the controls without opening the dialog, then reads the one
    // control. A value without a control gives an empty string, so the dialog can be asked about
    // any value.
    const auto shownFor = [](Settings& dialog, const SettingsDTX& data, SettingsValue value) {
        dialog.Data.CopyFrom(data);
        dialog.TransferDataToWindow();
        wxWindow* control = dialog.ControlOf(value);
        return control ? Shown(control) : wxString();
    };
    for (const SettingsValue value : AllSettingsValues()) {
        SCOPED_TRACE(SettingsValueName(value).ToStdString());
        // The search compares values, so the order of the table is free.
        const auto change = std::find_if(std::begin(changes), std::end(changes),
                                         [value](const Change& c) { return c.value == value; });
        ASSERT_NE(change, std::end(changes)) << "a value without a changed value to show";
        SettingsDTX changed = unchanged;
        change->apply(changed);
        // Guards the test itself: a change equal to the starting value would make the later
        // comparisons prove nothing.
        ASSERT_FALSE(SameSettingsValue(changed.Values, unchanged.Values, value));
        EXPECT_EQ(Settings::HasControlFor(value), change->control);

        // The plain class will do, since no picker button is clicked.
        Settings dialog(nullptr, "Vardelo Settings");
        // Both readings use the same dialog, and the changed data is loaded last, so its values
        // are still in the controls when they are read back below.
        const wxString before = shownFor(dialog, unchanged, value);
        const wxString after = shownFor(dialog, changed, value);
        EXPECT_EQ(dialog.ControlOf(value) != nullptr, change->control);
        if (change->control) {
            EXPECT_NE(after, before);
        }
        // What went in is forgotten: only the controls can give the change back.
        dialog.Data.CopyFrom(unchanged);
        dialog.TransferDataFromWindow();
        // The other values are checked too, so a control that writes into a neighbour's value is
        // caught. With auto-rotation changed to off, for instance, KeepOriginalPictures must still
        // come back true: only the user's click clears it, not the loading. A value without a
        // control must come back as the unchanged data now in Data has it.
        for (const SettingsValue other : AllSettingsValues()) {
            const AppData& expected =
                other == value && change->control ? changed.Values : unchanged.Values;
            EXPECT_TRUE(SameSettingsValue(dialog.Data.Values, expected, other))
                << SettingsValueName(other);
        }
        // With no control to carry the change, the value has to survive in Data itself. The
        // changed data is loaded once more and must come through the transfer as it went in.
        if (!change->control) {
            shownFor(dialog, changed, value);
            dialog.TransferDataFromWindow();
            EXPECT_TRUE(SameSettingsValue(dialog.Data.Values, changed.Values, value));
        }
    }
}

// An unknown name must give an invalid bitmap, which the caller can test with IsOk.
TEST(SettingsDialog, ImagesAreFoundByTheirNamesOnly)
{
    EXPECT_TRUE(Settings::FindEmbeddedBitmap("MinusMini.xpm").IsOk());
    EXPECT_TRUE(Settings::FindEmbeddedBitmap("EtoileOuestSeul.xpm").IsOk());
    EXPECT_FALSE(Settings::FindEmbeddedBitmap("vardelo.xpm").IsOk());
}

// The master-folder browser on a desktop with a window manager: it opens in the Base Master
// folder, the user opens a folder in it with a double-click and takes it with Enter, and the
// toolkit complains of nothing, the releases that come after the browser is gone included.
TEST(SettingsDialog, TheMasterFolderBrowserTakesAFolderWithEnterWithoutToolkitComplaints)
{
    RunUnderWindowManager([] {
        // Declared before the dialog and so removed after it: the folder still exists while the
        // dialog is being destroyed.
        TempDir master;
        MakeFolders(master / "Pictures");
        // The plain class, because the scripted one would answer the button itself and no browser
        // would open.
        Settings dialog(nullptr, "Vardelo Settings");
        SettingsDTX data = StartingData();
        data.Values.BaseMasterFolder = master.Path();
        dialog.Data.CopyFrom(data);
        // The button is pressed through its window id. The folder in which the browser should open
        // and the one to take are both passed in, and the outcome comes back in one record.
        const FolderPick pick = PickFolderThrough(
            dialog, dialog.FindWindow(Settings::BaseMasterFolderId), master.Path(),
            master / "Pictures");
        // Whether the browser appeared is reported apart from whether the folder was taken, so a
        // failure tells which stage went wrong.
        EXPECT_TRUE(pick.chooserCame);
        EXPECT_TRUE(pick.taken);
        EXPECT_EQ(wxDynamicCast(dialog.FindWindow(Settings::BaseMasterFolderTextId), wxTextCtrl)
                      ->GetValue(),
                  master / "Pictures");
        EXPECT_THAT(pick.complaints, ::testing::IsEmpty());
    });
}

} // namespace
