#include "base/DateWriter.h"

#include "base/ExifReader.h"
#include "base/JpegEncoding.h"
#include "base/TurnedPicture.h"
#include "platform/FaultPoint.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"

#include <wx/image.h>
#include <wx/log.h>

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

// The toolkit's JPEG writer begins every file with SOI and a JFIF APP0 of length 16: the
// minimal header takes the place of these 20 bytes.
const size_t EncoderPrefixSize = 20;
const unsigned char EncoderPrefix[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};

const unsigned char HeaderTemplate[MinimalExifHeaderSize] = {
    0xFF, 0xD8,                         // SOI
    0xFF, 0xE1, 0x00, 0x36,             // APP1, length 54
    'E', 'x', 'i', 'f', 0x00, 0x00,     //
    'I', 'I', 0x2A, 0x00,               // little-endian TIFF
    0x08, 0x00, 0x00, 0x00,             // first IFD at 8
    0x01, 0x00,                         // one entry
    0x03, 0x90, 0x02, 0x00,             // DateTimeOriginal, ASCII
    0x14, 0x00, 0x00, 0x00,             // 20 characters
    0x16, 0x00, 0x00, 0x00,             // at 22
    '9', '9', '9', '9', ':', '9', '9', ':', '9', '9', ' ', '9', '9', ':', '9', '9', ':', '0', '0',
    0x00, 0x00, 0x00, 0x00, 0x00,
};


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

