// Moving the selection within its folder and renumbering the pictures it passes.
#include "mainpanel/Vardelo.h"

#include "base/DatabaseAccess.h"
#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/MovePlan.h"
#include "mainpanel/PanelOperation.h"

#include <wx/bmpbuttn.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <optional>

// Moves a contiguous run of selected pictures within the shown folder, renaming files and database
// rows together. Each move button passes CheckContiguousSelection, which notes the list as it was
// before the first move, then sets a direction and target for MoveSelection; the plan made there
// goes through ApplyPlanInShownFolder to ApplyListPlan, which does the renaming and refills the
// list. One-place and targeted moves are closed at once by ApplyRenumber. Ten-place moves stay
// pending until OnAcceptMove closes them or OnCancelMove renames everything back, for which
// Moves.FormerNames follows each picture to its new place.
wxString Vardelo::ShownFolderPath()
{
    return BuildFolderPath(Master.Current(), FolderField->GetValue());
}

// The database is asked only when no listed type is known, and its type gets a dot in front. An
// empty result stands for no type as well as for a failed query; ApplyListPlan then refuses to
// rename.
wxString Vardelo::ShownExtension(const wxString& folder)
{
    // The listed type: a folder's first row may be of a file the list does not show.
    if (!CurrentExtension.empty())
        return CurrentExtension;
    try {
        wxString outdated;
        const wxString type = GetFolderFileType(Master.Database(), folder, &outdated);
        if (!outdated.empty())
            ShowTranslatedMessage(outdated);
        return type.empty() ? wxString() : "." + type;
    } catch (const wxSQLite3Exception&) {
        return wxString();
    }
}

// Returns true only when the list was refilled with the plan's final names; after false the list
// still shows the old ones. A plan without changes touches neither files nor database but refills
// the list all the same.
bool Vardelo::ApplyListPlan(const ListRenamePlan& plan, const wxString& folder, int folderIndex,
                            const wxString& extension, const std::function<bool()>& moreRows)
{
    PanelOperation operation(*this);
    if (!plan.ok) {
        ShowMessage(plan.problem);
        return false;
    }
    if (!plan.changes.empty()) {
        if (extension.empty()) {
            ShowMessage("Data base outdated. Regenerate (right-click Settings)");
            return false;
        }
        FileRenameBatch batch;
        BatchOutcome outcome = BatchOutcome::DatabaseFailed;
        // Outlives the try block because the failure texts below ask it about files set aside; it
        // stays empty if the planning itself throws.
        std::optional<PlannedRenames> planned;
        wxString databaseError;
        try {
            AskInMessageBoxes questions;
            planned.emplace(
                PlanWithFollowers(Master.Database(), plan, Master.Current(), folder, extension, folderIndex));
            outcome = planned->Run(questions, batch, &databaseError, moreRows);
        } catch (const wxSQLite3Exception& e) {
            outcome = BatchOutcome::DatabaseFailed;
            databaseError = e.GetMessage();
        }
        for (const wxString& text : batch.Told().texts)
            ShowTranslatedMessage(text);
        // The texts shown just above are the only report of this case.
        if (outcome == BatchOutcome::JournalFailed)
            return false;
        // What stayed, unless a file could not get its name back (told above).
        const bool allBack = batch.NotPutBack().empty();
        if (outcome == BatchOutcome::RenameFailed) {
            const wxString& file = batch.FailedFrom();
            const std::vector<size_t>& setAside = planned ? planned->SetAside() : std::vector<size_t>();
            // A file that was only being set aside to free its name belongs to no picture, so it
            // gets a text of its own.
            const bool lone = std::any_of(setAside.begin(), setAside.end(),
                                          [&](size_t i) { return planned->At(i).file.from == file; });
            const wxString failed = MessageTokens().Star(file).Apply(
                lone ? Translate("The file '*' goes with no picture and bears a name that a picture is "
                                 "to take: it could not be set aside.")
                     : Translate("Error in renaming file '*'"));
            const wxString unchanged =
                allBack ? "\n\n" + Translate("Nothing was renamed: every picture and file keeps its name.")
                        : wxString();
            ShowTranslatedMessage(FileFailureText(failed + unchanged, file, batch.FailedError()));
            return false;
        }
        if (outcome == BatchOutcome::DatabaseFailed) {
            wxString text = Translate("Error in renaming in base - nothing changed");
            if (!databaseError.empty())
                text += "\n\n" + MessageTokens().Star(DatabaseReasonText(databaseError))
                                      .Apply(Translate("The database could not be changed: *."));
            // Added only when every file got its name back. It follows the database's reason on
            // the same line, or starts a paragraph if there is none.
            if (allBack)
                text += (databaseError.empty() ? "\n\n" : " ") +
                        Translate("Every picture and file keeps its name.");
            ShowTranslatedMessage(text);
            return false;
        }
        Master.NoteChange();
        // The names of the last rename are gone.
        ForgetLastRename();
    }
    wxArrayString names;
    names.reserve(plan.finalNames.size());
    for (const wxString& name : plan.finalNames)
        names.Add(name);
    PictureList->Freeze();
    PictureList->Clear();
    PictureList->Append(names);
    PictureList->Thaw();
    PictureList->Refresh();
    return true;
}

