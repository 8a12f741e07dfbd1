// The thumbnail matrix: a paged grid of a picture list, shown beside its caller.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

// The matrix works on the caller's list and flags through these pointers; the caller polls
// DoneFlag and then copies the data back.
class PictureMatrixDTX {
public:
    int StartIndex = 0;
    bool RealFolder = false; // false for a virtual folder of search results
    bool* DoneFlag = nullptr;
    wxSize WindowSize;
    std::vector<int>* DeletedIndices = nullptr; // deletions made while the matrix was hidden
    wxString Title;                             // the folder text, carried for the caller
    int ClickedIndex = 0;                       // out: -1 when closed without a choice
    bool FirstShow = false;
    bool* ClosedFlag = nullptr;
    int Rows = 0; // 1 to 6, written back from the slider
    bool* AllDeletedFlag = nullptr;
    wxArrayString* Pictures = nullptr; // full paths in display order, changed in place
    bool* DeletedFlag = nullptr;
    bool* MovedFlag = nullptr;
    wxSQLite3Database* Database = nullptr;

    void CopyFrom(const PictureMatrixDTX& other) { *this = other; }
};
