// Reads a JPEG file's sections up to the start of its image data and the EXIF values in them.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What the reader found in one file. Texts are 8-bit and always NUL-terminated.
struct PictureExifInfo {
    char ExifVersion[5];
    char Make[32];
    char Model[40];
    char DateTime[20];
    // The picture date as the camera wrote it: "YYYY:MM:DD HH:MM:SS".
    char DateTimeOriginal[20];
    char DateTimeDigitized[20];
    int32_t Height;
    int32_t Width;
    // 1 to 8, from IFD0 or a directory linked from it as its Exif or interoperability
    // directory; 0 when absent, out of range or not one value of an integer type.
    int32_t Orientation;
    int32_t IsColor;
    int32_t Process;
    int32_t Flash;
    float FocalLength;
    float ExposureTime;
    float FNumber;
    float SubjectDistance;
    float CcdWidth;
    float ExposureBias;
    int32_t LightSource;
    int32_t MeteringMode;
    int32_t ExposureProgram;
    int32_t IsoSpeed;
    int32_t CompressedBitsPerPixel;
    float FocalPlaneXResolution;
    float FocalPlaneYResolution;
    float FocalPlaneUnit;
    float XResolution;
    float YResolution;
    float ResolutionUnit;
    float Brightness;
    // The first COM section's text, or the EXIF UserComment.
    char Comment[1000];
    // The file's EXIF segment was parsed.
    bool HasExif;
    // The embedded thumbnail inside a section the reader keeps; valid until its next Load.
    const unsigned char* Thumbnail;
    int32_t ThumbnailSize;
    // The value's offset in the TIFF data plus 12: its file position when the EXIF APP1
    // section directly follows SOI. 0 when absent.
    int32_t DateTimeOriginalOffset;
    int32_t UserCommentOffset;
    // True file positions (0 when absent) of the EXIF segment's TIFF header ("II"/"MM"), of
    // the DateTimeOriginal value's first byte, and of the Orientation value, a 16-bit number
    // in the TIFF header's byte order (recorded only when stored as SHORT).
    int64_t TiffHeaderPosition;
    int64_t DateTimeOriginalPosition;
    int64_t OrientationPosition;
};

// One kept section: its two length bytes followed by its data, as in the file.
struct JpegSection {
    std::unique_ptr<unsigned char[]> Data;
    // The marker code without its 0xFF.
    int32_t Marker = 0;
    // The length field, which counts its own two bytes.
    int32_t Size = 0;
};

class ExifReader {
public:

    ExifReader();
    ~ExifReader();
    ExifReader(const ExifReader&) = delete;
    ExifReader& operator=(const ExifReader&) = delete;

    // Walks the file's sections from SOI to SOS; true when SOS was reached. Each call starts
    // from an empty record; whatever the result, `Info` describes what was found before the
    // walk ended and `LastError` says why it failed (or what was skipped). The first EXIF
    // segment that reads is the picture's; inside it an entry that cannot be read is skipped.
    bool Load(const wxString& path);
    // The same walk over the file `name` of the open folder `folder` (a descriptor).
    bool LoadIn(int folder, const wxString& name);
    // The same walk over a whole file's bytes in memory; positions count from `data`.
    bool LoadFromMemory(const unsigned char* data, size_t size);

    // A value of the given TIFF format code, in the current segment's byte order; 0 for texts,
    // undefined bytes and unknown codes, and for a rational with denominator 0.
    double ValueAsDouble(const unsigned char* value, int format) const;

    PictureExifInfo* Info;
    // Why the last walk or EXIF parse failed; for diagnosis only.
    wxString LastError;
    // The largest PixelXDimension or PixelYDimension of the current segment.
    int32_t ExifImageWidth = 0;
    // 1 when the current segment is big-endian ("MM").
    int32_t MotorolaOrder = 0;
    // The kept sections in file order; SectionCount is their number.
    std::vector<JpegSection> Sections;
    int32_t SectionCount = 0;
    bool OwnsInfo = true;
    int32_t SamplePrecision = 0;
    int32_t ComponentCount = 0;
    // EXIF APP1 segments met before SOS, readable or not.
    int32_t ExifSegmentsSeen = 0;
    // The file position of the 0xFF that begins the segment read (0 when none was).
    int64_t ExifSegmentPosition = 0;

private:
    struct DirectoryWalk;

    bool Walk(const unsigned char* bytes, size_t size);
    void StartClean();
    void DropLastSection();
    void StoreComment(const JpegSection& section);
    bool ReadExifSegment(JpegSection& section, int64_t dataPosition);
    bool ParseExifSegment(unsigned char* exifData, int32_t sectionLength, int64_t filePosition);
    bool ParseDirectory(uint32_t directoryOffset, unsigned char* tiff, uint32_t tiffLength,
                        PictureExifInfo* info, DirectoryWalk& walk, int depth,
                        bool describesThumbnail);
    void StoreUserComment(unsigned char* value, uint32_t bytes, PictureExifInfo* info);
    uint32_t Get16u(const unsigned char* p) const;
    uint32_t Get32u(const unsigned char* p) const;
};

// Frees a reader held through a pointer, with everything it owns, and clears the pointer.
void DeleteExifReader(ExifReader*& reader);
