/*
 * Checks what the panel is set up with: the catalogues chosen for a locale name, the help book and
 * tool tip, the first values of its members and the data folders its constructor makes. The
 * catalogue test builds real gettext files with MoFile, writes them under a temporary program
 * folder and reads them back through wxTranslations. The data folder tests make the frame and
 * panel by hand, because the folder has to be prepared before the constructor runs.
 */
#include "base/PictureNames.h"
#include "mainpanel/PanelFixture.h"
#include "mainpanel/PanelSetup.h"
#include "support/MessageRecorder.h"

#include <wx/filename.h>
#include <wx/translation.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A gettext catalogue file holding the given pairs (sorted by original, as the format wants).
std::string MoFile(std::vector<std::pair<std::string, std::string>> pairs)
{
    std::sort(pairs.begin(), pairs.end());
    const uint32_t n = static_cast<uint32_t>(pairs.size());
    std::string out;
    // Puts out the least significant byte first whatever the machine, so 0x950412de is stored as
    // de 12 04 95; a reader tells the byte order of the file from that first word.
    auto word = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Offsets count from the start of the file: a header of seven 4-byte words, then two tables of
    // 8 bytes a pair (length and offset). One pair gives originals at 28, translations at 36 and
    // the first string at 44.
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t strings = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    // A hash table of size zero: the format lets a catalogue go without one, and lookups then use
    // the sorted originals.
    word(0);
    word(strings);
    std::string data;
    std::vector<uint32_t> table;
    // The originals go first and the translations second, both in the sorted order, because entry
    // i of one table belongs to entry i of the other.
    for (int side = 0; side < 2; ++side)
        for (const auto& p : pairs) {
            const std::string& s = side == 0 ? p.first : p.second;
            // The length leaves out the closing zero byte, though the byte is stored. For Quit and
            // Quitter the entries are 4 at 44 and 7 at 49.
            table.push_back(static_cast<uint32_t>(s.size()));
            table.push_back(strings + static_cast<uint32_t>(data.size()));
            data += s;
            data.push_back('\0');
        }
    for (uint32_t v : table)
        word(v);
    // The tables were appended to the header just before, so the strings start exactly at the
    // offset computed for them.
    return out + data;
}

using PanelMembers = PanelFixture<>;

} // namespace

TEST(PanelSetup, LanguageCodeAndCatalogues)
{
    struct Case {
        const char* canonical;
        const char* code;
        std::vector<wxString> catalogues;
    };
    // English locales ask for no catalogue, and C and POSIX count as English. The second catalogue
    // is called newversion_FR for German too, so its name does not tell the language.
    const std::vector<Case> cases = {
        {"en_US", "en", {}},
        {"en_GB", "en", {}},
        {"fr_FR", "fr", {"fr_FR", "newversion_FR"}},
        {"de_DE", "de", {"de_DE", "newversion_FR"}},
        {"fr", "fr", {"fr", "newversion_FR"}},
        {"", "en", {}},
        {"C", "en", {}},
        {"POSIX", "en", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageCodeOf(c.canonical), c.code) << c.canonical;
        EXPECT_EQ(ProgramCatalogueNames(c.canonical), c.catalogues) << c.canonical;
    }
}

