// Row operations on the Folders and Files tables of a master folder's database.
//
// Values always go into statements as bound parameters. Unless said otherwise an operation runs
// inside the caller's transaction and lets a wxSQLite3Exception pass to the caller.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The FolderIndex of the folder recorded under exactly `folderPath`; else of the first row whose
// FolderName ends exactly (letter case counting, no wildcards) with `folderPath`; else -1.
int GetFolderIndex(wxSQLite3Database& db, const wxString& folderPath);
// The same search, but only rows whose FolderName lies inside `masterFolder` count: a row of an
// old copy of the collection elsewhere on disk is not the row of a folder of this one (the
// folder's own row, recorded under exactly `folderPath`, always counts).
int GetFolderIndexInside(wxSQLite3Database& db, const wxString& folderPath,
                         const wxString& masterFolder);
// The FolderName of a row when it lies inside `masterFolder`; empty when there is no such row
// or it lies elsewhere.
wxString FolderPathOfRow(wxSQLite3Database& db, int folderIndex, const wxString& masterFolder);

// The name of the year folder that holds `folderPath` inside `masterFolder`: the four characters
// after the decade folder, the year of every row of the folder.
wxString YearOfFolderPath(const wxString& masterFolder, const wxString& folderPath);

// Records a folder under the next free index (the highest + 1; gaps are not reused) with the
// name of its year folder as year, and returns the index. On a failure the caller's transaction
// is rolled back and the result is -1; `writeError`, when given, is then ENOSPC for a full disk
// and 0 for any other cause, and `reason` the database's words.
int InsertFolderRecord(wxSQLite3Database& db, const wxString& masterFolder,
                       const wxString& folderPath, int* writeError = nullptr,
                       wxString* reason = nullptr);

// Records the file at `filePath` as a rebuild from disk records it: under the own Folders row
// of the folder it lies in (recorded first when it has none), with the year of its year
// folder, its type (FileTypeOf) and its date (GetPictureDateText). A failure passes as
// wxSQLite3Exception (SQLITE_FULL for a full disk).
void RecordFileAsOnDisk(wxSQLite3Database& db, const wxString& masterFolder,
                        const wxString& filePath);

// Records one file. On a failure the caller's transaction is rolled back and the result is
// false, with the cause in `writeError` as above and the database's words in `reason`.
bool InsertFileRecord(wxSQLite3Database& db, const wxString& fileYear, const wxString& fileName,
                      const wxString& fileType, const wxString& pictureDate, int folderIndex,
                      int* writeError = nullptr, wxString* reason = nullptr);

// Renames and moves the rows of (old name, old folder); same index twice to rename only.
// Results are the number of rows changed.
int MoveFileRecord(wxSQLite3Database& db, const wxString& oldName, const wxString& newName,
                   int oldFolderIndex, int newFolderIndex);
// The same with the indexes as decimal texts, also setting FileType to the new name's extension
// as written. Indexes that are not decimal numbers change nothing.
int MoveFileRecordWithType(wxSQLite3Database& db, const wxString& oldName,
                           const wxString& newName, const wxString& oldFolderIndex,
                           const wxString& newFolderIndex);
// Rows whose FileType names their file's type in another spelling ("JPEG" or "jpg" where the
// name's type, see FileTypeOf, is "JPG") take the program's spelling; a type that is not the
// name's own is left as it is. Only the rows of `folderIndex`, or of every folder for -1.
// Returns the number of rows changed.
int RespellFileTypes(wxSQLite3Database& db, int folderIndex = -1);
// Renames the row with the given id (decimal text; anything else changes nothing).
int RenameFileById(wxSQLite3Database& db, const wxString& id, const wxString& newName);
int RenameFileInFolder(wxSQLite3Database& db, const wxString& oldName, const wxString& newName,
                       int folderIndex);

// Delete a folder's rows (its Files rows and its Folders row) or one file's rows, in a
// transaction of their own; call them while no transaction is open. Nothing of a failed
// deletion remains. DeleteFolderRecords is true also when the folder is not recorded;
// DeleteFileRecord is false when no such row exists.
bool DeleteFolderRecords(wxSQLite3Database& db, const wxString& folderPath);
bool DeleteFileRecord(wxSQLite3Database& db, const wxString& fileName, int folderIndex);
// DeleteFileRecord telling a missing row from a database that failed (its message in `error`).
enum class FileRowDeletion { Deleted, NotRecorded, Failed };
FileRowDeletion DeleteFileRow(wxSQLite3Database& db, const wxString& fileName, int folderIndex,
                              wxString* error = nullptr);

// The type of the folder's first file row; empty when the folder has no file rows, or when the
// folder is not recorded: then `outdated`, when given, receives what the user is told, that
// the database is outdated, translated.
wxString GetFolderFileType(wxSQLite3Database& db, const wxString& folderPath,
                           wxString* outdated = nullptr);

// Refills the lists that are given: the file types upper-cased, "JPG" first, each once; the
// years of Folders in ascending order.
void LoadFileTypesAndYears(wxSQLite3Database& db, wxArrayString* fileTypes, wxArrayString* years);

// The text with every single quote doubled, as SQL writes it inside a quoted literal.
wxString EscapeSqlQuotes(const wxString& text);
