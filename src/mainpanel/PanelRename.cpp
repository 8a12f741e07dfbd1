// Giving the selected pictures a caption, removing a prefix, and undoing the last rename.
#include "mainpanel/Vardelo.h"

#include "base/DatabaseAccess.h"
#include "base/EventFolder.h"
#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "mainpanel/CaptionFields.h"
#include "mainpanel/PanelOperation.h"
#include "filechanges/RenamePlan.h"
#include "platform/Paths.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const FileRenameFailed = "Error1 in renaming in files tree - nothing changed";
const char* const DatabaseRenameFailed = "Error in renaming in base - nothing changed";

// A caption that may not become part of a file name: told, with its first refused character.
bool RefuseCaption(const wxString& caption)
{
    // True means refused, so callers leave on true; an accepted caption returns before any
    // message.
    if (IsAcceptedCaptionText(caption))
        return false;
    wxString shown = Translate("Character 'x' is not accepted in captions");
    // The test for the whole caption and the one for a single character are separate functions. If
    // no character is singled out here, the message keeps its plain 'x'.
    for (const wxUniChar c : caption) {
        if (c == wxUniChar(0) || IsForbiddenCaptionCharacter(c)) {
            // A null character cannot be shown, so it is written as \0. Replace changes every "x"
            // in the text, so a translation should hold just the one in quotes.
            shown.Replace("x", c == wxUniChar(0) ? wxString("\\0") : wxString(c));
            break;
        }
    }
    ShowTranslatedMessage(shown);
    return true;
}

wxString DatabaseFailedText(const wxString& reason)
{
    const wxString unchanged = Translate("Every file and row keeps its name.");
    // With no reason known, the sentence that would quote it is left out.
    if (reason.empty())
        return Translate(DatabaseRenameFailed) + "\n\n" + unchanged;
    return Translate(DatabaseRenameFailed) + "\n\n" +
           MessageTokens().Star(DatabaseReasonText(reason)).Apply(
               Translate("The database could not be changed: *.")) +
           " " + unchanged;
}

// A name that holds no number before its caption: nothing of the command is renamed.
void TellNoNumber(const wxString& name)
{
    ShowTranslatedMessage(Translate(FileRenameFailed) + "\n\n" +
                          MessageTokens().Star(name).Apply(Translate(
                              "'*' has no number before its caption: no picture was renamed.")));
}

// Tells what stopped a plan; true when it was done.
bool Report(const RenamePlan& plan, RenamePlan::Outcome outcome)
{
    // Shown for each outcome, a successful one included, and before the message that belongs to
    // the outcome.
    for (const wxString& text : plan.Told().texts)
        ShowTranslatedMessage(text);
    switch (outcome) {
    case RenamePlan::Outcome::Done:
        return true;
    case RenamePlan::Outcome::TargetExists:
        ShowTranslatedMessage(Translate(FileRenameFailed) + "\n\n" +
                              MessageTokens().Star(plan.Problem()).Apply(Translate(
                                  "Another file bears the name '*' already: no picture was renamed.")));
        return false;
    case RenamePlan::Outcome::RenameFailed:
        ShowTranslatedMessage(
            FileFailureText(Translate(FileRenameFailed), plan.Problem(), plan.ProblemError()));
        return false;
    case RenamePlan::Outcome::DatabaseFailed:
        ShowTranslatedMessage(DatabaseFailedText(plan.Problem()));
        return false;
    // No text is added for this outcome: what the plan had to tell was shown above.
    case RenamePlan::Outcome::JournalFailed:
        return false;
    }
    return false;
}

// A type view renames its files of their own alone, and never to a name a picture of the
// event folder bears: that picture would take the file. True when the rename was refused.
bool RefuseTypeViewRename(const wxString& typeFolder, const std::vector<CaptionTarget>& targets)
{
    // The separator is stripped first so that ParentFolder steps up from the type folder itself to
    // the event folder around it.
    EventFolder event;
    event.Read(ParentFolder(StripTrailingSeparator(typeFolder)));
    for (const CaptionTarget& t : targets) {
        // The old name is tested before the new one: a file that follows a picture is refused even
        // if its new name would be free. One such target refuses the whole set.
        if (event.HasPicture(t.oldName)) {
            ShowMessage("'*' follows the picture of its name and is renamed with it, not alone: "
                        "nothing was renamed",
                        MessageTokens().Star(t.oldName));
            return true;
        }
        if (event.HasPicture(t.newName)) {
            ShowMessage("A picture is named '*': a file of its own does not take its name. "
                        "Nothing was renamed",
                        MessageTokens().Star(t.newName));
            return true;
        }
    }
    return false;
}

} // namespace

