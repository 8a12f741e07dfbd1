#include "search/Collections.h"

#include "base/PictureNames.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {


struct Entry {
    wxString name;
    bool folder = false;
    bool link = false;
};

// The entries of a folder without following links; false when it cannot be read.
bool ReadEntries(const wxString& folder, std::vector<Entry>& entries)
{
    DIR* dir = opendir(static_cast<const char*>(folder.fn_str()));
    if (!dir)
        return false;
    while (const dirent* e = readdir(dir)) {
        const wxString name = wxString(e->d_name, *wxConvFileName);
        if (name == "." || name == ".." || name.empty())
            continue;
        struct stat st {};
        const wxString path = JoinPath(folder, name);
        if (lstat(static_cast<const char*>(path.fn_str()), &st) != 0)
            continue;
        entries.push_back(Entry{name, S_ISDIR(st.st_mode), S_ISLNK(st.st_mode)});
    }
    closedir(dir);
    return true;
}

void CollectFolders(const wxString& folder, std::vector<wxString>& folders)
{
    std::vector<Entry> entries;
    if (!ReadEntries(folder, entries))
        return;
    for (const Entry& e : entries) {
        if (!e.folder)
            continue;
        const wxString path = JoinPath(folder, e.name);
        folders.push_back(path);
        CollectFolders(path, folders);
    }
}

// Deletes what the folder holds, the folders in it with their contents; links are removed,
// never entered.
bool DeleteContents(const wxString& folder)
{
    std::vector<Entry> entries;
    if (!ReadEntries(folder, entries))
        return false;
    bool ok = true;
    for (const Entry& e : entries) {
        const wxString path = JoinPath(folder, e.name);
        if (e.folder)
            ok = DeleteContents(path) && rmdir(static_cast<const char*>(path.fn_str())) == 0 && ok;
        else
            ok = unlink(static_cast<const char*>(path.fn_str())) == 0 && ok;
    }
    return ok;
}

} // namespace

wxString CollectionCaption(const wxString& name)
{
    const wxString stem = NameWithoutExtension(name);
    const size_t split = stem.find(DoubleSpace);
    return split == wxString::npos ? stem : stem.Mid(split + DoubleSpace.length());
}

wxString CollectionThumbnailName(int number, const wxString& caption)
{
    return wxString::Format("%02d", number) + DoubleSpace + caption + ".JPG";
}

wxSize CollectionThumbnailSize(const wxSize& picture)
{
    const long w = std::max(1, picture.GetWidth());
    const long h = std::max(1, picture.GetHeight());
    if (w > h)
        return wxSize(60, static_cast<int>(std::max(1L, h * 60 / w)));
    return wxSize(static_cast<int>(std::max(1L, w * 60 / h)), 60);
}

std::vector<CollectionThumbnail> PlanCollectionThumbnails(const wxArrayString& entries)
{
    std::vector<wxString> captions;
    for (const wxString& entry : entries)
        captions.push_back(CollectionCaption(entry + ".JPG"));
    // Every entry once: two portraits of one caption keep their order in the list.
    std::vector<int> order(captions.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&captions](int a, int b) {
        return captions[a].compare(captions[b]) < 0;
    });
    std::vector<CollectionThumbnail> plan;
    int number = 0;
    for (const int entry : order)
        plan.push_back(CollectionThumbnail{++number, captions[entry], entry});
    return plan;
}

std::vector<wxString> CollectionPictures(const wxString& folder)
{
    std::vector<Entry> entries;
    std::vector<wxString> pictures;
    if (!ReadEntries(folder, entries))
        return pictures;
    for (const Entry& e : entries) {
        struct stat st {};
        const wxString path = JoinPath(folder, e.name);
        if (e.folder || e.name.StartsWith(".") || !HasExtensionNoCase(e.name, "JPG")
            || stat(static_cast<const char*>(path.fn_str()), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        pictures.push_back(path);
    }
    std::sort(pictures.begin(), pictures.end(),
              [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    return pictures;
}

std::vector<wxString> ListCollectionFolders(const wxString& root)
{
    std::vector<wxString> folders;
    if (root.empty())
        return folders;
    CollectFolders(StripTrailingSeparator(root), folders);
    std::sort(folders.begin(), folders.end(),
              [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    return folders;
}

bool IsAcceptedCollectionName(const wxString& name)
{
    return !name.empty() && name.Strip(wxString::both) == name && IsAcceptedCaptionText(name);
}

bool DeleteCollection(const wxString& root, const wxString& folder)
{
    const wxString target = StripTrailingSeparator(folder);
    if (root.empty() || !IsPathInside(target, root)
        || StripTrailingSeparator(target) == StripTrailingSeparator(root))
        return false;
    struct stat st {};
    if (lstat(static_cast<const char*>(target.fn_str()), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const bool contentsGone = DeleteContents(target);
    return rmdir(static_cast<const char*>(target.fn_str())) == 0 && contentsGone;
}

bool SaveThumbnail(const wxImage& image, const wxString& path)
{
    wxMemoryOutputStream out;
    if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_JPEG))
        return false;
    const size_t size = out.GetSize();
    std::vector<char> bytes(size);
    out.CopyTo(bytes.data(), size);
    return WriteNewFileNoReplace(path, bytes.data(), size, 0644);
}
