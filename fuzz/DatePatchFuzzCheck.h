// The date writer's in-place patch on arbitrary picture bytes: a patch changes only the 19 bytes
// of the date, which then read back as the new date at the same place; every other outcome leaves
// the bytes as they were, and a re-encoding is asked for only where the picture has no date field.
// The minimal header of any date text reads back as that text.
#pragma once

#include "base/DateWriter.h"
#include "base/ExifReader.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

namespace DatePatchFuzz {

const char NewDate[] = "2021:02:03 04:05:06";

inline void CheckPatch(const std::vector<unsigned char>& original, const wxString& oldDate,
                const wxString& newDate, const wxString& held)
{
    std::vector<unsigned char> bytes = original;
    const DatePatch patch = PatchDateInMemory(bytes.data(), bytes.size(), oldDate, newDate);
    if (patch.Outcome != DateWriteOutcome::Patched) {
        if (bytes != original)
            FuzzFail("bytes changed without a patch", oldDate);
        if (patch.Outcome == DateWriteOutcome::Reencoded && !held.empty())
            FuzzFail("a picture with a date is to be re-encoded", oldDate);
        if (patch.Outcome == DateWriteOutcome::Unchanged && newDate != held)
            FuzzFail("unchanged although the date differs", oldDate);
        if (oldDate != held && patch.Outcome != DateWriteOutcome::Failed)
            FuzzFail("another date than the picture's was accepted", oldDate);
        return;
    }
    if (patch.Position + ExifDateLength > bytes.size() ||
        std::memcmp(bytes.data() + patch.Position, newDate.utf8_str().data(), ExifDateLength) != 0)
        FuzzFail("the new date is not at the patch position", oldDate);
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != original[i] && (i < patch.Position || i >= patch.Position + ExifDateLength))
            FuzzFail("a byte outside the date changed", oldDate);
    ExifReader reader;
    reader.LoadFromMemory(bytes.data(), bytes.size());
    if (newDate != reader.Info->DateTimeOriginal ||
        reader.Info->DateTimeOriginalPosition != static_cast<int64_t>(patch.Position))
        FuzzFail("the patched picture does not read back", oldDate);
}

} // namespace DatePatchFuzz

inline void CheckDatePatchInput(const uint8_t* data, size_t size)
{
    using namespace DatePatchFuzz;
    const std::vector<unsigned char> original(data, data + size);
    ExifReader reader;
    reader.LoadFromMemory(original.data(), original.size());
    const std::string held = reader.Info->DateTimeOriginal;
    const wxString heldText = wxString::From8BitData(held.c_str());

    CheckPatch(original, heldText, NewDate, heldText);
    CheckPatch(original, heldText, heldText, heldText);
    CheckPatch(original, "1999:12:31 23:59:59", NewDate, heldText);

    // The first bytes as a date text of printable characters, as the writer takes them.
    wxString date;
    for (size_t i = 0; i < ExifDateLength && i < size; ++i)
        date += wxUniChar(0x20 + data[i] % 95);
    const auto header = MinimalExifHeader(date);
    std::vector<unsigned char> picture(header.begin(), header.end());
    picture.push_back(0xFF);
    picture.push_back(0xD9);
    ExifReader headerReader;
    headerReader.LoadFromMemory(picture.data(), picture.size());
    if (std::memcmp(headerReader.Info->DateTimeOriginal, header.data() + MinimalExifDatePosition,
                    ExifDateLength) != 0 ||
        headerReader.Info->DateTimeOriginalPosition != static_cast<int64_t>(MinimalExifDatePosition))
        FuzzFail("the minimal header does not read back", date);
}
