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
    try {
        if (SynchronizeWithDisk(database, masterFolder, FileTypeList, YearList, services) &&
            RemoteMode)
            RemoteDatabaseChanged = true;
    } catch (const wxSQLite3Exception& e) {
        RollbackIfOpen(database);
        ShowMessage("The database could not be brought in line with the disk:\n*",
                    MessageTokens().Star(e.GetMessage()));
    }
}
