// The panel's birth: members with their first values, the data folders, the translation
// catalogues, the kept dialog data objects, then the window itself.
#include "mainpanel/Vardelo.h"
#include "mainpanel/ControlIds.h"
#include "mainpanel/HelpWindowController.h"
#include "mainpanel/PanelSetup.h"

#include "base/FileType.h"
#include "base/UserMessage.h"
#include "filechanges/ChangeJournal.h"
#include "platform/DataFolders.h"
#include "platform/Folders.h"
#include "platform/FontMap.h"
#include "platform/Paths.h"
#include "resources/EmbeddedBitmaps.h"
#include "resources/HelpBook.h"

#include <wx/combobox.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/html/helpctrl.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/splash.h>
#include <wx/translation.h>

#include <algorithm>

// Brings the panel up in two stages. The constructor first runs InitMembers, which settles fonts,
// language, folders, catalogues and dialog data, and calls Create for the window and its controls
// only if the data folders could be made. The language code found from the locale decides which
// catalogues are loaded and where the help book is looked for. Create ends by showing the splash
// screen and starting a one-shot timer, so whatever follows is driven by events.
wxIMPLEMENT_CLASS(Vardelo, wxPanel);

// An empty result means English, whose texts are already in the program. Otherwise there are two
// names: "de_DE" gives "de_DE" and "newversion_FR", the second being the same for every language.
std::vector<wxString> ProgramCatalogueNames(const wxString& canonicalName)
{
    if (LanguageCodeOf(canonicalName) == "en")
        return {};
    return {canonicalName, "newversion_FR"};
}

// "fr_FR" gives "fr". Without the test for its name, "POSIX" would pass as a language "po".
wxString LanguageCodeOf(const wxString& canonicalName)
{
    // A locale the system does not know leaves the program's own (English) texts.
    if (canonicalName.length() < 2 || canonicalName == "C" || canonicalName == "POSIX")
        return "en";
    return canonicalName.Left(2).Lower();
}

wxString NewPicturesToolTip(const wxString& dataFolder)
{
    wxString second = Translate("'/*/DCIM/MyPhotos'");
    second.Replace("/*/", dataFolder);
    return Translate("When no camera is detected, Vardelo tries to download photos from folder \n") +
           second;
}

// The book in the user's language wins over the one in the program folder. Both folders must end
// in a separator, and an empty result means that there is no book.
wxString HelpBookFor(const wxString& languageFolder, const wxString& programFolder)
{
    for (const wxString& folder : {languageFolder, programFolder}) {
        const wxString path = folder + "Vardelo5.htb";
        if (wxFileName::FileExists(path))
            return path;
    }
    return wxString();
}

// A work area of 1024 x 740 gives 921 x 666, nine tenths of each side; one of 1920 x 1040 gives
// the full 1000 x 760.
wxSize HelpFrameSize(const wxRect& workArea)
{
    const wxSize readable(1000, 760);
    if (workArea.IsEmpty())
        return readable;
    return wxSize(std::min(readable.GetWidth(), workArea.GetWidth() * 9 / 10),
                  std::min(readable.GetHeight(), workArea.GetHeight() * 9 / 10));
}

wxSize HelpFrameSize()
{
    return HelpFrameSize(wxGetClientDisplayRect());
}

Vardelo::Vardelo(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style)
{
    StartupTimer.SetOwner(this, ID_STARTUP_TIMER);
    NewVersionTimer.SetOwner(this, ID_NEW_VERSION_TIMER);
    RemoteCheckTimer.SetOwner(this, ID_REMOTE_CHECK_TIMER);

    InitMembers();
    // The recovery of a cut-short switch of the captions' mode hands the mode to this panel.
    SetCaptionModeKeeper([this](bool prefixMode) { return KeepPrefixMode(prefixMode); });
    // Without its data folders the program cannot run: the owner sees the flag and ends it.
    if (DataFoldersCreated)
        Create(parent, id, pos, size, style);
}

Vardelo::~Vardelo()
{
    // The keeper set in the constructor holds a pointer to this panel and must not outlive it.
    SetCaptionModeKeeper({});
}

// The order matters: the locale gives LanguageCode, which with ProgramFolder gives LanguageFolder;
// the catalogues must be loaded before InitDialogData, which translates the number formats.
void Vardelo::InitMembers()
{
    SplashScreen = nullptr;

    PanelFont = MainPanelFont();
    SetFont(PanelFont);

    ManualDateText = "Manual date";

    CaptionFontSizeMax = 50;

    Locale = std::make_unique<wxLocale>();
    {
        // An unsupported system language is no error for the user: the texts stay English.
        wxLogNull quiet;
        Locale->Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    }
    LanguageCode = LanguageCodeOf(Locale->GetCanonicalName());
    LanguageNumber = Locale->GetLanguage();

    ProgramFolder = GetResourcesFolder();
    HelpController = std::make_unique<HelpWindowController>(wxHF_DEFAULT_STYLE, this);
    // Room for a page and the contents beside it, whatever the toolkit would choose.
    HelpController->SetFrameParameters(Translate("Help") + ": %s", HelpFrameSize());

    DataFolder = GetDataFolder();
    Master.SetDataFolder(DataFolder);
    DataFoldersCreated = CreateDataFolders(DataFolder);
    DownloadFolder = DataFolder;

    LanguageFolder = ProgramFolder + LanguageCode + wxFILE_SEP_PATH;
    LoadCatalogues();
    const wxString helpBook = HelpBookFor(LanguageFolder, ProgramFolder);
    if (!helpBook.empty()) {
        // An .htb book is a zip archive, so the zip file system has to be there before AddBook
        // opens it.
        EnableZipFileSystem();
        wxLogNull quiet;
        HelpController->AddBook(wxFileName(helpBook), false);
    }

    InitDialogData();

    CaptionFontSizeMin = 14;
    DownloadExtension = ".zip";
    const wxString face = MapFontFace("Microsoft Sans Serif");
    if (!face.empty())
        PanelFont.SetFaceName(face);
    ListState.SetAllSelected(false);
}

