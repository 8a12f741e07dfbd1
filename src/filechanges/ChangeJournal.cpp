/*
 * Keeps a text journal of the files a change moves and of the rows that go with them, and settles
 * a change that was cut short. A journal is put in place before any file moves and removed last,
 * so a kill in between leaves a list to work from. Recovery reads it, asks the database whether
 * the rows were committed, finds each file by its inode and moves it to the name that fits. A
 * second file beside the database records folders and temporary files about to be made; its
 * clearing does nothing while a journal stands, so recovery has to come first.
 */
#include "filechanges/ChangeJournal.h"

#include "base/UserMessage.h"
#include "filechanges/EmptiedFolder.h"
#include "filechanges/FileRenameBatch.h"
#include "filechanges/FolderRemoval.h"
#include "filechanges/NameViews.h"
#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace {

// A journal is this line, one line for the change, one line for each entry and the ending line.
// Reading compares the heading exactly, so a change of the layout needs a new heading, with the
// former ones still accepted.
const char Heading[] = "Vardelo change journal 2";
// Written before the change line was; read still.
const char FirstHeading[] = "Vardelo change journal 1";
// Shows that the journal was written to its end. Reading takes a journal as whole only when this
// is its last line and a line end follows it.
const char Ending[] = "end";

// Works on the text alone: "/m/a.jpg" gives "/m", "/a.jpg" gives "/" and "a.jpg" gives ".", so the
// result can be handed to a folder flush as it is.
wxString FolderOf(const wxString& path)
{
    const int slash = path.Find('/', true);
    return slash == wxNOT_FOUND ? wxString(".") : slash == 0 ? wxString("/") : path.Left(slash);
}

bool SyncFolder(const wxString& folder, int* error = nullptr)
{
    return FlushFolder(folder, error);
}

// Returns 0 when the path cannot be looked at. Two missing files would therefore compare as equal,
// which is why the callers test an inode for 0 before they match it against another.
unsigned long long InodeOf(const wxString& path)
{
    PathStatus status;
    return StatusOf(path, status) ? status.inode : 0;
}

// Fields are tab-separated, one entry a line: tabs, line ends and backslashes in names are
// written as escapes.
void AppendField(std::string& out, const wxString& field)
{
    // Journals of a thousand names are written before every change: the characters are
    // encoded here, straight into the text, and only a field holding what is no character
    // (a lone surrogate) goes through the toolkit's conversion, which decides what becomes of
    // it.
    const std::wstring_view chars = ViewOf(field);
    // An offset, not a pointer: the text may already hold earlier fields, and a resize can move
    // the whole buffer. The write pointer is taken anew after each resize.
    const size_t start = out.size();
    // At most four bytes a character, and two for an escaped one.
    out.resize(start + 4 * chars.size() + 1);
    char* at = out.data() + start;
    // Holds the write pointer by reference, so it goes on at the right place when the branch for
    // lone surrogates resizes the text and sets the pointer back.
    const auto escaped = [&at](char c) {
        switch (c) {
        case '\\': *at++ = '\\'; *at++ = '\\'; break;
        case '\t': *at++ = '\\'; *at++ = 't'; break;
        case '\n': *at++ = '\\'; *at++ = 'n'; break;
        case '\r': *at++ = '\\'; *at++ = 'r'; break;
        default: *at++ = c;
        }
    };
    for (const wchar_t w : chars) {
        const unsigned long c = static_cast<unsigned long>(w);
        // A field ends at an embedded null character; what follows it is not written. The loop
        // over the converted bytes below stops at a null in the same way.
        if (c == 0)
            break;
        if (c < 0x80) {
            escaped(char(c));
        } else if (c < 0x800) {
            *at++ = char(0xC0 | (c >> 6));
            *at++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && (c <= 0xDFFF || c > 0x10FFFF)) {
            // The conversion takes the whole field, so writing starts again at the field's
            // beginning and overwrites what was encoded so far. Each converted byte may need an
            // escape, hence two bytes of room for each and one for the closing tab.
            const wxScopedCharBuffer utf8 = field.utf8_str();
            out.resize(start + 2 * utf8.length() + 1);
            at = out.data() + start;
            for (const char* b = utf8.data(); *b; ++b)
                escaped(*b);
            break;
        } else if (c < 0x10000) {
            *at++ = char(0xE0 | (c >> 12));
            *at++ = char(0x80 | ((c >> 6) & 0x3F));
            *at++ = char(0x80 | (c & 0x3F));
        } else {
            *at++ = char(0xF0 | (c >> 18));
            *at++ = char(0x80 | ((c >> 12) & 0x3F));
            *at++ = char(0x80 | ((c >> 6) & 0x3F));
            *at++ = char(0x80 | (c & 0x3F));
        }
    }
    *at++ = '\t';
    // Cuts off the unused room, leaving the tab as the last character. Callers that end a line
    // here replace that tab with the line end.
    out.resize(static_cast<size_t>(at - out.data()));
}

// A number, which needs no escapes.
void AppendNumber(std::string& out, unsigned long long number)
{
    out += std::to_string(number);
    out += '\t';
}

// Expects a tab after every field, the last one included, so callers add the tab that the writer
// replaced with the line end. Two tabs in a row give an empty field, which keeps the later fields
// at their positions. False for an unknown escape, a backslash at the very end, or text after the
// last tab.
bool SplitFields(const std::string& line, std::vector<wxString>& fields)
{
    fields.clear();
    std::string field;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.push_back(wxString::FromUTF8(field.data(), field.size()));
            field.clear();
        } else if (c == '\\') {
            if (++i == line.size())
                return false;
            switch (line[i]) {
            case '\\': field += '\\'; break;
            case 't': field += '\t'; break;
            case 'n': field += '\n'; break;
            case 'r': field += '\r'; break;
            default: return false;
            }
        } else {
            field += c;
        }
    }
    return field.empty();
}

