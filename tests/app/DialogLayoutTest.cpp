// Every dialog and window of the program, opened on real data on the screen the test runs on
// (CTest runs it at 1920 x 1080 and at 1366 x 768): each control gets at least the size the
// toolkit asks for it, lies inside its window and the window inside the screen, no text is
// cut, and the toolkit warns of nothing while the window is laid out.
#include "acquire/AcquirePictures.h"
#include "acquire/FolderDate.h"
#include "acquire/FolderSelector.h"
#include "acquire/MasterFolderInit.h"
#include "acquire/PicturesSources.h"
#include "base/PictureDatabase.h"
#include "maintenance/GlobalNameCorrection.h"
#include "maintenance/Maintenance.h"
#include "maintenance/PictureDateDialog.h"
#include "maintenance/RenameFolder.h"
#include "maintenance/RepairDates.h"
#include "maintenance/RepairNames.h"
#include "maintenance/SwitchPrefixAndPostfix.h"
#include "mainpanel/StderrCapture.h"
#include "platform/DisplayMetrics.h"
#include "platform/FontMap.h"
#include "platform/ToolkitStyle.h"
#include "search/CorvaneChoice.h"
#include "search/FoldersList.h"
#include "search/Query.h"
#include "search/Statistics.h"
#include "settings/EmailClient.h"
#include "settings/Export.h"
#include "settings/HowTo.h"
#include "settings/HowToDisplayer.h"
#include "settings/QuitApp.h"
#include "settings/Settings.h"
#include "viewing/EnlargedPicture.h"
#include "viewing/PictureMatrix.h"
#include "viewing/SlideShow.h"
#include "base/FileOperations.h"
#include "support/MessageRecorder.h"
#include "support/PanelFixture.h"
#include "support/PictureFolderFixture.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Room a text field needs around its text: the frame and the inner padding of the entry.
constexpr int TextFieldPadding = 8;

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
    return text && text->IsMultiLine();
}

// The widest text a control shows whole: its label, value or longest choice.
int TextWidth(const wxWindow* control)
{
    if (const auto* text = dynamic_cast<const wxTextCtrl*>(control))
        return text->IsMultiLine() ? 0 : control->GetTextExtent(text->GetValue()).x + TextFieldPadding;
    if (dynamic_cast<const wxStaticText*>(control)) {
        int width = 0;
        for (const wxString& line : wxSplit(control->GetLabel(), '\n', '\0'))
            width = std::max(width, control->GetTextExtent(line).x);
        return width;
    }
    return 0;
}

void CheckControls(const wxWindow* parent, const wxString& window, std::vector<wxString>& faults)
{
    const wxSize room = parent->GetClientSize();
    for (const wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        const wxRect rect = child->GetRect();
        const wxString what = window + ": " + Describe(child);
        if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= room.x || rect.GetBottom() >= room.y)
            faults.push_back(what + wxString::Format(" at %d,%d %dx%d outside its parent's %dx%d",
                                                     rect.x, rect.y, rect.width, rect.height,
                                                     room.x, room.y));
        if (!Scrolls(child) && child->GetChildren().empty()) {
            wxSize asked = child->GetBestSize();
            // A text field's asked width is a default of the toolkit, not what its text needs:
            // the text itself is checked below. Its best height grows with the height it has.
            if (dynamic_cast<const wxTextCtrl*>(child) || dynamic_cast<const wxComboBox*>(child))
                asked = wxSize(0, NaturalHeight(const_cast<wxWindow*>(child)));
            if (rect.width < asked.x || rect.height < asked.y)
                faults.push_back(what + wxString::Format(" is %dx%d, the toolkit asks %dx%d",
                                                         rect.width, rect.height, asked.x, asked.y));
            const int text = TextWidth(child);
            if (text > rect.width)
                faults.push_back(what + wxString::Format(" cuts its text: %d of %d pixels shown",
                                                         rect.width, text));
        }
        if (auto* choice = dynamic_cast<const wxChoice*>(child)) {
            for (unsigned i = 0; i < choice->GetCount(); ++i)
                if (choice->GetTextExtent(choice->GetString(i)).x + 2 * TextFieldPadding > rect.width)
                    faults.push_back(what + " cuts its choice '" + choice->GetString(i) + "'");
        }
        if (!Scrolls(child))
            CheckControls(child, window, faults);
    }
}