TEST(PanelSetup, CataloguesComeFromTheLanguageFolder)
{
    TempDir program;
    ASSERT_TRUE(MakeFolders(program / "fr"));
    ASSERT_TRUE(WriteTextFile(program / "fr/fr_FR.mo", MoFile({{"Quit", "Quitter"}})));
    ASSERT_TRUE(WriteTextFile(program / "fr/newversion_FR.mo",
                              MoFile({{"A new version is available", "Nouvelle version"}})));
    // A catalogue in the wrong language's folder is not taken.
    ASSERT_TRUE(MakeFolders(program / "de"));
    // It bears the name of the French catalogue and holds a text that the French one lacks, so a
    // lookup of that text reveals whether this file was read.
    ASSERT_TRUE(WriteTextFile(program / "de/fr_FR.mo", MoFile({{"Help", "Hilfe"}})));

    // A local object that is not installed with wxTranslations::Set, so the translations of the
    // running program stay as they are.
    wxTranslations translations;
    translations.SetLanguage("fr_FR");
    AddProgramCatalogues(translations, program.Path(), "fr_FR");
    // The second argument is the catalogue to search, and a missing text gives a null pointer;
    // hence the ASSERT before the pointer is followed.
    const wxString* quit = translations.GetTranslatedString("Quit", "fr_FR");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(*quit, "Quitter");
    const wxString* news = translations.GetTranslatedString("A new version is available",
                                                            "newversion_FR");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(*news, "Nouvelle version");
    EXPECT_EQ(translations.GetTranslatedString("Help", "fr_FR"), nullptr);

    // The French files are still in the program folder here, so it is the language that keeps them
    // from being loaded.
    wxTranslations english;
    english.SetLanguage("en_US");
    AddProgramCatalogues(english, program.Path(), "en_US");
    EXPECT_FALSE(english.IsLoaded("fr_FR"));
}

TEST(PanelSetup, NewPicturesToolTipAndHelpBook)
{
    EXPECT_EQ(NewPicturesToolTip("/home/u/VardeloData/"),
              "When no camera is detected, Vardelo tries to download photos from folder \n"
              "'/home/u/VardeloData/DCIM/MyPhotos'");

    TempDir program;
    ASSERT_TRUE(MakeFolders(program / "fr"));
    // The three steps show the order of choice: no book gives an empty name, a book in the program
    // folder is taken next, and one in the language folder wins over it once it exists.
    EXPECT_EQ(HelpBookFor(program / "fr/", program.Path()), "");
    ASSERT_TRUE(WriteTextFile(program / "Vardelo5.htb", "book"));
    EXPECT_EQ(HelpBookFor(program / "fr/", program.Path()), program / "Vardelo5.htb");
    ASSERT_TRUE(WriteTextFile(program / "fr/Vardelo5.htb", "livre"));
    EXPECT_EQ(HelpBookFor(program / "fr/", program.Path()), program / "fr/Vardelo5.htb");
}

TEST_F(PanelMembers, FirstValuesOfTheMembers)
{
    // The format arrays are indexed by the number of digits: entry 3 turns 7 into "007" followed
    // by two blanks or two dashes.
    const struct {
        int digits;
        const char* blanks;
        const char* dashes;
    } formats[] = {{2, "07  ", "07--"}, {3, "007  ", "007--"}, {4, "0007  ", "0007--"},
                   {5, "00007  ", "00007--"}, {6, "000007  ", "000007--"}};
    for (const auto& f : formats) {
        EXPECT_EQ(wxString::Format(panel_->NumberFormatBlanks[f.digits], 7L), f.blanks);
        EXPECT_EQ(wxString::Format(panel_->NumberFormatDashes[f.digits], 7L), f.dashes);
    }
    EXPECT_TRUE(panel_->NumberFormatBlanks[0].empty());
    EXPECT_TRUE(panel_->NumberFormatDashes[1].empty());

    EXPECT_EQ(panel_->ProgramVersion, "5.0101");
    EXPECT_EQ(panel_->DataFolder, data_.Dir().Path());
    EXPECT_EQ(panel_->DownloadFolder, data_.Dir().Path());
    EXPECT_EQ(panel_->CollectionsFolder, data_.Dir() / "Corvane/");
    EXPECT_EQ(panel_->FileTypeList, wxArrayString(1, "JPG"));
    EXPECT_EQ(panel_->MainExtension, ".JPG");
    EXPECT_EQ(panel_->MainFilePattern, "*.JPG");
    EXPECT_EQ(panel_->EmailFolderName, "Email");
    EXPECT_EQ(panel_->OriginalFolderName, "Original");
    EXPECT_EQ(panel_->CollectionFolderName, "Corvane");
    EXPECT_EQ(CaptionPartSeparator, " -- ");
    EXPECT_EQ(panel_->DownloadExtension, ".zip");
    EXPECT_EQ(panel_->ManualDateText, "Manual date");
    EXPECT_EQ(panel_->CaptionFontSizeMin, 14);
    EXPECT_EQ(panel_->CaptionFontSizeMax, 50);
    EXPECT_EQ(panel_->SuperposedCaptionFontSize, 15);
    EXPECT_EQ(panel_->SuperposedCaptionColor, wxColour(255, 0, 0));
    EXPECT_EQ(panel_->MatrixRows, 3);
    EXPECT_EQ(panel_->FolderSearch.Choice, -1);
    EXPECT_EQ(panel_->LanguageCode, "en");
    EXPECT_TRUE(panel_->ProgramFolder.EndsWith("/"));
    EXPECT_EQ(panel_->LanguageFolder, panel_->ProgramFolder + "en/");
    EXPECT_FALSE(panel_->Master.IsOpen());
    EXPECT_EQ(panel_->PanelFont.GetPointSize(), 12);
    EXPECT_EQ(panel_->GetFont().GetPointSize(), 12);
    // The pointers have different types; as const void* they fit in one list.
    for (const void* data : {static_cast<const void*>(panel_->NewPictures.Data.get()),
                             static_cast<const void*>(panel_->SlideShowData.get()),
                             static_cast<const void*>(panel_->FolderSelectorData.get()),
                             static_cast<const void*>(panel_->MaintenanceTools.Data.get()),
                             static_cast<const void*>(panel_->NewPictures.SourcesData.get())})
        EXPECT_NE(data, nullptr);
    EXPECT_EQ(panel_->SettingsEditing.Data, nullptr);
    EXPECT_TRUE(wxFileName::DirExists(data_.Dir() / "Corvane/Egypt"));
}

