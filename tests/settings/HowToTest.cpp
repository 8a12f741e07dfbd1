#include "settings/HowTo.h"
#include "settings/HowToDisplayer.h"

#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/utils.h>

namespace {

// What a page showed, copied out while it was open, so that the checks can run after the modal
// loops have ended.
struct SeenPage {
    wxString title;
    wxString steps;
    int id = 0;
};

// Stands in for the page's modal loop: shows it as ShowModal would and reads it.
class ReadPage : public wxExpectModalBase<HowToDisplayer, ReadPage> {
public:
    // OnInvoked is const and cannot store anything in this object itself, so the findings go
    // through the pointer. The SeenPage must outlive the click that opens the page.
    explicit ReadPage(SeenPage* seen) : seen_(seen) {}

protected:
    int OnInvoked(HowToDisplayer* page) const override
    {
        // No real modal loop runs here, so the step that fills the controls from the page's data
        // has to be called by hand; the title and steps are read after it.
        page->TransferDataToWindow();
        seen_->title = page->GetTitle();
        seen_->steps = page->StepsText->GetLabel();
        seen_->id = page->GetId();
        // Becomes the result of the page's ShowModal, the same answer that DoneClosesThePage gets
        // from the real button.
        return wxID_CANCEL;
    }

private:
    SeenPage* seen_;
};

class HowToPages : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so data already has its path. The
    // variable is set before a test can build a dialog.
    HowToPages()
    {
        hadData_ = wxGetEnv("VARDELO_DATA_DIR", &oldData_);
        wxSetEnv("VARDELO_DATA_DIR", data.Path());
    }
    ~HowToPages() override
    {
        // A variable that was unset before must be unset again; setting it to an empty string
        // would be a different state for the tests that follow.
        if (hadData_)
            wxSetEnv("VARDELO_DATA_DIR", oldData_);
        else
            wxUnsetEnv("VARDELO_DATA_DIR");
    }
    // The dialog as the main panel builds it.
    static HowTo* Build()
    {
        // Created with new and in two steps, so that the extra style is set before the window
        // exists. The caller ends it with Destroy().
        auto* dialog = new HowTo;
        dialog->Init();
        dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
        dialog->Create(nullptr, HowTo::DialogId, "How to");
        return dialog;
    }

    TempDir data;

private:
    wxString oldData_;
    bool hadData_ = false;
};

TEST_F(HowToPages, EightTopicsNameTheRealDataFolder)
{
    HowTo* dialog = Build();
    // Sized before the loop because ReadPage keeps pointers to its elements; growing the vector
    // later would invalidate them.
    std::vector<SeenPage> pages(8);
    RunModal(*dialog, [&] {
        ASSERT_EQ(dialog->TopicList->GetCount(), 8u);
        // Nothing is selected at first, so a click on any entry, the first included, is a change
        // of selection.
        EXPECT_EQ(dialog->TopicList->GetSelection(), wxNOT_FOUND);
        for (int i = 0; i < 8; ++i)
            wxTEST_DIALOG(ClickListEntry(dialog->TopicList, i), ReadPage(&pages[i]));
        ClickButton(dialog->DoneButton);
    });
    const wxArrayString titles = dialog->TopicList->GetStrings();
    const std::vector<wxString> expected = {
        "Transfer photos from iPhone to the computer",
        "Transfer photos from Android phone to the computer using the file manager",
        "Transfer photos from Android phone to the computer using a phone-specific application",
        "Transfer photos from an email to Vardelo",
        "Create a Corvane group",
        "Add an item to a Corvane group",
        "Remove an item from a Corvane group",
        "Make visible folder '" + data.Path() + "'",
    };
    EXPECT_EQ(std::vector<wxString>(titles.begin(), titles.end()), expected);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(pages[i].id, HowToDisplayer::DialogId);
        EXPECT_EQ(pages[i].title, expected[i]);
        EXPECT_EQ(pages[i].steps, dialog->Steps[i]);
        // The steps must not speak of Windows folders or programs, whichever topic is open.
        for (const char* windows : {"C:\\", "ProgramData", "This PC", "Windows"})
            EXPECT_FALSE(pages[i].steps.Contains(windows)) << pages[i].steps;
    }
    EXPECT_TRUE(pages[0].steps.Contains("4. Drag the selected pictures to folder '" + data.Path() +
                                        "DCIM/MyPhotos'."));
    EXPECT_TRUE(pages[3].steps.Contains("'" + data.Path() + "'"));
    // One line break means exactly two lines of steps for the last topic.
    EXPECT_EQ(pages[7].steps.Freq('\n'), 1u);
    dialog->Destroy();
}

TEST_F(HowToPages, StepsFollowTheChosenPositionWhenTitlesRepeat)
{
    HowTo* dialog = Build();
    // With two equal titles, a look-up by title would find position 4 first. The click on position
    // 5 must show Steps[5], and the second check below proves that the two texts really differ.
    dialog->Titles[5] = dialog->Titles[4];
    SeenPage seen;
    RunModal(*dialog, [&] {
        wxTEST_DIALOG(ClickListEntry(dialog->TopicList, 5), ReadPage(&seen));
        ClickButton(dialog->DoneButton);
    });
    EXPECT_EQ(seen.steps, dialog->Steps[5]);
    EXPECT_NE(seen.steps, dialog->Steps[4]);
    dialog->Destroy();
}

TEST_F(HowToPages, DoneClosesThePage)
{
    auto* page = new HowToDisplayer(nullptr, HowToDisplayer::DialogId, "How To Dispalyer");
    page->Data.TopicTitle = "Title";
    page->Data.Steps = "1. One\n2. Two";
    // Here the real modal loop runs, so the page fills its controls from Data by itself before the
    // callback looks at them.
    const int answer = RunModal(*page, [&] {
        EXPECT_EQ(page->GetTitle(), "Title");
        EXPECT_EQ(page->StepsText->GetLabel(), "1. One\n2. Two");
        ClickButton(page->DoneButton);
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    page->Destroy();
}

} // namespace
