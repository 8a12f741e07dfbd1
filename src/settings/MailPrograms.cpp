/*
 * Finds the desktop's mail programs and builds the argument vector that starts the chosen one with
 * the prepared pictures. The command text is the key throughout: it picks the display name, the
 * way the files are passed and the desktop entry whose Exec line is used. MailStartFor brings
 * these together, trying the Thunderbird family first, then the desktop's default, then the rest.
 * An empty argument vector is the sign that nothing can be started.
 */
#include "settings/MailPrograms.h"

#include "base/FileType.h"
#include "base/PictureNames.h"
#include "base/SettingsFile.h"
#include "base/UserMessage.h"
#include "platform/DesktopEntries.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <wx/filename.h>

#include <algorithm>

std::vector<MailProgram> FindMailPrograms()
{
    std::vector<MailProgram> programs;
    for (const DesktopEntry& entry : FindEntriesFor("x-scheme-handler/mailto")) {
        std::vector<wxString> arguments;
        SplitExecLine(entry.Exec, arguments);
        MailProgram program;
        // An entry without a Name is shown by its file's name, without folder and extension.
        program.Name = entry.Name.empty() ? wxFileName(entry.FileName).GetName() : entry.Name;
        program.Command = JoinExecLine(arguments);
        // Kept beside Command because MailStartFor needs the field codes to know where the files
        // go.
        program.Exec = entry.Exec;
        programs.push_back(program);
    }
    return programs;
}

std::vector<MailProgram> OfferedMailPrograms()
{
    std::vector<MailProgram> programs = FindMailPrograms();
    // Without any mail program the desktop has no default to hand the files to.
    if (!programs.empty() && ProgramCanRun("xdg-email")) {
        MailProgram desktopDefault;
        desktopDefault.Name = Translate("Default email application of the desktop");
        desktopDefault.Command = "xdg-email";
        desktopDefault.Exec = desktopDefault.Command;
        programs.insert(programs.begin(), desktopDefault);
    }
    return programs;
}

bool IsDesktopDefaultMail(const wxString& command)
{
    std::vector<wxString> arguments;
    // A command with further arguments does not count: "/usr/bin/xdg-email" matches, "xdg-email
    // --utf8" does not.
    return SplitExecLine(command, arguments) && arguments.size() == 1 &&
           PathLeaf(arguments[0]) == "xdg-email";
}

wxString MailProgramNameOf(const wxString& command, const std::vector<MailProgram>& programs)
{
    // Commands are compared as exact text and the first match wins, so a changed space or quote
    // falls through to EmailClientNameOf.
    for (const MailProgram& program : programs)
        if (program.Command == command)
            return program.Name;
    return EmailClientNameOf(command);
}

wxString MailProgramDisplayName(const wxString& path)
{
    wxString name = wxFileName(path).GetName();
    // An empty name has no first character to replace.
    if (!name.empty())
        name[0] = wxString(name[0]).Upper()[0];
    return name;
}

namespace {

// Works on UTF-8 bytes, not characters, so one letter can give several escapes: "é" becomes
// "%C3%A9". The predicate decides which bytes are escaped.
template <typename Escaped> wxString EncodedFileUrl(const wxString& absolutePath, Escaped escaped)
{
    wxString url = "file://";
    const wxScopedCharBuffer bytes = absolutePath.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i) {
        // Made unsigned because a plain char may be negative, and then the test for 0x7F and above
        // would miss non-ASCII bytes.
        const unsigned char b = static_cast<unsigned char>(bytes.data()[i]);
        if (escaped(b))
            url += wxString::Format("%%%02X", b);
        else
            url += static_cast<char>(b);
    }
    return url;
}

} // namespace

wxString FileUrlOf(const wxString& absolutePath)
{
    return EncodedFileUrl(absolutePath, [](unsigned char b) {
        return b == '%' || b == ',' || b == '\'' || b < 0x20 || b >= 0x7F;
    });
}