// True promises a selection without holes, on which the callers rely when they read its first and
// last index unchecked. Holes bring a message; a result of 0 ends the move silently.
bool Vardelo::CheckContiguousSelection()
{
    TakeListSelection();
    LastResult = ListState.SortContiguous();
    if (LastResult < 0) {
        PresentMessage(Translate("Items must be contiguous - no holes"), Translate("Selection"), wxOK);
        return false;
    }
    if (LastResult == 0)
        return false;
    // Only the first of several pending moves takes the snapshot, so Cancel goes back to the start
    // and not just one step.
    if (!MovePending) {
        MovePending = true;
        ListState.SetTopItem(PictureList->GetTopItem());
        // What Cancel move puts back.
        Moves.StartEntries = ListEntries();
        Moves.FormerNames = Moves.StartEntries;
    }
    return true;
}

void Vardelo::OnMoveUp1(wxCommandEvent&)
{
    if (!CheckContiguousSelection())
        return;
    Moves.Direction = MoveUp;
    // A target is a position in the list before the move, and the run is put in front of it. With
    // rows 5 and 6 selected, moving up by one aims at 4.
    Moves.Target = ListState.Selected()[0] - 1;
    MoveSelection(ListState.Selected(), Moves.Direction, Moves.Target);
    ApplyRenumber();
}

void Vardelo::OnMoveUp10(wxCommandEvent&)
{
    if (!CheckContiguousSelection())
        return;
    Moves.Direction = MoveUp;
    // Not limited here: a selection starting at row 4 gives -6, and PlanMove receives it like
    // that.
    Moves.Target = ListState.Selected()[0] - 10;
    MoveSelection(ListState.Selected(), Moves.Direction, Moves.Target);
    UiState = ControlState::MovedTenUp;
    SetControlsState(UiState);
}

void Vardelo::OnMoveDown10(wxCommandEvent&)
{
    if (!CheckContiguousSelection())
        return;
    Moves.Direction = MoveDown;
    // The run lands behind the tenth entry below it: with row 6 as the last one selected the
    // target is 17, just after row 16.
    Moves.Target = ListState.Selected().Last() + 11;
    MoveSelection(ListState.Selected(), Moves.Direction, Moves.Target);
    UiState = ControlState::MovedTenDown;
    SetControlsState(UiState);
}

void Vardelo::OnMoveDown1(wxCommandEvent&)
{
    if (!CheckContiguousSelection())
        return;
    Moves.Direction = MoveDown;
    // With row 6 as the last one selected this is 8, behind row 7; a target of 7 would be the
    // place the run already has.
    Moves.Target = ListState.Selected().Last() + 2;
    MoveSelection(ListState.Selected(), Moves.Direction, Moves.Target);
    ApplyRenumber();
}

void Vardelo::TargetedMove(wxCommandEvent&)
{
    if (!CheckContiguousSelection())
        return;
    const std::vector<wxString> entries = ListEntries();
    const int width = LeadingDigitCount(entries.front());
    // The first entry's digit count is used for the last entry too, so all numbers must have one
    // width: "012--Sea" gives "012".
    Moves.TargetData->LastNumber = entries.back().Left(width);

    Moves.TargetDialog = new SelectTarget;
    Moves.TargetDialog->Create(this, SelectTarget::DialogId, Translate("Targeted move"));
    Moves.TargetDialog->Data.CopyFrom(*Moves.TargetData);
    const int answer = Moves.TargetDialog->ShowModal();
    if (answer == wxID_CANCEL) {
        Moves.TargetDialog->Destroy();
        Moves.TargetDialog = nullptr;
        return;
    }
    // The answer has to be copied out before the dialog is destroyed.
    Moves.TargetData->CopyFrom(Moves.TargetDialog->Data);
    Moves.TargetDialog->Destroy();
    Moves.TargetDialog = nullptr;

    const wxString answerText = Moves.TargetData->Target;
    const int count = static_cast<int>(entries.size());
    int direction = MoveUp;
    int target = 0;
    // "0" puts the run at the top and the last number puts it at the end. The comparison is of
    // text: if the last number is "012", an answer of "12" is parsed as a number below.
    if (answerText == "0") {
        direction = MoveUp;
        target = 0;
    } else if (answerText == Moves.TargetData->LastNumber) {
        direction = MoveDown;
        target = count;
    } else {
        int32_t number = 0;
        if (answerText.empty())
            return;
        wxString refusal;
        if (!ParseCountText(answerText, number, refusal)) {
            ShowTranslatedMessage(refusal);
            return;
        }
        target = ListState.TargetAfterNumber(number);
        // A selection starting at row 2 goes down to target 7; one starting at row 7 goes up to
        // target 3.
        direction = ListState.Selected()[0] < target ? MoveDown : MoveUp;
    }
    Moves.Direction = direction;
    Moves.Target = target;
    MoveSelection(ListState.Selected(), direction, target);
    // The list is refilled without a selection: the move is over, as a one-place move is.
    ApplyRenumber();
}

