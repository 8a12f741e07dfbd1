// Where the program keeps its per-user data and where it finds its resources.
#pragma once

#include <wx/string.h>

// $VARDELO_DATA_DIR, else $XDG_DATA_HOME/VardeloData/, else ~/.local/share/VardeloData/;
// always ends with a separator. The folder is not created here.
wxString GetDataFolder();

// $VARDELO_RESOURCES_DIR, else the installed resources folder when it holds the help book,
// else the resources folder of the build tree; always ends with a separator.
wxString GetResourcesFolder();

// Value of an environment variable, empty when unset.
wxString GetEnvironmentText(const wxString& name);
