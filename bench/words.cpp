// The caption word table's full scan against the plain work it cannot avoid: one SELECT of
// every file name and the cutting of the names into words.
//
//   words --make DIR --pictures N   makes a master folder of N captioned pictures with its database
//   words DIR                       prints: words_N measured reference ratio
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "maintenance/CaptionWordTable.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int PicturesPerFolder = 100;

// Times one call of the work from start to end; results come back through variables the lambda
// captures by reference.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Made-up words of two or three syllables, capitalised, a few thousand different ones.
std::vector<wxString> Vocabulary()
{
    static const char* const syllables[] = {"ba", "lo", "mi", "ren", "sa", "tor", "vel", "an",
                                            "ki", "mar", "no", "pe", "ri", "su", "tin", "zo",
                                            "el", "ga", "hu", "jo"};
    // 20 x 20 syllable pairs, each alone and with three endings, give 1600 entries. "ba" and "lo"
    // make Balo, Balola, Balone and Balous.
    std::vector<wxString> words;
    for (const char* a : syllables)
        for (const char* b : syllables) {
            wxString word = wxString(a) + b;
            word[0] = wxToupper(word[0]);
            words.push_back(word);
            for (const char* c : {"la", "ne", "us"})
                words.push_back(word + c);
        }
    return words;
}

int Make(const wxString& master, int pictures)
{
    // Mkdir may fail because the folder is already there, so only a folder that is still missing
    // afterwards is an error.
    if (!wxFileName::Mkdir(master, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) && !wxDirExists(master)) {
        std::fprintf(stderr, "cannot make %s\n", static_cast<const char*>(master.utf8_str()));
        return 1;
    }
    const wxString root = EnsureTrailingSeparator(master);
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(root));
    bool moved = false;
    // The tables are checked before the first folder or file record goes in.
    CheckDatabaseTables(db, moved);
    const std::vector<wxString> words = Vocabulary();
    // A fixed seed, so the same standard library makes the same names on each run.
    std::mt19937 random(15);
    std::uniform_int_distribution<size_t> pick(0, words.size() - 1);
    static const char* const joins[] = {" ", ", ", " et ", " -- "};
    // One transaction holds all the inserts; otherwise SQLite would commit each of them
    // separately, which is far slower. The error return below leaves before the commit.
    db.Begin();
    int folderIndex = -1;
    wxString folder;
    for (int i = 0; i < pictures; ++i) {
        // True for the first picture as well, so folder and folderIndex are set before any file
        // uses them.
        if (i % PicturesPerFolder == 0) {
            // Fifty folders share a year. Picture 5000 opens folder number 50, which gives 2002,
            // month 50 % 12 + 1 = 3 and day 50 % 28 + 1 = 23, so the path begins 2000s/2002/2002
            // 03 23.
            const int year = 2001 + (i / PicturesPerFolder) / 50;
            folder = root + wxString::Format("%d0s/%d/%d %02d %02d %s/", year / 10, year, year,
                                             1 + (i / PicturesPerFolder) % 12,
                                             1 + (i / PicturesPerFolder) % 28, words[pick(random)]);
            wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            folderIndex = InsertFolderRecord(db, root, folder);
        }
        wxString caption = words[pick(random)];
        // Zero to three further words, so a caption has one to four.
        const int more = static_cast<int>(random() % 4);
        for (int k = 0; k < more; ++k)
            caption += wxString(joins[random() % 4]) + words[pick(random)];
        // The number runs from 0001 to 0100 and starts again in each folder, so names within a
        // folder never clash even when captions repeat.
        const wxString name =
            wxString::Format("%04d  %s.JPG", i % PicturesPerFolder + 1, caption);
        // The files are empty, since the measured work reads names from the database. The decade
        // part such as "2000s/" is six characters long, so four characters from there are the
        // year, "2002".
        if (!WriteTextFile(folder + name, std::string())
            || !InsertFileRecord(db, folder.Mid(root.length() + 6, 4), name, "JPG",
                                 "2013:07:14 10:00:00", folderIndex)) {
            std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(name.utf8_str()));
            return 1;
        }
    }
    db.Commit();
    return 0;
}

// What any scan has to do: read every name and cut it into words.
size_t PlainSplit(wxSQLite3Database& db)
{
    // Counts the pieces between blanks, commas and dots: "0001  Balo, Miren.JPG" gives 0001, Balo,
    // Miren and JPG, so 4. A lone "--" counts as a word too.
    size_t count = 0;
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT FileName FROM Files");
    std::vector<wxString> words;
    while (rows.NextRow()) {
        const wxString name = rows.GetAsString(0);
        size_t start = 0;
        // Runs one step past the last character so that the final word is closed as well. Where
        // separators follow each other, i equals start and no empty word is added.
        for (size_t i = 0; i <= name.length(); ++i) {
            if (i == name.length() || name[i] == ' ' || name[i] == ',' || name[i] == '.') {
                if (i > start)
                    words.push_back(name.Mid(start, i - start));
                start = i + 1;
            }
        }
        count += words.size();
        // Clearing keeps the vector's capacity, so later names seldom make it grow.
        words.clear();
    }
    return count;
}

int Measure(const wxString& master)
{
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(EnsureTrailingSeparator(master)));
    const int files = db.ExecuteScalar("SELECT COUNT(*) FROM Files");
    // Larger than any real run, so the first time replaces it. The best of five runs is kept for
    // each side, which dampens disturbance from other work on the machine.
    double measured = 1e9;
    double reference = 1e9;
    for (int run = 0; run < 5; ++run) {
        // Each scan has to start from an empty table to do the full work. The emptying stays
        // outside the timed call.
        db.ExecuteUpdate("DELETE FROM Names");
        WordScanResult scan;
        measured = std::min(measured, Seconds([&] { scan = ScanCaptionWords(db); }));
        // A scan that adds no word is taken as a failure, since its time would say nothing about
        // the full work.
        if (!scan.ok || scan.added.empty()) {
            std::fprintf(stderr, "scan failed\n");
            return 1;
        }
        size_t words = 0;
        reference = std::min(reference, Seconds([&] { words = PlainSplit(db); }));
        if (words == 0)
            return 1;
    }
    std::printf("words_%d %.4f %.4f %.2f\n", files, measured, reference, measured / reference);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    // argc includes the program's name, so 5 means four arguments.
    if (argc == 5 && std::strcmp(argv[1], "--make") == 0 && std::strcmp(argv[3], "--pictures") == 0)
        return Make(wxString::FromUTF8(argv[2]), std::atoi(argv[4]));
    if (argc == 2)
        return Measure(wxString::FromUTF8(argv[1]));
    std::fprintf(stderr, "usage: words --make DIR --pictures N | words DIR\n");
    return 2;
}
