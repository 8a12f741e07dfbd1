/*
 * Checks that the end dialog and its data can be created by class name, and that a restart or quit
 * command sets return code 4 or 16, with or without a modal run.
 */
#include "viewing/SlideShowEnd.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SlideShowEnd, IsRegisteredWithItsData)
{
    for (const char* name : {"SlideShowEnd", "SlideShowEndDTX"}) {
        // The result is null when the name is not in the wxWidgets class table, so this fails if a
        // class loses its registration.
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
        EXPECT_NE(object, nullptr) << name;
    }
}

// The dialog has no buttons: a command of either id, however it comes, ends it with its code.
TEST(SlideShowEnd, EndsWithTheCodeOfItsCommand)
{
    const struct {
        int id;
        int code;
    } cases[] = {{SlideShowEnd::RestartId, 4}, {SlideShowEnd::QuitId, 16}};
    for (const auto& c : cases) {
        SlideShowEnd dialog;
        ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "End"));
        const int code = RunModal(dialog, [&] {
            wxCommandEvent command(wxEVT_BUTTON, c.id);
            dialog.ProcessWindowEvent(command);
        });
        EXPECT_EQ(code, c.code) << c.id;
    }
}

TEST(SlideShowEnd, WithoutAWindowKeepsTheCode)
{
    // Create is not called, so no modal loop exists to be ended and the code can only be stored.
    SlideShowEnd dialog;
    wxCommandEvent command(wxEVT_BUTTON, SlideShowEnd::QuitId);
    dialog.ProcessWindowEvent(command);
    EXPECT_EQ(dialog.GetReturnCode(), 16);
}
