// The settings file "Vardelo5.ini": its text line by line, the writer and the reader.
#pragma once

#include "base/AppData.h"

#include <string>

// The data folder + "Vardelo5.ini".
wxString SettingsFileInDataFolder();

// The whole file as the writer writes it, in UTF-8: 28 lines, each ended by a line feed
// except the last.
std::string AppDataFileText(const AppData& data);

// True when the text holds a line end or any other control character (C0, DEL, C1): the file
// cannot keep it, since its reader takes every line end for the end of a value.
bool HoldsControlCharacter(const wxString& text);

// Where a value enters the settings: true when the file can keep it; otherwise tells the user
// that it is refused and gives false.
bool CheckSettingsValue(const wxString& value);

// False when a value other than the last opened folder holds a control character: the writer
// then refuses the whole file.
bool CanWriteAppData(const AppData& data);

// Writes the file whole: a temporary file beside it, flushed, then renamed over it (mode 0600).
// False when that failed; the file is then left as it was. A value holding a control character
// is never written: the whole file is then refused, except for the last opened folder, which is
// only a place to start from and is left out.
bool WriteAppDataFile(const wxString& path, const AppData& data);

// The panel members that reading the settings sets besides the settings themselves, and what
// the reader asks of the panel.
struct AppDataDerived {
    wxString MasterFolder;
    wxString CurrentMasterFolder;
    wxString RemoteDatabasePath;
    wxString RemoteDatabaseCopyPath;
    bool RemoteReachable = false;
    wxString EmailClientName;
    wxString JpgEditorName;
    wxString RawEditorName;
    wxString PrefixHint;
    // The file exists but could not be read: it must not be written in this run.
    bool SettingsFileBlocked = false;
    // A remote master folder is set: the panel starts its remote check (every 2000 ms).
    bool StartRemoteCheck = false;
    // A JPEG editor is set: the panel shows the outside-editor button.
    bool ShowEditorButton = false;
};

// Reads the file into `data` and `derived`. True when it was read to its end in the expected
// form. On a line that does not match, the values read before it stay and the result is false.
// A file that cannot be read shows "Only one copy of Vardelo can exist in the system", sets
// SettingsFileBlocked and changes nothing else.
bool ReadAppData(const wxString& path, AppData& data, AppDataDerived& derived);

// The same from the file's bytes.
bool ReadAppDataText(const std::string& bytes, AppData& data, AppDataDerived& derived);

// "Thunderbird" for ".../thunderbird.exe": the last path component up to its last full stop,
// first letter in upper case.
wxString EmailClientNameOf(const wxString& command);
// The last path component up to its last full stop, unchanged.
wxString EditorNameOf(const wxString& path);
