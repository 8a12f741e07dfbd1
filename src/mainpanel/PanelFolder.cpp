// Reading an event folder into the picture list and numbering its files.
#include "mainpanel/Vardelo.h"

#include "base/FileOperations.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UnrecordedFolder.h"
#include "base/UserMessage.h"
#include "filechanges/FolderNumbering.h"
#include "mainpanel/PanelOperation.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "settings/MailPrograms.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The folder's own files whose extension is `type`, letter case aside; hidden files left out.
std::vector<wxString> FilesOfType(const wxString& folder, const wxString& type)
{
    std::vector<wxString> files, matching;
    ListFolderFiles(folder, files);
    for (const wxString& name : files)
        if (HasExtensionNoCase(name, type))
            matching.push_back(name);
    return matching;
}

} // namespace

void Vardelo::ClearPictureViews()
{
    ClearPreviews(false);
    // The photo tools work on the picture the first view shows, and it shows none now.
    ApplyControlPlan(ShownControlState);
}

// The folder is listed and judged first, so each early return up to the subfolder message leaves
// the list and the fields as they were. After that the panel is emptied and the path takes one of
// two ways: a sub-folder goes straight to LoadFolder, while an event folder is first given a
// database record if it has none.
void Vardelo::OpenPictureFolder(const wxString& folderPath)
{
    PanelOperation operation(*this);
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(folderPath, entries)) {
        ShowMessage("Folder not available");
        return;
    }
    // Files of every type count here, not just those of ShownFileType. The two flags split three
    // cases: neither files nor folders offers deletion, folders alone gives a hint to look inside
    // them, and files let the opening go on.
    const bool hasFiles = std::any_of(entries.begin(), entries.end(),
                                      [](const DirectoryEntry& e) { return !e.isFolder; });
    const bool hasFolders = std::any_of(entries.begin(), entries.end(),
                                        [](const DirectoryEntry& e) { return e.isFolder; });
    const wxString folderName = PathLeaf(folderPath);
    if (!hasFiles && !hasFolders) {
        const wxString question =
            MessageTokens().X(folderName).Apply(Translate("No pictures in folder 'x?'")) + "\n\n" +
            Translate("Delete folder?");
        if (!AskBeforeDeleting(question, wxEmptyString))
            return;
        RemoveEmptiedFolderShown(folderPath, false);
        return;
    }
    if (!hasFiles) {
        ShowMessage("No pictures in folder 'x?'.\nCheck its subfolders",
                    MessageTokens().X(folderName));
        return;
    }

    // From here on the previous folder's contents are gone from the panel, so a later failure
    // leaves an empty list and not the old one.
    EmailPictureCount = 0;
    EmailCountField->Clear();
    PictureList->Clear();
    NewNamesList->Clear();
    OldNamesList->Clear();
    ClearPreviews(true);
    ApplyControlPlan(ShownControlState);
    wxString path = folderPath;
    if (path.EndsWith(PathSeparator()))
        path.RemoveLast();

    // FolderField gets two components here, such as "2019_05_01 Trip/Original", because
    // GetEntryPath rebuilds the full path from this field and needs both parts. This way skips the
    // recording step and the e-mail count.
    if (EmailFolderShown || TypeFolderShown || OriginalFolderShown) {
        FolderField->SetValue(LastPathComponents(path, 2));
        LoadFolder(EnsureTrailingSeparator(path));
        return;
    }

    FolderField->SetValue(PathLeaf(path));
    // The year button names the year of the folder listed.
    if (HasYearPrefix(PathLeaf(path)))
        YearButton->SetLabel(PathLeaf(path).Left(4));
    path = EnsureTrailingSeparator(path);
    try {
        // An index of -1 means the database has no record of the folder. It must be recorded
        // before LoadFolder runs, and only its files of ShownFileType are handed over for that.
        if (GetFolderIndexInside(Master.Database(), path, Master.Current()) == -1) {
            const FolderRecording recording = RecordUnrecordedFolder(
                Master.Database(), Master.Current(), path, FilesOfType(path, ShownFileType));
            if (!recording.Recorded()) {
                ShowTranslatedMessage(NotOpenedText(recording, path));
                return;
            }
            for (const wxString& told : recording.told)
                ShowTranslatedMessage(told);
            // The index is kept as a number and as text, and the two must change together.
            // OnSortOrder binds the number in its query.
            CurrentFolderIndex = recording.index;
            CurrentFolderIndexText = wxString::Format("%ld", static_cast<long>(recording.index));
            Master.NoteChange();
        }
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
        return;
    }

    LoadFolder(path);
    ShowEmailCount(path);
}