wxString EscapedFileUrlOf(const wxString& absolutePath)
{
    return EncodedFileUrl(absolutePath, [](unsigned char b) {
        const bool kept = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                          (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                          b == '~' || b == '/';
        return !kept;
    });
}

bool IsThunderbirdFamily(const wxString& command)
{
    const wxString lower = command.Lower();
    return lower.Contains("thunderbird") || lower.Contains("icedove") ||
           lower.Contains("betterbird");
}

std::vector<wxString> ComposeArguments(const wxString& command,
                                       const std::vector<wxString>& attachments)
{
    std::vector<wxString> arguments;
    if (attachments.empty() || !SplitExecLine(command, arguments) || arguments.empty())
        return {};
    // The search starts after the program itself, which the check for empty arguments makes
    // possible. "thunderbird -P home -mail x" keeps "thunderbird -P home"; without such an option
    // the erase removes nothing.
    const auto mail = std::find_if(arguments.begin() + 1, arguments.end(),
                                   [](const wxString& a) { return a.StartsWith("-mail"); });
    arguments.erase(mail, arguments.end());
    wxString list;
    for (const wxString& path : attachments) {
        if (!list.empty())
            list += ',';
        list += FileUrlOf(path);
    }
    arguments.push_back("-compose");
    // The quotes are part of this single argument; no shell is there to strip them.
    arguments.push_back("attachment='" + list + "'");
    return arguments;
}

std::vector<wxString> XdgEmailArguments(const wxString& command,
                                        const std::vector<wxString>& attachments)
{
    std::vector<wxString> arguments;
    if (attachments.empty() || !SplitExecLine(command, arguments) || arguments.empty())
        return {};
    for (const wxString& path : attachments) {
        arguments.push_back("--attach");
        arguments.push_back(path);
    }
    return arguments;
}

MailStart MailStartFor(const wxString& command, const std::vector<MailProgram>& programs,
                       const std::vector<wxString>& attachments)
{
    MailStart start;
    // Tested first, and returns with ConfirmAndWait still false.
    if (IsThunderbirdFamily(command)) {
        start.Arguments = ComposeArguments(command, attachments);
        start.Attached = !start.Arguments.empty();
        return start;
    }
    start.ConfirmAndWait = true;
    if (IsDesktopDefaultMail(command)) {
        start.Arguments = XdgEmailArguments(command, attachments);
        start.Attached = !start.Arguments.empty();
        return start;
    }
    // The bare command serves when no entry with an Exec line matches, as for a program chosen by
    // file.
    wxString exec = command;
    for (const MailProgram& program : programs) {
        if (program.Command == command && !program.Exec.empty()) {
            exec = program.Exec;
            break;
        }
    }
    std::vector<wxString> urls;
    // Built in the order of the attachments, so both lists passed below name the same file at the
    // same index.
    for (const wxString& path : attachments)
        urls.push_back(EscapedFileUrlOf(path));
    // Drops whatever was built before the split failed, since callers take an empty vector as
    // failure.
    if (!SplitExecLineWithFiles(exec, attachments, urls, start.Arguments, start.Attached))
        start.Arguments.clear();
    return start;
}

std::vector<wxString> PreparedEmailPictures(const wxString& emailFolder,
                                            const std::set<wxString>& pictureNames)
{
    std::vector<wxString> pictures;
    std::vector<DirectoryEntry> entries;
    // A folder that cannot be listed gives the same empty result as one without copies.
    if (!ListDirectory(emailFolder, entries))
        return pictures;
    for (const DirectoryEntry& entry : entries) {
        // The extension is compared without regard to case, but the name must match exactly:
        // "Lake.jpg" belongs to "Lake", not to "lake".
        if (!entry.isFolder && HasExtensionNoCase(entry.name, MainPictureType) &&
            pictureNames.count(NameWithoutExtension(entry.name)) > 0)
            pictures.push_back(JoinPath(emailFolder, entry.name));
    }
    return pictures;
}
