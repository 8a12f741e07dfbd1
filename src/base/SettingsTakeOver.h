// Taking over the settings file of the previous major version, "Vardelo4.ini".
#pragma once

#include <wx/string.h>

#include <string>

// The old file's text as the new file takes it: every line that holds neither
// "noAutoStructure" nor "autoStructure", in order, each ended by a carriage return and a line
// feed, in UTF-8. The old text may be UTF-8 (with or without a byte-order mark) or a
// single-byte text of the earlier versions.
std::string TakenOverSettingsText(const std::string& oldFileBytes);

enum class SettingsTakeOver {
    NotNeeded, // no old file, or the new file exists already
    Done,
    Failed,    // the old file could not be read or the new one not written; nothing changed
};

// Writes the new settings file from the old one when the old one exists and the new one does
// not. The old file stays.
SettingsTakeOver TakeOverOldSettings(const wxString& oldPath, const wxString& newPath);
