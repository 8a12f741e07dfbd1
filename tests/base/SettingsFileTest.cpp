/*
 * Pins down the text format of the settings file from both sides: what the writer puts out for an
 * AppData, and what the reader makes of whole, damaged, hand-edited and older files. Most tests
 * take the lines of SampleLines, change some by index, join them and pass the text through
 * ReadText, which starts from OtherSettings so that a value left unread can be told from one that
 * was read. Further tests cover translated words, refused values, blocked or unreadable files and
 * the saving into the data folder. The helpers depend on each other: sample settings, sample lines
 * and the comparison must change together.
 */
#include "base/SaveAppDataThread.h"
#include "base/SettingsFile.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The file the writer makes for these settings, line by line.
AppData SampleSettings()
{
    AppData data;
    data.BaseMasterFolder = "/photos/";
    // A remote folder that is not empty makes the reader derive a remote database path and ask for
    // a remote check.
    data.RemoteMasterFolder = "/net/share/photos/";
    data.CurrentFolder = "/photos/2010s/2012/2012 07 14 Lake/";
    data.DefaultFileType = "JPG";
    data.EmailClientCommand = "/usr/bin/thunderbird";
    data.GenerateDate = true;
    data.AutoRotatePictures = true;
    // Survives a reading only together with AutoRotatePictures, because the reader drops it when
    // rotation is off.
    data.KeepOriginalPictures = true;
    // False is written as the keyword "Postfix"; likewise ShowDate false becomes "HideDate".
    data.PrefixMode = false;
    data.ShowDate = false;
    data.ShowFolder = true;
    // Must lie in the range the reader accepts, otherwise it would come back as 3000 and the round
    // trip would fail.
    data.SlideInterval = 4500;
    // The dot in the program name matters: the derived display name is cut at it.
    data.JpgEditor = "/usr/bin/gimp-2.10";
    data.RawEditor = "/opt/darktable/bin/darktable";
    data.RawType = "CR2";
    data.SuperposeCaption = true;
    data.SuperposedCaptionColor = wxColour(255, 0, 0);
    data.SuperposedCaptionFontSize = 22;
    data.SuperposedPictureDate = true;
    data.ScrollSpeed = 14;
    data.FontSize = 12;
    data.GlobalNameCorrectionEnabled = true;
    return data;
}

// The tests address these lines by index, counted from 0: 3 is the master folder, 16 the slide
// interval, 21 the caption colour, 26 the name correction. A line added or removed here shifts the
// indexes after it in the tests below.
std::vector<std::string> SampleLines()
{
    return {
        "Vardelo version: 5.0101",
        "File version: 3.00",
        "[Default Folders]",
        "Base Master folder: /photos/",
        "Remote Master folder: /net/share/photos/",
        "Last Opened Folder: /photos/2010s/2012/2012 07 14 Lake/",
        "Default File Type: JPG",
        "Email client: /usr/bin/thunderbird",
        "GenerateDate",
        "AutoRotatePictures",
        "KeepOriginalPictures",
        "[Captions]",
        "Postfix",
        "[Slide Show Style]",
        "HideDate",
        "ShowFolder",
        "4500",
        "JPG Picture editing application: /usr/bin/gimp-2.10",
        "RAW Picture editing application: /opt/darktable/bin/darktable",
        "RAW Type: CR2",
        "Superpose Caption: Yes",
        "Superposed Caption Color: rgb(255, 0, 0, 255)",
        "Superposed Caption Font Size: 22",
        "Superposed Picture date: Yes",
        "Scroll speed: 14",
        "FontSize: 12",
        "Global name correction: Yes",
        "[End of Application data]",
    };
}

// Puts the line end between lines but not after the last one, since the writer's text stops right
// after the end marker.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\n")
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // Written as i + 1 < size rather than i < size - 1, which would wrap around for an empty
        // list.
        if (i + 1 < lines.size())
            text += end;
    }
    return text;
}

// Settings that differ from SampleSettings in every member the file holds.
AppData OtherSettings()
{
    AppData data;
    data.BaseMasterFolder = "/srv/old/";
    data.RemoteMasterFolder = "/x/";
    data.CurrentFolder = "/srv/old/x/";
    data.DefaultFileType = "PNG";
    data.EmailClientCommand = "mutt";
    data.GenerateDate = false;
    data.AutoRotatePictures = false;
    data.KeepOriginalPictures = false;
    data.PrefixMode = true;
    data.ShowDate = true;
    data.ShowFolder = false;
    // The lowest interval the reader takes as it stands; 999 would turn into 3000.
    data.SlideInterval = 1000;
    data.JpgEditor = "a";
    data.RawEditor = "b";
    data.RawType = "NEF";
    data.SuperposeCaption = false;
    data.SuperposedCaptionColor = wxColour(1, 2, 3);
    data.SuperposedCaptionFontSize = 40;
    data.SuperposedPictureDate = false;
    data.ScrollSpeed = 3;
    data.FontSize = 9;
    data.GlobalNameCorrectionEnabled = false;
    return data;
}

// Compares member by member with EXPECT, so that one run reports each difference instead of
// stopping at the first. A member added to AppData has to be added here too, or the round-trip
// tests will not notice its loss.
void ExpectSameSettings(const AppData& a, const AppData& b)
{
    EXPECT_EQ(a.BaseMasterFolder, b.BaseMasterFolder);
    EXPECT_EQ(a.RemoteMasterFolder, b.RemoteMasterFolder);
    EXPECT_EQ(a.CurrentFolder, b.CurrentFolder);
    EXPECT_EQ(a.DefaultFileType, b.DefaultFileType);
    EXPECT_EQ(a.EmailClientCommand, b.EmailClientCommand);
    EXPECT_EQ(a.GenerateDate, b.GenerateDate);
    EXPECT_EQ(a.AutoRotatePictures, b.AutoRotatePictures);
    EXPECT_EQ(a.KeepOriginalPictures, b.KeepOriginalPictures);
    EXPECT_EQ(a.PrefixMode, b.PrefixMode);
    EXPECT_EQ(a.ShowDate, b.ShowDate);
    EXPECT_EQ(a.ShowFolder, b.ShowFolder);
    EXPECT_EQ(a.SlideInterval, b.SlideInterval);
    EXPECT_EQ(a.JpgEditor, b.JpgEditor);
    EXPECT_EQ(a.RawEditor, b.RawEditor);
    EXPECT_EQ(a.RawType, b.RawType);
    EXPECT_EQ(a.SuperposeCaption, b.SuperposeCaption);
    EXPECT_EQ(a.SuperposedCaptionColor, b.SuperposedCaptionColor);
    EXPECT_EQ(a.SuperposedCaptionFontSize, b.SuperposedCaptionFontSize);
    EXPECT_EQ(a.SuperposedPictureDate, b.SuperposedPictureDate);
    EXPECT_EQ(a.ScrollSpeed, b.ScrollSpeed);
    EXPECT_EQ(a.FontSize, b.FontSize);
    EXPECT_EQ(a.GlobalNameCorrectionEnabled, b.GlobalNameCorrectionEnabled);
}

