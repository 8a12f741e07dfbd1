// Every dialog and window of the program, opened on real data on the screen the test runs on
// (CTest runs it at 1920 x 1080 and at 1366 x 768): each control gets at least the size the
// toolkit asks for it, lies inside its window and the window inside the screen, no text is
// cut, and the toolkit warns of nothing while the window is laid out.
#include "acquire/AcquirePictures.h"
#include "acquire/FolderDate.h"
#include "acquire/FolderSelector.h"
#include "acquire/MasterFolderInit.h"
#include "acquire/PicturesSources.h"
#include "base/FileOperations.h"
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

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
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
        for (const wxString& name : names)
            picturePaths.Add(folder.EventFolder() + name + ".JPG");
        userNames.Add("Anna");
        userNames.Add("Jean-Baptiste");
        userNames.Add("Marie-Christine");
        checkedTypes.Add("JPG");
    }
    ~DialogLayout() override { owner->Destroy(); }

    std::vector<WindowCase> Cases();

    const wxFont font = MainPanelFont();
    wxFrame* owner;
    PictureFolderFixture folder;
    MessageRecorder messages;
    wxArrayString names, dates, years, types, foundFolders, titleWords;
    wxArrayString picturePaths, userNames, checkedTypes, movedItems;
    int foundChoice = -1;
    int matrixMoveState = 1;
    // The slide show's caption font as the main window makes it from the settings.
    const wxFont captionFont = wxFont(wxFontInfo(15).Bold());
};

template <typename Dialog>
wxTopLevelWindow* Shown(Dialog* dialog)
{
    dialog->Show();
    return dialog;
}

