#include "base/SettingsFile.h"

#include "base/UserMessage.h"
#include "platform/DataFolders.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/convauto.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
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

wxString ColourText(const wxColour& colour)
{
    const wxString css = colour.GetAsString(wxC2S_CSS_SYNTAX);
    const size_t open = css.find('(');
    size_t commas = 0;
    if (open != wxString::npos) {
        for (size_t i = open; i < css.length(); ++i)
            if (css[i] == ',')
                ++commas;
    }
    if (commas >= 3)
        return css;
    return css.BeforeFirst(')') + ", 255)";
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

bool ReadFileBytes(const wxString& path, std::string& bytes)
{
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    bytes.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

// Splits at line feeds, carriage returns and CR LF pairs.
std::vector<wxString> SplitLines(const wxString& text)
{
    std::vector<wxString> lines;
    wxString current;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

class LineCursor {
public:
    explicit LineCursor(std::vector<wxString> lines) : lines_(std::move(lines)) {}
    // The current line; past the end every line is empty.
    const wxString& Current() const { return index_ < lines_.size() ? lines_[index_] : empty_; }
    void Next() { ++index_; }
    // Takes the current line as a value after `label` when it begins with it.
    bool TakeLabelled(const char* label, wxString& value)
    {
        if (!Current().StartsWith(label, &value))
            return false;
        Next();
        return true;
    }

private:
    std::vector<wxString> lines_;
    size_t index_ = 0;
    const wxString empty_;
};

bool ReadFlag(LineCursor& lines, const FlagWords& words, bool& value)
{
    const wxString& line = lines.Current();
    if (line == words.yes)
        value = true;
    else if (line == words.no)
        value = false;
    else
        return false;
    lines.Next();
    return true;
}

bool ReadExactLine(LineCursor& lines, const char* text)
{
    if (lines.Current() != text)
        return false;
    lines.Next();
    return true;
}

// The text after the first `length` characters of the current line, which is used up.
wxString TakeValueAfter(LineCursor& lines, size_t length)
{
    const wxString value = lines.Current().Mid(length);
    lines.Next();
    return value;
}

size_t LabelLength(const char* label)
{
    return wxString(label).length();
}

// The optional tail of the file: picture date, scroll speed and, only behind the scroll speed,
// the font size and the name-correction flag. Anything else ends the reading.
void ReadOptionalTail(LineCursor& lines, AppData& data, const wxString& yes)
{
    wxString value;
    if (!lines.TakeLabelled(PictureDateLabel, value))
        return;
    data.SuperposedPictureDate = value == yes;
    if (!lines.TakeLabelled(ScrollSpeedLabel, value))
        return;
    // The sign is looked for after the blanks that the number reading skips, so that a negative
    // speed never gets through to be written as one.
    const size_t first = value.find_first_not_of(" \t");
    if (first != wxString::npos && value[first] == '-')
        data.ScrollSpeed = DefaultScrollSpeed;
    else if (const auto speed = LeadingNumber(value))
        data.ScrollSpeed = *speed;
    if (lines.TakeLabelled(FontSizeLabel, value)) {
        if (const auto size = LeadingNumber(value))
            data.FontSize = *size;
    }
    if (lines.TakeLabelled(NameCorrectionLabel, value))
        data.GlobalNameCorrectionEnabled = value == yes;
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
    lines.push_back(LastFolderLabel + (HoldsControlCharacter(lastFolder) ? wxString() : lastFolder));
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
        if (HoldsControlCharacter(*value))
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
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        derived.SettingsFileBlocked = true;
        ShowMessage("Only one copy of Vardelo can exist in the system");
        return false;
    }
    return ReadAppDataText(bytes, data, derived);
}

bool ReadAppDataText(const std::string& bytes, AppData& data, AppDataDerived& derived)
{
    const AppData defaults;
    derived.MasterFolder.clear();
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

    LineCursor lines(SplitLines(wxString(bytes.data(), wxConvAuto(), bytes.size())));
    const wxString yes = Translate("Yes");
    wxString value;

    lines.TakeLabelled(VersionLabel, value);
    if (!ReadExactLine(lines, FileVersionLine) || !ReadExactLine(lines, FoldersSection))
        return false;

    const size_t masterLength =
        LabelLength(lines.Current().StartsWith("Master") ? OldMasterLabel : BaseMasterLabel);
    const wxString master = TakeValueAfter(lines, masterLength);
    if (master.empty())
        return false;
    data.BaseMasterFolder = EnsureTrailingSeparator(master);
    derived.MasterFolder = data.BaseMasterFolder;
    derived.CurrentMasterFolder = data.BaseMasterFolder;

    if (lines.TakeLabelled(RemoteMasterLabel, value))
        data.RemoteMasterFolder = value;
    else
        data.RemoteMasterFolder.clear();
    if (!data.RemoteMasterFolder.empty()) {
        derived.RemoteDatabasePath = JoinPath(data.RemoteMasterFolder, "Vardelo5.db");
        derived.StartRemoteCheck = true;
    } else {
        derived.RemoteDatabasePath.clear();
        derived.RemoteReachable = false;
        derived.StartRemoteCheck = false;
    }
    derived.RemoteDatabaseCopyPath = derived.MasterFolder + Translate("Remote") + "Vardelo5.db";

    data.CurrentFolder = TakeValueAfter(lines, LabelLength(LastFolderLabel));
    data.DefaultFileType = TakeValueAfter(lines, LabelLength(FileTypeLabel)).Upper();
    if (data.DefaultFileType.empty())
        data.DefaultFileType = defaults.DefaultFileType;
    data.EmailClientCommand = TakeValueAfter(lines, LabelLength(EmailClientLabel));
    if (!data.EmailClientCommand.empty())
        derived.EmailClientName = EmailClientNameOf(data.EmailClientCommand);

    if (!ReadFlag(lines, GenerateDateWords, data.GenerateDate) ||
        !ReadFlag(lines, AutoRotateWords, data.AutoRotatePictures) ||
        !ReadFlag(lines, KeepOriginalWords, data.KeepOriginalPictures))
        return false;
    if (!data.AutoRotatePictures)
        data.KeepOriginalPictures = false;

    lines.Next();
    if (lines.Current() != SlideShowSection) {
        data.PrefixMode = lines.Current() == "Prefix";
        lines.Next();
    }
    derived.PrefixHint = Translate(data.PrefixMode ? "Prefix" : "Postfix");

    if (!ReadExactLine(lines, SlideShowSection) || !ReadFlag(lines, ShowDateWords, data.ShowDate) ||
        !ReadFlag(lines, ShowFolderWords, data.ShowFolder))
        return false;

    const auto interval = LeadingNumber(lines.Current());
    lines.Next();
    data.SlideInterval = interval && *interval >= 1000 && *interval <= 7000 ? *interval
                                                                            : DefaultSlideInterval;

    if (!lines.TakeLabelled(JpgEditorLabel, data.JpgEditor)) {
        data.JpgEditor.clear();
        lines.Next();
    }
    derived.ShowEditorButton = !data.JpgEditor.empty();
    if (derived.ShowEditorButton)
        derived.JpgEditorName = EditorNameOf(data.JpgEditor);
    if (!lines.TakeLabelled(RawEditorLabel, data.RawEditor)) {
        data.RawEditor.clear();
        lines.Next();
    }
    if (!data.RawEditor.empty())
        derived.RawEditorName = EditorNameOf(data.RawEditor);
    if (!lines.TakeLabelled(RawTypeLabel, data.RawType)) {
        data.RawType.clear();
        lines.Next();
    }

    if (lines.TakeLabelled(SuperposeCaptionLabel, value))
        data.SuperposeCaption = value == yes;
    if (lines.TakeLabelled(CaptionColorLabel, value)) {
        wxColour colour;
        if (colour.Set(value))
            data.SuperposedCaptionColor = colour;
    }
    if (lines.TakeLabelled(CaptionFontSizeLabel, value)) {
        if (const auto size = LeadingNumber(value))
            data.SuperposedCaptionFontSize = *size;
    }
    ReadOptionalTail(lines, data, yes);
    return true;
}