// Result of one reading. When ok is false, data still holds the values that were read, and
// derived.UnreadValues names the missing ones.
struct ReadOutcome {
    bool ok;
    AppData data;
    AppDataDerived derived;
};

// Puts the text into a file in a temporary folder and reads it back. The reader changes the
// settings it is given in place, so start decides what an unread member looks like afterwards.
ReadOutcome ReadText(const std::string& text, AppData start = OtherSettings())
{
    TempDir dir;
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(WriteTextFile(dir / "Vardelo5.ini", text));
    ReadOutcome out{false, start, {}};
    out.ok = ReadAppData(dir / "Vardelo5.ini", out.data, out.derived);
    return out;
}

// A message catalogue built in memory, in the .mo layout, so that a test can run in another
// language.
class MemoryCatalogueLoader : public wxTranslationsLoader {
public:
    // Takes the pairs of original and translated text; the header entry is put in front of them
    // here, so callers leave it out.
    explicit MemoryCatalogueLoader(std::vector<std::pair<std::string, std::string>> entries)
        : entries_(std::move(entries))
    {
        // In the .mo layout the entry with the empty original is the header. It stands first, and
        // its charset says how the translated bytes are to be decoded.
        entries_.insert(entries_.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    }
    // The language argument is ignored: whichever language is asked for, the same entries are
    // returned.
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        // The buffer below borrows these bytes without copying them, so they must stay in a named
        // local until CreateFromData has returned.
        std::string data = MoFile();
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(data.data(), data.size()),
                                            domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        wxArrayString languages;
        // Has to agree with the language that FrenchTranslations sets.
        languages.Add("fr");
        return languages;
    }

private:
    // Builds the file image as a 28-byte header, a table of length and offset pairs for the
    // originals, a second such table for the translations, and then the strings. MoFile counts the
    // header entry too: with 5 entries the tables start at 28 and 68 and the strings at 108.
    std::string MoFile() const
    {
        const uint32_t n = uint32_t(entries_.size());
        // Seven header fields of 4 bytes make 28; a table entry is two such fields, hence 8 * n.
        const uint32_t originals = 28, translations = originals + 8 * n;
        uint32_t strings = translations + 8 * n;
        std::string out;
        // Writes the number in the machine's own byte order. The magic number goes out the same
        // way, which lets a reader recognise that order.
        auto put = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        // The header fields follow in fixed order: magic number, format revision, entry count, the
        // two table offsets, then size and offset of the hash table.
        put(0x950412de);
        put(0);
        put(n);
        put(originals);
        put(translations);
        // Size 0 means there is no hash table, so the offset after it just points to where the
        // strings begin.
        put(0);
        put(strings);
        std::string pool;
        std::vector<uint32_t> table;
        // Two passes, originals first, so that the pairs in table come out as the two tables one
        // after the other.
        for (int side = 0; side < 2; ++side)
            for (const auto& [original, translation] : entries_) {
                const std::string& text = side == 0 ? original : translation;
                // The length leaves out the closing zero byte, although that byte is stored.
                table.push_back(uint32_t(text.size()));
                // Offsets count from the start of the file, and must be taken before the text is
                // appended. With 5 entries the empty header original lies at 108, its zero byte
                // fills that place, and "Yes" starts at 109.
                table.push_back(strings + uint32_t(pool.size()));
                pool += text;
                pool += '\0';
            }
        for (uint32_t v : table)
            put(v);
        return out + pool;
    }

    // The header entry is at index 0, followed by the caller's pairs in the order given.
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Runs the program in French while it lives.
class FrenchTranslations {
public:
    // The order matters: loader and language must be in place before AddCatalog, which loads the
    // catalogue through them.
    FrenchTranslations()
    {
        // Not deleted here: wxTranslations::Set takes ownership of this object, as SetLoader does
        // of the loader.
        auto* translations = new wxTranslations;
        translations->SetLoader(new MemoryCatalogueLoader({{"Yes", "Oui"},
                                                            {"No", "Non"},
                                                            {"Remote", "Distant"},
                                                            {"Postfix", "Suffixe"}}));
        translations->SetLanguage("fr");
        translations->AddCatalog("vardelo");
        wxTranslations::Set(translations);
    }
    // Setting a null pointer deletes the French object, and texts are in their original English
    // again. Translations that were installed before are not brought back.
    ~FrenchTranslations() { wxTranslations::Set(nullptr); }
};

} // namespace

TEST(SettingsFile, YesAndNoAreTheWordsOfTheLanguageInUse)
{
    TempDir dir;
    const wxString path = dir / "Vardelo5.ini";
    {
        FrenchTranslations french;
        ASSERT_EQ(Translate("Yes"), "Oui");
        ASSERT_TRUE(WriteAppDataFile(path, SampleSettings()));
        std::vector<std::string> lines = SampleLines();
        lines[20] = "Superpose Caption: Oui";
        lines[23] = "Superposed Picture date: Oui";
        lines[26] = "Global name correction: Oui";
        EXPECT_EQ(ReadWholeFile(path), Join(lines));
        // Still inside the French scope, so "Oui" is compared with the translation of "Yes" and
        // counts as true.
        AppData data = OtherSettings();
        AppDataDerived derived;
        ASSERT_TRUE(ReadAppData(path, data, derived));
        ExpectSameSettings(data, SampleSettings());
        // Unlike the file's keyword, the hint is translated, and so is the first part of the
        // copy's file name: "Remote" gives DistantVardelo5.db.
        EXPECT_EQ(derived.PrefixHint, "Suffixe");
        EXPECT_EQ(derived.RemoteDatabaseCopyPath, "/photos/DistantVardelo5.db");
    }
    // Read in English, the French words are all No.
    AppData data = SampleSettings();
    // The French object is gone by now, and "Oui" is compared with "Yes". The settings start out
    // true, so a false below can only come from the reading.
    AppDataDerived derived;
    ASSERT_TRUE(ReadAppData(path, data, derived));
    EXPECT_FALSE(data.SuperposeCaption);
    EXPECT_FALSE(data.SuperposedPictureDate);
    EXPECT_FALSE(data.GlobalNameCorrectionEnabled);
}

TEST(SettingsFile, WriterMatchesGoldenFile)
{
    // A byte-for-byte comparison, which also settles that no line end follows the end marker.
    EXPECT_EQ(AppDataFileText(SampleSettings()), Join(SampleLines()));
}

