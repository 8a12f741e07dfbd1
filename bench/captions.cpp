// Captioning 500 of 1,000 pictures and moving a block of 10 of them to the other end, each
// as one unit in one transaction, against what any change that survives a crash must do: the
// same number of plain file renames, one write of the change's journal size flushed to disk,
// and the flushes of the folders changed (the journal's and the pictures').
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/UserQuestions.h"
#include "mainpanel/CaptionFields.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/MovePlan.h"
#include "filechanges/RenamePlan.h"
#include "platform/FaultPoint.h"
#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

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

constexpr int PictureCount = 1000;
constexpr int Width = 4;

// The bench's database is its own: held by another program, a step gives up and fails.
class GiveUpWhenHeld : public UserQuestions {
public:
    bool Ask(const UserQuestion&) override { return false; }
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool Flush(const wxString& path, int flags)
{
    const int fd = open(path.fn_str(), flags | O_CLOEXEC);
    const bool flushed = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    return flushed;
}

// `count` plain renames in a folder of their own, with a new file of `journalBytes` written
// and flushed beside that folder first, and both folders flushed.
double CrashSafeRenames(int count, size_t journalBytes)
{
    TempDir dir;
    const wxString pictures = dir / "pictures/";
    MakeFolders(pictures);
    for (int i = 0; i < count; ++i)
        WriteTextFile(pictures + wxString::Format("%04d--.JPG", i + 1), "x");
    const std::string journal(journalBytes, 'j');
    const auto start = std::chrono::steady_clock::now();
    const int fd = open((dir / "journal").fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, journal.data(), journal.size()) != static_cast<ssize_t>(journal.size())
        || fsync(fd) != 0 || close(fd) != 0 || !Flush(dir.Path(), O_RDONLY | O_DIRECTORY))
        std::fprintf(stderr, "the journal-sized write failed\n");
    for (int i = 0; i < count; ++i)
        wxRenameFile(pictures + wxString::Format("%04d--.JPG", i + 1),
                     pictures + wxString::Format("%04d  Renamed.JPG", i + 1), false);
    if (!Flush(pictures, O_RDONLY | O_DIRECTORY))
        std::fprintf(stderr, "the folder flush failed\n");
    const double seconds = Seconds(start);
    unlink((dir / "journal").fn_str());
    return seconds;
}

// The size of the journal each change writes, taken once it is written.
class JournalSize {
public:
    explicit JournalSize(const wxString& path)
    {
        SetFaultHook([this, path](const char* site) {
            struct stat st {};
            if (std::strcmp(site, "renames.journal-written") == 0 && stat(path.fn_str(), &st) == 0)
                bytes = static_cast<size_t>(st.st_size);
        });
    }
    ~JournalSize() { SetFaultHook({}); }
    size_t bytes = 0;
};

void Report(const char* name, double measured, double reference)
{
    std::printf("%s %.4f %.4f %.2f\n", name, measured, reference, measured / reference);
}

struct Figures {
    double caption = 0, captionReference = 0, move = 0, moveReference = 0;
};

// One round on a fresh master folder; false when an operation failed.
bool Round(Figures& figures)
{
    TempDir master;
    const wxString folder = master.Path() + "2010s/2013/2013 07 14 Beach/";
    MakeFolders(folder);
    MakeFolders(folder + "Original");
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master.Path()));
    bool moved = false;
    CheckDatabaseTables(db, moved);
    std::vector<wxString> entries;
    db.Begin();
    const int folderIndex = InsertFolderRecord(db, master.Path(), folder);
    for (int i = 1; i <= PictureCount; ++i) {
        entries.push_back(FormatNumber(i, Width) + "--");
        WriteTextFile(folder + entries.back() + ".JPG", "picture");
        InsertFileRecord(db, "2013", entries.back() + ".JPG", "JPG",
                         wxString::Format("2013:07:14 10:%02d:%02d", i / 60 % 60, i % 60), folderIndex);
    }
    db.Commit();

    const JournalSize journal(ChangeJournalPath(db));

    // One caption for every other picture.
    auto start = std::chrono::steady_clock::now();
    RenamePlan caption(".JPG");
    for (int k = 0; k < PictureCount; k += 2)
        caption.Add({k, folder, entries[k], CaptionedName(entries[k], Width, "Paris -- ", "Eiffel"),
                     folderIndex, {}});
    caption.SetMasterFolder(master.Path());
    GiveUpWhenHeld questions;
    if (caption.Execute(db, questions) != RenamePlan::Outcome::Done) {
        std::fprintf(stderr, "caption failed: %s\n", static_cast<const char*>(caption.Problem().utf8_str()));
        return false;
    }
    figures.caption = Seconds(start);
    figures.captionReference = CrashSafeRenames(PictureCount / 2, journal.bytes);
    for (int k = 0; k < PictureCount; k += 2)
        entries[k] = CaptionedName(entries[k], Width, "Paris -- ", "Eiffel");

    // The first ten pictures behind the last one.
    start = std::chrono::steady_clock::now();
    const ListRenamePlan move = PlanMove(entries, 0, 10, MoveDown, PictureCount);
    FileRenameBatch batch;
    const BatchOutcome outcome =
        RenameFilesWithRows(db, questions,
                            FilesOfPlan(move, folder, ".JPG", ReadFolderRowIds(db, folderIndex)), batch);
    figures.move = Seconds(start);
    if (!move.ok || outcome != BatchOutcome::Done) {
        std::fprintf(stderr, "move failed\n");
        return false;
    }
    figures.moveReference = CrashSafeRenames(static_cast<int>(move.changes.size()), journal.bytes);
    return true;
}

} // namespace

// The machine may be busy: each figure is the best of a few rounds.
int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    Figures best;
    for (int round = 0; round < 5; ++round) {
        Figures f;
        if (!Round(f))
            return 1;
        if (round == 0) {
            best = f;
            continue;
        }
        best.caption = std::min(best.caption, f.caption);
        best.captionReference = std::min(best.captionReference, f.captionReference);
        best.move = std::min(best.move, f.move);
        best.moveReference = std::min(best.moveReference, f.moveReference);
    }
    Report("caption_500_of_1000", best.caption, best.captionReference);
    Report("move_10_to_the_end_of_1000", best.move, best.moveReference);
    return 0;
}
