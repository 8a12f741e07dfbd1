#include "base/IgnoredFiles.h"

#include "base/PictureDatabase.h"
#include "base/UserMessage.h"

namespace {

bool IsDatabaseOrSideFile(const wxString& name, const wxString& database)
{
    if (!name.StartsWith(database))
        return false;
    const wxString suffix = name.Mid(database.length());
    return suffix.empty() || suffix == "-journal" || suffix == "-wal" || suffix == "-shm";
}

} // namespace

bool IsIgnoredFileName(const wxString& name)
{
    if (name.StartsWith("._") || name == ".DS_Store" || name == "Thumbs.db" ||
        name == "RemoteVardelo5.dat")
        return true;
    return IsDatabaseOrSideFile(name, DatabaseFileName()) ||
           IsDatabaseOrSideFile(name, Translate("Remote") + DatabaseFileName());
}