// Pictures of MainFileType are reduced to names without extension, and the e-mail sub-folder is
// then searched with that set. Two names that differ only in the letter case of the extension give
// one entry.
std::vector<wxString> Vardelo::EmailCopiesOfPictures(const wxString& folder)
{
    const wxString eventFolder = EnsureTrailingSeparator(folder);
    std::set<wxString> pictures;
    for (const wxString& name : FilesOfType(eventFolder, MainFileType))
        pictures.insert(NameWithoutExtension(name));
    return PreparedEmailPictures(EnsureTrailingSeparator(eventFolder + EmailFolderName), pictures);
}

// The order of the checks matters: query results leave the count as it stands, while a sub-folder
// sets it to 0 and empties the field. A count of 0 shows as an empty field, not as "0".
void Vardelo::ShowEmailCount(const wxString& eventFolder)
{
    // Found pictures count the copies prepared for them since they were found.
    if (QueryResultsShown)
        return;
    EmailPictureCount = 0;
    EmailCountField->Clear();
    // Only an event folder's own list counts the e-mail copies of its pictures.
    if (EmailFolderShown || TypeFolderShown || OriginalFolderShown)
        return;
    EmailPictureCount = static_cast<int32_t>(EmailCopiesOfPictures(eventFolder).size());
    if (EmailPictureCount > 0)
        EmailCountField->SetValue(wxString::Format("%d", EmailPictureCount));
}

int Vardelo::LoadFolder(const wxString& folderPath)
{
    // Until ReadFolder returns, EntryCount reads 0 and not the number of the previous folder.
    EntryCount = 0;
    EntryCount = ReadFolder(folderPath, true);
    return EntryCount;
}

// With fillList false the folder is still read and numbered and the list is still emptied, but no
// entries are put in it. Pairs are appended to `added`, so a caller can collect them over several
// folders. The result is the file count, or 0 when no file names were read.
int Vardelo::ReadFolder(const wxString& folderPath, bool fillList,
                        std::vector<std::pair<wxString, wxString>>* added)
{
    // OpenPictureFolder and OnSortOrder already hold a PanelOperation when they get here, so these
    // objects must be able to nest.
    PanelOperation operation(*this);
    wxBusyCursor busy;
    ShowListOrder(true);
    PictureList->DeselectAll();
    PictureList->Clear();

    const FolderListFilter filter{ShownFileType, OriginalFolderName};
    const FolderReadResult read = ReadAndNumberFolder(Master.Database(), Master.Current(), folderPath,
                                                      fillList ? &filter : nullptr, &LeftoversNamed);
    // The messages come before the early returns below, so the user sees them even if the folder
    // is empty or the reading stopped.
    for (const wxString& text : read.told.texts)
        ShowTranslatedMessage(text);
    if (added)
        added->insert(added->end(), read.added.begin(), read.added.end());
    // With -1 the previous index and its text stay in force.
    if (read.folderIndex != -1) {
        CurrentFolderIndex = read.folderIndex;
        CurrentFolderIndexText = wxString::Format("%ld", static_cast<long>(read.folderIndex));
    }
    if (read.fileNames.empty())
        return 0;
    NumberWidth = read.numberWidth;
    if (read.databaseChanged)
        Master.NoteChange();
    // A stopped reading still returns its file count, though the list stays empty.
    if (!fillList || read.stopped)
        return read.fileCount;

    wxArrayString entries;
    for (const wxString& entry : read.listed)
        entries.Add(entry);
    PictureList->Append(entries);
    FilesLabel->SetLabel(MessageTokens().Star(ShownFileType).Apply(Translate("* files in:")));
    FilesLabel->Show();
    if (PictureList->GetCount() > 0) {
        CountField->SetValue(wxString::Format("%d", static_cast<int>(PictureList->GetCount())));
        CountField->Show();
        PictureList->SetFirstItem(0);
    }
    return read.fileCount;
}

void Vardelo::ResetSelection()
{
    PictureList->DeselectAll();
    ListState.ResetSelection();
    SelectAllButton->SetLabel(Translate("Select all"));
    ClearPreviews(false);
    UiState = ControlState::SelectionCleared;
    SetControlsState(ControlState::SelectionCleared);
}

