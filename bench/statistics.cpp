// Times the statistics of a master folder with the sizes of its files against a plain stat of
// the same files.
//
//   statistics DIR                               DIR holds a collection and its database
//   statistics --make DIR --pictures N           first fill DIR with a synthetic collection
//                                                and rebuild its database
#include "base/DatabaseRebuild.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"
#include "search/CollectionCount.h"
#include "support/SyntheticCollection.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// Measures elapsed time rather than processor time, so waiting for the disk counts too.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Usage()
{
    std::fprintf(stderr, "usage: statistics DIR | statistics --make DIR --pictures N\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    // Messages are answered with OK and kept off standard output, which carries the result line.
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return static_cast<int>(wxOK);
    });
    wxString master;
    if (argc >= 2 && std::strcmp(argv[1], "--make") == 0) {
        // With --make the picture count is required, and the arguments must come in exactly this
        // order.
        if (argc != 5 || std::strcmp(argv[3], "--pictures") != 0)
            return Usage();
        master = EnsureTrailingSeparator(wxString::FromUTF8(argv[2]));
        SyntheticCollectionShape shape;
        shape.pictures = std::atoi(argv[4]);
        // One event folder for every 100 pictures, but at least one: 250 pictures give 2 folders,
        // 50 give 1.
        shape.eventFolders = std::max(1, shape.pictures / 100);
        if (!MakeSyntheticCollection(master, shape))
            return 1;
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(master));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        wxArrayString types, years;
        RebuildDatabase(db, master, types, years);
        // Making the collection ends the run; timing it takes a second call with DIR alone.
        return 0;
    }
    if (argc != 2)
        return Usage();
    master = EnsureTrailingSeparator(wxString::FromUTF8(argv[1]));
    if (!wxFileName::FileExists(DatabasePathOf(master))) {
        std::fprintf(stderr, "no database in %s\n", argv[1]);
        return 1;
    }
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master));

    // The paths are gathered before the clock starts, so the reference pays for the stat calls and
    // not for the query. Folder and file name are joined directly, which relies on stored folder
    // names ending in a separator. The inner block closes the result set before the timed runs.
    std::vector<wxString> files;
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery(
            "SELECT Folders.FolderName, Files.FileName FROM Files JOIN Folders "
            "ON Files.FolderIndex = Folders.FolderIndex");
        while (rows.NextRow())
            files.push_back(rows.GetString(0) + rows.GetString(1));
    }
    // Both runs read the metadata from the cache.
    double plain = 1e9;
    double counted = 1e9;
    long counts = 0;
    // Each side keeps its best of three runs. The plain pass comes first, so the first run's stat
    // calls have already brought the metadata into the cache when the count starts.
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        double bytes = 0;
        for (const wxString& f : files) {
            struct stat st {};
            // A file that cannot be read adds no bytes, but it still belongs to files.size(),
            // which the count is checked against.
            if (stat(static_cast<const char*>(f.fn_str()), &st) == 0)
                bytes += static_cast<double>(st.st_size);
        }
        plain = std::min(plain, Seconds(start));

        start = std::chrono::steady_clock::now();
        const CollectionCount count = CountCollection(db, master, CountScope{}, true);
        counted = std::min(counted, Seconds(start));
        // Reset in every run, so the total holds one run's files and not the sum of three.
        counts = 0;
        for (const TypeCount& t : count.types)
            counts += t.files;
    }
    // The statistics' time comes first, then the plain one: 0.300 against 0.200 gives a ratio of
    // 1.50.
    std::printf("statistics_%zu %.3f %.3f %.2f\n", files.size(), counted, plain,
                plain > 0 ? counted / plain : 0.0);
    // The times are printed either way, but the exit status is 0 only if the last run counted as
    // many files as the joined rows.
    return counts == static_cast<long>(files.size()) ? 0 : 1;
}