void Vardelo::MoveSelection(const wxArrayInt& selection, int direction, int target)
{
    if (selection.IsEmpty())
        return;
    const std::vector<wxString> entries = ListEntries();
    const ListRenamePlan plan = PlanMove(entries, selection[0],
                                         static_cast<int>(selection.GetCount()), direction, target);
    // Only a move that succeeded may reorder the former names, since after a failure the list
    // keeps its old order and the two must match row by row.
    if (ApplyPlanInShownFolder(plan))
        Moves.FormerNames = FormerNamesAfter(plan, entries, Moves.FormerNames);
}

bool Vardelo::ApplyPlanInShownFolder(const ListRenamePlan& plan)
{
    const wxString folder = ShownFolderPath();
    int folderIndex = CurrentFolderIndex;
    try {
        // The index is looked up afresh from the path; if that fails, the move ends before any
        // file is touched.
        folderIndex = GetFolderIndexInside(Master.Database(), folder, Master.Current());
    } catch (const wxSQLite3Exception&) {
        ShowMessage("Error in renaming in base - nothing changed");
        return false;
    }
    return ApplyListPlan(plan, folder, folderIndex, ShownExtension(folder));
}

// Closes a move whose files already bear their new names. With a stored count of 0 the renumbering
// does nothing, and what remains is to restore the scroll position and drop the names Cancel would
// need.
void Vardelo::ApplyRenumber()
{
    ClearPreviews(true);
    RenumberRun(CurrentFolderIndexText, Moves.StoredFirstIndex, Moves.StoredFirstNumber,
                Moves.StoredCount, Moves.Direction);
    Master.NoteChange();
    ProgressGauge->Hide();
    if (ListState.TopItem() >= 0 && ListState.TopItem() < static_cast<int>(PictureList->GetCount()))
        PictureList->SetFirstItem(ListState.TopItem());
    MovePending = false;
    Moves.StartEntries.clear();
    Moves.FormerNames.clear();
    UiState = ControlState::NoneSelected;
    SetControlsState(UiState);
}

void Vardelo::OnAcceptMove(wxCommandEvent&)
{
    ApplyRenumber();
}

void Vardelo::OnCancelMove(wxCommandEvent&)
{
    ListState.SetTopItem(PictureList->GetTopItem());
    // The pictures go back to their names and places, in one change as the move was made.
    const std::vector<wxString> entries = ListEntries();
    // Names are put back only if a move is pending, the list still has as many rows as names were
    // kept, and some name differs.
    if (MovePending && Moves.FormerNames.size() == entries.size() && Moves.FormerNames != entries)
        ApplyPlanInShownFolder(PlanRestore(entries, Moves.FormerNames, Moves.StartEntries));
    Moves.StartEntries.clear();
    Moves.FormerNames.clear();
    // The folder is read again whether or not the names could be put back, so the list does not
    // depend on the outcome.
    EntryCount = ReadFolder(ShownFolderPath(), true);
    if (ListState.TopItem() >= 0 && ListState.TopItem() < static_cast<int>(PictureList->GetCount()))
        PictureList->SetFirstItem(ListState.TopItem());
    ClearPreviews(true);
    MovePending = false;
    UiState = ControlState::NoneSelected;
    SetControlsState(UiState);
}

void Vardelo::RenumberRun(const wxString& folderIndexText, int firstListIndex, int firstNumber,
                          int count, int direction)
{
    ClearPreviews(true);
    if (count == 0)
        return;
    long folderIndex = 0;
    // An index text that is no number ends the renumbering without a message, before any plan is
    // made.
    if (!folderIndexText.ToLong(&folderIndex))
        return;
    const wxString folder = ShownFolderPath();
    // The result is not passed on: ApplyListPlan reports its own failures, and ApplyRenumber
    // closes the move either way.
    ApplyListPlan(PlanRunRenumber(ListEntries(), firstListIndex, firstNumber, count, direction, NumberWidth),
                  folder, static_cast<int>(folderIndex), ShownExtension(folder));
}
