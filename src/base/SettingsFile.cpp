#include "base/SettingsFile.h"

#include "base/EventFolder.h"
#include "base/UserMessage.h"
#include "platform/DataFolders.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextDecoding.h"

#include <wx/filefn.h>
#include <wx/wxcrt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <variant>
#include <vector>

namespace {

constexpr const char* VersionLabel = "Vardelo version: ";
constexpr const char* FileVersionLine = "File version: 3.00";
constexpr const char* FoldersSection = "[Default Folders]";
constexpr const char* CaptionsSection = "[Captions]";
constexpr const char* SlideShowSection = "[Slide Show Style]";
constexpr const char* EndSection = "[End of Application data]";

// Files of versions up to this one have no caption-mode line.
constexpr const char* LastVersionWithoutPrefixLine = "5.0057";

wxString YesNo(bool value)
{
    return Translate(value ? "Yes" : "No");
}

// The folder the file names as the one to open: never a folder of an event folder's
// followers (its type folders, "Original", "Email"), whose event folder is named instead. A
// folder of the user's is named itself.
wxString LastOpenedFolderText(const wxString& currentFolder)
{
    if (currentFolder.empty() || !IsFollowerFolderOnDisk(currentFolder))
        return currentFolder;
    return ParentFolder(StripTrailingSeparator(currentFolder));
}

// "rgb(r, g, b, 255)" for an opaque colour, "rgba(r, g, b, a)" with the alpha over 255 in three
// decimals otherwise; written the same whatever the language settings.
wxString ColourText(const wxColour& colour)
{
    const wxString rgb = wxString::Format("%d, %d, %d", colour.Red(), colour.Green(), colour.Blue());
    if (colour.Alpha() == wxALPHA_OPAQUE)
        return "rgb(" + rgb + ", 255)";
    return "rgba(" + rgb + ", " + wxString::FromCDouble(colour.Alpha() / 255.0, 3) + ")";
}

// One component of a colour text: a decimal number, a fraction allowed, after blanks.
std::optional<double> ColourComponent(const wxString& text, size_t& at)
{
    while (at < text.length() && text[at] == ' ')
        ++at;
    const size_t start = at;
    if (at < text.length() && (text[at] == '+' || text[at] == '-'))
        ++at;
    bool digits = false;
    while (at < text.length() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) {
        digits = digits || text[at] != '.';
        ++at;
    }
    double value = 0;
    if (!digits || !text.Mid(start, at - start).ToCDouble(&value) || !std::isfinite(value))
        return std::nullopt;
    while (at < text.length() && text[at] == ' ')
        ++at;
    return value;
}

unsigned char ClippedComponent(double value)
{
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// The colour of a colour text: "rgb(...)" with its first three numbers, opaque; "rgba(...)" with
// the fourth times 255 as alpha; numbers rounded and clipped to 0..255. Other texts as the
// toolkit reads them.
bool ParseColourText(const wxString& text, wxColour& colour)
{
    const wxString lower = text.Lower();
    const bool withAlpha = lower.StartsWith("rgba(");
    if (!withAlpha && !lower.StartsWith("rgb("))
        return colour.Set(text);
    size_t at = withAlpha ? 5 : 4;
    double values[4] = {0, 0, 0, 1};
    const size_t count = withAlpha ? 4 : 3;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<double> value = ColourComponent(text, at);
        if (!value || at >= text.length())
            return false;
        values[i] = *value;
        const wxUniChar next = text[at++];
        if (next != (i + 1 < count ? ',' : ')') && !(next == ',' && !withAlpha))
            return false;
    }
    colour = wxColour(ClippedComponent(values[0]), ClippedComponent(values[1]),
                      ClippedComponent(values[2]),
                      withAlpha ? ClippedComponent(values[3] * 255) : wxALPHA_OPAQUE);
    return true;
}

// The number at the start of the text (after blanks, with an optional sign), kept within the
// 32-bit range; nothing when the text does not begin with one.
std::optional<int32_t> LeadingNumber(const wxString& text)
{
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.length() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// No line of a settings file comes near this; a longer one is no value the file can keep.
constexpr size_t MaxLineBytes = 16384;

// What a line of the file gave for one value; the first line of a value counts.
struct FoundValue {
    bool present = false;
    bool unreadable = false; // its line was cut, or its text holds what the file cannot keep
    wxString text;
    bool flag = false;
};

// True for a character the file cannot keep: a line end or another C0 control, or DEL.
bool CannotBeKept(const wxString& text)
{
    for (const wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        if (code < 0x20 || code == 0x7F)
            return true;
    }
    return false;
}

enum class Kind {
    Text,      // "label value", the value as it stands; one the file cannot keep refuses the file
    LooseText, // the same, but a value the file cannot keep is only left out
    Flag,      // a line of one of two words
    YesNo,     // "label Yes" or "label No", in the language in use
    Number,    // "label 123"
    Colour,    // "label rgb(...)"
    Interval,  // the slide-show section's first number, without a label
};

// What a value becomes when the file does not give it.
enum class WhenMissing {
    Default,          // its default
    Kept,             // what it was
    DefaultWhenWhole, // its default in a file read whole, what it was after a failed reading
};

using Member = SettingsMember;

struct ValueDescriptor {
    SettingsValue value;
    Kind kind;
    const char* label;      // without the blank before the value; a flag's word for true
    const char* otherLabel; // the label of earlier files; a flag's word for false
    const char* section;    // the section line written just before the value's line
    Member member;
    WhenMissing whenMissing;
    bool mandatory;         // a file without it (or, for a text, with it empty) is not whole
    const char* name;       // as the user is told it, before translation
    // Read only behind this value: files of earlier versions end before it.
    std::optional<SettingsValue> behind = std::nullopt;
    // Takes the value from its line; false when the line gives none. Null: as its kind reads.
    bool (*read)(const FoundValue& found, AppData& data, AppDataDerived& derived) = nullptr;
    // The value's text on its line, behind the label; nothing to leave the line out. Null: as
    // its kind writes.
    std::optional<wxString> (*write)(const ValueDescriptor& d, const AppData& data) = nullptr;
};

// The value's text as its kind writes it.
wxString ValueText(const ValueDescriptor& d, const AppData& data)
{
    switch (d.kind) {
    case Kind::Text:
    case Kind::LooseText: return data.*std::get<wxString AppData::*>(d.member);
    case Kind::Flag: return data.*std::get<bool AppData::*>(d.member) ? d.label : d.otherLabel;
    case Kind::YesNo: return YesNo(data.*std::get<bool AppData::*>(d.member));
    case Kind::Number:
    case Kind::Interval:
        return wxString::Format("%ld",
                                static_cast<long>(data.*std::get<int32_t AppData::*>(d.member)));
    case Kind::Colour: return ColourText(data.*std::get<wxColour AppData::*>(d.member));
    }
    return wxString();
}

bool ReadMasterFolder(const FoundValue& found, AppData& data, AppDataDerived& derived)
{
    if (found.text.empty())
        return false;
    data.BaseMasterFolder = EnsureTrailingSeparator(found.text);
    derived.MasterFolder = data.BaseMasterFolder;
    derived.CurrentMasterFolder = data.BaseMasterFolder;
    return true;
}

std::optional<wxString> WriteLastFolder(const ValueDescriptor&, const AppData& data)
{
    const wxString lastFolder = LastOpenedFolderText(data.CurrentFolder);
    return CannotBeKept(lastFolder) ? wxString() : lastFolder;
}

bool ReadFileType(const FoundValue& found, AppData& data, AppDataDerived&)
{
    data.DefaultFileType = found.text.Upper();
    if (data.DefaultFileType.empty())
        data.DefaultFileType = AppData().DefaultFileType;
    return true;
}

std::optional<wxString> WriteCaptionMode(const ValueDescriptor& d, const AppData& data)
{
    if (!(data.ProgramVersion > LastVersionWithoutPrefixLine))
        return std::nullopt;
    return ValueText(d, data);
}

bool ReadScrollSpeed(const FoundValue& found, AppData& data, AppDataDerived&)
{
    // The sign is looked for after the blanks that the number reading skips, so that a negative
    // speed never gets through to be written as one.
    const size_t first = found.text.find_first_not_of(" \t");
    if (first != wxString::npos && found.text[first] == '-')
        data.ScrollSpeed = AppData().ScrollSpeed;
    else if (const auto number = LeadingNumber(found.text))
        data.ScrollSpeed = *number;
    return true;
}

using V = SettingsValue;
using W = WhenMissing;
// Every value in the order of the file, which is the order of SettingsValue.
constexpr ValueDescriptor Descriptors[] = {
    {V::MasterFolder, Kind::Text, "Base Master folder:", "Master folder:", FoldersSection,
     &AppData::BaseMasterFolder, W::Kept, true, "the master folder", std::nullopt,
     ReadMasterFolder},
    {V::RemoteMasterFolder, Kind::Text, "Remote Master folder:", nullptr, nullptr,
     &AppData::RemoteMasterFolder, W::DefaultWhenWhole, false, "the remote master folder"},
    {V::LastOpenedFolder, Kind::LooseText, "Last Opened Folder:", nullptr, nullptr,
     &AppData::CurrentFolder, W::Default, false, "the last opened folder", std::nullopt, nullptr,
     WriteLastFolder},
    {V::FileType, Kind::Text, "Default File Type:", nullptr, nullptr, &AppData::DefaultFileType,
     W::Default, false, "the default file type", std::nullopt, ReadFileType},
    {V::EmailClient, Kind::Text, "Email client:", nullptr, nullptr, &AppData::EmailClientCommand,
     W::Default, false, "the e-mail program"},
    {V::GenerateDate, Kind::Flag, "GenerateDate", "DoNotGenerateDate", nullptr,
     &AppData::GenerateDate, W::Default, true, "the dating of pictures without a date"},
    {V::AutoRotate, Kind::Flag, "AutoRotatePictures", "DoNotAutoRotatePictures", nullptr,
     &AppData::AutoRotatePictures, W::Default, true, "the turning of new pictures"},
    {V::KeepOriginals, Kind::Flag, "KeepOriginalPictures", "DoNotKeepOriginalPictures", nullptr,
     &AppData::KeepOriginalPictures, W::Default, true, "the keeping of originals"},
    {V::CaptionMode, Kind::Flag, "Prefix", "Postfix", CaptionsSection, &AppData::PrefixMode,
     W::Kept, false, "the caption place (prefix or postfix)", std::nullopt, nullptr,
     WriteCaptionMode},
    {V::ShowDate, Kind::Flag, "ShowDate", "HideDate", SlideShowSection, &AppData::ShowDate,
     W::Default, true, "the date in the slide show"},
    {V::ShowFolder, Kind::Flag, "ShowFolder", "HideFolder", nullptr, &AppData::ShowFolder,
     W::Default, true, "the folder in the slide show"},
    {V::SlideInterval, Kind::Interval, nullptr, nullptr, nullptr, &AppData::SlideInterval,
     W::Default, false, "the slide show interval"},
    {V::JpgEditor, Kind::Text, "JPG Picture editing application:", nullptr, nullptr,
     &AppData::JpgEditor, W::DefaultWhenWhole, false, "the JPG picture editor"},
    {V::RawEditor, Kind::Text, "RAW Picture editing application:", nullptr, nullptr,
     &AppData::RawEditor, W::DefaultWhenWhole, false, "the RAW picture editor"},
    {V::RawType, Kind::Text, "RAW Type:", nullptr, nullptr, &AppData::RawType,
     W::DefaultWhenWhole, false, "the RAW type"},
    {V::SuperposeCaption, Kind::YesNo, "Superpose Caption:", nullptr, nullptr,
     &AppData::SuperposeCaption, W::Kept, false, "the superposed caption"},
    {V::CaptionColour, Kind::Colour, "Superposed Caption Color:", nullptr, nullptr,
     &AppData::SuperposedCaptionColor, W::Kept, false, "the caption colour"},
    {V::CaptionFontSize, Kind::Number, "Superposed Caption Font Size:", nullptr, nullptr,
     &AppData::SuperposedCaptionFontSize, W::Kept, false, "the caption font size"},
    {V::PictureDate, Kind::YesNo, "Superposed Picture date:", nullptr, nullptr,
     &AppData::SuperposedPictureDate, W::Default, false, "the superposed picture date"},
    {V::ScrollSpeed, Kind::Number, "Scroll speed:", nullptr, nullptr, &AppData::ScrollSpeed,
     W::Kept, false, "the scroll speed", V::PictureDate, ReadScrollSpeed},
    {V::FontSize, Kind::Number, "FontSize:", nullptr, nullptr, &AppData::FontSize, W::Kept,
     false, "the font size", V::ScrollSpeed},
    {V::NameCorrection, Kind::YesNo, "Global name correction:", nullptr, nullptr,
     &AppData::GlobalNameCorrectionEnabled, W::Kept, false, "the global name correction",
     V::ScrollSpeed},
};

constexpr size_t ValueCount = std::size(Descriptors);

constexpr size_t IndexOf(SettingsValue value)
{
    return static_cast<size_t>(value);
}

constexpr bool InValueOrder()
{
    for (size_t i = 0; i < ValueCount; ++i)
        if (IndexOf(Descriptors[i].value) != i)
            return false;
    return true;
}
static_assert(ValueCount == SettingsValueCount && InValueOrder(),
              "one descriptor per value, in the order of SettingsValue");

const ValueDescriptor& DescriptorOf(SettingsValue value)
{
    return Descriptors[IndexOf(value)];
}

bool IsText(Kind kind)
{
    return kind == Kind::Text || kind == Kind::LooseText;
}

void ResetValue(AppData& data, const ValueDescriptor& d)
{
    const AppData defaults;
    std::visit([&](auto member) { data.*member = defaults.*member; }, d.member);
}

bool ReadValue(const ValueDescriptor& d, const FoundValue& found, AppData& data,
               AppDataDerived& derived)
{
    if (d.read)
        return d.read(found, data, derived);
    switch (d.kind) {
    case Kind::Text:
    case Kind::LooseText: data.*std::get<wxString AppData::*>(d.member) = found.text; break;
    case Kind::Flag: data.*std::get<bool AppData::*>(d.member) = found.flag; break;
    case Kind::YesNo:
        data.*std::get<bool AppData::*>(d.member) = found.text == Translate("Yes");
        break;
    case Kind::Number:
        if (const auto number = LeadingNumber(found.text))
            data.*std::get<int32_t AppData::*>(d.member) = *number;
        break;
    case Kind::Colour: {
        wxColour parsed;
        if (ParseColourText(found.text, parsed))
            data.*std::get<wxColour AppData::*>(d.member) = parsed;
        break;
    }
    case Kind::Interval: {
        const auto number = LeadingNumber(found.text);
        data.*std::get<int32_t AppData::*>(d.member) =
            number && *number >= 1000 && *number <= 7000 ? *number : AppData().SlideInterval;
        break;
    }
    }
    return true;
}

// The value's line; nothing when it is left out.
std::optional<wxString> WriteValue(const ValueDescriptor& d, const AppData& data)
{
    const std::optional<wxString> text = d.write ? d.write(d, data) : ValueText(d, data);
    if (!text || d.kind == Kind::Flag || d.kind == Kind::Interval)
        return text;
    return wxString(d.label) + " " + *text;
}

// The lines of a settings file, taken one at a time and recognised by their keywords, so that
// blanks at a line's end, empty lines, unknown lines and any line ends cost no value.
class SettingsLines {
public:
    void Take(const std::string& bytes, bool cut)
    {
        if (ended_)
            return;
        size_t length = bytes.size();
        while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\t'))
            --length;
        if (length == 0)
            return;
        const wxString line = DecodeUtf8OrLatin1(bytes.data(), length);
        if (line == EndSection) {
            ended_ = true;
            return;
        }
        if (line == FoldersSection) {
            foldersSection = true;
            return;
        }
        if (line == SlideShowSection) {
            slideShowSection = true;
            return;
        }
        if (line == CaptionsSection)
            return;
        wxString rest;
        if (line.StartsWith("File version:", &rest)) {
            fileVersion = fileVersion || (!cut && rest == " 3.00");
            return;
        }
        if (line.StartsWith("Vardelo version:"))
            return;
        for (const ValueDescriptor& d : Descriptors) {
            FoundValue& found = Value(d.value);
            if (d.kind == Kind::Interval)
                continue;
            if (d.kind == Kind::Flag) {
                const bool yes = line.StartsWith(d.label);
                if (!yes && !line.StartsWith(d.otherLabel))
                    continue;
                if (!found.present) {
                    found.present = true;
                    found.flag = yes;
                }
                return;
            }
            if (!line.StartsWith(d.label, &rest)
                && !(d.otherLabel && line.StartsWith(d.otherLabel, &rest)))
                continue;
            if (found.present)
                return;
            found.present = true;
            // The label is written with one blank before its value.
            found.text = rest.StartsWith(" ") ? rest.Mid(1) : rest;
            found.unreadable = cut || (IsText(d.kind) && CannotBeKept(found.text));
            return;
        }
        // The slide interval is the one line of the file without a keyword: the first number
        // of the slide-show section.
        FoundValue& interval = Value(SettingsValue::SlideInterval);
        if (slideShowSection && !interval.present && LeadingNumber(line)) {
            interval.present = true;
            interval.text = line;
        }
    }

    FoundValue& Value(SettingsValue value) { return values[IndexOf(value)]; }

    std::array<FoundValue, ValueCount> values;
    bool fileVersion = false;
    bool foldersSection = false;
    bool slideShowSection = false;

private:
    bool ended_ = false;
};

// What the panel takes from the values beside the values themselves.
void DeriveFromValues(AppData& data, AppDataDerived& derived)
{
    if (!data.RemoteMasterFolder.empty()) {
        derived.RemoteDatabasePath = JoinPath(data.RemoteMasterFolder, "Vardelo5.db");
        derived.StartRemoteCheck = true;
    } else {
        derived.RemoteDatabasePath.clear();
        derived.RemoteReachable = false;
        derived.StartRemoteCheck = false;
    }
    derived.RemoteDatabaseCopyPath = derived.MasterFolder + Translate("Remote") + "Vardelo5.db";
    if (!data.EmailClientCommand.empty())
        derived.EmailClientName = EmailClientNameOf(data.EmailClientCommand);
    if (!data.AutoRotatePictures)
        data.KeepOriginalPictures = false;
    derived.PrefixHint = Translate(data.PrefixMode ? "Prefix" : "Postfix");
    derived.ShowEditorButton = !data.JpgEditor.empty();
    if (derived.ShowEditorButton)
        derived.JpgEditorName = EditorNameOf(data.JpgEditor);
    if (!data.RawEditor.empty())
        derived.RawEditorName = EditorNameOf(data.RawEditor);
}

bool ApplyLines(SettingsLines& lines, AppData& data, AppDataDerived& derived)
{
    derived.MasterFolder.clear();
    derived.UnreadValues.clear();

    // Whole when every mandatory line is there and no value line was unreadable.
    bool whole = lines.fileVersion && lines.foldersSection && lines.slideShowSection;
    for (const ValueDescriptor& d : Descriptors) {
        const FoundValue& found = lines.Value(d.value);
        if (d.mandatory)
            whole = whole && found.present && !(IsText(d.kind) && found.text.empty());
        whole = whole && !found.unreadable;
    }

    // A value that was there and could be read is taken; any other is reported when the
    // reading fails.
    std::array<bool, ValueCount> taken{};
    for (const ValueDescriptor& d : Descriptors) {
        const FoundValue& found = lines.Value(d.value);
        if (d.whenMissing == WhenMissing::Default)
            ResetValue(data, d);
        if (found.present && !found.unreadable && (!d.behind || taken[IndexOf(*d.behind)])) {
            taken[IndexOf(d.value)] = true;
            if (!ReadValue(d, found, data, derived))
                derived.UnreadValues.push_back(d.value);
            continue;
        }
        derived.UnreadValues.push_back(d.value);
        if (d.whenMissing == WhenMissing::DefaultWhenWhole && whole)
            ResetValue(data, d);
    }
    DeriveFromValues(data, derived);

    if (whole)
        derived.UnreadValues.clear();
    return whole;
}

} // namespace

wxString SettingsFileInDataFolder()
{
    return GetDataFolder() + "Vardelo5.ini";
}

std::string AppDataFileText(const AppData& data)
{
    std::vector<wxString> lines;
    lines.push_back(VersionLabel + data.ProgramVersion);
    lines.push_back(FileVersionLine);
    for (const ValueDescriptor& d : Descriptors) {
        if (d.section)
            lines.push_back(d.section);
        if (const std::optional<wxString> line = WriteValue(d, data))
            lines.push_back(*line);
    }
    lines.push_back(EndSection);

    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxScopedCharBuffer utf8 = lines[i].utf8_str();
        text.append(utf8.data(), utf8.length());
        if (i + 1 < lines.size())
            text += '\n';
    }
    return text;
}

