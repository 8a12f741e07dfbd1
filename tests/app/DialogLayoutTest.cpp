// Every dialog and window of the program, opened on real data on the screen the test runs on
// (CTest runs it at 1920 x 1080 and at 1366 x 768): each control gets at least the size the
// toolkit asks for it, lies inside its window and the window inside the screen, no text is
// cut, the values a user types fit their fields, a dialog the program centres stands in the middle
// of its parent, and the toolkit warns of nothing while the window is laid out. Each window is
// opened twice, as the second opening of a dialog meets what the first one left; the main
// window's dialogs are opened through its own controls. A window manager runs when one is
// installed, as on a user's desktop.
#include "acquire/AcquirePictures.h"
#include "acquire/FolderDate.h"
#include "acquire/FolderSelector.h"
#include "acquire/MasterFolderInit.h"
#include "acquire/PicturesSources.h"
#include "base/PictureDatabase.h"
#include "maintenance/GlobalNameCorrection.h"
#include "maintenance/Maintenance.h"
#include "maintenance/NormalizeDialog.h"
#include "maintenance/Originofwords.h"
#include "maintenance/PictureDateDialog.h"
#include "maintenance/RenameFolder.h"
#include "maintenance/RenumberPictures.h"
#include "maintenance/RepairDates.h"
#include "maintenance/RepairNames.h"
#include "maintenance/SwitchPrefixAndPostfix.h"
#include "mainpanel/StderrCapture.h"
#include "platform/DisplayMetrics.h"
#include "platform/FontMap.h"
#include "platform/ToolkitStyle.h"
#include "mainpanel/ControlIds.h"
#include "platform/WindowFonts.h"
#include "search/CorvaneChoice.h"
#include "search/CorvaneGroupName.h"
#include "search/FoldersList.h"
#include "search/Query.h"
#include "search/Statistics.h"
#include "search/YearSelector.h"
#include "settings/EmailClient.h"
#include "settings/Export.h"
#include "settings/FileTypes.h"
#include "settings/HowTo.h"
#include "settings/HowToDisplayer.h"
#include "settings/Information.h"
#include "settings/Loading.h"
#include "settings/NewVersion.h"
#include "settings/QuitApp.h"
#include "settings/SavePicturesInEmail.h"
#include "settings/Settings.h"
#include "settings/User.h"
#include "settings/UserSelection.h"
#include "settings/YesNo.h"
#include "viewing/EnlargedPicture.h"
#include "viewing/JumpToPicture.h"
#include "viewing/PictureMatrix.h"
#include "viewing/PictureToMove.h"
#include "viewing/PicturesMatrixRows.h"
#include "viewing/SelectTarget.h"
#include "viewing/SlideShow.h"
#include "viewing/SlideShowEnd.h"
#include "viewing/SlideShowNavigator.h"
#include "viewing/SlideShowWelcome.h"
#include "support/MessageRecorder.h"
#include "support/PanelFixture.h"
#include "support/PictureFolderFixture.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Room a choice needs around its text: the frame and the inner padding of the entry.
constexpr int TextFieldPadding = 8;
// How far a centred window may stand from the middle of its parent: the window manager's
// borders are not always those the toolkit reckoned with.
constexpr int CentringSlack = 12;
// What a title bar holds beside the title: the window's icon and its buttons.
constexpr int TitleBarControls = 100;

// The width a single-line field needs to show the text whole, as the toolkit pads its entries.
int FieldWidthFor(const wxTextCtrl* field, const wxString& text)
{
    // The text extent covers the letters alone; `GetSizeFromTextSize` adds the borders and padding
    // of the native entry. Compared with the bare extent, a field could pass while its last
    // letters are hidden.
    return field->GetSizeFromTextSize(field->GetTextExtent(text).x).x;
}

// Names a control in a fault by class, id and text, so that it can be found in the dialog's code.
// A text field shows its value and not its label, so the value is taken there. The text is cut
// after 40 characters to keep faults on long notices readable.
wxString Describe(const wxWindow* control)
{
    wxString label = control->GetLabel();
    if (const auto* text = dynamic_cast<const wxTextCtrl*>(control))
        label = text->GetValue();
    return wxString::Format("%s #%d '%s'", control->GetClassInfo()->GetClassName(),
                            control->GetId(), label.Left(40));
}

// Controls that scroll what does not fit: their own size is free.
bool Scrolls(const wxWindow* control)
{
    if (dynamic_cast<const wxScrolledWindow*>(control) || dynamic_cast<const wxListBox*>(control) ||
        dynamic_cast<const wxTreeCtrl*>(control))
        return true;
    const auto* text = dynamic_cast<const wxTextCtrl*>(control);
    // A single-line field counts as fixed, though it scrolls while one types: its value is meant
    // to be seen whole, and `CheckControls` measures it.
    return text && text->IsMultiLine();
}

// The widest text a control shows whole: its label, value or longest choice.
int TextWidth(const wxWindow* control)
{
    // Zero makes no demand on the width. It is the answer for a multi-line field, which wraps or
    // scrolls its text.
    if (const auto* text = dynamic_cast<const wxTextCtrl*>(control))
        return text->IsMultiLine() ? 0 : FieldWidthFor(text, text->GetValue());
    if (dynamic_cast<const wxStaticText*>(control)) {
        int width = 0;
        // Each line is measured by itself, as the label is as wide as its longest line: lines of
        // 120 and 200 pixels need 200, not 320. The '\0' switches off the escape character of
        // `wxSplit`, by default a backslash, which would join a line ending in one to the next.
        for (const wxString& line : wxSplit(control->GetLabel(), '\n', '\0'))
            width = std::max(width, control->GetTextExtent(line).x);
        return width;
    }
    // Buttons, check boxes and the like count their label into their best size, so the size check
    // in `CheckControls` covers their text already.
    return 0;
}

