// The type of a file as the program names it: from the name's extension, upper case, "JPEG"
// written "JPG". Numbering, the transfer and the records all take it from here, and so does
// every rule about what a file of a type is: whether the program lists it as a picture, where
// its date comes from and whether it lies in its event folder or in a type folder below it.
#pragma once

#include <wx/string.h>

// Splits at the last full stop; a full stop that starts the name does not count. False when
// the name has no extension (none, or an empty one).
bool SplitFileName(const wxString& fileName, wxString& stem, wxString& extension);

// The extension as a picture name carries it: ASCII letters in upper case, every other
// character as it stands (so that a name never depends on the language settings), "JPEG"
// written "JPG".
wxString PictureExtension(const wxString& extension);

// The type of a file name (a bare name or a path): the picture extension of its extension;
// empty without one.
wxString FileTypeOf(const wxString& fileName);

// The main type: the pictures an event folder holds itself, which the list shows, numbers and
// dates by their EXIF data. Every other type lies in a type folder named by the type.
inline const wxString MainPictureType = "JPG";
// The main type with its full stop, as picture names end.
inline const wxString MainPictureExtension = ".JPG";

// Where a file's date comes from.
enum class FileDating {
    Exif,        // its EXIF date, else its event folder's name
    EventFolder, // its event folder's name (the reader knows no EXIF data of this type)
    None,        // no date: not a picture or a film
};

struct FileTypeKind {
    wxString type;             // FileTypeOf the name
    bool picture = false;      // a picture or a film of the collection
    FileDating dating = FileDating::None;
    bool inTypeFolder = false; // lies in the type folder of its event folder, not in the folder
};

// What the program makes of a file by its name (a bare name or a path).
FileTypeKind KindOfFile(const wxString& fileName);

// A file of the main type, whatever the letter case of its extension (".jpeg" included).
bool IsMainTypeFile(const wxString& fileName);

// The folder whose name dates a file (paths end with a separator): the file's own folder, or
// the one above when the file lies in the type folder of its own type ("…/2013 Trip/MOV/"),
// in "Original" or in "Email".
wxString DatingFolderOf(const wxString& filePath);

inline const wxString OriginalFolderLeaf = "Original";
inline const wxString EmailFolderLeaf = "Email";

// "Original" or "Email": the sub-folders of copies the program keeps of each picture.
bool IsCopiesFolderName(const wxString& name);

// The file `fileName` is of the type the folder name `folderName` names, in any letter case
// ("nef" names "NEF"), and that type is not the main one, whose pictures lie in the event folder
// itself: a file in the type folder of its type.
bool IsOfFolderType(const wxString& folderName, const wxString& fileName);
