#include "support/PointerWheel.h"

#include "support/WindowDriver.h"

#include <wx/uiaction.h>
#include <wx/window.h>

#include <cstdlib>
#include <dlfcn.h>

// The few calls of the toolkit used here, declared as its C interface defines them; those of
// the display's test extension are found in the running program, which the toolkit linked to it.
extern "C" {
typedef struct _GdkDisplay GdkDisplay;
GdkDisplay* gdk_display_get_default(void);
void* gdk_x11_display_get_xdisplay(GdkDisplay* display);
}

bool RollWheelOver(wxWindow* window, int notches)
{
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Sync = int (*)(void*, int);
    const auto fakeButton = reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    GdkDisplay* gdk = gdk_display_get_default();
    if (!window || !fakeButton || !sync || !gdk)
        return false;
    void* display = gdk_x11_display_get_xdisplay(gdk);
    const wxRect rect = window->GetScreenRect();
    wxUIActionSimulator pointer;
    if (!pointer.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2))
        return false;
    ProcessPending();
    // The display's buttons 4 and 5 are the wheel's two ways.
    const unsigned button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        if (!fakeButton(display, button, 1, 0) || !fakeButton(display, button, 0, 0))
            return false;
        sync(display, 0);
        ProcessPending();
    }
    return true;
}