// Reads an open file whole from its start; false when it is no regular file or changes size
// while it is read.
bool ReadDescriptor(int fd, FileBytes& bytes, struct stat* info)
{
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    try {
        bytes.resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    // A file that grew while it was read is not what was measured.
    unsigned char more = 0;
    if (pread(fd, &more, 1, off_t(done)) != 0)
        return false;
    if (info)
        *info = st;
    return true;
}

// Creates the temporary copy (never opening an existing file), writes every part of it,
// flushes it and reads it back into `written`. A partial copy is removed.
bool WriteTemporary(const wxString& path, const struct stat& picture, mode_t mode,
                    std::initializer_list<std::pair<const void*, size_t>> parts,
                    const JpegEncoding* encoded, FileBytes& written)
{
    // A copy left by a process that died: the picture it was made from is still whole.
    if (!ClearStaleTemporary(path))
        return false;
    Descriptor file(open(path.fn_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.Get() < 0)
        return false;
    // The owner stays the picture's where the process may give it (it may not for others).
    if (fchown(file.Get(), picture.st_uid, picture.st_gid) != 0 && geteuid() == 0) {
        file.Close();
        unlink(path.fn_str());
        return false;
    }
    bool ok = fchmod(file.Get(), mode) == 0;
    for (const auto& part : parts)
        ok = ok && WriteAll(file.Get(), part.first, part.second);
    if (encoded)
        ok = ok && encoded->WriteTo(file.Get(), EncoderPrefixSize);
    ok = ok && fsync(file.Get()) == 0 && ReadDescriptor(file.Get(), written, nullptr);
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

// The pixels as the Orientation value says they are to be shown: turned (3, 6, 8) and
// mirrored (2, 4, 5, 7).
wxImage LoadUpright(const wxString& path, int orientation)
{
    int angle = 0;
    switch (orientation) {
    case 3:
    case 4:
        angle = 180;
        break;
    case 5:
    case 6:
        angle = 90;
        break;
    case 7:
    case 8:
        angle = 270;
        break;
    default:
        break;
    }
    wxImage image;
    if (angle != 0) {
        image = LoadTurnedPicture(path, angle);
    } else {
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (image.IsOk() && (orientation == 2 || orientation == 4 || orientation == 5 ||
                         orientation == 7))
        image = image.Mirror(true);
    return image;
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
    DateWriteResult Fail(const wxString& why)
    {
        result_.Outcome = DateWriteOutcome::Failed;
        result_.OriginalKept = false;
        result_.Error = why;
        return result_;
    }
    mode_t NewMode() const
    {
        const mode_t mode = picture_.st_mode & 07777;
        return request_.OwnerWritable ? mode | S_IRUSR | S_IWUSR : mode;
    }
    DateWriteResult Patch(size_t position);
    DateWriteResult Reencode(int orientation);
    // Puts the checked temporary copy in place of the picture.
    bool Replace();

    const DateWriteRequest& request_;
    const wxString temporary_;
    std::string newDate_;
    const std::lock_guard<std::mutex> hold_;
    FileBytes& bytes_;
    FileBytes& written_;
    struct stat picture_ {};
    DateWriteResult result_;
};

DateWriteResult DateWrite::Run()
{
    newDate_ = AsciiText(request_.NewDate);
    if (!IsDateText(newDate_))
        return Fail("The new date is not a date text");
    {
        // A link is never written through: its target may lie anywhere.
        const Descriptor picture(
            open(request_.PicturePath.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (picture.Get() < 0 && errno == ELOOP)
            return Fail("The picture is a link");
        if (!ReadDescriptor(picture.Get(), bytes_, &picture_))
            return Fail("The picture cannot be read");
    }
    ExifReader reader;
    reader.LoadFromMemory(bytes_.data(), bytes_.size());
    const PictureExifInfo& info = *reader.Info;
    const std::string held = info.DateTimeOriginal;
    const std::string expected = AsciiText(request_.OldDate);
    if (held != expected)
        return Fail("The picture's date is not the one expected");
    if (held == newDate_) {
        result_.Outcome = DateWriteOutcome::Unchanged;
        return result_;
    }
    const int64_t position = info.DateTimeOriginalPosition;
    const bool placed = position > 0 && uint64_t(position) + ExifDateLength <= bytes_.size();
    if (!held.empty()) {
        if (!placed || held.size() != ExifDateLength ||
            std::memcmp(bytes_.data() + position, held.data(), ExifDateLength) != 0)
            return Fail("The picture's date cannot be placed");
        return Patch(size_t(position));
    }
    // An empty value of full length (a camera whose clock was never set) is filled in place.
    if (placed) {
        static const unsigned char Blank[ExifDateLength] = {};
        if (std::memcmp(bytes_.data() + position, Blank, ExifDateLength) == 0)
            return Patch(size_t(position));
        return Fail("The picture's date cannot be placed");
    }
    return Reencode(info.Orientation);
}

DateWriteResult DateWrite::Patch(size_t position)
{
    std::memcpy(bytes_.data() + position, newDate_.data(), ExifDateLength);
    FileBytes& written = written_;
    if (!WriteTemporary(temporary_, picture_, NewMode(), {{bytes_.data(), bytes_.size()}}, nullptr,
                        written))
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

DateWriteResult DateWrite::Reencode(int orientation)
{
    const wxImage image = LoadUpright(request_.PicturePath, orientation);
    if (!image.IsOk())
        return Fail("The picture cannot be loaded");
    JpegEncoding encoded;
    if (!encoded.Encode(image) || encoded.Size() <= EncoderPrefixSize ||
        !encoded.StartsWith(EncoderPrefix, sizeof EncoderPrefix))
        return Fail("The picture cannot be encoded");
    const auto header = MinimalExifHeader(wxString::FromAscii(newDate_.c_str()));
    FileBytes& written = written_;
    if (!WriteTemporary(temporary_, picture_, NewMode(), {{header.data(), header.size()}},
                        &encoded, written))
        return Fail("The temporary copy cannot be written");
    const bool sound =
        written.size() > header.size() &&
        std::memcmp(written.data(), header.data(), header.size()) == 0 &&
        encoded.Matches(written.data() + header.size(), written.size() - header.size(),
                        EncoderPrefixSize) &&
        JpegHeaderParsesAs(written.data(), written.size(), image.GetWidth(), image.GetHeight()) &&
        CarriesDate(written, newDate_);
    if (!sound) {
        unlink(temporary_.fn_str());
        return Fail("The temporary copy does not read back");
    }

    wxString kept;
    if (request_.KeepOriginal) {
        const wxString folder = JoinPath(ParentFolder(request_.PicturePath), "Original");
        const wxString copy = JoinPath(folder, PathLeaf(request_.PicturePath));
        struct stat st {};
        const bool folderReady = (mkdir(folder.fn_str(), 0777) == 0 || errno == EEXIST) &&
                                 stat(folder.fn_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!folderReady) {
            unlink(temporary_.fn_str());
            return Fail("The folder \"Original\" cannot be made");
        }
        // The very first version stays: an existing copy is never replaced.
        if (lstat(copy.fn_str(), &st) != 0) {
            if (!CopyNoReplace(request_.PicturePath, copy)) {
                unlink(temporary_.fn_str());
                return Fail("The picture cannot be kept in \"Original\"");
            }
            kept = copy;
        }
    }
    if (!Replace()) {
        if (!kept.empty())
            unlink(kept.fn_str());
        return Fail("The picture cannot be replaced");
    }
    result_.OriginalKept = !kept.empty();
    result_.Outcome = DateWriteOutcome::Reencoded;
    return result_;
}

bool DateWrite::Replace()
{
    FaultPoint("date.temporary");
    // The one replacement the program makes: a picture by its own new content.
    if (std::rename(temporary_.fn_str(), request_.PicturePath.fn_str()) == 0)
        return true;
    unlink(temporary_.fn_str());
    return false;
}

} // namespace

std::array<unsigned char, MinimalExifHeaderSize> MinimalExifHeader(const wxString& date)
{
    std::array<unsigned char, MinimalExifHeaderSize> header;
    std::memcpy(header.data(), HeaderTemplate, MinimalExifHeaderSize);
    const std::string text = AsciiText(date);
    std::memcpy(header.data() + MinimalExifDatePosition, text.data(),
                std::min(text.size(), ExifDateLength));
    return header;
}

wxString DateWriteTemporaryPath(const wxString& picturePath)
{
    return TemporaryPathFor(picturePath, TemporaryKind::DateWrite);
}

DateWriteResult WritePictureDate(const DateWriteRequest& request)
{
    return DateWrite(request).Run();
}
