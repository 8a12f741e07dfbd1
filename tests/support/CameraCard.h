// A camera's memory card in a temporary folder, as the program finds it through
// VARDELO_MEDIA_ROOTS: DCIM/100CANON with real camera pictures (two renamed to ".jpg", one
// turned by its orientation, one without an orientation tag), a 5 MiB video, an empty file,
// the desktop files of other systems, and an AVCHD stream.
#pragma once

#include "support/TempDir.h"

#include <map>
#include <string>

class CameraCard {
public:
    CameraCard();
    ~CameraCard();
    CameraCard(const CameraCard&) = delete;
    CameraCard& operator=(const CameraCard&) = delete;

    // The card's root, ending with a separator.
    const wxString& Root() const { return dir_.Path(); }
    // DCIM/100CANON, without a trailing separator.
    wxString PictureFolder() const { return dir_ / "DCIM/100CANON"; }
    // Sets VARDELO_MEDIA_ROOTS to the card's root (restored by the destructor).
    void Insert();

    // A symbolic link `name` in the picture folder, pointing at `target`.
    bool AddLink(const wxString& name, const wxString& target);
    // "IMG_été.JPG" with its name in Latin-1, holding the bytes of the card picture
    // `cardName`; its path as a listing gives it.
    wxString AddLatin1Picture(const wxString& cardName);

    // Every file and folder below the root with its bytes ("/" for folders).
    std::map<wxString, std::string> Snapshot() const;

    // The fixture file each card picture was copied from.
    static wxString FixtureOf(const wxString& cardName);

private:
    TempDir dir_;
    bool inserted_ = false;
};

// Writes a file named "IMG_été.JPG" in Latin-1 (not UTF-8, as an old camera or another system
// names it) into `folder`; its path as a listing gives it, empty on failure.
wxString WriteLatin1NamedFile(const wxString& folder, const std::string& bytes);

// Every file and folder below `root` with its bytes ("/" for folders), paths relative.
std::map<wxString, std::string> SnapshotTree(const wxString& root);