// Lines of the toolkit's own log: its warnings and critical messages.
std::vector<wxString> ToolkitComplaints(const std::string& log)
{
    std::vector<wxString> lines;
    for (const wxString& line : wxSplit(wxString::FromUTF8(log), '\n'))
        if (line.Contains("-CRITICAL") || line.Contains("-WARNING"))
            lines.push_back(line);
    return lines;
}

// Opens a window, lets it be laid out and shown, and fails with every fault of its layout and
// every complaint of the toolkit meanwhile. `close` ends it; by default it is destroyed.
void CheckWindowLayout(const wxString& name, const std::function<wxTopLevelWindow*()>& open,
                       const std::function<void()>& close = {})
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    std::vector<wxString> faults;
    std::string log;
    {
        StderrCapture toolkit;
        wxTopLevelWindow* window = open();
        if (!window) {
            ADD_FAILURE() << name << " did not open";
            return;
        }
        for (int i = 0; i < 5; ++i) {
            ProcessPending();
            wxMilliSleep(10);
        }
        const wxString title = name + " '" + window->GetTitle() + "'";
        wxRect rect = window->GetScreenRect();
        // Without a window manager the toolkit covers the screen one pixel wider and higher.
        if (window->IsFullScreen() && rect.GetTopLeft() == screen.GetTopLeft() &&
            rect.GetSize() == screen.GetSize() + wxSize(1, 1))
            rect.SetSize(screen.GetSize());
        if (!screen.Contains(rect))
            faults.push_back(title + wxString::Format(" at %d,%d %dx%d is not inside the %dx%d screen",
                                                      rect.x, rect.y, rect.width, rect.height,
                                                      screen.width, screen.height));
        CheckControls(window, title, faults);
        if (close)
            close();
        else
            window->Destroy();
        ProcessPending();
        log = toolkit.Text();
    }
    for (const wxString& line : ToolkitComplaints(log))
        faults.push_back(name + ": " + line);
    for (const wxString& fault : faults)
        ADD_FAILURE() << fault;
}

struct WindowCase {
    const char* name;
    std::function<wxTopLevelWindow*(wxWindow* owner)> open;
};

class DialogLayout : public ::testing::Test {
protected:
    DialogLayout() : owner(new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(800, 600)))
    {
        // The windows get the main window's font, as the main window hands it to them.
        owner->SetFont(font);
        owner->Show();
        folder.AddPicture("0001  Anna, Tour Eiffel (nuit).JPG", "2013:07:14 10:00:01");
        folder.AddPicture("0002  Paris -- Louvre.JPG", "2013:07:14 10:00:02");
        names.Add("0001  Anna, Tour Eiffel (nuit)");
        names.Add("0002  Paris -- Louvre");
        dates.Add("2019:07:14 10:00:01");
        dates.Add(wxString());
        years.Add("1998");
        years.Add("2013");
        years.Add("2019");
        types.Add("JPG");
        types.Add("NEF");
        types.Add("MOV");
        foundFolders.Add("2013 07 14 Beach");
        foundFolders.Add("2014 05 05 A trip with a long name along the coast");
        titleWords.Add("beach");
    }
    ~DialogLayout() override { owner->Destroy(); }

    std::vector<WindowCase> Cases();

    const wxFont font = MainPanelFont();
    wxFrame* owner;
    PictureFolderFixture folder;
    MessageRecorder messages;
    wxArrayString names, dates, years, types, foundFolders, titleWords;
    int foundChoice = -1;
};

template <typename Dialog>
wxTopLevelWindow* Shown(Dialog* dialog)
{
    dialog->Show();
    return dialog;
}

