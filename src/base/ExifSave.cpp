#include "base/ExifSave.h"

#include "base/DiskFull.h"
#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/ReadOnlyPicture.h"
#include "base/RemoveThread.h"
#include "base/RenameThread.h"
#include "base/TurnedPicture.h"
#include "base/UserMessage.h"
#include "platform/FaultPoint.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "platform/WorkerWait.h"

#include <wx/image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

wxIMPLEMENT_CLASS(ExifSave, wxObject);

namespace {

bool ReadAt(int fd, unsigned char* buffer, size_t size, off_t position)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, buffer + done, size - done, position + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

enum class Leading { NotJpeg, Unreadable, NotExif, NoMemory, Read };

bool ReadSectionStart(int fd, off_t position, unsigned& marker, unsigned& length)
{
    unsigned char b[4];
    if (!ReadAt(fd, b, 4, position) || b[0] != 0xFF)
        return false;
    marker = b[1];
    length = (unsigned(b[2]) << 8) | b[3];
    return length >= 2;
}

bool IsExifSection(int fd, off_t position, unsigned marker, unsigned length)
{
    unsigned char b[4];
    return marker == 0xE1 && length >= 6 && ReadAt(fd, b, 4, position + 4) &&
           std::memcmp(b, "Exif", 4) == 0;
}

// The file's first `end` bytes hold an EXIF segment the reader reads.
bool ReadsExif(int fd, off_t end)
{
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(size_t(end));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!ReadAt(fd, bytes.data(), bytes.size(), 0))
        return false;
    ExifReader reader;
    reader.LoadFromMemory(bytes.data(), bytes.size());
    return reader.Info->HasExif;
}

