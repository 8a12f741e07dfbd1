// The settings file "Vardelo5.ini": its text line by line, the writer and the reader.
#pragma once

#include "base/AppData.h"

#include <string>
#include <variant>
#include <vector>

// The data folder + "Vardelo5.ini".
wxString SettingsFileInDataFolder();

// The whole file as the writer writes it, in UTF-8: 28 lines, each ended by a line feed
// except the last.
std::string AppDataFileText(const AppData& data);

// True when the text holds a line end or any other control character (C0, DEL, C1). Such a
// text is refused where a value enters the settings.
bool HoldsControlCharacter(const wxString& text);

// Where a value enters the settings: true when the file can keep it; otherwise false, and
// `refusal` receives what the user is told, translated.
bool CheckSettingsValue(const wxString& value, wxString& refusal);

// False when a value other than the last opened folder holds a line end, another C0 control
// character or DEL, which the file cannot keep: the writer then refuses the whole file. (A C1
// character, which a line read as Latin-1 may give, is kept.)
bool CanWriteAppData(const AppData& data);

// Writes the file whole: a temporary file beside it, flushed, then renamed over it (mode 0600).
// False when that failed; the file is then left as it was. A value the file cannot keep is never
// written: the whole file is then refused, except for the last opened folder, which is only a
// place to start from and is left out.
bool WriteAppDataFile(const wxString& path, const AppData& data);

// The settings of the file, one by one, as a reading that fails names those it could not take.
// In the order of the file; each has its one descriptor (line, default, reading, writing) in
// SettingsFile.cpp.
enum class SettingsValue {
    MasterFolder,
    RemoteMasterFolder,
    LastOpenedFolder,
    FileType,
    EmailClient,
    GenerateDate,
    AutoRotate,
    KeepOriginals,
    CaptionMode,
    ShowDate,
    ShowFolder,
    SlideInterval,
    JpgEditor,
    RawEditor,
    RawType,
    SuperposeCaption,
    CaptionColour,
    CaptionFontSize,
    PictureDate,
    ScrollSpeed,
    FontSize,
    NameCorrection,
};

// How many values the file holds.
inline constexpr size_t SettingsValueCount = static_cast<size_t>(SettingsValue::NameCorrection) + 1;

// Where a value lives in the settings.
using SettingsMember = std::variant<wxString AppData::*, bool AppData::*, int32_t AppData::*,
                                    wxColour AppData::*>;
SettingsMember SettingsMemberOf(SettingsValue value);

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
    // After a reading that failed: the values the file did not give, which are left as they
    // were, in the order of the file.
    std::vector<SettingsValue> UnreadValues;
};

// Reads the file into `data` and `derived`. Lines are recognised by their keywords, whatever
// follows a keyword; blanks at a line's end, empty lines, unknown lines and any mix of CR and LF
// are passed over. Each line is read as UTF-8 when it is strictly so, otherwise as Latin-1.
// Reading stops at "[End of Application data]". True when the file was read whole: every
// mandatory line there (file version 3.00, "[Default Folders]", a master folder, the five
// flags, "[Slide Show Style]") and no value line cut or holding what the file cannot keep.
// Otherwise false, with every value that could be read taken and the others listed in
// UnreadValues. A file that cannot be read sets SettingsFileBlocked and changes nothing else;
// the caller tells SettingsFileBlockedText.
bool ReadAppData(const wxString& path, AppData& data, AppDataDerived& derived);
// "Only one copy of Vardelo can exist in the system", translated.
wxString SettingsFileBlockedText();

// The same from the file's bytes.
bool ReadAppDataText(const std::string& bytes, AppData& data, AppDataDerived& derived);

// "Thunderbird" for ".../thunderbird.exe": the last path component up to its last full stop,
// first letter in upper case.
wxString EmailClientNameOf(const wxString& command);
// The last path component up to its last full stop, unchanged.
wxString EditorNameOf(const wxString& path);

// A value's name as the user is told it, translated ("the master folder").
wxString SettingsValueName(SettingsValue value);
// Puts a value back to its default.
void ResetSettingsValue(AppData& data, SettingsValue value);
// Every value, in the order of the file.
std::vector<SettingsValue> AllSettingsValues();
// True when both settings hold the same for the value.
bool SameSettingsValue(const AppData& a, const AppData& b, SettingsValue value);
// Gives `to` the value that `from` holds.
void CopySettingsValue(AppData& to, const AppData& from, SettingsValue value);

// Renames a file that could not be read whole out of the way, never replacing a file: to
// "<name>.unreadable", or "<name>.unreadable2" and so on when that is taken. The new path, or
// empty when the rename failed.
wxString KeepSettingsFileAside(const wxString& path);
