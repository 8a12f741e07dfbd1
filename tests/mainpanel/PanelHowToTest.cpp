#include "mainpanel/PanelFixture.h"

#include "acquire/AcquirePictures.h"
#include "acquire/FolderSelector.h"
#include "search/CorvaneChoice.h"
#include "settings/HowTo.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <set>

namespace {

struct SeenHowTo {
    int id = 0;
    wxString title;
    int pointSize = 0;
    size_t topics = 0;
    bool blocksEvents = false;
};

class ReadHowTo : public wxExpectModalBase<HowTo, ReadHowTo> {
public:
    explicit ReadHowTo(SeenHowTo* seen) : seen_(seen) {}

protected:
    int OnInvoked(HowTo* dialog) const override
    {
        dialog->TransferDataToWindow();
        seen_->id = dialog->GetId();
        seen_->title = dialog->GetTitle();
        seen_->pointSize = dialog->Data.Font.GetPointSize();
        seen_->topics = dialog->TopicList->GetCount();
        seen_->blocksEvents = dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS);
        return wxID_OK;
    }

private:
    SeenHowTo* seen_;
};

using PanelHowTo = PanelFixture<Vardelo>;

TEST_F(PanelHowTo, TheHowToButtonShowsTheTopicsInThePanelFont)
{
    panel_->PanelFont.SetPointSize(13);
    SeenHowTo seen;
    wxCommandEvent click(wxEVT_BUTTON, panel_->HowToButton->GetId());
    wxTEST_DIALOG(panel_->OnHowTo(click), ReadHowTo(&seen));
    EXPECT_EQ(seen.id, HowTo::DialogId);
    EXPECT_EQ(seen.title, "How to");
    EXPECT_EQ(seen.pointSize, 13);
    EXPECT_EQ(seen.topics, 8u);
    EXPECT_TRUE(seen.blocksEvents);
}

// The labels of every button in `window`, without their mnemonics.
void CollectButtonLabels(wxWindow* window, std::set<wxString>& labels)
{
    if (auto* button = dynamic_cast<wxAnyButton*>(window))
        labels.insert(wxControl::RemoveMnemonics(button->GetLabel()));
    for (wxWindow* child : window->GetChildren())
        CollectButtonLabels(child, labels);
}

// The texts a step puts between single quotes.
std::vector<wxString> QuotedTexts(const wxString& steps)
{
    std::vector<wxString> quoted;
    const wxArrayString parts = wxSplit(steps, '\'', '\0');
    for (size_t i = 1; i < parts.size(); i += 2)
        quoted.push_back(parts[i]);
    return quoted;
}

// A page names a button as the user finds it, or a folder that is there; the few places of
// other programs (the file manager, the phone, the mail program) are listed here.
TEST_F(PanelHowTo, EveryQuotedNameIsAButtonOrAFolderThatExists)
{
    const std::set<wxString> elsewhere = {"Devices", "DCIM", "Save all", "Show Hidden Files",
                                          ".local"};
    std::set<wxString> labels;
    CollectButtonLabels(panel_, labels);
    FolderSelector selector(nullptr, "Picture folder selector");
    CollectButtonLabels(&selector, labels);
    CorvaneChoice collections(nullptr, "Corvane collections");
    CollectButtonLabels(&collections, labels);
    // The copy button reads what it does once a caption is typed.
    AcquirePictures acquisition(nullptr, "Copy pictures from source to computer");
    acquisition.CaptionField()->Enable();
    TypeText(acquisition.CaptionField(), "Trip");
    CollectButtonLabels(&acquisition, labels);

    wxArrayString titles, steps;
    HowToTopics(panel_->DataFolder, titles, steps);
    ASSERT_EQ(steps.size(), 8u);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        for (const wxString& quoted : QuotedTexts(titles[i] + "\n" + steps[i])) {
            if (quoted.Contains("/")) {
                const wxString folder =
                    quoted.StartsWith("/") ? quoted : panel_->DataFolder + quoted;
                EXPECT_TRUE(wxFileName::DirExists(folder)) << folder;
            } else if (!elsewhere.count(quoted)) {
                EXPECT_TRUE(labels.count(quoted)) << "no button reads '" << quoted << "'";
            }
        }
    }
}

} // namespace