// Walks down the tree of controls and appends to `faults` instead of failing, so one run lists all
// that is wrong with a window. Positions are relative to the direct parent, so each level is
// measured against that parent's client area; `window` is only the prefix of the messages.
void CheckControls(const wxWindow* parent, const wxString& window, std::vector<wxString>& faults)
{
    const wxSize room = parent->GetClientSize();
    for (const wxWindow* child : parent->GetChildren()) {
        // A child dialog has a frame and a place of its own on the screen, and a hidden control
        // may not have been laid out yet. Neither tells anything about the layout of this parent.
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        const wxRect rect = child->GetRect();
        const wxString what = window + ": " + Describe(child);
        // `GetRight` and `GetBottom` give the last pixel inside the rectangle, hence `>=`. In a
        // room 400 wide, a control at 300 with width 100 ends at 399 and fits; with width 101 it
        // ends at 400 and is a fault.
        if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= room.x || rect.GetBottom() >= room.y)
            faults.push_back(what + wxString::Format(" at %d,%d %dx%d outside its parent's %dx%d",
                                                     rect.x, rect.y, rect.width, rect.height,
                                                     room.x, room.y));
        // Only controls without children are held to their best size. That of a container follows
        // from its contents, which the recursion below measures one by one.
        if (!Scrolls(child) && child->GetChildren().empty()) {
            wxSize asked = child->GetBestSize();
            // A text field's asked width is a default of the toolkit, not what its text needs:
            // the text itself is checked below. Its best height grows with the height it has.
            if (dynamic_cast<const wxTextCtrl*>(child) || dynamic_cast<const wxComboBox*>(child))
                asked = wxSize(0, NaturalHeight(const_cast<wxWindow*>(child)));
            // For text fields and combo boxes `asked.x` is 0 at this point, so only their height
            // can fail here.
            if (rect.width < asked.x || rect.height < asked.y)
                faults.push_back(what + wxString::Format(" is %dx%d, the toolkit asks %dx%d",
                                                         rect.width, rect.height, asked.x, asked.y));
            const int text = TextWidth(child);
            if (text > rect.width)
                faults.push_back(what + wxString::Format(" cuts its text: %d of %d pixels shown",
                                                         rect.width, text));
        }
        if (auto* choice = dynamic_cast<const wxChoice*>(child)) {
            // Each entry is measured and not just the selected one, as the user may pick another.
            // The padding counts on both sides: an entry of 90 pixels needs a control of 90 + 2 *
            // 8 = 106.
            for (unsigned i = 0; i < choice->GetCount(); ++i)
                if (choice->GetTextExtent(choice->GetString(i)).x + 2 * TextFieldPadding > rect.width)
                    faults.push_back(what + " cuts its choice '" + choice->GetString(i) + "'");
        }
        // What lies inside a scrolling window may rightly reach beyond its visible part, so going
        // down into it would report faults that are none.
        if (!Scrolls(child))
            CheckControls(child, window, faults);
    }
}

// Lines of the toolkit's own log: its warnings and critical messages.
std::vector<wxString> ToolkitComplaints(const std::string& log)
{
    std::vector<wxString> lines;
    // GLib writes domain and level joined by a hyphen, as in `Gtk-WARNING` or
    // `GLib-GObject-CRITICAL`. Matching the hyphen too leaves out lines that merely contain the
    // word.
    for (const wxString& line : wxSplit(wxString::FromUTF8(log), '\n'))
        if (line.Contains("-CRITICAL") || line.Contains("-WARNING"))
            lines.push_back(line);
    return lines;
}

// Lets the toolkit and the window manager map and place the window.
void WaitUntilPlaced(wxTopLevelWindow* window)
{
    // Waits for at most 300 rounds of 10 ms, about three seconds, and then goes on without an
    // error, leaving the verdict to the checks that follow. Events have to be processed in each
    // round, because the news that the window is mapped arrives through them.
    for (int i = 0; i < 300 && !FrameOnScreen(window); ++i) {
        ProcessPending();
        wxMilliSleep(10);
    }
    // Ten more rounds, some 100 ms, since a window manager may still move or resize a window just
    // after mapping it. Measuring at once could catch a place that is about to change.
    for (int i = 0; i < 10; ++i) {
        ProcessPending();
        wxMilliSleep(10);
    }
}

// A value a user types into a field of the window.
struct TypedValue {
    int id;
    // Only the pointer is kept, so the text has to outlive the case; the string literals used in
    // `Cases` do.
    const char* text;
};

// The place of a window centred on its parent, as far as the screen the parent is on lets it.
wxPoint CentredPlace(const wxRect& window, const wxRect& parent, const wxRect& area)
{
    // A window of 400 x 300 on a parent of 1920 x 1080 at 0,0 belongs at 760,390. The two lines
    // after this pull the place back when the parent stands near an edge of the screen.
    wxPoint place(parent.x + (parent.width - window.width) / 2,
                  parent.y + (parent.height - window.height) / 2);
    // `GetRight() + 1` is the first pixel past the area. The limit on the left is applied last and
    // wins for a window wider than the area: with 1400 pixels on an area of 1366 at 0, the inner
    // step gives -34 and the outer one 0, so the title bar stays in reach.
    place.x = std::max(area.x, std::min(place.x, area.GetRight() + 1 - window.width));
    place.y = std::max(area.y, std::min(place.y, area.GetBottom() + 1 - window.height));
    return place;
}

// Every fault of a window shown on the screen: its place, the values typed in, its controls.
void CheckShownWindow(const wxString& title, wxTopLevelWindow* window, bool centred,
                      const std::vector<TypedValue>& typed, std::vector<wxString>& faults)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // As the user sees it: the window manager's frame included, where the display put it.
    wxRect rect = SeenFrame(window);
    // Without a window manager the toolkit covers the screen one pixel wider and higher.
    if (window->IsFullScreen() && rect.GetTopLeft() == screen.GetTopLeft() &&
        rect.GetSize() == screen.GetSize() + wxSize(1, 1))
        rect.SetSize(screen.GetSize());
    // This comes after the full-screen exception, which turns 1921 x 1081 at the screen's corner
    // back into 1920 x 1080. Any other frame that is even one pixel over the edge is a fault.
    if (!screen.Contains(rect))
        faults.push_back(title + wxString::Format(" at %d,%d %dx%d is not inside the %dx%d screen",
                                                  rect.x, rect.y, rect.width, rect.height,
                                                  screen.width, screen.height));
    // The title bar shows the whole title, in the bold font title bars write it in; an empty
    // dialog that nothing opens has no width of its own.
    if (!window->IsFullScreen() && !window->GetChildren().empty()) {
        wxClientDC dc(window);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
        // The device context serves only for measuring, so the bold font set on it leaves the
        // window's own font alone. A title 210 pixels wide asks for a frame of 310.
        const int needed = dc.GetTextExtent(window->GetTitle()).x + TitleBarControls;
        if (needed > rect.width)
            faults.push_back(title + wxString::Format(" is %d pixels wide, its title needs %d",
                                                      rect.width, needed));
    }
    // The parent is the window the dialog is made for: the main window's panel or a frame.
    const wxWindow* parent = window->GetParent();
    // A window without a parent has nothing to be centred on, so it is passed over even when its
    // case asks for centring.
    if (centred && parent) {
        const wxRect parentRect = parent->GetScreenRect();
        const int display = wxDisplay::GetFromWindow(parent);
        // The client area leaves out task bars and panels. `GetFromWindow` answers `wxNOT_FOUND`,
        // a negative number, for a parent that is on no display; cast to unsigned it would be a
        // huge index, so the first display takes its place.
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
        const wxPoint place = CentredPlace(rect, parentRect, area);
        // The slack holds for each direction by itself: 12 pixels off both across and down still
        // passes, 13 in one direction does not.
        if (std::abs(place.x - rect.x) > CentringSlack || std::abs(place.y - rect.y) > CentringSlack)
            faults.push_back(title + wxString::Format(" stands at %d,%d, not centred on its parent "
                                                      "(%d,%d %dx%d) at %d,%d",
                                                      rect.x, rect.y, parentRect.x, parentRect.y,
                                                      parentRect.width, parentRect.height,
                                                      place.x, place.y));
    }
    // The samples are zeros because digits are equally wide in the usual interface fonts, so
    // "0000" stands for a year or a number of four digits.
    for (const TypedValue& value : typed) {
        auto* field = dynamic_cast<wxTextCtrl*>(window->FindWindow(value.id));
        // The cast gives null both for an unknown id and for a control of another kind. That is
        // reported and not skipped, so a changed id cannot quietly drop a field from the check.
        if (!field) {
            faults.push_back(title + wxString::Format(": no field #%d to type into", value.id));
            continue;
        }
        // `ChangeValue` sends no text event, unlike `SetValue`, so the dialog's handlers do not
        // react to the value before it is measured. It stays in the field, and `CheckControls`
        // below sees the window as the user has filled it in.
        field->ChangeValue(value.text);
        const int needed = FieldWidthFor(field, value.text);
        if (needed > field->GetSize().x)
            faults.push_back(title + wxString::Format(": '%s' typed into field #%d is cut: %d of %d "
                                                      "pixels shown",
                                                      value.text, value.id, field->GetSize().x,
                                                      needed));
    }
    CheckControls(window, title, faults);
}

