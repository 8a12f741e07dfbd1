// Collects every folder and file below a start folder, for the disk/database comparison.
#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>

class wxDirTraverserDirsAndFiles : public wxDirTraverser {
public:
    // Both lists belong to the caller and are appended to.
    wxDirTraverserDirsAndFiles(wxArrayString& folders, wxArrayString& files)
        : folders_(folders), files_(files)
    {
    }

    // Every file but the desktop's own bookkeeping (".DS_Store", "._.DS_Store", "Thumbs.db").
    wxDirTraverseResult OnFile(const wxString& filename) override;
    wxDirTraverseResult OnDir(const wxString& dirname) override;

private:
    wxArrayString& folders_;
    wxArrayString& files_;
};
