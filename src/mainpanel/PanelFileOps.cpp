// Copying and moving pictures to another folder, deleting and restoring them.
#include "mainpanel/Vardelo.h"

#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/EventFolder.h"
#include "base/FileOperations.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/EmptiedFolder.h"
#include "filechanges/FolderCopies.h"
#include "filechanges/FolderRemoval.h"
#include "filechanges/FolderMoves.h"
#include "filechanges/PictureDeletion.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>

namespace {

// The question before a deletion names the entry deleted, in every language.
wxString DeletionQuestion(const wxString& entry, int languageNumber)
{
    wxString question = Translate("Delete") + " '" + entry + "'";
    if (languageNumber == wxLANGUAGE_FRENCH)
        question += "  ";
    return question + "?\n\n" + Translate("(This operation cannot be undone)");
}

wxString PluralFiles(const wxString& translated, int count, const wxString& languageCode)
{
    wxString text = translated;
    // English says "0 files", French "0 fichier".
    if (languageCode == "en")
        text.Replace("X", count != 1 ? "s" : "");
    else if (languageCode == "fr")
        text.Replace("X", count >= 2 ? "s" : "");
    return text;
}

} // namespace

wxString Vardelo::EntryPathAt(int index)
{
    if (index < 0 || index >= static_cast<int>(PictureList->GetCount()))
        return wxString();
    if (QueryResultsShown && ListState.Paths().GetCount() == PictureList->GetCount()) {
        const wxString path = ListState.KeptPathAt(index);
        return IsPathInside(path, Master.Current()) ? path : wxString();
    }
    return GetEntryPath(PictureList->GetString(static_cast<unsigned>(index)));
}

void Vardelo::OnMoveToFolder(wxCommandEvent&)
{
    CopyMoveSelection(true);
}

void Vardelo::OnCopyToFolder(wxCommandEvent&)
{
    CopyMoveSelection(false);
}

