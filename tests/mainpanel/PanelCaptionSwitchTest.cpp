// The switch of every caption to the other mode when the settings change it: files and rows
// together, all or nothing.
#include "support/PanelFixture.h"

#include "base/SettingsFile.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

// Switches captions between the two modes by applying changed settings, then compares files on
// disk, database rows and list entries. The constructor lays out three pictures in the event
// folder, which is shown, and three in its subfolder "Trip", which is not, so a switch has to
// reach beyond the list. ChooseMode starts the switch and Names reads a folder's rows, with -1 for
// the event folder. The failure test expects both folders to keep their old names together.
class PanelCaptionSwitch : public PanelFixture {
protected:
    PanelCaptionSwitch()
    {
        // The part before " -- " changes places with the part after it; "03  Sea" has no such part
        // and keeps its name in either mode.
        const std::vector<wxString> here = {"01  Ann -- Beach", "02  Bob -- Beach", "03  Sea"};
        for (size_t i = 0; i < here.size(); ++i)
            folder.AddPicture(here[i] + ".JPG", DateOfNumber(static_cast<int>(i) + 1));
        ShowFolder(here, 2);
        other = folder.AddSubFolder("Trip");
        const wxString trip = folder.EventFolder() + "Trip/";
        for (const char* name : {"01  Carl -- Hill.JPG", "02  Dan -- Hill.JPG", "03  Eve -- Hill.JPG"})
            folder.AddFile(trip, name, "2013:07:15 10:00:00", other);
        // Set directly and not through the settings, so no switch runs during the setup.
        panel->PrefixMode = true;
        panel->PrefixHint = "Prefix";
    }
    void ChooseMode(bool prefixMode)
    {
        SettingsDTX data;
        // Filled from the panel first, so that the mode is the only setting that can differ.
        panel->FillSettingsData(data);
        data.Values.PrefixMode = prefixMode;
        panel->ApplySettingsData(data);
    }
    std::vector<wxString> Names(int index)
    {
        std::vector<wxString> names;
        for (const auto& [name, date] : folder.Rows(index))
            names.push_back(name);
        return names;
    }

    // Index of "Trip". The start value -1 would make Names read the event folder instead, so the
    // constructor must set it.
    int other = -1;
};

TEST_F(PanelCaptionSwitch, EveryCaptionIsSwitchedAndTheFolderShownAgain)
{
    ChooseMode(false);

    // "01  Ann -- Beach.JPG" becomes "01  Beach -- Ann.JPG": the number stays in front and the
    // extension at the end.
    const std::vector<wxString> here = {"01  Beach -- Ann.JPG", "02  Beach -- Bob.JPG", "03  Sea.JPG"};
    EXPECT_EQ(Names(-1), here);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), here);
    const std::vector<wxString> trip = {"01  Hill -- Carl.JPG", "02  Hill -- Dan.JPG",
                                        "03  Hill -- Eve.JPG"};
    EXPECT_EQ(Names(other), trip);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "Trip/"), trip);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01  Beach -- Ann", "02  Beach -- Bob", "03  Sea"}));
    EXPECT_FALSE(panel->PrefixMode);
    EXPECT_EQ(panel->PrefixHint, "Postfix");
    EXPECT_EQ(panel->PrefixField->GetValue(), "Postfix");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Prefix and Postfix switched for all relevant pictures"}));
}

TEST_F(PanelCaptionSwitch, AFailureKeepsEveryFileRowAndTheMode)
{
    // Matches only the new name "03  Hill -- Eve.JPG", since the old one reads "Eve -- Hill".
    // Changes already made to other pictures must then be undone.
    folder.FailUpdatesContaining("Hill -- Eve");

    ChooseMode(false);

    EXPECT_EQ(Names(-1), (std::vector<wxString>{"01  Ann -- Beach.JPG", "02  Bob -- Beach.JPG",
                                                 "03  Sea.JPG"}));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"01  Ann -- Beach.JPG", "02  Bob -- Beach.JPG", "03  Sea.JPG"}));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "Trip/"),
              (std::vector<wxString>{"01  Carl -- Hill.JPG", "02  Dan -- Hill.JPG",
                                     "03  Eve -- Hill.JPG"}));
    // The files were just checked to have their old names, so this holds the rows to the same
    // names.
    EXPECT_EQ(Names(other), PictureFolderFixture::FileNames(folder.EventFolder() + "Trip/"));
    EXPECT_TRUE(panel->PrefixMode);
    EXPECT_EQ(panel->PrefixHint, "Prefix");
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Switch failed\n\nThe database could not be changed: "
                                                       "injected failure. Every file and row keeps its name. "
                                                       "The captions stay in the Prefix mode."}));
}

// The settings file holds the new mode by the time the summary is on screen: a kill then
// leaves names and mode agreeing.
TEST_F(PanelCaptionSwitch, TheNewModeIsWrittenBeforeTheSummary)
{
    // 1 Prefix, 0 Postfix, -1 no mode in a settings file.
    std::vector<int> writtenModes;
    // Installing an empty presenter returns the current one, which is kept for the wrapper below
    // to call; no message may come between the two calls.
    const MessagePresenter recorder = SetMessagePresenter({});
    SetMessagePresenter([&](const wxString& text, const wxString& caption, long style) {
        const std::string settings = ReadWholeFile(SettingsFileInDataFolder());
        // Section line and value line are matched together, so the word "Prefix" elsewhere in the
        // file does not count.
        writtenModes.push_back(settings.find("\n[Captions]\nPrefix\n") != std::string::npos    ? 1
                               : settings.find("\n[Captions]\nPostfix\n") != std::string::npos ? 0
                                                                                            : -1);
        return recorder(text, caption, style);
    });
    ChooseMode(false);
    // The wrapper refers to local variables of this test, so it must be replaced before they go
    // out of scope.
    SetMessagePresenter(recorder);
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Prefix and Postfix switched for all relevant pictures"}));
    // Exactly one message was shown, and the file already held Postfix at that moment.
    EXPECT_EQ(writtenModes, std::vector<int>{0});
}

TEST_F(PanelCaptionSwitch, TheSameModeSwitchesNothing)
{
    ChooseMode(true);
    EXPECT_EQ(Names(-1), (std::vector<wxString>{"01  Ann -- Beach.JPG", "02  Bob -- Beach.JPG",
                                                 "03  Sea.JPG"}));
    EXPECT_TRUE(messages.Texts().empty());
}

} // namespace
