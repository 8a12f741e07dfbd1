// Whether a master folder's database can be used at all: not damaged, and not held by another
// program in a write of its own. Looked at before the start-up works on it, so that the user
// is told once what is wrong instead of every step failing on its own.
#pragma once

#include <wx/string.h>

#include <vector>

class UserQuestions;
class wxSQLite3Database;
class wxSQLite3Exception;

enum class DatabaseAccess { Usable, Damaged, Held, Failed };

// How long the start waits for another program's write before it asks the user.
constexpr int StartDatabaseWaitMs = 3000;

// How long a change the user asked for waits for another program's write before it asks.
constexpr int ChangeDatabaseWaitMs = 2000;

// Looks at the database file on a connection of its own: its schema and pages are read (a
// quick check) and a write transaction is begun and given up at once, waiting at most `waitMs`
// for another program's transaction to end. A missing file counts as usable (it is made).
// `problem` receives SQLite's text of a failure.
DatabaseAccess ProbeDatabase(const wxString& path, int waitMs, wxString* problem = nullptr);

// The failure is another connection holding the database (busy or locked).
bool IsDatabaseHeld(const wxSQLite3Exception& failure);
// The same for a result code SQLite gave.
bool IsDatabaseHeldCode(int code);

// The message of a database failure: that another program holds `path`, or SQLite's text.
wxString DatabaseFailureText(const wxSQLite3Exception& failure, const wxString& path);

// What the database said of a failure, in its own words, without the wrapper's code.
wxString DatabaseReasonText(const wxSQLite3Exception& failure);
// The same for the text of a failure kept as the wrapper wrote it.
wxString DatabaseReasonText(const wxString& message);

// What readying a database for the start came to.
struct DatabaseReadiness {
    // False: the user chose to quit, or a damaged one could not be replaced.
    bool Ready = true;
    // The damaged database was kept aside here and a new empty one made in its place; the
    // user is told through ReplacedDatabaseText once the new one has been filled.
    wxString KeptAside;
    // What to tell the user now, in order, translated.
    std::vector<wxString> Texts;
};

// Readies the database for the start. A damaged one is kept aside under a free name (as an
// unreadable settings file is) with its journal and a new empty one is made in its place:
// which file, that no picture was touched and how to fill the new one is for
// ReplacedDatabaseText; a replacement that failed is told in Texts. One that another program
// holds is asked about through `questions` until it is free (ready) or the user quits.
DatabaseReadiness ReadyDatabaseForStart(const wxString& path, int waitMs,
                                        UserQuestions& questions);
// What the user is told of a damaged database kept aside as `keptAside` once the new one in its
// place holds `files` files, translated: how to fill it when it holds none.
wxString ReplacedDatabaseText(const wxString& path, const wxString& keptAside, long files);
// The same for the database of a further master folder, which the start does not open: a
// damaged one is kept aside and replaced, and Texts say how to fill the new one; one held by
// another program is left to the moment its master folder is chosen.
DatabaseReadiness ReadyFurtherDatabaseForStart(const wxString& path);

// Begins the write transaction of a change the user asked for, waiting at most
// ChangeDatabaseWaitMs for another program's write. While another program holds the
// database `questions` is asked whether to try again; false when they give up, and then
// nothing was begun. Any other failure is thrown.
bool BeginChangeOrAsk(wxSQLite3Database& db, UserQuestions& questions);