std::vector<WindowCase> DialogLayout::Cases()
{
    return {
        {"Settings",
         [this](wxWindow* parent) {
             auto* dialog = new Settings(parent, "Vardelo Settings");
             SettingsDTX& data = dialog->Data;
             data.GlobalFont = font;
             data.BaseMasterFolder = folder.Master();
             data.CollectionFileTypes = types;
             data.RawType = "NEF";
             data.FontSize = 11;
             data.SuperposedCaptionFontSize = 15;
             data.CaptionFontSizeMin = 14;
             data.CaptionFontSizeMax = 50;
             data.SlideIntervalSeconds = 3;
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
             data.Names = &names;
             data.Dates = &dates;
             data.DateLength = 19;
             return Shown(dialog);
         }},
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
         }},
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
         }},
        {"Statistics",
         [this](wxWindow* parent) {
             // The folder the user would have chosen in the selector opened first.
             class Counted : public Statistics {
             public:
                 using Statistics::Statistics;
                 wxString ChooseFolder() override { return Data.MasterFolder; }
             };
             auto* dialog = new Counted(parent, "Statistics");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             dialog->Data.MasterFolder = folder.Master();
             dialog->Data.Years = &years;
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
         }},
        {"Export",
         [this](wxWindow* parent) {
             auto* dialog = new Export(parent, "Export");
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
         }},
        {"How to",
         [this](wxWindow* parent) {
             auto* dialog = new HowTo(parent, HowTo::DialogId, "How to");
             dialog->Data.Font = font;
             return Shown(dialog);
         }},
        {"Corvane collections",
         [](wxWindow* parent) { return Shown(new CorvaneChoice(parent, "Corvane collections")); }},
        {"Folders for",
         [this](wxWindow* parent) {
             auto* list = new FoldersList;
             list->Create(parent, FoldersList::DialogId, "Folders for", wxDefaultPosition,
                          wxSize(400, 300));
             list->Data.FolderNames = &foundFolders;
             list->Data.SelectedIndex = &foundChoice;
             list->Data.TitleWords = &titleWords;
             list->Data.Anchor = wxPoint(wxGetDisplaySize().x, wxGetDisplaySize().y);
             return Shown(list);
         }},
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
         [](wxWindow* parent) { return Shown(new FolderDate(parent, "Folder date")); }},
    };
}

TEST_F(DialogLayout, EveryWindowIsLaidOutWholeOnTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    SCOPED_TRACE(wxString::Format("screen %dx%d", screen.width, screen.height).ToStdString());
    std::vector<WindowCase> cases = Cases();
    // Every page of the how-to list, as its topics open it.
    wxArrayString titles, steps;
    HowToTopics("/home/user/.local/share/Vardelo/", titles, steps);
    for (size_t i = 0; i < titles.size(); ++i)
        cases.push_back({"How-to page", [this, title = titles[i], text = steps[i]](wxWindow* parent) {
                             auto* page = new HowToDisplayer(parent, HowToDisplayer::DialogId,
                                                             "How To Displayer");
                             page->Data.Font = font;
                             page->Data.TopicTitle = title;
                             page->Data.Steps = text;
                             return Shown(page);
                         }});

    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckWindowLayout(c.name, [&] { return c.open(owner); });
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
        panel->PicturePaths.Clear();
        for (const wxString& entry : Entries())
            panel->PicturePaths.Add(folder.EventFolder() + entry + ".JPG");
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
    CheckWindowLayout("Thumbnail matrix", [this]() -> wxTopLevelWindow* {
        panel->OpenPictureMatrix(folder.EventFolderName(), true);
        PictureMatrix* matrix = panel->PictureMatrixWindow;
        for (int i = 0; matrix && !matrix->PageLoaded() && i < 500; ++i) {
            wxMilliSleep(10);
            ProcessPending();
        }
        return matrix;
    });
    CheckWindowLayout("Enlarged view", [this]() -> wxTopLevelWindow* {
        panel->Vardelo::EnlargePicture(folder.EventFolder() + names[0] + ".JPG");
        return panel->EnlargedPictureWindow;
    });
    panel->EnlargedOpen = false;
    CheckWindowLayout("Slide show", [this]() -> wxTopLevelWindow* {
        Select({1});
        ClickButton(panel->SlideShowButton);
        return panel->SlideShowWindow;
    });
}

} // namespace