// A dialog made by its two-step creation and shown as it is.
template <typename Dialog>
std::function<wxTopLevelWindow*(wxWindow*)> Bare(const char* title)
{
    return [title](wxWindow* parent) {
        auto* dialog = new Dialog;
        dialog->Create(parent, wxID_ANY, title);
        return Shown(dialog);
    };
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
         }},
        {"Slide show navigator",
         [this](wxWindow* parent) {
             auto* dialog = new SlideShowNavigator(parent, SlideShowNavigator::DialogId,
                                                   "Slideshow navigator");
             SlideShowNavigatorDTX& data = dialog->Data;
             data.CurrentIndex = 1;
             data.IntervalSeconds = 3;
             data.Step = 1;
             data.ShowDate = true;
             data.ShowFolder = true;
             data.InsertCaption = true;
             data.CaptionFont = captionFont;
             data.CaptionColour = wxColour(255, 0, 0);
             data.CaptionSize = 15;
             data.MinCaptionSize = 14;
             data.Pictures = picturePaths;
             data.RealFolder = true;
             return Shown(dialog);
         }},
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
             dialog->Data.LastNumber = "0002";
             return Shown(dialog);
         }},
        {"Picture to move",
         [this](wxWindow* parent) {
             // The first move of a matrix window, picked in the last cell of its lowest row.
             const wxSize thumbnail(240, 180);
             const wxRect screen = wxDisplay(0u).GetGeometry();
             const wxPoint cell(screen.GetRight() - thumbnail.x - 20,
                                screen.GetBottom() - thumbnail.y - 60);
             auto* window = new PictureToMove(parent, cell,
                                              wxSize(thumbnail.x * 3 / 4, thumbnail.y * 3 / 4));
             PictureToMoveDTX& data = window->Data;
             data.HelpText = "To move picture, click on blue\nbar at destination (on any page)";
             data.PicturePath = picturePaths[0];
             data.CellPosition = cell;
             data.ThumbnailSize = thumbnail;
             data.MatrixMoveState = &matrixMoveState;
             data.Thumbnail = wxImage(thumbnail);
             return Shown(window);
         }},
        // Kept without controls of their own and opened by nothing: their bare window is
        // checked.
        {"Slide show end", Bare<SlideShowEnd>("End of the slide show")},
        {"Corvane group name", Bare<CorvaneGroupName>("Collection name")},
        {"Information", Bare<Information>("Information")},
        {"Slide show welcome",
         [this](wxWindow* parent) {
             auto* dialog = new SlideShowWelcome(parent, SlideShowWelcome::DialogId,
                                                 "Vardelo Slide Show");
             SlideShowWelcomeDTX& data = dialog->Data;
             data.PictureCount = 2;
             data.Rows = 3;
             data.InsertCaption = true;
             data.CaptionColour = wxColour(255, 0, 0);
             data.CaptionFont = captionFont;
             data.CaptionSize = 15;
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
         }},
        {"New version",
         [this](wxWindow* parent) {
             const wxSize display = wxGetDisplaySize();
             // No download address: the download it starts on showing is abandoned, and the
             // message of that goes to the recorder.
             auto* dialog = new NewVersion(parent, "New version",
                                           wxPoint(display.x / 2, display.y / 2), "Vardelo",
                                           folder.Master(), font, ".zip", "5.0101", "en_GB");
             dialog->LatestVersion = "50102";
             dialog->LatestVersionForDisplay = "5.0102";
             return Shown(dialog);
         }},
        // The dialogs below build no controls of their own: they are given the controls they
        // write into, as their owner builds them before showing them.
        {"Loading",
         [](wxWindow* parent) {
             auto* dialog = new Loading;
             dialog->Create(parent, wxID_ANY, "Loading database");
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             dialog->NoticeText = new wxStaticText(dialog, wxID_STATIC, wxString());
             sizer->Add(dialog->NoticeText, 0, wxALL, 10);
             dialog->Gauge = new wxGauge(dialog, wxID_ANY, 120);
             sizer->Add(dialog->Gauge, 0, wxEXPAND | wxALL, 10);
             dialog->SetSizerAndFit(sizer);
             dialog->Data.ExpectedSeconds = 150;
             return Shown(dialog);
         }},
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
             buttons->Realize();
             sizer->Add(buttons, 0, wxALL, 5);
             dialog->OkControl = ok;
             dialog->SetSizerAndFit(sizer);
             dialog->Data.Title = "User";
             dialog->Data.Prompt = "Type your name or choose it in the list of known users";
             dialog->Data.Names = &userNames;
             dialog->Data.EnteredText = "Marie-Christine";
             return Shown(dialog);
         }},
        {"User selection",
         [this](wxWindow* parent) {
             auto* dialog = new UserSelection;
             dialog->Create(parent, wxID_ANY, wxString());
             dialog->ButtonSizer = new wxBoxSizer(wxVERTICAL);
             dialog->SetSizer(dialog->ButtonSizer);
             dialog->Data.Title = "Who is looking at the pictures?";
             dialog->Data.Entries = &userNames;
             return Shown(dialog);
         }},
        {"Yes no",
         [](wxWindow* parent) {
             auto* dialog = new YesNo;
             dialog->Create(parent, wxID_ANY, "Vardelo");
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             dialog->MessageText = new wxStaticText(dialog, wxID_STATIC, wxString());
             sizer->Add(dialog->MessageText, 0, wxALL, 10);
             auto* answers = new wxBoxSizer(wxHORIZONTAL);
             const char* labels[] = {"Yes", "No", "Later", "Cancel"};
             for (int i = 0; i < 4; ++i)
                 answers->Add(new wxButton(dialog, YesNo::FirstAnswerId + i, labels[i]), 0,
                              wxALL, 5);
             sizer->Add(answers, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
             dialog->SetSizerAndFit(sizer);
             dialog->Data.Message =
                 "The folder '2014 05 05 A trip with a long name along the coast' holds pictures "
                 "without a caption.\nGive them the caption of the folder?";
             return Shown(dialog);
         }},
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
         }},
        {"File types",
         [this](wxWindow* parent) {
             auto* dialog = new FileTypes;
             dialog->Create(parent, wxID_ANY, "File types");
             auto* sizer = new wxBoxSizer(wxVERTICAL);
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
         }},
        {"Normalize folder",
         [this](wxWindow* parent) {
             auto* dialog = new NormalizeDialog;
             dialog->Create(parent, wxID_ANY, "Normalize folder");
             dialog->Data.FolderPath = folder.EventFolder();
             dialog->Data.MasterFolder = folder.Master();
             dialog->Data.MovedItems = &movedItems;
             dialog->Data.Years = &years;
             return Shown(dialog);
         }},
        {"Origin of words",
         [this](wxWindow* parent) {
             auto* dialog = new Originofwords;
             dialog->Create(parent, wxID_ANY, "Origin of words");
             dialog->Data.Font = font;
             dialog->Data.Database = &folder.Db();
             dialog->Data.Word = "Anna";
             return Shown(dialog);
         }},
        {"Renumber pictures",
         [](wxWindow* parent) {
             auto* dialog = new RenumberPictures;
             dialog->Create(parent, RenumberPictures::DialogId, "Renumber pictures",
                            wxDefaultPosition, wxSize(400, 300));
             dialog->StartField()->SetFocus();
             dialog->Data.FirstNumber = "0001";
             dialog->Data.Count = 2;
             return Shown(dialog);
         }},
        {"Letter picker",
         [](wxWindow* parent) { return Shown(new Lettres(parent)); }},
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
