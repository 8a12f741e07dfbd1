/*
 * Finds out whether a picture database can be read and written, and deals with one that cannot.
 * ProbeDatabase sorts SQLite's failures into damaged, held and other; the two start-up functions
 * act on its answer and share ReplaceDamagedDatabase, which moves the damaged file away before a
 * new one is made at the same path. BeginChangeOrAsk handles a held database in the same asking
 * way for a later change. Questions go through UserQuestions at once, while other messages are
 * returned for the caller to show.
 */
#include "base/DatabaseAccess.h"

#include "base/PictureDatabase.h"
#include "base/SettingsFile.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <sqlite3.h>

namespace {

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff gives 11, SQLITE_CORRUPT.
bool IsDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Extended codes are reduced here too: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
bool IsHeld(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite's files that belong to the database beside it.
const char* const Companions[] = {"-journal", "-wal", "-shm"};

wxString HeldForChangeQuestion(const wxString& path)
{
    return MessageTokens().Star(path).Apply(
        Translate("Another program holds the database '*' and keeps Vardelo from changing "
                  "it.\n\nClose that program, then press Yes to try again, or No to give up: "
                  "nothing was changed."));
}

} // namespace

bool IsDatabaseHeld(const wxSQLite3Exception& failure)
{
    return IsHeld(failure.GetErrorCode());
}

bool IsDatabaseHeldCode(int code)
{
    return IsHeld(code);
}

DatabaseAccess ProbeDatabase(const wxString& path, int waitMs, wxString* problem)
{
    // Answered before the open, whose flags do not let SQLite create the file: a missing one would
    // otherwise end as Failed.
    if (!wxFileName::FileExists(path))
        return DatabaseAccess::Usable;
    wxSQLite3Database db;
    try {
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // Set before the first read, so that the quick check waits for another program's lock as
        // well; 0 gives up at once.
        db.SetBusyTimeout(waitMs);
        // The argument 1 stops the check at the first problem. A sound database answers with the
        // single row "ok", anything else describes damage.
        wxSQLite3ResultSet check = db.ExecuteQuery("PRAGMA quick_check(1)");
        const bool sound = check.NextRow() && check.GetAsString(0) == "ok";
        // Ends the read statement, so that its shared lock is gone before the write transaction is
        // tried.
        check.Finalize();
        if (!sound) {
            if (problem)
                *problem = "quick_check";
            return DatabaseAccess::Damaged;
        }
        // Reading can succeed while another program is preparing a write. BEGIN IMMEDIATE asks for
        // the write lock itself, so such a program shows up here as busy; the rollback leaves the
        // file unchanged.
        db.ExecuteUpdate("BEGIN IMMEDIATE");
        db.ExecuteUpdate("ROLLBACK");
        db.Close();
        return DatabaseAccess::Usable;
    } catch (const wxSQLite3Exception& failure) {
        if (problem)
            *problem = failure.GetMessage();
        // Damage can also arrive as an exception instead of a quick_check row, for example
        // SQLITE_NOTADB for a file that is no database at all.
        if (IsDamage(failure.GetErrorCode()))
            return DatabaseAccess::Damaged;
        if (IsHeld(failure.GetErrorCode()))
            return DatabaseAccess::Held;
        return DatabaseAccess::Failed;
    }
}

// After true the transaction is open, and the caller has to commit it or roll it back.
bool BeginChangeOrAsk(wxSQLite3Database& db, UserQuestions& questions)
{
    for (;;) {
        // Set again in each round, because the catch below puts the ordinary timeout back.
        db.SetBusyTimeout(ChangeDatabaseWaitMs);
        try {
            // Immediate: the change learns that the database is held before it touches a file.
            db.Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
            db.SetBusyTimeout(DatabaseBusyTimeoutMs);
            return true;
        } catch (const wxSQLite3Exception& failure) {
            // Restored before the rethrow and before the question, so the connection has its
            // ordinary timeout whichever way this function is left.
            db.SetBusyTimeout(DatabaseBusyTimeoutMs);
            if (!IsDatabaseHeld(failure))
                throw;
        }
        // No transaction is open while the question waits for its answer, so this connection does
        // not block the other program meanwhile.
        if (!questions.Ask({QuestionKind::YesNo,
                            HeldForChangeQuestion(db.GetDatabaseFilename("main")), {}}))
            return false;
    }
}

wxString DatabaseFailureText(const wxSQLite3Exception& failure, const wxString& path)
{
    if (IsDatabaseHeld(failure))
        return MessageTokens().Star(path).Apply(
            Translate("Another program holds the database '*' and keeps it from being changed. "
                      "Nothing was changed.\n\nClose that program and try again."));
    // The database's own words, without the wrapper's code.
    return MessageTokens().Star(DatabaseReasonText(failure)).Apply(Translate("Database error: *"));
}

wxString DatabaseReasonText(const wxSQLite3Exception& failure)
{
    return DatabaseReasonText(failure.GetMessage());
}

wxString DatabaseReasonText(const wxString& message)
{
    // The wrapper writes "CODE[number]: words".
    const int end = message.Find("]: ");
    // Skips the three characters of the separator: "SQLITE_FULL[13]: database or disk is full"
    // becomes "database or disk is full". A text without the separator is returned whole.
    return end == wxNOT_FOUND ? message : message.Mid(static_cast<size_t>(end) + 3);
}

namespace {

const char* const EmptyReplacementText =
    "The database '*' cannot be read: it is damaged. No picture was touched.\n\nIt was kept as "
    "'x?' and a new, empty database was made in its place. To fill it from the pictures, "
    "right-click Settings to open Maintenance and press \"Regenerate base\".";

// Keeps a damaged database aside and makes a new empty one in its place. The current master
// folder's database is needed for the start to go on; a further one is only told about. The
// current one's replacement is told by the caller, which fills it first.
DatabaseReadiness ReplaceDamagedDatabase(const wxString& path, bool current)
{
    DatabaseReadiness readiness;
    const wxString aside = KeepSettingsFileAside(path);
    // With no name to keep it under, the damaged file still occupies `path`, so no new database is
    // tried there.
    if (aside.empty()) {
        readiness.Ready = false;
        readiness.Texts.push_back(MessageTokens().Star(path).Apply(Translate(
            current ? "The database '*' cannot be read: it is damaged. No picture was "
                      "touched.\n\nIt could not be moved out of the way either: move or "
                      "remove it, then start Vardelo again."
                    : "The database '*' cannot be read: it is damaged. No picture was "
                      "touched.\n\nIt could not be moved out of the way either: move or "
                      "remove it before you work on its master folder.")));
        return readiness;
    }
    // A journal left beside it belongs to the damaged file, never to the new one.
    for (const char* suffix : Companions) {
        // SQLite finds a journal by its name alone and could play an old one back into the new
        // file. The same suffix on the kept name keeps the damaged file and its journal together.
        // Not following links lets a link with a lost target be moved too.
        if (wxFileName::Exists(path + suffix, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            RenameNoReplace(path + suffix, aside + suffix);
    }
    bool created = false;
    try {
        wxSQLite3Database db;
        OpenPictureDatabase(db, path);
        bool moved = false;
        created = CheckDatabaseTables(db, moved);
        if (!created)
            readiness.Texts.push_back(DatabaseTablesFailedText());
        db.Close();
    } catch (const wxSQLite3Exception&) {
        // An exception from the close comes after the flag was set, so it is cleared here.
        created = false;
    }
    readiness.Ready = created;
    if (created && current) {
        // KeptAside is filled on this way out only; below, the kept name reaches the user within
        // the text.
        readiness.KeptAside = aside;
        return readiness;
    }
    const char* text = nullptr;
    if (created)
        text = "The database '*' cannot be read: it is damaged. No picture was "
               "touched.\n\nIt was kept as 'x?' and a new, empty database was made "
               "in its place. To fill it from the pictures, choose its master folder, "
               "then right-click Settings to open Maintenance and press \"Regenerate "
               "base\".";
    else
        text = current ? "The database '*' cannot be read: it is damaged. No picture was "
                         "touched.\n\nIt was kept as 'x?'; a new one could not be made in "
                         "its place. Vardelo closes: make room on the disk, then start it "
                         "again."
                       : "The database '*' cannot be read: it is damaged. No picture was "
                         "touched.\n\nIt was kept as 'x?'; a new one could not be made in "
                         "its place: make room on the disk, then start Vardelo again.";
    // When the table check failed, its own text is already in the list and this one follows it.
    readiness.Texts.push_back(MessageTokens().Star(path).X(aside).Apply(Translate(text)));
    return readiness;
}

} // namespace

wxString ReplacedDatabaseText(const wxString& path, const wxString& keptAside, long files)
{
    // One set of tokens serves both texts; the one for an empty database has no place for the
    // count.
    const MessageTokens tokens = MessageTokens().Star(path).X(keptAside).Y(files).Plural(files);
    if (files == 0)
        return tokens.Apply(Translate(EmptyReplacementText));
    return tokens.Apply(Translate(
        "The database '*' cannot be read: it is damaged. No picture was touched.\n\nIt was kept "
        "as 'x?' and a new database was made in its place from the pictures on the disk: it "
        "holds y? files?."));
}

// Each Yes probes again from the beginning, so a database that was held at first and proves
// damaged once it is free is still replaced.
DatabaseReadiness ReadyDatabaseForStart(const wxString& path, int waitMs,
                                        UserQuestions& questions)
{
    for (;;) {
        switch (ProbeDatabase(path, waitMs)) {
        case DatabaseAccess::Usable:
        case DatabaseAccess::Failed:
            // Any other failure is told by the step that meets it.
            return {};
        case DatabaseAccess::Held:
            if (questions.Ask({QuestionKind::YesNo,
                               MessageTokens().Star(path).Apply(Translate(
                                   "Another program holds the database '*' and keeps Vardelo "
                                   "from reading it.\n\nClose that program, then press Yes to "
                                   "try again, or No to quit.")),
                               {}}))
                continue;
            // Not ready and without a text: the user has just chosen to quit and needs no further
            // message.
            return {false, {}, {}};
        case DatabaseAccess::Damaged:
            return ReplaceDamagedDatabase(path, true);
        }
    }
}

// Probes with no wait, so a held database of another master folder does not delay the start. The
// result is not ready only when a damaged one could not be replaced.
DatabaseReadiness ReadyFurtherDatabaseForStart(const wxString& path)
{
    // Held or failing otherwise, it is told when its master folder is chosen.
    if (ProbeDatabase(path, 0) == DatabaseAccess::Damaged)
        return ReplaceDamagedDatabase(path, false);
    return {};
}
