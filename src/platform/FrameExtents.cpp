#include "platform/FrameExtents.h"

#include <wx/eventfilter.h>
#include <wx/toplevel.h>

// The few calls of the toolkit used here, declared as its C interface defines them.
extern "C" {
typedef struct _GtkWidget GtkWidget;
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
