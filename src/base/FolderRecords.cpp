/*
 * Keeps the Folders and Files tables of the picture database in step with the folders and files on
 * disk. A folder's path leads to its FolderIndex, and the file rows hang on that number, so most
 * calls need the index looked up or inserted first. The inserts and deletions catch database
 * exceptions and answer with a return value; the lookups, updates and loads let them through to
 * the caller. The deletions open their own transaction and so must not be called inside one, as
 * SQLite does not nest them.
 */
#include "base/FolderRecords.h"

#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/EventFolder.h"
#include "base/FileType.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// The first row's FolderIndex, or -1.
int FirstFolderIndex(wxSQLite3Statement& query)
{
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    return rows.NextRow() ? rows.GetInt(0) : -1;
}

// False unless the whole text is a decimal number: an empty text or "12a" is refused.
bool ParseIndex(const wxString& text, long long& value)
{
    return text.ToLongLong(&value, 10);
}

// The path is compared as given, so it must be written as it was stored, trailing separator
// included.
int ExactFolderIndex(wxSQLite3Database& db, const wxString& folderPath)
{
    wxSQLite3Statement exact =
        db.PrepareStatement("SELECT FolderIndex FROM Folders WHERE FolderName = ?");
    exact.Bind(1, folderPath);
    return FirstFolderIndex(exact);
}

// The rows whose folder path ends with `folderPath`. File names are case-sensitive here and may
// hold "%" or "_", so the ending is compared as plain text rather than through LIKE.
wxSQLite3Statement FoldersEndingWith(wxSQLite3Database& db, const wxString& folderPath)
{
    // For the stored "/mnt/a/2013/" (12 characters) and the ending "2013/" (5), substr starts at
    // 12 - 5 + 1 = 8 and yields "2013/". Shorter stored names are ruled out first, because a start
    // below 1 has another meaning for substr. An empty path is the ending of every name and so
    // matches all rows.
    wxSQLite3Statement ending = db.PrepareStatement(
        "SELECT FolderIndex, FolderName FROM Folders WHERE length(FolderName) >= length(?1) "
        "AND substr(FolderName, length(FolderName) - length(?1) + 1) = ?1");
    ending.Bind(1, folderPath);
    return ending;
}

} // namespace

int GetFolderIndex(wxSQLite3Database& db, const wxString& folderPath)
{
    const int index = ExactFolderIndex(db, folderPath);
    if (index != -1)
        return index;
    // Reached only without an exact row, so a longer path that merely ends alike cannot win over
    // the folder's own. If several rows share the ending, the first one delivered counts; the
    // query sets no order.
    wxSQLite3Statement ending = FoldersEndingWith(db, folderPath);
    return FirstFolderIndex(ending);
}

int GetFolderIndexInside(wxSQLite3Database& db, const wxString& folderPath,
                         const wxString& masterFolder)
{
    // The folder's own row always counts, wherever the folder is.
    const int index = ExactFolderIndex(db, folderPath);
    if (index != -1)
        return index;
    wxSQLite3Statement ending = FoldersEndingWith(db, folderPath);
    wxSQLite3ResultSet rows = ending.ExecuteQuery();
    // Unlike GetFolderIndex, this passes over rows that end alike but lie outside the master
    // folder, and goes on to the next candidate.
    while (rows.NextRow()) {
        if (IsPathInside(rows.GetAsString(1), masterFolder))
            return rows.GetInt(0);
    }
    return -1;
}

// Empty both when no row has the index and when the recorded folder lies outside the master
// folder; the caller cannot tell the two apart.
wxString FolderPathOfRow(wxSQLite3Database& db, int folderIndex, const wxString& masterFolder)
{
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT FolderName FROM Folders WHERE FolderIndex = ?");
    query.Bind(1, folderIndex);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    while (rows.NextRow()) {
        const wxString folder = rows.GetAsString(0);
        if (IsPathInside(folder, masterFolder))
            return folder;
    }
    return wxString();
}

