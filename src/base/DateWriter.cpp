#include "base/DateWriter.h"

#include "base/ExifDateAddition.h"
#include "base/ExifReader.h"
#include "base/PictureNames.h"
#include "base/ReadOnlyPicture.h"
#include "platform/FaultPoint.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Leaves new elements uninitialised: a buffer that a read fills at once need not be zeroed first.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {}
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using FileBytes = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

// Pictures are dated one after another: their buffers are kept from one picture to the next, so
// that a picture's bytes are read into memory that is already there (growing the heap for each
// one and giving it back costs more than the flush).
struct DatingBuffers {
    std::mutex lock;
    FileBytes picture;
    FileBytes written;
};

DatingBuffers& SharedBuffers()
{
    static DatingBuffers buffers;
    return buffers;
}

// Beyond this a buffer is given back after use rather than kept.
const size_t KeptBufferSize = size_t(64) << 20;

void GiveBackIfLarge(FileBytes& buffer)
{
    if (buffer.capacity() > KeptBufferSize)
        FileBytes().swap(buffer);
}

std::string AsciiText(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out.push_back(c.IsAscii() ? char(c.GetValue()) : '_');
    return out;
}

bool IsDateText(const std::string& date)
{
    if (date.size() != ExifDateLength)
        return false;
    for (char c : date)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// The first bytes of a picture that are read into memory; a picture whose sections lead
// further is read on in doubling steps, up to MaxHeadSize.
const size_t FirstHeadSize = size_t(256) << 10;
const size_t MaxHeadSize = size_t(64) << 20;

bool ReadAt(int fd, unsigned char* into, size_t size, int64_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, into + done, size - done, off_t(at) + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Reads the picture's head: its first bytes up to the start of its image data at least (all a
// date write changes or reads), or the whole file when it is shorter; a file that is no JPEG
// gives its first bytes only. The rest stays in the file and is copied a piece at a time.
bool ReadHead(int fd, const struct stat& st, FileBytes& head)
{
    const size_t size = size_t(st.st_size);
    size_t wanted = std::min(size, FirstHeadSize);
    size_t have = 0;
    for (;;) {
        try {
            head.resize(wanted);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!ReadAt(fd, head.data() + have, wanted - have, int64_t(have)))
            return false;
        have = wanted;
        if (have == size || have >= MaxHeadSize || head[0] != 0xFF || head[1] != 0xD8)
            return true;
        ExifReader reader;
        if (reader.LoadFromMemory(head.data(), head.size()))
            return true;
        wanted = std::min({size, 2 * have, MaxHeadSize});
    }
}

// No byte stands behind `size` in the open file: it did not grow while it was read.
bool EndsAt(int fd, const struct stat& st)
{
    unsigned char more = 0;
    return pread(fd, &more, 1, st.st_size) == 0;
}

// Creates the temporary copy (never opening an existing file), writes every part of its head
// and behind them the picture's bytes from `tailAt` on, flushes it and reads its head back into
// `written`, checking the rest against the picture. A partial copy is removed.
bool WriteTemporary(const wxString& path, int picture, const struct stat& st, mode_t mode,
                    std::initializer_list<std::pair<const void*, size_t>> parts, size_t tailAt,
                    FileBytes& written)
{
    // A copy left by a process that died: the picture it was made from is still whole.
    if (!ClearStaleTemporary(path))
        return false;
    Descriptor file(open(path.fn_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.Get() < 0)
        return false;
    // The owner stays the picture's where the process may give it (it may not for others).
    if (fchown(file.Get(), st.st_uid, st.st_gid) != 0 && geteuid() == 0) {
        file.Close();
        unlink(path.fn_str());
        return false;
    }
    size_t headSize = 0;
    for (const auto& part : parts)
        headSize += part.second;
    const int64_t tail = int64_t(st.st_size) - int64_t(tailAt);
    bool ok = fchmod(file.Get(), mode) == 0;
    for (const auto& part : parts)
        ok = ok && WriteAll(file.Get(), part.first, part.second);
    ok = ok && CopyFileBytes(picture, int64_t(tailAt), file.Get(), int64_t(headSize), tail) &&
         EndsAt(picture, st) && fsync(file.Get()) == 0;
    if (ok) {
        struct stat copy {};
        try {
            written.resize(headSize);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        ok = ok && fstat(file.Get(), &copy) == 0 && copy.st_size == off_t(headSize) + tail &&
             ReadAt(file.Get(), written.data(), headSize, 0) &&
             SameFileBytesAt(picture, int64_t(tailAt), file.Get(), int64_t(headSize), tail);
    }
    if (!file.Close() || !ok) {
        unlink(path.fn_str());
        return false;
    }
    return true;
}

// The copy read back holds the new date where a reader finds it.
bool CarriesDate(const FileBytes& bytes, const std::string& date)
{
    ExifReader reader;
    reader.LoadFromMemory(bytes.data(), bytes.size());
    return date == reader.Info->DateTimeOriginal;
}

// The copy read back holds the new date at its place, and every other value the picture held;
// an Exif directory added where there was none brings its version.
bool ReadsAsBefore(const FileBytes& bytes, const ExifReader& before, const std::string& date,
                   size_t datePosition)
{
    ExifReader reader;
    reader.LoadFromMemory(bytes.data(), bytes.size());
    const PictureExifInfo& a = *before.Info;
    const PictureExifInfo& b = *reader.Info;
    const auto same = [](const char* x, const char* y) { return std::strcmp(x, y) == 0; };
    return b.HasExif && date == b.DateTimeOriginal &&
           b.DateTimeOriginalPosition == int64_t(datePosition) &&
           same(a.Make, b.Make) && same(a.Model, b.Model) && same(a.DateTime, b.DateTime) &&
           same(a.DateTimeDigitized, b.DateTimeDigitized) &&
           (a.ExifVersion[0] == '\0' || same(a.ExifVersion, b.ExifVersion)) &&
           a.Orientation == b.Orientation && a.Width == b.Width && a.Height == b.Height &&
           a.ThumbnailSize == b.ThumbnailSize && a.IsoSpeed == b.IsoSpeed;
}

// How many names "Original" is searched for a free one before an addition is refused.
const int MaxOriginalNames = 999;

class DateWrite {
public:
    explicit DateWrite(const DateWriteRequest& request)
        : request_(request), temporary_(DateWriteTemporaryPath(request.PicturePath)),
          hold_(SharedBuffers().lock), bytes_(SharedBuffers().picture),
          written_(SharedBuffers().written)
    {}
    ~DateWrite()
    {
        GiveBackIfLarge(bytes_);
        GiveBackIfLarge(written_);
    }

    DateWriteResult Run();

private:
    DateWriteResult Fail(const wxString& why)
    {
        result_.Outcome = DateWriteOutcome::Failed;
        result_.OriginalKept = false;
        result_.Error = why;
        return result_;
    }
    mode_t NewMode() const { return picture_.st_mode & 07777; }
    // Keeps the untouched picture in "Original"; false when no copy can be kept.
    bool KeepOriginal(wxString& kept);
    // Writes the bytes patched in memory.
    DateWriteResult Patch();
    DateWriteResult Add();
    // Puts the checked temporary copy in place of the picture.
    bool Replace();

    const DateWriteRequest& request_;
    const wxString temporary_;
    std::string newDate_;
    const std::lock_guard<std::mutex> hold_;
    // The picture's head (see ReadHead); the rest stays in the open picture.
    FileBytes& bytes_;
    FileBytes& written_;
    Descriptor source_{-1};
    struct stat picture_ {};
    DateWriteResult result_;
};

DateWriteResult DateWrite::Run()
{
    newDate_ = AsciiText(request_.NewDate);
    if (!IsDateText(newDate_))
        return Fail("The new date is not a date text");
    // A link is never written through: its target may lie anywhere.
    source_.Reset(open(request_.PicturePath.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (source_.Get() < 0 && errno == ELOOP)
        return Fail("The picture is a link");
    if (source_.Get() < 0 || fstat(source_.Get(), &picture_) != 0 || !S_ISREG(picture_.st_mode))
        return Fail("The picture cannot be read");
    if (IsReadOnlyPicture(request_.PicturePath, picture_)) {
        result_.Outcome = DateWriteOutcome::ReadOnly;
        result_.Error = "The picture is read-only";
        return result_;
    }
    if (!ReadHead(source_.Get(), picture_, bytes_))
        return Fail("The picture cannot be read");
    const DatePatch patch = PatchDateInMemory(bytes_.data(), bytes_.size(), request_.OldDate,
                                              request_.NewDate);
    switch (patch.Outcome) {
    case DateWriteOutcome::Patched: return Patch();
    case DateWriteOutcome::Added: return Add();
    case DateWriteOutcome::Unchanged: result_.Outcome = DateWriteOutcome::Unchanged; return result_;
    case DateWriteOutcome::ReadOnly:
    case DateWriteOutcome::Failed: break;
    }
    return Fail(patch.Error);
}

DateWriteResult DateWrite::Patch()
{
    FileBytes& written = written_;
    if (!WriteTemporary(temporary_, source_.Get(), picture_, NewMode(),
                        {{bytes_.data(), bytes_.size()}}, bytes_.size(), written))
        return Fail("The temporary copy cannot be written");
    if (written != bytes_ ||
        !CarriesDate(written, newDate_)) {
        unlink(temporary_.fn_str());
        return Fail("The temporary copy does not read back");
    }
    if (!Replace())
        return Fail("The picture cannot be replaced");
    result_.Outcome = DateWriteOutcome::Patched;
    return result_;
}

DateWriteResult DateWrite::Add()
{
    const DateAddition addition = PlanDateAddition(bytes_.data(), bytes_.size(), newDate_);
    if (!addition.Ok)
        return Fail(addition.Error);
    ExifReader before;
    before.LoadFromMemory(bytes_.data(), bytes_.size());
    // The original is kept before its bytes change in memory.
    wxString kept;
    if (request_.KeepOriginal && !KeepOriginal(kept))
        return Fail("The picture cannot be kept in \"Original\"");
    const auto undoKept = [&kept] {
        if (!kept.empty())
            unlink(kept.fn_str());
    };
    for (const DateAddition::BytePatch& patch : addition.Patches)
        std::memcpy(bytes_.data() + patch.Position, patch.Bytes.data(), patch.Bytes.size());
    const size_t at = addition.InsertAt;
    FileBytes& written = written_;
    if (!WriteTemporary(temporary_, source_.Get(), picture_, NewMode(),
                        {{bytes_.data(), at},
                         {addition.Inserted.data(), addition.Inserted.size()},
                         {bytes_.data() + at, bytes_.size() - at}},
                        bytes_.size(), written)) {
        undoKept();
        return Fail("The temporary copy cannot be written");
    }
    const size_t inserted = addition.Inserted.size();
    const bool sound =
        written.size() == bytes_.size() + inserted &&
        std::memcmp(written.data(), bytes_.data(), at) == 0 &&
        std::memcmp(written.data() + at, addition.Inserted.data(), inserted) == 0 &&
        std::memcmp(written.data() + at + inserted, bytes_.data() + at, bytes_.size() - at) == 0 &&
        ReadsAsBefore(written, before, newDate_, addition.DatePosition);
    if (!sound) {
        unlink(temporary_.fn_str());
        undoKept();
        return Fail("The temporary copy does not read back");
    }
    if (!Replace()) {
        undoKept();
        return Fail("The picture cannot be replaced");
    }
    result_.OriginalKept = !kept.empty();
    result_.OriginalPath = kept;
    result_.Outcome = DateWriteOutcome::Added;
    return result_;
}

bool DateWrite::KeepOriginal(wxString& kept)
{
    const wxString folder = JoinPath(ParentFolder(request_.PicturePath), "Original");
    struct stat st {};
    if ((mkdir(folder.fn_str(), 0777) != 0 && errno != EEXIST) ||
        lstat(folder.fn_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Originals are not renamed with their pictures: the picture's name there may well be
    // another picture's original, which must stay as it is.
    const wxString leaf = PathLeaf(request_.PicturePath);
    const bool dotted = leaf.find('.') != wxString::npos;
    const wxString stem = dotted ? leaf.BeforeLast('.') : leaf;
    const wxString extension = dotted ? "." + leaf.AfterLast('.') : wxString();
    for (int n = 1; n <= MaxOriginalNames; ++n) {
        const wxString name = n == 1 ? leaf : wxString::Format("%s (%d)%s", stem, n, extension);
        const wxString copy = JoinPath(folder, name);
        if (lstat(copy.fn_str(), &st) == 0) {
            if (SameFileBytes(copy, request_.PicturePath))
                return true;
            continue;
        }
        int error = 0;
        if (CopyNoReplace(request_.PicturePath, copy, &error)) {
            kept = copy;
            return true;
        }
        if (error != EEXIST)
            return false;
    }
    return false;
}

bool DateWrite::Replace()
{
    FaultPoint("date.temporary");
    // The one replacement the program makes: a picture by its own new content.
    if (std::rename(temporary_.fn_str(), request_.PicturePath.fn_str()) == 0) {
        // The new name lasts before anyone is told the picture holds its new date. The rename
        // is done whatever the flush says: the picture is whole under its name either way.
        FlushFolderOf(request_.PicturePath);
        return true;
    }
    unlink(temporary_.fn_str());
    return false;
}

} // namespace

DatePatch PatchDateInMemory(unsigned char* bytes, size_t size, const wxString& oldDate,
                            const wxString& newDate)
{
    DatePatch patch;
    const auto fail = [&patch](const char* why) {
        patch.Outcome = DateWriteOutcome::Failed;
        patch.Error = why;
        return patch;
    };
    const std::string date = AsciiText(newDate);
    if (!IsDateText(date))
        return fail("The new date is not a date text");
    ExifReader reader;
    reader.LoadFromMemory(bytes, size);
    const PictureExifInfo& info = *reader.Info;
    const std::string held = info.DateTimeOriginal;
    if (held != AsciiText(oldDate))
        return fail("The picture's date is not the one expected");
    if (held == date) {
        patch.Outcome = DateWriteOutcome::Unchanged;
        return patch;
    }
    const int64_t position = info.DateTimeOriginalPosition;
    const bool placed = position > 0 && uint64_t(position) + ExifDateLength <= size;
    // An empty value of full length (a camera whose clock was never set) is filled in place.
    static const char Blank[ExifDateLength] = {};
    const char* const expected = held.empty() ? Blank : held.data();
    if (!held.empty() || placed) {
        if (!placed || (!held.empty() && held.size() != ExifDateLength) ||
            std::memcmp(bytes + position, expected, ExifDateLength) != 0)
            return fail("The picture's date cannot be placed");
        // The field must hold the whole new date where the reader finds it: a blank field
        // shorter than a date would take the bytes after it and read back cut short.
        unsigned char kept[ExifDateLength];
        std::memcpy(kept, bytes + position, ExifDateLength);
        std::memcpy(bytes + position, date.data(), ExifDateLength);
        ExifReader patched;
        patched.LoadFromMemory(bytes, size);
        if (date != patched.Info->DateTimeOriginal ||
            patched.Info->DateTimeOriginalPosition != position) {
            std::memcpy(bytes + position, kept, ExifDateLength);
            return fail("The picture's date cannot be placed");
        }
        patch.Outcome = DateWriteOutcome::Patched;
        patch.Position = size_t(position);
        return patch;
    }
    patch.Outcome = DateWriteOutcome::Added;
    return patch;
}

wxString DateWriteTemporaryPath(const wxString& picturePath)
{
    return TemporaryPathFor(picturePath, TemporaryKind::DateWrite);
}

DateWriteResult WritePictureDate(const DateWriteRequest& request)
{
    // A month or a day that does not exist would be read back as the picture's date everywhere.
    if (!IsWritableDateText(request.NewDate)) {
        DateWriteResult refused;
        refused.Error = "'" + request.NewDate + "' is no date";
        return refused;
    }
    return DateWrite(request).Run();
}
