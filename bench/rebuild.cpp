// Times the database rebuild over a master folder, read from the page cache, against reading
// the headers of the same pictures with the EXIF reader alone.
//
//   rebuild DIR                                       rebuild DIR's database
//   rebuild --make DIR --folders F --pictures N       first fill DIR with a synthetic collection
//
// The database stays in DIR so that its rows can be checked.
#include "base/DatabaseRebuild.h"
#include "base/ExifReader.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "support/SyntheticCollection.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Takes a start point rather than the work itself, so that both Measure and the making of the
// collection can use it. The steady clock keeps a change of the system time out of the figure.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's processor time: steadier than the clock on a machine shared with other work.
double ProcessorSeconds()
{
    timespec now {};
    // Counts the time of every thread of this process, so work handed to other threads is
    // included, while time spent waiting for the disk is not.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The best times so far, in seconds. The huge start values lose to any real run, so the first run
// needs no special case.
struct Timing {
    double wall = 1e9;
    double processor = 1e9;
};

template <typename Work>
void Measure(Timing& best, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    work();
    // Each minimum is kept on its own, so the two may come from different runs: runs of 2.0 s wall
    // with 1.5 s processor and 1.8 s wall with 1.6 s processor leave 1.8 and 1.5.
    best.wall = std::min(best.wall, Seconds(start));
    best.processor = std::min(best.processor, ProcessorSeconds() - processorStart);
}

int Usage()
{
    std::fprintf(stderr, "usage: rebuild DIR\n"
                         "       rebuild --make DIR --folders F --pictures N\n");
    // Bad arguments end with 2, while a run that fails ends with 1.
    return 2;
}

std::vector<wxString> JpegFiles(const wxString& master)
{
    std::vector<wxString> files;
    // The folder and the name are joined as they are, which relies on each listing's folder ending
    // in a separator.
    for (const FolderListing& listing : ListFolderTree(master))
        for (const wxString& name : listing.fileNames)
            if (HasExtensionNoCase(name, "JPG"))
                files.push_back(listing.folder + name);
    return files;
}

// One pass of the EXIF reader over the pictures, as the rebuild reads them: a reader per file.
int ReadHeaders(const std::vector<wxString>& files)
{
    int dated = 0;
    for (const wxString& file : files) {
        ExifReader reader;
        reader.Load(file);
        if (reader.Info->DateTimeOriginal[0] != '\0')
            ++dated;
    }
    return dated;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;

    wxString dir;
    bool make = false;
    long folders = 0, pictures = 0;
    // An option takes the next argument as its value and steps over it. An option that comes last,
    // without its value, matches no branch and ends in the usage text, as does a second plain
    // folder.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--make" && i + 1 < argc) {
            make = true;
            dir = wxString::FromUTF8(argv[++i]);
        } else if (arg == "--folders" && i + 1 < argc) {
            folders = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--pictures" && i + 1 < argc) {
            pictures = std::strtol(argv[++i], nullptr, 10);
        } else if (dir.empty() && arg.rfind("--", 0) != 0) {
            dir = wxString::FromUTF8(argv[i]);
        } else {
            return Usage();
        }
    }
    // Text that is no number is read as 0, so it is refused as a folder count. Zero pictures are
    // allowed, and without --make both counts are ignored.
    if (dir.empty() || (make && (folders <= 0 || pictures < 0)))
        return Usage();
    const wxString master = EnsureTrailingSeparator(wxFileName::DirName(dir).GetAbsolutePath());

    if (make) {
        // Only a missing or empty folder is filled, so a real collection is never mixed with
        // synthetic files. Existence is asked first because a folder that is not there cannot be
        // opened to look inside.
        if (wxDir::Exists(master) && (wxDir(master).HasFiles() || wxDir(master).HasSubDirs())) {
            std::fprintf(stderr, "%s is not empty\n", (const char*)master.utf8_str());
            return 1;
        }
        SyntheticCollectionShape shape;
        shape.eventFolders = static_cast<int>(folders);
        shape.pictures = static_cast<int>(pictures);
        SyntheticCollectionCounts counts;
        const auto start = std::chrono::steady_clock::now();
        if (!MakeSyntheticCollection(master, shape, &counts)) {
            std::fprintf(stderr, "cannot fill %s\n", (const char*)master.utf8_str());
            return 1;
        }
        std::printf("made %d pictures, %d files in %d folders in %.2f s\n", counts.pictures,
                    counts.files, counts.folders, Seconds(start));
    }

    // Messages go to the output on one line each and are answered with OK at once, so no run waits
    // for a user.
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        wxString line = text;
        line.Replace("\n", ", ");
        std::printf("message: %s\n", (const char*)line.utf8_str());
        return static_cast<int>(wxOK);
    });

    // wxSQLite3 reports its errors as exceptions; one from any step below ends the run with 1.
    try {
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(master));
        bool moved = false;
        if (!CheckDatabaseTables(db, moved))
            return 1;

        // The list is made once, ahead of the timing, so the header figure holds no folder walk.
        const std::vector<wxString> jpegs = JpegFiles(master);
        int dated = ReadHeaders(jpegs); // brings every picture into the page cache
        Timing headers, rebuild;
        // The two jobs take turns, so a slow spell of the machine does not fall on one of them
        // alone.
        for (int run = 0; run < 3; ++run) {
            Measure(headers, [&] { dated = ReadHeaders(jpegs); });
            // Measure drops what the work returns, so the outcome is carried out through this
            // captured variable.
            bool rebuilt = false;
            Measure(rebuild, [&] {
                wxArrayString types, years;
                rebuilt = RebuildDatabase(db, master, types, years).Rebuilt;
            });
            // A rebuild that stopped early could be the fastest, and would then be reported as the
            // best time.
            if (!rebuilt) {
                std::fprintf(stderr, "rebuild failed\n");
                return 1;
            }
        }
        const int rows = db.ExecuteScalar("SELECT COUNT(*) FROM Files");
        const int folderRows = db.ExecuteScalar("SELECT COUNT(*) FROM Folders");
        std::printf("JPEG pictures: %zu (%d with EXIF date)\n", jpegs.size(), dated);
        std::printf("rows: %d Files, %d Folders\n", rows, folderRows);
        std::printf("best of 3          wall      processor\n");
        std::printf("header reads:   %7.3f s  %7.3f s\n", headers.wall, headers.processor);
        std::printf("rebuild:        %7.3f s  %7.3f s\n", rebuild.wall, rebuild.processor);
        // Header reads of 2.0 s and a rebuild of 2.6 s print 1.30. The goal is only printed: a
        // higher ratio does not change the exit status.
        std::printf("ratio rebuild / header reads: %.2f wall, %.2f processor (goal at most 1.5)\n",
                    rebuild.wall / headers.wall, rebuild.processor / headers.processor);
    } catch (const wxSQLite3Exception& e) {
        std::fprintf(stderr, "database: %s\n", (const char*)e.GetMessage().utf8_str());
        return 1;
    }
    return 0;
}
