/*
 * The return values steer the walk: wxDIR_CONTINUE enters the folder just added, wxDIR_IGNORE
 * passes over one that cannot be opened.
 */
#include "base/wxDirTraverserDirs.h"

wxDirTraverseResult wxDirTraverserDirs::OnFile(const wxString&)
{
    return wxDIR_CONTINUE;
}

wxDirTraverseResult wxDirTraverserDirs::OnDir(const wxString& dirname)
{
    folders_->Add(dirname);
    return wxDIR_CONTINUE;
}

wxDirTraverseResult wxDirTraverserDirs::OnOpenError(const wxString&)
{
    return wxDIR_IGNORE;
}