void Vardelo::OnRenameLeftUp(wxMouseEvent&)
{
    if (EnlargedOpen) {
        if (wxWindow* view = EnlargedViewWindow())
            view->Hide();
    }
    // RenameSelection reads this flag: query results hold pictures of several folders, while a
    // folder view has one folder and one extension.
    VirtualFolderMode = QueryResultsShown;
    int renamed = 0;
    if (VirtualFolderMode) {
        renamed = RenameSelection(CaptionField->GetValue());
    } else {
        wxArrayInt selection;
        PictureList->GetSelections(selection);
        std::vector<wxString> entries;
        for (int index : selection)
            entries.push_back(PictureList->GetString(index));
        // May give no caption; nothing is then renamed and the count stays 0.
        const auto caption =
            ChooseRenameCaption(entries, CaptionField->GetValue(), CurrentPrefix, NumberWidth);
        if (caption)
            renamed = RenameSelection(*caption);
    }
    // A rename of several pictures leaves none selected: the tools of a selected picture go.
    UiState = renamed > 1 ? ControlState::SelectionCleared : ControlState::OneSelected;
    SetControlsState(UiState);
}

// Plans all new names first, lets the plan rename files and database rows together, then brings
// the list, the paths and the undo record into line. It returns 0 when nothing was done, otherwise
// the number of selected entries, including those the plan left with their old names.
int Vardelo::RenameSelection(const wxString& caption)
{
    PanelOperation operation(*this);
    // Must come before ListState is read, since the selection used from here on is the one held
    // there, not the one in the list box.
    TakeListSelection();
    const int n = static_cast<int>(ListState.Selected().GetCount());
    if (n == 0 || PictureList->IsEmpty())
        return 0;
    // Targets of a folder view carry no extension of their own and rely on the one given here;
    // those of query results each bring theirs.
    RenamePlan plan(CurrentExtension);
    plan.SetMasterFolder(Master.Current());
    std::vector<wxString> shownNames;
    try {
        if (VirtualFolderMode) {
            if (RefuseCaption(caption))
                return 0;
            for (int k : ListState.Selected()) {
                const wxString path = GetEntryPath(PictureList->GetString(k));
                const wxString folder = ParentFolder(path);
                const wxString leaf = PathLeaf(path);
                const wxString extension = FileExtension(leaf);
                // Cuts the extension and its dot: "012-Beach.jpg" has 13 characters and "jpg" has
                // 3, so the first 13 - 3 - 1 = 9 remain, "012-Beach".
                const wxString oldName =
                    extension.empty() ? leaf : leaf.Left(leaf.length() - extension.length() - 1);
                // Measured for each picture, as the results may come from folders that number
                // differently. One name without a number gives up the whole command while the plan
                // is still only a list.
                const int width = NumericPrefixLength(oldName, DoubleDash, DoubleSpace);
                if (width <= 0) {
                    TellNoNumber(path);
                    return 0;
                }
                // Overwritten at each turn, so it ends with the prefix of the last picture. The
                // new names do not use it: they are built with an empty prefix.
                CurrentPrefix = PrefixPartOf(oldName, width);
                const wxString newName = CaptionedName(oldName, width, wxString(), caption);
                plan.Add({k, folder, oldName, newName,
                          GetFolderIndexInside(Master.Database(), folder, Master.Current()),
                          extension.empty() ? wxString() : "." + extension});
                // Joined without a separator, which relies on ParentFolder ending its result with
                // one.
                shownNames.push_back(folder + newName);
            }
        } else {
            // One width, taken from the first entry of the list, serves for every selected picture
            // of the folder.
            const int width = NumericPrefixLength(PictureList->GetString(0), DoubleDash, DoubleSpace);
            if (width <= 0) {
                TellNoNumber(PictureList->GetString(0));
                return 0;
            }
            // Prefix and caption are tested together because both go into the new file name.
            if (RefuseCaption(CurrentPrefix + caption))
                return 0;
            // Looked up once, as all targets of this branch lie in the current folder.
            const int folderIndex = GetFolderIndexInside(Master.Database(), CurrentFolder, Master.Current());
            for (int k : ListState.Selected()) {
                const wxString oldName = PictureList->GetString(k);
                plan.Add({k, CurrentFolder, oldName, CaptionedName(oldName, width, CurrentPrefix, caption),
                          folderIndex, {}});
                shownNames.push_back(plan.Targets().back().newName);
            }
            // Needs the complete list of targets, so it stands after the loop, but still before
            // anything is renamed.
            if (TypeFolderShown && RefuseTypeViewRename(CurrentFolder, plan.Targets()))
                return 0;
        }
    } catch (const wxSQLite3Exception& e) {
        ShowTranslatedMessage(DatabaseFailedText(e.GetMessage()));
        return 0;
    }
    AskInMessageBoxes questions;
    // Nothing in the list has been changed yet, so a plan that fails leaves the shown names
    // agreeing with the old ones.
    if (!Report(plan, plan.Execute(Master.Database(), questions)))
        return 0;
    Master.NoteChange();
    // A plan can be done and still have left single pictures with their old names. They are told
    // here, and Renamed() sorts them out in the loops below.
    if (!plan.Stayed().empty())
        ShowTranslatedMessage(StayedPicturesText(plan.Stayed()));

    // Each Add above was paired with one name in shownNames, so index i means the same picture in
    // both. Keep the two in step when changing the loops that fill them.
    for (size_t i = 0; i < plan.Targets().size(); ++i) {
        const CaptionTarget& t = plan.Targets()[i];
        if (!plan.Renamed(i)) {
            shownNames[i] = VirtualFolderMode ? t.folder + t.oldName : t.oldName;
            continue;
        }
        if (!VirtualFolderMode) {
            PictureList->SetString(t.listIndex, t.newName);
            continue;
        }
        // The list shows a short form of the path: its file name is replaced in place.
        const wxString ext = t.extension;
        wxString text = PictureList->GetString(t.listIndex);
        // With "012-Beach" renamed to "012-Sea", an entry ending in "012-Beach.jpg" loses its last
        // 13 characters and gets "012-Sea.jpg". The second form serves entries shown without
        // extension; an entry that ends in neither keeps its text.
        if (text.EndsWith(t.oldName + ext))
            text = text.Left(text.length() - (t.oldName + ext).length()) + t.newName + ext;
        else if (text.EndsWith(t.oldName))
            text = text.Left(text.length() - t.oldName.length()) + t.newName;
        PictureList->SetString(t.listIndex, text);
        const wxString oldPath = t.folder + t.oldName + ext;
        // The full path held in ListState follows the new name too, even when the shown text
        // matched neither form.
        ListState.RenamePathAt(t.listIndex, oldPath, t.folder + t.newName + ext);
    }
    // There is at least one name here: an empty selection returned early and each selected entry
    // added one.
    FirstCaptionText->SetValue(shownNames.front());
    ProgressGauge->Hide();
    if (n > 1)
        LastCaptionText->SetValue(shownNames.back());

    // Comes before the new record is stored, because it empties the record as well as both name
    // lists.
    ForgetLastRename();
    LastRename = plan.Record();
    for (size_t i = 0; i < plan.Targets().size(); ++i) {
        const CaptionTarget& t = plan.Targets()[i];
        // Names that did not change and pictures that stayed are left out. If that leaves the
        // lists empty, UndoLastRename finds nothing to undo.
        if (t.oldName == t.newName || !plan.Renamed(i))
            continue;
        OldNamesList->Append(t.oldName);
        NewNamesList->Append(t.newName);
    }
    CancelActionButton->SetLabel(Translate("Undo rename"));

    // After a single rename the next entry is selected, so captions can be given one picture after
    // another. In a list of 10, entry 4 passes to 5, while entry 9 is the last and only brings the
    // message.
    if (n == 1) {
        const int k = ListState.Selected()[0];
        if (k < static_cast<int>(PictureList->GetCount()) - 1) {
            PictureList->Deselect(k);
            PictureList->SetSelection(k + 1);
            const wxSize client = PictureList->GetClientSize();
            // Asks which row lies 5 pixels above the lower edge. If that is the newly selected row
            // or an earlier one, or no row at all, the list moves up by one: with k = 4, a bottom
            // row of 5 scrolls and a bottom row of 6 does not.
            const int bottom = PictureList->HitTest(wxPoint(5, client.y - 5));
            if (bottom == wxNOT_FOUND || bottom <= k + 1)
                PictureList->SetFirstItem(PictureList->GetTopItem() + 1);
            UpdateSelection();
            CaptionField->SetFocus();
        } else {
            ShowMessage("Last position");
        }
    } else {
        ResetSelection();
    }
    AddCaptionToList(caption);
    return n;
}

