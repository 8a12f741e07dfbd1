// A master folder filled with a made-up collection for tests and benchmarks: decade, year and
// event folders of small real JPEG pictures with EXIF dates, and a few files of other types.
#pragma once

#include <wx/string.h>

struct SyntheticCollectionShape {
    int eventFolders = 20;
    // JPEG pictures in all, spread evenly over the event folders.
    int pictures = 200;
    int firstYear = 2001;
    int foldersPerYear = 40;
    // One picture in this many carries no EXIF date (its date comes from its folder); 0: none.
    int undatedEvery = 25;
    // One video in a "MOV" type sub-folder per this many pictures; 0: none.
    int videoEvery = 100;
    // Every this many event folders also hold an "Email" sub-folder with a reduced copy of their
    // first picture and a "Thumbs.db" (ignored); 0: none.
    int extrasEvery = 10;
    int width = 32;
    int height = 24;
};

// What a rebuild of the collection records.
struct SyntheticCollectionCounts {
    int folders = 0; // event folders and their sub-folders holding recorded files
    int files = 0;   // recorded files (pictures, videos, e-mail copies)
    int pictures = 0;
};

// Fills `master` (created when missing). False when a folder or file cannot be written.
bool MakeSyntheticCollection(const wxString& master, const SyntheticCollectionShape& shape,
                             SyntheticCollectionCounts* made = nullptr);
