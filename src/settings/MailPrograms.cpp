#include "settings/MailPrograms.h"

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
        program.Name = entry.Name.empty() ? wxFileName(entry.FileName).GetName() : entry.Name;
        program.Command = JoinExecLine(arguments);
        programs.push_back(program);
    }
    return programs;
}

wxString MailProgramDisplayName(const wxString& path)
{
    wxString name = wxFileName(path).GetName();
    if (!name.empty())
        name[0] = wxString(name[0]).Upper()[0];
    return name;
}

wxString FileUrlOf(const wxString& absolutePath)
{
    wxString url = "file://";
    const wxScopedCharBuffer bytes = absolutePath.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes.data()[i]);
        if (b == '%' || b == ',' || b == '\'' || b < 0x20 || b >= 0x7F)
            url += wxString::Format("%%%02X", b);
        else
            url += static_cast<char>(b);
    }
    return url;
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
    arguments.push_back("attachment='" + list + "'");
    return arguments;
}

std::vector<wxString> XdgEmailArguments(const std::vector<wxString>& attachments)
{
    if (attachments.empty())
        return {};
    std::vector<wxString> arguments{"xdg-email"};
    for (const wxString& path : attachments) {
        arguments.push_back("--attach");
        arguments.push_back(path);
    }
    return arguments;
}

std::vector<wxString> PreparedEmailPictures(const wxString& emailFolder)
{
    std::vector<wxString> pictures;
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(emailFolder, entries))
        return pictures;
    for (const DirectoryEntry& entry : entries) {
        if (!entry.isFolder && HasExtensionNoCase(entry.name, "JPG"))
            pictures.push_back(JoinPath(emailFolder, entry.name));
    }
    return pictures;
}