// Renames the given list entries of one folder as a single plan. The indexes must belong to the
// list as it is now shown, because the old names are read from it.
void Vardelo::RenameInFilesTree(const std::vector<std::pair<int, wxString>>& renames,
                                int folderIndex, const wxString& extension)
{
    PanelOperation operation(*this);
    wxString folder;
    try {
        // A row of a folder outside the master folder is not renamed in: its files are not ours.
        folder = FolderPathOfRow(Master.Database(), folderIndex, Master.Current());
    } catch (const wxSQLite3Exception& e) {
        ShowTranslatedMessage(DatabaseFailedText(e.GetMessage()));
        return;
    }
    // An empty path means the row gave no folder inside the master folder; the command stops
    // before a plan exists.
    if (folder.empty()) {
        ShowTranslatedMessage(Translate(FileRenameFailed) + "\n\n" +
                              Translate("The folder shown is not one of the master folder's: no "
                                        "picture was renamed."));
        return;
    }
    RenamePlan plan(extension);
    plan.SetMasterFolder(Master.Current());
    for (const auto& [listIndex, newName] : renames)
        plan.Add({listIndex, EnsureTrailingSeparator(folder), PictureList->GetString(listIndex),
                  newName, folderIndex, {}});
    AskInMessageBoxes questions;
    if (!Report(plan, plan.Execute(Master.Database(), questions)))
        return;
    // A finished plan may have renamed nothing; a change is noted only when its record holds
    // something.
    if (!plan.Record().Empty())
        Master.NoteChange();
    if (!plan.Stayed().empty())
        ShowTranslatedMessage(StayedPicturesText(plan.Stayed()));
    // Entries whose pictures stayed keep their old text, so the list goes on showing the names in
    // use.
    for (size_t i = 0; i < plan.Targets().size(); ++i)
        if (plan.Renamed(i))
            PictureList->SetString(plan.Targets()[i].listIndex, plan.Targets()[i].newName);
}

