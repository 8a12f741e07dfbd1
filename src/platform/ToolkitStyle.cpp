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
void gtk_widget_get_size_request(GtkWidget* widget, int* width, int* height);
void gtk_widget_set_size_request(GtkWidget* widget, int width, int height);
void gtk_widget_get_preferred_height(GtkWidget* widget, int* least, int* natural);
int gtk_widget_get_visible(GtkWidget* widget);
void gtk_widget_set_visible(GtkWidget* widget, int visible);
int gtk_widget_get_mapped(GtkWidget* widget);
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

int NaturalHeight(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if (!widget)
        return control->GetBestSize().GetHeight();
    int width = -1;
    int height = -1;
    gtk_widget_get_size_request(widget, &width, &height);
    gtk_widget_set_size_request(widget, width, -1);
    // Shown only while it is measured: nothing is drawn before it is hidden again.
    const bool hidden = !gtk_widget_get_visible(widget);
    if (hidden)
        gtk_widget_set_visible(widget, 1);
    int least = 0;
    int natural = 0;
    gtk_widget_get_preferred_height(widget, &least, &natural);
    if (hidden)
        gtk_widget_set_visible(widget, 0);
    gtk_widget_set_size_request(widget, width, height);
    return natural;
}

bool FrameOnScreen(const wxWindow* frame)
{
    return !frame || !frame->GetHandle() || gtk_widget_get_mapped(frame->GetHandle());
}