TEST(PanelDataFolders, MadeWhenMissingAndKeptWhenPresent)
{
    DataDirScope data;
    const wxString nested = data.Dir() / "a/b/";
    // Must be set before the panel is made, as its constructor makes the folders. Neither a nor
    // a/b exists yet, so the parents have to be made as well.
    wxSetEnv("VARDELO_DATA_DIR", nested);
    ASSERT_TRUE(WriteTextFile(data.Dir() / "marker", "x"));
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
        auto* panel = new Vardelo(frame);
        panel->StartupTimer.Stop();
        EXPECT_TRUE(panel->DataFoldersCreated);
        EXPECT_TRUE(wxFileName::DirExists(nested + "Corvane/Egypt"));
        // The folder the "New pictures" tool tip names.
        EXPECT_TRUE(wxFileName::DirExists(nested + "DCIM/MyPhotos"));
        // Content that a freshly made folder would not have; it is read again after the second
        // panel has started.
        ASSERT_TRUE(WriteTextFile(nested + "Corvane/Egypt/01  Anna.jpg", "thumb"));
        // A second panel on the same folders keeps what is there.
        auto* again = new Vardelo(frame);
        again->StartupTimer.Stop();
        EXPECT_TRUE(again->DataFoldersCreated);
        EXPECT_EQ(ReadWholeFile(nested + "Corvane/Egypt/01  Anna.jpg"), "thumb");
        // Each panel's locale hands the translations back to the one made before it: the
        // later panel goes first.
        again->Destroy();
        delete frame;
    }
}

TEST(PanelDataFolders, FailureIsToldAndThePanelGetsNoWindow)
{
    DataDirScope data;
    ASSERT_TRUE(MakeFolders(data.Dir() / "Corvane"));
    // A plain file with the name of the wanted folder makes creating that folder fail whatever
    // rights the user has.
    ASSERT_TRUE(WriteTextFile(data.Dir() / "Corvane/Egypt", "a file in the way"));
    // In place before the panel is made, since the message comes from the constructor.
    MessageRecorder messages;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* panel = new Vardelo(frame);
    EXPECT_FALSE(panel->DataFoldersCreated);
    EXPECT_FALSE(panel->GetHandle());
    EXPECT_TRUE(frame->GetChildren().empty());
    EXPECT_EQ(panel->SplashScreen, nullptr);
    EXPECT_FALSE(panel->StartupTimer.IsRunning());
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Data folders for Vardelo could not be created. Abandon"});
    // The panel never became a child of the frame, so deleting the frame would not free it.
    delete panel;
    delete frame;
}