void Vardelo::CopyMoveSelection(bool move)
{
    int top = PictureList->GetTopItem();
    wxArrayInt selection;
    PictureList->GetSelections(selection);
    selection.Sort([](int* a, int* b) { return *a - *b; });
    const int n = static_cast<int>(selection.GetCount());
    if (n == 0)
        return;
    const wxString firstPath = EntryPathAt(selection[0]);
    // Emptied-folder removal works on the folder the entries really came from.
    const wxString sourceFolder = firstPath.empty() ? wxString() : ParentFolder(firstPath);

    FolderSelectorData->MasterFolder = Master.Current();
    FolderSelectorData->Database = &Master.Database();
    FolderSelectorData->PresetYear.clear();
    FolderSelectorData->ChosenPath.clear();
    FolderSelectorData->AllowNewFolder = true;
    FolderSelectorData->AnyLevel = false;
    FolderSelectorData->Years = &YearList;
    FolderSelectorData->Font = PanelFont;
    FolderSelectorData->Title.clear();
    if (RunFolderSelector(Translate("Picture folder selector")) != wxID_OK)
        return;

    const wxString target = EnsureTrailingSeparator(FolderSelectorData->ChosenPath);
    // The levels of the target the selector's new folder leaves to be made, innermost last:
    // they go again when nothing comes into them.
    std::vector<wxString> madeLevels;
    for (wxString level = StripTrailingSeparator(target);
         IsPathInside(level, Master.Current()) && !PathExists(level);
         level = StripTrailingSeparator(ParentFolder(level)))
        madeLevels.insert(madeLevels.begin(), level);
    if (!IsPathInside(target, Master.Current())
        || (!IsFolderOrLinkToOne(target) && !CreateNewFolder(target))) {
        ShowMessage("Could not create the destination folder.\nFile(s) not Copied/Moved.\n\nAbandon");
        return;
    }

    // Where each entry goes: an entry of a type sub-folder into the target's type folder of its
    // type, whatever the case of that folder's name, an entry of another sub-folder into one
    // of the same name; decided for each entry, as search results may mix event folders and
    // sub-folders. The folders are made and recorded by the change itself.
    EventFolder receiving;
    receiving.Read(target);
    std::vector<wxString> sources(static_cast<size_t>(n)), targets(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const size_t at = static_cast<size_t>(k);
        sources[at] = EntryPathAt(selection[at]);
        const wxString entryFolder = ParentFolder(sources[at]);
        const wxString entryFolderName = PathLeaf(entryFolder);
        wxString entryTarget = target;
        if (!HasYearPrefix(entryFolderName) && IsSafePathComponent(entryFolderName)) {
            const wxString name = IsTypeFolderOnDisk(entryFolder)
                                      ? receiving.TypeFolderNameFor(entryFolderName)
                                      : entryFolderName;
            entryTarget = target + name + PathSeparator();
        }
        targets[at] = entryTarget + PathLeaf(sources[at]);
    }

    // A change cut short before is put right first, and a database another program holds is
    // asked about before any folder is made or any file moved or copied: given up, nothing
    // changed and nothing more is said.
    wxSQLite3Database& db = Master.Database();
    AskInMessageBoxes questions;
    std::vector<bool> done(static_cast<size_t>(n), false);
    // The change as a whole was stopped and told: no picture is told of on its own.
    bool stoppedWhole = false;
    // Pictures kept at home with their followers because one of those could not move: told
    // with the reason after the others.
    std::vector<StayedPicture> stayed;
    std::set<wxString> stayedPaths;
    bool givenUp = false;
    if (move) {
        // A move is one unit: every file goes with its rows in one transaction, or none.
        std::vector<FolderMove> moves;
        std::vector<size_t> moveOf;
        try {
            for (size_t at = 0; at < sources.size(); ++at) {
                if (sources[at].empty())
                    continue;
                moves.push_back({sources[at], targets[at],
                                 GetFolderIndexInside(db, ParentFolder(sources[at]), Master.Current()),
                                 -1});
                moveOf.push_back(at);
            }
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
            return;
        }
        std::vector<bool> moved;
        wxString databaseError;
        ChangeMessages told;
        const BatchOutcome outcome =
            MoveFilesWithRows(db, questions, Master.Current(), moves, moved, told, &databaseError, &stayed);
        givenUp = outcome == BatchOutcome::JournalFailed && told.texts.empty();
        for (const wxString& text : told.texts)
            ShowTranslatedMessage(text);
        if (outcome == BatchOutcome::DatabaseFailed && !databaseError.empty())
            ShowMessage("Database error: *", MessageTokens().Star(DatabaseReasonText(databaseError)));
        stoppedWhole = outcome != BatchOutcome::Done;
        for (size_t j = 0; j < moved.size(); ++j)
            done[moveOf[j]] = moved[j];
        for (const StayedPicture& s : stayed)
            stayedPaths.insert(s.picture);
    } else {
        // Each copy is a unit with its row: a copy that fails takes back itself only. The last
        // of the selection is copied first.
        std::vector<FolderCopy> copies;
        std::vector<size_t> copyOf;
        for (size_t at = sources.size(); at-- > 0;) {
            if (sources[at].empty())
                continue;
            copies.push_back({sources[at], targets[at]});
            copyOf.push_back(at);
        }
        const CopiesOutcome copied = CopyFilesWithRows(db, questions, Master.Current(), copies);
        givenUp = copied.outcome != BatchOutcome::Done && copied.told.texts.empty();
        for (const wxString& text : copied.told.texts)
            ShowTranslatedMessage(text);
        for (size_t j = 0; j < copied.copied.size(); ++j)
            done[copyOf[j]] = copied.copied[j];
    }
    const bool anyDone = std::find(done.begin(), done.end(), true) != done.end();
    if (anyDone)
        Master.NoteChange();
    else
        for (auto it = madeLevels.rbegin(); it != madeLevels.rend(); ++it)
            RemoveEmptyFolder(*it);
    if (givenUp)
        return;

    LastPictureView->Hide();
    LastCaptionText->Clear();
    LastDateText->Clear();
    LastCaptionText->Hide();
    LastDateText->Hide();
    LastBox->Show();

    std::vector<int> remaining(selection.begin(), selection.end());
    // The count told at the end: the files that were moved or copied, not those selected.
    int processed = 0;
    for (int k = n - 1; k >= 0; --k) {
        const size_t at = static_cast<size_t>(k);
        const int index = selection[at];
        if (k == 0)
            ClearPictureViews();
        Update();
        CopySource = sources[at];
        CopyTarget = targets[at];
        remaining.pop_back();
        if (done[at]) {
            ++processed;
            if (move) {
                if (QueryResultsShown)
                    ListState.ForgetPathAt(index);
                PictureList->Delete(static_cast<unsigned>(index));
                ListState.RemoveSelected(index);
            } else {
                PictureList->Deselect(index);
            }
            Refresh();
        } else if (move && !stoppedWhole && !CopySource.empty() && stayedPaths.count(CopySource) == 0) {
            ShowMessage("File '*' was not moved", MessageTokens().Star(CopySource));
        }
        // Only a move takes entries out of the list above its top.
        if (move && !remaining.empty() && top > remaining.front()) {
            --top;
            PictureList->SetFirstItem(top);
        }
    }

    if (!stayed.empty())
        ShowTranslatedMessage(StayedPicturesText(stayed, true));

    wxString caption;
    if (move) {
        if (QueryResultsShown)
            EntryCount = static_cast<int>(PictureList->GetCount());
        else
            EntryCount = ReadFolder(CurrentFolder, true);
        // The pictures moved took their e-mail copies along.
        ShowEmailCount(CurrentFolder);
        // The folder read again fills the list anew: the user's place in it stays.
        if (top > 0 && top < static_cast<int>(PictureList->GetCount()))
            PictureList->SetFirstItem(top);
        UiState = ControlState::FolderOpened;
        SetControlsState(ControlState::FolderOpened);
        caption = Translate("Move to folder");
    } else {
        UiState = ControlState::NoneSelected;
        SetControlsState(ControlState::NoneSelected);
        caption = Translate("Copy to folder");
    }
    PresentMessage(wxString::Format("%d", processed) +
                       PluralFiles(Translate(" fileX processed"), processed, LanguageCode),
                   caption, wxOK);

    if (EntryCount != 0 || QueryResultsShown || sourceFolder.empty()) {
        UiState = ControlState::FolderOpened;
        SetControlsState(ControlState::FolderOpened);
    } else if (!HasSubFolders(sourceFolder)) {
        const wxString question =
            MessageTokens().Star(FolderField->GetValue()).Apply(Translate("Delete folder '*'?"));
        if (AskBeforeDeleting(question, wxEmptyString)) {
            // Only an empty folder goes: files of other types than the one listed stay. The
            // user is told below, not by the toolkit's log.
            RemoveEmptiedFolderShown(sourceFolder);
        }
    }
    ProgressGauge->Hide();
}

