// The mount table: any text is read without fault into sorted removable mount points, and a
// mount point made of any bytes (the kernel escaping blank, tab, line feed and backslash as
// "\ooo") is found whole and decoded to what it was.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "platform/DirectoryListing.h"
#include "platform/MediaRoots.h"

#include <algorithm>
#include <vector>

namespace MountInfoFuzz {

inline std::string Escaped(const std::string& raw)
{
    std::string field;
    for (const char c : raw) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            field += octal;
        } else {
            field += c;
        }
    }
    return field;
}

inline bool IsRemovable(const wxString& point)
{
    for (const char* base : {"/media/", "/run/media/", "/mnt/"})
        if (point.StartsWith(base) && point.length() > wxStrlen(base))
            return true;
    return false;
}

} // namespace MountInfoFuzz

inline void CheckMountInfoInput(const uint8_t* data, size_t size)
{
    using namespace MountInfoFuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::vector<wxString> points = RemovableMountPoints(bytes);
    if (!std::is_sorted(points.begin(), points.end(), NameLess))
        FuzzFail("mount points not sorted", FuzzText(bytes));
    for (const wxString& point : points)
        if (!IsRemovable(point))
            FuzzFail("a mount point outside the removable folders", point);

    // The kernel writes no NUL inside a path.
    std::string raw = "/media/" + bytes;
    raw.erase(std::remove(raw.begin(), raw.end(), '\0'), raw.end());
    const std::string field = Escaped(raw);
    const std::string line = "36 35 98:0 / " + field + " rw,noatime shared:1 - vfat /dev/sdb1 rw";
    if (MountInfoField(line, 4) != field)
        FuzzFail("mount point field not whole", FuzzText(line));
    wxString expected(raw.c_str(), *wxConvFileName);
    if (expected.empty())
        expected = wxString::FromUTF8(raw.c_str());
    const wxString decoded = DecodeMountField(field);
    if (decoded != expected)
        FuzzFail("mount point decoded differently", FuzzText(line));
    const std::vector<wxString> found = RemovableMountPoints("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n" + line + "\n");
    const std::vector<wxString> wanted =
        IsRemovable(expected) ? std::vector<wxString>{expected} : std::vector<wxString>{};
    if (found != wanted)
        FuzzFail("mount point not listed whole", FuzzText(line));
}
