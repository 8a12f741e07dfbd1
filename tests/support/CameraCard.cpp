/*
 * Builds a folder tree laid out like a camera's card and reads such trees back as maps, so that
 * states taken at different times can be compared. The constructor writes all the standard
 * content; links and the Latin-1 picture are added on request. Insert puts the root into the
 * environment, and the destructor unsets the variable only after an Insert.
 */
#include "support/CameraCard.h"

#include "platform/FolderWalk.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdio>
#include <unistd.h>

namespace {

const std::pair<const char*, const char*> CardPictures[] = {
    {"IMG_0001.JPG", "Canon_40D.jpg"},                // 2008:05:30 15:56:01, orientation 1
    {"IMG_0002.jpg", "Canon_PowerShot_S40.jpg"},      // 2003:12:14 12:01:44, orientation 1
    {"IMG_0003.JPG", "orientation_landscape_6.jpg"},  // no date, orientation 6
    {"IMG_0004.jpg", "Canon_DIGITAL_IXUS_400.jpg"},   // 2004:08:27 13:52:55, no orientation
};

wxString FixturePath(const char* name)
{
    return wxString(VARDELO_FIXTURES_DIR) + "/camera/" + name;
}

// The seed is fixed, so every run writes the same bytes, and a shorter result is the beginning of
// a longer one: the 4096 bytes of the stream equal the first 4096 of the video.
std::string Noise(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        // The unsigned state wraps at 32 bits. Its top byte is taken because the low bits of such
        // a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace

CameraCard::CameraCard()
{
    const wxString pictures = PictureFolder() + "/";
    MakeFolders(pictures);
    for (const auto& [name, fixture] : CardPictures)
        WriteTextFile(pictures + name, ReadWholeFile(FixturePath(fixture)));
    WriteTextFile(pictures + "MVI_0005.MOV", Noise(5 * 1024 * 1024));
    WriteTextFile(pictures + "EMPTY.JPG", "");
    WriteTextFile(pictures + ".DS_Store", "desktop");
    WriteTextFile(pictures + "._x.JPG", "resource fork");
    MakeFolders(dir_ / "PRIVATE/AVCHD/BDMV/STREAM");
    WriteTextFile(dir_ / "PRIVATE/AVCHD/BDMV/STREAM/00000.MTS", Noise(4096));
}

CameraCard::~CameraCard()
{
    if (inserted_)
        wxUnsetEnv("VARDELO_MEDIA_ROOTS");
}

void CameraCard::Insert()
{
    wxString root = Root();
    // Works on a copy, so Root() keeps its separator: "/tmp/card/" is published as "/tmp/card".
    root.RemoveLast();
    wxSetEnv("VARDELO_MEDIA_ROOTS", root);
    inserted_ = true;
}

// The target need not exist, so a dangling link can be made too; a name already taken gives false.
bool CameraCard::AddLink(const wxString& name, const wxString& target)
{
    return symlink(target.fn_str(), (PictureFolder() + "/" + name).fn_str()) == 0;
}

wxString CameraCard::AddLatin1Picture(const wxString& cardName)
{
    return WriteLatin1NamedFile(PictureFolder(), ReadWholeFile(PictureFolder() + "/" + cardName));
}

wxString WriteLatin1NamedFile(const wxString& folder, const std::string& bytes)
{
    // Put together as raw bytes, because a lone 0xE9 is not valid UTF-8.
    const std::string path = std::string(folder.utf8_str()) + "/IMG_\xe9t\xe9.JPG";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return wxString();
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also flushes, so its failure means lost bytes.
    if (fclose(file) != 0 || !written)
        return wxString();
    return wxString(path.c_str(), *wxConvFileName);
}

// The match is exact, case included; the video and the empty file have no fixture and give an
// empty string.
wxString CameraCard::FixtureOf(const wxString& cardName)
{
    for (const auto& [name, fixture] : CardPictures)
        if (cardName == name)
            return FixturePath(fixture);
    return wxString();
}

std::map<wxString, std::string> CameraCard::Snapshot() const
{
    return SnapshotTree(Root());
}

std::map<wxString, std::string> SnapshotTree(const wxString& root)
{
    std::map<wxString, std::string> tree;
    wxString base = root;
    if (!base.EndsWith("/"))
        base += "/";
    for (const FolderListing& listing : ListFolderTree(base)) {
        // With base "/tmp/c/", 7 characters long, "/tmp/c/DCIM/" becomes "DCIM/". The separator
        // added above keeps keys from starting with a slash.
        const wxString folder = listing.folder.Mid(base.length());
        tree[folder] = "/";
        for (const wxString& name : listing.fileNames)
            tree[folder + name] = ReadWholeFile(listing.folder + name);
    }
    return tree;
}