TEST(SettingsFile, WrittenFileReadsBackEveryMember)
{
    TempDir dir;
    const AppData written = SampleSettings();
    ASSERT_TRUE(WriteAppDataFile(dir / "Vardelo5.ini", written));
    EXPECT_EQ(ReadWholeFile(dir / "Vardelo5.ini"), Join(SampleLines()));
    struct stat st {};
    ASSERT_EQ(stat((dir / "Vardelo5.ini").fn_str(), &st), 0);
    // The settings file may be read and written by its owner alone. The mask removes the file type
    // bits from the mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Starts from values that differ throughout, so that a member the reader passes over fails the
    // comparison.
    AppData read = OtherSettings();
    AppDataDerived derived;
    ASSERT_TRUE(ReadAppData(dir / "Vardelo5.ini", read, derived));
    ExpectSameSettings(read, written);
    // The derived values are worked out during the reading and are not lines of the file
    // themselves.
    EXPECT_EQ(derived.MasterFolder, "/photos/");
    EXPECT_EQ(derived.CurrentMasterFolder, "/photos/");
    EXPECT_EQ(derived.RemoteDatabasePath, "/net/share/photos/Vardelo5.db");
    EXPECT_TRUE(derived.StartRemoteCheck);
    // The local copy belongs in the base master folder, not next to the remote database.
    EXPECT_EQ(derived.RemoteDatabaseCopyPath, "/photos/RemoteVardelo5.db");
    // The mail program's name is the last part of its path with a capital first letter; the
    // editors' names below keep their case.
    EXPECT_EQ(derived.EmailClientName, "Thunderbird");
    // The name is cut at its last dot, as if an extension followed: "gimp-2.10" gives "gimp-2".
    EXPECT_EQ(derived.JpgEditorName, "gimp-2");
    EXPECT_TRUE(derived.ShowEditorButton);
    EXPECT_EQ(derived.RawEditorName, "darktable");
    EXPECT_EQ(derived.PrefixHint, "Postfix");
    EXPECT_FALSE(derived.SettingsFileBlocked);

    // And the other way round, so that every value is seen changing in both directions.
    AppData second = OtherSettings();
    second.AutoRotatePictures = true;
    second.KeepOriginalPictures = true;
    ASSERT_TRUE(WriteAppDataFile(dir / "Vardelo5.ini", second));
    // Now the starting point is the sample, the reverse of the first reading.
    AppData readSecond = SampleSettings();
    ASSERT_TRUE(ReadAppData(dir / "Vardelo5.ini", readSecond, derived));
    ExpectSameSettings(readSecond, second);
}

// A type folder is told by what it holds, as the folder views tell it; the user's own folders
// are opened again themselves, whatever their names look like.
TEST(SettingsFile, LastOpenedFolderNeverNamesASubFolder)
{
    TempDir dir;
    const wxString lake = dir / "2010s/2012/2012 Lake/";
    // Folder and file are paired so that the content decides: "NEF" holding a .NEF file is a type
    // folder, while "MOV" holding a .JPG file is the user's own.
    const std::pair<const char*, const char*> held[] = {
        {"NEF", "01  Lake.NEF"}, {"nef", "02  Lake.NEF"},   {"HEIC", "IMG_3.heic"},
        {"M2TS", "00004.M2TS"},  {"best", "05  Lake.JPG"},  {"Fav", "06  Lake.JPG"},
        {"SELECTS", "07  Lake.JPG"}, {"MOV", "08  Lake.JPG"},
    };
    for (const auto& [folder, file] : held) {
        ASSERT_TRUE(MakeFolders(lake + folder));
        ASSERT_TRUE(WriteTextFile(lake + folder + "/" + file, "bytes"));
    }
    // Left empty on purpose: "Original" is recognised by its name without any content. "Email" is
    // not even created, and the writer still names its parent.
    ASSERT_TRUE(MakeFolders(lake + "Original"));
    struct Case {
        wxString current;
        wxString written;
    } cases[] = {
        {lake + "NEF/", lake},
        {lake + "nef/", lake},
        {lake + "HEIC/", lake},
        {lake + "M2TS/", lake},
        {lake + "Original/", lake},
        {lake + "Email/", lake},
        {lake, lake},
        // The user's own folders are no type folders, nor a folder of another type's files.
        {lake + "best/", lake + "best/"},
        {lake + "Fav/", lake + "Fav/"},
        {lake + "SELECTS/", lake + "SELECTS/"},
        {lake + "MOV/", lake + "MOV/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        AppData data = SampleSettings();
        data.CurrentFolder = c.current;
        std::vector<std::string> lines = SampleLines();
        lines[5] = std::string("Last Opened Folder: ") + c.written.utf8_string();
        EXPECT_EQ(AppDataFileText(data), Join(lines)) << c.current;
    }
}

TEST(SettingsFile, CaptionColourKeepsFourComponents)
{
    // An opaque colour is written as "rgb(" with a fourth component of 255, a translucent one as
    // "rgba(" with a fraction: 128 / 255 is 0.502, and 0.502 * 255 is 128.01, which reads back as
    // 128.
    struct Case {
        wxColour colour;
        const char* line;
    } cases[] = {
        {wxColour(255, 0, 0), "Superposed Caption Color: rgb(255, 0, 0, 255)"},
        {wxColour(10, 20, 30, 128), "Superposed Caption Color: rgba(10, 20, 30, 0.502)"},
    };
    for (const auto& c : cases) {
        AppData data = SampleSettings();
        data.SuperposedCaptionColor = c.colour;
        std::vector<std::string> lines = SampleLines();
        lines[21] = c.line;
        const std::string text = Join(lines);
        EXPECT_EQ(AppDataFileText(data), text);
        const ReadOutcome read = ReadText(text);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.data.SuperposedCaptionColor, c.colour) << c.line;
    }
    // A colour that cannot be understood does not fail the reading; the member keeps the value it
    // had.
    std::vector<std::string> lines = SampleLines();
    lines[21] = "Superposed Caption Color: not a colour";
    const ReadOutcome read = ReadText(Join(lines));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.data.SuperposedCaptionColor, OtherSettings().SuperposedCaptionColor);
}

