// Shows what a change hands back as the window that started it does, so that a recorder
// sees it where the user would.
#pragma once

#include "base/UserMessage.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/ChangeMessages.h"
#include "filechanges/FolderMoves.h"

#include <wx/filefn.h>
#include <string>
#include <wx/wxsqlite3.h>

inline void Show(const ChangeMessages& told)
{
    for (const wxString& text : told.texts)
        ShowTranslatedMessage(text);
}

// The outcome of a change (anything with its messages in `told`), once shown.
template <class Outcome>
Outcome Shown(Outcome outcome)
{
    Show(outcome.told);
    return outcome;
}

// A recovery, its one message shown as the start of the program shows it.
inline RecoveryOutcome RecoverAndShow(wxSQLite3Database& db)
{
    const RecoveryOutcome outcome = RecoverInterruptedChange(db);
    const wxString text = RecoveryText(outcome);
    if (!text.empty())
        ShowTranslatedMessage(text);
    return outcome;
}

// The moves as their window runs them, their messages shown.
inline BatchOutcome MoveShown(wxSQLite3Database& db, UserQuestions& questions,
                              const wxString& masterFolder, const std::vector<FolderMove>& moves,
                              std::vector<bool>& moved,
                              wxString* databaseError = nullptr,
                              std::vector<StayedPicture>* stayed = nullptr)
{
    ChangeMessages told;
    const BatchOutcome outcome = MoveFilesWithRows(db, questions, masterFolder, moves, moved,
                                                   told, databaseError, stayed);
    Show(told);
    return outcome;
}

// Leaves in `folder` (ending with a separator) of the fixture's database the journal of a
// rename cut short before its commit: the file `from` (with a Files row in `folderIndex`)
// already bears the name `to`. The next change puts it back first.
inline void LeaveCutShortRename(wxSQLite3Database& db, const wxString& folder, int folderIndex,
                                const wxString& from, const wxString& to)
{
    wxSQLite3Statement row =
        db.PrepareStatement("SELECT id FROM Files WHERE FolderIndex = ? AND FileName = ?");
    row.Bind(1, folderIndex);
    row.Bind(2, from);
    const long long id = row.ExecuteScalar();
    ChangeJournal journal(ChangeJournalPath(db));
    journal.Add({folder + from, folder + to, wxString(), {JournalRows::Table::Files, {id}, from, to}});
    // Written before the rename, as a change does: the journal knows the file by its identity.
    journal.Write();
    wxRenameFile(folder + from, folder + to, false);
}

// What a change cut short as LeaveCutShortRename leaves it tells when it is put right.
inline wxString OneNameGivenBackText()
{
    return "A change of names was cut short and has been put right: 0 new names completed, 1 "
           "former names given back.";
}

// Texts one under the other, to compare and read in a failure.
inline std::string Joined(const std::vector<wxString>& texts)
{
    std::string joined;
    for (const wxString& text : texts)
        joined += std::string(text.utf8_str()) + "\n--\n";
    return joined;
}