// Opens a window, lets it be laid out and shown, and fails with every fault of its layout and
// every complaint of the toolkit meanwhile. `close` ends it; by default it is destroyed.
void CheckWindowLayout(const wxString& name, const std::function<wxTopLevelWindow*()>& open,
                       const std::function<void()>& close = {}, bool centred = false,
                       const std::vector<TypedValue>& typed = {})
{
    // Both are declared outside the block and reported after it, once the capture of the error
    // output has ended. The failures themselves thus stay out of the log that is searched for
    // complaints.
    std::vector<wxString> faults;
    std::string log;
    {
        // The capture has to begin before `open`, as the toolkit may already complain while the
        // constructor builds the controls.
        StderrCapture toolkit;
        wxTopLevelWindow* window = open();
        // A viewer that failed to open arrives here as null. The return ends the capture through
        // its destructor, and there is no window to close.
        if (!window) {
            ADD_FAILURE() << name << " did not open";
            return;
        }
        WaitUntilPlaced(window);
        CheckShownWindow(name + " '" + window->GetTitle() + "'", window, centred, typed, faults);
        // An empty function has the window destroyed, while one that does nothing, such as `[]
        // {}`, leaves it open. The main window is passed with the latter.
        if (close)
            close();
        else
            window->Destroy();
        // wxWidgets puts off the deletion of a top-level window until its events are done.
        // Processing them here lets the window go before the next opening, and what the toolkit
        // says about it still reaches the log, which has to be read before the block ends.
        ProcessPending();
        log = toolkit.Text();
    }
    for (const wxString& line : ToolkitComplaints(log))
        faults.push_back(name + ": " + line);
    for (const wxString& fault : faults)
        ADD_FAILURE() << fault;
}

// A recipe for one window: `open` builds a new one for the given owner at each call, which lets
// the same case be opened twice. Entries that give just a name and `open` are checked for centring
// and type nothing.
struct WindowCase {
    const char* name;
    std::function<wxTopLevelWindow*(wxWindow* owner)> open;
    // The program centres it on its owner.
    bool centred = true;
    std::vector<TypedValue> typed = {};
};

// The window manager of every test of this file, started before their first window.
class DesktopSuite {
public:
    static void Start() { manager = std::make_unique<WindowManager>(); }
    static void Stop() { manager.reset(); }

private:
    // Static, because the suite hooks of GoogleTest are static functions and the manager has to
    // outlast the fixture object, which is made anew for each test. `Stop` ends it at a known
    // moment instead of at program exit.
    static inline std::unique_ptr<WindowManager> manager;
};

// Holds the owner frame and the sample data that the cases in `Cases` hand to their dialogs. Many
// dialogs get only the address of a member, so the data live in the fixture, which outlasts the
// windows opened in the test body.
class DialogLayout : public ::testing::Test {
protected:

    // The owner stands where the main window stands: over the whole work area.
    DialogLayout()
        : owner(new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition,
                            DisplayMetrics::Current().workArea.GetSize()))
    {
        // The windows get the main window's font, as the main window hands it to them.
        owner->SetFont(font);
        owner->Centre();
        owner->Show();
        // The owner has to stand in its final place before a dialog opens, since
        // `CheckShownWindow` works out the centre from the owner's rectangle on the screen. A
        // later move would make well-placed dialogs look wrong.
        WaitUntilPlaced(owner);
        folder.AddPicture("0001  Anna, Tour Eiffel (nuit).JPG", "2013:07:14 10:00:01");
        folder.AddPicture("0002  Paris -- Louvre.JPG", "2013:07:14 10:00:02");
        // `names` repeats the file names above without their extension, and `dates` runs parallel
        // to it by index. `picturePaths` is built from `names` further down, so a new picture
        // needs an entry in each place.
        names.Add("0001  Anna, Tour Eiffel (nuit)");
        names.Add("0002  Paris -- Louvre");
        dates.Add("2019:07:14 10:00:01");
        // The second picture gets an empty date in this list, although its file has one, so a
        // window also meets an entry without a date.
        dates.Add(wxString());
        years.Add("1998");
        years.Add("2013");
        years.Add("2019");
        types.Add("JPG");
        types.Add("NEF");
        types.Add("MOV");
        foundFolders.Add("2013 07 14 Beach");
        // A long name on purpose: it puts a strain on the width of the list of folders found.
        foundFolders.Add("2014 05 05 A trip with a long name along the coast");
        titleWords.Add("beach");
        for (const wxString& name : names)
            picturePaths.Add(folder.EventFolder() + name + ".JPG");
        userNames.Add("Anna");
        userNames.Add("Jean-Baptiste");
        userNames.Add("Marie-Christine");
        checkedTypes.Add("JPG");
    }
    // A top-level window is given to `Destroy` and not deleted directly, so that events still
    // waiting for it do not reach a dead object.
    ~DialogLayout() override { owner->Destroy(); }

    std::vector<WindowCase> Cases();

    const wxFont font = MainPanelFont();
    wxFrame* owner;
    PictureFolderFixture folder;
    MessageRecorder messages;
    wxArrayString names, dates, years, types, foundFolders, titleWords;
    // `movedItems` starts empty and is lent to the normalizing dialog by address. The same array
    // serves both openings, so whatever the first leaves in it is there for the second.
    wxArrayString picturePaths, userNames, checkedTypes, movedItems;
    int foundChoice = -1;
    int matrixMoveState = 1;
    // The slide show's caption font as the main window makes it from the settings.
    const wxFont captionFont = wxFont(wxFontInfo(15).Bold());
};

