// The full-window slide show over a picture list of its caller.
#pragma once

#include "viewing/PictureMatrix.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class PictureMatrix;
class wxSQLite3Database;

class SlideShowDTX {
public:
    wxFont CaptionFont; // handed on to the navigator
    bool InsertCaption = false;
    bool InsertDate = false;
    bool NoMatrix = false; // false: the show takes over Matrix and MatrixData
    wxSize WindowSize;
    wxColour CaptionColour;
    bool* AllDeletedFlag = nullptr;
    bool* EndedFlag = nullptr;
    int CaptionSize = 0;
    bool* MovedFlag = nullptr;
    int StartIndex = 0; // negative means the first picture
    bool RealFolder = false;
    int SlideInterval = 0; // milliseconds
    PictureMatrix* Matrix = nullptr;
    wxString FolderText; // title text for a real folder
    int MinCaptionSize = 0;
    int Mode = 0; // 0 automatic, 1 manual
    wxString FolderName; // handed to a matrix the show opens
    PictureMatrixDTX* MatrixData = nullptr;
    wxArrayString* Pictures = nullptr;
    bool* DeletedFlag = nullptr;
    wxSQLite3Database* Database = nullptr;
    bool ShowFolder = false;
    int Rows = 0;
    bool ShowDate = false;

    void CopyFrom(const SlideShowDTX& other) { *this = other; }
};
