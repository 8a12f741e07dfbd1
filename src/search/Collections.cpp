/*
 * Names, plans, lists, writes and deletes the thumbnail folders of collections.
 * PlanCollectionThumbnails takes captions from list entries through CollectionCaption and numbers
 * them; CollectionThumbnailName turns number and caption into a file name from which
 * CollectionCaption gets the caption back. The functions share no state, and those that list
 * folders give an empty result when nothing can be read.
 */
#include "search/Collections.h"

#include "base/FileType.h"
#include "base/PictureNames.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {


// The real folders in `folder`, at any depth; links are not entered.
void CollectFolders(const wxString& folder, std::vector<wxString>& folders)
{
    // A folder that cannot be listed adds nothing below it, and the walk goes on with the others.
    // Passing over links also keeps a link to a parent folder from making the recursion endless.
    std::vector<DirectoryEntry> entries;
    if (!ListDirectoryAsStored(folder, entries))
        return;
    for (const DirectoryEntry& e : entries) {
        if (!e.isFolder || e.isLink)
            continue;
        const wxString path = JoinPath(folder, e.name);
        folders.push_back(path);
        CollectFolders(path, folders);
    }
}

} // namespace

wxString CollectionCaption(const wxString& name)
{
    const wxString stem = NameWithoutExtension(name);
    // A picture name: a picture that is only numbered has its caption behind "--".
    const int number = NumericPrefixLength(stem, DoubleSpace, DoubleDash);
    // For "07--Anna" the prefix is 2 long and the text from position 4 is "Anna". Other digit
    // counts fall to the search for two blanks below.
    if (number >= 2 && number <= 6 && AllDigits(stem.Left(number)))
        return stem.Mid(number + DoubleSpace.length());
    const size_t split = stem.find(DoubleSpace);
    return split == wxString::npos ? stem : stem.Mid(split + DoubleSpace.length());
}

wxString CollectionThumbnailName(int number, const wxString& caption)
{
    // Padding to two digits keeps numbers below 10 within the prefix lengths CollectionCaption
    // accepts.
    return wxString::Format("%02d", number) + DoubleSpace + caption + MainPictureExtension;
}

wxSize CollectionThumbnailSize(const wxSize& picture)
{
    // Raised to 1 so that an empty size cannot cause a division by zero.
    const long w = std::max(1, picture.GetWidth());
    const long h = std::max(1, picture.GetHeight());
    const long side = CollectionThumbnailSide;
    // 300 x 200 gives 60 x 40; 1000 x 10 would give a height of 0 and is held at 1. A square takes
    // the second return and gives 60 x 60.
    if (w > h)
        return wxSize(CollectionThumbnailSide, static_cast<int>(std::max(1L, h * side / w)));
    return wxSize(static_cast<int>(std::max(1L, w * side / h)), CollectionThumbnailSide);
}

std::vector<CollectionThumbnail> PlanCollectionThumbnails(const wxArrayString& entries)
{
    std::vector<wxString> captions;
    for (const wxString& entry : entries)
        captions.push_back(CollectionCaption(entry + MainPictureExtension));
    // Every entry once: two portraits of one caption keep their order in the list.
    std::vector<int> order(captions.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Entries "Bea", "Anna", "Bea" give the order 1, 0, 2: Anna becomes number 1, the first Bea 2
    // and the second Bea 3.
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
    std::vector<DirectoryEntry> entries;
    std::vector<wxString> pictures;
    if (!ListDirectoryAsStored(folder, entries))
        return pictures;
    for (const DirectoryEntry& e : entries) {
        const wxString path = JoinPath(folder, e.name);
        // The file itself is looked at last, only for names that passed the other tests.
        if (e.isFolder || e.name.StartsWith(".") || !IsMainTypeFile(e.name)
            || !IsRegularFile(path, true))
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
    // A name with blanks at either end is refused, not trimmed.
    return !name.empty() && name.Strip(wxString::both) == name && IsAcceptedCaptionText(name);
}

bool DeleteCollection(const wxString& root, const wxString& folder)
{
    const wxString target = StripTrailingSeparator(folder);
    // The root itself is refused, with or without a trailing separator, since deleting it would
    // take every collection along.
    if (root.empty() || !IsPathInside(target, root)
        || StripTrailingSeparator(target) == StripTrailingSeparator(root))
        return false;
    if (!IsRealFolder(target))
        return false;
    return RemoveTree(target);
}

bool SaveThumbnail(const wxImage& image, const wxString& path)
{
    wxMemoryOutputStream out;
    // Encoded in memory first, so a failed encoding leaves no file behind.
    if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_JPEG))
        return false;
    const size_t size = out.GetSize();
    std::vector<char> bytes(size);
    out.CopyTo(bytes.data(), size);
    return WriteNewFileNoReplace(path, bytes.data(), size, 0644);
}

int ScrolledCollectionStart(int first, int count, int cells, int steps)
{
    // With 10 pictures and 4 cells the last start is 6, so scrolling from 5 by 3 stops at 6. When
    // there are fewer pictures than cells the start stays 0.
    const int last = std::max(count - std::max(cells, 0), 0);
    return std::clamp(first + steps, 0, last);
}
