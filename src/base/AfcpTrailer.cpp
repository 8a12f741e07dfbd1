/*
 * Works out which offset fields of a trailer must change when the bytes before it grow or shrink.
 * AfcpOffsetPatches goes from the closing record to the header and on through the directory,
 * reading the open picture without writing to it, and returns the new bytes for the caller to
 * apply. A check that fails on the way gives an empty list, so the trailer is never patched in
 * part.
 */
#include "base/AfcpTrailer.h"

#include "platform/FileAccess.h"

#include <cstring>

namespace {

const size_t RecordSize = 12;

uint32_t Get32(const unsigned char* at, bool bigEndian)
{
    return bigEndian ? uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]
                     : uint32_t(at[3]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
}

uint16_t Get16(const unsigned char* at, bool bigEndian)
{
    return bigEndian ? uint16_t(at[0] << 8 | at[1]) : uint16_t(at[1] << 8 | at[0]);
}

std::vector<unsigned char> Encoded32(uint32_t value, bool bigEndian)
{
    std::vector<unsigned char> bytes(4);
    // For 0x12345678 the first byte is 0x12 in big-endian order (shift 24) and 0x78 in
    // little-endian order (shift 0).
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = static_cast<unsigned char>(value >> (bigEndian ? 24 - 8 * i : 8 * i));
    return bytes;
}

} // namespace

std::vector<TailPatch> AfcpOffsetPatches(int picture, int64_t fileSize, int64_t movedFrom,
                                         int64_t shift)
{
    std::vector<TailPatch> patches;
    if (shift == 0 || fileSize - movedFrom < int64_t(2 * RecordSize))
        return patches;
    unsigned char closing[RecordSize];
    const int64_t closingAt = fileSize - int64_t(RecordSize);
    if (!ReadFileAt(picture, closing, RecordSize, closingAt) ||
        std::memcmp(closing, "AXS", 3) != 0 || (closing[3] != '!' && closing[3] != '*'))
        return patches;
    const bool bigEndian = closing[3] == '!';
    // Held in 64 bits, so that adding the record size to a large offset can't wrap around.
    const int64_t headerAt = Get32(closing + 4, bigEndian);
    unsigned char header[RecordSize];
    if (headerAt < movedFrom || headerAt + int64_t(RecordSize) > closingAt ||
        !ReadFileAt(picture, header, RecordSize, headerAt) ||
        std::memcmp(header, closing, 4) != 0)
        return patches;
    const size_t entries = Get16(header + 6, bigEndian);
    const int64_t directoryAt = headerAt + int64_t(RecordSize);
    // The count has 16 bits, which limits this buffer to 65535 * 12 = 786420 bytes.
    std::vector<unsigned char> directory(entries * RecordSize);
    if (directoryAt + int64_t(directory.size()) > closingAt ||
        !ReadFileAt(picture, directory.data(), directory.size(), directoryAt))
        return patches;
    const auto moved = [shift](int64_t offset, uint32_t& now) {
        if (offset + shift < 0 || offset + shift > int64_t(UINT32_MAX))
            return false;
        now = uint32_t(offset + shift);
        return true;
    };
    uint32_t now = 0;
    for (size_t entry = 0; entry < entries; ++entry) {
        // The offset is the last four bytes of an entry: for entry 2 it starts at 2 * 12 + 8 = 32
        // in the directory.
        const size_t field = entry * RecordSize + 8;
        const int64_t offset = Get32(directory.data() + field, bigEndian);
        if (offset < movedFrom || offset >= fileSize)
            continue;
        // One offset that no longer fits 32 bits drops the patches already collected too.
        if (!moved(offset, now))
            return {};
        patches.push_back({directoryAt + int64_t(field), Encoded32(now, bigEndian)});
    }
    if (!moved(headerAt, now))
        return {};
    // With the header at 5000 and a shift of -200, the closing record gets 4800.
    patches.push_back({closingAt + 4, Encoded32(now, bigEndian)});
    return patches;
}