// The button toggles: a list in name order gets sorted by date, and a list in date order is read
// again from the folder. ReadFolder itself sets the state back to name order.
void Vardelo::OnSortOrder(wxCommandEvent&)
{
    PanelOperation operation(*this);
    const bool byDate = ListState.InNameOrder();
    if (!byDate) {
        // The name order is the folder's own, as its reading lists it.
        ClearPictureViews();
        EntryCount = ReadFolder(ShownFolderPath(), true);
        ResetSelection();
        return;
    }
    // The date order lists the pictures the name order lists, and nothing else.
    std::vector<wxString> entries = ListEntries();
    // Keyed by name without extension, the form in which the list entries look themselves up in
    // the sort below.
    std::map<wxString, wxString> dates;
    try {
        wxSQLite3Statement query = Master.Database().PrepareStatement(
            "SELECT FileName, PictureDate FROM Files WHERE FolderIndex = ?");
        query.Bind(1, CurrentFolderIndex);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        while (rows.NextRow()) {
            const wxString name = rows.GetAsString(0);
            // An "Original" folder lists every file it holds, whatever its type.
            if (ShownFileType == OriginalFolderName || HasExtensionNoCase(name, ShownFileType))
                dates[NameWithoutExtension(name)] = rows.GetAsString(1);
        }
        rows.Finalize();
    } catch (const wxSQLite3Exception& e) {
        // Nothing on the panel has changed yet, so a failed query leaves the list and its order as
        // they were.
        ShowTranslatedMessage(e.GetMessage());
        return;
    }
    // Dates are compared as text. An entry without a row gets an empty date from dates[] and so
    // comes first, and entries with equal dates keep their name order because the sort is stable.
    // The map is captured by reference since the lookup may insert.
    std::stable_sort(entries.begin(), entries.end(),
                     [&dates](const wxString& a, const wxString& b) { return dates[a] < dates[b]; });
    ClearPictureViews();
    PictureList->Clear();
    ShowListOrder(false);
    ResetSelection();
    wxArrayString listed;
    for (const wxString& entry : entries)
        listed.Add(entry);
    PictureList->Append(listed);
}

void Vardelo::ShowListOrder(bool inNameOrder)
{
    ListState.SetInNameOrder(inNameOrder);
    // The label names the order the next click will give, not the present one.
    SortButton->SetLabel(Translate(inNameOrder ? "Sort by Date" : "Sort by Name"));
}

// The path comes from the kept full paths, from a short form in the query results, or from
// FolderField. Callers must be ready for an empty string, the answer when the path lies outside
// the master folder.
wxString Vardelo::GetEntryPath(const wxString& entry)
{
    const wxString field = FolderField->GetValue();
    wxString path;
    // A virtual folder's list shows short forms of its paths, which cannot be read back
    // reliably: the full paths are kept beside the list, in its order.
    const int listed = PictureList->FindString(entry, true);
    if (QueryResultsShown && listed != wxNOT_FOUND && !ListState.KeptPathAt(listed).empty()) {
        path = ListState.KeptPathAt(listed);
    } else if (QueryResultsShown) {
        if (IsNumericText(entry.Left(4))) {
            path = BuildPicturePath(Master.Current(), wxEmptyString, entry, ShownFileType);
        } else {
            // Whatever precedes the dots is dropped: "...2019_05_01 Trip/012" becomes "2019_05_01
            // Trip/012", whose year 2019 leads to "2010s/2019/2019_05_01 Trip/012" plus the
            // extension. An entry without dots is taken whole.
            const size_t dots = entry.find("...");
            const wxString relative = dots == wxString::npos ? entry : entry.Mid(dots + 3);
            const wxString year = relative.Left(4);
            path = Master.Current() + year.Left(3) + "0s" + PathSeparator() + year +
                   PathSeparator() + relative + "." + ShownFileType;
        }
    } else {
        // The decade folder is the first three digits of the year plus "0s", so 2019 gives
        // "2010s". In a sub-folder the field holds two components, and the path then ends in the
        // sub-folder.
        const wxString year = field.Left(4);
        const wxString folder = Master.Current() + year.Left(3) + "0s" + PathSeparator() +
                                year + PathSeparator() + field + PathSeparator();
        if (OriginalFolderShown || TypeFolderShown || EmailFolderShown ||
            ShownFileType == OriginalFolderName) {
            // A sub-folder's files keep their names as they are, and "Original" keeps copies
            // of any type: the entry's own file, whatever its extension.
            std::vector<wxString> files;
            ListFolderFiles(folder, files);
            const auto own = std::find_if(files.begin(), files.end(),
                                          [&entry](const wxString& name) { return NameWithoutExtension(name) == entry; });
            // If several files share the name, the first one listed wins. If none has it, the path
            // is built with ShownFileType and may name a file that does not exist.
            path = own != files.end() ? folder + *own : folder + entry + "." + ShownFileType;
        } else {
            path = folder + entry + "." + ShownFileType;
        }
    }
    // Entries come from the list and from database rows: a path that would leave the master
    // folder is not handed out.
    return IsPathInside(path, Master.Current()) ? path : wxString();
}
