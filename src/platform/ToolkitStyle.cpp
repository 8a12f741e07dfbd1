#include "platform/ToolkitStyle.h"

#include <wx/window.h>

// The few calls of the toolkit used here, declared as its C interface defines them.
extern "C" {
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkContainer GtkContainer;
typedef struct _GtkStyleContext GtkStyleContext;
typedef void (*GtkCallback)(GtkWidget* widget, void* data);
unsigned long gtk_container_get_type(void);
int g_type_check_instance_is_a(void* instance, unsigned long type);
void gtk_container_forall(GtkContainer* container, GtkCallback callback, void* data);
GtkStyleContext* gtk_widget_get_style_context(GtkWidget* widget);
void gtk_style_context_invalidate(GtkStyleContext* context);
}

namespace {
void Restyle(GtkWidget* widget, void*)
{
    // Recomputes the style at once and tells the widget, which drops its measured text.
    gtk_style_context_invalidate(gtk_widget_get_style_context(widget));
    if (g_type_check_instance_is_a(widget, gtk_container_get_type()))
        gtk_container_forall(reinterpret_cast<GtkContainer*>(widget), Restyle, nullptr);
}
} // namespace

void ApplyStyleNow(wxWindow* window)
{
    if (window && window->GetHandle())
        Restyle(window->GetHandle(), nullptr);
}