// Reads the year by position, so the path must lie under the master folder and below a decade
// folder with a five-character name. With master "/p" and folder "/p/2010s/2013 Trip/", the start
// is 3 + 6 = 9 and the result "2013". Nothing checks that the four characters are digits, and a
// path that is too short gives fewer or none.
wxString YearOfFolderPath(const wxString& masterFolder, const wxString& folderPath)
{
    // The decade folder's name and its separator come first.
    return folderPath.Mid(EnsureTrailingSeparator(masterFolder).length() + 6, 4);
}

int InsertFolderRecord(wxSQLite3Database& db, const wxString& masterFolder,
                       const wxString& folderPath, int* writeError, wxString* reason)
{
    try {
        wxSQLite3ResultSet highest = db.ExecuteQuery("SELECT MAX(FolderIndex) FROM Folders");
        // The next index is one above the highest in use: 41 gives 42. In an empty table MAX is
        // NULL, which the default turns into 0, so the first folder gets 1.
        const int index = (highest.NextRow() ? highest.GetInt(0, 0) : 0) + 1;
        // Closes the read before the same table is written.
        highest.Finalize();
        wxSQLite3Statement insert = db.PrepareStatement(
            "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, ?, ?)");
        insert.Bind(1, index);
        insert.Bind(2, YearOfFolderPath(masterFolder, folderPath));
        insert.Bind(3, folderPath);
        insert.ExecuteUpdate();
        return index;
    } catch (const wxSQLite3Exception& failure) {
        if (writeError)
            *writeError = WriteErrorOf(failure);
        if (reason)
            *reason = DatabaseReasonText(failure);
        // This also ends a transaction the caller had open, so after -1 the caller must not go on
        // as if its earlier steps still stood.
        RollbackIfOpen(db);
        return -1;
    }
}

// Reports failure only by exception, unlike the insert functions it builds on, whose error values
// it turns into exceptions.
void RecordFileAsOnDisk(wxSQLite3Database& db, const wxString& masterFolder,
                        const wxString& filePath)
{
    const wxString folder = ParentFolder(filePath);
    const FolderReceipt receipt = ReceiveFolder(db, masterFolder, folder, false);
    // A full disk is passed on as SQLITE_FULL, so that whoever catches the exception can tell it
    // from other failures by its code.
    if (!receipt.Received())
        throw wxSQLite3Exception(receipt.error == ENOSPC ? SQLITE_FULL : WXSQLITE_ERROR,
                                 receipt.reason);
    const int folderIndex = receipt.index;
    int writeError = 0;
    wxString reason;
    // The year comes from the folder's path and not from the picture's date, so the file and its
    // folder are filed under the same year.
    const wxString year = YearOfFolderPath(masterFolder, folder);
    const wxString name = PathLeaf(filePath);
    const wxString type = FileTypeOf(filePath);
    const wxString date = GetPictureDateText(filePath);
    // A row left by a file of that name that went is the new file's: one row per file.
    wxSQLite3Statement update = db.PrepareStatement(
        "UPDATE Files SET FileYear = ?, FileType = ?, PictureDate = ? "
        "WHERE FolderIndex = ? AND FileName = ?");
    update.Bind(1, year);
    update.Bind(2, type);
    update.Bind(3, date);
    update.Bind(4, folderIndex);
    update.Bind(5, name);
    // SQLite counts a matched row even if its values were already the same, so 0 means that no row
    // exists and one must be inserted.
    if (update.ExecuteUpdate() > 0)
        return;
    if (!InsertFileRecord(db, year, name, type, date, folderIndex, &writeError, &reason))
        throw wxSQLite3Exception(writeError == ENOSPC ? SQLITE_FULL : WXSQLITE_ERROR, reason);
}

