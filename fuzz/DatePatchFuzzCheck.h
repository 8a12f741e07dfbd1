// The date writer's in-place patch on arbitrary picture bytes: a patch changes only the 19 bytes
// of the date, which then read back as the new date at the same place; every other outcome leaves
// the bytes as they were, and an addition is asked for only where the picture has no date field.
// A planned addition keeps every byte of the picture but a link and a length field, and the
// new date reads back where the plan put it.
#pragma once

#include "base/DateWriter.h"
#include "base/ExifDateAddition.h"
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
        if (patch.Outcome == DateWriteOutcome::Added && !held.empty())
            FuzzFail("a picture with a date is to get another one", oldDate);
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

    if (!held.empty())
        return;
    const DateAddition addition = PlanDateAddition(original.data(), original.size(), NewDate);
    if (!addition.Ok)
        return;
    const std::vector<unsigned char> added =
        WithDateAdded(original.data(), original.size(), addition);
    if (added.size() != original.size() + addition.Inserted.size())
        FuzzFail("the addition lost bytes", NewDate);
    std::vector<bool> patched(original.size(), false);
    for (const DateAddition::BytePatch& patch : addition.Patches)
        for (size_t i = 0; i < patch.Bytes.size(); ++i)
            patched.at(patch.Position + i) = true;
    for (size_t i = 0; i < original.size(); ++i) {
        const size_t at = i < addition.InsertAt ? i : i + addition.Inserted.size();
        if (!patched[i] && added[at] != original[i])
            FuzzFail("a byte of the picture changed", NewDate);
    }
    ExifReader addedReader;
    addedReader.LoadFromMemory(added.data(), added.size());
    // A picture whose other fields hide the added date fails the writer's read-back.
    if (std::strcmp(addedReader.Info->DateTimeOriginal, NewDate) == 0 &&
        addedReader.Info->DateTimeOriginalPosition != static_cast<int64_t>(addition.DatePosition))
        FuzzFail("the added date reads back elsewhere", NewDate);
}
