// The data of a collection-folder dialog kept in the class registry; nothing uses it.
#pragma once

#include <wx/font.h>
#include <wx/object.h>
#include <wx/string.h>

class CorvaneNewFolderDTX : public wxObject {
public:
    wxFont Font;
    wxString FolderName;
    wxString CollectionsRoot;

    void CopyFrom(const CorvaneNewFolderDTX& other)
    {
        Font = other.Font;
        FolderName = other.FolderName;
        CollectionsRoot = other.CollectionsRoot;
    }

    wxDECLARE_DYNAMIC_CLASS(CorvaneNewFolderDTX);
};
