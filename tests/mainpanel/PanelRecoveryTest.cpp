#include "acquire/PictureTransfer.h"
#include "base/ExifReader.h"
#include "base/PictureNames.h"
#include "filechanges/ChangeJournal.h"
#include "base/PictureDatabase.h"
#include "base/SettingsFile.h"
#include "maintenance/CaptionRenames.h"
#include "platform/FileSystem.h"
#include "support/CameraCard.h"
#include "support/KillChild.h"
#include "support/NoQuestions.h"
#include "support/PanelFixture.h"

#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <string>
#include <unistd.h>

namespace {

using PanelRecovery = PanelFixture;

long long RowId(wxSQLite3Database& db, const wxString& fileName)
{
    wxSQLite3Statement query = db.PrepareStatement("SELECT id FROM Files WHERE FileName = ?");
    query.Bind(1, fileName);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    return rows.NextRow() ? rows.GetInt64(0).GetValue() : -1;
}

} // namespace

// A rename cut short before its commit (the file at its new name, its row at the old one) is
// undone when the panel opens the master folder and when it reads a folder, and told once.
TEST_F(PanelRecovery, AChangeCutShortIsUndoneWhenTheMasterFolderOpensOrAFolderIsRead)
{
    struct Moment {
        const char* name;
        std::function<void()> open;
        bool lists; // the folder's pictures are listed after the recovery
    };
    const Moment moments[] = {
        {"a folder is read", [&] { panel->ReadFolder(folder.EventFolder(), true); }, true},
        {"the master folder opens", [&] { panel->OpenMasterDatabase(folder.Master()); }, false},
    };
    const std::vector<wxString> names = AddPictures(2, 2, "--Paris");
    const wxString from = folder.EventFolder() + names[0] + ".JPG";
    const wxString to = folder.EventFolder() + "01--Lyon.JPG";
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        ChangeJournal journal(ChangeJournalPath(panel->Master.Database()));
        journal.Add({from, to, wxString(),
                     {JournalRows::Table::Files, {RowId(panel->Master.Database(), names[0] + ".JPG")},
                      names[0] + ".JPG", "01--Lyon.JPG"}});
        ASSERT_TRUE(journal.Write());
        ASSERT_TRUE(wxRenameFile(from, to, false));
        messages.Clear();

        moment.open();

        EXPECT_TRUE(wxFileExists(from));
        EXPECT_FALSE(wxFileExists(to));
        EXPECT_FALSE(wxFileExists(ChangeJournalPath(panel->Master.Database())));
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts()[0], "A change of names was cut short and has been put right: 0 "
                                       "new names completed, 1 former names given back.");
        if (moment.lists) {
            EXPECT_EQ(Entries(), names);
        }
    }
}

// A transfer cut short is told once when the master folder opens: how many pictures it
// brought in.
TEST_F(PanelRecovery, ATransferCutShortIsToldOnceWhenTheMasterFolderOpens)
{
    CameraCard card;
    const std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
    wxString event, year;
    ASSERT_TRUE(CreateEventFolderChain(folder.Master(), "2013 08 01 Card", event, year));
    const ChildEnd end = RunInChild([&] {
        wxSQLite3Database own;
        OpenPictureDatabase(own, DatabasePathOf(folder.Master()));
        // The third picture's copy is whole, but not under its name yet.
        KillAtFaultPoint("copy.written", 3);
        TransferSettings settings;
        settings.masterFolder = folder.Master();
        settings.fileYear = "2013";
        TypeTable types;
        types.CountFiles(files, nullptr);
        TransferObserver quiet;
        ExifReader reader;
        TransferPictures(own, files, event, types, settings, quiet, reader);
    });
    ASSERT_TRUE(end.killed);
    messages.Clear();

    panel->OpenMasterDatabase(folder.Master());

    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"The last transfer of new pictures was cut short: it brought "
                                    "in 2 pictures. The pictures it did not bring in are still "
                                    "on their source and can be transferred again."});
    EXPECT_EQ(PictureFolderFixture::FileNames(event),
              (std::vector<wxString>{"01--IMG_0001.JPG", "02--IMG_0002.JPG"}));
    messages.Clear();
    panel->OpenMasterDatabase(folder.Master());
    EXPECT_TRUE(messages.Texts().empty());
}

// A folder or a link where the journal must be written is told once when the master folder
// opens, with what to do; nothing is said when the place is free.
TEST_F(PanelRecovery, AJournalPlaceThatCannotBeUsedIsToldOnceWhenTheMasterFolderOpens)
{
    const wxString journal = ChangeJournalPath(DatabasePathOf(folder.Master()));
    messages.Clear();
    panel->OpenMasterDatabase(folder.Master());
    EXPECT_TRUE(messages.Texts().empty());

    ASSERT_TRUE(MakeFolders(journal));
    panel->OpenMasterDatabase(folder.Master());
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"A folder stands where the journal of the changes must be "
                                    "written: '" + journal + "'.\n\nNo picture of this master "
                                    "folder can be renamed or numbered until it is moved "
                                    "elsewhere or removed."});
    ASSERT_TRUE(wxRmdir(journal));

    ASSERT_EQ(symlink("elsewhere", journal.fn_str()), 0);
    messages.Clear();
    panel->OpenMasterDatabase(folder.Master());
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"A link stands where the journal of the changes must be "
                                    "written: '" + journal + "'.\n\nNo picture of this master "
                                    "folder can be renamed or numbered until it is removed."});
    // The link is not the program's to remove.
    EXPECT_TRUE(IsSymbolicLink(journal));
}

// The switch of the captions' mode killed before or after its commit: when the master folder
// opens again, the panel's mode and the settings file say the mode the names are in.
TEST_F(PanelRecovery, ASwitchCutShortLeavesTheModeAgreeingWithTheNames)
{
    // The one-time exchange of caption parts is done: it must not run on these names.
    folder.Db().ExecuteUpdate("UPDATE MovePostFixes SET Moved = 'true'");
    for (const char* site : {"renames.renamed", "renames.committed"}) {
        SCOPED_TRACE(site);
        const bool committed = std::string(site) == "renames.committed";
        folder.Db().ExecuteUpdate("DELETE FROM Files");
        for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder()))
            wxRemoveFile(folder.EventFolder() + name);
        AddPictures(3, 2, "  Ann -- Beach");
        panel->PrefixMode = true;
        ASSERT_TRUE(panel->WriteSettingsFile());

        const ChildEnd end = RunInChild([&] {
            SetCaptionModeKeeper({});
            wxSQLite3Database db;
            OpenPictureDatabase(db, DatabasePathOf(folder.Master()));
            KillAtFaultPoint(site, committed ? 1 : 2);
            SwitchAllCaptions(db, NoQuestions(), folder.Master(), CaptionPartSeparator, false);
        });
        ASSERT_TRUE(end.killed);
        messages.Clear();
        panel->OpenMasterDatabase(folder.Master());

        const std::vector<wxString> names = PictureFolderFixture::FileNames(folder.EventFolder());
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[0], committed ? "01  Beach -- Ann.JPG" : "01  Ann -- Beach.JPG");
        EXPECT_EQ(panel->PrefixMode, !committed);
        EXPECT_NE(ReadWholeFile(SettingsFileInDataFolder())
                      .find(committed ? "\n[Captions]\nPostfix\n" : "\n[Captions]\nPrefix\n"),
                  std::string::npos);
        EXPECT_FALSE(wxFileExists(ChangeJournalPath(panel->Master.Database())));
    }
}
