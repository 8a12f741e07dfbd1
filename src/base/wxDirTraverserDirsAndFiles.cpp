#include "base/wxDirTraverserDirsAndFiles.h"
#include "platform/Paths.h"

wxDirTraverseResult wxDirTraverserDirsAndFiles::OnFile(const wxString& filename)
{
    const wxString name = PathLeaf(filename);
    if (name != ".DS_Store" && name != "._.DS_Store" && name != "Thumbs.db")
        files_.Add(filename);
    return wxDIR_CONTINUE;
}

wxDirTraverseResult wxDirTraverserDirsAndFiles::OnDir(const wxString& dirname)
{
    folders_.Add(dirname);
    return wxDIR_CONTINUE;
}
