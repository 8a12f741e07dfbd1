// Times the export of every picture below a master folder (one sub-folder per event folder)
// against a plain copy of the same files into a fresh folder followed by a sync.
//
//   export DIR DEST                       export into DEST (created when missing)
//   export --make DIR --pictures N        first fill DIR with a synthetic collection
#include "base/UserMessage.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "settings/ExportPictures.h"
#include "support/SyntheticCollection.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Uses the steady clock, so a change of the system time during a run can't distort a figure.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Usage()
{
    std::fprintf(stderr, "usage: export DIR DEST | export --make DIR --pictures N\n");
    return 2;
}

// Sorted by full path, so both timed loops take the pictures in the same order, whatever order the
// folder walk lists them in.
std::vector<wxString> PicturesBelow(const wxString& root)
{
    std::vector<wxString> pictures;
    for (const FolderListing& listing : ListFolderTree(root))
        for (const wxString& name : listing.fileNames)
            if (HasExtensionNoCase(name, "JPG"))
                pictures.push_back(listing.folder + name);
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

// Fails when the target already exists, because of O_EXCL, so each call needs a name not yet used
// in the folder.
bool PlainCopy(const wxString& from, const wxString& to)
{
    const int in = open(from.fn_str(), O_RDONLY);
    if (in < 0)
        return false;
    const int out = open(to.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    // A short write counts as a failure. After one, `ok` stops further writes while the rest of
    // the source is still read.
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;)
        ok = ok && write(out, buffer, static_cast<size_t>(n)) == n;
    close(in);
    // Closing comes first in the condition so that the descriptor is released even after a failed
    // write; an error reported by close also fails the copy.
    return close(out) == 0 && ok;
}

// Reads the files only to bring them into the page cache; one that can't be opened is skipped.
void ReadAll(const std::vector<wxString>& files)
{
    char buffer[1 << 16];
    for (const wxString& f : files) {
        const int in = open(f.fn_str(), O_RDONLY);
        while (in >= 0 && read(in, buffer, sizeof buffer) > 0) {
        }
        if (in >= 0)
            close(in);
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    // Messages go to stderr and are answered with wxOK at once, which leaves stdout to the result
    // line.
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return static_cast<int>(wxOK);
    });
    if (argc >= 2 && std::strcmp(argv[1], "--make") == 0) {
        if (argc != 5 || std::strcmp(argv[3], "--pictures") != 0)
            return Usage();
        SyntheticCollectionShape shape;
        shape.pictures = std::atoi(argv[4]);
        // About 50 pictures per folder: 120 pictures give 2 folders, and 30 still give 1.
        shape.eventFolders = std::max(1, shape.pictures / 50);
        shape.width = 1600;
        shape.height = 1200;
        return MakeSyntheticCollection(EnsureTrailingSeparator(wxString::FromUTF8(argv[2])), shape)
                   ? 0
                   : 1;
    }
    if (argc != 3)
        return Usage();
    const wxString master = EnsureTrailingSeparator(wxString::FromUTF8(argv[1]));
    const wxString destination = EnsureTrailingSeparator(wxString::FromUTF8(argv[2]));
    if (!wxDir::Exists(destination) && !wxFileName::Mkdir(destination, 0777, wxPATH_MKDIR_FULL))
        return 1;
    const std::vector<wxString> pictures = PicturesBelow(master);
    // Without this, the plain copy, which runs first, would pay for the disk reads and the export
    // would not.
    ReadAll(pictures);

    // The reference copies into a fresh folder beside the destination, removed afterwards.
    const wxString reference =
        EnsureTrailingSeparator(StripTrailingSeparator(destination) + ".reference");
    // A folder left by an interrupted run would make the Mkdir below fail.
    if (wxDir::Exists(reference))
        wxFileName::Rmdir(reference, wxPATH_RMDIR_RECURSIVE);
    if (!wxFileName::Mkdir(reference, 0777))
        return 1;
    auto start = std::chrono::steady_clock::now();
    int plainFailures = 0;
    // Named by index, since pictures from different folders may share a file name.
    for (size_t i = 0; i < pictures.size(); ++i)
        plainFailures += PlainCopy(pictures[i], reference + wxString::Format("%zu.JPG", i)) ? 0 : 1;
    // Inside the timed span, so the reference includes getting the data to disk.
    sync();
    const double plain = Seconds(start);
    wxFileName::Rmdir(reference, wxPATH_RMDIR_RECURSIVE);
    // Outside both spans: writes left over from the removal should not burden the export.
    sync();

    start = std::chrono::steady_clock::now();
    int failures = 0;
    for (const wxString& picture : pictures) {
        const ExportItem item =
            PlanExportItem(picture, ExportLayout::TreeStructure, wxString(), master);
        failures += ExportPicture(item, destination) == ExportResult::Copied ? 0 : 1;
    }
    // A failed finish adds one to the failures, so the exit status is 1 even if each picture was
    // copied.
    if (!FinishExport(destination))
        ++failures;
    const double exported = Seconds(start);

    std::printf("export_%zu %.3f %.3f %.2f\n", pictures.size(), exported, plain,
                plain > 0 ? exported / plain : 0.0);
    if (failures || plainFailures)
        std::fprintf(stderr, "%d pictures not exported, %d not copied\n", failures, plainFailures);
    // Failed plain copies are reported above but don't change the exit status.
    return failures == 0 ? 0 : 1;
}