void AddProgramCatalogues(wxTranslations& translations, const wxString& programFolder,
                          const wxString& canonicalName)
{
    const std::vector<wxString> names = ProgramCatalogueNames(canonicalName);
    if (names.empty())
        return;
    // The catalogues lie in the language's own folder below the program folder, which the
    // toolkit searches as <prefix>/<language>/.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(programFolder);
    wxLogNull quiet;
    // A catalogue that is not found is passed over silently and does not keep the next one from
    // being tried.
    for (const wxString& name : names)
        translations.AddCatalog(name);
}

void Vardelo::LoadCatalogues()
{
    if (wxTranslations* translations = wxTranslations::Get())
        AddProgramCatalogues(*translations, ProgramFolder, Locale->GetCanonicalName());
}

void Vardelo::InitDialogData()
{
    SlideShowData = std::make_unique<SlideShowDTX>();
    MasterFolderInitData = std::make_unique<MasterFolderInitDTX>();
    FolderSelectorData = std::make_unique<FolderSelectorDTX>();
    MaintenanceTools.Data = std::make_unique<MaintenanceDTX>();

    EmailFolderName = "Email";
    CollectionFolderName = "Corvane";
    MainFileType = MainPictureType;
    MainExtension = MainPictureExtension;
    MainFilePattern = "*.JPG";
    OriginalFolderName = "Original";

    // The doubled percent sign survives the first formatting: 3 digits give "%03ld  " and
    // "%03ld--", which later turn 7 into "007  " and "007--". The digit count is the index, so
    // entries 0 and 1 are not set here.
    for (int digits = 2; digits <= 6; ++digits) {
        NumberFormatBlanks[digits] = Translate(wxString::Format("%%0%dld  ", digits));
        NumberFormatDashes[digits] = Translate(wxString::Format("%%0%dld--", digits));
    }

    FileTypeList.Add(MainFileType);

    EnlargedOpen = false;
    PictureDateShown = false;
    EmailFolderShown = false;
    MovePending = false;
    RemoteReachable = false;
    TypeFolderShown = false;
    OriginalFolderShown = false;
    MatrixRows = 3;
    PictureMatrixWindow = nullptr;
    MasterFolderIndex = 0;
}

bool Vardelo::CreateDataFolders(const wxString& dataFolder)
{
    CollectionsFolder = dataFolder + "Corvane" + wxFILE_SEP_PATH;
    const wxString defaultCollection = CollectionsFolder + "Egypt" + wxFILE_SEP_PATH;
    // Where the "New pictures" tool tip and the how-to pages tell the user to put pictures
    // that come from no camera.
    const wxString dropFolder = JoinPath(JoinPath(dataFolder, "DCIM"), "MyPhotos");
    bool made = true;
    // Parents stand before their subfolders, and the first failure ends the loop. The result
    // becomes DataFoldersCreated, without which the constructor does not call Create.
    for (const wxString& folder : {dataFolder, CollectionsFolder, defaultCollection, dropFolder}) {
        if (!MakeFolderPath(folder)) {
            made = false;
            break;
        }
    }
    if (!made)
        ShowMessage("Data folders for Vardelo could not be created. Abandon");
    return made;
}

bool Vardelo::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style)
{
    wxPanel::Create(parent, id, pos, size, style | wxNO_BORDER, "panel");
    SetForegroundColour(wxColour(0, 0, 0));
    SetBackgroundColour(wxColour(197, 197, 197));

    CreateControls();

    NewPicturesButton->SetToolTip(NewPicturesToolTip(DataFolder));

    CaptionsCombo->Clear();
    CaptionsCombo->Append(Translate("Available captions"));

    Move(0, 0);
    GetSizer()->Fit(this);
    Refresh();
    Update();

    SplashScreen = new wxSplashScreen(FindEmbeddedBitmap("Splash5.xpm"),
                                      wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0,
                                      nullptr, ID_SPLASH_SCREEN, wxDefaultPosition,
                                      wxDefaultSize,
                                      wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP);

    // Fires once, and only when the event loop runs, so Create has returned by then.
    StartupTimer.StartOnce(100);
    return true;
}
