/*
 * Takes the database's write lock on construction and holds it until LetGo or the destructor
 * commits.
 */
#include "support/OtherWriter.h"

OtherWriter::OtherWriter(const wxString& path)
{
    db_.Open(path);
    db_.ExecuteUpdate("BEGIN IMMEDIATE");
    // Sets the column to itself, so the write leaves the years as they were.
    db_.ExecuteUpdate("UPDATE Folders SET FolderYear = FolderYear");
}

OtherWriter::~OtherWriter()
{
    LetGo();
}

void OtherWriter::LetGo()
{
    // Lets the destructor run harmlessly after an explicit LetGo.
    if (db_.IsOpen()) {
        db_.ExecuteUpdate("COMMIT");
        db_.Close();
    }
}
