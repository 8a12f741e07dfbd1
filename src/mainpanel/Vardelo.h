// The main panel: the program's whole user interface inside the main frame. One class, split
// into source files by role (members, controls, event routes, start-up, folder reading, ...).
#pragma once

#include "acquire/AcquirePictures.h"
#include "acquire/FolderSelector.h"
#include "acquire/MasterFolderInit.h"
#include "acquire/PicturesSources.h"
#include "base/AppData.h"
#include "base/SettingsFile.h"
#include "filechanges/NamedLeftovers.h"
#include "filechanges/RenamePlan.h"
#include "mainpanel/ControlStates.h"
#include "mainpanel/DatingTools.h"
#include "mainpanel/DialogSlot.h"
#include "mainpanel/FolderSearchState.h"
#include "mainpanel/ListSearch.h"
#include "mainpanel/NewPicturesState.h"
#include "mainpanel/OpenMasterFolder.h"
#include "mainpanel/PendingMove.h"
#include "mainpanel/PhotoToolState.h"
#include "mainpanel/PictureListEntries.h"
#include "mainpanel/PictureListState.h"
#include "mainpanel/PreviewState.h"
#include "mainpanel/SlideShowChanges.h"
#include "mainpanel/StartupState.h"
#include "mainpanel/VardeloDTX.h"
#include "mainpanel/ViewerReports.h"
#include "mainpanel/ViewersState.h"
#include "maintenance/Maintenance.h"
#include "maintenance/PictureDateDialog.h"
#include "maintenance/RenameFolder.h"
#include "platform/PathProbe.h"
#include "search/Query.h"
#include "search/Statistics.h"
#include "search/YearSelector.h"
#include "settings/EmailClient.h"
#include "settings/Settings.h"
#include "viewing/EnlargedPicture.h"
#include "viewing/PictureLoader.h"
#include "viewing/PictureMatrix.h"
#include "viewing/SelectTarget.h"
#include "viewing/SlideShow.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/splash.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxComboBox;
class wxGauge;
class wxGridBagSizer;
class wxHtmlHelpController;
class wxListBox;
class wxLocale;
class wxStaticBitmap;
class wxStaticBox;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxSQLite3Exception;

class AcquirePictures;
class EmailClient;
class EnlargedPicture;
class ExifReader;
class FolderSelector;
class Maintenance;
class MasterFolderInit;
class NewVersion;
class PictureDateDialog;
class PictureMatrix;
class Query;
class RenameFolder;
class SelectTarget;
class Settings;
class SlideShow;
class Statistics;
class YearSelector;
struct ListRenamePlan;

// The overlay settings handed to the slide show.
struct CaptionStyle {
    bool Caption = false;
    bool Date = false;
    wxColour Colour;
    int32_t FontSize = 0;
};