void Vardelo::OnDeleteSelection(wxCommandEvent&)
{
    DeleteSelectedPictures();
}

void Vardelo::DeleteSelectedPictures()
{
    if (EnlargedOpen) {
        if (wxWindow* view = EnlargedViewWindow())
            view->Destroy();
        EnlargedOpen = false;
    }
    TakeListSelection();
    ListState.SortSelection();
    const int count = static_cast<int>(ListState.Selected().GetCount());
    if (count == 0)
        return;
    // The e-mail view holds copies only: they go without a question.
    if (EmailFolderShown) {
        if (count > 1) {
            ProgressGauge->SetRange(count);
            ProgressGauge->Show();
        }
        ClearPictureViews();
        for (int i = 0; i < count; ++i) {
            ProgressGauge->SetValue(i);
            const int index = ListState.Selected()[static_cast<size_t>(count - 1 - i)];
            const wxString path = EntryPathAt(index);
            if (path.empty())
                continue;
            AskInMessageBoxes questions;
            const PictureDeletion::Outcome outcome =
                PictureDeletion(&Master.Database(), Master.Current(), path).Run(questions, wxString(), wxString());
            for (const wxString& text : outcome.told.texts)
                ShowTranslatedMessage(text);
            const PictureDeletion::Result deleted = outcome.result;
            if (deleted != PictureDeletion::Result::Deleted) {
                // The copies after it would meet the same database or disk.
                if (deleted == PictureDeletion::Result::RowFailed ||
                    deleted == PictureDeletion::Result::Held)
                    break;
                continue;
            }
            PictureList->Delete(static_cast<unsigned>(index));
            Update();
        }
        EntryCount = static_cast<int>(PictureList->GetCount());
        Master.NoteChange();
        ProgressGauge->Hide();
        PictureList->SetFocus();
        return;
    }

    const int index = ListState.Selected()[0];
    const wxString entry = PictureList->GetString(static_cast<unsigned>(index));
    // In search results the entry stands for the full path kept beside the list.
    const wxString path = EntryPathAt(index);
    PictureDeletion deletion(&Master.Database(), Master.Current(), path,
                             QueryResultsShown ? -1 : CurrentFolderIndex);
    AskInMessageBoxes questions;
    const PictureDeletion::Outcome outcome =
        deletion.Run(questions, DeletionQuestion(entry, LanguageNumber), Translate("Delete file"));
    for (const wxString& text : outcome.told.texts)
        ShowTranslatedMessage(text);
    const PictureDeletion::Result deleted = outcome.result;
    if (deleted == PictureDeletion::Result::Declined || deleted == PictureDeletion::Result::Held) {
        UiState = ControlState::OneSelected;
        SetControlsState(ControlState::OneSelected);
        PictureList->SetFocus();
        return;
    }
    ClearPictureViews();
    if (deleted == PictureDeletion::Result::Deleted)
        Master.NoteChange();
    if (deleted != PictureDeletion::Result::Deleted) {
        PictureList->SetFocus();
        return;
    }
    const wxString folder = ParentFolder(path);
    if (QueryResultsShown)
        ListState.ForgetPathAt(index);
    PictureList->Delete(static_cast<unsigned>(index));
    EntryCount = static_cast<int>(PictureList->GetCount());
    // The picture's e-mail copy went with it.
    ShowEmailCount(folder);
    if (index < EntryCount) {
        PictureList->SetSelection(index);
        UpdateSelection();
    } else if (index == EntryCount && index >= 1) {
        PictureList->SetSelection(index - 1);
        UpdateSelection();
    }
    CountField->SetValue(wxString::Format("%d", EntryCount));

    if (EntryCount == 0 && !QueryResultsShown && !HasSubFolders(folder)) {
        wxString text = Translate("Delete folder '*'?");
        if (LanguageNumber == wxLANGUAGE_FRENCH)
            text.Replace("?", " ?");
        const wxString asked = MessageTokens().Star(FolderField->GetValue()).Apply(text);
        if (AskBeforeDeleting(asked, wxEmptyString)) {
            // Only an empty folder goes: files of other types than the one listed stay.
            if (RemoveEmptiedFolderShown(folder)) {
                PrefixField->ChangeValue(PrefixHint);
                SelectFolder(YearButton->GetLabel(), wxString());
            }
        }
    }
    Refresh();
    PictureList->SetFocus();
}

