/*
 * Resolves the data and resources folders by trying sources in a fixed order and taking the first
 * that applies, environment variables ahead of computed paths. Nothing is cached, so a changed
 * variable takes effect at the next call.
 */
#include "platform/DataFolders.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

wxString GetEnvironmentText(const wxString& name)
{
    wxString value;
    if (!wxGetEnv(name, &value))
        return wxString();
    return value;
}

wxString GetDataFolder()
{
    const wxString explicitDir = GetEnvironmentText("VARDELO_DATA_DIR");
    if (!explicitDir.empty())
        return EnsureTrailingSeparator(explicitDir);
    wxString base = GetEnvironmentText("XDG_DATA_HOME");
    if (base.empty())
        base = JoinPath(JoinPath(wxGetHomeDir(), ".local"), "share");
    return EnsureTrailingSeparator(JoinPath(base, "VardeloData"));
}

wxString GetResourcesFolder()
{
    const wxString explicitDir = GetEnvironmentText("VARDELO_RESOURCES_DIR");
    if (!explicitDir.empty())
        return EnsureTrailingSeparator(explicitDir);
    const wxString installed = wxStandardPaths::Get().GetResourcesDir();
    // GetResourcesDir names a path whether or not anything is installed there, so the book file
    // decides. Without it, a "resources" folder beside the executable is tried before the path
    // compiled in.
    if (wxFileName::FileExists(JoinPath(installed, "Vardelo5.htb")))
        return EnsureTrailingSeparator(installed);
    const wxString besideExe = JoinPath(
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(), "resources");
    if (wxFileName::DirExists(besideExe))
        return EnsureTrailingSeparator(besideExe);
    return EnsureTrailingSeparator(wxString(VARDELO_BUILD_RESOURCES_DIR));
}
