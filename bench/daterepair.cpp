// Times the date repair's walk over a collection in which no picture needs repair against
// reading the headers of the same pictures with the EXIF reader alone.
//
//   daterepair --make DIR --pictures N    fill DIR with a synthetic collection of N pictures
//   daterepair DIR                        walk DIR
//
// Prints "daterepair_N measured reference ratio" (seconds, best of 3).
#include "base/ExifReader.h"
#include "maintenance/RepairDates.h"
#include "platform/Paths.h"
#include "support/SyntheticCollection.h"

#include <wx/dir.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Usage()
{
    std::fprintf(stderr, "usage: daterepair --make DIR --pictures N\n"
                         "       daterepair DIR\n");
    return 2;
}

int Make(const wxString& master, int pictures)
{
    SyntheticCollectionShape shape;
    shape.pictures = pictures;
    shape.eventFolders = std::max(1, pictures / 50);
    shape.undatedEvery = 0;
    SyntheticCollectionCounts counts;
    if (!MakeSyntheticCollection(master, shape, &counts)) {
        std::fprintf(stderr, "cannot fill %s\n", (const char*)master.utf8_str());
        return 1;
    }
    std::printf("made %d pictures in %d folders\n", counts.pictures, counts.folders);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    wxInitAllImageHandlers();
    if (argc == 5 && std::strcmp(argv[1], "--make") == 0 && std::strcmp(argv[3], "--pictures") == 0)
        return Make(EnsureTrailingSeparator(wxString::FromUTF8(argv[2])), std::atoi(argv[4]));
    if (argc != 2)
        return Usage();
    const wxString master = EnsureTrailingSeparator(wxString::FromUTF8(argv[1]));
    if (!wxDirExists(master))
        return Usage();

    const wxArrayString listed = ListRepairPictures(master);
    ExifReader reader;
    for (const wxString& path : listed) // brings every picture into the page cache
        reader.Load(path);
    double measured = 1e9;
    double reference = 1e9;
    bool stopped = false;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        size_t dated = 0;
        for (const wxString& path : listed) {
            reader.Load(path);
            dated += reader.Info->DateTimeOriginal[0] != '\0';
        }
        reference = std::min(reference, Seconds(start));
        if (dated != listed.size())
            std::fprintf(stderr, "%zu of %zu pictures hold a date\n", dated, listed.size());

        start = std::chrono::steady_clock::now();
        const wxArrayString pictures = ListRepairPictures(master);
        ExifReader walker;
        DateMismatch found;
        stopped = FindDateMismatch(pictures, 0, wxString(), walker, found);
        measured = std::min(measured, Seconds(start));
    }
    if (stopped)
        std::fprintf(stderr, "the walk stopped at a picture to repair\n");
    std::printf("daterepair_%zu %.4f %.4f %.2f\n", listed.size(), measured, reference,
                reference > 0 ? measured / reference : 0.0);
    return stopped ? 1 : 0;
}
