#include "filechanges/ChangeJournal.h"

#include "base/UserMessage.h"
#include "filechanges/FileRenameBatch.h"
#include "platform/FaultPoint.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"

#include <wx/wxsqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char Heading[] = "Vardelo change journal 1";
const char Ending[] = "end";

wxString FolderOf(const wxString& path)
{
    const int slash = path.Find('/', true);
    return slash == wxNOT_FOUND ? wxString(".") : slash == 0 ? wxString("/") : path.Left(slash);
}

bool SyncFolder(const wxString& folder)
{
    const int fd = open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    Descriptor d(fd);
    return fsync(fd) == 0 && d.Close();
}

unsigned long long InodeOf(const wxString& path)
{
    struct stat st {};
    return lstat(path.fn_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

// Fields are tab-separated, one entry a line: tabs, line ends and backslashes in names are
// written as escapes.
void AppendField(std::string& out, const wxString& field)
{
    const wxScopedCharBuffer utf8 = field.utf8_str();
    for (const char* c = utf8.data(); *c; ++c) {
        switch (*c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += *c;
        }
    }
    out += '\t';
}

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

const char* TableName(JournalRows::Table table)
{
    switch (table) {
    case JournalRows::Table::Files: return "Files";
    case JournalRows::Table::Folders: return "Folders";
    case JournalRows::Table::FolderFiles: return "FolderFiles";
    case JournalRows::Table::FileFolder: return "FileFolder";
    case JournalRows::Table::None: break;
    }
    return "-";
}

enum class RowState { Unknown, Old, New };

RowState ReadRowState(wxSQLite3Database& db, const JournalRows& rows)
{
    if (rows.table == JournalRows::Table::None || rows.ids.empty() || rows.oldValue == rows.newValue)
        return RowState::Unknown;
    if (rows.table == JournalRows::Table::FolderFiles) {
        wxSQLite3Statement query =
            db.PrepareStatement("SELECT COUNT(*) FROM Files WHERE FolderIndex = ? AND FileName = ?");
        query.Bind(1, wxLongLong(rows.ids.front()));
        query.Bind(2, rows.newValue);
        wxSQLite3ResultSet result = query.ExecuteQuery();
        return result.NextRow() && result.GetInt(0) > 0 ? RowState::New : RowState::Old;
    }
    wxSQLite3Statement query = db.PrepareStatement(
        rows.table == JournalRows::Table::Files        ? "SELECT FileName FROM Files WHERE id = ?"
        : rows.table == JournalRows::Table::FileFolder ? "SELECT FolderIndex FROM Files WHERE id = ?"
                                                       : "SELECT FolderName FROM Folders WHERE FolderIndex = ?");
    int olds = 0, news = 0, others = 0;
    for (long long id : rows.ids) {
        query.Bind(1, wxLongLong(id));
        wxSQLite3ResultSet result = query.ExecuteQuery();
        if (result.NextRow()) {
            const wxString value = result.GetAsString(0);
            if (value == rows.newValue)
                ++news;
            else if (value == rows.oldValue)
                ++olds;
            else
                ++others;
        }
        result.Finalize();
        query.Reset();
    }
    if (others > 0 || (news > 0 && olds > 0))
        return RowState::Unknown;
    return news > 0 ? RowState::New : olds > 0 ? RowState::Old : RowState::Unknown;
}

} // namespace

wxString ChangeJournalPath(const wxString& databaseFile)
{
    const int slash = databaseFile.Find('/', true);
    return databaseFile.Left(slash + 1) + "." + databaseFile.Mid(slash + 1) + "-changes";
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

bool ChangeJournal::Write(int* error)
{
    std::string text = Heading;
    text += '\n';
    for (JournalEntry& e : entries_) {
        e.inode = InodeOf(e.from);
        AppendField(text, e.from);
        AppendField(text, e.to);
        AppendField(text, e.temporary);
        AppendField(text, wxString::Format("%llu", e.inode));
        AppendField(text, TableName(e.rows.table));
        AppendField(text, e.rows.oldValue);
        AppendField(text, e.rows.newValue);
        wxString ids;
        for (long long id : e.rows.ids)
            ids << (ids.empty() ? "" : ",") << wxString::Format("%lld", id);
        AppendField(text, ids);
        text.back() = '\n';
    }
    text += Ending;
    text += '\n';

    const int fd = open(path_.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    Descriptor file(fd);
    bool ok = WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    const int failure = ok ? 0 : errno;
    ok = file.Close() && ok;
    if (ok)
        ok = SyncFolder(FolderOf(path_));
    if (!ok) {
        if (error)
            *error = failure ? failure : errno;
        unlink(path_.fn_str());
        return false;
    }
    written_ = true;
    return true;
}

bool ChangeJournal::SyncFolders() const
{
    std::set<wxString> folders;
    for (const JournalEntry& e : entries_) {
        folders.insert(FolderOf(e.from));
        folders.insert(FolderOf(e.to));
    }
    bool all = true;
    for (const wxString& folder : folders)
        all = SyncFolder(folder) && all;
    return all;
}

void ChangeJournal::Remove()
{
    if (!written_)
        return;
    written_ = false;
    // Not flushed: a journal that comes back after a power cut finds every file where its
    // rows want it.
    unlink(path_.fn_str());
}

bool ChangeJournal::Read()
{
    entries_.clear();
    const int fd = open(path_.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    Descriptor file(fd);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    written_ = true;
    size_t start = 0;
    std::vector<std::string> lines;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return false; // cut short while written
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines.front() != Heading || lines.back() != Ending)
        return false;
    std::vector<wxString> f;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        if (!SplitFields(lines[i] + '\t', f) || f.size() != 8)
            return false;
        JournalEntry e{f[0], f[1], f[2], {}, 0};
        if (!f[3].ToULongLong(&e.inode))
            return false;
        e.rows.table = f[4] == "Files"         ? JournalRows::Table::Files
                       : f[4] == "Folders"     ? JournalRows::Table::Folders
                       : f[4] == "FolderFiles" ? JournalRows::Table::FolderFiles
                       : f[4] == "FileFolder"  ? JournalRows::Table::FileFolder
                                               : JournalRows::Table::None;
        e.rows.oldValue = f[5];
        e.rows.newValue = f[6];
        if (!f[7].empty()) {
            for (const wxString& id : wxSplit(f[7], ',', 0)) {
                long long value = 0;
                if (!id.ToLongLong(&value))
                    return false;
                e.rows.ids.push_back(value);
            }
        }
        entries_.push_back(std::move(e));
    }
    return true;
}

RecoveryOutcome RecoverInterruptedChange(wxSQLite3Database& db)
{
    RecoveryOutcome outcome;
    const wxString path = ChangeJournalPath(db);
    struct stat st {};
    if (path.empty() || lstat(path.fn_str(), &st) != 0)
        return outcome;
    ChangeJournal journal(path);
    if (!journal.Read()) {
        // Cut short while it was written: not one file had moved yet.
        journal.Remove();
        return outcome;
    }
    outcome.found = true;
    const std::vector<JournalEntry>& entries = journal.Entries();

    std::vector<RowState> states;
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
        const bool toNew = states[i] == RowState::New || (states[i] == RowState::Unknown && committed);
        const wxString& wanted = toNew ? e.to : e.from;
        wxString found;
        for (const wxString* candidate : {&e.from, &e.temporary, &e.to}) {
            if (!candidate->empty() && InodeOf(*candidate) == e.inode) {
                found = *candidate;
                break;
            }
        }
        if (found.empty()) {
            outcome.notPutRight.push_back(e.from);
            continue;
        }
        if (found == wanted)
            continue;
        moves.Add({found, wanted, found == e.temporary ? wxString() : e.temporary, true});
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
    if (!entries.empty())
        journal.SyncFolders();
    FaultPoint("recovery.done");
    journal.Remove();
    return outcome;
}

wxString RecoveryText(const RecoveryOutcome& outcome)
{
    if (!outcome.Changed())
        return wxString();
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
    return text;
}

RecoveryOutcome RecoverInterruptedChangeAndTell(wxSQLite3Database& db)
{
    const RecoveryOutcome outcome = RecoverInterruptedChange(db);
    const wxString text = RecoveryText(outcome);
    if (!text.empty())
        ShowTranslatedMessage(text);
    return outcome;
}
