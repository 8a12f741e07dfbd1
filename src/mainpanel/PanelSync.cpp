// Bringing the database of a master folder in step with its disk.
#include "mainpanel/Vardelo.h"

#include "base/DiskSync.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "mainpanel/PanelOperation.h"

#include <wx/utils.h>

// Runs SynchronizeWithDisk on the database, which reaches the panel only through the two services
// set up here. Its texts are shown after it returns, and a change is noted for Master only when it
// reports one.
void Vardelo::SynchronizeDatabase(wxSQLite3Database& database, const wxString& masterFolder)
{
    PanelOperation operation(*this);
    DiskSyncServices services;
    services.readFolder = [this](const wxString& folder, std::vector<FileAddedToBase>& added) {
        std::vector<std::pair<wxString, wxString>> names;
        const int count = ReadFolder(folder, false, &names);
        // Folder and name are joined as they stand, so the folder must arrive with its trailing
        // separator.
        for (auto& [found, newName] : names)
            added.push_back({folder + found, std::move(newName)});
        return count;
    };
    services.setBusy = [](bool busy) {
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    };
    try {
        const DiskSyncOutcome synced =
            SynchronizeWithDisk(database, masterFolder, FileTypeList, YearList, services);
        for (const wxString& text : synced.Texts)
            ShowTranslatedMessage(text);
        if (synced.Changed)
            Master.NoteChange();
    } catch (const wxSQLite3Exception& e) {
        // Whatever transaction is still open is undone before the message; other exception types
        // pass on to the caller.
        RollbackIfOpen(database);
        ShowMessage("The database could not be brought in line with the disk:\n*",
                    MessageTokens().Star(e.GetMessage()));
    }
}