void Vardelo::EliminatePrefix(wxMouseEvent&)
{
    PanelOperation operation(*this);
    wxArrayInt selection;
    PictureList->GetSelections(selection);
    // One unit for the whole selection: a failure leaves every picture as it was.
    std::vector<std::pair<int, wxString>> renames;
    for (int k : selection) {
        const wxString entry = PictureList->GetString(k);
        // An entry without the separator has no prefix to remove and is passed over without a
        // message.
        if (!entry.Contains(CaptionPartSeparator))
            continue;
        // A file of a type view that follows a picture refuses the whole command.
        if (TypeFolderShown &&
            RefuseTypeViewRename(CurrentFolder, {{k, CurrentFolder, entry,
                                                  WithoutPrefix(entry, NumberWidth),
                                                  CurrentFolderIndex, {}}})) {
            ResetSelection();
            return;
        }
        renames.emplace_back(k, WithoutPrefix(entry, NumberWidth));
    }
    // With only entries that have no prefix there is nothing to plan.
    if (!renames.empty())
        RenameInFilesTree(renames, CurrentFolderIndex, CurrentExtension);
    ResetSelection();
}

// The record and the two name lists belong together and are emptied together: UndoLastRename asks
// for both before it acts.
void Vardelo::ForgetLastRename()
{
    LastRename = RenameRecord();
    NewNamesList->Clear();
    OldNamesList->Clear();
}

// Takes back the recorded rename if there is one, then reads the folder again in either case, so
// the list is rebuilt after a failed undo too.
void Vardelo::UndoLastRename(wxCommandEvent&)
{
    PanelOperation operation(*this);
    ClearPreviews(false);
    // Opening a folder empties the name lists: a rename of another folder is not undone.
    if (!LastRename.Empty() && !NewNamesList->IsEmpty()) {
        wxString problem;
        std::vector<StayedPicture> stayed;
        ChangeMessages told;
        AskInMessageBoxes questions;
        const bool undone =
            UndoRename(Master.Database(), questions, LastRename, told, &problem, &stayed);
        for (const wxString& text : told.texts)
            ShowTranslatedMessage(text);
        // The record is dropped only after success; after a failure it stays, and the undo can be
        // tried again.
        if (undone) {
            Master.NoteChange();
            ForgetLastRename();
            // Pictures that the undo could not give their old names back are told, though the undo
            // as a whole counts as done.
            if (!stayed.empty())
                ShowTranslatedMessage(StayedPicturesText(stayed));
        } else if (!problem.empty() || told.texts.empty()) {
            // A rename list that could not be written, or a held database given up, was told.
            ShowMessage(DatabaseRenameFailed);
        }
    }
    EntryCount = ReadFolder(CurrentFolder, true);
    // The reading leaves no entry selected, so the button offers to select all again, whatever it
    // read before.
    PictureList->SetSelection(wxNOT_FOUND);
    SelectAllButton->SetLabel(Translate("Select all"));
    UiState = ControlState::RenameUndone;
    SetControlsState(UiState);
}
