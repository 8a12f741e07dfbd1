// File names that the database never records: system files of other platforms and the
// database's own files.
#pragma once

#include <wx/string.h>

// True for a name (with extension, without folder) that starts with "._" or is one of
// ".DS_Store", "Thumbs.db", "RemoteVardelo5.dat", the database file, the local copy of the
// remote database (the translated "Remote" + "Vardelo5.db") or a side file SQLite keeps beside
// either of them ("-journal", "-wal", "-shm"). Letter case counts.
bool IsIgnoredFileName(const wxString& name);
