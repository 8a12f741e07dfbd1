#include "base/DateWriter.h"

#include "base/AfcpTrailer.h"
#include "base/ExifDateAddition.h"
#include "base/ExifReader.h"
#include "base/PictureNames.h"
#include "base/PictureRewrite.h"
#include "base/ReadOnlyPicture.h"
#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Reads the picture's head: its first bytes up to the start of its image data at least (all a
// date write changes or reads), or the whole file when it is shorter; a file that is no JPEG
// gives its first bytes only. The rest stays in the file and is copied a piece at a time.
// `reader` is left with the walk of what was read, and `walked` with its result.
bool ReadHead(int fd, const struct stat& st, FileBytes& head, ExifReader& reader, bool& walked,
              int& error)
{
    const size_t size = size_t(st.st_size);
    size_t wanted = std::min(size, FirstHeadSize);
    size_t have = 0;
    for (;;) {
        try {
            head.resize(wanted);
        } catch (const std::bad_alloc&) {
            error = ENOMEM;
            return false;
        }
        if (!ReadFileAt(fd, head.data() + have, wanted - have, int64_t(have), &error))
            return false;
        have = wanted;
        walked = reader.LoadFromMemory(head.data(), head.size());
        if (walked || have == size || have >= MaxHeadSize || head[0] != 0xFF || head[1] != 0xD8)
            return true;
        wanted = std::min({size, 2 * have, MaxHeadSize});
    }
}

// The new bytes hold the new date at its place, and every other value the picture held; an Exif
// directory added where there was none brings its version.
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

// PatchDateInMemory on bytes that `reader` has walked.
DatePatch PatchWalkedBytes(unsigned char* bytes, size_t size, const ExifReader& reader,
                           const wxString& oldDate, const wxString& newDate)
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
    DateWriteResult Fail(const wxString& why, int error = 0)
    {
        result_.Outcome = DateWriteOutcome::Failed;
        result_.OriginalKept = false;
        result_.Error = why;
        result_.SystemError = error;
        return result_;
    }
    mode_t NewMode() const { return picture_.st_mode & 07777; }
    // Keeps the untouched picture in "Original"; false when no copy can be kept.
    bool KeepOriginal(wxString& kept, int& error);
    // Writes the bytes patched in memory.
    DateWriteResult Patch();
    DateWriteResult Add();
    // Puts the checked temporary copy in place of the picture.
    bool Replace(int& error);

    const DateWriteRequest& request_;
    const wxString temporary_;
    std::string newDate_;
    const std::lock_guard<std::mutex> hold_;
    // The picture's head (see ReadHead); the rest stays in the open picture.
    FileBytes& bytes_;
    FileBytes& written_;
    // The walk of the head as it was read.
    ExifReader head_;
    bool walked_ = false;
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
    int error = 0;
    source_.Reset(OpenFileToRead(request_.PicturePath, picture_, false, &error));
    if (source_.Get() < 0 && error == ELOOP)
        return Fail("The picture is a link", error);
    if (source_.Get() < 0)
        return Fail("The picture cannot be read", error);
    if (IsReadOnlyPicture(request_.PicturePath, picture_)) {
        result_.Outcome = DateWriteOutcome::ReadOnly;
        result_.Error = "The picture is read-only";
        return result_;
    }
    if (!ReadHead(source_.Get(), picture_, bytes_, head_, walked_, error))
        return Fail("The picture cannot be read", error);
    const DatePatch patch =
        PatchWalkedBytes(bytes_.data(), bytes_.size(), head_, request_.OldDate, request_.NewDate);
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
    // The patched bytes were walked and hold the date where a reader finds it.
    int error = 0;
    switch (WritePictureCopy(temporary_, source_.Get(), picture_, NewMode(), bytes_.data(),
                             bytes_.size(), bytes_.size(), error, "date.flushed")) {
    case CopyWrite::Done: break;
    case CopyWrite::Failed: return Fail("The temporary copy cannot be written", error);
    case CopyWrite::ReadsOtherwise: return Fail("The temporary copy does not read back");
    }
    if (!Replace(error))
        return Fail("The picture cannot be replaced", error);
    result_.Outcome = DateWriteOutcome::Patched;
    return result_;
}

