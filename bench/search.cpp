// Times the query dialog's caption search against one plain SELECT of the same rows.
//
//   search --make DIR [--pictures N]   fill DIR with a synthetic collection of N pictures
//                                      (100,000 by default) and its database
//   search DIR WORD...                 search DIR's database for pictures whose caption holds
//                                      every word (any year, the main type)
//
// One line "search_N measured reference ratio" (N the pictures in the database, processor
// seconds, best of seven runs), then the number of pictures found. The results are checked against a plain
// filter on every row's search key; a difference ends the program with an error.
#include "base/PictureDatabase.h"
#include "base/TextFolding.h"
#include "platform/Paths.h"
#include "search/PictureSearch.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const Words[] = {
    "Élodie", "Anaïs", "Zoë", "François", "Jérôme", "Chloé", "Ærø", "Öland", "Łódź",
    "Mañana", "Søren", "Ångström", "Paris", "Lake", "Beach", "Anna", "John", "Smith",
    "Mary", "Party", "Garden", "Mountain", "Birthday", "Snow", "River", "Bridge",
    "Castle", "Forest", "Dinner", "Wedding", "Concert", "Museum", "Harbour", "Sunset",
};
constexpr int WordCount = sizeof Words / sizeof Words[0];

// The process's processor time: steadier than the clock on a machine shared with other work.
double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Work>
double Best(Work work)
{
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
        const double start = ProcessorSeconds();
        work();
        best = std::min(best, ProcessorSeconds() - start);
    }
    return best;
}

int Usage()
{
    std::fprintf(stderr, "usage: search --make DIR [--pictures N]\n"
                         "       search DIR WORD...\n");
    return 2;
}

wxString Caption(std::mt19937& random)
{
    const int count = 2 + static_cast<int>(random() % 3);
    wxString caption;
    for (int i = 0; i < count; ++i) {
        wxString word = wxString::FromUTF8(Words[random() % WordCount]);
        // Some captions were typed in capitals or in lower case.
        const unsigned style = random() % 8;
        if (style == 0)
            word = word.Upper();
        else if (style == 1)
            word = FoldCase(word);
        caption += (i > 0 ? (random() % 4 == 0 ? ", " : " ") : "") + word;
    }
    return caption;
}

int Make(const wxString& dir, int pictures)
{
    const wxString master = EnsureTrailingSeparator(dir);
    if (!MakeFolders(master))
        return 1;
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master));
    bool moved = false;
    if (!CheckDatabaseTables(db, moved))
        return 1;
    Bytes jpeg = {0xFF, 0xD8};
    const Bytes image = EncodeImageSections(8, 8);
    jpeg.insert(jpeg.end(), image.begin(), image.end());

    std::mt19937 random(20260215);
    const int perFolder = 50;
    const int folders = (pictures + perFolder - 1) / perFolder;
    db.Begin();
    wxSQLite3Statement insertFolder = db.PrepareStatement(
        "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, ?, ?)");
    wxSQLite3Statement insertFile = db.PrepareStatement(
        "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
        "VALUES (?, ?, ?, 'JPG', ?)");
    int made = 0;
    for (int f = 0; f < folders; ++f) {
        const int year = 2000 + f % 20;
        const wxString yearText = wxString::Format("%d", year);
        const wxString folder = master + yearText.Left(3) + "0s/" + yearText + "/" +
                                wxString::Format("%s %02d %02d ", yearText, 1 + f % 12, 1 + f % 28) +
                                Caption(random) + "/";
        if (!MakeFolders(folder))
            return 1;
        insertFolder.Bind(1, f + 1);
        insertFolder.Bind(2, year);
        insertFolder.Bind(3, folder);
        insertFolder.ExecuteUpdate();
        insertFolder.Reset();
        for (int i = 1; i <= perFolder && made < pictures; ++i, ++made) {
            const wxString name = wxString::Format("%02d  ", i) + Caption(random) + ".JPG";
            if (!WriteBytes(folder + name, jpeg))
                return 1;
            insertFile.Bind(1, f + 1);
            insertFile.Bind(2, yearText);
            insertFile.Bind(3, name);
            insertFile.Bind(4, wxString::Format("%s:01:01 10:00:00", yearText));
            insertFile.ExecuteUpdate();
            insertFile.Reset();
        }
    }
    db.Commit();
    std::printf("made %d pictures in %d folders\n", made, folders);
    return 0;
}

