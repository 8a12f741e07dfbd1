// Bringing the database of a master folder in step with its disk.
#include "mainpanel/Vardelo.h"

#include "base/DiskSync.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "mainpanel/PanelOperation.h"

#include <wx/utils.h>

void Vardelo::SynchronizeDatabase(wxSQLite3Database& database, const wxString& masterFolder)
{
    PanelOperation operation(*this);
    DiskSyncServices services;
    services.readFolder = [this](const wxString& folder) { return ReadFolder(folder, false); };
    services.setBusy = [](bool busy) {
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    };
    // The synchronisation only adds rows: a change shows in the counts.
    const auto rowCount = [&database] {
        return static_cast<long long>(database.ExecuteScalar("SELECT COUNT(*) FROM Files")) +
               database.ExecuteScalar("SELECT COUNT(*) FROM Folders");
    };
    try {
        const long long before = RemoteMode ? rowCount() : 0;
        SynchronizeWithDisk(database, masterFolder, FileTypeList, YearList, services);
        if (RemoteMode && rowCount() != before)
            RemoteDatabaseChanged = true;
    } catch (const wxSQLite3Exception& e) {
        RollbackIfOpen(database);
        ShowMessage("The database could not be brought in line with the disk:\n*",
                    MessageTokens().Star(e.GetMessage()));
    }
}
