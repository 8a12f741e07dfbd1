/*
 * Finds the desktop entries that can open a given MIME type and converts their command lines to
 * and from argument vectors. FindEntriesFor walks the application folders, and ReadDesktopEntry
 * filters each file's lines for ParseDesktopEntry, which fills the entry. Two layers of escaping
 * are undone in a fixed order: the string escapes while parsing, then the Exec quoting when the
 * line is split. Splitting itself has two passes, first into words that remember what was quoted,
 * then over each word to drop the field codes, because a code counts only outside quotes.
 */
#include "platform/DesktopEntries.h"

#include "platform/DataFolders.h"
#include "platform/Paths.h"
#include "platform/TextDecoding.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <set>
#include <unistd.h>

namespace {

// Longer than any line of a real entry, translations of the name included.
constexpr size_t MaxEntryLineBytes = 65536;

bool IsFieldCodeLetter(wxUniChar c)
{
    static const wxString codes = "fFuUdDnNickvm";
    return codes.find(c) != wxString::npos;
}

// One word of an Exec line, each character marked with whether it stood inside quotes.
struct ExecWord {
    wxString text;
    // Runs parallel to `text`, one flag per character; appending through Add keeps the two the
    // same length, which RemoveFieldCodes relies on when it indexes both.
    std::vector<bool> quoted;
    bool anyQuoted = false;

    void Add(wxUniChar c, bool inQuotes)
    {
        text += c;
        quoted.push_back(inQuotes);
        anyQuoted = anyQuoted || inQuotes;
    }
};

// Removes the field codes that stand outside quotes; quoted text is literal. False when
// nothing but field codes made the word: it gives no argument at all.
bool RemoveFieldCodes(const ExecWord& word, wxString& argument)
{
    argument.clear();
    // A word that had quotes is an argument even when empty: "" passes an empty argument, while a
    // bare %f passes none.
    bool onlyCodes = !word.anyQuoted;
    const size_t length = word.text.length();
    for (size_t i = 0; i < length; ++i) {
        const wxUniChar c = word.text[i];
        // Both the percent sign and the letter must be unquoted, so "%"f stays the literal text
        // %f. A percent sign at the end of the word or before an unlisted letter is kept too: 100%
        // stays 100%.
        if (c == '%' && !word.quoted[i] && i + 1 < length && !word.quoted[i + 1]) {
            const wxUniChar next = word.text[i + 1];
            if (next == '%') {
                argument += '%';
                onlyCodes = false;
                ++i;
                continue;
            }
            if (IsFieldCodeLetter(next)) {
                // Skips the letter without touching `onlyCodes`: %f%u yields no argument, but
                // --open=%f still yields --open=.
                ++i;
                continue;
            }
        }
        argument += c;
        onlyCodes = false;
    }
    return !onlyCodes;
}

bool NeedsQuoting(const wxString& argument)
{
    static const wxString reserved = " \t\n\"'\\><~|&;$*?#()`";
    // Without quotes an empty argument would disappear from the joined line.
    if (argument.empty())
        return true;
    for (const wxUniChar c : argument) {
        if (reserved.find(c) != wxString::npos)
            return true;
    }
    return false;
}

bool IsExecutableFile(const wxString& path)
{
    // A folder also passes the X_OK test, hence the check for a regular file first.
    return wxFileName::FileExists(path) && access(path.fn_str(), X_OK) == 0;
}

std::vector<wxString> SplitFolderList(const wxString& list)
{
    std::vector<wxString> folders;
    // This mode drops empty parts, so "/a::/b" gives two folders and an empty $PATH element does
    // not stand for the current folder.
    wxStringTokenizer parts(list, ":", wxTOKEN_STRTOK);
    while (parts.HasMoreTokens())
        folders.push_back(parts.GetNextToken());
    return folders;
}

bool ListsMimeType(const DesktopEntry& entry, const wxString& mimeType)
{
    // The comparison is exact, with no wildcards and no folding of case.
    return std::find(entry.MimeTypes.begin(), entry.MimeTypes.end(), mimeType) !=
           entry.MimeTypes.end();
}

// The words of an Exec line with their quoting; false for an unterminated quote.
bool SplitExecWords(const wxString& exec, std::vector<ExecWord>& words)
{
    words.clear();
    ExecWord word;
    // Kept apart from the text being empty, since a pair of quotes starts a word that has no
    // characters.
    bool inWord = false;
    for (size_t i = 0; i < exec.length(); ++i) {
        const wxUniChar c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) {
                words.push_back(word);
                word = ExecWord();
                inWord = false;
            }
            continue;
        }
        inWord = true;
        if (c != '"') {
            word.Add(c, false);
            continue;
        }
        // An empty pair of quotes still makes an (empty) argument.
        word.anyQuoted = true;
        bool closed = false;
        // Shares the index with the outer loop and stops on the closing quote, which the outer
        // increment then steps over. The word stays open, so a"b c"d becomes the single word ab cd
        // with only the middle three characters marked as quoted.
        for (++i; i < exec.length(); ++i) {
            const wxUniChar q = exec[i];
            if (q == '"') {
                closed = true;
                break;
            }
            if (q == '\\' && i + 1 < exec.length()) {
                const wxUniChar next = exec[i + 1];
                // Before any other character the backslash is itself text: it is added below and
                // the character follows in the next round.
                if (next == '"' || next == '`' || next == '$' || next == '\\') {
                    word.Add(next, true);
                    ++i;
                    continue;
                }
            }
            word.Add(q, true);
        }
        if (!closed)
            return false;
    }
    // The last word has no blank after it to push it.
    if (inWord)
        words.push_back(word);
    return true;
}

} // namespace

