// The desktop's application entries (".desktop" files) and their command lines: where the
// installed programs are found, which of them handle a kind of link, and how their Exec
// lines become argument vectors.
#pragma once

#include <wx/string.h>

#include <vector>

struct DesktopEntry {
    wxString FileName; // "org.mozilla.Thunderbird.desktop"
    wxString Path;
    wxString Type;
    wxString Name;
    wxString Exec; // its string escapes already undone
    wxString TryExec;
    std::vector<wxString> MimeTypes;
    bool Hidden = false;
};

// The value of a desktop entry's string key with its escapes "\s", "\n", "\t", "\r" and "\\"
// undone; any other backslash stays as it is.
wxString UnescapeDesktopValue(const wxString& value);

// Splits an Exec value into arguments by the Desktop Entry quoting rules: blanks separate,
// double quotes enclose text in which a backslash escapes '"', '`', '$' and '\'; quoted and
// unquoted parts side by side make one argument. Quoted text is literal. Outside quotes the
// field codes (%f %F %u %U %d %D %n %N %i %c %k %v %m) are removed wherever they stand in a
// word ("a\"b\"%f" gives "ab"), an argument made of field codes alone with them, and "%%"
// stands for "%". False, with nothing in `arguments`, for an unterminated quote.
bool SplitExecLine(const wxString& exec, std::vector<wxString>& arguments);

// The same, with the files handed to the program where the line's field codes take them: an
// unquoted argument "%F" becomes `paths` and "%U" becomes `urls`, one argument each; "%f" and
// "%u", which take a single file, do so only when there is exactly one. `filesPassed` tells
// whether any file went in.
bool SplitExecLineWithFiles(const wxString& exec, const std::vector<wxString>& paths,
                            const std::vector<wxString>& urls, std::vector<wxString>& arguments,
                            bool& filesPassed);

// The command line that SplitExecLine splits back into exactly these arguments.
wxString JoinExecLine(const std::vector<wxString>& arguments);

// The "applications" folders searched, in order: $XDG_DATA_HOME (~/.local/share when unset),
// then each of $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset).
std::vector<wxString> ApplicationFolders();

// Reads the "[Desktop Entry]" group of a file, UTF-8 with or without a byte-order mark, any line
// ends. Lines that are not strictly UTF-8, or longer than any real entry's line, are passed
// over. False when it cannot be read or has no such group.
bool ReadDesktopEntry(const wxString& path, DesktopEntry& entry);

// The same from the file's lines; FileName and Path stay empty.
bool ParseDesktopEntry(const std::vector<wxString>& lines, DesktopEntry& entry);

// True when the program can be run: an absolute path to an executable file, or a name found
// as an executable file in one of the $PATH folders.
bool ProgramCanRun(const wxString& program);

// The entries of the applications folders that list `mimeType`, in folder order and then
// file-name order. The first file of a given name wins, also over later folders; hidden
// entries, entries that are no applications, entries whose TryExec program is missing and
// entries without a usable command are left out.
std::vector<DesktopEntry> FindEntriesFor(const wxString& mimeType);