template <typename Dialog>
wxTopLevelWindow* Shown(Dialog* dialog)
{
    // The cases call this as their last step, after filling `Data`, because a dialog may act on
    // its data as soon as it is shown. The return type turns each dialog into the base class that
    // `WindowCase` works with.
    dialog->Show();
    return dialog;
}

// A dialog made by its two-step creation and shown as it is.
template <typename Dialog>
std::function<wxTopLevelWindow*(wxWindow*)> Bare(const char* title)
{
    // The returned function keeps the bare pointer to `title`, so the title has to be a string
    // literal. `Create` comes before `Show`, since a default-constructed wxWidgets window does not
    // exist on the screen side until then.
    return [title](wxWindow* parent) {
        auto* dialog = new Dialog;
        dialog->Create(parent, wxID_ANY, title);
        return Shown(dialog);
    };
}

// Lists the windows as recipes; none is opened until the test calls `open`. The functions hold
// `this`, so the list must not outlive the fixture. Each entry builds its dialog with `new`, and
// `CheckWindowLayout` destroys it. To add a window, add an entry here, with `false` for `centred`
// when it is placed by other means.
std::vector<WindowCase> DialogLayout::Cases()
{
    return {
        {"Settings",
         [this](wxWindow* parent) {
             auto* dialog = new Settings(parent, "Vardelo Settings");
             SettingsDTX& data = dialog->Data;
             data.GlobalFont = font;
             // A master folder where a user keeps one: the whole path is shown.
             data.Values.BaseMasterFolder = "/home/marie/Pictures/Vardelo/";
             // The collection's types include the raw type chosen on the next line, "NEF", so the
             // two settings agree.
             data.CollectionFileTypes = types;
             data.Values.RawType = "NEF";
             data.Values.FontSize = 11;
             // The size has to lie within the limits set just below: 15 is between 14 and 50.
             data.Values.SuperposedCaptionFontSize = 15;
             data.CaptionFontSizeMin = 14;
             data.CaptionFontSizeMax = 50;
             data.Values.SlideInterval = 3000;
             return Shown(dialog);
         }},
        {"Master folder",
         [this](wxWindow* parent) {
             auto* dialog = new MasterFolderInit(parent, "Master folder", wxDefaultPosition,
                                                 wxSize(400, 200));
             dialog->Data.MasterFolder = folder.Master();
             return Shown(dialog);
         }},
        {"Picture date dialog",
         [this](wxWindow* parent) {
             auto* dialog = new PictureDateDialog(parent, "Picture date dialog", wxDefaultPosition,
                                                  wxSize(400, 300));
             PictureDateDialogDTX& data = dialog->Data;
             data.Font = font;
             data.Database = &folder.Db();
             data.MasterFolder = folder.Master();
             data.FolderPath = folder.EventFolder();
             // Both lists are lent by address and belong together by index: the first name goes
             // with the first date, the second with the empty one.
             data.Names = &names;
             data.Dates = &dates;
             // The length of a full date and time such as "2019:07:14 10:00:01": ten characters
             // for the day, a space and eight for the time.
             data.DateLength = 19;
             return Shown(dialog);
         },
         true,
         {{PictureDateDialog::YearId, "0000"},
          {PictureDateDialog::MonthId, "00"},
          {PictureDateDialog::DayId, "00"}}},
        {"Query",
         [this](wxWindow* parent) {
             auto* dialog = new Query(parent, "Query");
             QueryDTX& data = dialog->Data;
             data.Database = &folder.Db();
             data.TreeRoot = folder.Master();
             data.TreeName = "Main";
             data.Years = years;
             data.FileTypes = types;
             return Shown(dialog);
         }},
        {"Maintenance",
         [this](wxWindow* parent) {
             auto* dialog = new Maintenance(parent, Maintenance::DialogId, "Maintenance");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             dialog->Data.MasterFolder = folder.Master();
             dialog->Data.Years = &years;
             dialog->Data.FileTypes = &types;
             return Shown(dialog);
         }},
        {"Repair dates",
         [this](wxWindow* parent) {
             auto* dialog = new RepairDates(parent, "Repair dates");
             dialog->Data.Database = &folder.Db();
             dialog->Data.Folder = folder.Master();
             return Shown(dialog);
         },
         true,
         {{RepairDates::StartYearId, "0000"},
          {RepairDates::YearId, "0000"},
          {RepairDates::MonthId, "00"},
          {RepairDates::DayId, "00"}}},
        {"Repair names",
         [this](wxWindow* parent) {
             auto* dialog = new RepairNames(parent, RepairNames::DialogId, "Repair names");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             return Shown(dialog);
         }},
        {"Switch prefix and postfix",
         [this](wxWindow* parent) {
             auto* dialog = new SwitchPrefixAndPostfix(parent, SwitchPrefixAndPostfix::DialogId,
                                                       "Switch Prefix and Postfix");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             dialog->Data.MasterFolder = folder.Master();
             return Shown(dialog);
         }},
        {"Global name correction",
         [this](wxWindow* parent) {
             auto* dialog = new GlobalNameCorrection(parent, GlobalNameCorrection::DialogId,
                                                     "Global name correction");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             return Shown(dialog);
         }},
        {"Rename folder",
         [this](wxWindow* parent) {
             auto* dialog = new RenameFolder(parent, "Rename folder");
             dialog->Data.Database = &folder.Db();
             dialog->Data.FolderPath = folder.EventFolder();
             dialog->Data.MasterFolder = folder.Master();
             return Shown(dialog);
         },
         true,
         {{RenameFolder::YearId, "0000"},
          {RenameFolder::MonthId, "00"},
          {RenameFolder::DayId, "00"}}},
        {"Statistics",
         [this](wxWindow* parent) {
             // The folder the user would have chosen in the selector opened first.
             class Counted : public Statistics {
             public:
                 using Statistics::Statistics;
                 // The override answers from `Data`, so `MasterFolder` has to be set before the
                 // call comes. It takes the place of a selector that would wait for a user.
                 wxString ChooseFolder() override { return Data.MasterFolder; }
             };
             auto* dialog = new Counted(parent, "Statistics");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             dialog->Data.MasterFolder = folder.Master();
             return Shown(dialog);
         }},
        {"Folder selector",
         [this](wxWindow* parent) {
             auto* dialog = new FolderSelector(parent, "Select a folder");
             dialog->Data.Font = font;
             dialog->Data.MasterFolder = folder.Master();
             dialog->Data.ChosenPath = folder.EventFolder();
             dialog->Data.Years = &years;
             dialog->Data.Database = &folder.Db();
             dialog->Data.AllowNewFolder = true;
             return Shown(dialog);
         },
         true,
         {{FolderSelector::YearFieldId, "0000"},
          {FolderSelector::MonthFieldId, "00"},
          {FolderSelector::DayFieldId, "00"}}},
        {"Export",
         [this](wxWindow* parent) {
             auto* dialog = new Export(parent, "Export");
             // The font is put on the finished dialog instead of going through `Data` as in the
             // cases around it. It comes after the constructor, when the controls exist, and
             // before `Show`, so the sizes measured are those with the main window's font.
             SetFontRecursive(dialog, font);
             return Shown(dialog);
         }},
        {"E-mail program",
         [](wxWindow* parent) { return Shown(new EmailClient(parent, "Email")); }},
        {"Quit notice",
         [](wxWindow* parent) {
             auto* dialog = new QuitApp(parent, "Quit");
             dialog->Data.NoticeTitle = "Reminder";
             dialog->Data.NoticeText = "To reactivate Vardelo quit PhotoTool";
             return Shown(dialog);
         }, false},
        {"How to",
         [this](wxWindow* parent) {
             auto* dialog = new HowTo(parent, HowTo::DialogId, "How to");
             dialog->Data.Font = font;
             return Shown(dialog);
         }},
        {"Corvane collections",
         [](wxWindow* parent) { return Shown(new CorvaneChoice(parent, "Corvane collections")); }, false},
        {"Folders for",
         [this](wxWindow* parent) {
             auto* list = new FoldersList;
             list->Create(parent, FoldersList::DialogId, "Folders for", wxDefaultPosition,
                          wxSize(400, 300));
             list->Data.FolderNames = &foundFolders;
             list->Data.SelectedIndex = &foundChoice;
             list->Data.TitleWords = &titleWords;
             // The anchor is the size of the display, 1920,1080 on a screen of that size, and so
             // one pixel beyond its last corner. A list placed there as it is would lie off the
             // screen; the check passes only if the window is brought back inside.
             list->Data.Anchor = wxPoint(wxGetDisplaySize().x, wxGetDisplaySize().y);
             return Shown(list);
         }, false},
        {"Acquisition",
         [this](wxWindow* parent) {
             auto* dialog = new AcquirePictures(parent, "New pictures");
             dialog->Data.Font = font;
             // The date the main window found for the folder: no question of its own.
             dialog->Data.FolderDateText = "2013 07 14";
             dialog->Data.Database = &folder.Db();
             dialog->Data.MasterFolder = folder.Master();
             dialog->Data.KnownTypes = &types;
             dialog->Data.KnownYears = &years;
             return Shown(dialog);
         }},
        {"Folder date",
         [](wxWindow* parent) { return Shown(new FolderDate(parent, "Folder date")); },
         true,
         {{FolderDate::YearId, "0000"},
          {FolderDate::MonthId, "00"},
          {FolderDate::DayId, "00"}}},
        {"Pictures sources",
         [this](wxWindow* parent) {
             auto* dialog = new PicturesSources(parent, "Pictures Sources", wxDefaultPosition,
                                                wxSize(450, 300));
             dialog->Data.Result = -1;
             dialog->Data.KnownTypes = &types;
             return Shown(dialog);
         }},
        {"Jump to picture",
         [](wxWindow* parent) {
             auto* dialog = new JumpToPicture(parent, JumpToPicture::DialogId, "Jump to picture");
             dialog->Data.Step = 1;
             return Shown(dialog);
         }, true, {{JumpToPicture::TargetId, "0000"}}},
        {"Slide show navigator",
         [this](wxWindow* parent) {
             auto* dialog = new SlideShowNavigator(parent, SlideShowNavigator::DialogId,
                                                   "Slideshow navigator");
             SlideShowNavigatorDTX& data = dialog->Data;
             data.CurrentIndex = 1;
             data.Settings.SlideInterval = 3000;
             data.Step = 1;
             data.Settings.ShowDate = true;
             data.Settings.ShowFolder = true;
             data.Settings.SuperposeCaption = true;
             data.CaptionFont = captionFont;
             data.Settings.SuperposedCaptionColor = wxColour(255, 0, 0);
             data.Settings.SuperposedCaptionFontSize = 15;
             data.MinCaptionSize = 14;
             // The list holds two pictures. `CurrentIndex`, set to 1 above, has to stay within it
             // when pictures are added or removed.
             data.Pictures = picturePaths;
             data.RealFolder = true;
             return Shown(dialog);
         }, true, {{SlideShowNavigator::TargetId, "0000"}}},
        {"Thumbnail rows",
         [](wxWindow* parent) {
             auto* dialog = new PicturesMatrixRows(parent);
             dialog->Data.Title = "Thumbnails";
             dialog->Data.Rows = 3;
             return Shown(dialog);
         }},
        {"Targeted move",
         [](wxWindow* parent) {
             auto* dialog = new SelectTarget;
             dialog->Create(parent, SelectTarget::DialogId, "Targeted move");
             // The higher of the two numbers the sample pictures carry, "0001" and "0002".
             dialog->Data.LastNumber = "0002";
             return Shown(dialog);
         }, true, {{SelectTarget::NumberId, "0000"}}},
        {"Picture to move",
         [this](wxWindow* parent) {
             // The first move of a matrix window, picked in the last cell of its lowest row.
             const wxSize thumbnail(240, 180);
             const wxRect screen = wxDisplay(0u).GetGeometry();
             // On a screen of 1920 x 1080 the last pixels are 1919 and 1079, so the cell starts at
             // 1919 - 240 - 20 = 1659 and 1079 - 180 - 60 = 839. It leaves little room to the
             // right and below, the hardest place for a window that opens beside its cell.
             const wxPoint cell(screen.GetRight() - thumbnail.x - 20,
                                screen.GetBottom() - thumbnail.y - 60);
             // The window takes three quarters of the thumbnail, 180 x 135. Multiplying before
             // dividing matters with whole numbers: `3 / 4` alone would be 0.
             auto* window = new PictureToMove(parent, cell,
                                              wxSize(thumbnail.x * 3 / 4, thumbnail.y * 3 / 4));
             PictureToMoveDTX& data = window->Data;
             data.HelpText = "To move picture, click on blue\nbar at destination (on any page)";
             data.PicturePath = picturePaths[0];
             data.CellPosition = cell;
             data.ThumbnailSize = thumbnail;
             data.MatrixMoveState = &matrixMoveState;
             // An image without a picture in it, but with the size announced in `ThumbnailSize`,
             // is enough for checking the layout.
             data.Thumbnail = wxImage(thumbnail);
             return Shown(window);
         }, false},
        // Kept without controls of their own and opened by nothing: their bare window is
        // checked.
        {"Slide show end", Bare<SlideShowEnd>("End of the slide show"), false},
        {"Corvane group name", Bare<CorvaneGroupName>("Collection name"), false},
        {"Information", Bare<Information>("Information"), false},
        {"Slide show welcome",
         [this](wxWindow* parent) {
             auto* dialog = new SlideShowWelcome(parent, SlideShowWelcome::DialogId,
                                                 "Vardelo Slide Show");
             SlideShowWelcomeDTX& data = dialog->Data;
             data.PictureCount = 2;
             data.Rows = 3;
             data.Settings.SuperposeCaption = true;
             data.Settings.SuperposedCaptionColor = wxColour(255, 0, 0);
             data.CaptionFont = captionFont;
             data.Settings.SuperposedCaptionFontSize = 15;
             data.MinCaptionSize = 14;
             return Shown(dialog);
         }},
        {"Year selection",
         [this](wxWindow* parent) {
             auto* dialog = new YearSelector;
             dialog->Create(parent, "Year selection");
             dialog->Data.Years = years;
             // Beside the main window's year button.
             dialog->Data.Anchor = wxPoint(130, 90);
             return Shown(dialog);
         }, false},
        {"New version",
         [this](wxWindow* parent) {
             const wxSize display = wxGetDisplaySize();
             // No download address: the download it starts on showing is abandoned, and the
             // message of that goes to the recorder.
             auto* dialog = new NewVersion(parent, "New version",
                                           wxPoint(display.x / 2, display.y / 2), "Vardelo",
                                           folder.Master(), font, ".zip", "5.0101", "en_GB");
             // Both forms carry the same digits, one with the point and one without, and are to be
             // changed together. They are set before `Show`, which starts the download.
             dialog->LatestVersion = "50102";
             dialog->LatestVersionForDisplay = "5.0102";
             return Shown(dialog);
         }, false},
        // The dialogs below build no controls of their own: they are given the controls they
        // write into, as their owner builds them before showing them, and placed by it.
        {"Loading",
         [](wxWindow* parent) {
             auto* dialog = new Loading;
             // The window has to be created before its controls, as each of them needs an existing
             // parent.
             dialog->Create(parent, wxID_ANY, "Loading database");
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             dialog->NoticeText = new wxStaticText(dialog, wxID_STATIC, wxString());
             sizer->Add(dialog->NoticeText, 0, wxALL, 10);
             dialog->Gauge = new wxGauge(dialog, wxID_ANY, 120);
             sizer->Add(dialog->Gauge, 0, wxEXPAND | wxALL, 10);
             // The dialog is fitted around a notice that is still empty. If text written into it
             // later does not enlarge the window, `CheckControls` reports the notice as cut or
             // outside its parent.
             dialog->SetSizerAndFit(sizer);
             dialog->Data.ExpectedSeconds = 150;
             return Shown(dialog);
         }, false},
        {"User",
         [this](wxWindow* parent) {
             auto* dialog = new User;
             dialog->Create(parent, wxID_ANY, wxString());
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             dialog->PromptText = new wxStaticText(dialog, wxID_STATIC, wxString());
             sizer->Add(dialog->PromptText, 0, wxALL, 5);
             dialog->NameList = new wxListBox(dialog, User::NameListId);
             sizer->Add(dialog->NameList, 1, wxEXPAND | wxALL, 5);
             dialog->EntryField = new wxTextCtrl(dialog, User::EntryFieldId);
             sizer->Add(dialog->EntryField, 0, wxEXPAND | wxALL, 5);
             auto* buttons = new wxStdDialogButtonSizer;
             auto* ok = new wxButton(dialog, wxID_OK, "&OK");
             buttons->AddButton(ok);
             buttons->AddButton(new wxButton(dialog, wxID_CANCEL, "&Cancel"));
             // `Realize` puts the buttons in the order the platform expects. It has to follow the
             // last `AddButton`, as buttons added without it get no place in the sizer.
             buttons->Realize();
             sizer->Add(buttons, 0, wxALL, 5);
             dialog->OkControl = ok;
             dialog->SetSizerAndFit(sizer);
             dialog->Data.Title = "User";
             dialog->Data.Prompt = "Type your name or choose it in the list of known users";
             dialog->Data.Names = &userNames;
             // The longest of the known names, so the entry field is measured with the widest
             // value among them.
             dialog->Data.EnteredText = "Marie-Christine";
             return Shown(dialog);
         }, false},
        {"User selection",
         [this](wxWindow* parent) {
             auto* dialog = new UserSelection;
             dialog->Create(parent, wxID_ANY, wxString());
             // The sizer is handed over empty and the dialog is not fitted to it, as there is
             // nothing to fit yet. The entries come from `userNames`.
             dialog->ButtonSizer = new wxBoxSizer(wxVERTICAL);
             dialog->SetSizer(dialog->ButtonSizer);
             dialog->Data.Title = "Who is looking at the pictures?";
             dialog->Data.Entries = &userNames;
             return Shown(dialog);
         }, false},
        {"Yes no",
         [](wxWindow* parent) {
             auto* dialog = new YesNo;
             dialog->Create(parent, wxID_ANY, "Vardelo");
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             dialog->MessageText = new wxStaticText(dialog, wxID_STATIC, wxString());
             sizer->Add(dialog->MessageText, 0, wxALL, 10);
             auto* answers = new wxBoxSizer(wxHORIZONTAL);
             const char* labels[] = {"Yes", "No", "Later", "Cancel"};
             // The answers carry consecutive ids from `FirstAnswerId` on, so "Later", the third
             // label, gets `FirstAnswerId + 2`. The loop's limit has to match the number of
             // labels.
             for (int i = 0; i < 4; ++i)
                 answers->Add(new wxButton(dialog, YesNo::FirstAnswerId + i, labels[i]), 0,
                              wxALL, 5);
             sizer->Add(answers, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
             dialog->SetSizerAndFit(sizer);
             // A long message with a line break, set after the dialog was fitted around an empty
             // text. `TextWidth` takes its longer line as the width to be shown.
             dialog->Data.Message =
                 "The folder '2014 05 05 A trip with a long name along the coast' holds pictures "
                 "without a caption.\nGive them the caption of the folder?";
             return Shown(dialog);
         }, false},
        {"Save pictures in e-mail",
         [this](wxWindow* parent) {
             auto* dialog = new SavePicturesInEmail;
             dialog->Create(parent, wxID_ANY, wxString());
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             dialog->Notice = new wxStaticText(dialog, wxID_STATIC, wxString());
             sizer->Add(dialog->Notice, 0, wxALL, 10);
             dialog->SetSizerAndFit(sizer);
             dialog->Data.Title = "E-mail";
             dialog->Data.NoticeText = "Reducing the pictures for the e-mail:\n" + names[0];
             return Shown(dialog);
         }, false},
        {"File types",
         [this](wxWindow* parent) {
             auto* dialog = new FileTypes;
             dialog->Create(parent, wxID_ANY, "File types");
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             // The inner sizer is left empty for the check boxes and stands above the buttons, so
             // boxes added to it later still come first. Of the three types, "JPG" alone is in the
             // list of checked ones.
             dialog->CheckSizer = new wxBoxSizer(wxVERTICAL);
             sizer->Add(dialog->CheckSizer, 0, wxALL, 5);
             auto* buttons = new wxStdDialogButtonSizer;
             auto* ok = new wxButton(dialog, wxID_OK, "&OK");
             buttons->AddButton(ok);
             buttons->AddButton(new wxButton(dialog, wxID_CANCEL, "&Cancel"));
             buttons->Realize();
             sizer->Add(buttons, 0, wxALL, 5);
             dialog->OkControl = ok;
             dialog->SetSizer(sizer);
             dialog->Data.Types = &types;
             dialog->Data.Checked = &checkedTypes;
             return Shown(dialog);
         }, false},
        {"Normalize folder",
         [this](wxWindow* parent) {
             auto* dialog = new NormalizeDialog;
             dialog->Create(parent, wxID_ANY, "Normalize folder");
             dialog->Data.FolderPath = folder.EventFolder();
             dialog->Data.MasterFolder = folder.Master();
             dialog->Data.MovedItems = &movedItems;
             dialog->Data.Years = &years;
             return Shown(dialog);
         }, false},
        {"Origin of words",
         [this](wxWindow* parent) {
             auto* dialog = new Originofwords;
             dialog->Create(parent, wxID_ANY, "Origin of words");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             // A word that the first sample picture has in its name, so the database holds a place
             // it comes from.
             dialog->Data.Word = "Anna";
             return Shown(dialog);
         }, false},
        {"Renumber pictures",
         [](wxWindow* parent) {
             auto* dialog = new RenumberPictures;
             dialog->Create(parent, RenumberPictures::DialogId, "Renumber pictures",
                            wxDefaultPosition, wxSize(400, 300));
             // The start field exists once `Create` has returned, and it gets the focus before the
             // dialog is shown.
             dialog->StartField()->SetFocus();
             // The first number and the count fit the two sample pictures, "0001" and "0002".
             dialog->Data.FirstNumber = "0001";
             dialog->Data.Count = 2;
             return Shown(dialog);
         }, true, {{RenumberPictures::StartId, "0000"}}},
        {"Letter picker",
         [](wxWindow* parent) { return Shown(new Lettres(parent)); }},
    };
}

TEST_F(DialogLayout, EveryWindowIsLaidOutWholeOnTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // The size goes into each failure message, because the same test runs on several screens and a
    // fault may appear on only one of them.
    SCOPED_TRACE(wxString::Format("screen %dx%d", screen.width, screen.height).ToStdString());
    std::vector<WindowCase> cases = Cases();
    // Every page of the how-to list, as its topics open it.
    wxArrayString titles, steps;
    // Fills two arrays that belong together by index. The loop below counts the titles and reads
    // `steps` with the same index, so both need the same length.
    HowToTopics("/home/user/.local/share/Vardelo/", titles, steps);
    // Title and text are copied into each function, as the window is opened only later, in the
    // loop over all cases. Each topic gives one more case, so a new topic is checked without a
    // change here.
    for (size_t i = 0; i < titles.size(); ++i)
        cases.push_back({"How-to page", [this, title = titles[i], text = steps[i]](wxWindow* parent) {
                             auto* page = new HowToDisplayer(parent, HowToDisplayer::DialogId,
                                                             "How To Displayer");
                             page->Data.Font = font;
                             page->Data.TopicTitle = title;
                             page->Data.Steps = text;
                             return Shown(page);
                         }});

    // The second opening meets what the first one left behind when it closed.
    for (const WindowCase& c : cases)
        for (const char* opening : {"first opening", "second opening"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + opening);
            // The empty `close` has the window destroyed after each check. The second opening
            // therefore builds a new one and meets only what was left outside it: the lists of the
            // fixture, the database and anything the program keeps between dialogs.
            CheckWindowLayout(wxString(c.name) + " (" + opening + ")", [&] { return c.open(owner); },
                              {}, c.centred, c.typed);
        }
}

// The main window and the viewers it opens on a folder of camera pictures, sized as the program
// sizes them for the screen.
class ViewerLayout : public PanelFixture {
protected:
    ViewerLayout()
    {
        names = AddPictures(3, 2, "  Beach", true);
        ShowFolder(names, 2);
        // The paths are built anew from the entries the list shows, so both have the same order.
        // Without clearing first, paths already there would stay in front of the new ones.
        panel->ListState.ClearPaths();
        for (const wxString& entry : Entries())
            panel->ListState.AddPath(folder.EventFolder() + entry + ".JPG");
        // The order matters: size and place first, then the events that bring the new size to the
        // window, then `AdjustLayout`, which works with it. The last round of events lets the
        // controls take their places before they are measured.
        frame->SetSize(DisplayMetrics::Current().workArea.GetSize());
        frame->Centre();
        ProcessPending();
        panel->AdjustLayout();
        ProcessPending();
    }
    std::vector<wxString> names;
};

TEST_F(ViewerLayout, TheMainWindowAndTheViewersAreLaidOutWholeOnTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    SCOPED_TRACE(wxString::Format("screen %dx%d", screen.width, screen.height).ToStdString());
    // The main window stays: it is the others' owner.
    CheckWindowLayout("Main window", [this] { return frame; }, [] {});
    // The viewers are opened through the panel and read back from its members, which hold null
    // when opening failed; `CheckWindowLayout` turns that into a failure. They are destroyed one
    // after the other, so only one of them stands beside the main window at a time.
    CheckWindowLayout("Thumbnail matrix", [this]() -> wxTopLevelWindow* {
        panel->OpenPictureMatrix(folder.EventFolderName(), true);
        PictureMatrix* matrix = panel->PictureMatrixWindow;
        // Gives the page up to 500 rounds of 10 ms, about five seconds, to load, and skips the
        // wait when there is no window. Loading goes on only while events are processed. A page
        // that is still unfinished then is measured as it stands.
        for (int i = 0; matrix && !matrix->PageLoaded() && i < 500; ++i) {
            wxMilliSleep(10);
            ProcessPending();
        }
        return matrix;
    });
    CheckWindowLayout("Enlarged view", [this]() -> wxTopLevelWindow* {
        // The qualified name calls the function of `Vardelo` itself and bypasses an override in
        // the panel's class.
        panel->Vardelo::EnlargePicture(folder.EventFolder() + names[0] + ".JPG");
        return panel->EnlargedPictureWindow;
    });
    // The view was destroyed directly and not closed as a user would close it, so the panel's flag
    // is put back by hand before the next viewer opens.
    panel->EnlargedOpen = false;
    CheckWindowLayout("Slide show", [this]() -> wxTopLevelWindow* {
        // A picture is selected before the button is pressed, and the slide show window is
        // expected right after the click. `MainWindowDialogs` presses the same button without this
        // step and meets the welcome dialog instead.
        Select({1});
        ClickButton(panel->SlideShowButton);
        return panel->SlideShowWindow;
    });
}

// The modal dialog on the screen, if any.
wxDialog* ModalDialog()
{
    // `wxTopLevelWindows` is the toolkit's own list of frames and dialogs, in the order they were
    // made. If one modal dialog had opened another, the outer one would be found.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

// Watches from inside the modal loop for the dialog that a control of the main window opened;
// once the window manager has placed it, checks it and presses its button `answer`.
class DialogAnswer : public wxTimer {
public:
    DialogAnswer(std::function<void(wxDialog*)> check, int answer)
        : check_(std::move(check)), answer_(answer)
    {
        // The timer has to run before the dialog opens, since the call that opens it returns only
        // when the dialog ends. The modal loop handles timer events, which is how `Notify` gets
        // its turn meanwhile.
        Start(20);
    }
    // Each tick does one of three things: waits for a placed dialog, lets it settle, or checks and
    // answers it. It never waits inside, as that would hold up the very loop that shows the
    // dialog.
    void Notify() override
    {
        wxDialog* dialog = ModalDialog();
        if (!dialog || !FrameOnScreen(dialog)) {
            // After more than 500 ticks of 20 ms, about ten seconds, the watch ends with
            // `answered` still false, which `CheckOpening` reports as a dialog that did not open.
            if (++waited_ > 500)
                Stop();
            return;
        }
        // Nine ticks pass with the dialog in place and the tenth goes on, so the window manager
        // has nearly 200 ms to finish moving it.
        if (++placed_ < 10)
            return;
        // The timer stops before the check and the click, as both may let events through. Another
        // tick could check the dialog a second time or answer one that opens after it.
        Stop();
        answered = true;
        check_(dialog);
        // The dialog has to end in either case, or the call that opened it would not return. Where
        // no control has the id, the same number becomes the code the modal loop ends with.
        if (wxWindow* button = dialog->FindWindow(answer_))
            ClickButton(button);
        else
            dialog->EndModal(answer_);
    }
    bool answered = false;

private:
    std::function<void(wxDialog*)> check_;
    int answer_;
    int waited_ = 0;
    int placed_ = 0;
};

// The main window as the program shows it, and the dialogs its controls open.
class MainWindowDialogs : public PanelFixture {
protected:
    // The window manager starts before the first fixture is built, as the constructor already
    // shows the main window and waits for its place.
    static void SetUpTestSuite() { DesktopSuite::Start(); }
    static void TearDownTestSuite() { DesktopSuite::Stop(); }

    MainWindowDialogs()
    {
        names = AddPictures(3, 2, "  Beach", true);
        ShowFolder(names, 2);
        // Both the base folder and the current master are pointed at the fixture's folder, so a
        // dialog opened from the panel finds the sample pictures whichever of the two it reads.
        panel->BaseMasterFolder = folder.Master();
        panel->Master.SetLocal(folder.Master());
        frame->SetSize(DisplayMetrics::Current().workArea.GetSize());
        frame->Centre();
        // A wait for the window manager and not just a round of events: the dialogs are checked
        // against the middle of their parent, so the frame has to stand where it will stay.
        WaitUntilPlaced(frame);
        panel->AdjustLayout();
        ProcessPending();
    }

    // Opens the dialog as `press` reaches it, checks it on the screen and ends it with the
    // button `answer`.
    void CheckOpening(const wxString& name, const std::function<void()>& press, int answer)
    {
        SCOPED_TRACE(name.ToStdString());
        std::vector<wxString> faults;
        std::string log;
        {
            StderrCapture toolkit;
            // The watcher is made before `press`, which blocks until the dialog has ended. Its
            // function refers to `name` and `faults` by reference, and both outlive it. The list
            // of typed values is empty here, and centring is required.
            DialogAnswer watcher(
                [&](wxDialog* dialog) {
                    CheckShownWindow(name + " '" + dialog->GetTitle() + "'", dialog, true, {},
                                     faults);
                },
                answer);
            press();
            ProcessPending();
            // An expectation and not an assertion, so that the toolkit's messages are still read
            // and reported. They may tell why the dialog did not open.
            EXPECT_TRUE(watcher.answered) << name << " did not open";
            log = toolkit.Text();
        }
        // As in `CheckWindowLayout`, the faults are reported after the capture has ended.
        for (const wxString& line : ToolkitComplaints(log))
            faults.push_back(name + ": " + line);
        for (const wxString& fault : faults)
            ADD_FAILURE() << fault;
    }

    std::vector<wxString> names;
};

TEST_F(MainWindowDialogs, OpenWholeAndCentredAgainAfterCancelAndAfterApply)
{
    // The settings button answers to the release of the mouse, so the test sends that instead of a
    // click.
    const auto settings = [this] { ReleaseMouse(panel->SettingsButton); };
    // The order makes the test: the second opening meets what Cancel left behind, and the third
    // what OK left. Run alone or in another order, these calls would check something else.
    CheckOpening("Settings, first opening", settings, wxID_CANCEL);
    CheckOpening("Settings after Cancel", settings, wxID_OK);
    CheckOpening("Settings after Apply", settings, wxID_CANCEL);

    const auto exporting = [this] { ClickButton(panel->ExportButton); };
    // The same sequence as for the settings: Cancel, OK, then Cancel again to look at the dialog
    // after its values were accepted.
    CheckOpening("Export, first opening", exporting, wxID_CANCEL);
    CheckOpening("Export after Cancel", exporting, wxID_OK);
    CheckOpening("Export after OK", exporting, wxID_CANCEL);

    const auto slideShow = [this] { ClickButton(panel->SlideShowButton); };
    // Both openings end with Cancel, so no slide show window is left standing over the main window
    // for the second one.
    CheckOpening("Slide show start, first opening", slideShow, SlideShowWelcome::CancelId);
    CheckOpening("Slide show start after Cancel", slideShow, SlideShowWelcome::CancelId);
}

} // namespace