DateWriteResult DateWrite::Add()
{
    const DateAddition addition =
        PlanDateAddition(bytes_.data(), bytes_.size(), newDate_, head_, walked_);
    if (!addition.Ok)
        return Fail(addition.Error);
    // The new head, whole in memory (the bytes read stay as they were): checked before any copy
    // is made, then written in one go.
    const size_t at = addition.InsertAt;
    const size_t inserted = addition.Inserted.size();
    try {
        written_.resize(bytes_.size() + inserted);
    } catch (const std::bad_alloc&) {
        return Fail("The temporary copy cannot be written", ENOMEM);
    }
    std::memcpy(written_.data(), bytes_.data(), at);
    for (const DateAddition::BytePatch& patch : addition.Patches)
        std::memcpy(written_.data() + patch.Position, patch.Bytes.data(), patch.Bytes.size());
    std::memcpy(written_.data() + at, addition.Inserted.data(), inserted);
    std::memcpy(written_.data() + at + inserted, bytes_.data() + at, bytes_.size() - at);
    if (!ReadsAsBefore(written_, head_, newDate_, addition.DatePosition))
        return Fail("The temporary copy does not read back");
    wxString kept;
    int error = 0;
    if (request_.KeepOriginal && !KeepOriginal(kept, error))
        return Fail("The picture cannot be kept in \"Original\"", error);
    const auto undoKept = [&kept] {
        if (!kept.empty())
            RemoveFile(kept);
    };
    // The offsets of a trailer behind the image follow it; those of its fields that were read
    // with the head are patched there.
    std::vector<TailPatch> trailer;
    for (TailPatch& patch : AfcpOffsetPatches(source_.Get(), picture_.st_size, int64_t(at),
                                              int64_t(inserted))) {
        const size_t inHead =
            std::min(patch.Bytes.size(), bytes_.size() - std::min(bytes_.size(), size_t(patch.At)));
        if (inHead > 0)
            std::memcpy(written_.data() + size_t(patch.At) + inserted, patch.Bytes.data(),
                        inHead);
        if (inHead < patch.Bytes.size())
            trailer.push_back({patch.At + int64_t(inHead),
                               std::vector<unsigned char>(patch.Bytes.begin() + long(inHead),
                                                          patch.Bytes.end())});
    }
    switch (WritePictureCopy(temporary_, source_.Get(), picture_, NewMode(), written_.data(),
                             written_.size(), bytes_.size(), error, "date.flushed", trailer)) {
    case CopyWrite::Done: break;
    case CopyWrite::Failed:
        undoKept();
        return Fail("The temporary copy cannot be written", error);
    case CopyWrite::ReadsOtherwise:
        undoKept();
        return Fail("The temporary copy does not read back");
    }
    if (!Replace(error)) {
        undoKept();
        return Fail("The picture cannot be replaced", error);
    }
    result_.OriginalKept = !kept.empty();
    result_.OriginalPath = kept;
    result_.Outcome = DateWriteOutcome::Added;
    return result_;
}

bool DateWrite::KeepOriginal(wxString& kept, int& error)
{
    return KeepOriginalPicture(request_.PicturePath, kept, error);
}

bool DateWrite::Replace(int& error)
{
    FaultPoint("date.temporary");
    // Nothing reads the old picture any more. Closed now, its blocks are freed by the rename and
    // go to disk with the folder's flush; held open, the file system would keep it as an
    // orphan until the close and free it in a transaction of its own.
    source_.Reset(-1);
    // The one replacement the program makes: a picture by its own new content.
    if (ReplaceFile(temporary_, request_.PicturePath, &error)) {
        // The new name lasts before anyone is told the picture holds its new date. The rename
        // is done whatever the flush says: the picture is whole under its name either way.
        FlushFolder(ParentFolder(request_.PicturePath));
        return true;
    }
    RemoveFile(temporary_);
    return false;
}

} // namespace

DatePatch PatchDateInMemory(unsigned char* bytes, size_t size, const wxString& oldDate,
                            const wxString& newDate)
{
    ExifReader reader;
    reader.LoadFromMemory(bytes, size);
    return PatchWalkedBytes(bytes, size, reader, oldDate, newDate);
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
    // The program keeps "not given" in its rows; the picture gets a date every reader takes
    // for the same year and month.
    DateWriteRequest written = request;
    written.NewDate = CalendarDateText(request.NewDate);
    return DateWrite(written).Run();
}
