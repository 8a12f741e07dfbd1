#include "base/SettingsFile.h"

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
#include <optional>
#include <vector>

namespace {

const char* const VersionLabel = "Vardelo version: ";
const char* const FileVersionLine = "File version: 3.00";
const char* const FoldersSection = "[Default Folders]";
const char* const BaseMasterLabel = "Base Master folder: ";
const char* const OldMasterLabel = "Master folder: ";
const char* const RemoteMasterLabel = "Remote Master folder: ";
const char* const LastFolderLabel = "Last Opened Folder: ";
const char* const FileTypeLabel = "Default File Type: ";
const char* const EmailClientLabel = "Email client: ";
const char* const CaptionsSection = "[Captions]";
const char* const SlideShowSection = "[Slide Show Style]";
const char* const JpgEditorLabel = "JPG Picture editing application: ";
const char* const RawEditorLabel = "RAW Picture editing application: ";
const char* const RawTypeLabel = "RAW Type: ";
const char* const SuperposeCaptionLabel = "Superpose Caption: ";
const char* const CaptionColorLabel = "Superposed Caption Color: ";
const char* const CaptionFontSizeLabel = "Superposed Caption Font Size: ";
const char* const PictureDateLabel = "Superposed Picture date: ";
const char* const ScrollSpeedLabel = "Scroll speed: ";
const char* const FontSizeLabel = "FontSize: ";
const char* const NameCorrectionLabel = "Global name correction: ";
const char* const EndSection = "[End of Application data]";

// Files of versions up to this one have no caption-mode line.
const char* const LastVersionWithoutPrefixLine = "5.0057";

struct FlagWords {
    const char* yes;
    const char* no;
};
const FlagWords GenerateDateWords{"GenerateDate", "DoNotGenerateDate"};
const FlagWords AutoRotateWords{"AutoRotatePictures", "DoNotAutoRotatePictures"};
const FlagWords KeepOriginalWords{"KeepOriginalPictures", "DoNotKeepOriginalPictures"};
const FlagWords ShowDateWords{"ShowDate", "HideDate"};
const FlagWords ShowFolderWords{"ShowFolder", "HideFolder"};

const int32_t DefaultSlideInterval = 3000;
const int32_t DefaultScrollSpeed = 10;

wxString YesNo(bool value)
{
    return Translate(value ? "Yes" : "No");
}

// The folder the file names as the one to open: never a type sub-folder ("RAW") or one of
// the special sub-folders, whose event folder is named instead.
wxString LastOpenedFolderText(const wxString& currentFolder)
{
    if (currentFolder.empty())
        return currentFolder;
    const wxString withoutSeparator = currentFolder.Left(currentFolder.length() - 1);
    const wxString leaf = PathLeaf(withoutSeparator);
    if (leaf.length() == 3 || leaf == "Original" || leaf == "Email")
        return ParentFolder(withoutSeparator);
    return currentFolder;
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

constexpr size_t ValueCount = static_cast<size_t>(SettingsValue::NameCorrection) + 1;

struct LabelledValue {
    const char* label; // without its trailing blank
    SettingsValue value;
    bool keptAsText;   // written back as it was read, not as the number or word it gives
};
const LabelledValue LabelledValues[] = {
    {"Base Master folder:", SettingsValue::MasterFolder, true},
    {"Master folder:", SettingsValue::MasterFolder, true},
    {"Remote Master folder:", SettingsValue::RemoteMasterFolder, true},
    {"Last Opened Folder:", SettingsValue::LastOpenedFolder, true},
    {"Default File Type:", SettingsValue::FileType, true},
    {"Email client:", SettingsValue::EmailClient, true},
    {"JPG Picture editing application:", SettingsValue::JpgEditor, true},
    {"RAW Picture editing application:", SettingsValue::RawEditor, true},
    {"RAW Type:", SettingsValue::RawType, true},
    {"Superpose Caption:", SettingsValue::SuperposeCaption, false},
    {"Superposed Caption Color:", SettingsValue::CaptionColour, false},
    {"Superposed Caption Font Size:", SettingsValue::CaptionFontSize, false},
    {"Superposed Picture date:", SettingsValue::PictureDate, false},
    {"Scroll speed:", SettingsValue::ScrollSpeed, false},
    {"FontSize:", SettingsValue::FontSize, false},
    {"Global name correction:", SettingsValue::NameCorrection, false},
};

struct FlagLine {
    const FlagWords* words;
    SettingsValue value;
};
const FlagWords CaptionModeWords{"Prefix", "Postfix"};
const FlagLine FlagLines[] = {
    {&GenerateDateWords, SettingsValue::GenerateDate},
    {&AutoRotateWords, SettingsValue::AutoRotate},
    {&KeepOriginalWords, SettingsValue::KeepOriginals},
    {&ShowDateWords, SettingsValue::ShowDate},
    {&ShowFolderWords, SettingsValue::ShowFolder},
    {&CaptionModeWords, SettingsValue::CaptionMode},
};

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
        for (const LabelledValue& labelled : LabelledValues) {
            if (!line.StartsWith(labelled.label, &rest))
                continue;
            FoundValue& found = Value(labelled.value);
            if (found.present)
                return;
            found.present = true;
            // The label is written with one blank before its value.
            found.text = rest.StartsWith(" ") ? rest.Mid(1) : rest;
            found.unreadable = cut || (labelled.keptAsText && CannotBeKept(found.text));
            return;
        }
        for (const FlagLine& flag : FlagLines) {
            const bool yes = line.StartsWith(flag.words->yes);
            if (!yes && !line.StartsWith(flag.words->no))
                continue;
            FoundValue& found = Value(flag.value);
            if (!found.present) {
                found.present = true;
                found.flag = yes;
            }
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

    FoundValue& Value(SettingsValue value) { return values[static_cast<size_t>(value)]; }

    std::array<FoundValue, ValueCount> values;
    bool fileVersion = false;
    bool foldersSection = false;
    bool slideShowSection = false;

private:
    bool ended_ = false;
};

bool ApplyLines(SettingsLines& lines, AppData& data, AppDataDerived& derived)
{
    const AppData defaults;
    derived.MasterFolder.clear();
    derived.UnreadValues.clear();
    data.CurrentFolder.clear();
    data.EmailClientCommand.clear();
    data.DefaultFileType = defaults.DefaultFileType;
    data.AutoRotatePictures = defaults.AutoRotatePictures;
    data.GenerateDate = defaults.GenerateDate;
    data.ShowFolder = defaults.ShowFolder;
    data.ShowDate = defaults.ShowDate;
    data.KeepOriginalPictures = defaults.KeepOriginalPictures;
    data.SuperposedPictureDate = defaults.SuperposedPictureDate;
    data.SlideInterval = DefaultSlideInterval;

    // Whole when every mandatory line is there and no value line was unreadable.
    const FoundValue& masterLine = lines.Value(SettingsValue::MasterFolder);
    bool whole = lines.fileVersion && lines.foldersSection && lines.slideShowSection &&
                 masterLine.present && !masterLine.text.empty();
    for (const SettingsValue needed :
         {SettingsValue::GenerateDate, SettingsValue::AutoRotate, SettingsValue::KeepOriginals,
          SettingsValue::ShowDate, SettingsValue::ShowFolder})
        whole = whole && lines.Value(needed).present;
    for (const FoundValue& found : lines.values)
        whole = whole && !found.unreadable;
    // A value whose line is missing becomes empty in a file read whole; after a failed
    // reading it is left as it was, among the values not read.
    const auto text = [whole](const FoundValue* found, wxString& member) {
        if (found)
            member = found->text;
        else if (whole)
            member.clear();
    };

    const wxString yes = Translate("Yes");
    // A value that was there and could be read; any other is reported when the reading fails.
    const auto take = [&](SettingsValue value) -> const FoundValue* {
        const FoundValue& found = lines.Value(value);
        if (found.present && !found.unreadable)
            return &found;
        derived.UnreadValues.push_back(value);
        return nullptr;
    };
    const auto takeFlag = [&](SettingsValue value, bool& member) {
        if (const FoundValue* found = take(value))
            member = found->flag;
    };

    const FoundValue* master = take(SettingsValue::MasterFolder);
    if (master && !master->text.empty()) {
        data.BaseMasterFolder = EnsureTrailingSeparator(master->text);
        derived.MasterFolder = data.BaseMasterFolder;
        derived.CurrentMasterFolder = data.BaseMasterFolder;
    } else if (master) {
        derived.UnreadValues.push_back(SettingsValue::MasterFolder);
    }
    text(take(SettingsValue::RemoteMasterFolder), data.RemoteMasterFolder);
    if (!data.RemoteMasterFolder.empty()) {
        derived.RemoteDatabasePath = JoinPath(data.RemoteMasterFolder, "Vardelo5.db");
        derived.StartRemoteCheck = true;
    } else {
        derived.RemoteDatabasePath.clear();
        derived.RemoteReachable = false;
        derived.StartRemoteCheck = false;
    }
    derived.RemoteDatabaseCopyPath = derived.MasterFolder + Translate("Remote") + "Vardelo5.db";

    if (const FoundValue* folder = take(SettingsValue::LastOpenedFolder))
        data.CurrentFolder = folder->text;
    if (const FoundValue* type = take(SettingsValue::FileType))
        data.DefaultFileType = type->text.Upper();
    if (data.DefaultFileType.empty())
        data.DefaultFileType = defaults.DefaultFileType;
    if (const FoundValue* mail = take(SettingsValue::EmailClient))
        data.EmailClientCommand = mail->text;
    if (!data.EmailClientCommand.empty())
        derived.EmailClientName = EmailClientNameOf(data.EmailClientCommand);

    takeFlag(SettingsValue::GenerateDate, data.GenerateDate);
    takeFlag(SettingsValue::AutoRotate, data.AutoRotatePictures);
    takeFlag(SettingsValue::KeepOriginals, data.KeepOriginalPictures);
    if (!data.AutoRotatePictures)
        data.KeepOriginalPictures = false;
    takeFlag(SettingsValue::CaptionMode, data.PrefixMode);
    derived.PrefixHint = Translate(data.PrefixMode ? "Prefix" : "Postfix");
    takeFlag(SettingsValue::ShowDate, data.ShowDate);
    takeFlag(SettingsValue::ShowFolder, data.ShowFolder);
    if (const FoundValue* interval = take(SettingsValue::SlideInterval)) {
        const auto number = LeadingNumber(interval->text);
        data.SlideInterval =
            number && *number >= 1000 && *number <= 7000 ? *number : DefaultSlideInterval;
    }

    text(take(SettingsValue::JpgEditor), data.JpgEditor);
    derived.ShowEditorButton = !data.JpgEditor.empty();
    if (derived.ShowEditorButton)
        derived.JpgEditorName = EditorNameOf(data.JpgEditor);
    text(take(SettingsValue::RawEditor), data.RawEditor);
    if (!data.RawEditor.empty())
        derived.RawEditorName = EditorNameOf(data.RawEditor);
    text(take(SettingsValue::RawType), data.RawType);

    if (const FoundValue* caption = take(SettingsValue::SuperposeCaption))
        data.SuperposeCaption = caption->text == yes;
    if (const FoundValue* colour = take(SettingsValue::CaptionColour)) {
        wxColour parsed;
        if (ParseColourText(colour->text, parsed))
            data.SuperposedCaptionColor = parsed;
    }
    if (const FoundValue* size = take(SettingsValue::CaptionFontSize)) {
        if (const auto number = LeadingNumber(size->text))
            data.SuperposedCaptionFontSize = *number;
    }

    // The tail is read in its order: the scroll speed only behind the picture date, the font
    // size and the name correction only behind the scroll speed.
    const FoundValue* pictureDate = take(SettingsValue::PictureDate);
    const FoundValue* speed = pictureDate ? take(SettingsValue::ScrollSpeed) : nullptr;
    if (!pictureDate)
        derived.UnreadValues.push_back(SettingsValue::ScrollSpeed);
    const FoundValue* fontSize = speed ? take(SettingsValue::FontSize) : nullptr;
    const FoundValue* correction = speed ? take(SettingsValue::NameCorrection) : nullptr;
    if (!speed) {
        derived.UnreadValues.push_back(SettingsValue::FontSize);
        derived.UnreadValues.push_back(SettingsValue::NameCorrection);
    }
    if (pictureDate)
        data.SuperposedPictureDate = pictureDate->text == yes;
    if (speed) {
        // The sign is looked for after the blanks that the number reading skips, so that a
        // negative speed never gets through to be written as one.
        const size_t first = speed->text.find_first_not_of(" \t");
        if (first != wxString::npos && speed->text[first] == '-')
            data.ScrollSpeed = DefaultScrollSpeed;
        else if (const auto number = LeadingNumber(speed->text))
            data.ScrollSpeed = *number;
    }
    if (fontSize) {
        if (const auto number = LeadingNumber(fontSize->text))
            data.FontSize = *number;
    }
    if (correction)
        data.GlobalNameCorrectionEnabled = correction->text == yes;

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
    auto flag = [](bool value, const FlagWords& words) {
        return wxString(value ? words.yes : words.no);
    };
    std::vector<wxString> lines;
    lines.push_back(VersionLabel + data.ProgramVersion);
    lines.push_back(FileVersionLine);
    lines.push_back(FoldersSection);
    lines.push_back(BaseMasterLabel + data.BaseMasterFolder);
    lines.push_back(RemoteMasterLabel + data.RemoteMasterFolder);
    const wxString lastFolder = LastOpenedFolderText(data.CurrentFolder);
    lines.push_back(LastFolderLabel + (CannotBeKept(lastFolder) ? wxString() : lastFolder));
    lines.push_back(FileTypeLabel + data.DefaultFileType);
    lines.push_back(EmailClientLabel + data.EmailClientCommand);
    lines.push_back(flag(data.GenerateDate, GenerateDateWords));
    lines.push_back(flag(data.AutoRotatePictures, AutoRotateWords));
    lines.push_back(flag(data.KeepOriginalPictures, KeepOriginalWords));
    lines.push_back(CaptionsSection);
    if (data.ProgramVersion > LastVersionWithoutPrefixLine)
        lines.push_back(data.PrefixMode ? "Prefix" : "Postfix");
    lines.push_back(SlideShowSection);
    lines.push_back(flag(data.ShowDate, ShowDateWords));
    lines.push_back(flag(data.ShowFolder, ShowFolderWords));
    lines.push_back(wxString::Format("%ld", static_cast<long>(data.SlideInterval)));
    lines.push_back(JpgEditorLabel + data.JpgEditor);
    lines.push_back(RawEditorLabel + data.RawEditor);
    lines.push_back(RawTypeLabel + data.RawType);
    lines.push_back(SuperposeCaptionLabel + YesNo(data.SuperposeCaption));
    lines.push_back(CaptionColorLabel + ColourText(data.SuperposedCaptionColor));
    lines.push_back(CaptionFontSizeLabel +
                    wxString::Format("%ld", static_cast<long>(data.SuperposedCaptionFontSize)));
    lines.push_back(PictureDateLabel + YesNo(data.SuperposedPictureDate));
    lines.push_back(ScrollSpeedLabel + wxString::Format("%ld", static_cast<long>(data.ScrollSpeed)));
    lines.push_back(FontSizeLabel + wxString::Format("%ld", static_cast<long>(data.FontSize)));
    lines.push_back(NameCorrectionLabel + YesNo(data.GlobalNameCorrectionEnabled));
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

bool CheckSettingsValue(const wxString& value)
{
    if (!HoldsControlCharacter(value))
        return true;
    ShowMessage("A line break or another control character cannot be kept in the settings: "
                "choose a folder or program whose name holds none");
    return false;
}

bool CanWriteAppData(const AppData& data)
{
    for (const wxString* value :
         {&data.ProgramVersion, &data.BaseMasterFolder, &data.RemoteMasterFolder,
          &data.DefaultFileType, &data.EmailClientCommand, &data.JpgEditor, &data.RawEditor,
          &data.RawType})
        if (CannotBeKept(*value))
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
        ShowMessage("Only one copy of Vardelo can exist in the system");
        return false;
    }
    return ApplyLines(lines, data, derived);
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
    switch (value) {
    case SettingsValue::MasterFolder: return Translate("the master folder");
    case SettingsValue::RemoteMasterFolder: return Translate("the remote master folder");
    case SettingsValue::LastOpenedFolder: return Translate("the last opened folder");
    case SettingsValue::FileType: return Translate("the default file type");
    case SettingsValue::EmailClient: return Translate("the e-mail program");
    case SettingsValue::GenerateDate: return Translate("the dating of pictures without a date");
    case SettingsValue::AutoRotate: return Translate("the turning of new pictures");
    case SettingsValue::KeepOriginals: return Translate("the keeping of originals");
    case SettingsValue::CaptionMode: return Translate("the caption place (prefix or postfix)");
    case SettingsValue::ShowDate: return Translate("the date in the slide show");
    case SettingsValue::ShowFolder: return Translate("the folder in the slide show");
    case SettingsValue::SlideInterval: return Translate("the slide show interval");
    case SettingsValue::JpgEditor: return Translate("the JPG picture editor");
    case SettingsValue::RawEditor: return Translate("the RAW picture editor");
    case SettingsValue::RawType: return Translate("the RAW type");
    case SettingsValue::SuperposeCaption: return Translate("the superposed caption");
    case SettingsValue::CaptionColour: return Translate("the caption colour");
    case SettingsValue::CaptionFontSize: return Translate("the caption font size");
    case SettingsValue::PictureDate: return Translate("the superposed picture date");
    case SettingsValue::ScrollSpeed: return Translate("the scroll speed");
    case SettingsValue::FontSize: return Translate("the font size");
    case SettingsValue::NameCorrection: return Translate("the global name correction");
    }
    return wxString();
}

void ResetSettingsValue(AppData& data, SettingsValue value)
{
    const AppData defaults;
    switch (value) {
    case SettingsValue::MasterFolder: data.BaseMasterFolder = defaults.BaseMasterFolder; break;
    case SettingsValue::RemoteMasterFolder: data.RemoteMasterFolder = defaults.RemoteMasterFolder; break;
    case SettingsValue::LastOpenedFolder: data.CurrentFolder = defaults.CurrentFolder; break;
    case SettingsValue::FileType: data.DefaultFileType = defaults.DefaultFileType; break;
    case SettingsValue::EmailClient: data.EmailClientCommand = defaults.EmailClientCommand; break;
    case SettingsValue::GenerateDate: data.GenerateDate = defaults.GenerateDate; break;
    case SettingsValue::AutoRotate: data.AutoRotatePictures = defaults.AutoRotatePictures; break;
    case SettingsValue::KeepOriginals: data.KeepOriginalPictures = defaults.KeepOriginalPictures; break;
    case SettingsValue::CaptionMode: data.PrefixMode = defaults.PrefixMode; break;
    case SettingsValue::ShowDate: data.ShowDate = defaults.ShowDate; break;
    case SettingsValue::ShowFolder: data.ShowFolder = defaults.ShowFolder; break;
    case SettingsValue::SlideInterval: data.SlideInterval = defaults.SlideInterval; break;
    case SettingsValue::JpgEditor: data.JpgEditor = defaults.JpgEditor; break;
    case SettingsValue::RawEditor: data.RawEditor = defaults.RawEditor; break;
    case SettingsValue::RawType: data.RawType = defaults.RawType; break;
    case SettingsValue::SuperposeCaption: data.SuperposeCaption = defaults.SuperposeCaption; break;
    case SettingsValue::CaptionColour: data.SuperposedCaptionColor = defaults.SuperposedCaptionColor; break;
    case SettingsValue::CaptionFontSize:
        data.SuperposedCaptionFontSize = defaults.SuperposedCaptionFontSize;
        break;
    case SettingsValue::PictureDate: data.SuperposedPictureDate = defaults.SuperposedPictureDate; break;
    case SettingsValue::ScrollSpeed: data.ScrollSpeed = defaults.ScrollSpeed; break;
    case SettingsValue::FontSize: data.FontSize = defaults.FontSize; break;
    case SettingsValue::NameCorrection:
        data.GlobalNameCorrectionEnabled = defaults.GlobalNameCorrectionEnabled;
        break;
    }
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