bool HoldsControlCharacter(const wxString& text)
{
    for (const wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            return true;
    }
    return false;
}

bool CheckSettingsValue(const wxString& value, wxString& refusal)
{
    refusal.clear();
    if (!HoldsControlCharacter(value))
        return true;
    refusal = Translate("A line break or another control character cannot be kept in the "
                        "settings: choose a folder or program whose name holds none");
    return false;
}

bool CanWriteAppData(const AppData& data)
{
    if (CannotBeKept(data.ProgramVersion))
        return false;
    for (const ValueDescriptor& d : Descriptors)
        if (d.kind == Kind::Text && CannotBeKept(data.*std::get<wxString AppData::*>(d.member)))
            return false;
    return true;
}

bool WriteAppDataFile(const wxString& path, const AppData& data)
{
    if (!CanWriteAppData(data))
        return false;
    const std::string text = AppDataFileText(data);
    return WriteFileAtomically(path, text.data(), text.size(), 0600);
}

wxString EditorNameOf(const wxString& path)
{
    const size_t slash = path.find_last_of(wxFILE_SEP_PATH);
    wxString leaf = slash == wxString::npos ? path : path.Mid(slash + 1);
    const size_t point = leaf.find_last_of('.');
    if (point != wxString::npos)
        leaf = leaf.Left(point);
    return leaf;
}

