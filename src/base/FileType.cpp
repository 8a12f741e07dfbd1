#include "base/FileType.h"

#include "platform/Paths.h"

#include <wx/filefn.h>

bool SplitFileName(const wxString& fileName, wxString& stem, wxString& extension)
{
    const size_t dot = fileName.rfind('.');
    if (dot == wxString::npos || dot == 0 || dot + 1 == fileName.length())
        return false;
    stem = fileName.substr(0, dot);
    extension = fileName.substr(dot + 1);
    return true;
}

wxString PictureExtension(const wxString& extension)
{
    wxString upper = extension;
    for (wxString::iterator c = upper.begin(); c != upper.end(); ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<wchar_t>(*c - 'a' + 'A');
    return upper == wxS("JPEG") ? wxString(wxS("JPG")) : upper;
}

wxString FileTypeOf(const wxString& fileName)
{
    const wxString leaf =
        fileName.find(wxFILE_SEP_PATH) == wxString::npos ? fileName : PathLeaf(fileName);
    wxString stem, extension;
    if (!SplitFileName(leaf, stem, extension))
        return wxString();
    return PictureExtension(extension);
}
