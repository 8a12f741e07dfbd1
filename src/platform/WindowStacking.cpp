#include "platform/WindowStacking.h"

#include <wx/toplevel.h>

// The one call of the toolkit used here, declared as its C interface defines it.
extern "C" {
typedef struct _GtkWindow GtkWindow;
void gtk_window_set_transient_for(GtkWindow* window, GtkWindow* parent);
}

void KeepAbove(wxTopLevelWindow* window, wxTopLevelWindow* owner)
{
    if (!window || !owner || !window->GetHandle() || !owner->GetHandle())
        return;
    gtk_window_set_transient_for(reinterpret_cast<GtkWindow*>(window->GetHandle()),
                                 reinterpret_cast<GtkWindow*>(owner->GetHandle()));
}
