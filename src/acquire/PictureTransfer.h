// The window-free work of bringing new pictures in: listing a source without touching it,
// comparing it with an existing event folder, and the transfer itself (copying, numbering,
// turning, dating and recording), which the acquisition dialog runs and reports.
#pragma once

#include "platform/FileSystem.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class ExifReader;
class UserQuestions;
class wxSQLite3Database;

// What a source listing passed over that the user is told of.
struct SourceListingNotes {
    std::vector<wxString> links; // names of symbolic links, never followed nor copied
};

// The files a source offers, sorted by full path: the regular, non-empty files directly in the
// folder, and the "*.MTS" files of the card's PRIVATE/AVCHD/BDMV/STREAM (two levels above,
// any letter case). Hidden names, ".DS_Store", names the database never records and names
// without an extension are passed over; so are symbolic links, which go into `notes`. A name
// that is not UTF-8 is listed as the file-name conversion holds it. Nothing in the source is
// changed.
std::vector<wxString> ListSourceFiles(const wxString& sourceFolder,
                                      SourceListingNotes* notes = nullptr);

// True when the folder holds a file directly (hidden ones count).
bool FolderHoldsFile(const wxString& folder);

// The date an event folder is proposed from its pictures: the DateTimeOriginal of the first
// "*.JPG" (any letter case) below the folder, in path order, that carries a valid one, as
// "YYYY MM DD"; "noDateText" when JPEG files exist but none is dated; empty without a JPEG.
wxString ProposeFolderDate(const wxString& folder, const wxString& noDateText,
                           ExifReader* reader = nullptr);

// The types of a transfer, "JPG" always first, with the counts kept per type.
class TypeTable {
public:
    TypeTable();

    // The position of a type, appended when missing.
    size_t Add(const wxString& type);
    // The position, or -1.
    int IndexOf(const wxString& type) const;
    size_t Size() const { return types.size(); }
    // Starts again with "JPG" alone, then counts the files' types.
    void CountFiles(const std::vector<wxString>& files, wxArrayString* knownTypes);

    std::vector<wxString> types;
    std::vector<int> counts;       // files of the type to transfer
    std::vector<int> highest;      // highest number of the type already in the folder
    std::vector<wxString> highestTexts;
};

// The number format of a type ("%02d--" to "%06d--") for a folder whose highest number of the
// type plus the files of the type to come is `n`.
wxString NumberFormatFor(int n);

// What an existing event folder already holds of a source.
struct StoredComparison {
    std::vector<wxString> newFiles;
    int alreadyStored = 0;
};

// Compares the source files with every file below `folder`: a source file counts as stored
// when a stored name, after its number and separator, equals its own (extensions compared as
// types; a name that is not UTF-8 by its Latin-1 reading) and, when the source carries a
// camera date, one such stored file carries the same date: a turned copy still counts, a
// camera whose counter started again does not. The highest stored number of every type goes into `types`,
// whose counts become those of the new files; new types are added there and to `knownTypes`.
StoredComparison CompareWithFolder(const std::vector<wxString>& sourceFiles,
                                   const wxString& folder, TypeTable& types,
                                   wxArrayString* knownTypes);

// Whether a path below the master folder is an event folder itself: decade, year and a name
// beginning with a year, not one of its sub-folders.
bool IsOwnEventFolder(const wxString& masterFolder, const wxString& path);

// The note a transfer keeps beside the database while it runs (TransferNotePath): the folders
// it writes to and those it made, and the files it is to make with the originals it may keep,
// each noted before it is made, so that what a killed transfer left is cleared at the next
// start. The note goes with this object, or at Remove.
class TransferNote {
public:
    explicit TransferNote(wxSQLite3Database& db);
    ~TransferNote();
    TransferNote(const TransferNote&) = delete;
    TransferNote& operator=(const TransferNote&) = delete;

    // The folder written to, with the files the transfer is to make there or below it and
    // the untouched originals it may keep for them in "Original".
    void Wrote(const wxString& folder, const std::vector<wxString>& files = {},
               const std::vector<wxString>& originals = {});
    void Made(const std::vector<wxString>& folders);
    // The folder is noted as made.
    bool Lists(const wxString& folder) const;
    void Remove();

private:
    // Written to the disk whole each time: the folders it writes to ("D"), or made ("M").
    void Add(const std::vector<wxString>& folders, bool made);

    wxString path_;
    wxString text_;
    std::vector<wxString> made_;
    bool written_ = false;
};

// Makes the event folder `folderName` (its decade and year folders too) below the master
// folder, as CreateEventFolderChain does; the levels that were missing are noted first and
// go into `made`, outermost first, for TransferSettings::madeFolders.
bool MakeTransferFolders(TransferNote& note, const wxString& masterFolder,
                         const wxString& folderName, wxString& destination, wxString& eventYear,
                         std::vector<wxString>& made);