void Vardelo::OnRestorePictures(wxCommandEvent&)
{
    wxArrayInt selection;
    PictureList->GetSelections(selection);
    const int count = static_cast<int>(selection.GetCount());
    if (count == 0)
        return;
    int restored = 0, inPlace = 0;
    for (const int index : selection) {
        const wxString source = EntryPathAt(index);
        if (source.empty())
            continue;
        const wxString pictureDate = GetPictureDateText(source);
        if (const wxString told = DropYearText(source, pictureDate); !told.empty())
            ShowTranslatedMessage(told);
        const wxString fileName = PathLeaf(source);
        const int dot = fileName.Find('.', true);
        const wxString stem = dot == wxNOT_FOUND ? fileName : fileName.Left(dot);
        const wxString ext = dot == wxNOT_FOUND ? wxString() : fileName.Mid(dot + 1).Upper();
        const wxString newName = stem + " - " + OriginalFolderName;
        // The event folder is the one that holds this "Original" folder.
        const wxString eventFolder = ParentFolder(ParentFolder(source));
        wxString receiving = eventFolder;
        // A RAW joins the event folder's type folder of its type, whatever the case of its name.
        if (!RawType.empty() && ext == RawType) {
            EventFolder event;
            event.Read(eventFolder);
            receiving += event.TypeFolderNameFor(RawType) + PathSeparator();
        }
        const wxString target = receiving + newName + "." + ext;
        if (PathExists(target)) {
            ++inPlace;
            continue;
        }
        const FolderReceipt receipt = ReceiveFolder(Master.Database(), Master.Current(), receiving);
        if (!receipt.Received()) {
            ShowTranslatedMessage(receipt.reason);
            continue;
        }
        if (!CopyNoReplace(source, target))
            continue;
        try {
            RecordFileAsOnDisk(Master.Database(), Master.Current(), target);
        } catch (const wxSQLite3Exception& failure) {
            // A copy without its row would be unknown to the search: it goes again.
            const bool removed = RemoveFile(target);
            ShowMessage(removed ? "'*' was not restored: the database did not take the row "
                                  "of its copy (y?).\n\nThe copy was taken away again; the "
                                  "original is unchanged in 'x?'."
                                : "'*' was not restored: the database did not take the row "
                                  "of its copy (y?).\n\nThe copy could not be taken away "
                                  "again and stays there without its row; the original is "
                                  "unchanged in 'x?'.",
                        MessageTokens().Star(target).X(ParentFolder(source)).Y(DatabaseReasonText(failure)));
            continue;
        }
        ++restored;
        Master.NoteChange();
    }
    wxString summary = Translate(
        " picture* processed: $ restored, % already in place.\n\nThe originals were not deleted");
    summary.Replace("*", count >= 2 ? "s" : "");
    summary.Replace("$", wxString::Format("%d", restored));
    summary.Replace("%", wxString::Format("%d", inPlace));
    ShowTranslatedMessage(wxString::Format("%d", count) + summary);
    ResetSelection();
}

