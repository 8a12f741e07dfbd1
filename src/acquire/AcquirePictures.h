// The acquisition dialog, which copies, numbers and records a source's pictures into an event
// folder.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxSQLite3Database;

// What goes into and comes out of the acquisition dialog; the caller keeps one between uses.
class AcquirePicturesDTX {
public:
    wxString FolderIndexText;   // out: FolderIndex in decimal
    int CallerNumber = 0;       // carried for the caller
    int PictureFolderCount = 0; // picture folders found under "DCIM", or 1
    wxString EventYear;         // out: first four characters of the event folder's name
    bool AutoRotate = false;    // in/out: follows "Auto rotate pictures"
    wxString SourceName;        // "Camera", or the source folder's own name
    wxString FolderDateText;    // proposed date "YYYY MM DD", "No date" or empty
    wxString DestinationFolder; // out: event folder path ending with a separator
    int SourceKind = 0;         // 0, 1 or 2, as the caller tells its sources apart
    wxString FolderName;        // out: date, a blank and the caption
    bool NoDate = false;        // the caller had no date: open the folder selector at once
    wxString OriginalFolderName;
    wxString FilePattern;
    int FolderIndex = 0; // out
    wxString MasterFolder;
    wxColour Colour;
    bool KeepOriginals = false; // in/out: follows "Save original pictures before rotation"
    wxString MainType;          // files of this type go into the event folder itself
    wxSQLite3Database* Database = nullptr;
    wxArrayString* KnownTypes = nullptr; // the dialog appends the types it meets
    wxString SourceFolder;
    wxFont Font;
    bool GenerateDate = false;
    wxArrayString* KnownYears = nullptr; // handed to the folder selector

    void CopyFrom(const AcquirePicturesDTX& other) { *this = other; }
};
