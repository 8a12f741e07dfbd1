// The message boxes as the desktop shows them: real boxes of the toolkit, read and answered
// from its own loop while they run.
#include "base/UserMessage.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <functional>

// The few calls of the toolkit used here, declared as its C interface defines them.
extern "C" {
typedef struct _GtkWindow GtkWindow;
void* gtk_grab_get_current(void);
unsigned long gtk_message_dialog_get_type(void);
int g_type_check_instance_is_a(void* instance, unsigned long type);
int gtk_widget_get_mapped(void* widget);
const char* gtk_window_get_title(GtkWindow* window);
int gtk_window_activate_default(GtkWindow* window);
}

namespace {

// The message box on the screen, if any: a modal window of the toolkit holds the grab.
GtkWindow* ShownBox()
{
    void* grab = gtk_grab_get_current();
    if (!grab || !g_type_check_instance_is_a(grab, gtk_message_dialog_get_type()) ||
        !gtk_widget_get_mapped(grab))
        return nullptr;
    return static_cast<GtkWindow*>(grab);
}

struct Seen {
    bool shown = false;
    wxString title;
    int answer = 0;
};

// Shows a box through `show`, reads its title once it is on the screen and presses Enter's
// button, the box's default.
Seen ShowAndPressEnter(const std::function<int()>& show)
{
    Seen seen;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkWindow* box = ShownBox();
        if (!box)
            return;
        poll.Stop();
        seen.shown = true;
        const char* title = gtk_window_get_title(box);
        seen.title = wxString::FromUTF8(title ? title : "");
        gtk_window_activate_default(box);
    });
    poll.Start(20);
    seen.answer = show();
    poll.Stop();
    return seen;
}

TEST(MessageBox, EveryBoxCarriesItsTitle)
{
    const struct {
        const char* what;
        std::function<int()> show;
        const char* title;
    } cases[] = {
        {"message", [] { return ShowMessage("Export terminated"); }, "Message"},
        {"question", [] { return AskYesNo("Clear all captions?") ? wxYES : wxNO; }, "Message"},
        {"own title", [] { return PresentMessage("First picture", "Slide show", wxOK); },
         "Slide show"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = ShowAndPressEnter(c.show);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, c.title);
    }
}

// Enter never deletes: the default answer of every question before a deletion is No.
TEST(MessageBox, EnterAnswersNoBeforeADeletion)
{
    const Seen seen = ShowAndPressEnter(
        [] { return AskBeforeDeleting("Delete picture '/tmp/a.JPG'?", "Slide show") ? wxYES : wxNO; });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Slide show");
    EXPECT_EQ(seen.answer, wxNO);
}

} // namespace
