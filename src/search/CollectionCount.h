// Counting the files of a collection per file type, with their sizes on request, for the
// whole master folder, a decade or a year.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

class wxSQLite3Database;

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

// Counts the Files rows of the scope per type and, when `withSizes`, adds up the sizes of the
// files on disk (a missing file adds nothing). Only files inside `masterFolder` are measured.
// `progress` is told each folder's number (from 1) out of the folders in scope. Throws
// wxSQLite3Exception when the database fails.
CollectionCount CountCollection(wxSQLite3Database& db, const wxString& masterFolder,
                                const CountScope& scope, bool withSizes,
                                const std::function<void(long done, long total)>& progress = {});

// "1 second", "3 seconds": the plural ending only in English and French (`englishOrFrench`).
wxString FormatCountTime(long seconds, bool englishOrFrench);
