// Captioning 500 of 1,000 pictures and moving a block of 10 of them to the other end, each
// as one unit in one transaction, against the same number of plain file renames.
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "mainpanel/CaptionFields.h"
#include "filechanges/MovePlan.h"
#include "filechanges/RenamePlan.h"
#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int PictureCount = 1000;
constexpr int Width = 4;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// `count` plain renames in a folder of their own.
double PlainRenames(int count)
{
    TempDir dir;
    for (int i = 0; i < count; ++i)
        WriteTextFile(dir / wxString::Format("%04d--.JPG", i + 1), "x");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        wxRenameFile(dir / wxString::Format("%04d--.JPG", i + 1),
                     dir / wxString::Format("%04d  Renamed.JPG", i + 1), false);
    return Seconds(start);
}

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

    // One caption for every other picture.
    figures.captionReference = PlainRenames(PictureCount / 2);
    auto start = std::chrono::steady_clock::now();
    RenamePlan caption(".JPG");
    for (int k = 0; k < PictureCount; k += 2)
        caption.Add({k, folder, entries[k], CaptionedName(entries[k], Width, "Paris -- ", "Eiffel"),
                     folderIndex, {}});
    caption.SetCompanionFiles(RenamePlan::ListCompanionFiles(folder));
    if (caption.Execute(db) != RenamePlan::Outcome::Done) {
        std::fprintf(stderr, "caption failed: %s\n", static_cast<const char*>(caption.Problem().utf8_str()));
        return false;
    }
    figures.caption = Seconds(start);
    for (int k = 0; k < PictureCount; k += 2)
        entries[k] = CaptionedName(entries[k], Width, "Paris -- ", "Eiffel");

    // The first ten pictures behind the last one.
    start = std::chrono::steady_clock::now();
    const ListRenamePlan move = PlanMove(entries, 0, 10, MoveDown, PictureCount);
    FileRenameBatch batch;
    const BatchOutcome outcome = RenameFilesWithRows(
        db, FilesOfPlan(move, folder, ".JPG", ReadFolderRowIds(db, folderIndex)), batch);
    figures.move = Seconds(start);
    if (!move.ok || outcome != BatchOutcome::Done) {
        std::fprintf(stderr, "move failed\n");
        return false;
    }
    figures.moveReference = PlainRenames(static_cast<int>(move.changes.size()));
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
