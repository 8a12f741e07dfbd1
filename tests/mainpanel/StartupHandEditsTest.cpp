// Start-ups after the user changed files by hand: pictures copied in under odd names, a
// settings file edited.
#include "mainpanel/StartupFixture.h"

#include "platform/DirectoryListing.h"

#include <cstdio>
#include <set>

namespace {

using StartupHandEdits = StartupFixture;

// Goes through stdio with the name's bytes as given, because a lone \xE9 is not valid UTF-8 and
// must reach the disk unconverted. `folder` has to end with a separator, as the paths from
// `EventFolder` do.
bool WriteRawNamed(const wxString& folder, const std::string& rawName)
{
    const std::string path = std::string(folder.fn_str()) + rawName;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fputs("picture", file) >= 0;
    // `fclose` comes first in the condition so that the file is closed even after a failed write;
    // its own result also counts, since buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}

// The folder's files as every listing of the program reads them.
std::set<wxString> FilesOf(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    ListDirectory(folder, entries);
    std::set<wxString> names;
    for (const DirectoryEntry& entry : entries)
        if (!entry.isFolder)
            names.insert(entry.name);
    return names;
}

// `folder` is compared as a whole string with the recorded path, trailing separator included. The
// set makes the result comparable with `FilesOf` whatever the row order; repeated names fall
// together.
std::set<wxString> RowsOf(const wxString& databasePath, const wxString& folder)
{
    wxSQLite3Database db;
    OpenPictureDatabase(db, databasePath);
    wxSQLite3Statement query = db.PrepareStatement(
        "SELECT FileName FROM Files JOIN Folders USING (FolderIndex) WHERE FolderName = ?");
    query.Bind(1, folder);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    std::set<wxString> names;
    while (rows.NextRow())
        names.insert(rows.GetAsString(0));
    return names;
}

} // namespace

// Start 1 records the first folder as found, start 2 meets the names newly copied into the second,
// and starts 3 and 4 must change nothing more.
TEST_F(StartupHandEdits, NamesOfAnyKindKeepTheirRowsOverManyStarts)
{
    // One folder holds them when the collection is first recorded, the other gets them by hand
    // after that.
    const wxString rebuilt = EventFolder("2015 07 14 Beach");
    const wxString later = EventFolder("2016 01 02 Snow");
    ASSERT_TRUE(WriteRawNamed(rebuilt, "Dr. M\xC3\xBCller"));
    ASSERT_TRUE(WriteRawNamed(rebuilt, "02--Caf\xE9.JPG"));
    WriteSettings(Settings());
    const wxString database = Master("Vardelo5.db");

    std::set<wxString> afterFirst;
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        if (start == 2) {
            ASSERT_TRUE(WriteRawNamed(later, "Dr. M\xC3\xBCller"));
            ASSERT_TRUE(WriteRawNamed(later, "02--Caf\xE9.JPG"));
        }
        // Each start is judged by its own messages; without this, start 2's report would still be
        // found at starts 3 and 4.
        messages_.Clear();
        MakePanel();
        RunStartup();
        ASSERT_TRUE(panel_->Master.IsOpen());
        // The exit comes before the comparison, so rows and files are read as the run left them.
        ClosePanel();
        EXPECT_FALSE(running_);

        for (const wxString& folder : {rebuilt, later})
            EXPECT_EQ(RowsOf(database, folder), FilesOf(folder)) << folder;
        // The picture `EventFolder` writes plus the two raw-named files: none may be lost or
        // doubled by renaming.
        EXPECT_EQ(FilesOf(rebuilt).size(), 3u);
        const bool added = start == 2;
        // The Latin-1 name keeps its number and reads as it did.
        const wxString text = "Files added to base:\n" + later +
                              wxString::FromUTF8("02--Café.JPG\n") + later +
                              wxString::FromUTF8("Dr. Müller, now named '03--Dr. MüLLER'");
        // 01 and 02 are in use, so the unnumbered name gets 03. What follows its dot is put in
        // capitals, except the ü.
        EXPECT_EQ(Shown(text), added);
        // Catches the report in any wording at the starts that added nothing; at start 2 the
        // condition is false whatever was shown.
        EXPECT_FALSE(ShownStartingWith("Files added to base") && !added);
        if (start == 2)
            afterFirst = FilesOf(later);
        if (start > 2) {
            EXPECT_EQ(FilesOf(later), afterFirst);
        }
    }
    EXPECT_EQ(afterFirst, (std::set<wxString>{"01  Beach.JPG", wxString::FromUTF8("02--Café.JPG"),
                                              wxString::FromUTF8("03--Dr. MüLLER")}));
}

// The settings differ from the defaults before one line is removed, so a value that was kept can
// be told from one that was reset.
TEST_F(StartupHandEdits, ASettingsFileThatCannotBeReadWholeIsKeptAsideAndTheUserTold)
{
    AppData settings = Settings();
    settings.SlideInterval = 5000;
    settings.GenerateDate = false;
    settings.JpgEditor = "/usr/bin/gimp";
    std::string text = AppDataFileText(settings);
    // The user deleted the date-generation line.
    const size_t line = text.find("DoNotGenerateDate\n");
    // `erase` throws when given `npos`, so a changed file format has to stop the test here.
    ASSERT_NE(line, std::string::npos);
    text.erase(line, std::string("DoNotGenerateDate\n").size());
    ASSERT_TRUE(WriteTextFile(Data("Vardelo5.ini"), text));
    // The first name for the copy is already taken, so the new copy must become `.unreadable2` and
    // leave this one's content alone.
    ASSERT_TRUE(WriteTextFile(Data("Vardelo5.ini.unreadable"), "kept from before"));

    MakePanel();
    RunStartup();
    EXPECT_FALSE(panel_->Startup.SettingsRead);
    EXPECT_TRUE(Shown("The settings file could not be read whole; it was kept as '" +
                      Data("Vardelo5.ini.unreadable2") +
                      "'.\n\nThese settings were reset to their defaults:\nthe dating of "
                      "pictures without a date"));
    EXPECT_EQ(ReadWholeFile(Data("Vardelo5.ini.unreadable2")), text);
    EXPECT_EQ(ReadWholeFile(Data("Vardelo5.ini.unreadable")), "kept from before");
    // The new file is there before the run ends, with what the old one gave.
    const AppData written = ReadSettings();
    // False was set above, so true here shows the default replacing the deleted line, while the
    // interval and the editor keep their values from the same file.
    EXPECT_TRUE(written.GenerateDate);
    EXPECT_EQ(written.SlideInterval, 5000);
    EXPECT_EQ(written.JpgEditor, "/usr/bin/gimp");
    EXPECT_EQ(panel_->SlideInterval, 5000);
    EXPECT_TRUE(panel_->Master.IsOpen());
    ClosePanel();
    EXPECT_FALSE(running_);
    // The exit writes the settings again, and the rescued value must survive that too.
    EXPECT_EQ(ReadSettings().SlideInterval, 5000);
}
