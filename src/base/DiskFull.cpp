#include "base/DiskFull.h"

#include "base/UserMessage.h"

#include <wx/wxsqlite3.h>

#include <cerrno>
#include <sqlite3.h>

bool IsDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

int WriteErrorOf(const wxSQLite3Exception& failure)
{
    return failure.GetErrorCode() == SQLITE_FULL ? ENOSPC : 0;
}

wxString DiskFullText(int error, const wxString& where)
{
    if (!IsDiskFull(error))
        return wxString();
    // A write whose folder is not known: the disk is named without a folder, never as ''.
    if (where.empty())
        return Translate("The disk is full: make room on it and try again.");
    return MessageTokens().Star(where).Apply(
        Translate("The disk that holds '*' is full: make room on it and try again."));
}
