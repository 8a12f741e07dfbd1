#include "platform/FrameExtents.h"

#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <dlfcn.h>
#include <vector>

// The few calls of the toolkit used here, declared as its C interface defines them; those of
// the display's own library are found in the running program, which the toolkit linked to it.
extern "C" {
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkWindow GdkWindow;
GdkWindow* gtk_widget_get_window(GtkWidget* widget);
unsigned long gtk_widget_get_type(void);
unsigned g_signal_lookup(const char* name, unsigned long type);
unsigned g_signal_handlers_disconnect_matched(void* instance, int mask, unsigned signal,
                                              unsigned detail, void* closure, void* func,
                                              void* data);
}

namespace {
// GSignalMatchType's G_SIGNAL_MATCH_ID and G_SIGNAL_MATCH_DATA.
constexpr int MatchSignalAndData = 1 | 16;

class HiddenWindowExtents : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_SHOW || static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
        if (!window || !window->GetHandle())
            return Event_Skip;
        // The toolkit listens to the border sizes of each of its windows with the window as the
        // listener's data; a hidden window's are only the manager's zeros.
        g_signal_handlers_disconnect_matched(
            window->GetHandle(), MatchSignalAndData,
            g_signal_lookup("property-notify-event", gtk_widget_get_type()), 0, nullptr, nullptr,
            static_cast<wxTopLevelWindowNative*>(window));
        return Event_Skip;
    }
};
} // namespace

void KeepFrameExtentsOfHiddenWindows()
{
    // Kept to the end of the process: the toolkit hides windows until then.
    static HiddenWindowExtents* filter = nullptr;
    if (filter)
        return;
    filter = new HiddenWindowExtents;
    wxEvtHandler::AddFilter(filter);
}