bool Vardelo::RemoveEmptiedFolderShown(const wxString& folder, bool clearFolderField)
{
    switch (RemoveEmptiedFolder(Master.Database(), folder)) {
    case EmptiedFolderRemoval::Removed:
        if (clearFolderField)
            FolderField->Clear();
        Master.NoteChange();
        return true;
    case EmptiedFolderRemoval::FolderNotRemoved:
        ShowTranslatedMessage(FolderNotDeletedMessage(), MessageTokens().Star(folder));
        return false;
    case EmptiedFolderRemoval::DatabaseFailed:
        break;
    }
    ShowMessage("Database error: *", MessageTokens().Star(folder));
    return false;
}

bool Vardelo::RemoveFolder(const wxString& folder)
{
    wxString databaseError;
    const FolderRemovalResult removal =
        RemoveRecordedFolder(Master.Database(), Master.Current(), folder, &databaseError);
    for (const wxString& text : removal.told.texts)
        ShowTranslatedMessage(text);
    switch (removal.outcome) {
    case FolderRemovalOutcome::Removed:
    case FolderRemovalOutcome::RemovedWithLeftovers:
        Master.NoteChange();
        PictureList->Clear();
        FolderField->Clear();
        PrefixField->ChangeValue(PrefixHint);
        SelectFolder(YearButton->GetLabel(), wxString());
        SetControlsState(ControlState::MasterFolderOpen);
        return true;
    case FolderRemovalOutcome::DatabaseFailed:
        ShowMessage("Database error: *", MessageTokens().Star(databaseError));
        break;
    case FolderRemovalOutcome::JournalFailed:
    case FolderRemovalOutcome::Refused:
    case FolderRemovalOutcome::Failed:
        // The removal's own texts, shown above, say why.
        break;
    }
    SetControlsState(ControlState::MasterFolderOpen);
    return false;
}

bool Vardelo::CreateNewFolder(const wxString& path)
{
    const wxString folder = StripTrailingSeparator(path);
    if (IsFolderOrLinkToOne(folder))
        return true;
    std::vector<wxString> missing{folder};
    wxString level = folder;
    for (int up = 0; up < 3; ++up) {
        level = StripTrailingSeparator(ParentFolder(level));
        if (IsFolderOrLinkToOne(level)) {
            for (auto it = missing.rbegin(); it != missing.rend(); ++it)
                if (!MakeFolder(*it))
                    return false;
            return true;
        }
        missing.push_back(level);
    }
    ShowMessage("Error in creating new folder");
    return false;
}