TEST(SettingsFile, MismatchedMandatoryLineFailsTheReading)
{
    // Headings and keywords are compared with their case and blanks, so "File version:3.00" fails
    // for one missing blank. A keyword cut short, such as "AutoRotate", fails as well, and so does
    // a master folder line without a folder.
    struct Case {
        size_t line; // index into SampleLines
        const char* text;
    } cases[] = {
        {1, "File version: 3.01"},
        {1, "File version:3.00"},
        {2, "[Default folders]"},
        {3, "Base Master folder: "},
        {8, "generatedate"},
        {9, "AutoRotate"},
        {10, "KeepOriginal"},
        {13, "[Slide show style]"},
        {14, "Date"},
        {15, "HIDEFOLDER"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that one bad line at a time is tested.
        std::vector<std::string> lines = SampleLines();
        lines[c.line] = c.text;
        EXPECT_FALSE(ReadText(Join(lines)).ok) << c.text;
    }
}

TEST(SettingsFile, ReadingStopsWhereTheFileDoesNotMatch)
{
    // Cut off after the e-mail line: line 9 reads as empty and fails; what came before stays.
    std::vector<std::string> lines = SampleLines();
    lines.resize(8);
    const ReadOutcome read = ReadText(Join(lines));
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.data.BaseMasterFolder, "/photos/");
    EXPECT_EQ(read.data.EmailClientCommand, "/usr/bin/thunderbird");
    // Derived from the master folder as soon as that was read, even though the reading as a whole
    // fails.
    EXPECT_EQ(read.derived.MasterFolder, "/photos/");
    // Members the file does not give are left as they were, and named.
    EXPECT_EQ(read.data.RawType, OtherSettings().RawType);
    // The order is that of the lines in the file, and the comparison depends on it. Values whose
    // line is optional in a whole file, such as CaptionMode, are listed too once the text breaks
    // off before them.
    const std::vector<SettingsValue> unread = {
        SettingsValue::GenerateDate,     SettingsValue::AutoRotate,
        SettingsValue::KeepOriginals,    SettingsValue::CaptionMode,
        SettingsValue::ShowDate,         SettingsValue::ShowFolder,
        SettingsValue::SlideInterval,    SettingsValue::JpgEditor,
        SettingsValue::RawEditor,        SettingsValue::RawType,
        SettingsValue::SuperposeCaption, SettingsValue::CaptionColour,
        SettingsValue::CaptionFontSize,  SettingsValue::PictureDate,
        SettingsValue::ScrollSpeed,      SettingsValue::FontSize,
        SettingsValue::NameCorrection};
    EXPECT_EQ(read.derived.UnreadValues, unread);

    // A missing third line fails too.
    EXPECT_FALSE(ReadText(Join({"Vardelo version: 5.0101", "File version: 3.00"})).ok);
    EXPECT_FALSE(ReadText("").ok);
}

TEST(SettingsFile, FilesOfEarlierVersions)
{
    // No remote folder line, no caption-mode line, "Master folder: " without a trailing
    // separator, and the file ends after the caption font size.
    std::vector<std::string> lines = SampleLines();
    // The old label without the word "Base" is accepted, and the missing separator is added:
    // "/photos" is read as "/photos/".
    lines[3] = "Master folder: /photos";
    // Lines are removed from the back to the front, so the indexes 12 and 4 used next still mean
    // the caption mode and the remote folder. The end marker is spared.
    lines.erase(lines.begin() + 23, lines.end() - 1);
    lines.erase(lines.begin() + 12);
    lines.erase(lines.begin() + 4);
    AppData start = OtherSettings();
    // Chosen because the missing caption-mode line leaves the member as it was; the hint below
    // must then follow the kept value.
    start.PrefixMode = false;
    // Starts as true so that the reset to false can be seen.
    start.SuperposedPictureDate = true;
    const ReadOutcome read = ReadText(Join(lines), start);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.data.BaseMasterFolder, "/photos/");
    // Emptied rather than left at "/x/": without its line, the remote folder counts as not set.
    EXPECT_EQ(read.data.RemoteMasterFolder, "");
    EXPECT_EQ(read.derived.RemoteDatabasePath, "");
    EXPECT_FALSE(read.derived.StartRemoteCheck);
    // The path of the local copy is derived even when there is no remote folder.
    EXPECT_EQ(read.derived.RemoteDatabaseCopyPath, "/photos/RemoteVardelo5.db");
    EXPECT_EQ(read.data.CurrentFolder, "/photos/2010s/2012/2012 07 14 Lake/");
    EXPECT_FALSE(read.data.PrefixMode);
    EXPECT_EQ(read.derived.PrefixHint, "Postfix");
    EXPECT_FALSE(read.data.ShowDate);
    EXPECT_EQ(read.data.SlideInterval, 4500);
    EXPECT_EQ(read.data.SuperposedCaptionFontSize, 22);
    // Reset before reading, not found in the file.
    EXPECT_FALSE(read.data.SuperposedPictureDate);
    // Not in the file: left as they were.
    EXPECT_EQ(read.data.ScrollSpeed, start.ScrollSpeed);
    EXPECT_EQ(read.data.FontSize, start.FontSize);
    EXPECT_EQ(read.data.GlobalNameCorrectionEnabled, start.GlobalNameCorrectionEnabled);
}

TEST(SettingsFile, AnyLineEndAndAByteOrderMark)
{
    const std::vector<std::string> lines = SampleLines();
    // Covers CR LF, a lone CR, and the UTF-8 byte order mark, which must not become part of the
    // first line. The last text also ends in a line end, unlike what the writer makes.
    const std::string texts[] = {
        Join(lines, "\r\n"),
        Join(lines, "\r"),
        "\xEF\xBB\xBF" + Join(lines),
        "\xEF\xBB\xBF" + Join(lines, "\r\n") + "\r\n",
    };
    for (const auto& text : texts) {
        const ReadOutcome read = ReadText(text);
        ASSERT_TRUE(read.ok);
        ExpectSameSettings(read.data, SampleSettings());
    }
}