// Does not look for an existing row of the same name and folder; a caller that may meet one has to
// try an update first, as RecordFileAsOnDisk does.
bool InsertFileRecord(wxSQLite3Database& db, const wxString& fileYear, const wxString& fileName,
                      const wxString& fileType, const wxString& pictureDate, int folderIndex,
                      int* writeError, wxString* reason)
{
    try {
        wxSQLite3Statement insert = db.PrepareStatement(
            "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
            "VALUES (?, ?, ?, ?, ?)");
        insert.Bind(1, folderIndex);
        insert.Bind(2, fileYear);
        insert.Bind(3, fileName);
        insert.Bind(4, fileType);
        insert.Bind(5, pictureDate);
        insert.ExecuteUpdate();
        return true;
    } catch (const wxSQLite3Exception& failure) {
        if (writeError)
            *writeError = WriteErrorOf(failure);
        if (reason)
            *reason = DatabaseReasonText(failure);
        // As in InsertFolderRecord, an open transaction of the caller is given up along with the
        // failed insert.
        RollbackIfOpen(db);
        return false;
    }
}

// Name and folder change in one statement, so the row is never seen with only one of them new.
// FileType and the date stay as they were. Returns the number of rows changed, 0 when the old name
// is not recorded in the old folder.
int MoveFileRecord(wxSQLite3Database& db, const wxString& oldName, const wxString& newName,
                   int oldFolderIndex, int newFolderIndex)
{
    wxSQLite3Statement update = db.PrepareStatement(
        "UPDATE Files SET FileName = ?, FolderIndex = ? WHERE FileName = ? AND FolderIndex = ?");
    update.Bind(1, newName);
    update.Bind(2, newFolderIndex);
    update.Bind(3, oldName);
    update.Bind(4, oldFolderIndex);
    return update.ExecuteUpdate();
}

int MoveFileRecordWithType(wxSQLite3Database& db, const wxString& oldName,
                           const wxString& newName, const wxString& oldFolderIndex,
                           const wxString& newFolderIndex)
{
    long long oldIndex = 0, newIndex = 0;
    // An index that is no number changes nothing and gives 0, the same answer as a row that was
    // not found.
    if (!ParseIndex(oldFolderIndex, oldIndex) || !ParseIndex(newFolderIndex, newIndex))
        return 0;
    wxSQLite3Statement update = db.PrepareStatement(
        "UPDATE Files SET FileName = ?, FolderIndex = ?, FileType = ? "
        "WHERE FileName = ? AND FolderIndex = ?");
    update.Bind(1, newName);
    update.Bind(2, wxLongLong(newIndex));
    update.Bind(3, wxFileName(newName).GetExt());
    update.Bind(4, oldName);
    update.Bind(5, wxLongLong(oldIndex));
    return update.ExecuteUpdate();
}

int RespellFileTypes(wxSQLite3Database& db, int folderIndex)
{
    // SQLite's upper() folds ASCII letters only, as the program's spelling does: the rows
    // read are those whose type is not spelt as the program spells a type.
    wxString sql = "SELECT id, FileName, FileType FROM Files "
                   "WHERE (FileType <> upper(FileType) OR upper(FileType) = 'JPEG')";
    // An index of -1 stands for all folders; the condition and its parameter are added only for a
    // real one, so the binding below must follow the same test.
    if (folderIndex != -1)
        sql += " AND FolderIndex = ?";
    // The changes are collected first and written after the query is closed, since updating a
    // table while a SELECT still walks it can affect which rows it delivers.
    std::vector<std::pair<wxLongLong, wxString>> respelt;
    {
        wxSQLite3Statement query = db.PrepareStatement(sql);
        if (folderIndex != -1)
            query.Bind(1, folderIndex);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        while (rows.NextRow()) {
            const wxString type = rows.GetAsString(2);
            const wxString spelt = PictureExtension(type);
            // The type is respelt only if the file's name bears it out: "jpeg" on "a.jpeg" becomes
            // "JPG", while "nef" on "a.JPG" is left alone, because there more than the spelling
            // differs.
            if (spelt != type && FileTypeOf(rows.GetAsString(1)) == spelt)
                respelt.emplace_back(rows.GetInt64(0), spelt);
        }
    }
    if (respelt.empty())
        return 0;
    wxSQLite3Statement update = db.PrepareStatement("UPDATE Files SET FileType = ? WHERE id = ?");
    int changed = 0;
    // No transaction is opened here: unless the caller holds one, each update is committed by
    // itself, and an exception part way leaves the earlier ones in place.
    for (const auto& [id, type] : respelt) {
        update.Bind(1, type);
        update.Bind(2, id);
        changed += update.ExecuteUpdate();
        // SQLite refuses new bindings on a statement that has run until it is reset.
        update.Reset();
    }
    return changed;
}