// These words are stored in journals, so a changed word would make the journals written before it
// read as naming no table.
const char* TableName(JournalRows::Table table)
{
    switch (table) {
    case JournalRows::Table::Files: return "Files";
    case JournalRows::Table::Folders: return "Folders";
    case JournalRows::Table::FolderFiles: return "FolderFiles";
    case JournalRows::Table::RemovedFolders: return "RemovedFolders";
    case JournalRows::Table::FileFolder: return "FileFolder";
    case JournalRows::Table::None: break;
    }
    return "-";
}

// Searches by the writer's own words, so both directions agree; a new table must be added to this
// list as well. An unknown word gives None, which later makes the row state Unknown but does not
// make the journal damaged.
JournalRows::Table TableOf(const wxString& name)
{
    for (JournalRows::Table table : {JournalRows::Table::Files, JournalRows::Table::Folders,
                                     JournalRows::Table::FolderFiles,
                                     JournalRows::Table::RemovedFolders,
                                     JournalRows::Table::FileFolder})
        if (name == TableName(table))
            return table;
    return JournalRows::Table::None;
}

const char* KindName(JournalChange::Kind kind)
{
    switch (kind) {
    case JournalChange::Kind::CaptionSwitch: return "switch";
    case JournalChange::Kind::CaptionExchange: return "exchange";
    case JournalChange::Kind::FolderRemoval: return "folder-removal";
    case JournalChange::Kind::PictureDeletion: return "deletion";
    case JournalChange::Kind::Renames: break;
    }
    return "renames";
}