TEST(SettingsFile, ValuesOutOfRangeAndOptionalLines)
{
    struct Case {
        size_t line;
        const char* text;
        // Below 1000, too large or no number gives 3000, not the nearest limit: 999 becomes 3000,
        // whereas 1000 and 7000 are taken as they are.
        int32_t slideInterval;
        // A minus sign gives 10 whatever number follows, so even "-0" becomes 10 while "0" stays
        // 0. Blanks and tabs before the number are skipped.
        int32_t scrollSpeed;
        // An empty type gives "JPG", and other types are put in capitals. The reading starts from
        // "PNG", so "JPG" is not a leftover.
        const char* fileType;
    } cases[] = {
        {16, "500", 3000, 14, "JPG"},
        {16, "9000", 3000, 14, "JPG"},
        {16, "abc", 3000, 14, "JPG"},
        {16, "7000", 7000, 14, "JPG"},
        {16, "1000", 1000, 14, "JPG"},
        {16, "999", 3000, 14, "JPG"},
        {16, "99999999999999", 3000, 14, "JPG"},
        {24, "Scroll speed: -5", 4500, 10, "JPG"},
        {24, "Scroll speed: 0", 4500, 0, "JPG"},
        {24, "Scroll speed:  -5", 4500, 10, "JPG"},
        {24, "Scroll speed: \t-0", 4500, 10, "JPG"},
        {24, "Scroll speed:  12", 4500, 12, "JPG"},
        {6, "Default File Type: ", 4500, 14, "JPG"},
        {6, "Default File Type: tif", 4500, 14, "TIF"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = SampleLines();
        lines[c.line] = c.text;
        const ReadOutcome read = ReadText(Join(lines));
        ASSERT_TRUE(read.ok) << c.text;
        EXPECT_EQ(read.data.SlideInterval, c.slideInterval) << c.text;
        EXPECT_EQ(read.data.ScrollSpeed, c.scrollSpeed) << c.text;
        EXPECT_EQ(read.data.DefaultFileType, c.fileType) << c.text;
    }
}

TEST(SettingsFile, WhatTheReaderAcceptsReadsBackTheSameWrittenAgain)
{
    // No expected values are listed, since the test is about stability: what the first reading
    // makes of an odd line must survive being written and read again. For instance, -2147483649 is
    // one below the smallest signed 32-bit number.
    struct Case {
        size_t line;
        const char* text;
    } cases[] = {
        {24, "Scroll speed:  -5"},
        {24, "Scroll speed: +7x"},
        {24, "Scroll speed: 99999999999"},
        {25, "FontSize:  -3"},
        {22, "Superposed Caption Font Size: -2147483649"},
        {21, "Superposed Caption Color: rgba(10, 20, 30, 0.5)"},
        {21, "Superposed Caption Color: #0a141e"},
        {16, " 2000 ms"},
        {3, "Master folder: /old"},
        {5, "Last Opened Folder: /photos/2010s/x/Email/"},
        {6, "Default File Type: ß"},
        {12, "prefix"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = SampleLines();
        lines[c.line] = c.text;
        const ReadOutcome first = ReadText(Join(lines));
        ASSERT_TRUE(first.ok) << c.text;
        const std::string written = AppDataFileText(first.data);
        // Starts from default settings rather than from OtherSettings, so that a value missing
        // from the written text would differ from the first reading.
        const ReadOutcome second = ReadText(written, AppData());
        ASSERT_TRUE(second.ok) << c.text;
        SCOPED_TRACE(c.text);
        AppData expected = first.data;
        // The writer names the event folder rather than its "Email" sub-folder.
        if (c.line == 5)
            expected.CurrentFolder = "/photos/2010s/x/";
        ExpectSameSettings(second.data, expected);
        // Writing a second time must give the same text, so repeated saves do not make the file
        // drift.
        EXPECT_EQ(AppDataFileText(second.data), written);
    }
}

TEST(SettingsFile, AValueWithAControlCharacterIsNeverWritten)
{
    TempDir dir;
    const wxString path = dir / "Vardelo5.ini";
    ASSERT_TRUE(WriteAppDataFile(path, SampleSettings()));
    const std::string before = ReadWholeFile(path);
    // Each entry spoils one text member. The last one passes a length of 4 because the string
    // would otherwise end at its zero byte. CurrentFolder is not among them, as it is handled
    // differently.
    const std::function<void(AppData&)> spoil[] = {
        [](AppData& d) { d.BaseMasterFolder = "/photos/new\nline/"; },
        [](AppData& d) { d.RemoteMasterFolder = "/net/\r/"; },
        [](AppData& d) { d.EmailClientCommand = "\"/opt/mail\nx\""; },
        [](AppData& d) { d.JpgEditor = "/usr/bin/gimp\x01"; },
        [](AppData& d) { d.RawEditor = "/usr/bin/raw\t"; },
        [](AppData& d) { d.RawType = "CR\x7f"; },
        [](AppData& d) { d.DefaultFileType = wxString("JP\0G", 4); },
    };
    for (const auto& change : spoil) {
        AppData data = SampleSettings();
        change(data);
        // The refusal must come before the existing file is touched, as the next check compares
        // its bytes.
        EXPECT_FALSE(WriteAppDataFile(path, data));
        EXPECT_EQ(ReadWholeFile(path), before);
        const ReadOutcome read = ReadText(ReadWholeFile(path));
        ASSERT_TRUE(read.ok);
        ExpectSameSettings(read.data, SampleSettings());
    }
    // A C1 character, which a line read as Latin-1 may hold, is kept: no line ends at it.
    AppData c1 = SampleSettings();
    // The two bytes are the UTF-8 form of U+0085.
    c1.RawType = wxString::FromUTF8("CR\xc2\x85");
    ASSERT_TRUE(WriteAppDataFile(path, c1));
    const ReadOutcome read = ReadText(ReadWholeFile(path));
    ASSERT_TRUE(read.ok);
    ExpectSameSettings(read.data, c1);
    // Where a value enters the settings, it is refused all the same.
    EXPECT_TRUE(HoldsControlCharacter(c1.RawType));
    EXPECT_TRUE(HoldsControlCharacter("a\nb"));
    // Accented letters, the blank and the tilde, which comes just before the control character
    // 0x7f, are allowed.
    EXPECT_FALSE(HoldsControlCharacter(wxString::FromUTF8("/photos/été ~ 2013")));
}

TEST(SettingsFile, ALastFolderWithALineBreakIsLeftOutAndTheRestWritten)
{
    TempDir dir;
    const wxString path = dir / "Vardelo5.ini";
    AppData data = SampleSettings();
    data.CurrentFolder = "/photos/2010s/2012/two\nlines/";
    ASSERT_TRUE(WriteAppDataFile(path, data));
    const ReadOutcome read = ReadText(ReadWholeFile(path));
    ASSERT_TRUE(read.ok);
    // The folder is expected to read back as empty. In the other paths a line break stops the
    // whole file from being written; losing the last opened folder costs less than losing the
    // save.
    data.CurrentFolder.clear();
    ExpectSameSettings(read.data, data);
}

TEST(SettingsFile, KeepingOriginalsNeedsAutoRotation)
{
    std::vector<std::string> lines = SampleLines();
    // The line after it still says "KeepOriginalPictures", so the false expected for that member
    // comes from rotation being off.
    lines[9] = "DoNotAutoRotatePictures";
    const ReadOutcome read = ReadText(Join(lines));
    ASSERT_TRUE(read.ok);
    EXPECT_FALSE(read.data.AutoRotatePictures);
    EXPECT_FALSE(read.data.KeepOriginalPictures);
}

TEST(SettingsFile, EditorLinesWithoutLabelAreUsedUp)
{
    std::vector<std::string> lines = SampleLines();
    // A missing label empties the editor instead of keeping the earlier "a", and the lines after
    // it are still matched to their own values.
    lines[17] = "something else";
    lines[19] = "";
    const ReadOutcome read = ReadText(Join(lines));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.data.JpgEditor, "");
    // The button depends on the JPG editor: it is hidden here although a RAW editor is set.
    EXPECT_FALSE(read.derived.ShowEditorButton);
    EXPECT_EQ(read.data.RawEditor, "/opt/darktable/bin/darktable");
    EXPECT_EQ(read.data.RawType, "");
    EXPECT_TRUE(read.data.SuperposeCaption);
}

TEST(SettingsFile, TailIsReadOnlyInItsOrder)
{
    // Without the scroll speed the font size and the name-correction flag are not read.
    std::vector<std::string> lines = SampleLines();
    // Removes the scroll speed. The picture date stands before it and is still read; what follows
    // keeps its starting value.
    lines.erase(lines.begin() + 24);
    ReadOutcome read = ReadText(Join(lines));
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.data.SuperposedPictureDate);
    EXPECT_EQ(read.data.ScrollSpeed, OtherSettings().ScrollSpeed);
    EXPECT_EQ(read.data.FontSize, OtherSettings().FontSize);
    EXPECT_FALSE(read.data.GlobalNameCorrectionEnabled);

    // Yes/No compare exactly, blanks at the line's end aside: "yes" is No.
    lines = SampleLines();
    // The sample settings are the starting point here, with all three flags true, so each false
    // below comes from the line itself.
    lines[20] = "Superpose Caption: yes";
    lines[23] = "Superposed Picture date: Yes!";
    lines[26] = "Global name correction: Yes ";
    read = ReadText(Join(lines), SampleSettings());
    ASSERT_TRUE(read.ok);
    EXPECT_FALSE(read.data.SuperposeCaption);
    EXPECT_FALSE(read.data.SuperposedPictureDate);
    EXPECT_TRUE(read.data.GlobalNameCorrectionEnabled);

    // The end marker, or anything else, ends the reading.
    lines = SampleLines();
    // Everything after this marker is ignored, including lines that would otherwise be valid. The
    // picture date ends up false, and the font size keeps its earlier value.
    lines.insert(lines.begin() + 23, "[End of Application data]");
    read = ReadText(Join(lines));
    ASSERT_TRUE(read.ok);
    EXPECT_FALSE(read.data.SuperposedPictureDate);
    EXPECT_EQ(read.data.FontSize, OtherSettings().FontSize);
}

