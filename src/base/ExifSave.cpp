#include "base/ExifSave.h"

#include "base/DiskFull.h"
#include "base/ExifReader.h"
#include "base/JpegCodec.h"
#include "base/JpegSegments.h"
#include "base/ReadOnlyPicture.h"
#include "base/RemoveThread.h"
#include "base/RenameThread.h"
#include "base/UserMessage.h"
#include "platform/FaultPoint.h"
#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "platform/WorkerWait.h"

#include <wx/image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <vector>

wxIMPLEMENT_CLASS(ExifSave, wxObject);

namespace {

enum class Leading { NotJpeg, Unreadable, NoMemory, Read };

bool DataBegins(const std::vector<unsigned char>& bytes, const JpegSegment& segment,
                const char* text, size_t length)
{
    return segment.DataSize() >= length &&
           std::memcmp(bytes.data() + segment.DataStart(), text, length) == 0;
}

bool IsIccChunk(const std::vector<unsigned char>& bytes, const JpegSegment& segment)
{
    return segment.Marker == 0xE2 && DataBegins(bytes, segment, "ICC_PROFILE\0", 12);
}

// The new image is RGB: a profile of CMYK or grey would misdescribe it.
bool HoldsUsableProfile(const std::vector<unsigned char>& bytes,
                     const std::vector<JpegSegment>& segments)
{
    // Behind "ICC_PROFILE\0", the chunk's number and count; the colour space stands at byte 16
    // of the profile, in its first chunk.
    constexpr size_t ProfileStart = 14;
    for (const JpegSegment& segment : segments)
        if (IsIccChunk(bytes, segment) && segment.DataSize() >= ProfileStart + 20 &&
            bytes[segment.DataStart() + 12] == 1)
            return std::memcmp(bytes.data() + segment.DataStart() + ProfileStart + 16, "CMYK",
                               4) != 0 &&
                   std::memcmp(bytes.data() + segment.DataStart() + ProfileStart + 16, "GRAY",
                               4) != 0;
    return true;
}

// What of the picture goes in front of its new image: in a turned picture everything that
// describes it (EXIF, colour profile, XMP, IPTC, comments), in an e-mail copy its EXIF and
// colour profile. What describes the old encoding (tables, frame, Adobe's colour transform)
// is the new image's own.
bool Kept(const std::vector<unsigned char>& bytes, const JpegSegment& segment, bool emailMode,
          bool usableProfile)
{
    const uint8_t marker = segment.Marker;
    if (IsIccChunk(bytes, segment))
        return usableProfile;
    if (emailMode)
        return marker == 0xE0 || (marker == 0xE1 && DataBegins(bytes, segment, "Exif", 4));
    if (marker == 0xEE && DataBegins(bytes, segment, "Adobe", 5))
        return false;
    return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// The picture's SOI and the segments of it that are kept, in their order, whatever segments
// it begins with: one without EXIF data stays without.
Leading ReadLeadingSections(const wxString& path, bool emailMode, std::vector<unsigned char>& header,
                            mode_t& mode, int& error)
{
    struct stat st {};
    Descriptor file(OpenFileToRead(path, st, true, &error));
    if (file.Get() < 0)
        return Leading::Unreadable;
    mode = st.st_mode & 07777;
    std::vector<unsigned char> bytes;
    std::vector<JpegSegment> segments;
    try {
        int64_t position = 0;
        ReadJpegHeader(
            [&](unsigned char* out, size_t size) {
                const size_t got = ReadFileAtMost(file.Get(), out, size, position);
                position += int64_t(got);
                return got;
            },
            bytes, MaxJpegHeaderBytes);
        if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
            return Leading::NotJpeg;
        JpegSegmentWalk walk(bytes.data(), bytes.size());
        for (JpegSegment segment; walk.Next(segment);)
            segments.push_back(segment);
        const bool usableProfile = HoldsUsableProfile(bytes, segments);
        header.assign({0xFF, 0xD8});
        for (const JpegSegment& segment : segments)
            if (Kept(bytes, segment, emailMode, usableProfile))
                header.insert(header.end(), bytes.begin() + long(segment.Start),
                              bytes.begin() + long(segment.End));
    } catch (const std::bad_alloc&) {
        return Leading::NoMemory;
    }
    return Leading::Read;
}

// Writes a new file whole and flushed; never opens an existing one. A partial file is removed.
bool WriteNewFile(const wxString& path, mode_t mode, const std::vector<unsigned char>& header,
                  const JpegEncoding& image, int& error)
{
    Descriptor file(CreateNewFile(path, mode, &error));
    if (file.Get() < 0)
        return false;
    bool ok = SetFileMode(file.Get(), mode, &error);
    if (ok && !(WriteAll(file.Get(), header.data(), header.size()) &&
                image.WriteTo(file.Get(), EncoderPrefixSize))) {
        ok = false;
        error = errno;
    }
    ok = ok && FlushFile(file.Get(), &error);
    if (!file.Close() && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        RemoveFile(path);
    return ok;
}

bool ReadWhole(const wxString& path, std::vector<unsigned char>& bytes)
{
    struct stat st {};
    Descriptor file(OpenFileToRead(path, st, false));
    if (file.Get() < 0)
        return false;
    try {
        bytes.resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return ReadFileAt(file.Get(), bytes.data(), bytes.size(), 0);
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
    switch (ReadLeadingSections(SourcePath, emailMode, header, mode, readError)) {
    case Leading::NotJpeg:
        return ExifSaveDone;
    case Leading::Unreadable:
        return failed(ExifSaveFailure::Step::Read, readError);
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
        RemoveFile(TargetPath);
        return failed(ExifSaveFailure::Step::ReadBack);
    }

    FaultPoint("save.temporary");
    if (emailMode) {
        // The e-mail copy is made on a worker already: it is put in place here, never over a
        // copy that is there already.
        if (!RenameNoReplace(TargetPath, DestinationPath)) {
            RemoveFile(TargetPath);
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

wxString ExifSaveErrorText(const wxString& pictureName, ExifSaveResult result,
                           const ExifSaveFailure& failure, const wxString& path)
{
    switch (result) {
    case ExifSaveHeaderMemory:
        return "ExifSave - Rotation/Reduction: memory allocation (1) failed. Abandoned";
    case ExifSaveImageFailed: {
        const wxString text = ImageFailureText(pictureName, failure, path);
        if (!text.empty())
            return text;
        return "ExifSave - Rotation/Reduction: memory allocation (2) failed. Abandoned";
    }
    case ExifSaveThreadFailed:
        return "Create Thread error";
    case ExifSaveRenameFailed:
        return "Rename Thread error";
    case ExifSaveReadOnly:
        return MessageTokens().Star(pictureName).Apply(
            Translate("Picture '*' is read-only and was left unchanged"));
    case ExifSaveDone:
        break;
    }
    return wxString();
}
