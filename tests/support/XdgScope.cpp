/*
 * The constructor saves three environment variables and points them at the temporary folders,
 * which Entry and Program then fill; the destructor puts the old values back. The environment
 * belongs to the whole process, so scopes that overlap must end in reverse order.
 */
#include "support/XdgScope.h"

#include <wx/utils.h>

#include <sys/stat.h>

namespace {

wxString WithoutTrailingSeparator(const wxString& path)
{
    return path.EndsWith("/") ? path.Left(path.length() - 1) : path;
}

} // namespace

XdgScope::XdgScope()
{
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "PATH"}) {
        wxString value;
        // An unset variable is kept as nullopt, apart from one set to an empty text, so that the
        // destructor can unset it again.
        saved_.push_back(
            {name, wxGetEnv(name, &value) ? std::optional<wxString>(value) : std::nullopt});
    }
    MakeFolders(home / "applications/");
    MakeFolders(first / "applications/");
    MakeFolders(second / "applications/");
    wxSetEnv("XDG_DATA_HOME", WithoutTrailingSeparator(home.Path()));
    wxSetEnv("XDG_DATA_DIRS", WithoutTrailingSeparator(first.Path()) + ":" +
                                  WithoutTrailingSeparator(second.Path()));
    // The shell the stand-in programs need stays reachable.
    wxSetEnv("PATH", WithoutTrailingSeparator(bin.Path()) + ":/usr/bin:/bin");
}

XdgScope::~XdgScope()
{
    for (const auto& [name, value] : saved_) {
        if (value)
            wxSetEnv(name, *value);
        else
            wxUnsetEnv(name);
    }
}

bool XdgScope::Entry(const TempDir& dir, const wxString& file, const std::string& body)
{
    return WriteTextFile(dir / ("applications/" + file), body);
}

wxString XdgScope::Program(const wxString& name, const std::string& script)
{
    const wxString path = bin / name;
    WriteTextFile(path, script);
    // Without the execute permission a search through PATH would not accept the file as a program.
    chmod(path.fn_str(), 0755);
    return path;
}

std::string MailEntry(const std::string& name, const std::string& exec, const std::string& extra)
{
    // `extra` follows a line break, so further keys land in the same group.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
           "\nMimeType=text/html;x-scheme-handler/mailto;\n" + extra;
}