TEST(SettingsFile, UnreadableFileIsBlockedAndNothingIsRead)
{
    MessageRecorder recorder;
    TempDir dir;
    // A folder with the file's name makes opening it as a file fail.
    ASSERT_TRUE(MakeFolders(dir / "Vardelo5.ini"));
    AppData data = OtherSettings();
    AppDataDerived derived;
    // A recognisable value, which would be lost if the reader cleared the derived values before it
    // could open the file.
    derived.MasterFolder = "/kept/";
    EXPECT_FALSE(ReadAppData(dir / "Vardelo5.ini", data, derived));
    // Told as the start tells it.
    if (derived.SettingsFileBlocked)
        ShowTranslatedMessage(SettingsFileBlockedText());
    EXPECT_TRUE(derived.SettingsFileBlocked);
    EXPECT_EQ(derived.MasterFolder, "/kept/");
    ExpectSameSettings(data, OtherSettings());
    // The reader itself only sets the flag; the one message recorded comes from the lines above.
    ASSERT_EQ(recorder.Texts().size(), 1u);
    EXPECT_EQ(recorder.Texts()[0], "Only one copy of Vardelo can exist in the system");
}

TEST(SettingsFile, WorkerWritesTheDataFolderFile)
{
    TempDir dir;
    // Sends the data folder to the temporary one. The variable holds for the whole process, so it
    // is unset at the end to keep it from other tests.
    wxSetEnv("VARDELO_DATA_DIR", dir.Path());
    EXPECT_EQ(SettingsFileInDataFolder(), dir / "Vardelo5.ini");
    ASSERT_TRUE(WriteTextFile(dir / "Vardelo5.ini", "old settings"));
    EXPECT_TRUE(SaveAppData(SampleSettings()));
    EXPECT_EQ(ReadWholeFile(dir / "Vardelo5.ini"), Join(SampleLines()));

    // A write that fails leaves the previous file whole.
    ASSERT_TRUE(MakeFolders(dir / "Vardelo5.ini.tmp~/x"));
    EXPECT_FALSE(SaveAppData(OtherSettings()));
    EXPECT_EQ(ReadWholeFile(dir / "Vardelo5.ini"), Join(SampleLines()));
    wxUnsetEnv("VARDELO_DATA_DIR");
}

namespace {

// The sample file's lines with a change made to the text between and around them.
std::string Edited(const std::function<std::string(const std::string& line)>& line,
                   const std::string& end)
{
    // Here the line end also follows the last line, in contrast to Join.
    std::string text;
    for (const std::string& sample : SampleLines())
        text += line(sample) + end;
    return text;
}

} // namespace

