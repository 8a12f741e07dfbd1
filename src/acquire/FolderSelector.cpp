/*
 * Lets the user pick a folder from a tree of decades, years and event folders, or create a new
 * event folder. A timer builds the tree once after the dialog is filled, and a year's folders are
 * read from disk only when that year is selected or preselected. The selection, double-click and
 * new-folder handlers share the selected item, its text and the new-folder mode, and OK uses them
 * to decide what the result is. For a new folder the text handlers keep the month part, the day
 * part and the validity of the date in step with the fields. The folder and its database record
 * are made before the dialog ends.
 */
#include "acquire/FolderSelector.h"

#include "base/EventFolder.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"
#include "platform/FittedTextField.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

// Cuts the last digit and puts "0s" in its place: "1987" gives "198" and then "1980s".
wxString DecadeOfYear(const wxString& year)
{
    return year.Left(3) + "0s";
}

// For the year "2023" the path runs through "2020s" and then "2023". It ends with a separator,
// unlike the path GetItemPath builds for a decade.
wxString YearFolderOf(const wxString& master, const wxString& year)
{
    return JoinPath(JoinPath(master, DecadeOfYear(year)), year) + PathSeparator();
}

namespace {

bool EndsWithForbiddenCharacter(const wxString& name)
{
    // The test for an empty name comes first because Last() needs at least one character.
    return !name.empty() && IsForbiddenCaptionCharacter(name.Last());
}

// Every folder below `folder`, each with the name of the folder holding it; folders whose name
// ends with a forbidden character are left out with their contents.
void CollectBelow(const wxString& folder, YearFolderScan& scan)
{
    // A folder that cannot be listed adds nothing and does not stop the scan of the others. Links
    // are passed over, since one that points back to a folder above would make the recursion
    // endless.
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folder, entries))
        return;
    const wxString parentName = PathLeaf(folder);
    for (const DirectoryEntry& entry : entries) {
        if (!entry.isFolder || entry.isLink)
            continue;
        if (EndsWithForbiddenCharacter(entry.name)) {
            // Only the bare name is kept, for the message LoadYearFolders shows; the folder's
            // contents are never visited.
            scan.ignored.push_back(entry.name);
            continue;
        }
        const wxString path = JoinPath(folder, entry.name);
        scan.records.push_back({entry.name, parentName, path});
        CollectBelow(path, scan);
    }
}

// A folder of the year's folder shown under its event folder: every sub-folder of an event
// folder (the user's own too, opened as a folder of their own), and a follower folder wherever
// it lies.
bool IsListedAsSubFolder(const YearFolderRecord& record, const wxString& yearFolder)
{
    if (record.name.StartsWith("."))
        return false;
    // Going up two levels tells whether the holder lies directly in the year's folder. For
    // "2023/2023 05 01 Trip/nef" the holder is "2023 05 01 Trip" and its parent is "2023/", so
    // "nef" is listed. A folder one level deeper fails this test and is listed only as a follower
    // folder. Both sides of the comparison need the trailing separator.
    const wxString holder = StripTrailingSeparator(ParentFolder(record.path));
    const bool ofEventFolder = HasYearPrefix(record.parentName) &&
                               ParentFolder(holder) == EnsureTrailingSeparator(yearFolder);
    return ofEventFolder || IsFollowerFolderOnDisk(record.path);
}

// A node's own folder, kept beside the node: the tree's texts alone cannot tell where a type
// folder directly inside a year's folder lies.
class FolderItemData : public wxTreeItemData {
public:
    // The tree control owns this object once it is attached to a node and deletes it together with
    // the node.
    explicit FolderItemData(const wxString& path) : path_(path) {}
    const wxString& Path() const { return path_; }

private:
    wxString path_;
};

wxString OutOfBoundsMessage()
{
    return Translate("* - Value out of bounds");
}

wxString NonNumericMessage()
{
    return Translate("Non-numeric character detected");
}

wxString RefusedCharacterMessage()
{
    return Translate("Character 'x' is not accepted in captions");
}

} // namespace