// Only the name changes; FileType and FolderIndex stay, so this suits a new name with the same
// type in the same folder.
int RenameFileById(wxSQLite3Database& db, const wxString& id, const wxString& newName)
{
    long long rowId = 0;
    if (!ParseIndex(id, rowId))
        return 0;
    wxSQLite3Statement update = db.PrepareStatement("UPDATE Files SET FileName = ? WHERE id = ?");
    update.Bind(1, newName);
    update.Bind(2, wxLongLong(rowId));
    return update.ExecuteUpdate();
}

int RenameFileInFolder(wxSQLite3Database& db, const wxString& oldName, const wxString& newName,
                       int folderIndex)
{
    // The folder belongs in the condition because files in different folders may share a name.
    wxSQLite3Statement update = db.PrepareStatement(
        "UPDATE Files SET FileName = ? WHERE FileName = ? AND FolderIndex = ?");
    update.Bind(1, newName);
    update.Bind(2, oldName);
    update.Bind(3, folderIndex);
    return update.ExecuteUpdate();
}

bool DeleteFolderRecords(wxSQLite3Database& db, const wxString& folderPath)
{
    bool began = false;
    try {
        wxSQLite3Statement find =
            db.PrepareStatement("SELECT FolderIndex FROM Folders WHERE FolderName = ?");
        find.Bind(1, folderPath);
        const int index = FirstFolderIndex(find);
        find.Finalize();
        // A folder without a row counts as success: there is nothing left to delete.
        if (index == -1)
            return true;
        db.ExecuteUpdate("begin transaction");
        // Set only once the transaction has begun. If the begin itself fails, for instance because
        // the caller has one open, the handler must not roll back work that is not its own.
        began = true;
        // File rows and folder row go in one transaction, so a failure between the two cannot
        // leave files pointing at a folder that no longer exists.
        wxSQLite3Statement files = db.PrepareStatement("DELETE FROM Files WHERE FolderIndex = ?");
        files.Bind(1, index);
        files.ExecuteUpdate();
        wxSQLite3Statement folders = db.PrepareStatement("DELETE FROM Folders WHERE FolderName = ?");
        folders.Bind(1, folderPath);
        folders.ExecuteUpdate();
        db.ExecuteUpdate("commit transaction");
        return true;
    } catch (const wxSQLite3Exception&) {
        if (began)
            RollbackIfOpen(db);
        return false;
    }
}

// False covers both a file that was not recorded and a failed deletion; a caller that needs the
// difference uses DeleteFileRow.
bool DeleteFileRecord(wxSQLite3Database& db, const wxString& fileName, int folderIndex)
{
    return DeleteFileRow(db, fileName, folderIndex) == FileRowDeletion::Deleted;
}

