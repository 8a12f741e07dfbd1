// File names that the database never records: system files of other platforms, the
// database's own files and the temporaries of the program's writers.
#pragma once

#include <wx/string.h>

// True for a name (with extension, without folder) that starts with "._" or is one of
// ".DS_Store", "Thumbs.db", "RemoteVardelo5.dat", the database file, the local copy of the
// remote database (the translated "Remote" + "Vardelo5.db"), a side file SQLite keeps beside
// either of them ("-journal", "-wal", "-shm") or a writer's temporary (IsTemporaryName).
// Letter case counts.
bool IsIgnoredFileName(const wxString& name);