// Collects folders of every depth in one flat list, but counts only those directly inside the
// year's folder as event folders. A year's folder that cannot be listed gives an empty scan with a
// count of 0. Names beginning with a dot are dropped here with their contents; deeper ones are
// recorded and left to IsListedAsSubFolder to refuse.
YearFolderScan ScanYearFolder(const wxString& yearFolder)
{
    YearFolderScan scan;
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(yearFolder, entries))
        return scan;
    const wxString yearName = PathLeaf(yearFolder);
    for (const DirectoryEntry& entry : entries) {
        if (!entry.isFolder || entry.isLink)
            continue;
        if (EndsWithForbiddenCharacter(entry.name)) {
            scan.ignored.push_back(entry.name);
            continue;
        }
        if (entry.name.StartsWith("."))
            continue;
        const wxString path = JoinPath(yearFolder, entry.name);
        ++scan.eventFolders;
        scan.records.push_back({entry.name, yearName, path});
        CollectBelow(path, scan);
    }
    // Sorted by full path and not by name, because the list mixes the contents of several event
    // folders and a name such as "nef" can occur in each of them.
    std::sort(scan.records.begin(), scan.records.end(),
              [](const YearFolderRecord& a, const YearFolderRecord& b) {
                  return NameLess(a.path, b.path);
              });
    return scan;
}

// Gives one part of a folder name with its own separating blank: "5" becomes "05 ". Text that is
// not a number, or lies outside 1 to 99, gives an empty string, so a missing month or day leaves
// no double blank in the name.
wxString TwoDigitNamePart(const wxString& entry)
{
    int32_t value = 0;
    if (!ParseNumericText(entry, value) || value <= 0 || value > 99)
        return wxString();
    return wxString::Format("%02d ", static_cast<int>(value));
}

wxBEGIN_EVENT_TABLE(FolderSelector, FittedDialog)
    EVT_TREE_SEL_CHANGED(FolderSelector::TreeId, FolderSelector::OnSelectionChanged)
    EVT_TEXT(FolderSelector::YearFieldId, FolderSelector::OnYearText)
    EVT_TEXT(FolderSelector::MonthFieldId, FolderSelector::OnMonthText)
    EVT_TEXT(FolderSelector::DayFieldId, FolderSelector::OnDayText)
    EVT_TEXT(FolderSelector::CaptionFieldId, FolderSelector::OnCaptionText)
    EVT_BUTTON(FolderSelector::NewFolderButtonId, FolderSelector::OnCreateNewFolder)
    EVT_BUTTON(wxID_OK, FolderSelector::OnOk)
    EVT_BUTTON(wxID_CANCEL, FolderSelector::EndModalCancel)
    EVT_CLOSE(FolderSelector::CloseAsCancel)
    EVT_TIMER(FolderSelector::BuildTimerId, FolderSelector::OnBuildTreeTimer)
wxEND_EVENT_TABLE()

