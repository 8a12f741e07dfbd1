/*
 * Builds, recognises and clears the names files carry while being written. A writer gets its path
 * from TemporaryPathFor, which tells the recorder before returning. Later,
 * ClearLeftoverTemporaries parses the names of a folder and sorts the temporaries it finds into
 * removed, kept and differing. The letters of KindLetter and KindOf must stay in step, or
 * leftovers would no longer be recognised.
 */
#include "platform/TemporaryNames.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex RecorderLock;
// Built on first use. Callers must hold RecorderLock while they touch the function returned.
std::function<void(const wxString&)>& Recorder()
{
    static std::function<void(const wxString&)> recorder;
    return recorder;
}

// ".D~02--Paris.JPG": hidden, a letter for the writer, and a mark no picture name begins with.
constexpr wchar_t HiddenMark = L'.';
constexpr wchar_t KindEnd = L'~';

wxUniChar KindLetter(TemporaryKind kind)
{
    switch (kind) {
    case TemporaryKind::DateWrite:
        return 'D';
    case TemporaryKind::PictureSave:
        return 'C';
    case TemporaryKind::Copy:
        break;
    }
    return 'K';
}

std::optional<TemporaryKind> KindOf(wxUniChar letter)
{
    if (letter == 'D')
        return TemporaryKind::DateWrite;
    if (letter == 'C')
        return TemporaryKind::PictureSave;
    if (letter == 'K')
        return TemporaryKind::Copy;
    return std::nullopt;
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// 2 to 6 digits, "--" or two blanks, something more and an extension.
bool IsNumberedPictureName(const wxString& name)
{
    size_t digits = 0;
    while (digits < name.length() && IsDigit(name[digits]))
        ++digits;
    if (digits < 2 || digits > 6 || name.length() < digits + 3)
        return false;
    const wxUniChar a = name[digits], b = name[digits + 1];
    if (!((a == '-' && b == '-') || (a == ' ' && b == ' ')))
        return false;
    const size_t dot = name.rfind('.');
    return dot != wxString::npos && dot > digits + 1 && dot + 1 < name.length();
}

// Uses lstat, so a link does not count: a rewritten picture's temporary is kept when only a link
// stands at the picture's name.
bool IsRegularFile(const wxString& path)
{
    struct stat st {};
    return lstat(path.fn_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

wxString TemporaryNameFor(const wxString& fileName, TemporaryKind kind)
{
    wxString name;
    name.reserve(fileName.length() + 3);
    name << HiddenMark << KindLetter(kind) << KindEnd << fileName;
    return name;
}

wxString TemporaryPathFor(const wxString& path, TemporaryKind kind)
{
    const wxString temporary = ParentFolder(path) + TemporaryNameFor(PathLeaf(path), kind);
    const std::lock_guard<std::mutex> hold(RecorderLock);
    // The recorder runs under the lock, so it must not call TemporaryPathFor or
    // SetTemporaryRecorder, which would take the same mutex again.
    if (Recorder())
        Recorder()(temporary);
    return temporary;
}

void SetTemporaryRecorder(std::function<void(const wxString& temporaryPath)> recorder)
{
    // Waits for a recorder call in progress, so once this returns the old recorder is no longer
    // running.
    const std::lock_guard<std::mutex> hold(RecorderLock);
    Recorder() = std::move(recorder);
}

std::optional<TemporaryName> ParseTemporaryName(const wxString& name)
{
    // Three characters of prefix and at least one of name: this keeps name[2] in range and the
    // parsed file name from being empty.
    if (name.length() < 4)
        return std::nullopt;
    const wxUniChar first = name[0];
    if (first == HiddenMark) {
        const std::optional<TemporaryKind> kind = KindOf(name[1]);
        if (!kind || name[2] != KindEnd)
            return std::nullopt;
        // ".D~02--Paris.JPG" gives DateWrite and "02--Paris.JPG".
        return TemporaryName{*kind, name.substr(3), true};
    }
    if (first != 'D' && first != 'C')
        return std::nullopt;
    const wxString rest = name.substr(1);
    if (!IsNumberedPictureName(rest))
        return std::nullopt;
    // KindOf always has a value here, since `first` was narrowed to 'D' or 'C' above.
    return TemporaryName{*KindOf(first), rest, false};
}

bool IsTemporaryName(const wxString& name)
{
    // Most names are pictures' own: the first character settles them.
    if (name.empty() || (name[0] != HiddenMark && name[0] != 'D' && name[0] != 'C'))
        return false;
    return ParseTemporaryName(name).has_value();
}

bool ClearStaleTemporary(const wxString& temporaryPath)
{
    struct stat st {};
    if (lstat(temporaryPath.fn_str(), &st) != 0)
        return true;
    // unlink removes the name itself, and the type test before it leaves links and folders alone.
    return S_ISREG(st.st_mode) && unlink(temporaryPath.fn_str()) == 0;
}

LeftoverTemporaries ClearLeftoverTemporaries(const wxString& folder,
                                             const std::vector<wxString>& names)
{
    LeftoverTemporaries result;
    for (const wxString& name : names) {
        const std::optional<TemporaryName> temporary = ParseTemporaryName(name);
        // The folder and name are joined as they are, so `folder` must already end with a
        // separator.
        if (!temporary || !IsRegularFile(folder + name))
            continue;
        const wxString picture = folder + temporary->fileName;
        // A copy's source stays until the copy is in place, so a copy's temporary is never
        // the only one.
        const bool copy = temporary->hidden && temporary->kind == TemporaryKind::Copy;
        // The missing picture is tested before any bytes are compared, as there would be nothing
        // to compare with. A hidden copy skips this test and the next and goes straight to
        // removal.
        if (!copy && !IsRegularFile(picture)) {
            result.kept.push_back(name);
            continue;
        }
        // "D02--Paris.JPG" is removed only if its bytes equal those of "02--Paris.JPG"; the hidden
        // form needs no such proof.
        if (!temporary->hidden && !SameFileBytes(folder + name, picture)) {
            result.differing.push_back(name);
            continue;
        }
        // A name that cannot be removed is reported as kept, so `kept` does not always mean a
        // missing picture.
        if (unlink((folder + name).fn_str()) == 0)
            result.removed.push_back(name);
        else
            result.kept.push_back(name);
    }
    return result;
}