wxString EmailClientNameOf(const wxString& command)
{
    wxString name = EditorNameOf(command);
    if (!name.empty())
        name[0] = wxToupper(name[0]);
    return name;
}

bool ReadAppData(const wxString& path, AppData& data, AppDataDerived& derived)
{
    SettingsLines lines;
    if (!ReadTextFileLines(path, MaxLineBytes,
                           [&lines](const std::string& line, bool cut) { lines.Take(line, cut); })) {
        derived.SettingsFileBlocked = true;
        return false;
    }
    return ApplyLines(lines, data, derived);
}

wxString SettingsFileBlockedText()
{
    return Translate("Only one copy of Vardelo can exist in the system");
}

bool ReadAppDataText(const std::string& bytes, AppData& data, AppDataDerived& derived)
{
    SettingsLines lines;
    TextLineSplitter splitter(MaxLineBytes,
                              [&lines](const std::string& line, bool cut) { lines.Take(line, cut); });
    splitter.Add(bytes.data(), bytes.size());
    splitter.Finish();
    return ApplyLines(lines, data, derived);
}

wxString SettingsValueName(SettingsValue value)
{
    return Translate(DescriptorOf(value).name);
}

void ResetSettingsValue(AppData& data, SettingsValue value)
{
    ResetValue(data, DescriptorOf(value));
}

std::vector<SettingsValue> AllSettingsValues()
{
    std::vector<SettingsValue> values;
    for (const ValueDescriptor& d : Descriptors)
        values.push_back(d.value);
    return values;
}

bool SameSettingsValue(const AppData& a, const AppData& b, SettingsValue value)
{
    return std::visit([&](auto member) { return a.*member == b.*member; },
                      DescriptorOf(value).member);
}

void CopySettingsValue(AppData& to, const AppData& from, SettingsValue value)
{
    std::visit([&](auto member) { to.*member = from.*member; }, DescriptorOf(value).member);
}

SettingsMember SettingsMemberOf(SettingsValue value)
{
    return DescriptorOf(value).member;
}

wxString KeepSettingsFileAside(const wxString& path)
{
    const wxString first = path + ".unreadable";
    for (int k = 1; k <= 1000; ++k) {
        const wxString candidate = k == 1 ? first : first + wxString::Format("%d", k);
        int error = 0;
        if (RenameNoReplace(path, candidate, &error))
            return candidate;
        if (error != EEXIST)
            return wxString();
    }
    return wxString();
}
