// The search by caption words, folder words, file type and years.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The dialog clears and fills the four lists it points to but never replaces them.
class QueryDTX {
public:
    wxArrayString Years; // ascending four-digit texts
    int DisplayMode = 0; // out: 1 "Full screen", 2 "Thumbnails"
    wxArrayString FileTypes; // "JPG" first
    wxSQLite3Database* Database = nullptr;
    bool NoCaption = false; // out: the search was for pictures without caption
    wxString RangeLabel;    // out: "(start-end)" or "(start)"
    int ThumbnailRows = 0;  // out: 1 to 6
    wxArrayString* CaptionWords = nullptr;
    wxArrayString* FolderWords = nullptr;
    wxArrayString* FolderResults = nullptr; // full paths ending with a separator
    wxString FileType;                      // out
    wxArrayString* PictureResults = nullptr; // full paths, sorted
    wxString TreeName;
    wxString TreeRoot; // ends with a separator
    wxArrayString Trees; // the first is the main tree

    void CopyFrom(const QueryDTX& other) { *this = other; }
};
