// Reads arbitrary bytes as the settings file. Whatever the reader accepts, and what the start-up
// writes in place of a file it could not read whole, must, written again, read back the same: every value equal, the last opened folder as the writer named it, and,
// that folder aside, the written text a fixed point of reading and writing.
#pragma once

#include "base/SettingsFile.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <optional>

namespace SettingsFileFuzz {

// The first value the two settings differ in; the last opened folder is compared with what the
// writer named instead.
inline std::optional<SettingsValue> DifferingValue(const AppData& a, const AppData& b)
{
    for (const SettingsValue value : AllSettingsValues())
        if (value != SettingsValue::LastOpenedFolder && !SameSettingsValue(a, b, value))
            return value;
    return std::nullopt;
}

// The value the text gives after "Last Opened Folder: ".
inline wxString WrittenLastFolder(const std::string& text)
{
    const std::string label = "\nLast Opened Folder: ";
    const size_t start = text.find(label);
    if (start == std::string::npos)
        return "<none>";
    const size_t begin = start + label.size();
    return wxString::FromUTF8(text.substr(begin, text.find('\n', begin) - begin));
}

} // namespace SettingsFileFuzz

inline void CheckSettingsFileInput(const uint8_t* data, size_t size)
{
    using namespace SettingsFileFuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    AppData first;
    AppDataDerived firstDerived;
    // A file not read whole is replaced by one of what it gave and defaults for the rest,
    // unless it lacks the master folder, which the start-up asks for first.
    if (!ReadAppDataText(bytes, first, firstDerived)) {
        const std::vector<SettingsValue>& unread = firstDerived.UnreadValues;
        if (std::find(unread.begin(), unread.end(), SettingsValue::MasterFolder) != unread.end())
            return;
        for (const SettingsValue value : unread)
            ResetSettingsValue(first, value);
    }
    // A value the file cannot keep is never written: the file then stays as it was.
    if (!CanWriteAppData(first))
        return;
    const std::string written = AppDataFileText(first);
    AppData second;
    AppDataDerived secondDerived;
    if (!ReadAppDataText(written, second, secondDerived))
        FuzzFail("the written file does not read back", wxString::FromUTF8(written));
    if (const std::optional<SettingsValue> value = DifferingValue(first, second))
        FuzzFail("a value differs", SettingsValueName(*value) + "\n" + wxString::FromUTF8(written));
    if (second.CurrentFolder != WrittenLastFolder(written))
        FuzzFail("last opened folder", wxString::FromUTF8(written));
    if (firstDerived.EmailClientName != secondDerived.EmailClientName ||
        firstDerived.JpgEditorName != secondDerived.JpgEditorName ||
        firstDerived.RawEditorName != secondDerived.RawEditorName ||
        firstDerived.PrefixHint != secondDerived.PrefixHint ||
        firstDerived.StartRemoteCheck != secondDerived.StartRemoteCheck)
        FuzzFail("derived value", wxString::FromUTF8(written));
    // The last opened folder aside: the writer names a three-letter folder's parent each time.
    second.CurrentFolder = first.CurrentFolder;
    const std::string again = AppDataFileText(second);
    if (again != written) {
        const size_t from = std::mismatch(written.begin(), written.end(), again.begin()).first -
                            written.begin();
        FuzzFail("written again differs", wxString::FromUTF8(written.substr(from, 40)) + "|" +
                                              wxString::FromUTF8(again.substr(from, 40)));
    }
}
