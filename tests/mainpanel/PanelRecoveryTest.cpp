#include "filechanges/ChangeJournal.h"
#include "support/PanelFixture.h"

#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/wxsqlite3.h>

#include <functional>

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
        ChangeJournal journal(ChangeJournalPath(panel->Database));
        journal.Add({from, to, wxString(),
                     {JournalRows::Table::Files, {RowId(panel->Database, names[0] + ".JPG")},
                      names[0] + ".JPG", "01--Lyon.JPG"}});
        ASSERT_TRUE(journal.Write());
        ASSERT_TRUE(wxRenameFile(from, to, false));
        messages.Clear();

        moment.open();

        EXPECT_TRUE(wxFileExists(from));
        EXPECT_FALSE(wxFileExists(to));
        EXPECT_FALSE(wxFileExists(ChangeJournalPath(panel->Database)));
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts()[0], "A change of names was cut short and has been put right: 0 "
                                       "new names completed, 1 former names given back.");
        if (moment.lists)
            EXPECT_EQ(Entries(), names);
    }
}
