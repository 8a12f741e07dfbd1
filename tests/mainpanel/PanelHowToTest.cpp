#include "mainpanel/PanelFixture.h"

#include "acquire/AcquirePictures.h"
#include "acquire/FolderSelector.h"
#include "search/CorvaneChoice.h"
#include "settings/HowTo.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <map>
#include <set>
#include <type_traits>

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

// The labels a user sees in `dialog`: its buttons, check boxes and texts that are shown.
void CollectShownLabels(wxWindow* window, wxWindow* dialog, std::set<wxString>& labels)
{
    if (window != dialog && !window->IsShown())
        return;
    if (dynamic_cast<wxAnyButton*>(window) || dynamic_cast<wxCheckBox*>(window) ||
        dynamic_cast<wxStaticText*>(window))
        labels.insert(wxControl::RemoveMnemonics(window->GetLabel()));
    for (wxWindow* child : window->GetChildren())
        CollectShownLabels(child, dialog, labels);
}

// Stands in for the modal loop of the dialog the panel opens, as the panel set it up.
template <class Dialog>
class ReadShownLabels : public wxExpectModalBase<Dialog, ReadShownLabels<Dialog>> {
public:
    explicit ReadShownLabels(std::set<wxString>* labels) : labels_(labels) {}

protected:
    int OnInvoked(Dialog* dialog) const override
    {
        dialog->TransferDataToWindow();
        if constexpr (std::is_same_v<Dialog, FolderSelector>)
            dialog->BuildTree();
        CollectShownLabels(dialog, dialog, *labels_);
        return wxID_CANCEL;
    }

private:
    std::set<wxString>* labels_;
};

// A page leads the user from window to window: a quoted control is one the window reached so
// far shows (the panel's own always count), and a button that opens a window leads into it as
// the panel opens it.
TEST_F(PanelHowTo, EveryStepNamesAControlOfTheWindowItLeadsTo)
{
    const std::set<wxString> elsewhere = {"Devices", "DCIM", "Save all", "Show Hidden Files",
                                          ".local"};
    TempDir master;
    panel_->Master.SetLocal(master.Path());
    panel_->Master.SetCurrent(master.Path());
    panel_->PictureList->Append("01--Anna");
    panel_->PictureList->SetSelection(0);

    std::set<wxString> panelLabels;
    CollectButtonLabels(panel_, panelLabels);
    std::map<wxString, std::set<wxString>> opens;
    wxMouseEvent leftUp(wxEVT_LEFT_UP), rightUp(wxEVT_RIGHT_UP);
    wxCommandEvent click(wxEVT_BUTTON);
    // Those that work on the listed pictures first: a folder chosen empties the list.
    wxTEST_DIALOG(panel_->OnCopyToFolder(click),
                  ReadShownLabels<FolderSelector>(&opens["Copy to folder"]));
    wxTEST_DIALOG(panel_->SaveToCollection(rightUp),
                  ReadShownLabels<CorvaneChoice>(&opens["right-click M"]));
    wxTEST_DIALOG(panel_->ChooseCollection(leftUp),
                  ReadShownLabels<CorvaneChoice>(&opens["M"]));
    wxTEST_DIALOG(panel_->OnFolderLeftUp(leftUp),
                  ReadShownLabels<FolderSelector>(&opens["Folder"]));
    // The acquisition dialog as it reads once a caption is typed.
    AcquirePictures acquisition(nullptr, "Copy pictures from source to computer");
    acquisition.CaptionField()->Enable();
    TypeText(acquisition.CaptionField(), "Trip");
    CollectShownLabels(&acquisition, &acquisition, opens["New pictures"]);
    for (const auto& [opener, labels] : opens)
        ASSERT_FALSE(labels.empty()) << opener;
    // Buttons that end the window they are in.
    const std::set<wxString> closing = {"OK", "Delete", "Cancel", "Copy pictures"};

    wxArrayString titles, steps;
    HowToTopics(panel_->DataFolder, titles, steps);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        const std::set<wxString>* window = nullptr;
        for (const wxString& step : wxSplit(steps[i], '\n', '\0')) {
            const wxArrayString parts = wxSplit(step, '\'', '\0');
            for (size_t at = 1; at < parts.size(); at += 2) {
                const wxString& quoted = parts[at];
                if (quoted.Contains("/") || elsewhere.count(quoted))
                    continue;
                EXPECT_TRUE(panelLabels.count(quoted) || (window && window->count(quoted)))
                    << step << ": no control reads '" << quoted << "' there";
                const bool rightClick = parts[at - 1].Lower().Contains("right-click");
                const auto opened = opens.find(rightClick ? "right-click " + quoted : quoted);
                if (opened != opens.end())
                    window = &opened->second;
                else if (closing.count(quoted))
                    window = nullptr;
            }
        }
    }
}

} // namespace
