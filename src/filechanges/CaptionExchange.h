// The one-time exchange of caption prefix and postfix in the picture names of a master folder's
// database, done when the database is opened.
#pragma once

#include "filechanges/PlannedRenames.h"

#include <wx/string.h>

#include <vector>

class UserQuestions;
class wxSQLite3Database;

struct CaptionExchangeResult {
    // The database records the exchange as done (now or in an earlier run).
    bool done = false;
    // It was done before this call; nothing was looked at.
    bool alreadyDone = false;
    // The database failed: every file renamed by this call was put back, nothing recorded.
    bool failed = false;
    // The change's journal could not be written (told), nothing was changed.
    bool journalFailed = false;
    int renamed = 0; // files of the rows, their followers not counted
    // Names that split but whose file could not be renamed (missing, a file of the new name in
    // the way, a folder outside the master folder): file and row keep the old name.
    int leftAlone = 0;
    // Pictures counted in `leftAlone` that kept their names, with the files that follow them,
    // because one of those could not be renamed.
    std::vector<StayedPicture> stayed;
    // After a failure: the files that could not get their names back, by the names they keep
    // (told).
    std::vector<wxString> notPutBack;
    // What the user is to be told of the change before the window's own words: a change cut
    // short before that was put right first, a journal that could not be written, a full
    // disk, the files that could not get their names back.
    ChangeMessages told;
};

// Exchanges the caption parts of every picture of the database once in its life. Reads the
// database's own flag (MovePostFixes), reads every row to change before any change, renames
// each file without replacing and its row by id as one journaled change, the files that follow
// a picture (PictureFollowers) taking its new name where they can, and sets the flag in
// the same transaction, so that a kill leaves every name exchanged with the flag set or none.
// Files are looked for only inside `masterFolder`. Must run while no transaction is open;
// `questions` is asked while another program holds the database.
CaptionExchangeResult ExchangeCaptionParts(wxSQLite3Database& db, UserQuestions& questions,
                                           const wxString& masterFolder,
                                           const wxString& separator);

// What a finished exchange tells the user, translated: how many names it changed and how many
// it could not; empty when it changed nothing and left nothing alone.
wxString CaptionExchangeText(const CaptionExchangeResult& result);
