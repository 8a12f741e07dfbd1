/*
 * Presses the real buttons of the dialog that asks where pictures come from, inside its modal
 * loop, and checks the code it ends with, its `Data` and the recorded messages. The folder
 * question is replaced by queued answers, so no native folder dialog holds up the run. Answers and
 * `Data.Result` have to be set before `RunModal`, which returns once a click has ended the dialog.
 * The last test shows the dialog without a modal loop, to measure its text.
 */
#include "acquire/PicturesSources.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/stattext.h>

#include <deque>

namespace {

class ScriptedSources : public PicturesSources {
public:
    using PicturesSources::PicturesSources;
    std::deque<wxString> answers;
    wxString AskFolder() override
    {
        const wxString answer = answers.front();
        // Each question uses up one answer, so a test has to queue at least as many as its clicks
        // ask for: `front()` on an empty deque is undefined.
        answers.pop_front();
        return answer;
    }
};

TEST(PicturesSources, AFolderIsTakenOnlyWhenItHoldsAFileAndIsLeftAsItIs)
{
    MessageRecorder messages;
    TempDir onlyFolders;
    MakeFolders(onlyFolders / "sub");
    TempDir desktopOnly;
    WriteTextFile(desktopOnly / ".DS_Store", "desktop");
    ScriptedSources dialog(nullptr, "Pictures Sources");
    dialog.Data.Result = -1;
    // A cancelled folder dialog and a folder without files keep the dialog open.
    dialog.answers = {"", onlyFolders / "sub", desktopOnly.Path() + "."};
    const int code = RunModal(dialog, [&] {
        ClickButton(dialog.FindWindow(PicturesSources::FromUsbId));
        ClickButton(dialog.FindWindow(PicturesSources::FromUsbId));
        EXPECT_TRUE(dialog.IsModal());
        ClickButton(dialog.FindWindow(PicturesSources::FromUsbId));
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(dialog.Data.Result, 2);
    EXPECT_EQ(dialog.Data.SourcePath, desktopOnly.Path() + ".");
    EXPECT_TRUE(wxFileExists(desktopOnly / ".DS_Store"));
    // Three clicks leave one message: the empty answer passes in silence, the folder that holds
    // only a subfolder is named, and the one with `.DS_Store` is accepted.
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"No pictures to transfer in '" + onlyFolders / "sub" + "'"}));
}

TEST(PicturesSources, EachWayOutEndsWithItsCode)
{
    MessageRecorder messages;
    TempDir pictures;
    WriteTextFile(pictures / "a.JPG", "a");
    struct Case {
        int button;
        wxString answer;
        int code;
        int result;
    };
    const Case cases[] = {
        {PicturesSources::FromFolderId, pictures / "", 1, 1},
        {PicturesSources::FromFolderId, "", wxID_CANCEL, -1},
        {PicturesSources::CancelId, "", -1, -1},
    };
    for (const Case& c : cases) {
        ScriptedSources dialog(nullptr, "Pictures Sources");
        // No case expects 0, so a -1 afterwards shows that the dialog wrote it.
        dialog.Data.Result = 0;
        dialog.answers = {c.answer};
        const int code = RunModal(dialog, [&] {
            ClickButton(dialog.FindWindow(PicturesSources::FromZipId));
            ClickButton(dialog.FindWindow(PicturesSources::FromPhoneId));
            EXPECT_TRUE(dialog.IsModal());
            ClickButton(dialog.FindWindow(c.button));
        });
        EXPECT_EQ(code, c.code) << c.button;
        EXPECT_EQ(dialog.Data.Result, c.result) << c.button;
    }
    // Three passes with two messages each make six; the third button adds none, even after an
    // empty answer. The assertion ends the test before the indexing below could run past the list.
    ASSERT_EQ(messages.Texts().size(), 6u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Extract the ZIP contents"));
    EXPECT_TRUE(messages.Texts()[1].StartsWith("Copy the phone contents"));
}

} // namespace

// The question stands 450 pixels wide above the buttons, every word of it in sight.
TEST(PicturesSources, TheQuestionIs450Wide)
{
    PicturesSources dialog(nullptr, "Pictures Sources", wxDefaultPosition, wxSize(450, 300));
    dialog.Show();
    ProcessPending();
    wxStaticText* question = nullptr;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            question = text;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetSize().GetWidth(), 450);
    EXPECT_TRUE(question->GetLabel().Contains("Where do the pictures come from?"));
    EXPECT_GE(question->GetSize().GetHeight(), question->GetBestSize().GetHeight());
    EXPECT_LE(question->GetRect().GetRight(), dialog.GetClientSize().GetWidth());
    dialog.Hide();
}