// Leaves `kind` as it was when the word is unknown. Unlike an unknown table, an unknown kind makes
// the journal count as damaged, since the kind decides how the files are settled.
bool KindOf(const wxString& name, JournalChange::Kind& kind)
{
    for (JournalChange::Kind k : {JournalChange::Kind::Renames, JournalChange::Kind::CaptionSwitch,
                                  JournalChange::Kind::CaptionExchange,
                                  JournalChange::Kind::FolderRemoval,
                                  JournalChange::Kind::PictureDeletion}) {
        if (name == KindName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// What the user is told the change was.
wxString KindText(JournalChange::Kind kind)
{
    switch (kind) {
    case JournalChange::Kind::CaptionSwitch: return Translate("The switch of prefix and postfix");
    case JournalChange::Kind::CaptionExchange: return Translate("The exchange of the caption parts");
    case JournalChange::Kind::FolderRemoval: return Translate("The removal of a folder");
    case JournalChange::Kind::PictureDeletion: return Translate("The deletion of a picture");
    case JournalChange::Kind::Renames: break;
    }
    return Translate("A change of names");
}

// New means the rows hold what the change wanted, Old that they hold what was there before,
// Unknown that they cannot tell. Unknown entries follow what the other entries of the change show.
enum class RowState { Unknown, Old, New };

// "(1,2,3)": the ids are numbers of the journal's own, read as such.
wxString IdList(const std::vector<long long>& ids)
{
    wxString list = "(";
    for (size_t i = 0; i < ids.size(); ++i)
        list << (i ? "," : "") << wxString::Format("%lld", ids[i]);
    return list + ")";
}

// Compares the database with the entry's old and new values and changes nothing. Database
// exceptions pass through to the caller, which has to catch them before it moves a file.
RowState ReadRowState(wxSQLite3Database& db, const JournalRows& rows)
{
    if (rows.table == JournalRows::Table::RemovedFolders) {
        if (rows.ids.empty())
            return RowState::Unknown;
        // The query counts a row once even when its id is listed twice. The ids 4, 4 and 7 match
        // at most two rows, so two left means Old, none left means New, and one left is a mixture
        // that tells nothing.
        const std::set<long long> distinct(rows.ids.begin(), rows.ids.end());
        const int left =
            db.ExecuteScalar("SELECT COUNT(*) FROM Folders WHERE FolderIndex IN " + IdList(rows.ids));
        return left == 0 ? RowState::New
               : static_cast<size_t>(left) == distinct.size() ? RowState::Old
                                                               : RowState::Unknown;
    }
    // With equal old and new values a row would look the same before and after the change, so it
    // cannot serve as evidence.
    if (rows.table == JournalRows::Table::None || rows.ids.empty() || rows.oldValue == rows.newValue)
        return RowState::Unknown;
    // Here the first id is a folder's index, not a file's id. One row of the new name in that
    // folder is enough for New, and anything else counts as Old; this branch never answers
    // Unknown.
    if (rows.table == JournalRows::Table::FolderFiles) {
        wxSQLite3Statement query =
            db.PrepareStatement("SELECT COUNT(*) FROM Files WHERE FolderIndex = ? AND FileName = ?");
        query.Bind(1, wxLongLong(rows.ids.front()));
        query.Bind(2, rows.newValue);
        wxSQLite3ResultSet result = query.ExecuteQuery();
        return result.NextRow() && result.GetInt(0) > 0 ? RowState::New : RowState::Old;
    }
    const char* const select =
        rows.table == JournalRows::Table::Files        ? "SELECT FileName FROM Files WHERE id IN "
        : rows.table == JournalRows::Table::FileFolder ? "SELECT FolderIndex FROM Files WHERE id IN "
                                                       : "SELECT FolderName FROM Folders WHERE FolderIndex IN ";
    wxSQLite3ResultSet result = db.ExecuteQuery(select + IdList(rows.ids));
    // Rows that no longer exist are counted nowhere. With two ids, one row at the new value and
    // the other row gone still gives New; one new and one old, or a value that is neither, gives
    // Unknown, and so do no rows at all.
    int olds = 0, news = 0, others = 0;
    while (result.NextRow()) {
        const wxString value = result.GetAsString(0);
        if (value == rows.newValue)
            ++news;
        else if (value == rows.oldValue)
            ++olds;
        else
            ++others;
    }
    if (others > 0 || (news > 0 && olds > 0))
        return RowState::Unknown;
    return news > 0 ? RowState::New : olds > 0 ? RowState::Old : RowState::Unknown;
}

// Where the entry's file stands now: the first of its three names that holds it.
wxString WhereFileIs(const JournalEntry& e)
{
    // A name alone proves nothing, since another file may have taken it; only the inode noted in
    // the journal does. An entry with inode 0 had no file when the journal was written and is
    // never found.
    for (const wxString* candidate : {&e.from, &e.temporary, &e.to})
        if (!candidate->empty() && e.inode != 0 && InodeOf(*candidate) == e.inode)
            return *candidate;
    return wxString();
}

// Moves a journal that cannot be read whole to the first free name beside it; empty when no
// name could be had.
wxString KeepAside(const wxString& path)
{
    // Tries "-damaged", then "-damaged2" up to "-damaged99", without replacing a journal set aside
    // earlier. Only a name already taken leads on to the next number; any other failure ends the
    // search.
    for (int number = 1; number <= 99; ++number) {
        const wxString aside = path + (number == 1 ? wxString("-damaged")
                                                   : wxString::Format("-damaged%d", number));
        int error = 0;
        if (RenameNoReplace(path, aside, &error)) {
            SyncFolder(FolderOf(path));
            return aside;
        }
        if (error != EEXIST)
            break;
    }
    return wxString();
}

// A picture's deletion goes on once its picture has gone: what it left is removed, files
// first, then the rows of the files gone. False when the rows could not be written; the
// journal then stays for the next time.
bool FinishPictureDeletion(wxSQLite3Database& db, const std::vector<JournalEntry>& entries,
                           RecoveryOutcome& outcome)
{
    // The first entry is the picture itself. If it still stands under its name, the deletion had
    // not begun: nothing is removed, and the true result lets the caller drop the journal.
    if (entries.empty() || (entries[0].inode != 0 && InodeOf(entries[0].from) == entries[0].inode))
        return true;
    std::vector<const JournalEntry*> gone;
    bool done = false;
    for (const JournalEntry& e : entries) {
        // Only the file the deletion meant, known by its identity; another file that took
        // its name since keeps its rows.
        const unsigned long long now = InodeOf(e.from);
        if (now != 0 && now != e.inode)
            continue;
        // A file that cannot be removed is reported and left out of `gone`, so its rows stay with
        // it.
        if (now != 0 && !RemoveFile(e.from)) {
            outcome.notPutRight.push_back(e.from);
            continue;
        }
        // Set only when this call removed something. A file already gone still has its rows
        // deleted below, but does not by itself make the outcome speak of a finished deletion.
        done = done || now != 0;
        gone.push_back(&e);
    }
    std::set<wxString> folders;
    for (const JournalEntry* e : gone)
        folders.insert(FolderOf(e->from));
    for (const wxString& folder : folders)
        SyncFolder(folder);
    // The files go before the rows, and the step can be repeated: if the database fails here, the
    // next run finds the files missing, puts them in `gone` again and tries the rows once more.
    try {
        db.Begin();
        bool any = false;
        for (const JournalEntry* e : gone) {
            if (e->rows.ids.empty())
                continue;
            // By name too: an id freed meanwhile may belong to another file now.
            wxSQLite3Statement remove = db.PrepareStatement(
                "DELETE FROM Files WHERE FileName = ? AND id IN " + IdList(e->rows.ids));
            remove.Bind(1, e->rows.oldValue);
            // The update stands on the left of the "or" so that it runs for every entry; the other
            // way round, the first deleted row would stop the later deletions.
            any = remove.ExecuteUpdate() > 0 || any;
        }
        done = done || any;
        // The stored counts are corrected in the same transaction as the rows, so the two cannot
        // disagree after a failure.
        if (any && db.TableExists("TableNumbers"))
            db.ExecuteUpdate("UPDATE TableNumbers SET MaxId = (SELECT MAX(id) FROM Files), "
                             "RecordedNumberOfRows = (SELECT COUNT(*) FROM Files)");
        db.Commit();
    } catch (const wxSQLite3Exception&) {
        // Auto-commit is on when no transaction is open, for instance because Begin itself failed,
        // and then there is nothing to roll back. The inner catch keeps a failed rollback from
        // hiding the result.
        try {
            if (!db.GetAutoCommit())
                db.Rollback();
        } catch (const wxSQLite3Exception&) {
        }
        outcome.databaseFailed = true;
        return false;
    }
    if (done)
        outcome.deletionFinished = entries[0].from;
    return true;
}

// A deletion moves every file of its picture to a hidden name, deletes their rows and, once
// all are hidden, commits and removes them. Rows still there show it undecided: every file
// gets its name back. Rows gone show it committed: the hidden files go. Without rows, the
// files tell: the deletion is finished only when none is left under its own name.
bool SettleHiddenDeletion(wxSQLite3Database& db, const std::vector<JournalEntry>& entries,
                          RecoveryOutcome& outcome)
{
    bool anyRows = false;
    bool rowsLeft = false;
    try {
        for (const JournalEntry& e : entries) {
            if (e.rows.ids.empty())
                continue;
            anyRows = true;
            // By name too: an id freed meanwhile may belong to another file now.
            wxSQLite3Statement query = db.PrepareStatement(
                "SELECT COUNT(*) FROM Files WHERE FileName = ? AND id IN " + IdList(e.rows.ids));
            query.Bind(1, e.rows.oldValue);
            // The query stands first so that it runs for each entry. One row still there is enough
            // to show that the deletion was not committed.
            rowsLeft = query.ExecuteScalar() > 0 || rowsLeft;
        }
    } catch (const wxSQLite3Exception&) {
        outcome.databaseFailed = true;
        return false;
    }
    bool committed = anyRows && !rowsLeft;
    if (!anyRows) {
        committed = true;
        // With three files, two hidden and one still under its own name, the hiding had not ended,
        // so this gives false and the two get their names back. Entries with inode 0 had no file
        // and have no say.
        for (const JournalEntry& e : entries)
            committed = committed && (e.inode == 0 || InodeOf(e.from) != e.inode);
    }
    std::vector<wxString> notBack;
    for (const JournalEntry& e : entries) {
        // Only the file the deletion hid, known by its identity.
        if (e.inode == 0 || InodeOf(e.to) != e.inode)
            continue;
        if (committed) {
            if (RemoveFile(e.to))
                outcome.deletionFinished = entries[0].from;
            else
                outcome.notPutRight.push_back(e.to);
        } else if (RenameNoReplace(e.to, e.from)) {
            ++outcome.undone;
            outcome.deletionUndone = entries[0].from;
        } else {
            outcome.notPutRight.push_back(e.to);
            outcome.deletionUndone = entries[0].from;
        }
    }
    std::set<wxString> folders;
    for (const JournalEntry& e : entries)
        folders.insert(FolderOf(e.from));
    for (const wxString& folder : folders)
        SyncFolder(folder);
    return true;
}

// The record's lines: what was to be made, and its path.
const char MadeFolder[] = "folder";
const char MadeTemporary[] = "temporary";

// Adds one line of two fields for each path, all in a single append. Without paths nothing is
// written and the result is true.
bool AppendMade(const wxString& recordPath, const char* what, const std::vector<wxString>& paths,
                bool flush)
{
    std::string text;
    for (const wxString& path : paths) {
        AppendField(text, what);
        AppendField(text, path);
        text.back() = '\n';
    }
    return text.empty() || AppendToFile(recordPath, text.data(), text.size(), flush);
}

// Empty for a closed database, one without a file, or a failed query. Callers take that as having
// no place for a record.
wxString DatabaseFileOf(wxSQLite3Database& db)
{
    try {
        return db.IsOpen() ? db.GetDatabaseFilename("main") : wxString();
    } catch (const wxSQLite3Exception&) {
        return wxString();
    }
}

// A static inside a function is made at its first use, so a keeper can be set or asked for
// whatever the order in which the program's globals are built.
std::function<bool(bool)>& ModeKeeper()
{
    static std::function<bool(bool)> keeper;
    return keeper;
}

} // namespace

// "/m/x.db" gives "/m/.x.db-changes". Without a slash the search returns -1, so the folder part is
// empty and "x.db" gives ".x.db-changes".
wxString ChangeJournalPath(const wxString& databaseFile)
{
    const int slash = databaseFile.Find('/', true);
    return databaseFile.Left(slash + 1) + "." + databaseFile.Mid(slash + 1) + "-changes";
}

// Built like the journal's path, with another ending. Recovery and the clearing of leftovers test
// this lock first, because a journal or record of a program still running belongs to work in
// progress.
wxString MasterFolderLockPath(const wxString& databaseFile)
{
    const int slash = databaseFile.Find('/', true);
    return databaseFile.Left(slash + 1) + "." + databaseFile.Mid(slash + 1) + "-open";
}

wxString ChangeJournalPath(wxSQLite3Database& db)
{
    try {
        if (!db.IsOpen())
            return wxString();
        const wxString file = db.GetDatabaseFilename("main");
        return file.empty() ? wxString() : ChangeJournalPath(file);
    } catch (const wxSQLite3Exception&) {
        return wxString();
    }
}

// Lies in the journal's own folder, so putting the finished text in place is a plain rename within
// one folder.
wxString JournalWritingPath(const wxString& journalPath)
{
    return journalPath + ".new";
}

// Must run before the first file moves, as it notes the inodes found at the old names. The text is
// written to a side file, renamed into place and its folder flushed, so the journal's name never
// shows half a text. A journal already standing is not replaced: the call fails instead. On
// failure `error` receives the system's error number.
bool ChangeJournal::Write(int* error)
{
    std::string text = Heading;
    text.reserve(256 * (entries_.size() + 1));
    text += '\n';
    AppendField(text, KindName(change_.kind));
    AppendField(text, change_.kind == JournalChange::Kind::CaptionSwitch
                          ? wxString(change_.prefixMode ? "Prefix" : "Postfix")
                          : wxString());
    text.back() = '\n';
    for (JournalEntry& e : entries_) {
        // An inode the caller has set is kept. A file missing now stays at 0, which tells recovery
        // to leave the entry alone.
        if (e.inode == 0)
            e.inode = InodeOf(e.from);
        AppendField(text, e.from);
        AppendField(text, e.to);
        AppendField(text, e.temporary);
        AppendNumber(text, e.inode);
        AppendField(text, TableName(e.rows.table));
        AppendField(text, e.rows.oldValue);
        AppendField(text, e.rows.newValue);
        // The ids share one field, as in "3,8,12"; an entry without ids gets an empty field, so
        // the line still has its eight fields.
        for (size_t k = 0; k < e.rows.ids.size(); ++k) {
            if (k > 0)
                text += ',';
            text += std::to_string(e.rows.ids[k]);
        }
        text += '\t';
        text.back() = '\n';
    }
    text += Ending;
    text += '\n';

    const auto fail = [error](int failure) {
        if (error)
            *error = failure;
        return false;
    };
    if (path_.empty())
        return fail(ENOENT);
    // One left by a kill while it was written never reached its place: nothing followed it.
    const wxString writing = JournalWritingPath(path_);
    if (IsRegularFile(writing))
        RemoveFile(writing);
    int failure = 0;
    const int fd = CreateNewFile(writing, 0600, &failure);
    if (fd < 0)
        return fail(failure);
    bool ok = WriteAll(fd, text.data(), text.size(), &failure);
    // Called even after a failed write, because the descriptor must be finished either way. It
    // gets the error variable only after a good write, so a later failure cannot cover the first
    // one.
    ok = FinishNewFile(fd, ok, ok ? &failure : nullptr) && ok;
    FaultPoint("journal.written-aside");
    if (ok && !RenameNoReplace(writing, path_, &failure))
        ok = false;
    if (!ok) {
        RemoveFile(writing);
        return fail(failure);
    }
    // If the folder cannot be flushed, the journal might not last through a power cut. It is taken
    // away again, so that the caller, told of a failure, does not leave a journal for a change
    // that never ran.
    if (!SyncFolder(FolderOf(path_), &failure)) {
        RemoveFile(path_);
        return fail(failure);
    }
    // Set only on full success. After a failed call Remove therefore does nothing, and an older
    // journal at the same path is not deleted.
    written_ = true;
    return true;
}

// Flushes each folder that holds an old or a new name once. It has to succeed before the journal
// goes, as the journal is what can still repair names that did not reach the disk.
bool ChangeJournal::SyncFolders(int* error) const
{
    std::set<wxString> folders;
    // A change's files mostly share one folder: a path is only looked at when what comes
    // before its last separator differs from the path before it.
    std::wstring_view last;
    for (const JournalEntry& e : entries_) {
        for (const wxString* path : {&e.from, &e.to}) {
            const std::wstring_view view = ViewOf(*path);
            // "/m/a/x.jpg" gives "/m/a/". For a name without a slash the search result plus one
            // wraps to 0 and the view is empty, like `last` at the start; the test for an empty
            // set makes sure the first folder is still taken.
            const std::wstring_view folder = view.substr(0, view.rfind(L'/') + 1);
            if (folders.empty() || folder != last) {
                folders.insert(FolderOf(*path));
                last = folder;
            }
        }
    }
    bool all = true;
    for (const wxString& folder : folders) {
        int failure = 0;
        if (SyncFolder(folder, &failure))
            continue;
        // The first error is the one reported, but the remaining folders are flushed all the same.
        if (all && error)
            *error = failure;
        all = false;
    }
    return all;
}

// Call it once files and rows agree. It does nothing unless this object wrote the journal or read
// it whole, so a damaged one is not deleted here.
void ChangeJournal::Remove()
{
    if (!written_)
        return;
    written_ = false;
    // Not flushed: a journal that comes back after a power cut finds every file where its
    // rows want it.
    RemoveFile(path_);
}

// Starts from an empty state, so the object can be read into again. For a damaged journal the
// entries before the first unreadable line stay available, but `written_` stays false.
ChangeJournal::State ChangeJournal::Read()
{
    entries_.clear();
    change_ = JournalChange();
    written_ = false;
    PathStatus status;
    int error = 0;
    // Only a path that does not exist counts as no journal. Any other failure blocks, so that a
    // journal which merely cannot be looked at is not passed over.
    if (!StatusOf(path_, status, false, &error))
        return error == ENOENT ? State::None : State::NotAFile;
    if (status.kind != FileKind::File)
        return State::NotAFile;
    std::string text;
    if (!ReadFileBytes(path_, text, nullptr, std::numeric_limits<size_t>::max()))
        return State::Damaged;
    // Every line read is kept, so that a damaged journal still tells what it can.
    std::vector<std::string> lines;
    size_t start = 0;
    bool cut = false;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // Text after the last line end is an unfinished line. It is not kept, and its presence
            // alone makes the journal damaged.
            cut = true;
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty() || (lines.front() != Heading && lines.front() != FirstHeading))
        return State::Damaged;
    std::vector<wxString> f;
    size_t first = 1;
    // The older layout has no change line: its entries begin at the second line and the kind stays
    // at its default. In the newer one they begin at the third.
    if (lines.front() == Heading) {
        if (lines.size() < 2 || !SplitFields(lines[1] + '\t', f) || f.size() != 2
            || !KindOf(f[0], change_.kind))
            return State::Damaged;
        // Anything other than "Postfix" reads as prefix mode, including the empty field that the
        // other kinds write; only a caption switch makes use of it.
        change_.prefixMode = f[1] != "Postfix";
        first = 2;
    }
    // Heading, change line and ending are three lines, more than `first` (2), so a journal without
    // entries is whole. If the ending is missing, the last line is read as an entry too, since it
    // may be a complete one.
    bool whole = !cut && lines.size() > first && lines.back() == Ending;
    const size_t entryEnd = whole ? lines.size() - 1 : lines.size();
    for (size_t i = first; i < entryEnd; ++i) {
        // The eight fields are the old name, the new name, the temporary name, the inode, the
        // table, the old value, the new value and the ids, in the order Write puts them.
        if (!SplitFields(lines[i] + '\t', f) || f.size() != 8) {
            whole = false;
            break;
        }
        JournalEntry e{f[0], f[1], f[2], {}, 0};
        if (!f[3].ToULongLong(&e.inode)) {
            whole = false;
            break;
        }
        e.rows.table = TableOf(f[4]);
        e.rows.oldValue = f[5];
        e.rows.newValue = f[6];
        bool idsRead = true;
        if (!f[7].empty()) {
            for (const wxString& id : wxSplit(f[7], ',', 0)) {
                long long value = 0;
                idsRead = idsRead && id.ToLongLong(&value);
                e.rows.ids.push_back(value);
            }
        }
        if (!idsRead) {
            whole = false;
            break;
        }
        entries_.push_back(std::move(e));
    }
    if (!whole)
        return State::Damaged;
    written_ = true;
    return State::Whole;
}

// Reads the row states first, then moves files, flushes the folders and removes the journal last.
// If it is cut short itself, the next run can follow the same journal again: files already at the
// wanted name are skipped. The ways out on a database failure keep the journal for that next run.
RecoveryOutcome RecoverInterruptedChange(wxSQLite3Database& db)
{
    RecoveryOutcome outcome;
    const wxString path = ChangeJournalPath(db);
    if (path.empty())
        return outcome;
    // Tested before anything is touched, as the side file and the journal may just be in use by
    // the program that holds the folder.
    if (FolderLock::HeldElsewhere(MasterFolderLockPath(db.GetDatabaseFilename("main")))) {
        outcome.heldElsewhere = true;
        return outcome;
    }
    const wxString writing = JournalWritingPath(path);
    if (IsRegularFile(writing))
        RemoveFile(writing);
    ChangeJournal journal(path);
    switch (journal.Read()) {
    case ChangeJournal::State::None:
        return outcome;
    case ChangeJournal::State::NotAFile:
        // Not ours to remove: the opening of the master folder tells what to do about it.
        outcome.blocked = true;
        return outcome;
    case ChangeJournal::State::Damaged:
        // Without the whole list no file may move: a guess could undo what the user did.
        outcome.found = true;
        outcome.damaged = true;
        outcome.change = journal.Change();
        // Nothing moves here; the entries that could be read only serve to tell the user where
        // each file stands now.
        for (const JournalEntry& e : journal.Entries()) {
            const wxString at = WhereFileIs(e);
            if (at.empty())
                outcome.notPutRight.push_back(e.from);
            else
                outcome.where.push_back(at);
        }
        // Frees the journal's path, since Write does not replace a file there. If the journal
        // cannot be moved, the user is given the path it still has.
        outcome.keptAs = KeepAside(path);
        if (outcome.keptAs.empty())
            outcome.keptAs = path;
        return outcome;
    case ChangeJournal::State::Whole:
        break;
    }
    outcome.found = true;
    outcome.change = journal.Change();
    const std::vector<JournalEntry>& entries = journal.Entries();
    if (outcome.change.kind == JournalChange::Kind::PictureDeletion) {
        // Journals of deletions that removed the files where they stood name each file as
        // its own target.
        const bool inPlace = !entries.empty() && entries[0].from == entries[0].to;
        if (!(inPlace ? FinishPictureDeletion(db, entries, outcome)
                      : SettleHiddenDeletion(db, entries, outcome)))
            return outcome;
        FaultPoint("recovery.done");
        journal.Remove();
        return outcome;
    }

    std::vector<RowState> states;
    // All states are read before the first move, so a database failure leaves every file where it
    // was.
    try {
        for (const JournalEntry& e : entries)
            states.push_back(ReadRowState(db, e.rows));
    } catch (const wxSQLite3Exception&) {
        outcome.databaseFailed = true;
        return outcome;
    }
    // The rows of one change are committed together: any row at its new value shows the
    // whole change committed. A row still at its old value then belongs to a file that was
    // allowed to keep its name.
    bool committed = false;
    for (RowState s : states)
        committed = committed || s == RowState::New;

    FileRenameBatch moves;
    std::vector<size_t> movedEntry;
    for (size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = entries[i];
        if (e.inode == 0)
            continue; // the file was missing before the change began
        // Take the states New, Old and Unknown: the change was committed, so the first and third
        // files go to their new names and the second to its old one. With only Old and Unknown,
        // all go back.
        const bool toNew = states[i] == RowState::New || (states[i] == RowState::Unknown && committed);
        const wxString& wanted = toNew ? e.to : e.from;
        const wxString found = WhereFileIs(e);
        // A removed folder whose hidden copy is gone already needs nothing more.
        if (found.empty() && toNew && journal.Change().kind == JournalChange::Kind::FolderRemoval)
            continue;
        if (found.empty()) {
            outcome.notPutRight.push_back(e.from);
            continue;
        }
        if (found == wanted)
            continue;
        // A file found at its temporary name gets no temporary name for this move, as it stands on
        // that very name.
        moves.Add({found, wanted, found == e.temporary ? wxString() : e.temporary, true});
        // Entries that need no move are skipped, so the numbers in the batch differ from those in
        // the journal. If entries 0 and 2 move, the batch's number 1 leads back to entry 2.
        movedEntry.push_back(i);
    }
    moves.RunInOrder();
    for (size_t k = 0; k < movedEntry.size(); ++k) {
        const JournalEntry& e = entries[movedEntry[k]];
        if (!moves.Reached(k)) {
            outcome.notPutRight.push_back(moves.At(k).from);
            continue;
        }
        if (moves.At(k).to == e.to)
            ++outcome.finished;
        else
            ++outcome.undone;
    }
    // Comes before the journal is removed: the names must have reached the disk while the list
    // that could repair them still exists.
    if (!entries.empty())
        journal.SyncFolders();
    if (outcome.change.kind == JournalChange::Kind::FolderRemoval && committed) {
        // Only the folder the journal moved, known by its identity, under its hidden name.
        for (const JournalEntry& e : entries) {
            if (e.inode == 0 || InodeOf(e.to) != e.inode)
                continue;
            // A tree that cannot be removed does not keep the journal. It is handed to the user as
            // left over, because its rows are gone already.
            if (!RemoveFolderTree(e.to))
                outcome.leftOver.push_back(e.to);
        }
    }
    // `prefixMode` is the mode the switch was going to. A committed switch to prefix keeps prefix
    // (true == true), one not committed keeps postfix (false == true gives false); a switch to
    // postfix works the other way round. If the mode cannot be kept, the journal stays for the
    // next run.
    if (outcome.change.kind == JournalChange::Kind::CaptionSwitch
        && !KeepCaptionMode(committed == outcome.change.prefixMode))
        return outcome;
    FaultPoint("recovery.done");
    journal.Remove();
    return outcome;
}

// Empty when there is nothing to tell. A damaged journal is handled first, since nothing was moved
// for it, and deletions have their own sentences in place of the counts of names.
wxString RecoveryText(const RecoveryOutcome& outcome)
{
    if (outcome.damaged) {
        wxString text = MessageTokens()
                            .Star(KindText(outcome.change.kind))
                            .Apply(Translate("* was cut short and its journal cannot be read "
                                             "whole: no file was moved."));
        text << "\n" << MessageTokens().Star(outcome.keptAs).Apply(Translate("The journal lies at '*'."));
        wxString list;
        for (const wxString& path : outcome.where)
            list << "\n" << path;
        if (!list.empty())
            text << "\n" << MessageTokens().Star(list).Apply(Translate("Its files stand at:*"));
        list.clear();
        for (const wxString& path : outcome.notPutRight)
            list << "\n" << path;
        if (!list.empty())
            text << "\n" << MessageTokens().Star(list).Apply(
                                Translate("Not found under any of their names:*"));
        return text;
    }
    if (!outcome.Changed())
        return wxString();
    if (outcome.change.kind == JournalChange::Kind::PictureDeletion) {
        wxString text;
        if (!outcome.deletionFinished.empty())
            text = MessageTokens().Star(outcome.deletionFinished).Apply(
                Translate("The deletion of '*' was cut short and has been finished."));
        if (!outcome.deletionUndone.empty()) {
            text = MessageTokens().Star(outcome.deletionUndone).Apply(Translate(
                "The deletion of '*' was cut short before it was done: the picture stays, with "
                "its rows and its files in the sub-folders."));
            // After an undone deletion, the files not put right are those still under hidden
            // names, so they get a different text from files that could not be removed.
            const wxString left = FilesLeftRenamedText(outcome.notPutRight);
            return left.empty() ? text : text + "\n" + left;
        }
        wxString list;
        for (const wxString& path : outcome.notPutRight)
            list << "\n" << path;
        if (!list.empty())
            text << (text.empty() ? "" : "\n") << MessageTokens().Star(list).Apply(
                Translate("These files of the deleted picture could not be removed and stay:*"));
        return text;
    }
    wxString left;
    for (const wxString& path : outcome.leftOver)
        left << "\n" << path;
    if (!left.empty())
        left = MessageTokens().Star(left).Apply(Translate(
            "A deleted folder could not be removed from the disk; delete what is left of it:*"));
    // When folders left over are all there is to tell, their text stands alone, without a sentence
    // counting 0 names completed and 0 given back.
    if (outcome.finished == 0 && outcome.undone == 0 && outcome.notPutRight.empty())
        return left;
    wxString text = MessageTokens()
                        .X(outcome.finished)
                        .Y(outcome.undone)
                        .Apply(Translate("A change of names was cut short and has been put right: "
                                         "x? new names completed, y? former names given back."));
    if (!outcome.notPutRight.empty()) {
        wxString list;
        for (const wxString& path : outcome.notPutRight)
            list << "\n" << path;
        text << "\n" << MessageTokens().Star(list).Apply(
                            Translate("These could not be put right and keep the names they have now:*"));
    }
    if (!left.empty())
        text << "\n" << left;
    return text;
}

// Set it before recovery runs: without a keeper, the mode of a settled caption switch is stored
// nowhere.
void SetCaptionModeKeeper(std::function<bool(bool prefixMode)> keeper)
{
    ModeKeeper() = std::move(keeper);
}

// True when no keeper is set, so that recovery can still finish and remove its journal; otherwise
// the keeper's own answer.
bool KeepCaptionMode(bool prefixMode)
{
    return !ModeKeeper() || ModeKeeper()(prefixMode);
}

// Returns an empty text when a journal can be written. An ordinary file at the path is no problem
// here, being a journal for recovery to deal with; a folder, a link or anything else is.
wxString JournalPathProblem(const wxString& databaseFile)
{
    const wxString path = ChangeJournalPath(databaseFile);
    PathStatus status;
    if (StatusOf(path, status)) {
        const char* text =
            status.kind == FileKind::File ? nullptr
            : status.kind == FileKind::Folder
                ? "A folder stands where the journal of the changes must be written: '*'.\n\n"
                  "No picture of this master folder can be renamed or numbered until it is "
                  "moved elsewhere or removed."
            : status.kind == FileKind::Link
                ? "A link stands where the journal of the changes must be written: '*'.\n\n"
                  "No picture of this master folder can be renamed or numbered until it is "
                  "removed."
                : "Something other than a file stands where the journal of the changes must "
                  "be written: '*'.\n\nNo picture of this master folder can be renamed or "
                  "numbered until it is removed.";
        return text ? MessageTokens().Star(path).Apply(Translate(text)) : wxString();
    }
    // Nothing there: the folder must take a new file.
    const wxString writing = JournalWritingPath(path);
    if (IsRegularFile(writing))
        RemoveFile(writing);
    int error = 0;
    // Tries the folder by making the side file that Write would make, then removes it again, so
    // the answer comes from the file system itself and not from reading permissions.
    const int fd = CreateNewFile(writing, 0600, &error);
    if (fd >= 0) {
        FinishNewFile(fd, false);
        RemoveFile(writing);
        return wxString();
    }
    return MessageTokens()
        .Star(path)
        .X(wxString::FromUTF8(strerror(error)))
        .Apply(Translate("The journal of the changes cannot be written at '*' (x?).\n\nNo "
                         "picture of this master folder can be renamed or numbered until its "
                         "folder takes new files."));
}

// The third hidden name beside the database. "/m/x.db" gives "/m/.x.db-made".
wxString MadeRecordPath(const wxString& databaseFile)
{
    const int slash = databaseFile.Find('/', true);
    return databaseFile.Left(slash + 1) + "." + databaseFile.Mid(slash + 1) + "-made";
}

// Has to be called before the folders are made, since only those still missing are recorded. The
// record is flushed, so that it is on the disk before the folders are. True when nothing is
// missing.
bool NoteFoldersToBeMade(wxSQLite3Database& db, const wxString& masterFolder,
                         const wxString& folder)
{
    const wxString file = DatabaseFileOf(db);
    if (file.empty())
        return false;
    std::vector<wxString> missing;
    // Climbs from the wanted folder until a level exists or the master folder is reached. With
    // "/m/a" present, "/m/a/b/c" records "/m/a/b" and then "/m/a/b/c", as each parent is put in
    // front.
    for (wxString level = StripTrailingSeparator(folder);
         IsPathInside(level, masterFolder) && !IsSameEntry(level, masterFolder) &&
         !PathExists(level);
         level = StripTrailingSeparator(ParentFolder(level)))
        missing.insert(missing.begin(), level);
    return AppendMade(MadeRecordPath(file), MadeFolder, missing, true);
}

void NoteTemporariesIn(wxSQLite3Database& db, const wxString& masterFolder)
{
    const wxString file = DatabaseFileOf(db);
    if (file.empty()) {
        // Drops the recorder of a database used before, so that its record gets no more lines.
        SetTemporaryRecorder({});
        return;
    }
    // Keeps copies of both paths and no reference to the database, so it stays usable after that
    // is closed. The master folder ends in a separator, so that "/m" does not match "/mx/file". A
    // note that cannot be written is ignored and does not disturb the writing of the temporary
    // file.
    SetTemporaryRecorder([record = MadeRecordPath(file),
                          master = EnsureTrailingSeparator(masterFolder)](const wxString& path) {
        // Written whole by one call: lines of two writers never mix.
        if (path.StartsWith(master) && IsPathInside(path, master))
            AppendMade(record, MadeTemporary, {path}, false);
    });
}

// Run it after recovery: while a journal stands, files of the unfinished change may still be
// needed where they are, so nothing is cleared. The record is deleted at the end, unless the
// database failed.
MadeLeftovers ClearMadeLeftovers(wxSQLite3Database& db, const wxString& masterFolder)
{
    MadeLeftovers outcome;
    const wxString file = DatabaseFileOf(db);
    if (file.empty() || FolderLock::HeldElsewhere(MasterFolderLockPath(file)) ||
        PathExists(ChangeJournalPath(file)))
        return outcome;
    const wxString recordPath = MadeRecordPath(file);
    std::string text;
    if (!IsRegularFile(recordPath) ||
        !ReadFileBytes(recordPath, text, nullptr, std::numeric_limits<size_t>::max()))
        return outcome;
    // Sets, because the same path may have been recorded more than once.
    std::set<wxString> temporaries;
    std::set<wxString> folders;
    std::vector<wxString> f;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        // A line a kill cut short names nothing whole.
        if (end == std::string::npos)
            break;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Lines that cannot be split, paths outside the master folder and the master folder itself
        // are passed over, so a wrong line cannot lead to a removal elsewhere.
        if (!SplitFields(line + '\t', f) || f.size() != 2 || !IsPathInside(f[1], masterFolder) ||
            IsSameEntry(f[1], masterFolder))
            continue;
        if (f[0] == MadeTemporary)
            temporaries.insert(f[1]);
        else if (f[0] == MadeFolder)
            folders.insert(StripTrailingSeparator(f[1]));
    }
    for (const wxString& path : temporaries) {
        // Names the one recorded file, so other temporary files in the same folder are left to
        // their own writers.
        const LeftoverTemporaries cleared = ClearLeftoverTemporaries(ParentFolder(path), {PathLeaf(path)});
        if (!cleared.removed.empty())
            outcome.removed.push_back(path);
    }
    // The deepest first: a folder made inside another made one empties it.
    std::vector<wxString> deepestFirst(folders.begin(), folders.end());
    // A path is longer than that of any folder above it: "/m/a/b" with 6 characters comes before
    // "/m/a" with 4. The order of folders not inside each other makes no difference.
    std::sort(deepestFirst.begin(), deepestFirst.end(),
              [](const wxString& a, const wxString& b) { return a.length() > b.length(); });
    for (const wxString& folder : deepestFirst) {
        // A record is written before its folder is made, so the folder may never have come to
        // exist.
        if (!IsRealFolder(folder))
            continue;
        switch (RemoveEmptiedFolder(db, folder)) {
        case EmptiedFolderRemoval::Removed: outcome.removed.push_back(folder); break;
        case EmptiedFolderRemoval::DatabaseFailed: outcome.databaseFailed = true; break;
        // A folder that stays is not an error and does not keep the record, so it is not tried
        // again later.
        case EmptiedFolderRemoval::FolderNotRemoved: break;
        }
    }
    // Each parent is flushed once, however many of its entries were removed, and before the record
    // that names them is deleted.
    std::set<wxString> parents;
    for (const wxString& path : outcome.removed)
        parents.insert(ParentFolder(path));
    for (const wxString& parent : parents)
        SyncFolder(parent);
    // A folder whose rows stayed is tried again at the next start.
    if (!outcome.databaseFailed)
        RemoveFile(recordPath);
    return outcome;
}
