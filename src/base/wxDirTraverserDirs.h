// Collects every folder below a start folder, at any depth; files are passed over.
#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>

class wxDirTraverserDirs : public wxDirTraverser {
public:
    // The list belongs to the caller and is appended to.
    explicit wxDirTraverserDirs(wxArrayString* folders) : folders_(folders) {}

    wxDirTraverseResult OnFile(const wxString& filename) override;
    wxDirTraverseResult OnDir(const wxString& dirname) override;
    // A folder that cannot be opened is skipped.
    wxDirTraverseResult OnOpenError(const wxString& dirname) override;

private:
    wxArrayString* folders_;
};