// The picture's SOI, its APP0 when one follows, and its first APP1 or APP2 section, whole.
// When that section is not the EXIF data the reader reads but further application sections
// lead to it (an ICC profile, or a broken EXIF segment, in front of the picture's), the header
// runs on to the end of that EXIF section, so that no picture loses its dates and camera.
Leading ReadLeadingSections(const wxString& path, std::vector<unsigned char>& header, mode_t& mode,
                            int& error)
{
    Descriptor file(open(path.fn_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (file.Get() < 0 || fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.Get() < 0 ? errno : 0;
        return Leading::Unreadable;
    }
    mode = st.st_mode & 07777;
    unsigned char soi[2];
    if (!ReadAt(file.Get(), soi, 2, 0) || soi[0] != 0xFF || soi[1] != 0xD8)
        return Leading::NotJpeg;
    off_t position = 2;
    unsigned marker = 0, length = 0;
    if (!ReadSectionStart(file.Get(), position, marker, length))
        return Leading::NotExif;
    if (marker == 0xE0) {
        position += 2 + off_t(length);
        if (!ReadSectionStart(file.Get(), position, marker, length))
            return Leading::NotExif;
    }
    if (marker != 0xE1 && marker != 0xE2)
        return Leading::NotExif;
    off_t end = position + 2 + off_t(length);
    if (!IsExifSection(file.Get(), position, marker, length) || !ReadsExif(file.Get(), end)) {
        off_t next = end;
        for (int sections = 0; sections < 20; ++sections) {
            if (!ReadSectionStart(file.Get(), next, marker, length) || marker < 0xE0 || marker > 0xEF)
                break;
            const off_t after = next + 2 + off_t(length);
            if (IsExifSection(file.Get(), next, marker, length) && ReadsExif(file.Get(), after)) {
                end = after;
                break;
            }
            next = after;
        }
    }
    try {
        header.resize(size_t(end));
    } catch (const std::bad_alloc&) {
        return Leading::NoMemory;
    }
    // A section cut off by the end of the file is no section.
    if (!ReadAt(file.Get(), header.data(), header.size(), 0))
        return Leading::NotExif;
    return Leading::Read;
}

// Writes a new file whole and flushed; never opens an existing one. A partial file is removed.
bool WriteNewFile(const wxString& path, mode_t mode, const std::vector<unsigned char>& header,
                  const JpegEncoding& image, int& error)
{
    Descriptor file(open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.Get() < 0) {
        error = errno;
        return false;
    }
    errno = 0;
    const bool ok = fchmod(file.Get(), mode) == 0 &&
                    WriteAll(file.Get(), header.data(), header.size()) &&
                    image.WriteTo(file.Get(), EncoderPrefixSize) && fsync(file.Get()) == 0;
    error = ok ? 0 : errno;
    const bool closed = file.Close();
    if (!closed && error == 0)
        error = errno;
    if (!closed || !ok) {
        unlink(path.fn_str());
        return false;
    }
    return true;
}

bool ReadWhole(const wxString& path, std::vector<unsigned char>& bytes)
{
    Descriptor file(open(path.fn_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (file.Get() < 0 || fstat(file.Get(), &st) != 0)
        return false;
    try {
        bytes.resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return ReadAt(file.Get(), bytes.data(), bytes.size(), 0);
}

uint16_t Read16(const unsigned char* p, bool motorola)
{
    return motorola ? uint16_t((p[0] << 8) | p[1]) : uint16_t((p[1] << 8) | p[0]);
}

} // namespace

ExifSave::ExifSave(const wxString& folder, const wxString& fileName, const wxImage& image,
                   bool resetOrientation, ExifSaveResult* result, bool emailMode)
{
    const wxString base = EnsureTrailingSeparator(folder);
    SourcePath = base + fileName;
    if (emailMode) {
        // The e-mail copy is a copy: the picture itself stays whole whatever happens to it.
        DestinationPath = base + "Email" + PathSeparator() + fileName;
        TargetPath = TemporaryPathFor(DestinationPath, TemporaryKind::Copy);
    } else {
        DestinationPath = SourcePath;
        TargetPath = TemporaryPathFor(SourcePath, TemporaryKind::PictureSave);
    }
    const ExifSaveResult code = Save(image, resetOrientation, emailMode);
    if (result)
        *result = code;
}

ExifSaveResult ExifSave::Save(const wxImage& image, bool resetOrientation, bool emailMode)
{
    std::vector<unsigned char> header;
    mode_t mode = 0644;
    const auto failed = [this](ExifSaveFailure::Step step, int error = 0) {
        Failure = {step, error};
        return ExifSaveImageFailed;
    };
    int readError = 0;
    switch (ReadLeadingSections(SourcePath, header, mode, readError)) {
    case Leading::NotJpeg:
        return ExifSaveDone;
    case Leading::Unreadable:
        return failed(ExifSaveFailure::Step::Read, readError);
    case Leading::NotExif:
        return ExifSaveNotExif;
    case Leading::NoMemory:
        return ExifSaveHeaderMemory;
    case Leading::Read:
        break;
    }
    // The e-mail copy only reads the picture.
    if (!emailMode && IsReadOnlyPicture(SourcePath))
        return ExifSaveReadOnly;
    if (!image.IsOk())
        return failed(ExifSaveFailure::Step::Decode);

    // The encoder's output is decoded while it is written; what is on disk must be that
    // output behind the picture's own header before it may replace anything.
    JpegEncoding encoded;
    if (!encoded.Encode(image) || !encoded.HasEncoderPrefix())
        return failed(ExifSaveFailure::Step::Encode);
    if (resetOrientation)
        ResetExifOrientation(header.data(), header.size());
    // A new file left by a process that died: the picture it was made from is still whole.
    int writeError = 0;
    if (!ClearStaleTemporary(TargetPath))
        return failed(ExifSaveFailure::Step::Write, EEXIST);
    if (!WriteNewFile(TargetPath, mode, header, encoded, writeError))
        return failed(ExifSaveFailure::Step::Write, writeError);
    std::vector<unsigned char> written;
    const bool sound =
        ReadWhole(TargetPath, written) && written.size() > header.size() &&
        std::equal(header.begin(), header.end(), written.begin()) &&
        encoded.Matches(written.data() + header.size(), written.size() - header.size(),
                        EncoderPrefixSize) &&
        JpegHeaderParsesAs(written.data(), written.size(), image.GetWidth(), image.GetHeight());
    if (!sound) {
        unlink(TargetPath.fn_str());
        return failed(ExifSaveFailure::Step::ReadBack);
    }

    FaultPoint("save.temporary");
    if (emailMode) {
        // The e-mail copy is made on a worker already: it is put in place here, never over a
        // copy that is there already.
        if (!RenameNoReplace(TargetPath, DestinationPath)) {
            unlink(TargetPath.fn_str());
            return ExifSaveRenameFailed;
        }
        return ExifSaveDone;
    }
    return PutInPlace();
}

ExifSaveResult ExifSave::PutInPlace()
{
    {
        RenameThread rename(this);
        if (rename.Create() == wxTHREAD_NO_ERROR && RunAndWait(rename) && rename.Succeeded())
            return ExifSaveDone;
    }
    RemoveThread remove(this);
    if (remove.Create() != wxTHREAD_NO_ERROR || !RunAndWait(remove))
        return ExifSaveThreadFailed;
    return ExifSaveRenameFailed;
}

ExifSaveResult RotatePictureFile(const wxString& path, int angle)
{
    ExifSaveResult result = ExifSaveDone;
    ExifSave save(ParentFolder(path), PathLeaf(path), LoadTurnedPicture(path, angle), true,
                  &result, false);
    wxString name = PathLeaf(path);
    if (name.find('.') != wxString::npos)
        name = name.BeforeLast('.');
    ReportExifSaveError(name, result, save.Failure, path);
    return result;
}

void ResetExifOrientation(unsigned char* sections, size_t size)
{
    ExifReader reader;
    reader.LoadFromMemory(sections, size);
    const PictureExifInfo& info = *reader.Info;
    const int64_t tiff = info.TiffHeaderPosition;
    const int64_t at = info.OrientationPosition;
    if (!info.HasExif || tiff <= 0 || at <= tiff || tiff + 8 > int64_t(size) ||
        at + 2 > int64_t(size))
        return;
    const bool motorola = sections[tiff] == 'M' && sections[tiff + 1] == 'M';
    if (!motorola && !(sections[tiff] == 'I' && sections[tiff + 1] == 'I'))
        return;
    if (Read16(sections + at, motorola) == 1)
        return;
    sections[at] = motorola ? 0 : 1;
    sections[at + 1] = motorola ? 1 : 0;
}

namespace {

// The text of a save that stopped at `failure`; empty when only the allocation text fits.
wxString ImageFailureText(const wxString& pictureName, const ExifSaveFailure& failure,
                          const wxString& path)
{
    const MessageTokens name = MessageTokens().Star(pictureName);
    switch (failure.step) {
    case ExifSaveFailure::Step::Read:
        return FileFailureText(name.Apply(Translate("Picture '*' could not be read and was left "
                                                    "unchanged")),
                               path.empty() ? pictureName : path, failure.error);
    case ExifSaveFailure::Step::Decode:
        return name.Apply(Translate("Picture '*' could not be decoded: it is damaged or not a "
                                    "picture the program can turn. It was left unchanged"));
    case ExifSaveFailure::Step::Write: {
        const wxString folder = path.empty() ? wxString() : ParentFolder(path);
        const wxString full = DiskFullText(failure.error, folder);
        if (!full.empty())
            return full + "\n\n" + name.Apply(Translate("Picture '*' was left unchanged"));
        return FileFailureText(
            name.Apply(Translate("The turned picture '*' could not be written beside it; the "
                                 "picture was left unchanged")),
            folder, failure.error);
    }
    case ExifSaveFailure::Step::ReadBack:
        return name.Apply(Translate("The turned picture '*' did not read back as it was written; "
                                    "the picture was left unchanged"));
    case ExifSaveFailure::Step::Encode:
    case ExifSaveFailure::Step::None:
        break;
    }
    return wxString();
}

} // namespace

void ReportExifSaveError(const wxString& pictureName, ExifSaveResult result,
                         const ExifSaveFailure& failure, const wxString& path)
{
    switch (result) {
    case ExifSaveHeaderMemory:
        ShowTranslatedMessage("ExifSave - Rotation/Reduction: memory allocation (1) failed. Abandoned");
        break;
    case ExifSaveImageFailed: {
        const wxString text = ImageFailureText(pictureName, failure, path);
        if (!text.empty())
            ShowTranslatedMessage(text);
        else
            ShowTranslatedMessage("ExifSave - Rotation/Reduction: memory allocation (2) failed. Abandoned");
        break;
    }
    case ExifSaveThreadFailed:
        ShowTranslatedMessage("Create Thread error");
        break;
    case ExifSaveRenameFailed:
        ShowTranslatedMessage("Rename Thread error");
        break;
    case ExifSaveNotExif:
        ShowMessage("Picture '*' not in EXIF format and cannot be processed.\n\nRepair (example: "
                    "Open and Overwrite with GIMP) and retry",
                    MessageTokens().Star(pictureName));
        break;
    case ExifSaveReadOnly:
        ShowMessage("Picture '*' is read-only and was left unchanged",
                    MessageTokens().Star(pictureName));
        break;
    case ExifSaveDone:
        break;
    }
}