int Search(const wxString& dir, const std::vector<wxString>& typed)
{
    const wxString master = EnsureTrailingSeparator(dir);
    if (!wxFileName::FileExists(DatabasePathOf(master)))
        return Usage();
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master));
    const int rows = db.ExecuteScalar("SELECT COUNT(*) FROM Files");

    wxString text;
    for (const wxString& word : typed)
        text += word + " ";
    SearchCriteria criteria;
    SplitWords(text, criteria.captionWords);
    criteria.match = WordMatch::All;
    criteria.fileType = "JPG";
    if (criteria.captionWords.empty())
        return Usage();

    wxArrayString found;
    const double measured = Best([&] {
        SearchResults results;
        SearchTree(db, master, criteria, results);
        results.pictures.Sort();
        found.swap(results.pictures);
    });

    // The same rows in one statement: the join gives each its folder, and the pattern that
    // the database compares is the one the search hands it (LIKE folds ASCII only, so the
    // word as typed would miss "ÉLODIE").
    wxString sql = "SELECT Files.FileName, Folders.FolderName FROM Files JOIN Folders "
                   "ON Folders.FolderIndex = Files.FolderIndex WHERE Files.FileType = ?";
    for (size_t i = 0; i < criteria.captionWords.size(); ++i)
        sql += " AND Files.FileName LIKE ?";
    size_t selected = 0;
    const double reference = Best([&] {
        wxSQLite3Statement query = db.PrepareStatement(sql);
        query.Bind(1, "JPG");
        for (size_t i = 0; i < criteria.captionWords.size(); ++i)
            query.Bind(static_cast<int>(i) + 2,
                       "%" + PrefilterPattern(criteria.captionWords[i]) + "%");
        wxArrayString paths;
        wxSQLite3ResultSet result = query.ExecuteQuery();
        while (result.NextRow())
            paths.Add(result.GetAsString(1) + result.GetAsString(0));
        selected = paths.size();
    });

    // Every row, by its search key: what the search must find.
    std::set<wxString> expected;
    wxSQLite3ResultSet all = db.ExecuteQuery(
        "SELECT Files.FileName, Folders.FolderName FROM Files JOIN Folders "
        "ON Folders.FolderIndex = Files.FolderIndex WHERE Files.FileType = 'JPG'");
    while (all.NextRow()) {
        const wxString folded = SearchKey(all.GetAsString(0));
        bool every = true;
        for (const wxString& word : criteria.captionWords)
            every = every && folded.Find(word) != wxNOT_FOUND;
        if (every)
            expected.insert(all.GetAsString(1) + all.GetAsString(0));
    }
    if (std::set<wxString>(found.begin(), found.end()) != expected
        || found.size() != expected.size()) {
        std::fprintf(stderr, "the search found %zu pictures, the folding filter %zu\n",
                     found.size(), expected.size());
        return 1;
    }

    std::printf("search_%d %.4f %.4f %.2f\n", rows, measured, reference, measured / reference);
    std::printf("%zu\n", found.size());
    if (selected < found.size()) {
        std::fprintf(stderr, "the reference selected %zu rows, fewer than found\n", selected);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    if (argc >= 3 && std::strcmp(argv[1], "--make") == 0) {
        int pictures = 100000;
        if (argc == 5 && std::strcmp(argv[3], "--pictures") == 0)
            pictures = std::atoi(argv[4]);
        else if (argc != 3)
            return Usage();
        return pictures > 0 ? Make(wxString::FromUTF8(argv[2]), pictures) : Usage();
    }
    if (argc < 3)
        return Usage();
    std::vector<wxString> words;
    for (int i = 2; i < argc; ++i)
        words.push_back(wxString::FromUTF8(argv[i]));
    return Search(wxString::FromUTF8(argv[1]), words);
}
