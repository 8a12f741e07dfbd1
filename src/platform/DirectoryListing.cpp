/*
 * Reads folders through one low-level loop and builds sorted listings, sub-folder checks and a
 * recursive walk on it. VisitFolderEntries hands raw names to a callback, and
 * ListDirectoryAsStored turns them into DirectoryEntry values, which ListDirectory sorts and
 * TraverseFolder descends through. Names that are not UTF-8 are converted reversibly, so the same
 * StrayByteConversion must serve both directions.
 */
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "platform/TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <wx/strconv.h>

namespace {

// Closes the folder on each way out, also when a visitor throws. It is built before the result of
// opendir is checked, so it has to accept null.
struct DirCloser {
    DIR* dir;
    ~DirCloser()
    {
        if (dir)
            closedir(dir);
    }
};

} // namespace

bool NameLess(const wxString& a, const wxString& b)
{
    // wxString holds code points on this platform, so this is code-point order.
    return a.compare(b) < 0;
}

namespace {

// Stray bytes of a name that is not UTF-8 become the private-use characters U+100000 + byte,
// as the toolkit's file-name conversion on GTK holds them and turns them back.
const wxMBConvUTF8& StrayByteConversion()
{
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

// Starts at 0x80 because lower bytes are ASCII and never stray. A lone byte 0xE9, for example, is
// held as U+1000E9, inside this range.
constexpr wxUniChar::value_type FirstStrayByte = 0x100080;
constexpr wxUniChar::value_type LastStrayByte = 0x1000FF;

} // namespace

wxString FileNameFromSystem(const char* raw, size_t length, bool& misencoded)
{
    misencoded = false;
    // Most names are plain ASCII: widened as they are, without a conversion.
    wchar_t wide[256];
    if (length < 256) {
        size_t i = 0;
        for (; i < length && static_cast<unsigned char>(raw[i]) < 0x80; ++i)
            wide[i] = static_cast<unsigned char>(raw[i]);
        // The buffer has no terminating zero, so the length is passed along. A byte of 0x80 or
        // above ends the loop early, and the whole name is then converted from its raw bytes
        // below.
        if (i == length)
            return wxString(wide, length);
    }
    if (IsStrictUtf8(raw, length))
        return wxString::FromUTF8(raw, length);
    misencoded = true;
    return wxString(raw, StrayByteConversion(), length);
}

wxString FileNameFromSystem(const std::string& raw)
{
    bool misencoded = false;
    return FileNameFromSystem(raw.data(), raw.size(), misencoded);
}

bool HoldsStrayBytes(const wxString& name)
{
    return std::any_of(name.begin(), name.end(), [](wxUniChar c) {
        return c.GetValue() >= FirstStrayByte && c.GetValue() <= LastStrayByte;
    });
}

wxString ReadableFileName(const wxString& name)
{
    if (!HoldsStrayBytes(name))
        return name;
    // Turns the held characters back into the original bytes, then reads each as one character:
    // caf plus byte 0xE9 shows as café. Valid UTF-8 sequences in such a name are split as well, so
    // a two-byte letter shows as two characters.
    const wxCharBuffer bytes = name.mb_str(StrayByteConversion());
    return wxString(bytes.data(), wxConvISO8859_1, bytes.length());
}

bool VisitFolderEntries(const char* nativeFolder, RawEntryVisitor visit, void* context,
                        int* error)
{
    DirCloser handle{opendir(nativeFolder)};
    if (!handle.dir) {
        if (error)
            *error = errno;
        return false;
    }
    const int fd = dirfd(handle.dir);
    // The name belongs to the directory stream and may be overwritten by the next readdir, so a
    // visitor must copy what it wants to keep.
    while (const dirent* e = readdir(handle.dir)) {
        const char* raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            // Looks at the link itself, not its target, to agree with what the directory would
            // have reported. If the call fails the type stays unknown and the entry is passed on
            // as Other.
            if (fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode)   ? DT_DIR
                       : S_ISLNK(st.st_mode) ? DT_LNK
                       : S_ISREG(st.st_mode) ? DT_REG
                                             : DT_UNKNOWN;
        }
        const EntryType kind = type == DT_REG   ? EntryType::File
                               : type == DT_DIR ? EntryType::Folder
                               : type == DT_LNK ? EntryType::Link
                                                : EntryType::Other;
        // The handle is valid only while the visit lasts; it lets visitors look up an entry by
        // bare name without building a path.
        visit(context,
              RawEntry{raw, strlen(raw), kind, static_cast<unsigned long long>(e->d_ino), fd});
    }
    return true;
}

