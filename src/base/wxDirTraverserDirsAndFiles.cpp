/*
 * Appends the path of each folder and file that a wxDir traversal meets to the caller's two lists,
 * except for a few fixed file names.
 */
#include "base/wxDirTraverserDirsAndFiles.h"

namespace {

// Wide texts made once: the traverser sees every file of a collection.
const wxString SkippedNames[] = {L".DS_Store", L"._.DS_Store", L"Thumbs.db"};

} // namespace

wxDirTraverseResult wxDirTraverserDirsAndFiles::OnFile(const wxString& filename)
{
    const size_t slash = filename.rfind(wxFILE_SEP_PATH);
    // Only the last path part is compared: in "/p/Thumbs.db" it starts at 3 and has 12 - 3 = 9
    // characters.
    const size_t start = slash == wxString::npos ? 0 : slash + 1;
    for (const wxString& skipped : SkippedNames)
        if (filename.length() - start == skipped.length() &&
            filename.compare(start, wxString::npos, skipped) == 0)
            return wxDIR_CONTINUE;
    files_.Add(filename);
    return wxDIR_CONTINUE;
}

wxDirTraverseResult wxDirTraverserDirsAndFiles::OnDir(const wxString& dirname)
{
    folders_.Add(dirname);
    return wxDIR_CONTINUE;
}
