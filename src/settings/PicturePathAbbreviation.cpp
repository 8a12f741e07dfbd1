#include "settings/PicturePathAbbreviation.h"

#include "base/EventFolder.h"
#include "base/FileType.h"
#include "platform/Paths.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

wxString AbbreviateFolderPath(const wxString& masterFolder, const wxString& path)
{
    const wxString separator = PathSeparator();
    const int lastSeparator = path.Find(wxFILE_SEP_PATH, true);
    const wxString fileName = lastSeparator == wxNOT_FOUND ? path : path.Mid(lastSeparator + 1);
    const int dot = fileName.Find('.', true);
    const wxString name = dot > 0 ? fileName.Left(dot) : fileName;

    // Folder names are kept whole: an event folder may be called "St. Louis".
    const wxArrayString folders = wxStringTokenize(
        lastSeparator == wxNOT_FOUND ? wxString() : path.Left(lastSeparator), separator,
        wxTOKEN_STRTOK);
    const wxString last = folders.empty() ? wxString() : folders.Last();
    wxString tail = last + separator + name;
    // A file in the type folder of its type, or a copy kept beside its picture, is shown with
    // its event folder; a file in a folder of the user's with that folder alone.
    if ((IsOfFolderType(last, fileName) || IsCopiesFolderName(last)) && folders.size() >= 2)
        tail = folders[folders.size() - 2] + separator + tail;

    if (masterFolder.empty() || !path.StartsWith(masterFolder))
        return "..." + tail;
    const wxString below = path.Mid(masterFolder.length());
    const wxString decade = below.Left(5);
    bool isDecade = decade.length() == 5 && decade[4] == 's';
    for (size_t i = 0; isDecade && i < 4; ++i)
        isDecade = decade[i] >= '0' && decade[i] <= '9';
    if (isDecade)
        return tail;
    const int firstSeparator = below.Find(wxFILE_SEP_PATH);
    return (firstSeparator == wxNOT_FOUND ? below : below.Left(firstSeparator)) + "..." + tail;
}
