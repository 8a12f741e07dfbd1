// The short form in which the main panel lists the pictures of a virtual folder.
#pragma once

#include <wx/string.h>

// The picture's event folder and name without extension ("2015 07 14 Lake/012--Anna"), with
// a type, "Email" or "Original" sub-folder kept in front of the name. A picture that does not
// lie in a decade folder right under `masterFolder` (ending with a separator) gets the first
// folder under the master folder and "..." in front; one that does not lie under the master
// folder at all (a remote master folder) gets "..." alone.
wxString AbbreviateFolderPath(const wxString& masterFolder, const wxString& path);
