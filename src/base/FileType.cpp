#include "base/FileType.h"

#include "platform/Paths.h"

#include <wx/filefn.h>

#include <initializer_list>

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

namespace {

// Types of pictures and films other than the main one: still pictures, camera raw files and
// the films of cameras and phones.
bool IsOtherPictureType(const wxString& type)
{
    for (const wchar_t* known :
         {L"PNG", L"GIF", L"BMP", L"TIF", L"TIFF", L"HEIC", L"HEIF", L"WEBP", L"NEF", L"NRW",
          L"CR2", L"CR3", L"CRW", L"ARW", L"SR2", L"DNG", L"ORF", L"RW2", L"RAF", L"PEF",
          L"MOV", L"MP4", L"M4V", L"AVI", L"MTS", L"M2TS", L"3GP", L"MPG", L"MPEG", L"WMV",
          L"MKV"})
        if (type == known)
            return true;
    return false;
}

} // namespace

FileTypeKind KindOfFile(const wxString& fileName)
{
    FileTypeKind kind;
    kind.type = FileTypeOf(fileName);
    if (kind.type == MainPictureType) {
        kind.picture = true;
        kind.dating = FileDating::Exif;
        return kind;
    }
    kind.inTypeFolder = true;
    if (IsOtherPictureType(kind.type)) {
        kind.picture = true;
        kind.dating = FileDating::EventFolder;
    }
    return kind;
}

bool IsMainTypeFile(const wxString& fileName)
{
    return FileTypeOf(fileName) == MainPictureType;
}

wxString DatingFolderOf(const wxString& filePath)
{
    const wxString folder = ParentFolder(filePath);
    const wxString leaf = PathLeaf(folder);
    // The untouched copies in "Original" and the copies in "Email" are dated as their
    // pictures are.
    if (IsCopiesFolderName(leaf))
        return ParentFolder(folder);
    // A file in a folder named after its own type, the main type's included, is of the day
    // of the event folder above.
    const wxString type = FileTypeOf(filePath);
    if (!type.empty() && PictureExtension(leaf) == type)
        return ParentFolder(folder);
    return folder;
}

bool IsCopiesFolderName(const wxString& name)
{
    return name == OriginalFolderLeaf || name == EmailFolderLeaf;
}

bool IsOfFolderType(const wxString& folderName, const wxString& fileName)
{
    const wxString type = FileTypeOf(fileName);
    return !type.empty() && type != MainPictureType && PictureExtension(folderName) == type;
}
