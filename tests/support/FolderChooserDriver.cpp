/*
 * Finds an open GTK folder chooser by polling and works it with simulated mouse and keyboard
 * input. A timer, started with the driver, waits for the chooser to be mapped, stores it and runs
 * the test's actions once. Each action first checks what it needs, then sends its input and waits
 * for the visible result, so a step begins only when the one before has taken effect. The driver
 * must therefore exist before the click that opens the chooser.
 */
#include "support/FolderChooserDriver.h"

#include "platform/Paths.h"
#include "support/ToolkitCriticals.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

// The few calls of the toolkit used here, declared as its C interface defines them.
extern "C" {
typedef struct _GtkWidget GtkWidget;
// The fields of this struct and of GdkRectangle are accessed directly here, so their order and
// types must match the library's.
typedef struct _GList {
    void* data;
    struct _GList* next;
    struct _GList* prev;
} GList;
typedef struct {
    int x, y, width, height;
} GdkRectangle;
typedef void (*GtkCallback)(GtkWidget* widget, void* data);
unsigned long gtk_container_get_type(void);
unsigned long gtk_tree_view_get_type(void);
unsigned long gtk_file_chooser_dialog_get_type(void);
int g_type_check_instance_is_a(void* instance, unsigned long type);
void gtk_container_forall(void* container, GtkCallback callback, void* data);
GList* gtk_window_list_toplevels(void);
void g_list_free(GList* list);
int gtk_widget_get_mapped(GtkWidget* widget);
int gtk_window_is_active(void* window);
void* gtk_widget_get_window(GtkWidget* widget);
int gtk_widget_translate_coordinates(GtkWidget* source, GtkWidget* target, int x, int y,
                                     int* targetX, int* targetY);
int gdk_window_get_origin(void* window, int* x, int* y);
void* gtk_tree_view_get_model(GtkWidget* view);
void* gtk_tree_view_get_column(GtkWidget* view, int index);
void gtk_tree_view_get_cell_area(GtkWidget* view, void* path, void* column, GdkRectangle* rect);
void gtk_tree_view_convert_bin_window_to_widget_coords(GtkWidget* view, int x, int y,
                                                       int* widgetX, int* widgetY);
int gtk_tree_model_iter_n_children(void* model, void* iter);
void* gtk_tree_path_new_from_indices(int first, ...);
void gtk_tree_path_free(void* path);
int gtk_file_chooser_set_current_folder(void* chooser, const char* folder);
char* gtk_file_chooser_get_current_folder(void* chooser);
void g_free(void* memory);
void* gtk_settings_get_default(void);
void g_object_set(void* object, const char* property, ...);
void gtk_dialog_response(void* dialog, int response);
}

namespace {

// GtkResponseType's GTK_RESPONSE_CANCEL.
constexpr int CancelResponse = -6;

// Looks through all top-level windows, since the chooser is not handed over by whoever opens it.
// Unmapped choosers are passed over; null means that none is on the screen.
GtkWidget* OpenChooser()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
        auto* window = static_cast<GtkWidget*>(at->data);
        if (g_type_check_instance_is_a(window, gtk_file_chooser_dialog_get_type()) &&
            gtk_widget_get_mapped(window))
            found = window;
    }
    // Frees the list's nodes only; the windows still belong to the toolkit.
    g_list_free(windows);
    return found;
}

// Walks down the widget tree and keeps the first mapped tree view; once it is found, the remaining
// calls return at once. Unmapped branches are skipped whole. The tree view test must come before
// the container test, because a tree view is a container as well and would be searched instead of
// taken.
void FindShownList(GtkWidget* widget, void* found)
{
    auto* list = static_cast<GtkWidget**>(found);
    if (*list || !gtk_widget_get_mapped(widget))
        return;
    if (g_type_check_instance_is_a(widget, gtk_tree_view_get_type()))
        *list = widget;
    else if (g_type_check_instance_is_a(widget, gtk_container_get_type()))
        gtk_container_forall(widget, FindShownList, found);
}

// The list of the folder's entries: the one list on the chooser's screen.
GtkWidget* ShownList(void* chooser)
{
    GtkWidget* list = nullptr;
    if (chooser)
        FindShownList(static_cast<GtkWidget*>(chooser), &list);
    return list;
}

int ListedRows(void* chooser)
{
    GtkWidget* list = ShownList(chooser);
    void* model = list ? gtk_tree_view_get_model(list) : nullptr;
    // A null iterator counts the top-level rows. No list counts as 0 rows.
    return model ? gtk_tree_model_iter_n_children(model, nullptr) : 0;
}

// The middle of the entry at `row` on the screen.
wxPoint RowCentre(void* chooserWindow, GtkWidget* list, int row)
{
    // The -1 ends the list of indices, so this path names a top-level row.
    void* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(list, path, gtk_tree_view_get_column(list, 0), &cell);
    gtk_tree_path_free(path);
    int x = 0;
    int y = 0;
    // The cell is measured in the list's inner window, so the point is carried over in steps: to
    // the list widget, to the chooser, then to the screen by adding the window's origin. A cell at
    // x 10 with width 200 starts from 110.
    gtk_tree_view_convert_bin_window_to_widget_coords(list, cell.x + cell.width / 2,
                                                      cell.y + cell.height / 2, &x, &y);
    auto* chooser = static_cast<GtkWidget*>(chooserWindow);
    int inChooserX = 0;
    int inChooserY = 0;
    gtk_widget_translate_coordinates(list, chooser, x, y, &inChooserX, &inChooserY);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(chooser), &originX, &originY);
    return wxPoint(originX + inChooserX, originY + inChooserY);
}