struct TransferSettings {
    wxString masterFolder;
    wxString mainType = "JPG";           // files of other types go into type sub-folders
    wxString originalFolderName = "Original";
    wxString fileYear;                   // FileYear of every row
    bool autoRotate = true;
    bool keepOriginals = false;
    // Puts everything written below the folder on the disk; false when that failed.
    std::function<bool(const wxString& folder)> flushFolder = SyncFileSystem;
    // The folders the caller made for this transfer, the destination last: those that it
    // leaves empty go again, with their rows.
    std::vector<wxString> madeFolders;
    // The caller's note, which lists the folders it made; without one the transfer keeps its
    // own.
    TransferNote* note = nullptr;
    // Asked whether to try again while another program holds the database; without it such a
    // database gives the transfer up.
    UserQuestions* questions = nullptr;
};

// The order and numbers of a transfer's files. A file of another type named like a picture
// (a file of the main type) of the same source folder, the name taken without its extension,
// is that picture's companion: it comes right after its picture and bears its number. The
// numbers count the pictures and the files that have no picture of their name, from 1.
struct TransferOrder {
    std::vector<size_t> files;  // positions in the list, in the order they are handled
    std::vector<int> positions; // per file of the list: its number
    std::vector<int> pictureOf; // per file of the list: its picture's position, -1 for none
};
TransferOrder OrderTransfer(const std::vector<wxString>& files, const wxString& mainType);

// What the window shows while the transfer runs, and how it asks to stop.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void FileStarted(int /*number*/, int /*total*/, const wxString& /*newName*/) {}
    // Bytes of the file being copied.
    virtual void BytesCopied(int64_t /*done*/, int64_t /*total*/) {}
    virtual void Rotating(bool /*shown*/) {}
    virtual void FileCopied(const wxString& /*newName*/) {}
    // Asked before each file.
    virtual bool Interrupted() { return false; }
    // A picture copied unturned because its original could not be kept.
    virtual void KeptUnturned(const wxString& /*newName*/) {}
};

struct TransferOutcome {
    int folderIndex = -1;
    int filesCopied = 0;             // files copied, whatever their folder
    int filesCopiedToSubFolders = 0; // of them, files not of the main type
    std::vector<int> copiedPerType;  // indexed like the type table
    std::vector<wxString> failedCopies; // source file names whose copy failed
    std::vector<wxString> keptUnturned; // new names copied without turning
    // New names of sources whose names are not UTF-8, read as Latin-1.
    std::vector<wxString> readAsLatin1;
    bool interrupted = false;
    // Another program held the database and the user gave up: nothing was copied or recorded,
    // and the folders the caller made went again.
    bool givenUp = false;
    bool failed = false;          // nothing of the transfer remains
    bool commitFailed = false;    // failed when the rows of every copy were committed
    int filesTakenBack = 0;       // the copies that a failure removed again
    wxString failureReason;       // the system's or the database's words
    bool flushFailed = false;     // failed because the copies could not be put on the disk
    wxString failedAt;            // the picture being handled then; empty at the commit
    wxString databaseError;
    // The folder whose disk was found full, empty when none; the copies after it are not tried.
    wxString diskFullAt;
    // The destination was made for the transfer and went again, since nothing was copied.
    bool destinationRemoved = false;
    // Translated texts about single pictures that the caller tells after the transfer, each
    // once, in the order they came.
    std::vector<wxString> told;
};

// Copies `from` into a new file `to` (never replacing one) in chunks of 2 MiB, reporting the
// bytes done; the copy takes its name only once it is whole. A read or write error removes
// the partial copy. The copy is not flushed here:
// the transfer flushes its folders once before it commits.
bool CopyFileExclusive(const wxString& from, const wxString& to, TransferObserver* observer);

// The transfer into `destination` (an event folder ending with a separator), in one
// transaction: the one the caller began (BeginChangeOrAsk, before it made the folders), or
// else one begun before anything is written, asking `settings.questions` while another
// program holds the database. Then the folder's row (unless recorded already), per file a
// numbered copy in the folder or its type sub-folder, turned upright when asked (under its
// temporary name, so that its own name never holds it unturned), and its Files row under its
// own folder's row. A database failure, or copies that cannot be flushed to the disk before
// the commit, rolls back and removes every file and sub-folder this transfer created. The
// table's counts are the files of each type to transfer. The transaction is ended either way.
TransferOutcome TransferPictures(wxSQLite3Database& db, const std::vector<wxString>& files,
                                 const wxString& destination, const TypeTable& types,
                                 const TransferSettings& settings, TransferObserver& observer,
                                 ExifReader& reader);

// The path of the note of a transfer into the master folder of `databaseFile`.
wxString TransferNotePath(const wxString& databaseFile);

// Clears what a transfer cut short left behind, by its note: the hidden temporaries of its
// copies in the folders it wrote to, the untouched originals it kept whose picture did not
// come, then the folders it made that are empty and have no Folders row, deepest first. The
// pictures it brought in whole stay, for the next reading of their folder to record. Only
// folders inside `masterFolder` are touched. The note goes afterwards, and so does a
// temporary of the note that a kill left; true when nothing of it was left. `told`, when
// given, receives what the user is told once (translated): that the last transfer was cut
// short and how many pictures it brought in; empty without such a transfer.
bool ClearInterruptedTransfer(wxSQLite3Database& db, const wxString& masterFolder,
                              wxString* told = nullptr);
