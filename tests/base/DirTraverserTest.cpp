/*
 * Builds a small folder tree on disk, walks it with the two traversers and compares what they
 * gathered with hand-written lists. Each test makes its own tree, so neither sees the other's
 * files. Results are sorted before comparison, so the order in which a walk meets entries does not
 * matter.
 */
#include "base/wxDirTraverserDirs.h"
#include "base/wxDirTraverserDirsAndFiles.h"
#include "platform/DirectoryListing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Tree {
    TempDir dir;
    Tree()
    {
        // Folders come first because the files below are written into them.
        MakeFolders(dir / "2010s/2015/2015 Trip/MOV");
        MakeFolders(dir / ".hidden/deep");
        for (const char* name : {"2010s/2015/2015 Trip/01--a.JPG", "2010s/2015/2015 Trip/Thumbs.db",
                                 "2010s/2015/2015 Trip/.DS_Store", "2010s/2015/2015 Trip/._.DS_Store",
                                 "2010s/2015/2015 Trip/._01--a.JPG", "2010s/2015/2015 Trip/MOV/01--c.MOV",
                                 ".hidden/deep/.x", "top.txt"})
            WriteTextFile(dir / name, "x");
    }
};

std::vector<wxString> Sorted(const wxArrayString& list)
{
    // Vector equality depends on order, so the expected lists must be written in sorted order too:
    // "._01--a.JPG" precedes "01--a.JPG" because '.' sorts before '0'.
    std::vector<wxString> out(list.begin(), list.end());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(DirTraversers, DirsAndFilesSkipsOnlyTheDesktopBookkeeping)
{
    Tree t;
    const wxString event = t.dir / "2010s/2015/2015 Trip";
    const std::vector<wxString> folders = {t.dir / ".hidden", t.dir / ".hidden/deep", t.dir / "2010s",
                                           t.dir / "2010s/2015", event, event + "/MOV"};
    // Eight files are written but five expected: Thumbs.db, .DS_Store and ._.DS_Store drop out,
    // while ._01--a.JPG and .x stay, so a leading dot alone excludes nothing.
    const std::vector<wxString> files = {t.dir / ".hidden/deep/.x", event + "/._01--a.JPG",
                                         event + "/01--a.JPG", event + "/MOV/01--c.MOV",
                                         t.dir / "top.txt"};
    // The same result whichever walk drives it.
    for (bool toolkit : {false, true}) {
        SCOPED_TRACE(toolkit ? "wxDir" : "TraverseFolder");
        // Declared inside the loop so the second walk starts with empty lists.
        wxArrayString foundFolders, foundFiles;
        wxDirTraverserDirsAndFiles traverser(foundFolders, foundFiles);
        if (toolkit)
            wxDir(t.dir.Path()).Traverse(traverser, wxEmptyString, wxDIR_DEFAULT | wxDIR_HIDDEN);
        else
            TraverseFolder(t.dir.Path(), traverser);
        EXPECT_EQ(Sorted(foundFolders), folders);
        EXPECT_EQ(Sorted(foundFiles), files);
    }
}

TEST(DirTraversers, DirsListsEveryFolderAtAnyDepth)
{
    Tree t;
    wxArrayString found;
    wxDirTraverserDirs traverser(&found);
    wxDir(t.dir.Path()).Traverse(traverser, wxEmptyString, wxDIR_DEFAULT | wxDIR_HIDDEN);
    const std::vector<wxString> expected = {t.dir / ".hidden", t.dir / ".hidden/deep", t.dir / "2010s",
                                            t.dir / "2010s/2015", t.dir / "2010s/2015/2015 Trip",
                                            t.dir / "2010s/2015/2015 Trip/MOV"};
    EXPECT_EQ(Sorted(found), expected);
    // Called directly with a path the tree lacks; wxDIR_IGNORE tells wxDir to skip an unopenable
    // folder and carry on.
    EXPECT_EQ(traverser.OnOpenError(t.dir / "gone"), wxDIR_IGNORE);
}