// What several roles share is a member of the panel; what one role keeps between its handlers
// is in that role's own object beside its functions (Moves, Previews, FolderSearch, ...), and
// the picture list and the master folder keep theirs private. Handlers are virtual so that a
// test can observe which one an event reaches.
class Vardelo : public wxPanel, public AppData {
public:
    Vardelo(wxWindow* parent, wxWindowID id = 10143, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxSize(1920, 1020), long style = wxTAB_TRAVERSAL);
    ~Vardelo() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style);
    void InitMembers();
    void InitDialogData();
    // False, after telling the user, when a folder could not be created.
    bool CreateDataFolders(const wxString& dataFolder);
    void CreateControls();
    // The translation catalogues of a language other than English.
    void LoadCatalogues();

    // ---- Start-up and exit (PanelStartup.cpp)
    virtual void OnStartupTimer(wxTimerEvent& event);
    virtual void ShowNewVersionMessage(wxTimerEvent& event);
    // The start-up's last step: the hidden new-version dialog, its check and its polling
    // (PanelNewVersion.cpp). Runs once per start.
    void StartNewVersionCheck();
    virtual void OnPanelDestroy(wxWindowDestroyEvent& event);
    virtual void DestroyOnEvent(wxCloseEvent& event);
    virtual void DestroyOnEvent(wxCommandEvent& event);
    void OpenMasterDatabase(const wxString& masterFolder);
    // Clears what a transfer cut short left in the master folder and tells what it came to.
    void ClearTransferCutShort(const wxString& masterFolder);
    // Takes the lock of the master folder before its database is opened, keeping the one held
    // when it cannot; false (the user told) when another program has the folder open.
    bool ClaimMasterFolder(const wxString& masterFolder);
    void ListMasterSubfolders(const wxString& baseMasterFolder, wxArrayString& list);
    // The steps of the start-up; each false when the start-up goes no further.
    bool ReadSettingsAtStartup();
    bool AskMasterFolderAtStartup(bool& rebuild);
    // After a settings file that could not be read whole: the values it did not give take
    // their defaults, the file is kept aside, the user told, and a new file written.
    void ReplaceUnreadableSettings(const std::vector<SettingsValue>& unread);
    void OpenDatabasesAtStartup(bool rebuild);
    void BuildCollectionRow();
    // The names-on-disk label centred over the picture list, its height kept.
    void CentreListHeading();
    void TellDatabaseFailure(const wxSQLite3Exception& failure);
    // Brings the main window in front of the help opened during the start-up, which stays open
    // behind it.
    void PutPanelBeforeHelp();

    StartupState Startup;

    // ---- Operations of the panel (PanelOperation.h)
    // True while a PanelOperation of this panel lives: timers that open windows or change the
    // panel then wait for a later tick.
    bool OperationRunning() const;

    // ---- Remote master folder (PanelRemote.cpp)
    virtual void OnRemoteCheckTimer(wxTimerEvent& event);
    virtual void OnRemoteComputer(wxCommandEvent& event);
    virtual void OnMasterFolderChoice(wxCommandEvent& event);

    // ---- Screen layout (PanelLayout.cpp)
    bool AdjustLayout();
    // Gives the first column the room the count and the label beside it take at their widest.
    void KeepCountRowWidth();

    // ---- Folder reading and numbering (PanelFolder.cpp)
    void OpenPictureFolder(const wxString& folderPath);
    // The flags, type and current folder of a folder shown as what it is: an event folder or its
    // "Email", "Original" or file-type sub-folder.
    void TakeShownFolder(const wxString& folder);
    // Opens a folder the folder search found, as what it is, and shows its pictures the way
    // the search dialog's display button asked for.
    void OpenFoundFolder(const wxString& folder);
    int LoadFolder(const wxString& folderPath);
    // The e-mail copies of the pictures of an event folder; a copy whose picture is gone is
    // none.
    std::vector<wxString> EmailCopiesOfPictures(const wxString& eventFolder);
    // The e-mail count of the event folder listed: its pictures' copies, none while one of its
    // sub-folders is listed; found pictures keep theirs.
    void ShowEmailCount(const wxString& eventFolder);
    // `added`, when given, receives the files that got a row: the name found and the new name.
    int ReadFolder(const wxString& folderPath, bool fillList,
                   std::vector<std::pair<wxString, wxString>>* added = nullptr);
    // The leftovers of interrupted writes the folder reads have named: each is named once.
    NamedLeftovers LeftoversNamed;
    void ResetSelection();
    virtual void OnSortOrder(wxCommandEvent& event);
    // Records the list's order and has the sort button offer the other one.
    void ShowListOrder(bool inNameOrder);
    wxString GetEntryPath(const wxString& entry);
    // Hides and empties the first and last picture views; the photo buttons follow.
    void ClearPictureViews();

    // ---- Disk and database synchronisation (PanelSync.cpp)
    void SynchronizeDatabase(wxSQLite3Database& database, const wxString& masterFolder);

    // ---- Control states (PanelStates.cpp)
    void SetControlsState(ControlState state);
    // Sets the controls again for the state the panel is in, after one of the inputs of the
    // plan changed.
    void RefreshControlStates();
    // Sets the controls for a state as SetControlsState does, without the cleared selection
    // that state 1 begins with.
    void ApplyControlPlan(ControlState state);
    // What the plan of the controls reads of the panel besides the state.
    ControlStateInputs ControlInputs() const;
    // The state of the list as it is shown, without a selection: after a window or program
    // that worked on its pictures has ended.
    ControlState ShownListState() const;

    // ---- Selection, list events and previews (PanelSelection.cpp)
    virtual void OnSelectAll(wxCommandEvent& event);
    virtual void OnListSelect(wxCommandEvent& event);
    void UpdateSelection();
    // The list's state takes the indices the list shows selected.
    void TakeListSelection();
    void ShowFirstPicture(const wxString& entry);
    void ShowLastPicture(const wxString& entry);
    // The previews are decoded off the GUI thread: view 0 the first, 1 the last; a newer
    // request for a view makes an older one stale.
    void RequestPreview(int view, const wxString& path);
    void OnPreviewLoaded(const std::shared_ptr<LoadedPicture>& picture);
    // A preview was asked for and has not been shown yet.
    bool PreviewsPending() const;
    PreviewState Previews;
    virtual void OnShowDate(wxCommandEvent& event);
    virtual void OnListDoubleClick(wxMouseEvent& event);
    virtual void OnListRightClick(wxMouseEvent& event);
    virtual void OnListChar(wxKeyEvent& event);
    virtual void OnPreviewClick(wxMouseEvent& event);
    virtual void OnHelp(wxCommandEvent& event);
    virtual void OnAbout(wxCommandEvent& event);
    virtual void OnPaint(wxPaintEvent& event);

    // ---- Captions and renaming (PanelRename.cpp)
    virtual void OnRenameLeftUp(wxMouseEvent& event);
    int RenameSelection(const wxString& caption);
    // Renames the list's entries (index, new name) of the folder `folderIndex` as one unit.
    void RenameInFilesTree(const std::vector<std::pair<int, wxString>>& renames, int folderIndex,
                           const wxString& extension);
    virtual void EliminatePrefix(wxMouseEvent& event);
    virtual void UndoLastRename(wxCommandEvent& event);

    // ---- Renumbering and moving within a folder (PanelMoves.cpp)
    virtual void OnMoveUp1(wxCommandEvent& event);
    virtual void OnMoveUp10(wxCommandEvent& event);
    virtual void TargetedMove(wxCommandEvent& event);
    virtual void OnMoveDown10(wxCommandEvent& event);
    virtual void OnMoveDown1(wxCommandEvent& event);
    virtual void OnAcceptMove(wxCommandEvent& event);
    virtual void OnCancelMove(wxCommandEvent& event);
    bool CheckContiguousSelection();
    void MoveSelection(const wxArrayInt& selection, int direction, int target);
    // A plan of the list's renames carried out in the folder shown, with its rows.
    bool ApplyPlanInShownFolder(const ListRenamePlan& plan);
    void ApplyRenumber();
    void RenumberRun(const wxString& folderIndexText, int firstListIndex, int firstNumber,
                     int count, int direction);

    PendingMove Moves;

    // ---- Copying, moving, deleting and restoring (PanelFileOps.cpp)
    virtual void OnMoveToFolder(wxCommandEvent& event);
    virtual void OnCopyToFolder(wxCommandEvent& event);
    void CopyMoveSelection(bool move);
    virtual void OnDeleteSelection(wxCommandEvent& event);
    virtual void DeleteSelectedPictures();
    virtual void OnRestorePictures(wxCommandEvent& event);
    bool RemoveFolder(const wxString& folder);
    // Removes an emptied folder with its rows when the user agreed, telling when it cannot;
    // the folder field is cleared when asked and the folder went.
    bool RemoveEmptiedFolderShown(const wxString& folder, bool clearFolderField = true);
    bool CreateNewFolder(const wxString& path);
    // The full path of the list entry at `index`: in search results the path kept beside the
    // list, never one rebuilt from the short text shown.
    wxString EntryPathAt(int index);

    // ---- Settings hand-off (PanelSettings.cpp)
    void EditSettings(bool settings);
    virtual void OnSettingsLeftUp(wxMouseEvent& event);
    // Makes the folder the base, the current and the master folder, with its database opened
    // and brought in line with the disk. A folder that is missing or whose database cannot be
    // opened changes nothing: the user is told and the result is false.
    // `clearView` first empties the list and the folder views as a change of the base master
    // folder does.
    bool OpenNewMasterFolder(const wxString& folder, bool clearView);
    void FillSettingsData(SettingsDTX& data);
    // What the settings dialog's OK changes in the panel.
    void ApplySettingsData(const SettingsDTX& data);
    // Switches every caption of the database and the disk to the other mode, all or nothing;
    // false after "Switch failed", with the mode kept.
    bool SwitchCaptionMode(bool prefixMode);
    // The year button and the query button after the master folder's years were read.
    void ShowYearsOfMasterFolder();
    // The master-folder choice filled with the further master folders of the base, each with
    // its database made; hidden when there is none.
    void ShowMasterFoldersOfBase();
    // Writes the settings file through its worker; a failed write is told and gives false.
    bool WriteSettingsFile();
    // Takes the captions' mode and writes it to the settings file at once; false when the
    // file could not be written.
    bool KeepPrefixMode(bool prefixMode);

    DialogSlot<Settings, SettingsDTX> SettingsEditing;

    // ---- New pictures hand-off (PanelNewPictures.cpp)
    virtual void AcquireNewPictures(wxCommandEvent& event);
    // True when the dialog brought pictures into a folder of the master folder, which is then
    // shown; nothing is taken over otherwise.
    bool RunAcquirePictures(const wxString& sourceFolder, const wxString& folderDateText,
                            const wxString& sourceName);
    wxString AskFolderDate(const wxString& sourceFolder);

    NewPicturesState NewPictures;

    // ---- Collection rows (PanelCollections.cpp)
    void ShowCollection(const wxString& collectionFolder);
    // Fills the row with the collection's pictures from CollectionFirstShown on.
    void ShowCollectionPictures();
    // The mouse wheel over the row scrolls it through a collection longer than the row.
    void OnCollectionWheel(wxMouseEvent& event);
    void HideCollectionRows();
    virtual void OnCloseCollection(wxCommandEvent& event);
    virtual void ChooseCollection(wxMouseEvent& event);
    virtual void SaveToCollection(wxMouseEvent& event);

    // ---- Rotation, e-mail and outside editor (PanelRotateEmail.cpp)
    virtual void OnRotateClockwise(wxCommandEvent& event);
    virtual void OnFlip(wxCommandEvent& event);
    virtual void OnRotateCounterClockwise(wxCommandEvent& event);
    virtual void RotatePicture(int degrees);
    virtual void PrepareEmailPictures(wxCommandEvent& event);
    void ShowEmailPicture(const wxString& entry);
    virtual void SendEmail(wxMouseEvent& event);
    virtual void ShowEmailFolder(wxMouseEvent& event);
    void ChooseEmailClient();
    virtual void OnExternalEditor(wxCommandEvent& event);

    PhotoToolState PhotoTools;

    // ---- Slide show (PanelSlideShow.cpp)
    virtual void OnSlideShow(wxCommandEvent& event);
    virtual void OnDirectSlideShow(wxCommandEvent& event);
    int ShowSlideShowWelcome(int rows, const wxString& folderText, int pictureCount);
    void StartSlideShow();
    // The pictures of the folder the list shows become the ones the viewers show.
    void TakeListedFolderForViewers();
    // The show deleted a picture, its matrix changed the list, or it ended.
    void OnSlideShowReport();
    // The folder whose pictures the show runs over (empty for search results), reopened when
    // the show changed it.
    wxString SlideShowFolderPath;

    SlideShowChanges ShowChanges;

    // ---- Thumbnail matrix and enlarged view (PanelViewers.cpp)
    void OpenPictureMatrix(const wxString& folderText, bool realFolder);
    // The matrix was clicked or closed.
    void OnPictureMatrixReport();
    // The enlarged view was closed.
    void OnEnlargedPictureReport();
    virtual void EnlargePicture(const wxString& picturePath);

    ViewersState Viewers;

    // ---- Folder, year and search selection (PanelSelectFolder.cpp)
    void SelectFolder(const wxString& yearLabel, const wxString& presetFolder);
    virtual void OnYear(wxCommandEvent& event);
    virtual void OnFolderLeftUp(wxMouseEvent& event);
    virtual void RunQuery(wxMouseEvent& event);
    // A folder was picked in the list of found folders, or the list closed.
    void OnQueryResultReport();
    // Runs the folder selector on FolderSelectorData under `title`; the data come back on
    // wxID_OK. Returns the end code.
    virtual int RunFolderSelector(const wxString& title);

    FolderSearchState FolderSearch;

    // ---- Maintenance and global caption correction (PanelMaintenance.cpp)
    virtual void RunMaintenance(wxMouseEvent& event);
    virtual void RunGlobalNameCorrection(wxCommandEvent& event);
    // After a tool: the shown folder or search results read again, as they were shown.
    void ReadShownAgain();

    DialogSlot<Maintenance, MaintenanceDTX> MaintenanceTools;

    // ---- Folder renaming and picture dates (PanelDating.cpp)
    virtual void RunRenameFolder(wxMouseEvent& event);
    virtual void OnInsertDate(wxMouseEvent& event);
    virtual void OnChangeCameraDate(wxMouseEvent& event);
    void EditPictureDate(bool cameraDatesMayChange);
    virtual void FixExifDateSeparators(wxMouseEvent& event);

    DatingTools Dating;

    // ---- Statistics and how-to pages (PanelHandOffs.cpp)
    virtual void ShowStatistics(wxMouseEvent& event);
    virtual void OnHowTo(wxCommandEvent& event);

    DialogSlot<Statistics, StatisticsDTX> StatisticsView;

    // ---- Caption fields, captions list and search (PanelCaptions.cpp)
    virtual void OnPrefixText(wxCommandEvent& event);
    virtual void OnPrefixEnterWindow(wxMouseEvent& event);
    virtual void OnPrefixLeaveWindow(wxMouseEvent& event);
    virtual void OnCaptionText(wxCommandEvent& event);
    virtual void OnCaptionEnter(wxCommandEvent& event);
    virtual void OnCaptionPicked(wxCommandEvent& event);
    virtual void OnClearCaption(wxCommandEvent& event);
    virtual void OnClearCaptions(wxCommandEvent& event);
    virtual void InsertCaptionWord(wxCommandEvent& event);
    virtual void OnSearchText(wxCommandEvent& event);
    virtual void OnSearchEnterWindow(wxMouseEvent& event);
    virtual void OnSearchLeaveWindow(wxMouseEvent& event);
    virtual void SearchNext(wxCommandEvent& event);
    int FindListItem(const wxString& text, int startIndex);

    ListSearch ListFind;

    // ---- Renumbering a folder (PanelRenumber.cpp)
    virtual void OnRenumber(wxMouseEvent& event);

    // ---- Helpers of the selection, the renames, the moves and the captions
    // The PictureDate of the shown folder's row of a list entry taken as a JPG file; empty
    // when there is none or the database fails.
    wxString PictureDateOf(const wxString& entry);
    // Clears the first and last picture views; the middle views are hidden when asked.
    void ClearPreviews(bool middleViews);
    // The picture list's entries, in order.
    std::vector<wxString> ListEntries() const;
    // The full path of the picture of a list entry, for the picture views.
    wxString PreviewPath(const wxString& entry);
    // The enlarged view's window while it exists.
    wxWindow* EnlargedViewWindow();
    // Adds a caption to the captions list (most recent first, no duplicates).
    void AddCaptionToList(const wxString& caption);
    // Renames the files of `folder` (the folder shown, with the Folders index given) and
    // their rows as `plan` says, puts everything back when that fails, and shows the final
    // names in the list. Each picture's companions, kept original and e-mail copy follow it.
    // `moreRows` runs in the same transaction after the rows. False after a message.
    bool ApplyListPlan(const ListRenamePlan& plan, const wxString& folder, int folderIndex,
                       const wxString& extension, const std::function<bool()>& moreRows = {});
    // The folder the list shows (an event folder or one of its sub-folders) and the point and
    // extension of its listed files.
    wxString ShownFolderPath();
    wxString ShownExtension(const wxString& folder);
    // Forgets the last rename: it can no longer be undone.
    void ForgetLastRename();
    // What the last rename did, so that "Undo rename" can take it back.
    RenameRecord LastRename;

    // ---- Export (PanelExport.cpp)
    virtual void RunExport(wxCommandEvent& event);

    // ================= Infrastructure
    VardeloDTX Dtx;
    std::unique_ptr<wxLocale> Locale;
    wxString LanguageCode;
    int32_t LanguageNumber = 0;
    std::unique_ptr<wxHtmlHelpController> HelpController;
    // The master folder worked on: its database, its lock and the remote copy.
    OpenMasterFolder Master;
    ExifReader* ExifReaderObject = nullptr;
    NewVersion* NewVersionDialog = nullptr;
    // Clicking the splash closes it early: the reference then becomes null by itself.
    wxWeakRef<wxSplashScreen> SplashScreen;
    int32_t SecondsToLoad = 0;
    wxFont PanelFont;

    // ================= Dialogs, windows and their data objects
    wxWeakRef<EnlargedPicture> EnlargedPictureWindow;
    wxWeakRef<SlideShow> SlideShowWindow;
    std::unique_ptr<SlideShowDTX> SlideShowData;
    MasterFolderInit* MasterFolderInitDialog = nullptr;
    std::unique_ptr<MasterFolderInitDTX> MasterFolderInitData;
    std::unique_ptr<FolderSelectorDTX> FolderSelectorData;
    wxWeakRef<PictureMatrix> PictureMatrixWindow;

    // ================= Timers (owner the panel; ids in ControlIds.h)
    wxTimer StartupTimer;
    wxTimer NewVersionTimer;
    wxTimer RemoteCheckTimer;

    // What the viewers beside the panel report, taken when no operation runs.
    ViewerReports Reports{[this] { return OperationRunning(); }};

    // ================= Folders and paths (ending with a separator)
    wxString DataFolder;
    wxString DownloadFolder;
    wxString ProgramFolder;
    wxString LanguageFolder;
    wxString CollectionsFolder;
    wxString SettingsFilePath;

    // ================= Fixed names and texts
    wxString EmailFolderName;
    wxString OriginalFolderName;
    wxString CollectionFolderName;
    wxString MainFileType;
    wxString MainExtension;
    wxString MainFilePattern;
    wxString ProductName = "Vardelo";
    wxString DatabaseFileName = "Vardelo5.db";
    wxString DownloadExtension;
    wxString ManualDateText;
    wxString RecordedVersion;
    // Indexed by the number of digits (2 to 6); entries 0 and 1 stay empty.
    wxString NumberFormatBlanks[7];
    wxString NumberFormatDashes[7];

    // ================= Members derived from the settings, and further settings state
    wxString EmailClientName;
    wxString JpgEditorName;
    wxString RawEditorName;
    wxString PrefixHint;
    int32_t CaptionFontSizeMin = 0;
    int32_t CaptionFontSizeMax = 0;
    wxFont SuperposedCaptionFont;
    CaptionStyle SlideShowCaptionStyle;
    bool RemoteReachable = false;
    wxString CopySource;
    wxString CopyTarget;
    bool CopyIsMove = false;
    bool SettingsFileBlocked = false;
    bool PostfixesMoved = false;
    // Looks for the remote master folder without holding the window on a hung mount.
    std::unique_ptr<PathProbe> RemoteProbe;

    // ================= Layout
    wxSize ScreenSize;
    int32_t DisplayWidth = 0;
    int32_t DisplayHeight = 0;
    wxSize DisplaySize;
    double WidthScale = 0;
    double HeightScale = 0;
    wxSize IconButtonSize;
    wxSize TextButtonSize;
    wxSize SmallButtonSize;
    wxSize CaptionFieldSize;
    wxSize ClearButtonSize;
    wxSize LargePictureSize;
    wxSize SmallPictureSize;
    int32_t CollectionTextHeight = 0;

    // ================= Picture list and view state
    ControlState UiState = ControlState::AllOff;
    // The state the controls were last set for: state 1 leaves 7 in UiState, and a window
    // beside the panel sets 17 without storing it.
    ControlState ShownControlState = ControlState::AllOff;
    // Another copy of the program holds the master folder: nothing here touches it.
    bool MasterFolderHeld = false;
    // The first picture view waits for the picture of a new selection and shows none: its
    // tools have nothing to work on.
    bool FirstPictureAwaited = false;
    // The picture views were emptied and show nothing of the selection yet.
    bool PictureViewsCleared = false;
    // The caption or prefix field holds a character names refuse.
    bool CaptionTextRefused = false;
    // The master folder holds year folders to query.
    bool MasterFolderHasYears = true;
    int32_t EntryCount = 0;
    int32_t CurrentFolderIndex = 0;
    wxString CurrentFolderIndexText;
    wxString ShownFileType;
    int32_t NumberWidth = 0;
    bool EmailFolderShown = false;
    bool TypeFolderShown = false;
    bool OriginalFolderShown = false;
    int32_t EmailPictureCount = 0;
    bool VirtualFolderMode = false;
    // The list holds a query's results, and the folder field VirtualFolderTitle.
    bool QueryResultsShown = false;
    wxString CurrentPrefix;
    bool MovePending = false;
    bool PictureDateShown = false;
    wxString FirstPicturePath;
    wxImage LastPictureImage;
    wxString ShownPictureDate;
    wxString CurrentExtension;
    bool ShowsRealFolder = false;
    wxString VirtualFolderTitle;
    // The search behind the shown results, run again when the tools changed names under them.
    SearchCriteria ShownSearch;
    std::vector<wxString> ShownSearchRoots;
    bool MatrixRequest = false;
    bool MatrixClosed = false;
    bool AllPicturesDeleted = false;
    int32_t MatrixRows = 3;
    bool EnlargedOpen = false;
    int32_t LastResult = 0;

    // ================= Lists of the open master folder
    wxArrayString FileTypeList;
    wxArrayString YearList;
    wxString YearLabel;
    wxArrayString MasterFolders;
    wxArrayString MasterFolderChoices;
    int32_t MasterFolderIndex = 0;
    wxArrayString CollectionNames;
    wxArrayString CaptionWords;
    wxArrayString FolderWords;
    wxArrayString FoundFolders;

    // The collection rows, in the order of their number n (built by the start-up).
    std::vector<wxBitmapButton*> CollectionButtons;
    std::vector<wxTextCtrl*> CollectionTexts;
    // The pictures of the collection shown, and the first of them in the row.
    std::vector<wxString> CollectionPicturePaths;
    int CollectionFirstShown = 0;
    int CollectionWheelRotation = 0;

    // False when the data folders could not be made: the panel then has no window and its
    // owner ends the program.
    bool DataFoldersCreated = false;

    // ================= Controls (ids in ControlIds.h) and named sizers
    wxGridBagSizer* MainGrid = nullptr;
    wxBoxSizer* BoxA = nullptr;
    wxTextCtrl* CountField = nullptr;
    wxStaticText* FilesLabel = nullptr;
    wxTextCtrl* FolderField = nullptr;
    wxComboBox* MasterFolderCombo = nullptr;
    wxButton* QueryButton = nullptr;
    wxButton* SettingsButton = nullptr;
    wxButton* AboutButton = nullptr;
    wxButton* HowToButton = nullptr;
    wxButton* HelpButton = nullptr;
    wxStaticText* NamesOnDiskLabel = nullptr;

    wxStaticBox* RenameBox = nullptr;
    wxStaticBoxSizer* RenameBoxSizer = nullptr;
    wxButton* NewPicturesButton = nullptr;
    wxButton* YearButton = nullptr;
    wxButton* FolderButton = nullptr;
    wxButton* SortButton = nullptr;
    wxButton* SelectAllButton = nullptr;
    wxButton* RenameButton = nullptr;
    wxButton* CancelActionButton = nullptr;
    wxButton* RenumberButton = nullptr;
    wxButton* SlideShowButton = nullptr;
    wxButton* DirectSlideShowButton = nullptr;
    wxButton* RemoteButton = nullptr;
    wxButton* QuitButton = nullptr;

    wxListBox* PictureList = nullptr;
    // The picture list's selection, order, kept paths and numbers, over the control's entries.
    PictureListEntries ListedEntries{PictureList};
    PictureListState ListState{ListedEntries};

    wxStaticBox* MoveBox = nullptr;
    wxStaticBoxSizer* MoveBoxSizer = nullptr;
    wxBitmapButton* Up1Button = nullptr;
    wxBitmapButton* Up10Button = nullptr;
    wxBitmapButton* TargetButton = nullptr;
    wxBitmapButton* Down10Button = nullptr;
    wxBitmapButton* Down1Button = nullptr;
    wxButton* AcceptMoveButton = nullptr;
    wxButton* CancelMoveButton = nullptr;
    wxButton* MoveToFolderButton = nullptr;
    wxButton* CopyToFolderButton = nullptr;
    wxButton* ExportButton = nullptr;
    wxButton* NameCorrectionButton = nullptr;

    wxStaticBox* CaptionsBox = nullptr;
    wxTextCtrl* PrefixField = nullptr;
    wxBitmapButton* ClearCaptionButton = nullptr;
    wxTextCtrl* CaptionField = nullptr;
    wxTextCtrl* SearchField = nullptr;
    wxBitmapButton* SearchButton = nullptr;
    wxBitmapButton* ClearCaptionsButton = nullptr;
    wxComboBox* CaptionsCombo = nullptr;

    wxStaticBox* CollectionBox = nullptr;
    wxBoxSizer* BoxD = nullptr;
    wxButton* CollectionButton = nullptr;
    wxBitmapButton* CloseCollectionButton = nullptr;
    wxGridBagSizer* CollectionRowsGrid = nullptr;

    wxGridBagSizer* PictureViewsGrid = nullptr;
    wxStaticBox* FirstBox = nullptr;
    wxStaticBitmap* FirstPictureView = nullptr;
    wxTextCtrl* FirstCaptionText = nullptr;
    wxTextCtrl* FirstDateText = nullptr;
    wxGridBagSizer* MiddleViewsGrid = nullptr;
    wxStaticBox* FirstMiddleBox = nullptr;
    wxStaticBoxSizer* FirstMiddleBoxSizer = nullptr;
    wxStaticBitmap* FirstMiddleView = nullptr;
    wxTextCtrl* FirstMiddleText = nullptr;
    wxStaticBox* SecondMiddleBox = nullptr;
    wxStaticBoxSizer* SecondMiddleBoxSizer = nullptr;
    wxStaticBitmap* SecondMiddleView = nullptr;
    wxTextCtrl* SecondMiddleText = nullptr;
    wxStaticBox* LastBox = nullptr;
    wxStaticBitmap* LastPictureView = nullptr;
    wxTextCtrl* LastCaptionText = nullptr;
    wxTextCtrl* LastDateText = nullptr;

    wxStaticBox* PhotoBox = nullptr;
    wxBitmapButton* RotateClockwiseButton = nullptr;
    wxBitmapButton* FlipButton = nullptr;
    wxBitmapButton* DeleteButton = nullptr;
    wxBitmapButton* RotateCounterClockwiseButton = nullptr;
    wxBitmapButton* RestoreButton = nullptr;
    wxBitmapButton* ShowDateButton = nullptr;
    wxBitmapButton* InsertDateButton = nullptr;
    wxBitmapButton* ExternalEditorButton = nullptr;
    wxStaticBox* EmailBox = nullptr;
    wxTextCtrl* EmailCountField = nullptr;
    wxBitmapButton* PrepareEmailButton = nullptr;
    wxBitmapButton* SendEmailButton = nullptr;

    wxListBox* NewNamesList = nullptr;
    wxListBox* OldNamesList = nullptr;
    wxGauge* ProgressGauge = nullptr;

private:
    friend class PanelOperation;

    void BindControlHandlers();
    // How many PanelOperation marks are alive; changed by them only.
    int32_t OperationDepth = 0;

    wxDECLARE_CLASS(Vardelo);
    wxDECLARE_EVENT_TABLE();
};