FolderSelector::FolderSelector(wxWindow* parent, const wxString& caption)
    : buildTimer(this, BuildTimerId)
{
    Create(parent, DialogId, caption, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
}

void FolderSelector::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);

    tree = new wxTreeCtrl(this, TreeId, wxDefaultPosition, wxSize(600, 400),
                          wxTR_HAS_BUTTONS | wxTR_SINGLE | wxBORDER_SIMPLE);
    main->Add(tree, 1, wxEXPAND | wxALL, 5);
    // Mouse events do not travel up to the parent window, so the dialog's event table would not
    // see this one; it has to be bound on the tree itself.
    tree->Bind(wxEVT_LEFT_DCLICK, &FolderSelector::OnItemDoubleClick, this);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    main->Add(middle, 0, wxEXPAND | wxALL, 5);
    pathField = new wxTextCtrl(this, PathFieldId, wxString(), wxDefaultPosition, wxSize(342, -1),
                               wxTE_READONLY);
    pathField->SetBackgroundColour(wxColour(225, 225, 225));
    middle->Add(pathField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* area = new wxBoxSizer(wxVERTICAL);
    middle->Add(area, 0, wxALL, 5);
    infoText = new wxStaticText(this, wxID_STATIC,
                                Translate("Define only main level folder; Vardelo will create "
                                          "subfolders"),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    area->Add(infoText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    auto* grid = new wxFlexGridSizer(2, 4, 2, 4);
    area->Add(grid, 0, wxALL, 3);
    const std::pair<int, const char*> labels[] = {{YearLabelId, "Year"},
                                                  {MonthLabelId, "Month"},
                                                  {DayLabelId, "Day"},
                                                  {CaptionLabelId, "Caption"}};
    for (const auto& [id, text] : labels) {
        auto* label = new wxStaticText(this, id, Translate(text));
        grid->Add(label, 0, wxALIGN_CENTER_HORIZONTAL);
        // The labels, the fields and the info text are gathered in this list so that
        // ShowNewFolderArea can show or hide them together.
        newFolderWindows.push_back(label);
    }
    yearField = new FittedTextField(this, YearFieldId, wxString(), 60, "0000", wxTE_CENTRE);
    monthField = new FittedTextField(this, MonthFieldId, wxString(), 30, "00", wxTE_CENTRE);
    dayField = new FittedTextField(this, DayFieldId, wxString(), 30, "00", wxTE_CENTRE);
    captionField = new wxTextCtrl(this, CaptionFieldId, wxString(), wxDefaultPosition,
                                  wxSize(282, -1));
    for (wxTextCtrl* field : {yearField, monthField, dayField, captionField}) {
        grid->Add(field, 0, wxALIGN_CENTER_HORIZONTAL);
        newFolderWindows.push_back(field);
    }
    monthField->Disable();
    dayField->Disable();
    newFolderWindows.push_back(infoText);
    ShowNewFolderArea(false);

    newFolderButton = new wxButton(this, NewFolderButtonId, Translate("Create a new folder"));
    newFolderButton->Hide();
    main->Add(newFolderButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    okButton = new wxButton(this, wxID_OK, Translate("&OK"));
    // Nothing is selected yet; a usable selection or a complete new name enables the button later.
    okButton->Disable();
    buttons->AddButton(okButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("Cancel")));
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool FolderSelector::TransferDataToWindow()
{
    if (Data.Font.IsOk()) {
        SetFontRecursive(this, Data.Font);
        tree->SetFont(Data.Font);
    }
    if (!Data.Title.empty())
        SetTitle(Data.Title);
    // The tree is built from the timer after this call has returned. The flag keeps a second fill
    // of the dialog from starting the timer again.
    if (!treeBuilt)
        buildTimer.StartOnce(100);
    return true;
}

wxIcon FolderSelector::FindEmbeddedIcon(const wxString& name)
{
    // Only the two tree icons are served; any other name gives an icon that is not Ok.
    if (name != "TreeRootIcon.xpm" && name != "TreeFolderIcon.xpm")
        return wxIcon();
    wxIcon icon;
    icon.CopyFromBitmap(FindCompiledImage(name));
    return icon;
}

void FolderSelector::OnBuildTreeTimer(wxTimerEvent&)
{
    BuildTree();
}

// Runs once, whether the timer or a direct call comes first: the flag is set before the work
// starts and the timer is stopped.
void FolderSelector::BuildTree()
{
    if (treeBuilt)
        return;
    treeBuilt = true;
    buildTimer.Stop();

    // SetImageList leaves the list with its owner, so this member has to live as long as the tree
    // draws from it. The order of the two Add calls fixes the image numbers used below: 0 for the
    // root, 1 for every other node.
    images = std::make_unique<wxImageList>(16, 16, true);
    images->Add(FindEmbeddedIcon("TreeRootIcon.xpm"));
    images->Add(FindEmbeddedIcon("TreeFolderIcon.xpm"));
    tree->SetImageList(images.get());
    newFolderButton->SetLabel(Translate("Create a new folder"));
    anyLevel = Data.AnyLevel;
    if (Data.AllowNewFolder) {
        newFolderButton->Show();
        newFolderButton->Enable();
        // The selector keeps its size and place when the new folder's fields come.
        for (wxWindow* window : newFolderWindows)
            if (wxSizerItem* item = GetSizer()->GetItem(window, true))
                item->SetFlag(item->GetFlag() | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
        Update();
    }
    Layout();

    rootItem = tree->AddRoot(Data.MasterFolder, 0, 0);
    // A decade node is started whenever the decade differs from the one before, so the years must
    // come grouped by decade. "1998", "2001", "2003" give "1990s" with one year and "2000s" with
    // two; a later "1999" would start a second "1990s".
    wxString lastDecade;
    wxTreeItemId decadeItem;
    if (Data.Years) {
        for (const wxString& year : *Data.Years) {
            const wxString decade = DecadeOfYear(year);
            if (!decadeItem.IsOk() || decade != lastDecade) {
                decadeItem = tree->AppendItem(rootItem, decade, 1, 1);
                decadeItems.push_back(decadeItem);
                lastDecade = decade;
            }
            const wxTreeItemId yearItem = tree->AppendItem(decadeItem, year, 1, 1);
            if (!Data.PresetYear.empty() && year == Data.PresetYear)
                presetYearItem = yearItem;
        }
    }
    tree->SortChildren(rootItem);
    tree->Expand(rootItem);

    Preselect();

    // Selecting a node in Preselect sends a selection event, which sets selectedItem. When nothing
    // was selected and any level may be chosen, the master folder becomes the choice, so OK works
    // at once.
    if (anyLevel && !selectedItem.IsOk()) {
        selectedItem = rootItem;
        selectedText = Data.MasterFolder;
        pathField->SetValue(Data.MasterFolder);
        okButton->Enable();
    }

    if (Data.Font.IsOk())
        tree->SetFont(Data.Font);
    // The window is fitted only now, when the tree and the optional button have their final state.
    GetSizer()->Fit(this);
    Layout();
    // Centred in the size the tree gave it.
    Centre(wxBOTH);
}

void FolderSelector::Preselect()
{
    const wxString chosen = Data.ChosenPath;
    // A chosen path takes precedence over the preset year. When the path cannot be found in the
    // tree, the method returns without trying the year.
    if (!chosen.empty()) {
        if (!chosen.StartsWith(Data.MasterFolder))
            return;
        wxString rest = StripTrailingSeparator(chosen.Mid(Data.MasterFolder.length()));
        // The '\0' switches off wxSplit's escape character, which is a backslash by default and
        // would swallow the separators of a Windows path.
        const wxArrayString parts = wxSplit(rest, wxFILE_SEP_PATH, '\0');
        if (parts.size() < 3)
            return;
        // The parts are read from the end. With "2020s", "2023", "2023 05 01 Trip", "nef" the part
        // before the last is not a number, so "nef" is the sub-folder and the index drops from 3
        // to 2; year and decade are then parts 1 and 0. Without "nef" the part before the last is
        // "2023", and the last part is the event folder itself.
        size_t at = parts.size() - 1;
        wxString subFolder;
        wxString folderName = parts[at];
        if (!IsNumericText(parts[at - 1])) {
            if (parts.size() < 4)
                return;
            subFolder = folderName;
            folderName = parts[--at];
        }
        const wxString year = parts[at - 1];
        const wxString decade = parts[at - 2];
        const wxTreeItemId decadeItem = FindChildByName(rootItem, decade);
        if (!decadeItem.IsOk())
            return;
        const wxTreeItemId yearItem = FindChildByName(decadeItem, year);
        if (!yearItem.IsOk())
            return;
        // Year nodes start without children, so the folders have to be loaded before one can be
        // looked up by name.
        if (!tree->ItemHasChildren(yearItem))
            LoadYearFolders(yearItem);
        const wxTreeItemId folderItem = FindChildByName(yearItem, folderName);
        wxTreeItemId subItem;
        if (!subFolder.empty() && folderItem.IsOk()) {
            tree->SortChildren(folderItem);
            tree->Expand(folderItem);
            subItem = FindChildByName(folderItem, subFolder);
            // The type folder may be spelt otherwise since ("NEF" chosen, "nef" there).
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(folderItem, cookie);
                 !subItem.IsOk() && child.IsOk(); child = tree->GetNextChild(folderItem, cookie))
                if (EqualsNoCase(tree->GetItemText(child), subFolder) &&
                    IsTypeFolderOnDisk(GetItemPath(child)))
                    subItem = child;
        }
        if (folderItem.IsOk())
            ShowFolderNode(folderItem);
        // Falls back to the event folder when the sub-folder is no longer found. The selection
        // runs OnSelectionChanged, which fills Data and enables OK.
        if (subItem.IsOk())
            tree->SelectItem(subItem);
        else if (folderItem.IsOk())
            tree->SelectItem(folderItem);
        return;
    }
    if (presetYearItem.IsOk()) {
        if (!tree->ItemHasChildren(presetYearItem))
            LoadYearFolders(presetYearItem);
        ShowFolderNode(presetYearItem);
        tree->SelectItem(presetYearItem);
    }
}

// Derives the level from the number of parents, which works because the tree is built strictly as
// root, decade, year, folder. The root is tested first since it has no parent to ask for. Event
// folders and their sub-folders both count as Folder.
FolderSelector::Level FolderSelector::LevelOf(const wxTreeItemId& item) const
{
    if (item == rootItem)
        return Level::Root;
    const wxTreeItemId parent = tree->GetItemParent(item);
    if (parent == rootItem)
        return Level::Decade;
    if (tree->GetItemParent(parent) == rootItem)
        return Level::Year;
    return Level::Folder;
}

// Climbs from a folder or sub-folder to the year above it. An item that is not at folder level
// comes back unchanged, so a decade or the root is returned as it is.
wxTreeItemId FolderSelector::YearItemOf(const wxTreeItemId& item) const
{
    wxTreeItemId at = item;
    while (at.IsOk() && LevelOf(at) == Level::Folder)
        at = tree->GetItemParent(at);
    return at;
}

// The upper levels are rebuilt from the node texts; folder nodes return the path stored with them
// when they were added. A folder node without that data gives an empty string.
wxString FolderSelector::GetItemPath(const wxTreeItemId& item) const
{
    switch (LevelOf(item)) {
    case Level::Root:
        return Data.MasterFolder;
    case Level::Decade:
        return JoinPath(Data.MasterFolder, tree->GetItemText(item));
    case Level::Year:
        return YearFolderOf(Data.MasterFolder, tree->GetItemText(item));
    case Level::Folder:
        break;
    }
    if (auto* data = dynamic_cast<FolderItemData*>(tree->GetItemData(item)))
        return data->Path();
    return wxString();
}

// Looks at direct children only and compares with case. The result is an invalid item when there
// is no match, so callers test IsOk().
wxTreeItemId FolderSelector::FindChildByName(const wxTreeItemId& parent,
                                             const wxString& name) const
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(child) == name)
            return child;
    return wxTreeItemId();
}

// Reads one year from disk and hangs its folders below the year node. The return value is the
// number of event folders the scan found, not of nodes added; an item that is not a year gives 0.
int FolderSelector::LoadYearFolders(const wxTreeItemId& yearItem)
{
    if (!yearItem.IsOk() || LevelOf(yearItem) != Level::Year)
        return 0;
    const wxString yearFolder = GetItemPath(yearItem);
    const YearFolderScan scan = ScanYearFolder(yearFolder);
    for (const wxString& name : scan.ignored)
        ShowMessage("Folder '*' ignored - illegal character in name", MessageTokens().Star(name));

    for (const YearFolderRecord& record : scan.records) {
        // A name with a year prefix becomes a node directly below the year, whatever its depth on
        // disk, unless that name is already there. Other folders go on to the code below only when
        // IsListedAsSubFolder accepts them.
        if (HasYearPrefix(record.name) || !IsListedAsSubFolder(record, yearFolder)) {
            if (HasYearPrefix(record.name) && !FindChildByName(yearItem, record.name).IsOk())
                tree->AppendItem(yearItem, record.name, 1, 1, new FolderItemData(record.path));
            continue;
        }
        // The holder is looked up by name and made when missing. A follower folder "nef" lying
        // directly in the folder of 2023 has the parent name "2023", so a node "2023" appears
        // below the year and carries the path of the year's folder.
        wxTreeItemId holder = FindChildByName(yearItem, record.parentName);
        if (!holder.IsOk())
            holder = tree->AppendItem(yearItem, record.parentName, 1, 1,
                                      new FolderItemData(ParentFolder(record.path)));
        if (!FindChildByName(holder, record.name).IsOk())
            tree->AppendItem(holder, record.name, 1, 1, new FolderItemData(record.path));
    }
    tree->SortChildren(yearItem);
    tree->Expand(yearItem);
    return scan.eventFolders;
}

// Scrolls to the last sibling first and to the item second. The order matters: it brings as many
// neighbours into view as fit, while the item itself is sure to stay visible.
void FolderSelector::ShowFolderNode(const wxTreeItemId& item)
{
    const wxTreeItemId holder = LevelOf(item) == Level::Year ? item : tree->GetItemParent(item);
    if (holder.IsOk()) {
        const wxTreeItemId last = tree->GetLastChild(holder);
        if (last.IsOk())
            tree->EnsureVisible(last);
    }
    tree->EnsureVisible(item);
}

void FolderSelector::ShowNewFolderArea(bool show)
{
    for (wxWindow* window : newFolderWindows)
        window->Show(show);
}

void FolderSelector::LeaveNewFolderMode()
{
    newFolderMode = false;
    ShowNewFolderArea(false);
    // The hidden fields may hold reserved space or none, so the window is fitted again to what is
    // left.
    GetSizer()->Fit(this);
    Layout();
    pathField->Clear();
}

// Writes the result to Data at the moment of selection, not at OK. After a cancel the caller
// therefore has to go by the end code and not by ChosenPath.
void FolderSelector::TakeFolderItem(const wxTreeItemId& item)
{
    Data.ChosenPath = EnsureTrailingSeparator(GetItemPath(item));
    const wxTreeItemId yearItem = YearItemOf(item);
    Data.ChosenYear = yearItem.IsOk() ? tree->GetItemText(yearItem).Left(4) : wxString();
}

void FolderSelector::OnSelectionChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    // This also empties the path field, so it has to come before the selected text is written
    // there.
    LeaveNewFolderMode();
    selectedItem = item;
    selectedText = tree->GetItemText(item);
    pathField->SetValue(selectedText);
    switch (LevelOf(item)) {
    case Level::Root:
        // The root, decade and year cases follow one pattern. When any level may be chosen the
        // item is a valid answer and its text stays in the path field; otherwise the field is
        // emptied and OK stays disabled.
        if (!anyLevel)
            pathField->Clear();
        okButton->Enable(anyLevel);
        return;
    case Level::Decade:
        okButton->Enable(anyLevel);
        if (!anyLevel) {
            pathField->Clear();
            tree->SortChildren(item);
            tree->Expand(item);
            ShowFolderNode(item);
        }
        return;
    case Level::Year:
        okButton->Enable(anyLevel);
        if (!anyLevel) {
            GetSizer()->Fit(this);
            Layout();
            pathField->Clear();
            // Children stand for "already loaded", so a year with folders is read once. A year
            // without any is read again each time it is selected.
            if (!tree->ItemHasChildren(item))
                LoadYearFolders(item);
            ShowFolderNode(item);
        }
        return;
    case Level::Folder:
        // A folder is a valid answer in both modes, so OK is enabled without asking anyLevel.
        TakeFolderItem(item);
        okButton->Enable();
        return;
    }
}

