// Speed of reading an event folder and of the disk/database synchronisation, each against the
// plain work it cannot avoid. One line per figure: name, measured s, reference s, ratio.
// The first read of a folder of 1,000 new pictures is set against the same 1,000 renames done
// one rename(2) each; the reads of the unchanged folder against listing it with one status
// call per file (the read must know each file's size) and reading its rows.
#include "base/DatabaseRebuild.h"
#include "base/DiskSync.h"
#include "base/PictureDatabase.h"
#include "filechanges/FolderNumbering.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/SyntheticCollection.h"
#include "support/TempDir.h"

#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of a few runs, so that one slow run of the machine does not decide.
double Best(int runs, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, Seconds(work));
    return best;
}

void Report(const char* name, double measured, double reference)
{
    std::printf("%s %.4f %.4f %.2f\n", name, measured, reference, measured / reference);
}

// Lists a folder's names as text with each file's size (empty files stay out of a read, and
// the listing carries no size) and reads every column of its rows: what any read of the folder
// has to do.
void ListAndReadRows(wxSQLite3Database& db, const wxString& folder, int folderIndex)
{
    std::vector<wxString> names;
    if (DIR* dir = opendir(folder.fn_str())) {
        while (dirent* e = readdir(dir)) {
            struct stat status {};
            if (e->d_name[0] != '.' && fstatat(dirfd(dir), e->d_name, &status, 0) == 0
                && status.st_size > 0)
                names.push_back(wxString::FromUTF8(e->d_name));
        }
        closedir(dir);
    }
    wxSQLite3Statement query = db.PrepareStatement(
        "SELECT id, FolderIndex, FileYear, FileName, FileType, PictureDate FROM Files "
        "WHERE FolderIndex = ?");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    size_t count = 0;
    while (rows.NextRow()) {
        const wxLongLong id = rows.GetInt64(0);
        const int index = rows.GetInt(1);
        size_t text = 0;
        for (int column = 2; column <= 5; ++column)
            text += rows.GetAsString(column).length();
        count += id > 0 && index == folderIndex && text > 0;
    }
    if (count != names.size())
        std::fprintf(stderr, "rows %zu, files %zu\n", count, names.size());
}

// The renames the first read makes, done plainly: the best of a few runs, each followed by the
// renames back, which are not timed.
double PlainRenames(const wxString& folder, int count)
{
    std::vector<std::pair<std::string, std::string>> names;
    for (int i = 1; i <= count; ++i) {
        const wxString old = wxString::Format("IMG_%04d.JPG", i);
        names.emplace_back((folder + old).utf8_string(),
                           (folder + NumberedFileName(i, NumberWidthFor(count), old)).utf8_string());
    }
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        best = std::min(best, Seconds([&] {
                            for (const auto& [from, to] : names)
                                std::rename(from.c_str(), to.c_str());
                        }));
        for (const auto& [from, to] : names)
            std::rename(to.c_str(), from.c_str());
    }
    return best;
}

void BenchFolderRead()
{
    TempDir master;
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master.Path()));
    bool moved = false;
    CheckDatabaseTables(db, moved);
    const wxString folder = master / "2010s/2015/2015 07 14 Trip/";
    MakeFolders(folder);
    const wxString sample = master / "sample.jpg";
    CameraJpeg picture;
    picture.width = 160;
    picture.height = 120;
    picture.dateTimeOriginal = "2015:07:14 10:11:12";
    WriteCameraJpeg(sample, picture);
    const std::string bytes = ReadWholeFile(sample);
    const wxString plain = master / "plain/";
    MakeFolders(plain);
    for (int i = 1; i <= 1000; ++i) {
        WriteTextFile(folder + wxString::Format("IMG_%04d.JPG", i), bytes);
        WriteTextFile(plain + wxString::Format("IMG_%04d.JPG", i), bytes);
    }

    const FolderListFilter filter{"JPG", "Original"};
    FolderReadResult result;
    const double first =
        Seconds([&] { result = ReadAndNumberFolder(db, master.Path(), folder, &filter); });
    if (result.listed.size() != 1000)
        std::fprintf(stderr, "first read listed %zu\n", result.listed.size());
    const double second =
        Best(20, [&] { result = ReadAndNumberFolder(db, master.Path(), folder, &filter); });
    const double reference = Best(20, [&] { ListAndReadRows(db, folder, result.folderIndex); });
    Report("first_read_1000_renamed", first, PlainRenames(plain, 1000));
    Report("second_read_1000_unchanged", second, reference);
}

// Walks the tree with find, its output thrown away: the plain cost of visiting every entry.
void RunFind(const wxString& folder)
{
    const wxScopedCharBuffer path = folder.fn_str();
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(path.data()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BenchUnchangedSynchronisation()
{
    TempDir master;
    SyntheticCollectionShape shape;
    shape.eventFolders = 2000;
    shape.pictures = 100000;
    shape.foldersPerYear = 100;
    if (!MakeSyntheticCollection(master.Path(), shape)) {
        std::fprintf(stderr, "the synthetic collection could not be made\n");
        return;
    }
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master.Path()));
    bool moved = false;
    CheckDatabaseTables(db, moved);
    wxArrayString types, years;
    RebuildDatabase(db, master.Path(), types, years);

    DiskSyncServices services;
    int folderReads = 0;
    services.readFolder = [&](const wxString&, std::vector<FileAddedToBase>&) {
        ++folderReads;
        return 0;
    };
    RunFind(master.Path());
    const double sync =
        Best(5, [&] { SynchronizeWithDisk(db, master.Path(), types, years, services); });
    const double find = Best(5, [&] { RunFind(master.Path()); });
    if (folderReads != 0)
        std::fprintf(stderr, "an unchanged collection had %d folders read\n", folderReads);
    Report("synchronise_100000_unchanged", sync, find);
}

} // namespace

int main()
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    MessageRecorder messages;
    BenchFolderRead();
    if (!messages.Messages().empty())
        std::fprintf(stderr, "unexpected message: %s\n", messages.Texts()[0].utf8_str().data());
    const size_t before = messages.Messages().size();
    BenchUnchangedSynchronisation();
    // The rebuild that sets the collection up tells its counts; nothing else may speak.
    if (messages.Messages().size() > before + 1)
        std::fprintf(stderr, "unexpected message: %s\n",
                     messages.Texts()[before + 1].utf8_str().data());
    return 0;
}