bool ListDirectoryAsStored(const wxString& folder, std::vector<DirectoryEntry>& entries,
                           bool withSizes, int* error)
{
    entries.clear();
    const wxScopedCharBuffer native = folder.fn_str();
    return ForEachFolderEntry(native.data(), [&](const RawEntry& e) {
        DirectoryEntry entry;
        entry.name = FileNameFromSystem(e.name, e.length, entry.misencoded);
        if (entry.name.empty())
            return;
        entry.inode = e.inode;
        if (e.type == EntryType::Link) {
            entry.isLink = true;
            struct stat st {};
            // Follows the link this time. A dangling link fails here and is listed as a non-folder
            // with `isLink` set.
            entry.isFolder = fstatat(e.folderHandle, e.name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        } else {
            entry.isFolder = e.type == EntryType::Folder;
        }
        if (withSizes && !entry.isFolder) {
            struct stat st {};
            // Follows links, so a link to a file gets the target's size; on failure the size stays
            // -1.
            if (fstatat(e.folderHandle, e.name, &st, 0) == 0)
                entry.size = st.st_size;
        }
        entries.push_back(std::move(entry));
    }, error);
}

bool ListDirectory(const wxString& folder, std::vector<DirectoryEntry>& entries, bool withSizes,
                   int* error)
{
    if (!ListDirectoryAsStored(folder, entries, withSizes, error))
        return false;
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return NameLess(a.name, b.name); });
    return true;
}

bool HasSubFolders(const wxString& folder)
{
    bool found = false;
    // The visitor cannot end the reading, so the whole folder is read even after a match.
    ForEachFolderEntry(folder.fn_str(), [&found](const RawEntry& e) {
        found = found || e.type == EntryType::Folder;
    });
    return found;
}

namespace {

// False once the sink asked to stop. `entries` are the folder's, already read.
bool TraverseLevel(const wxString& folder, const std::vector<DirectoryEntry>& entries,
                   wxDirTraverser& sink, size_t& count)
{
    const wxString base = EnsureTrailingSeparator(folder);
    for (const DirectoryEntry& entry : entries) {
        // A link to a folder is skipped here and again in the file loop, as its `isFolder` is set;
        // a link to a file is reported through OnFile.
        if (!entry.isFolder || entry.isLink)
            continue;
        const wxString path = base + entry.name;
        // Counted before the sink answers, so the entry at which it stops is included.
        ++count;
        const wxDirTraverseResult answer = sink.OnDir(path);
        if (answer == wxDIR_STOP)
            return false;
        if (answer != wxDIR_CONTINUE)
            continue;
        // Each level reads its whole listing before descending, so no folder handle stays open
        // during the recursion.
        std::vector<DirectoryEntry> inner;
        bool opened = ListDirectory(path, inner);
        // The sink may ask to try again; a few attempts, never an endless loop.
        for (int attempt = 0; !opened && attempt < 3; ++attempt) {
            const wxDirTraverseResult retry = sink.OnOpenError(path);
            if (retry == wxDIR_STOP)
                return false;
            if (retry != wxDIR_CONTINUE)
                break;
            opened = ListDirectory(path, inner);
        }
        // Passes a stop up through all levels; a sub-folder that never opened is skipped and its
        // siblings go on.
        if (opened && !TraverseLevel(path, inner, sink, count))
            return false;
    }
    // One path buffer for all the folder's files: a collection has many.
    wxString path = base;
    for (const DirectoryEntry& entry : entries) {
        if (entry.isFolder)
            continue;
        ++count;
        // Overwrites everything after the folder part, so the previous file's name leaves nothing
        // behind.
        path.replace(base.length(), wxString::npos, entry.name);
        if (sink.OnFile(path) == wxDIR_STOP)
            return false;
    }
    return true;
}

} // namespace

size_t TraverseFolder(const wxString& root, wxDirTraverser& sink)
{
    size_t count = 0;
    std::vector<DirectoryEntry> entries;
    if (ListDirectory(root, entries))
        TraverseLevel(root, entries, sink, count);
    return count;
}