namespace {
// The display's calls for reading a window's properties.
struct DisplayCalls {
    using WindowOf = unsigned long (*)(GdkWindow*);
    using DisplayOf = void* (*)(GdkWindow*);
    using XDisplayOf = void* (*)(void*);
    using DefaultRoot = unsigned long (*)(void*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int,
                                unsigned long, unsigned long*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using Sync = int (*)(void*, int);
    using DefaultDisplay = void* (*)();
    using TrapPush = void (*)(void*);
    using TrapPop = int (*)(void*);

    DisplayCalls()
    {
        const auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
        windowOf = reinterpret_cast<WindowOf>(find("gdk_x11_window_get_xid"));
        displayOf = reinterpret_cast<DisplayOf>(find("gdk_window_get_display"));
        xDisplayOf = reinterpret_cast<XDisplayOf>(find("gdk_x11_display_get_xdisplay"));
        defaultRoot = reinterpret_cast<DefaultRoot>(find("XDefaultRootWindow"));
        internAtom = reinterpret_cast<InternAtom>(find("XInternAtom"));
        getProperty = reinterpret_cast<GetProperty>(find("XGetWindowProperty"));
        free = reinterpret_cast<Free>(find("XFree"));
        sync = reinterpret_cast<Sync>(find("XSync"));
        defaultDisplay = reinterpret_cast<DefaultDisplay>(find("gdk_display_get_default"));
        trapPush = reinterpret_cast<TrapPush>(find("gdk_x11_display_error_trap_push"));
        trapPop = reinterpret_cast<TrapPop>(find("gdk_x11_display_error_trap_pop"));
    }
    bool Usable() const
    {
        return windowOf && displayOf && xDisplayOf && defaultRoot && internAtom && getProperty &&
               free && sync && defaultDisplay && trapPush && trapPop;
    }
    // The 32-bit items of a property, empty when the window has none of that type.
    std::vector<unsigned long> Items(void* display, unsigned long window, const char* name,
                                     unsigned long type) const
    {
        unsigned long gotType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        std::vector<unsigned long> items;
        if (getProperty(display, window, internAtom(display, name, 0), 0, 1024, 0, type,
                        &gotType, &format, &count, &after, &value) == 0 &&
            value && format == 32) {
            // Items of format 32 come as longs.
            const auto* longs = reinterpret_cast<const unsigned long*>(value);
            items.assign(longs, longs + count);
        }
        if (value)
            free(value);
        return items;
    }

    WindowOf windowOf = nullptr;
    DisplayOf displayOf = nullptr;
    XDisplayOf xDisplayOf = nullptr;
    DefaultRoot defaultRoot = nullptr;
    InternAtom internAtom = nullptr;
    GetProperty getProperty = nullptr;
    Free free = nullptr;
    Sync sync = nullptr;
    DefaultDisplay defaultDisplay = nullptr;
    TrapPush trapPush = nullptr;
    TrapPop trapPop = nullptr;
};

const DisplayCalls& Calls()
{
    static const DisplayCalls calls;
    return calls;
}

// A manager names a window of its own on the screen's root and on that window itself; a manager
// that has ended leaves the root's note behind, naming a window that is gone.
bool ManagerRuns(const DisplayCalls& calls, void* gdkDisplay, void* display)
{
    constexpr unsigned long WindowType = 33; // XA_WINDOW
    const std::vector<unsigned long> named = calls.Items(
        display, calls.defaultRoot(display), "_NET_SUPPORTING_WM_CHECK", WindowType);
    if (named.size() != 1)
        return false;
    calls.trapPush(gdkDisplay);
    const std::vector<unsigned long> own =
        calls.Items(display, named[0], "_NET_SUPPORTING_WM_CHECK", WindowType);
    calls.trapPop(gdkDisplay);
    return own.size() == 1 && own[0] == named[0];
}

constexpr unsigned long AtomType = 4;     // XA_ATOM
constexpr unsigned long CardinalType = 6; // XA_CARDINAL
// A manager answers as it frames the window, well within this.
constexpr int FramingWaitMs = 500;
} // namespace

FrameBorders FrameBordersOf(wxTopLevelWindow* window)
{
    FrameBorders borders;
    const DisplayCalls& calls = Calls();
    if (!window || !window->GetHandle() || !calls.Usable())
        return borders;
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (!gdk)
        return borders;
    void* display = calls.xDisplayOf(calls.displayOf(gdk));
    const unsigned long id = calls.windowOf(gdk);
    if (!display || !id)
        return borders;
    // Only a running manager that tells the borders of its windows is waited for.
    if (!ManagerRuns(calls, calls.displayOf(gdk), display))
        return borders;
    const std::vector<unsigned long> supported =
        calls.Items(display, calls.defaultRoot(display), "_NET_SUPPORTED", AtomType);
    const unsigned long extents = calls.internAtom(display, "_NET_FRAME_EXTENTS", 0);
    if (std::find(supported.begin(), supported.end(), extents) == supported.end())
        return borders;
    for (int waited = 0;; waited += 5) {
        calls.sync(display, 0);
        const std::vector<unsigned long> sides =
            calls.Items(display, id, "_NET_FRAME_EXTENTS", CardinalType);
        if (sides.size() == 4) {
            borders.Left = static_cast<int>(sides[0]);
            borders.Right = static_cast<int>(sides[1]);
            borders.Top = static_cast<int>(sides[2]);
            borders.Bottom = static_cast<int>(sides[3]);
            return borders;
        }
        if (waited >= FramingWaitMs)
            return borders;
        wxMilliSleep(5);
    }
}

int TitleBarWidth(wxTopLevelWindow* window)
{
    // The icon and the buttons beside the title.
    constexpr int TitleBarControls = 100;
    const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    int title = 0;
    window->GetTextExtent(window->GetTitle(), &title, nullptr, nullptr, nullptr, &bold);
    const int display = wxDisplay::GetFromWindow(window);
    const int screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea().width;
    return std::min(title + TitleBarControls, screen);
}

void WidenForTitle(wxTopLevelWindow* window)
{
    if (!window)
        return;
    const int needed = TitleBarWidth(window);
    const wxSize size = window->GetSize();
    if (size.x >= needed)
        return;
    window->SetMinSize(wxSize(needed, window->GetMinSize().y));
    window->SetSize(needed, size.y);
}

bool WindowManagerRuns()
{
    const DisplayCalls& calls = Calls();
    if (!calls.Usable())
        return false;
    void* gdkDisplay = calls.defaultDisplay();
    void* display = gdkDisplay ? calls.xDisplayOf(gdkDisplay) : nullptr;
    return display && ManagerRuns(calls, gdkDisplay, display);
}