// Takes effect once per process, however many drivers are made; a settings backend already chosen
// in the environment is left as it is.
void KeepDesktopSettings()
{
    static bool kept = false;
    if (kept)
        return;
    kept = true;
    // The chooser's saved sizes and modes are read when its first settings are made.
    if (!wxGetEnv("GSETTINGS_BACKEND", nullptr))
        wxSetEnv("GSETTINGS_BACKEND", "memory");
    g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", 0, nullptr);
}

} // namespace

class FolderChooserDriver::Watch : public wxTimer {
public:
    Watch(FolderChooserDriver& driver, std::function<void(FolderChooserDriver&)> actions)
        : driver_(driver), actions_(std::move(actions))
    {
        // Looks for the chooser every 20 ms. The ticks also arrive inside the chooser's own modal
        // loop, where the code that opened it is still waiting.
        Start(20);
    }

    void Notify() override
    {
        void* chooser = OpenChooser();
        if (!chooser)
            return;
        // Stopped before the actions run: they wait while events are handled, and another tick
        // would start them a second time.
        Stop();
        driver_.chooser_ = chooser;
        driver_.ran_ = true;
        actions_(driver_);
        // A step that failed leaves the chooser open: the test goes on without it.
        if (OpenChooser() == chooser)
            gtk_dialog_response(chooser, CancelResponse);
    }

private:
    // The driver owns this watch, so the reference stays valid for the watch's whole life.
    FolderChooserDriver& driver_;
    std::function<void(FolderChooserDriver&)> actions_;
};

FolderChooserDriver::FolderChooserDriver(std::function<void(FolderChooserDriver&)> actions)
{
    // Must come before any chooser is made, hence before the watch starts.
    KeepDesktopSettings();
    watch_ = std::make_unique<Watch>(*this, std::move(actions));
}

// Defined here because unique_ptr needs the complete Watch to delete it.
FolderChooserDriver::~FolderChooserDriver() = default;

bool FolderChooserDriver::ShowFolder(const wxString& folder, int rows)
{
    if (!chooser_ || !gtk_file_chooser_set_current_folder(chooser_, folder.utf8_str()))
        return false;
    const wxString shown = StripTrailingSeparator(folder);
    // Both conditions are needed: the chooser can report the new folder while its entries are
    // still being loaded.
    return RunToolkitUntil([&] { return ShownFolder() == shown && ListedRows(chooser_) == rows; });
}

wxString FolderChooserDriver::ShownFolder() const
{
    // The stored pointer is compared with the chooser now open before it is used, since a closed
    // chooser may already be destroyed. With none open the result is empty.
    char* folder = chooser_ && OpenChooser() == chooser_
                       ? gtk_file_chooser_get_current_folder(chooser_)
                       : nullptr;
    const wxString shown = folder ? wxString::FromUTF8(folder) : wxString();
    g_free(folder);
    return shown;
}

bool FolderChooserDriver::DoubleClickRow(int row, const wxString& opened)
{
    GtkWidget* list = ShownList(chooser_);
    if (!list || row >= ListedRows(chooser_))
        return false;
    // The window manager gives the chooser the keyboard once it has placed it.
    if (!RunToolkitUntil([&] { return gtk_window_is_active(chooser_) != 0; }))
        return false;
    // Measured only after the window is active, when the window manager has placed it; an earlier
    // position could be out of date.
    const wxPoint target = RowCentre(chooser_, list, row);
    wxUIActionSimulator user;
    user.MouseMove(target);
    // The pointer moves through the display server, so the click waits until it has arrived.
    if (!RunToolkitUntil([&] { return wxGetMousePosition() == target; }))
        return false;
    user.MouseDblClick();
    // Compared as text with ShownFolder, so `opened` must have no trailing separator.
    return RunToolkitUntil([&] { return ShownFolder() == opened; });
}

bool FolderChooserDriver::PressEnter()
{
    wxUIActionSimulator().Char(WXK_RETURN);
    return RunToolkitUntil([] { return OpenChooser() == nullptr; });
}

bool FolderChooserDriver::DoubleClickAndEnter(const wxString& parent, const wxString& folder)
{
    // The first failed step skips the rest and leaves the chooser open, which Notify then cancels.
    // The 1 and 0 stand for the parent's single entry and its row.
    return ShowFolder(parent, 1) && DoubleClickRow(0, folder) && PressEnter();
}

FolderPick PickFolderThrough(wxDialog& dialog, wxWindow* opener, const wxString& parent,
                             const wxString& folder)
{
    FolderPick pick;
    ToolkitCriticals criticals;
    // Made before the dialog runs, so the timer is already ticking when the opener is clicked. If
    // no chooser comes, `taken` stays false.
    FolderChooserDriver chooser([&](FolderChooserDriver& shown) {
        pick.taken = shown.DoubleClickAndEnter(parent, folder);
    });
    RunModal(dialog, [&] {
        EXPECT_TRUE(RunToolkitUntil([&] { return dialog.IsActive(); }))
            << "the dialog never had the keyboard";
        ClickButton(opener);
        ProcessPending();
        // Ends the modal loop, without which RunModal would not return.
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    // The releases of the last click and key come after the chooser is gone.
    ProcessPending();
    pick.chooserCame = chooser.Ran();
    // Read last, so that complaints raised by the late releases are included.
    pick.complaints = criticals.Messages();
    return pick;
}