void FolderSelector::OnItemDoubleClick(wxMouseEvent&)
{
    newFolderMode = false;
    ShowNewFolderArea(false);
    pathField->Clear();
    GetSizer()->Fit(this);
    // The handler takes the tree's current selection, not the mouse position. Leaving the
    // new-folder mode first makes sure a half-typed name has no part in the result.
    const wxTreeItemId item = tree->GetSelection();
    if (!item.IsOk())
        return;
    selectedItem = item;
    selectedText = tree->GetItemText(item);
    switch (LevelOf(item)) {
    case Level::Root:
        okButton->Disable();
        return;
    case Level::Decade:
        okButton->Disable();
        tree->SortChildren(item);
        tree->Expand(item);
        return;
    case Level::Year:
        okButton->Disable();
        if (!tree->ItemHasChildren(item))
            LoadYearFolders(item);
        return;
    case Level::Folder:
        // A double click on a folder selects and confirms in one step; on the other levels it only
        // opens the branch.
        pathField->SetValue(selectedText);
        TakeFolderItem(item);
        EndModal(wxID_OK);
        return;
    }
}

void FolderSelector::OnCreateNewFolder(wxCommandEvent&)
{
    newFolderButton->Disable();
    ShowNewFolderArea(true);
    pathField->Clear();
    newFolderMode = true;
    // Four characters mark a year such as "2023"; a decade such as "2020s" has five. SetValue
    // sends a text event, so OnYearText checks the year, sets dateValid and opens the month before
    // the caption gets the keyboard.
    if (selectedItem.IsOk() && selectedText.length() == 4) {
        yearField->SetValue(selectedText);
        captionField->SetFocus();
    } else {
        yearField->SetFocus();
    }
    Layout();
}

