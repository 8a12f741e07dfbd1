// The one deletion of a picture by the user's wish, for every window that offers it: the
// question, the picture's rows, its file and the files that follow it, and what the window is
// to tell of it.
#pragma once

#include "filechanges/ChangeMessages.h"

#include <wx/string.h>

#include <functional>
#include <vector>

class UserQuestions;
class wxSQLite3Database;

class PictureDeletion {
public:
    enum class Result {
        Deleted,    // its rows (where it had them) and its file are gone
        Declined,   // the user said No, or the window no longer wants it: nothing changed
        Missing,    // no file was there: nothing changed
        RowFailed,  // the database, the change's journal or the disk could not be written:
                    // nothing changed (the cause is told)
        FileFailed, // its file could not be removed: nothing changed (the reason is told)
        Held,       // another program held the database and the user gave up: nothing changed
    };
    struct Outcome {
        Result result = Result::Declined;
        // Every failure, and a change cut short before that was put right first.
        ChangeMessages told;
    };

    // The picture at `path`. Its Files row is looked for in the folder that holds it inside
    // `masterFolder`, else in `fallbackFolderIndex`; without a database only files go.
    // A picture of an event folder takes with it the files of the folder's sub-folders that
    // bear its name: its kept original, its e-mail copy and its companions of other types.
    PictureDeletion(wxSQLite3Database* db, const wxString& masterFolder, const wxString& path,
                    int fallbackFolderIndex = -1);

    const wxString& Path() const { return path_; }
    // Full paths of the files that go with the picture, in character-code order.
    const std::vector<wxString>& Followers() const { return followers_; }

    // The window's question (translated) with the files that go with the picture named
    // after it, each by its place in the event folder.
    wxString Question(const wxString& question) const;

    // Asks `question` (none when empty) under `caption` through `questions`, Enter answering
    // No; then, when `stillWanted` (when given) agrees, deletes. A protected file is asked
    // about before anything goes, and so is a database another program holds (Held when the
    // user gives up). The deletion is one unit: its journal is written, the rows
    // are deleted in a transaction, the picture and its followers go to hidden names beside
    // them, and only when all of them have is the transaction committed and are the files
    // removed. A file that cannot leave its name puts every other one back and rolls the rows
    // back: the picture stays whole, and the file and the system's reason are told. A
    // deletion cut short is undone by the next recovery before its commit, and finished after.
    Outcome Run(UserQuestions& questions, const wxString& question, const wxString& caption,
                const std::function<bool()>& stillWanted = {});

private:
    struct FileRows {
        wxString path;
        int folderIndex;
        std::vector<long long> ids;
    };
    Outcome Delete(UserQuestions& questions);
    // Throws the database's failure.
    void ReadRows(std::vector<FileRows>& rows);
    static void DeleteRows(wxSQLite3Database& db, const std::vector<FileRows>& rows);

    wxSQLite3Database* db_;
    wxString masterFolder_;
    wxString path_;
    int fallbackFolderIndex_;
    wxString eventFolder_;
    std::vector<wxString> followers_;
};
