// A turn of a recorded picture: the untouched copy it keeps in "Original" gets its Files row
// in the same unit, so that the index never misses a kept original.
#pragma once

#include "base/TurnedPicture.h"

#include <wx/string.h>

class UserQuestions;
class wxSQLite3Database;

struct RecordedTurnOutcome {
    // What the turn came to; Message holds what the user is told, the database's too.
    PictureTurnOutcome Turn;
    // Another program held the database and the user gave up: nothing was turned.
    bool GivenUp = false;
    // A kept original was recorded.
    bool Recorded = false;
};

// Turns the picture (TurnPictureFile). When an original is to be kept, the database's write
// transaction is begun first (asking through `questions` while another program holds it),
// and the kept copy's row (RecordKeptOriginal) is committed with the turn. When the row
// cannot be written the kept copy goes back into the picture's place: the picture is as it
// was, byte for byte, and nothing is kept. Without a database the turn is the file's alone.
RecordedTurnOutcome TurnRecordedPicture(wxSQLite3Database* db, UserQuestions& questions,
                                        const wxString& masterFolder,
                                        const PictureTurnRequest& request);
