// Feeds arbitrary bytes to the JPEG/EXIF reader's section walk and checks what it reports.
#include "fuzz/ExifFuzzChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ExifReader reader;
    reader.LoadFromMemory(data, size);
    if (const char* fault = CheckReaderInvariants(reader, size)) {
        std::fprintf(stderr, "reader invariant broken: %s\n", fault);
        std::abort();
    }
    // Touch every byte the reader points at, so that a bad pointer shows at once.
    const PictureExifInfo& info = *reader.Info;
    unsigned sum = 0;
    for (int32_t i = 0; info.Thumbnail && i < info.ThumbnailSize; ++i)
        sum += info.Thumbnail[i];
    // A second walk through the same reader must give the same answer.
    const bool again = reader.LoadFromMemory(data, size);
    ExifReader fresh;
    if (again != fresh.LoadFromMemory(data, size) ||
        reader.Info->DateTimeOriginalPosition != fresh.Info->DateTimeOriginalPosition) {
        std::fprintf(stderr, "reused reader differs from a fresh one (%u)\n", sum);
        std::abort();
    }
    return 0;
}