TEST(SettingsFile, HandEditsCostNoValue)
{
    const auto same = [](const std::string& line) { return line; };
    // The keyword case skips headings, which must match whole, and lines with a colon, where added
    // text would belong to the value. It does change the slide interval: "4500 (edited)" still
    // reads as 4500.
    struct Case {
        const char* what;
        std::string text;
        std::function<void(AppData&)> change; // the values it gives besides the sample's
    } cases[] = {
        {"trailing blanks", Edited([](const std::string& l) { return l + "  \t "; }, "\n"), {}},
        {"CR", Edited(same, "\r"), {}},
        {"CR LF", Edited(same, "\r\n"), {}},
        {"CR CR LF", Edited(same, "\r\r\n"), {}},
        {"LF CR", Edited(same, "\n\r"), {}},
        {"empty lines", "\n\n" + Edited([](const std::string& l) { return l + "\n\n \n"; }, "\n"), {}},
        {"an unknown line everywhere",
         Edited([](const std::string& l) { return "# my note\n" + l + "\nSomething: else"; }, "\n"),
         {}},
        {"anything after a keyword",
         Edited([](const std::string& l) { return l.find(':') == std::string::npos && l[0] != '['
                                                      ? l + " (edited)" : l; }, "\n"),
         {}},
        {"a Latin-1 line",
         Edited([](const std::string& l) { return l == "RAW Type: CR2" ? "RAW Type: CR\xB2" : l; }, "\n"),
         [](AppData& d) { d.RawType = wxString::FromUTF8("CR\xC2\xB2"); }},
        {"a code point beyond U+10FFFF",
         Edited([](const std::string& l) {
             // rfind with position 0 tests whether the line starts with the label. The four bytes
             // would encode U+110000, one past the last code point, so the line is not valid UTF-8
             // and is read as Latin-1, one character per byte.
             return l.rfind("JPG Picture", 0) == 0 ? "JPG Picture editing application: /opt/\xF4\x90\x80\x80" : l;
         }, "\n"),
         [](AppData& d) { d.JpgEditor = wxString("/opt/\xF4\x90\x80\x80", wxConvISO8859_1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppData expected = SampleSettings();
        // An empty function means that the edit leaves the sample's values unchanged, and calling
        // it would throw.
        if (c.change)
            c.change(expected);
        const ReadOutcome first = ReadText(c.text);
        ASSERT_TRUE(first.ok);
        ExpectSameSettings(first.data, expected);
        // The Latin-1 reading can yield characters from 0x80 to 0x9F, which the writer must still
        // accept.
        ASSERT_TRUE(CanWriteAppData(first.data));
        const std::string written = AppDataFileText(first.data);
        const ReadOutcome second = ReadText(written, AppData());
        ASSERT_TRUE(second.ok);
        ExpectSameSettings(second.data, expected);
        EXPECT_EQ(AppDataFileText(second.data), written);
    }
}

TEST(SettingsFile, EachLineIsDecodedOnItsOwn)
{
    std::vector<std::string> lines = SampleLines();
    // Valid UTF-8 here and a lone 0xB2 byte further down. If the whole file were decoded as
    // Latin-1 because of that byte, the é would turn into two characters.
    lines[3] = "Base Master folder: /photos/caf\xC3\xA9/";
    lines[19] = "RAW Type: CR\xB2";
    const ReadOutcome read = ReadText(Join(lines));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.data.BaseMasterFolder, wxString::FromUTF8("/photos/café/"));
    EXPECT_EQ(read.data.RawType, wxString::FromUTF8("CR²"));
    // The writer puts out UTF-8 for both lines, so the single byte B2 comes back as C2 B2.
    const std::string written = AppDataFileText(read.data);
    EXPECT_NE(written.find("Base Master folder: /photos/caf\xC3\xA9/\n"), std::string::npos);
    EXPECT_NE(written.find("RAW Type: CR\xC2\xB2\n"), std::string::npos);
}

TEST(SettingsFile, ACaptionColourReadWritesBackAsTheSameColour)
{
    // Components are rounded and held within 0 to 255: 2.55 gives 3, 300 gives 255 and -4 gives 0.
    // The fourth number of "rgb" is ignored, while that of "rgba" is a fraction, so 0.5 * 255 =
    // 127.5 gives 128.
    struct Case {
        const char* text;
        wxColour colour;
    } cases[] = {
        {"rgba(2.55, 0, 0, 0.502)", wxColour(3, 0, 0, 128)},
        {"rgba(10, 20, 30, 0.5)", wxColour(10, 20, 30, 128)},
        {"RGB(1, 2, 3)", wxColour(1, 2, 3)},
        {"rgb(300, -4, 7.4, 12)", wxColour(255, 0, 7)},
        {"rgba(1, 2, 3, 1)", wxColour(1, 2, 3)},
        {"rgba(1, 2, 3, 0)", wxColour(1, 2, 3, 0)},
        {"#0a141e", wxColour(10, 20, 30)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = SampleLines();
        lines[21] = std::string("Superposed Caption Color: ") + c.text;
        const ReadOutcome first = ReadText(Join(lines));
        ASSERT_TRUE(first.ok) << c.text;
        EXPECT_EQ(first.data.SuperposedCaptionColor, c.colour) << c.text;
        // Read once more from the writer's text, which may spell the colour differently from the
        // line the user typed.
        const ReadOutcome second = ReadText(AppDataFileText(first.data));
        ASSERT_TRUE(second.ok) << c.text;
        EXPECT_EQ(second.data.SuperposedCaptionColor, c.colour) << c.text;
    }
    // A wrong count of components, one that is no number or a missing bracket makes the colour
    // invalid as a whole; no part of it is used.
    for (const char* broken : {"rgba(1, 2, 3)", "rgb(1, x, 3)", "rgb(1, 2, 3", "rgba(1, 2, 3, 4, 5)"}) {
        std::vector<std::string> lines = SampleLines();
        lines[21] = std::string("Superposed Caption Color: ") + broken;
        const ReadOutcome read = ReadText(Join(lines));
        ASSERT_TRUE(read.ok) << broken;
        EXPECT_EQ(read.data.SuperposedCaptionColor, OtherSettings().SuperposedCaptionColor) << broken;
    }
}

TEST(SettingsFile, ALineTooLongToBeAValueIsNeverTakenWhole)
{
    // An unknown line is passed over; a value's line fails the reading, and only that value is
    // left unread.
    std::vector<std::string> lines = SampleLines();
    // 20 MiB without a line end, placed between the remote folder and the last opened folder. The
    // values behind it must still be found.
    lines.insert(lines.begin() + 5, std::string(20 * 1024 * 1024, 'x'));
    ReadOutcome read = ReadText(Join(lines));
    ASSERT_TRUE(read.ok);
    ExpectSameSettings(read.data, SampleSettings());

    lines = SampleLines();
    lines[17] = "JPG Picture editing application: /" + std::string(20 * 1024 * 1024, 'a');
    read = ReadText(Join(lines));
    EXPECT_FALSE(read.ok);
    // The reading fails but goes on, so the RAW editor and the scroll speed behind the long line
    // are still taken from the file.
    EXPECT_EQ(read.derived.UnreadValues, std::vector<SettingsValue>{SettingsValue::JpgEditor});
    EXPECT_EQ(read.data.JpgEditor, OtherSettings().JpgEditor);
    EXPECT_EQ(read.data.RawEditor, SampleSettings().RawEditor);
    EXPECT_EQ(read.data.ScrollSpeed, SampleSettings().ScrollSpeed);
}

TEST(SettingsFile, AFileThatCannotBeReadWholeIsKeptAsideUnderAFreeName)
{
    TempDir dir;
    const wxString path = dir / "Vardelo5.ini";
    for (const char* content : {"first", "second", "third"}) {
        ASSERT_TRUE(WriteTextFile(path, content));
        // Renames the file and returns the new path. The original is gone afterwards, which leaves
        // its name free for a new file.
        const wxString kept = KeepSettingsFileAside(path);
        EXPECT_EQ(ReadWholeFile(kept), content);
        EXPECT_FALSE(wxFileExists(path));
    }
    // The first free name is used, with numbers starting at 2, so files kept earlier are not
    // overwritten.
    EXPECT_EQ(ReadWholeFile(path + ".unreadable"), "first");
    EXPECT_EQ(ReadWholeFile(path + ".unreadable2"), "second");
    EXPECT_EQ(ReadWholeFile(path + ".unreadable3"), "third");
    // Nothing to rename: nothing kept.
    EXPECT_EQ(KeepSettingsFileAside(path), "");

    // Resetting works on one value at a time; RawType is not in the list and keeps the sample's
    // value.
    AppData data = SampleSettings();
    for (const SettingsValue value : {SettingsValue::MasterFolder, SettingsValue::AutoRotate,
                                      SettingsValue::SlideInterval, SettingsValue::CaptionColour})
        ResetSettingsValue(data, value);
    EXPECT_EQ(data.BaseMasterFolder, "");
    EXPECT_TRUE(data.AutoRotatePictures);
    // The same default that the reader uses for an interval out of range.
    EXPECT_EQ(data.SlideInterval, 3000);
    EXPECT_EQ(data.SuperposedCaptionColor, wxColour(255, 0, 0));
    EXPECT_EQ(data.RawType, "CR2");
    EXPECT_EQ(SettingsValueName(SettingsValue::JpgEditor), "the JPG picture editor");
}

// A line left out of a whole file costs its own value (and the values read only behind it) and
// no other: a value that must be there fails the reading; the others become their defaults or
// stay as they were, each by its own rule.
TEST(SettingsFile, EachLineLeftOutCostsOnlyItsOwnValue)
{
    using V = SettingsValue;
    struct Case {
        const char* line;
        // Whether the reading is expected to succeed without this line.
        bool whole;
        std::vector<SettingsValue> kept;      // as they were before the reading
        std::vector<SettingsValue> defaulted; // their defaults
    };
    // The scroll speed opens the rest of the tail: without it, the font size and the name
    // correction are not read either. A missing font size line costs nothing but itself. Without
    // the "AutoRotatePictures" line rotation falls back to its default, which is on, so
    // KeepOriginalPictures is still honoured.
    const Case cases[] = {
        {"Base Master folder: /photos/", false, {V::MasterFolder}, {}},
        {"Remote Master folder: /net/share/photos/", true, {}, {V::RemoteMasterFolder}},
        {"Last Opened Folder: /photos/2010s/2012/2012 07 14 Lake/", true, {}, {V::LastOpenedFolder}},
        {"Default File Type: JPG", true, {}, {V::FileType}},
        {"Email client: /usr/bin/thunderbird", true, {}, {V::EmailClient}},
        {"GenerateDate", false, {}, {V::GenerateDate}},
        {"AutoRotatePictures", false, {}, {V::AutoRotate}},
        {"KeepOriginalPictures", false, {}, {V::KeepOriginals}},
        {"Postfix", true, {V::CaptionMode}, {}},
        {"HideDate", false, {}, {V::ShowDate}},
        {"ShowFolder", false, {}, {V::ShowFolder}},
        {"4500", true, {}, {V::SlideInterval}},
        {"JPG Picture editing application: /usr/bin/gimp-2.10", true, {}, {V::JpgEditor}},
        {"RAW Picture editing application: /opt/darktable/bin/darktable", true, {}, {V::RawEditor}},
        {"RAW Type: CR2", true, {}, {V::RawType}},
        {"Superpose Caption: Yes", true, {V::SuperposeCaption}, {}},
        {"Superposed Caption Color: rgb(255, 0, 0, 255)", true, {V::CaptionColour}, {}},
        {"Superposed Caption Font Size: 22", true, {V::CaptionFontSize}, {}},
        {"Superposed Picture date: Yes", true, {V::ScrollSpeed, V::FontSize, V::NameCorrection},
         {V::PictureDate}},
        {"Scroll speed: 14", true, {V::ScrollSpeed, V::FontSize, V::NameCorrection}, {}},
        {"FontSize: 12", true, {V::FontSize}, {}},
        {"Global name correction: Yes", true, {V::NameCorrection}, {}},
    };
    const AppData sample = SampleSettings();
    const AppData before = OtherSettings();
    const AppData defaults;
    // The test rests on this: were a value equal in both, a value kept could not be told from a
    // value read.
    for (const SettingsValue value : AllSettingsValues())
        ASSERT_FALSE(SameSettingsValue(sample, before, value)) << SettingsValueName(value);
    std::vector<SettingsValue> covered;
    for (const Case& c : cases) {
        std::vector<std::string> lines = SampleLines();
        // Found by its text rather than by index; the assertion catches a row that no longer
        // matches SampleLines.
        const auto dropped = std::find(lines.begin(), lines.end(), std::string(c.line));
        ASSERT_NE(dropped, lines.end()) << c.line;
        lines.erase(dropped);
        AppData read = before;
        AppDataDerived derived;
        // Reads straight from the text, so no file is needed.
        EXPECT_EQ(ReadAppDataText(Join(lines), read, derived), c.whole) << c.line;
        const auto in = [](const std::vector<SettingsValue>& list, SettingsValue value) {
            return std::find(list.begin(), list.end(), value) != list.end();
        };
        for (const SettingsValue value : AllSettingsValues()) {
            // Without "Scroll speed: 14", for example, the scroll speed is expected to be 3 and
            // the font size 9, both from before, while the slide interval is the sample's 4500.
            const AppData& expected = in(c.kept, value)        ? before
                                      : in(c.defaulted, value) ? defaults
                                                               : sample;
            EXPECT_TRUE(SameSettingsValue(read, expected, value))
                << c.line << ": " << SettingsValueName(value);
        }
        if (!c.whole) {
            // In the rows that fail, one of the two lists is empty and the other holds the single
            // value whose line is gone.
            EXPECT_EQ(derived.UnreadValues, c.kept.empty() ? c.defaulted : c.kept) << c.line;
        }
        covered.insert(covered.end(), c.kept.begin(), c.kept.end());
        covered.insert(covered.end(), c.defaulted.begin(), c.defaulted.end());
    }
    // Every value has its line, its name and its default.
    for (const SettingsValue value : AllSettingsValues()) {
        // A value added to the settings without a row in the table above fails here.
        EXPECT_TRUE(std::find(covered.begin(), covered.end(), value) != covered.end())
            << SettingsValueName(value);
        EXPECT_FALSE(SettingsValueName(value).empty());
        AppData reset = sample;
        ResetSettingsValue(reset, value);
        // A reset must give the default for its own value and leave each of the others as in the
        // sample.
        for (const SettingsValue other : AllSettingsValues())
            EXPECT_TRUE(SameSettingsValue(reset, other == value ? defaults : sample, other))
                << SettingsValueName(value) << " / " << SettingsValueName(other);
    }
}

// A value entering the settings: refused with what is told when the file cannot keep it.
TEST(SettingsFile, AValueTheFileCannotKeepIsRefusedWithItsText)
{
    const wxString refused = "A line break or another control character cannot be kept in the "
                             "settings: choose a folder or program whose name holds none";
    // This check is stricter than the writer: the C1 character 0x85 is refused on entry, though
    // the writer keeps one that came from a file.
    struct Case {
        const char* name;
        wxString value;
        bool kept;
    } cases[] = {
        {"plain", "/home/me/Photos/", true},
        {"empty", "", true},
        {"accented", wxString::FromUTF8("/home/m\xc3\xa9/Photos"), true},
        {"line break", "/home/me\nPhotos", false},
        {"tab", "/home/me\tPhotos", false},
        {"C1 control", wxString("/home/me") + wxUniChar(0x85), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        // Filled beforehand, so that an accepted value is seen to clear the text.
        wxString refusal = "stale";
        EXPECT_EQ(CheckSettingsValue(c.value, refusal), c.kept);
        EXPECT_EQ(refusal, c.kept ? wxString() : refused);
        // The text is handed back and not shown; telling the user is left to the caller.
        EXPECT_TRUE(messages.Texts().empty());
    }
}
