/*
 * Gives untitled GTK message boxes a title while at least one scope object lives. Each scope
 * pushes its title on a shared stack; the first also installs a hook on the "realize" signal, and
 * the last to end removes it. The stack and the hook id have no lock, so scopes belong on the GUI
 * thread and must end in reverse order of their creation.
 */
#include "platform/MessageBoxTitle.h"

#include <string>
#include <vector>

// The few calls of the toolkit used here, declared as its C interface defines them.
extern "C" {
typedef struct _GtkWindow GtkWindow;
typedef struct _GValue GValue;
typedef struct _GSignalInvocationHint GSignalInvocationHint;
typedef int (*GSignalEmissionHook)(GSignalInvocationHint* hint, unsigned int count,
                                   const GValue* values, void* data);
unsigned long gtk_widget_get_type(void);
unsigned long gtk_message_dialog_get_type(void);
unsigned int g_signal_lookup(const char* name, unsigned long type);
unsigned long g_signal_add_emission_hook(unsigned int signal, unsigned int detail,
                                         GSignalEmissionHook hook, void* data,
                                         void (*destroy)(void*));
void g_signal_remove_emission_hook(unsigned int signal, unsigned long hook);
void* g_value_get_object(const GValue* value);
int g_type_check_instance_is_a(void* instance, unsigned long type);
const char* gtk_window_get_title(GtkWindow* window);
void gtk_window_set_title(GtkWindow* window, const char* title);
}

namespace {

// Built on first use, so it doesn't depend on the initialization order of other files' statics.
std::vector<std::string>& Titles()
{
    static std::vector<std::string> titles;
    return titles;
}

unsigned long hookId = 0;

unsigned int RealizeSignal()
{
    return g_signal_lookup("realize", gtk_widget_get_type());
}

// Runs as any widget is realized, before its window reaches the screen.
int TitleBox(GSignalInvocationHint*, unsigned int count, const GValue* values, void*)
{
    if (count == 0 || Titles().empty())
        return 1;
    void* widget = g_value_get_object(values);
    // The hook sees the signal for widgets of every type, so others are passed over here.
    if (!widget || !g_type_check_instance_is_a(widget, gtk_message_dialog_get_type()))
        return 1;
    auto* window = static_cast<GtkWindow*>(widget);
    const char* title = gtk_window_get_title(window);
    // A title already set is kept; otherwise the newest scope's is used.
    if (!title || !*title)
        gtk_window_set_title(window, Titles().back().c_str());
    // Returning 0 would make GLib drop the hook while hookId stayed set, and a nested scope would
    // then install no new one.
    return 1; // the hook stays
}

} // namespace

MessageBoxTitle::MessageBoxTitle(const wxString& title)
{
    Titles().push_back(title.utf8_string());
    if (hookId == 0)
        hookId = g_signal_add_emission_hook(RealizeSignal(), 0, TitleBox, nullptr, nullptr);
}

MessageBoxTitle::~MessageBoxTitle()
{
    Titles().pop_back();
    if (Titles().empty() && hookId != 0) {
        g_signal_remove_emission_hook(RealizeSignal(), hookId);
        hookId = 0;
    }
}