wxString UnescapeDesktopValue(const wxString& value)
{
    wxString result;
    for (size_t i = 0; i < value.length(); ++i) {
        const wxUniChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept.
        if (c != '\\' || i + 1 >= value.length()) {
            result += c;
            continue;
        }
        const wxUniChar next = value[i + 1];
        switch (static_cast<wxChar>(next)) {
        case 's': result += ' '; break;
        case 'n': result += '\n'; break;
        case 't': result += '\t'; break;
        case 'r': result += '\r'; break;
        case '\\': result += '\\'; break;
        default:
            result += c;
            result += next;
            break;
        }
        // Steps over the second character of the pair so that it is not read again: two
        // backslashes followed by n become one backslash and an n, not a line feed.
        ++i;
    }
    return result;
}

bool SplitExecLine(const wxString& exec, std::vector<wxString>& arguments)
{
    arguments.clear();
    std::vector<ExecWord> words;
    if (!SplitExecWords(exec, words))
        return false;
    for (const ExecWord& each : words) {
        wxString argument;
        if (RemoveFieldCodes(each, argument))
            arguments.push_back(argument);
    }
    return true;
}

bool SplitExecLineWithFiles(const wxString& exec, const std::vector<wxString>& paths,
                            const std::vector<wxString>& urls, std::vector<wxString>& arguments,
                            bool& filesPassed)
{
    arguments.clear();
    filesPassed = false;
    std::vector<ExecWord> words;
    if (!SplitExecWords(exec, words))
        return false;
    for (const ExecWord& each : words) {
        // A word with any quotes gets an empty code and so is never replaced by files; its text
        // goes through RemoveFieldCodes instead.
        const wxString code = each.anyQuoted ? wxString() : each.text;
        const std::vector<wxString>* files = nullptr;
        // Only a whole word is replaced: --file=%F falls through and becomes --file=. With two
        // paths %f falls through as well and is dropped, leaving `filesPassed` unchanged.
        if (code == "%F" || (code == "%f" && paths.size() == 1))
            files = &paths;
        else if (code == "%U" || (code == "%u" && urls.size() == 1))
            files = &urls;
        if (files) {
            arguments.insert(arguments.end(), files->begin(), files->end());
            // An empty list removes the code's word without counting as files passed.
            filesPassed = filesPassed || !files->empty();
            continue;
        }
        wxString argument;
        if (RemoveFieldCodes(each, argument))
            arguments.push_back(argument);
    }
    return true;
}

