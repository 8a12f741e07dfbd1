// Corvane collections on disk: folders of small portrait thumbnails below the collections
// root, each named by a number, two blanks and a caption.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxImage;

// The caption of a thumbnail or picture name, without folder and extension: what follows the
// number and its separator ("07  Anna", "07--Anna"); for another name, what follows its first
// two blanks, or the whole name when it has none.
wxString CollectionCaption(const wxString& name);

// "07  Anna Smith.JPG" for 7 and "Anna Smith".
wxString CollectionThumbnailName(int number, const wxString& caption);

// The longer side of a thumbnail.
inline constexpr int CollectionThumbnailSide = 60;

// The size of a thumbnail: the longer side 60 pixels, neither side below 1.
wxSize CollectionThumbnailSize(const wxSize& picture);

// One thumbnail to make: its number, its caption and the list entry whose picture it shows.
struct CollectionThumbnail {
    int number = 0;
    wxString caption;
    int entryIndex = 0;
};

// The thumbnails for the entries of a picture list, one for each entry: numbered from 1 in the
// plain text order of the captions, entries of one caption in the order of the list.
std::vector<CollectionThumbnail> PlanCollectionThumbnails(const wxArrayString& entries);

// The first picture a row of `cells` thumbnails shows of a collection of `count` pictures, once
// the row showing from `first` was scrolled by `steps` pictures (negative: back): held so that
// the row is filled up to the last picture whenever the collection fills it.
int ScrolledCollectionStart(int first, int count, int cells, int steps);

// The "*.JPG" files (any letter case) directly in a collection folder, hidden ones left out,
// as full paths in plain text order.
std::vector<wxString> CollectionPictures(const wxString& folder);

// Every folder below the root at any depth, hidden ones included, as full paths without a
// trailing separator, in plain text order. Symbolic links are not entered.
std::vector<wxString> ListCollectionFolders(const wxString& root);

// A name for a new collection folder: accepted as a caption and not empty.
bool IsAcceptedCollectionName(const wxString& name);

// Deletes the collection folder whole: its files and the collections nested in it (see
// ListCollectionFolders, which the caller asks the user about first). Only a folder strictly
// inside `root` is touched, and no symbolic link is followed (a link is removed, never what it
// points to). False when the folder is refused or is not gone.
bool DeleteCollection(const wxString& root, const wxString& folder);

// Writes the image as a JPEG to a new file; an existing file is never replaced.
bool SaveThumbnail(const wxImage& image, const wxString& path);
