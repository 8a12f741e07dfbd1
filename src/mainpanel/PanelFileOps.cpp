// Copying and moving pictures to another folder, deleting and restoring them.
#include "mainpanel/Vardelo.h"

#include "base/CopyMoveThread.h"
#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/FileOperations.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/EmptiedFolder.h"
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

    wxSQLite3Database& db = Master.Database();
    AskInMessageBoxes questions;
    // A change cut short before is put right first. A database another program holds is asked
    // about before any folder is made or any file moved or copied, and given up nothing
    // changed; from then on the receiving folders' rows and the files' rows are written in the
    // transaction begun here.
    if (const wxString recovered = RecoverEarlierChange(db); !recovered.empty())
        ShowTranslatedMessage(recovered);
    try {
        if (!BeginChangeOrAsk(db, questions))
            return;
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
        return;
    }
    // A folder's row that cannot be written stops the change: its transaction is rolled back.
    const auto recordFolder = [&](const wxString& folder) {
        int index = GetFolderIndexInside(db, folder, Master.Current());
        wxString reason;
        if (index == -1)
            index = InsertFolderRecord(db, Master.Current(), folder, nullptr, &reason);
        if (index == -1)
            throw wxSQLite3Exception(WXSQLITE_ERROR, MessageTokens().Star(folder).X(reason).Apply(
                Translate("The folder '*' could not be recorded in the database (x?)")));
        return index;
    };
    const wxString target = EnsureTrailingSeparator(FolderSelectorData->ChosenPath);
    if (!IsPathInside(target, Master.Current())
        || (!IsFolderOrLinkToOne(target) && !CreateNewFolder(target))) {
        RollbackIfOpen(db);
        ShowMessage("Could not create the destination folder.\nFile(s) not Copied/Moved.\n\nAbandon");
        return;
    }
    try {
        if (!QueryResultsShown)
            recordFolder(target);
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
        return;
    }

    LastPictureView->Hide();
    LastCaptionText->Clear();
    LastDateText->Clear();
    LastCaptionText->Hide();
    LastDateText->Hide();
    LastBox->Show();

    // The receiving folder of each entry: a type sub-folder ("NEF") goes into the same
    // sub-folder of the target, decided for each entry, as search results may mix event
    // folders and type sub-folders. -1 when it cannot be had.
    std::vector<wxString> sources(static_cast<size_t>(n)), targets(static_cast<size_t>(n));
    std::vector<int> targetIndexes(static_cast<size_t>(n), -1);
    for (int k = 0; k < n; ++k) {
        const size_t at = static_cast<size_t>(k);
        sources[at] = EntryPathAt(selection[at]);
        const wxString entryFolderName = PathLeaf(ParentFolder(sources[at]));
        wxString entryTarget = target;
        if (!HasYearPrefix(entryFolderName) && IsSafePathComponent(entryFolderName)) {
            entryTarget = target + entryFolderName + PathSeparator();
            MakeFolder(entryTarget);
        }
        targets[at] = entryTarget + PathLeaf(sources[at]);
        if (sources[at].empty() || !IsFolderOrLinkToOne(entryTarget))
            continue;
        try {
            targetIndexes[at] = recordFolder(entryTarget);
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
            return;
        }
    }

    // A move is one unit: every file goes with its rows in one transaction, or none.
    std::vector<bool> done(static_cast<size_t>(n), false);
    bool told = false;
    // Pictures kept at home with their followers because one of those could not move: told
    // with the reason after the others.
    std::vector<StayedPicture> stayed;
    std::set<wxString> stayedPaths;
    if (move) {
        std::vector<FolderMove> moves;
        std::vector<size_t> moveOf;
        try {
            for (size_t at = 0; at < sources.size(); ++at) {
                if (targetIndexes[at] == -1)
                    continue;
                moves.push_back({sources[at], targets[at],
                                 GetFolderIndexInside(Master.Database(), ParentFolder(sources[at]),
                                                      Master.Current()),
                                 targetIndexes[at]});
                moveOf.push_back(at);
            }
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
            moves.clear();
            told = true;
        }
        std::vector<bool> moved;
        wxString databaseError;
        ChangeMessages movesTold;
        const BatchOutcome outcome =
            moves.empty() ? BatchOutcome::Done
                          : MoveFilesWithRowsInTransaction(db, Master.Current(), moves,
                                                           moved, movesTold, &databaseError, &stayed);
        for (const wxString& text : movesTold.texts)
            ShowTranslatedMessage(text);
        if (outcome == BatchOutcome::DatabaseFailed)
            TellDatabaseFailure(wxSQLite3Exception(WXSQLITE_ERROR, databaseError));
        if (outcome != BatchOutcome::Done)
            told = true;
        for (size_t j = 0; j < moved.size(); ++j)
            done[moveOf[j]] = moved[j];
        for (const StayedPicture& s : stayed)
            stayedPaths.insert(s.picture);
        if (std::find(done.begin(), done.end(), true) != done.end())
            Master.NoteChange();
    }

    // Each copy is committed with its row, so that a row refused takes back its own copy only;
    // the transaction is begun again at once, before the next file is copied.
    bool givenUp = false;
    const auto nextCopy = [&] {
        try {
            if (!db.GetAutoCommit())
                db.Commit();
            givenUp = !BeginChangeOrAsk(db, questions);
        } catch (const wxSQLite3Exception& failure) {
            TellDatabaseFailure(failure);
            givenUp = true;
        }
    };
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
        const wxString fullName = PathLeaf(CopySource);
        LastResult = move ? (done[at] ? 1 : 2) : givenUp ? 0 : 3;
        int copyError = 0;
        if (!move && !givenUp && targetIndexes[at] != -1 && !PathExists(CopyTarget)) {
            try {
                CopyIsMove = false;
                LastResult = CopyOrMoveFile(CopySource, CopyTarget, false, nullptr, &copyError);
                if (LastResult == CopyMoveSizeDiffers)
                    RemoveFile(CopyTarget);
                wxString reason;
                bool recorded = true;
                if (LastResult == CopyMoveDone) {
                    // The copy is of the folder it lies in: its year, and a date that folder's
                    // name gives.
                    const wxString date = GetPictureDateText(CopyTarget);
                    if (const wxString told = DropYearText(CopyTarget, date); !told.empty())
                        ShowTranslatedMessage(told);
                    recorded = InsertFileRecord(Master.Database(),
                                                YearOfFolderPath(Master.Current(),
                                                             ParentFolder(CopyTarget)),
                                                fullName, FileTypeOf(fullName), date,
                                                targetIndexes[at], nullptr, &reason);
                }
                if (!recorded) {
                    // A copy without its row would be unknown to the search: it goes again.
                    const bool removed = RemoveFile(CopyTarget);
                    ShowMessage(removed ? "'*' was not copied to 'x?': the database did not take "
                                          "its row (y?).\n\nThe copy was taken away again; the "
                                          "picture is unchanged in 'z?'."
                                        : "'*' was not copied to 'x?': the database did not take "
                                          "its row (y?).\n\nThe copy could not be taken away "
                                          "again and stays there without its row; the picture is "
                                          "unchanged in 'z?'.",
                                MessageTokens()
                                    .Star(fullName)
                                    .X(ParentFolder(CopyTarget))
                                    .Y(reason)
                                    .Z(ParentFolder(CopySource)));
                    LastResult = 0;
                }
                if (LastResult == 1)
                    Master.NoteChange();
            } catch (const wxSQLite3Exception& failure) {
                TellDatabaseFailure(failure);
                LastResult = 0;
            }
            nextCopy();
        }

        if (LastResult == 1) {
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
        } else if (move) {
            // A unit stopped as a whole has been told once.
            if (!told && stayedPaths.count(CopySource) == 0)
                ShowMessage("File '*' was not moved", MessageTokens().Star(CopySource));
        } else if (LastResult == CopyMoveFailed && IsDiskFull(copyError)) {
            // Told once: the copies after it would meet the same full disk, and are not tried.
            ShowTranslatedMessage(DiskFullText(copyError, ParentFolder(CopyTarget)) + "\n\n" +
                                  Translate("The copies stopped there: the pictures not copied "
                                            "are unchanged where they were."));
            givenUp = true;
        } else if (LastResult == CopyMoveFailed && copyError != 0) {
            ShowMessage("Copy of file '*' failed: x?.",
                        MessageTokens().Star(CopySource).X(SystemReasonText(copyError)));
        } else if (LastResult == CopyMoveFailed) {
            ShowTranslatedMessage(
                Translate("Copy of file '*' failed.\n\nFile already exists at detination").BeforeFirst('\n'),
                MessageTokens().Star(CopySource));
        } else if (LastResult == CopyMoveSizeDiffers) {
            ShowMessage("Copy of '*' failed.\n\nOriginal file left in place",
                        MessageTokens().Star(CopySource));
        }
        if (!remaining.empty() && top > remaining.front()) {
            --top;
            PictureList->SetFirstItem(top);
        }
    }

    try {
        // What is left of the transaction: the receiving folders' rows when nothing moved, or
        // the one begun after the last copy.
        if (!db.GetAutoCommit())
            db.Commit();
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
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
        if (!RawType.empty() && ext == RawType)
            receiving += RawType + PathSeparator();
        const wxString target = receiving + newName + "." + ext;
        if (PathExists(target)) {
            ++inPlace;
            continue;
        }
        MakeFolder(receiving);
        if (!CopyNoReplace(source, target))
            continue;
        try {
            int folderIndex = GetFolderIndexInside(Master.Database(), receiving, Master.Current());
            if (folderIndex == -1)
                folderIndex = InsertFolderRecord(Master.Database(), Master.Current(), receiving);
            if (folderIndex == -1)
                throw wxSQLite3Exception(WXSQLITE_ERROR, "InsertFolderRecord " + receiving);
            wxString reason;
            if (!InsertFileRecord(Master.Database(), YearOfFolderPath(Master.Current(), receiving),
                                  newName + "." + ext, FileTypeOf(target), pictureDate,
                                  folderIndex, nullptr, &reason)) {
                const bool removed = RemoveFile(target);
                ShowMessage(removed ? "'*' was not restored: the database did not take the row "
                                      "of its copy (y?).\n\nThe copy was taken away again; the "
                                      "original is unchanged in 'x?'."
                                    : "'*' was not restored: the database did not take the row "
                                      "of its copy (y?).\n\nThe copy could not be taken away "
                                      "again and stays there without its row; the original is "
                                      "unchanged in 'x?'.",
                            MessageTokens().Star(target).X(ParentFolder(source)).Y(reason));
                continue;
            }
            ++restored;
            Master.NoteChange();
        } catch (const wxSQLite3Exception& failure) {
            // A copy without its row would be unknown to the search: it goes again.
            RemoveFile(target);
            TellDatabaseFailure(failure);
        }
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
