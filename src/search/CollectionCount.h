// Counting the files of a collection per file type, with their sizes on request, for the
// whole master folder, a decade or a year.
#pragma once

#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The years a count covers; `all` for the whole collection.
struct CountScope {
    bool all = true;
    long firstYear = 0;
    long lastYear = 0;
};

// The scope of a folder the user chose: the master folder itself (or nothing) and anything
// that is not a decade ("2010s") or a year ("2019") folder count the whole collection.
CountScope ScopeOfFolder(const wxString& chosenFolder, const wxString& masterFolder);

struct TypeCount {
    wxString type; // upper-cased
    long files = 0;
    double bytes = 0;
};

struct CollectionCount {
    std::vector<TypeCount> types; // "JPG" first, then in the order found
    long folders = 0;
    long missingFiles = 0; // rows whose file could not be measured (sizes only)
};

// The count below, folder by folder, so that a window can do it in steps between its events.
// Construction reads the folders and types of the scope; every call of the database throws
// wxSQLite3Exception when it fails.
class CollectionCounter {
public:
    CollectionCounter(wxSQLite3Database& db, const wxString& masterFolder, const CountScope& scope,
                      bool withSizes);

    // Counts up to `folders` more folders, fewer when `until` has passed after one of them, and
    // tells `counted` after each; true once every folder is counted.
    bool Step(size_t folders,
              std::chrono::steady_clock::time_point until =
                  std::chrono::steady_clock::time_point::max(),
              const std::function<void()>& counted = {});
    long Done() const { return static_cast<long>(next_); }
    long Total() const { return static_cast<long>(folders_.size()); }
    const CollectionCount& Result() const { return count_; }

private:
    struct Folder {
        int index;
        wxString path;
    };
    void CountFolder(const Folder& folder);

    wxSQLite3Database& db_;
    // Prepared once: preparing it for each of thousands of folders costs more than the count.
    wxSQLite3Statement files_;
    wxString masterFolder_;
    CountScope scope_;
    bool withSizes_;
    std::vector<Folder> folders_;
    size_t next_ = 0;
    CollectionCount count_;
    // Kept between rows and folders so that their room is not made again for each file.
    std::string type_;
    std::string lastType_;
    std::string name_;
};

// Counts the Files rows of the scope per type and, when `withSizes`, adds up the sizes of the
// files on disk (a missing file adds nothing). Only files inside `masterFolder` are measured.
// `progress` is told each folder's number (from 1) out of the folders in scope. Throws
// wxSQLite3Exception when the database fails.
CollectionCount CountCollection(wxSQLite3Database& db, const wxString& masterFolder,
                                const CountScope& scope, bool withSizes,
                                const std::function<void(long done, long total)>& progress = {});

// "1 second", "3 seconds": the plural ending only in English and French (`englishOrFrench`).
wxString FormatCountTime(long seconds, bool englishOrFrench);