FileRowDeletion DeleteFileRow(wxSQLite3Database& db, const wxString& fileName, int folderIndex,
                              wxString* error)
{
    bool began = false;
    try {
        wxSQLite3Statement find = db.PrepareStatement(
            "SELECT COUNT(*) FROM Files WHERE FileName = ? AND FolderIndex = ?");
        find.Bind(1, fileName);
        find.Bind(2, folderIndex);
        const bool recorded = find.ExecuteScalar() > 0;
        find.Finalize();
        // Answered before any transaction begins, so asking for an unrecorded file writes nothing.
        if (!recorded)
            return FileRowDeletion::NotRecorded;
        db.ExecuteUpdate("begin transaction");
        began = true;
        wxSQLite3Statement remove =
            db.PrepareStatement("DELETE FROM Files WHERE FileName = ? AND FolderIndex = ?");
        remove.Bind(1, fileName);
        remove.Bind(2, folderIndex);
        remove.ExecuteUpdate();
        // The stored figures are renewed inside the same transaction, so they cannot disagree with
        // the table. With ids 1, 2 and 5, deleting 5 leaves MaxId 2 and RecordedNumberOfRows 2;
        // deleting the last row leaves MaxId NULL and a count of 0.
        db.ExecuteUpdate("UPDATE TableNumbers SET MaxId = (SELECT MAX(id) FROM Files), "
                         "RecordedNumberOfRows = (SELECT COUNT(*) FROM Files)");
        db.ExecuteUpdate("commit transaction");
        return FileRowDeletion::Deleted;
    } catch (const wxSQLite3Exception& e) {
        if (began)
            RollbackIfOpen(db);
        if (error)
            *error = e.GetMessage();
        return FileRowDeletion::Failed;
    }
}

// Looks for the exact path only. An empty result has two meanings: if the folder has no row,
// `outdated` receives the message; if it is recorded without files, `outdated` is left untouched.
wxString GetFolderFileType(wxSQLite3Database& db, const wxString& folderPath, wxString* outdated)
{
    wxSQLite3Statement find =
        db.PrepareStatement("SELECT FolderIndex FROM Folders WHERE FolderName = ?");
    find.Bind(1, folderPath);
    wxSQLite3ResultSet folder = find.ExecuteQuery();
    if (!folder.NextRow()) {
        if (outdated)
            *outdated = Translate("Data base outdated. Regenerate (right-click Settings)");
        return wxString();
    }
    const int index = folder.GetInt(0);
    folder.Finalize();
    // The first row delivered stands for the whole folder; the query sets no order, so in a folder
    // of mixed types the answer may be that of any file.
    wxSQLite3Statement type = db.PrepareStatement("SELECT FileType FROM Files WHERE FolderIndex = ?");
    type.Bind(1, index);
    wxSQLite3ResultSet rows = type.ExecuteQuery();
    return rows.NextRow() ? rows.GetAsString(0) : wxString();
}

// Either pointer may be null, and its query is then skipped. Each list is built locally and
// assigned at the end, so an exception leaves the caller's list of that query as it was.
void LoadFileTypesAndYears(wxSQLite3Database& db, wxArrayString* fileTypes, wxArrayString* years)
{
    if (fileTypes) {
        wxArrayString types;
        // The main type leads the list even when no file of it is recorded; the others follow in
        // the order of the query.
        types.Add(MainPictureType);
        wxSQLite3ResultSet rows =
            db.ExecuteQuery("SELECT DISTINCT FileType FROM Files ORDER BY FileType");
        while (rows.NextRow()) {
            const wxString type = rows.GetAsString(0).Upper();
            // DISTINCT treats "NEF" and "nef" as two types; after Upper() they are equal, and this
            // test keeps the second out.
            if (types.Index(type, true) == wxNOT_FOUND)
                types.Add(type);
        }
        *fileTypes = types;
    }
    if (years) {
        wxArrayString found;
        wxSQLite3ResultSet rows =
            db.ExecuteQuery("SELECT DISTINCT FolderYear FROM Folders ORDER BY FolderYear");
        while (rows.NextRow())
            found.Add(rows.GetAsString(0));
        *years = found;
    }
}

// For text placed between single quotes in an SQL string: "Mum's day" becomes "Mum''s day", which
// SQL reads as one quote. The surrounding quotes are the caller's task. A value passed through
// Bind must not go through here, or the doubled quotes would be stored.
wxString EscapeSqlQuotes(const wxString& text)
{
    wxString escaped = text;
    escaped.Replace("'", "''");
    return escaped;
}
