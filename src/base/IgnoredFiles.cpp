#include "base/IgnoredFiles.h"

#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "platform/TemporaryNames.h"

namespace {

// Wide texts made once: comparing with a narrow literal converts it on every call, and the
// rebuild asks for every file of the collection.
const wxString AppleDoublePrefix = L"._";
const wxString SystemFiles[] = {L".DS_Store", L"Thumbs.db", L"RemoteVardelo5.dat"};
const wxString SideSuffixes[] = {L"-journal", L"-wal", L"-shm"};

// The name without a side file's suffix, the way SQLite names the files beside a database.
wxString WithoutSideSuffix(const wxString& name)
{
    for (const wxString& suffix : SideSuffixes) {
        wxString base;
        if (name.EndsWith(suffix, &base))
            return base;
    }
    return name;
}

} // namespace

bool IsIgnoredFileName(const wxString& name)
{
    if (name.StartsWith(AppleDoublePrefix) || IsTemporaryName(name))
        return true;
    for (const wxString& system : SystemFiles)
        if (name == system)
            return true;
    static const wxString database = DatabaseFileName();
    const wxString base = WithoutSideSuffix(name);
    // The translation lookup is dear; only names that end like a database file need it.
    if (!base.EndsWith(database))
        return false;
    return base == database || base == Translate("Remote") + database;
}