// The month and day parts bring their own trailing blank. With "05 " and "01 " the name is "2023
// 05 01 Trip"; with both empty it is "2023 Trip".
wxString FolderSelector::NewFolderName() const
{
    return yearField->GetValue() + " " + monthPart + dayPart + captionField->GetValue();
}

// The name is shown as soon as the date is valid, even while the caption is blank, but OK also
// needs a caption with more than blanks.
void FolderSelector::ShowNameWhenValid()
{
    if (!dateValid)
        return;
    okButton->Enable(!captionField->GetValue().Strip(wxString::both).empty());
    pathField->SetValue(NewFolderName());
}

void FolderSelector::OnYearText(wxCommandEvent&)
{
    wxString refusal;
    const int result = ValidateYearText(yearField->GetValue(), OutOfBoundsMessage(),
                                        NonNumericMessage(), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    // Every change of the year closes the day; OnMonthText opens it again.
    dayField->Disable();
    if (result == 1) {
        // A day kept from another year may not exist in this one (29 February).
        if (!dayPart.empty() && ComposeDateText(yearField->GetValue(), monthField->GetValue(),
                                                dayField->GetValue())
                                    .empty()) {
            // ChangeValue sends no text event, so OnDayText does not run and dayPart has to be
            // cleared by hand together with the field.
            dayPart.clear();
            dayField->ChangeValue(wxString());
        }
        dateValid = true;
        ShowNameWhenValid();
        monthField->Enable();
        return;
    }
    if (result == 0)
        pathField->Clear();
    // The month and day parts are kept here, so a corrected year can use them again.
    dateValid = false;
    okButton->Disable();
    monthField->Disable();
}

void FolderSelector::OnMonthText(wxCommandEvent&)
{
    // SetValue sends a text event, so OnDayText runs before the month is checked. What it leaves
    // in dateValid and in the OK button is settled again by the branches below.
    dayField->SetValue(wxString());
    const wxString month = monthField->GetValue();
    wxString refusal;
    const int result = ValidateMonthText(month, OutOfBoundsMessage(), NonNumericMessage(), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result == 1) {
        monthPart = TwoDigitNamePart(month);
        dateValid = true;
        dayField->Enable();
        ShowNameWhenValid();
        return;
    }
    dayField->Disable();
    dayPart.clear();
    monthPart.clear();
    // Result -1 is a refusal: no name is shown and OK stays closed until the month is changed.
    if (result == -1) {
        dateValid = false;
        pathField->Clear();
        okButton->Disable();
        return;
    }
    // The remaining result, 0, means that no month is given, which is allowed; the name then
    // consists of year and caption.
    dateValid = true;
    // A lone "0" is taken back to an empty field. This SetValue enters the same handler again, now
    // with empty text.
    if (month == "0")
        monthField->SetValue(wxString());
    if (!dayField->IsEmpty())
        dayField->SetValue(wxString());
    ShowNameWhenValid();
}

void FolderSelector::OnDayText(wxCommandEvent&)
{
    const wxString day = dayField->GetValue();
    wxString refusal;
    const int result = ValidateDayText(day, monthField->GetValue(), yearField->GetValue(),
                                       OutOfBoundsMessage(), NonNumericMessage(), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result == 1) {
        // A day of "1" is stored as "01 ", ready to be joined to the month part.
        dayPart = TwoDigitNamePart(day);
        dateValid = true;
    } else if (result == -1) {
        dayPart.clear();
        dateValid = false;
        pathField->Clear();
        okButton->Disable();
        return;
    } else {
        // Result 0 stands for no day. The date remains valid and the name ends its date at the
        // month.
        dayPart.clear();
        dateValid = true;
        if (day == "0")
            dayField->SetValue(wxString());
    }
    ShowNameWhenValid();
}

void FolderSelector::OnCaptionText(wxCommandEvent&)
{
    const wxString caption = captionField->GetValue();
    if (caption.Strip(wxString::both).empty()) {
        // A caption of blanks alone disables OK without a message, since the user may simply not
        // have typed it yet.
        okButton->Disable();
        return;
    }
    wxString refusal;
    if (!CheckCaptionCharacter(caption, RefusedCharacterMessage(), refusal)) {
        if (!refusal.empty())
            ShowTranslatedMessage(refusal);
        okButton->Disable();
        return;
    }
    // A good caption does not make up for a bad date: without dateValid the name is withheld and
    // OK stays closed.
    if (dateValid) {
        pathField->SetValue(NewFolderName());
        okButton->Enable();
    } else {
        pathField->Clear();
        okButton->Disable();
    }
}

// Makes the folder, records it in the database and puts it in Data, in that order. A false result
// leaves the dialog open, so the user can change the entry and try again.
bool FolderSelector::CreateNewFolder()
{
    const wxString caption = captionField->GetValue().Strip(wxString::both);
    if (caption.empty() || !dateValid)
        return false;
    // Each character is tested again before anything is created, so the folder name does not
    // depend on the button's state. A null character is refused as well.
    for (wxUniChar c : caption) {
        if (c == wxUniChar(0) || IsForbiddenCaptionCharacter(c)) {
            wxString shown = RefusedCharacterMessage();
            shown.Replace("x", wxString(c));
            ShowTranslatedMessage(shown);
            return false;
        }
    }
    // The name is put together here and not by NewFolderName, which takes the caption with its
    // outer blanks. The field is updated to show the name actually used.
    const wxString name = yearField->GetValue() + " " + monthPart + dayPart + caption;
    pathField->SetValue(name);
    wxString fullPath, year;
    if (!CreateEventFolderChain(Data.MasterFolder, name, fullPath, year)) {
        ShowMessage("Error in generating full path");
        return false;
    }
    if (!Data.Database) {
        ShowMessage("Error in generating full path");
        return false;
    }
    try {
        // The lookup comes first, so a folder that already has a record gets no second one. Both
        // calls report failure with a negative number; a database exception is handled separately
        // below.
        if (GetFolderIndexInside(*Data.Database, fullPath, Data.MasterFolder) < 0 &&
            InsertFolderRecord(*Data.Database, Data.MasterFolder, fullPath) < 0) {
            ShowMessage("Database error: *", MessageTokens().Star(fullPath));
            return false;
        }
    } catch (const wxSQLite3Exception& failure) {
        ShowMessage("Database error: *", MessageTokens().Star(failure.GetMessage()));
        return false;
    }
    // Data changes only after the folder and its record are in place.
    Data.ChosenPath = fullPath;
    Data.ChosenYear = year;
    // The caller's list learns a new year once, and sorting keeps the years grouped by decade, as
    // BuildTree needs them. A null list is allowed.
    if (Data.Years && Data.Years->Index(year, true) == wxNOT_FOUND) {
        Data.Years->Add(year);
        Data.Years->Sort();
    }
    return true;
}

void FolderSelector::OnOk(wxCommandEvent&)
{
    // Any node may be the answer here, so the path is taken from the selected item itself, be it
    // the root, a decade, a year or a folder.
    if (anyLevel && !newFolderMode) {
        if (!selectedItem.IsOk())
            return;
        Data.ChosenPath = GetItemPath(selectedItem);
        EndModal(wxID_OK);
        return;
    }
    if (newFolderMode) {
        // When the creation fails the dialog stays open with the entries as they are.
        if (CreateNewFolder())
            EndModal(wxID_OK);
        return;
    }
    // Only a folder ends the dialog in this mode. Its path and year are already in Data, put there
    // by TakeFolderItem when it was selected.
    if (!selectedItem.IsOk() || LevelOf(selectedItem) != Level::Folder)
        return;
    EndModal(wxID_OK);
}