wxString JoinExecLine(const std::vector<wxString>& arguments)
{
    wxString line;
    for (const wxString& argument : arguments) {
        // An empty line can only mean the first argument, because even an empty argument writes a
        // pair of quotes.
        if (!line.empty())
            line += ' ';
        if (!NeedsQuoting(argument) && argument.find('%') == wxString::npos) {
            line += argument;
            continue;
        }
        // Percent signs are doubled only outside quotes, where the splitter turns %% back into
        // one. Inside quotes they are literal and doubling would change the argument: 100% is
        // written 100%%, but 50% off is written "50% off".
        if (!NeedsQuoting(argument)) {
            wxString doubled = argument;
            doubled.Replace("%", "%%");
            line += doubled;
            continue;
        }
        line += '"';
        for (const wxUniChar c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::vector<wxString> ApplicationFolders()
{
    std::vector<wxString> folders;
    wxString home = GetEnvironmentText("XDG_DATA_HOME");
    if (home.empty()) {
        const wxString user = GetEnvironmentText("HOME");
        // With neither variable set the user's folder is left out and only the system folders are
        // searched.
        if (!user.empty())
            home = JoinPath(user, ".local/share");
    }
    if (!home.empty())
        folders.push_back(EnsureTrailingSeparator(JoinPath(home, "applications")));
    wxString dirs = GetEnvironmentText("XDG_DATA_DIRS");
    if (dirs.empty())
        dirs = "/usr/local/share:/usr/share";
    for (const wxString& dir : SplitFolderList(dirs))
        folders.push_back(EnsureTrailingSeparator(JoinPath(dir, "applications")));
    return folders;
}

bool ReadDesktopEntry(const wxString& path, DesktopEntry& entry)
{
    // Entries are UTF-8: a line that is not, or that is too long to be a key, is passed over,
    // as are empty lines and comments.
    std::vector<wxString> lines;
    const auto take = [&lines](const std::string& line, bool cut) {
        if (!cut && !line.empty() && line[0] != '#' && IsStrictUtf8(line.data(), line.size()))
            lines.push_back(wxString::FromUTF8(line.data(), line.size()));
    };
    if (!ReadTextFileLines(path, MaxEntryLineBytes, take))
        return false;
    const bool found = ParseDesktopEntry(lines, entry);
    // Set after parsing, because ParseDesktopEntry begins by resetting the whole entry.
    entry.Path = path;
    entry.FileName = wxFileName(path).GetFullName();
    return found;
}

bool ParseDesktopEntry(const std::vector<wxString>& lines, DesktopEntry& entry)
{
    entry = DesktopEntry();
    bool inGroup = false;
    bool found = false;
    for (const wxString& line : lines) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Any other group header switches reading off, so the Name and Exec of an action group
            // further down do not overwrite those of the entry itself.
            inGroup = line.Strip(wxString::both) == "[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        // Splits at the first equals sign, so later ones, as in Exec=app --mode=view, remain in
        // the value.
        const size_t equals = line.find('=');
        if (equals == wxString::npos)
            continue;
        // Keys are compared whole: a translated name such as Name[de] matches nothing and is
        // ignored.
        const wxString key = line.Left(equals).Strip(wxString::both);
        // Blanks are stripped before unescaping, so a leading space written as \s survives.
        const wxString value = UnescapeDesktopValue(line.Mid(equals + 1).Strip(wxString::leading));
        if (key == "Type")
            entry.Type = value;
        else if (key == "Name")
            entry.Name = value;
        else if (key == "Exec")
            entry.Exec = value;
        else if (key == "TryExec")
            entry.TryExec = value;
        else if (key == "Hidden")
            entry.Hidden = value == "true";
        else if (key == "MimeType") {
            // Empty parts are dropped, so the usual closing semicolon adds no type. A repeated
            // MimeType line adds to the list, whereas a repeated Exec or Name replaces the earlier
            // value.
            wxStringTokenizer types(value, ";", wxTOKEN_STRTOK);
            while (types.HasMoreTokens())
                entry.MimeTypes.push_back(types.GetNextToken().Strip(wxString::both));
        }
    }
    return found;
}

bool ProgramCanRun(const wxString& program)
{
    if (program.empty())
        return false;
    if (program.StartsWith("/"))
        return IsExecutableFile(program);
    // A relative path with a slash is refused rather than resolved against the current folder or
    // $PATH.
    if (program.find('/') != wxString::npos)
        return false;
    for (const wxString& folder : SplitFolderList(GetEnvironmentText("PATH"))) {
        if (IsExecutableFile(JoinPath(folder, program)))
            return true;
    }
    return false;
}

std::vector<DesktopEntry> FindEntriesFor(const wxString& mimeType)
{
    std::vector<DesktopEntry> entries;
    std::set<wxString> seen;
    // Silences the toolkit's log messages until the function returns, so a folder that cannot be
    // opened is skipped quietly.
    wxLogNull quiet;
    for (const wxString& folder : ApplicationFolders()) {
        if (!wxDir::Exists(folder))
            continue;
        wxDir dir(folder);
        if (!dir.IsOpened())
            continue;
        std::vector<wxString> names;
        wxString name;
        for (bool more = dir.GetFirst(&name, "*.desktop", wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            names.push_back(name);
        // The directory gives names in no particular order; sorting makes the result repeatable.
        std::sort(names.begin(), names.end());
        for (const wxString& fileName : names) {
            // The name is claimed before the file is read or filtered. A hidden entry in the
            // user's folder therefore still masks the system entry of the same name; claiming it
            // after the filters would bring that one back.
            if (!seen.insert(fileName).second)
                continue;
            DesktopEntry entry;
            if (!ReadDesktopEntry(folder + fileName, entry) || entry.Hidden)
                continue;
            // An entry without a Type is accepted.
            if (!entry.Type.empty() && entry.Type != "Application")
                continue;
            if (!ListsMimeType(entry, mimeType))
                continue;
            if (!entry.TryExec.empty() && !ProgramCanRun(entry.TryExec))
                continue;
            std::vector<wxString> arguments;
            // An Exec of just %U splits without error but leaves no arguments, and one starting
            // with "" has an empty program name; neither can be started.
            if (!SplitExecLine(entry.Exec, arguments) || arguments.empty() ||
                arguments[0].empty())
                continue;
            entries.push_back(entry);
        }
    }
    return entries;
}
