#include "acquire/PictureTransfer.h"

#include "acquire/FolderSelector.h"
#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/ExifReader.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/IgnoredFiles.h"
#include "base/KeptOriginal.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/TurnedPicture.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "platform/DirectoryListing.h"
#include "platform/FaultPoint.h"
#include "platform/FileSystem.h"
#include "platform/FolderWalk.h"
#include "platform/Folders.h"
#include "platform/MediaRoots.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "platform/TextDecoding.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>

namespace {

constexpr size_t ChunkSize = 2 * 1024 * 1024;

// The size of a regular file (not a link); -1 for anything else.
long long RegularFileSize(const wxString& path)
{
    PathStatus status;
    if (!StatusOf(path, status) || status.kind != FileKind::File)
        return -1;
    return status.size;
}

// A name a source may offer: neither hidden nor one the database never records, with an
// extension.
bool IsSourceName(const wxString& name)
{
    return !name.empty() && !name.StartsWith(".") && !IsIgnoredFileName(name) &&
           !FileExtension(name).empty();
}

// What a source offers of an entry that is not a link: a regular file with content.
bool IsSourcePicture(const wxString& folder, const wxString& name)
{
    return IsSourceName(name) && RegularFileSize(JoinPath(folder, name)) > 0;
}

// The source files of one folder; links that would have been offered go into `notes`.
void ListSourceFolder(const wxString& folder, const std::vector<DirectoryEntry>& entries,
                      bool streams, std::vector<wxString>& files, SourceListingNotes* notes)
{
    for (const DirectoryEntry& entry : entries) {
        if (entry.isFolder || (streams && !HasExtensionNoCase(entry.name, "MTS")))
            continue;
        if (entry.isLink) {
            if (notes && IsSourceName(entry.name))
                notes->links.push_back(ReadableFileName(entry.name));
            continue;
        }
        if (IsSourcePicture(folder, entry.name))
            files.push_back(JoinPath(folder, entry.name));
    }
}

// The stream files below a card's stream folder, at any depth; linked folders are not entered.
void ListStreamTree(const wxString& folder, std::vector<wxString>& files,
                    SourceListingNotes* notes, int depth = 0)
{
    std::vector<DirectoryEntry> entries;
    if (depth > 32 || !ListDirectory(folder, entries))
        return;
    ListSourceFolder(folder, entries, true, files, notes);
    for (const DirectoryEntry& entry : entries)
        if (entry.isFolder && !entry.isLink)
            ListStreamTree(JoinPath(folder, entry.name), files, notes, depth + 1);
}

// A stored or source name as the comparison matches it: the name with its extension as a type.
wxString CameraNameKey(const wxString& name)
{
    return NameWithoutExtension(name) + "." + FileTypeOf(name);
}

// The date the camera wrote into a picture; empty for a file that carries none.
wxString CameraDateOf(ExifReader& reader, const wxString& path)
{
    reader.Load(path);
    const PictureExifInfo& info = *reader.Info;
    for (const char* date : {info.DateTimeOriginal, info.DateTime, info.DateTimeDigitized})
        if (date[0] != '\0')
            return wxString(date, wxConvISO8859_1);
    return wxString();
}

// The card's AVCHD stream folder two levels above a camera folder, any letter case.
wxString AvchdStreamFolder(const wxString& sourceFolder)
{
    wxString at = ParentFolder(ParentFolder(StripTrailingSeparator(sourceFolder)));
    for (const char* level : {"PRIVATE", "AVCHD", "BDMV", "STREAM"}) {
        at = FindFolderNoCase(at, level);
        if (at.empty())
            return wxString();
    }
    return at;
}

// Thrown inside the transfer when a statement failed and the wrapper has already rolled back.
struct RecordFailure {
    wxString reason;
    int error = 0; // errno of the write that failed, 0 when unknown
};
// Thrown when the copies could not be put on the disk before the commit.
struct FlushFailure {};

wxString NoteOf(wxSQLite3Database& db)
{
    try {
        const wxString file = db.IsOpen() ? db.GetDatabaseFilename("main") : wxString();
        return file.empty() ? wxString() : TransferNotePath(file);
    } catch (const wxSQLite3Exception&) {
        return wxString();
    }
}

} // namespace

TransferNote::TransferNote(wxSQLite3Database& db) : path_(NoteOf(db)) {}

TransferNote::~TransferNote()
{
    Remove();
}

void TransferNote::Wrote(const wxString& folder, const std::vector<wxString>& files,
                         const std::vector<wxString>& originals)
{
    for (const wxString& file : files)
        text_ << "F\t" << file << "\n";
    for (const wxString& original : originals)
        text_ << "O\t" << original << "\n";
    Add({folder}, false);
}

void TransferNote::Made(const std::vector<wxString>& folders)
{
    Add(folders, true);
}

bool TransferNote::Lists(const wxString& folder) const
{
    return std::find(made_.begin(), made_.end(), StripTrailingSeparator(folder)) != made_.end();
}

void TransferNote::Remove()
{
    if (!path_.empty() && written_)
        RemoveFile(path_);
    written_ = false;
}

void TransferNote::Add(const std::vector<wxString>& folders, bool made)
{
    if (path_.empty() || folders.empty())
        return;
    for (const wxString& folder : folders) {
        text_ << (made ? "M" : "D") << "\t" << folder << "\n";
        if (made)
            made_.push_back(StripTrailingSeparator(folder));
    }
    const wxScopedCharBuffer bytes = text_.utf8_str();
    written_ = WriteFileAtomically(path_, bytes.data(), bytes.length(), 0600) || written_;
}

bool MakeTransferFolders(TransferNote& note, const wxString& masterFolder,
                         const wxString& folderName, wxString& destination, wxString& eventYear,
                         std::vector<wxString>& made)
{
    const wxString master = EnsureTrailingSeparator(masterFolder);
    made.clear();
    for (wxString level = BuildFolderPath(master, folderName);
         level != master && IsPathInside(level, master) && !IsFolderOrLinkToOne(level);
         level = ParentFolder(level))
        made.insert(made.begin(), level);
    // Noted before they are made: a kill right after must not leave them unknown.
    note.Made(made);
    return CreateEventFolderChain(masterFolder, folderName, destination, eventYear);
}

std::vector<wxString> ListSourceFiles(const wxString& sourceFolder, SourceListingNotes* notes)
{
    std::vector<wxString> files;
    const wxString folder = StripTrailingSeparator(sourceFolder);
    std::vector<DirectoryEntry> entries;
    if (ListDirectory(folder, entries))
        ListSourceFolder(folder, entries, false, files, notes);

    const wxString stream = AvchdStreamFolder(folder);
    if (!stream.empty())
        ListStreamTree(stream, files, notes);
    std::sort(files.begin(), files.end(), NameLess);
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

bool FolderHoldsFile(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(StripTrailingSeparator(folder), entries))
        return false;
    return std::any_of(entries.begin(), entries.end(),
                       [](const DirectoryEntry& e) { return !e.isFolder; });
}

wxString ProposeFolderDate(const wxString& folder, const wxString& noDateText,
                           ExifReader* reader)
{
    std::vector<wxString> pictures;
    for (const FolderListing& listing : ListFolderTree(StripTrailingSeparator(folder)))
        for (const wxString& name : listing.fileNames)
            if (IsMainTypeFile(name))
                pictures.push_back(JoinPath(listing.folder, name));
    if (pictures.empty())
        return wxString();
    std::sort(pictures.begin(), pictures.end(), NameLess);

    std::unique_ptr<ExifReader> own;
    if (!reader) {
        own = std::make_unique<ExifReader>();
        reader = own.get();
    }
    for (const wxString& picture : pictures) {
        if (RegularFileSize(picture) <= 0)
            continue;
        reader->Load(picture);
        const wxString date(reader->Info->DateTimeOriginal, wxConvISO8859_1);
        if (date.length() < 10)
            continue;
        const wxString composed = ComposeDateText(date.Mid(0, 4), date.Mid(5, 2), date.Mid(8, 2));
        if (!composed.empty())
            return composed;
    }
    return noDateText;
}

TypeTable::TypeTable()
{
    Add(MainPictureType);
}

size_t TypeTable::Add(const wxString& type)
{
    const int at = IndexOf(type);
    if (at >= 0)
        return static_cast<size_t>(at);
    types.push_back(type);
    counts.push_back(0);
    highest.push_back(0);
    highestTexts.push_back(wxString());
    return types.size() - 1;
}

int TypeTable::IndexOf(const wxString& type) const
{
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == type)
            return static_cast<int>(i);
    return -1;
}

void TypeTable::CountFiles(const std::vector<wxString>& files, wxArrayString* knownTypes)
{
    *this = TypeTable();
    for (const wxString& file : files) {
        const wxString type = FileTypeOf(ReadableFileName(PathLeaf(file)));
        ++counts[Add(type)];
        if (knownTypes && knownTypes->Index(type, true) == wxNOT_FOUND)
            knownTypes->Add(type);
    }
}

wxString NumberFormatFor(int n)
{
    if (n < 100)
        return "%02d--";
    if (n < 1000)
        return "%03d--";
    if (n < 10000)
        return "%04d--";
    if (n < 100000)
        return "%05d--";
    return "%06d--";
}

StoredComparison CompareWithFolder(const std::vector<wxString>& sourceFiles,
                                   const wxString& folder, TypeTable& types,
                                   wxArrayString* knownTypes)
{
    StoredComparison result;
    for (wxString& text : types.highestTexts)
        text.clear();

    // Stored name after its number, its extension as a type -> the stored files of that name.
    std::map<wxString, std::vector<wxString>> stored;
    for (const FolderListing& listing : ListFolderTree(StripTrailingSeparator(folder))) {
        for (const wxString& name : listing.fileNames) {
            size_t separator = name.find(DoubleDash);
            if (separator == wxString::npos)
                separator = name.find(DoubleSpace);
            const wxString rest = separator == wxString::npos ? name.Mid(1)
                                                              : name.Mid(separator + 2);
            stored[CameraNameKey(rest)].push_back(JoinPath(listing.folder, name));
            if (separator == wxString::npos)
                continue;
            const int typeIndex = types.IndexOf(FileTypeOf(name));
            const wxString number = name.Left(separator);
            if (typeIndex >= 0 && number.compare(types.highestTexts[typeIndex]) > 0)
                types.highestTexts[typeIndex] = number;
        }
    }
    for (size_t i = 0; i < types.Size(); ++i) {
        long value = 0;
        types.highest[i] = types.highestTexts[i].ToLong(&value) ? static_cast<int>(value) : 0;
        types.counts[i] = 0;
    }
    ExifReader reader;
    for (const wxString& file : sourceFiles) {
        const wxString name = ReadableFileName(PathLeaf(file));
        const wxString type = FileTypeOf(name);
        const auto found = stored.find(CameraNameKey(name));
        if (found != stored.end()) {
            // The camera's date tells a picture from another one that a camera whose counter
            // started again gave the same name; turning and renumbering keep it.
            const wxString date = CameraDateOf(reader, file);
            const auto sameDate = [&](const wxString& path) {
                return CameraDateOf(reader, path) == date;
            };
            if (date.empty() || std::any_of(found->second.begin(), found->second.end(), sameDate)) {
                ++result.alreadyStored;
                continue;
            }
        }
        result.newFiles.push_back(file);
        ++types.counts[types.Add(type)];
        if (knownTypes && knownTypes->Index(type, true) == wxNOT_FOUND)
            knownTypes->Add(type);
    }
    return result;
}

bool IsOwnEventFolder(const wxString& masterFolder, const wxString& path)
{
    if (!path.StartsWith(masterFolder) || !IsPathInside(path, masterFolder))
        return false;
    const wxArrayString parts =
        wxSplit(StripTrailingSeparator(path.Mid(masterFolder.length())), wxFILE_SEP_PATH, '\0');
    if (parts.size() != 3)
        return false;
    const wxString& year = parts[1];
    return year.length() == 4 && IsNumericText(year) && parts[0] == DecadeOfYear(year) &&
           parts[2].StartsWith(year) && IsSafePathComponent(parts[2]);
}

TransferOrder OrderTransfer(const std::vector<wxString>& files, const wxString& mainType)
{
    TransferOrder order;
    order.positions.assign(files.size(), 0);
    order.pictureOf.assign(files.size(), -1);
    // Source folder and name without extension -> the picture of that name.
    std::map<wxString, size_t> pictures;
    const auto keyOf = [&](size_t i) {
        return ParentFolder(files[i]) + NameWithoutExtension(ReadableFileName(PathLeaf(files[i])));
    };
    const auto isPicture = [&](size_t i) {
        return FileTypeOf(ReadableFileName(PathLeaf(files[i]))) == mainType;
    };
    for (size_t i = 0; i < files.size(); ++i)
        if (isPicture(i))
            pictures.emplace(keyOf(i), i);
    std::map<size_t, std::vector<size_t>> companions;
    for (size_t i = 0; i < files.size(); ++i) {
        if (isPicture(i))
            continue;
        const auto found = pictures.find(keyOf(i));
        if (found == pictures.end())
            continue;
        order.pictureOf[i] = static_cast<int>(found->second);
        companions[found->second].push_back(i);
    }
    int position = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (order.pictureOf[i] >= 0)
            continue;
        order.positions[i] = ++position;
        order.files.push_back(i);
        for (const size_t companion : companions[i]) {
            order.positions[companion] = position;
            order.files.push_back(companion);
        }
    }
    return order;
}

namespace {

bool CopyWithBuffer(const wxString& from, const wxString& to, TransferObserver* observer,
                    char* buffer, int* error = nullptr)
{
    CopyOptions options;
    // The rows are committed only after one flush of the whole transfer.
    options.flush = false;
    options.buffer = buffer;
    options.bufferSize = ChunkSize;
    // Cards often mark every file executable; a picture gets read and write bits only.
    options.modeMask = 0666;
    options.modeExtra = 0600;
    options.followLink = false;
    int64_t largeTotal = 0;
    if (observer)
        options.progress = [observer, &largeTotal](int64_t done, int64_t total) {
            if (total <= static_cast<int64_t>(ChunkSize))
                return;
            if (largeTotal == 0)
                observer->BytesCopied(0, total);
            largeTotal = total;
            observer->BytesCopied(done, total);
        };
    const bool ok = CopyFileNoReplace(from, to, options, error);
    if (largeTotal > 0)
        observer->BytesCopied(0, largeTotal);
    return ok;
}

// The answer when no one can be asked: a database another program holds gives the change up.
class GiveUp : public UserQuestions {
public:
    bool Ask(const UserQuestion&) override { return false; }
};

// Where one file of the transfer goes.
struct PlannedCopy {
    size_t file = 0; // its position in the list
    wxString name;   // its name on the source, readable
    wxString type;
    bool mainType = false;
    wxString folder; // empty when its sub-folder cannot be had
    wxString newName;
};

// One transfer's state: what it made, so that a failure can take all of it back.
class Transfer {
public:
    Transfer(wxSQLite3Database& db, const TypeTable& types, const TransferSettings& settings,
             TransferObserver& observer, ExifReader& reader, TransferOutcome& outcome)
        : db_(db), types_(types), settings_(settings), observer_(observer), reader_(reader),
          outcome_(outcome), buffer_(new (std::nothrow) char[ChunkSize]),
          ownNote_(settings.note ? std::nullopt : std::make_optional<TransferNote>(db)),
          note_(settings.note ? *settings.note : *ownNote_)
    {
    }

    void Run(const std::vector<wxString>& files, const wxString& destination);
    void TakeBack();
    // Removes what the transfer made: its files, the folders it made and those the caller
    // made for it, as far as they are empty.
    void RemoveMade();

    wxString handling;
    // The rows of every copy are being committed: no single picture is at fault.
    bool committing = false;

private:
    // Every file's folder and new name, before anything is made.
    std::vector<PlannedCopy> Plan(const std::vector<wxString>& files, const wxString& destination,
                                  const TransferOrder& order);
    int FolderRow(const wxString& folder);
    // The sub-folder's path; empty when something else is in its way.
    static wxString SubFolderPath(const wxString& folder, const wxString& name);
    // The sub-folder, made when missing; empty when it cannot be had.
    wxString SubFolder(const wxString& folder, const wxString& name);
    // True when a file (or its kept original) of that name is there already.
    bool NameTaken(const wxString& folder, const wxString& newName) const;
    bool Copy(const wxString& from, const wxString& to);
    // Records a copy.
    void Record(const wxString& path, const wxString& name, const wxString& type, int row);
    // The picture turned by its orientation, its untouched original kept when asked.
    bool CopyTurned(const wxString& from, const wxString& folder, const wxString& newName,
                    int orientation);
    // Takes away the "Original" folder `originals` again when the transfer made it for an
    // original it then did not keep.
    void DropOriginals(const wxString& originals);
    // Keeps `text` (translated) for the caller to tell, unless it is empty or kept already.
    void Tell(const wxString& text);

    wxSQLite3Database& db_;
    const TypeTable& types_;
    const TransferSettings& settings_;
    TransferObserver& observer_;
    ExifReader& reader_;
    TransferOutcome& outcome_;
    std::unique_ptr<char[]> buffer_;
    std::map<wxString, int> rows_;
    std::vector<wxString> createdFiles_;
    std::vector<wxString> createdFolders_;
    std::optional<TransferNote> ownNote_;
    TransferNote& note_;
    // The untouched original of the picture being handled.
    wxString original_;
};

int Transfer::FolderRow(const wxString& folder)
{
    const auto known = rows_.find(folder);
    if (known != rows_.end())
        return known->second;
    int index = GetFolderIndexInside(db_, folder, settings_.masterFolder);
    if (index < 0) {
        int error = 0;
        index = InsertFolderRecord(db_, settings_.masterFolder, folder, &error);
        if (index < 0)
            throw RecordFailure{error > 0 ? SystemReasonText(error) : wxString(), error};
    }
    rows_[folder] = index;
    return index;
}

bool Transfer::NameTaken(const wxString& folder, const wxString& newName) const
{
    if (PathExists(folder + newName))
        return true;
    return settings_.keepOriginals &&
           PathExists(JoinPath(folder + settings_.originalFolderName, newName));
}

wxString Transfer::SubFolderPath(const wxString& folder, const wxString& name)
{
    if (!IsSafePathComponent(name))
        return wxString();
    const wxString path = JoinPath(folder, name);
    if (!IsFolderOrLinkToOne(path) && PathExists(path))
        return wxString();
    return path + PathSeparator();
}

wxString Transfer::SubFolder(const wxString& folder, const wxString& name)
{
    if (SubFolderPath(folder, name).empty())
        return wxString();
    const wxString path = JoinPath(folder, name);
    if (!IsFolderOrLinkToOne(path)) {
        // Noted before it is made: a kill right after must not leave it unknown.
        note_.Made({path});
        if (!MakeFolder(path, nullptr, false))
            return wxString();
        createdFolders_.push_back(path);
    }
    return path + PathSeparator();
}

bool Transfer::Copy(const wxString& from, const wxString& to)
{
    int error = 0;
    if (!buffer_ || !CopyWithBuffer(from, to, &observer_, buffer_.get(), &error)) {
        if (IsDiskFull(error) && outcome_.diskFullAt.empty())
            outcome_.diskFullAt = ParentFolder(to);
        return false;
    }
    createdFiles_.push_back(to);
    return true;
}

void Transfer::Record(const wxString& path, const wxString& name, const wxString& type, int row)
{
    const wxString text = GetPictureDateText(path);
    Tell(DropYearText(path, text));
    int error = 0;
    wxString reason;
    if (!InsertFileRecord(db_, settings_.fileYear, name, type, text, row, &error, &reason))
        throw RecordFailure{error > 0 ? SystemReasonText(error) : reason, error};
}

void Transfer::Tell(const wxString& text)
{
    if (!text.empty() && std::find(outcome_.told.begin(), outcome_.told.end(), text) ==
                             outcome_.told.end())
        outcome_.told.push_back(text);
}

bool Transfer::CopyTurned(const wxString& from, const wxString& folder, const wxString& newName,
                          int orientation)
{
    const wxString target = folder + newName;
    const int angle = orientation == 3 ? 180 : orientation == 6 ? 90 : orientation == 8 ? 270 : 0;
    // A picture without an orientation, or a mirrored one, is not turned: it is copied as it
    // is, and an original is kept only of a picture that changes.
    if (angle == 0)
        return Copy(from, target);
    observer_.Rotating(true);
    wxString originals;
    if (settings_.keepOriginals) {
        originals = SubFolder(folder, settings_.originalFolderName);
        const wxString original = originals.empty() ? wxString() : originals + newName;
        if (original.empty() || !Copy(from, original)) {
            // Without its original a picture is not re-encoded.
            outcome_.keptUnturned.push_back(newName);
            observer_.KeptUnturned(newName);
            DropOriginals(originals);
            observer_.Rotating(false);
            return Copy(from, target);
        }
        original_ = original;
    }
    // The copy is turned under its temporary name: the picture's own name only ever holds
    // the turned picture, and a kill before leaves a copy's leftover that the folder read
    // removes.
    const wxString turning = TemporaryPathFor(target, TemporaryKind::Copy);
    bool copied = ClearStaleTemporary(turning) && Copy(from, turning);
    if (copied) {
        PictureTurnRequest request;
        request.PicturePath = turning;
        request.Angle = angle;
        request.AsShown = false;
        request.PictureName = NameWithoutExtension(newName);
        const PictureTurnOutcome turned = TurnPictureFile(request);
        if (turned.Result == PictureTurnResult::ReplaceFailed) {
            // The turn names the file it worked on, which is the copy's hidden temporary.
            MessageTokens tokens = MessageTokens().Star(NameWithoutExtension(newName));
            Tell(turned.SystemError != 0
                     ? tokens.X(SystemReasonText(turned.SystemError))
                           .Apply(Translate("The turned picture '*' could not take its place "
                                            "(x?): it was copied unturned."))
                     : tokens.Apply(Translate("The turned picture '*' could not take its "
                                              "place: it was copied unturned.")));
        } else {
            Tell(turned.Message);
        }
        if (!turned.Ok() && !original_.empty()) {
            // An unturned copy is its own original.
            RemoveFile(original_);
            std::erase(createdFiles_, original_);
            original_.clear();
            DropOriginals(originals);
        }
        FaultPoint("transfer.turned");
        int error = 0;
        copied = RenameNoReplace(turning, target, &error);
        if (copied) {
            std::replace(createdFiles_.begin(), createdFiles_.end(), turning, target);
        } else {
            if (IsDiskFull(error) && outcome_.diskFullAt.empty())
                outcome_.diskFullAt = folder;
            RemoveFile(turning);
            std::erase(createdFiles_, turning);
        }
    }
    observer_.Rotating(false);
    return copied;
}

void Transfer::DropOriginals(const wxString& originals)
{
    // Only a folder this transfer made, and only while it holds nothing.
    const wxString path = StripTrailingSeparator(originals);
    const auto made = std::find(createdFolders_.begin(), createdFolders_.end(), path);
    if (path.empty() || made == createdFolders_.end() || !RemoveEmptyFolder(path))
        return;
    createdFolders_.erase(made);
}

std::vector<PlannedCopy> Transfer::Plan(const std::vector<wxString>& files,
                                        const wxString& destination, const TransferOrder& order)
{
    std::vector<wxString> formats;
    for (size_t i = 0; i < types_.Size(); ++i)
        formats.push_back(NumberFormatFor(types_.highest[i] + types_.counts[i]));
    const int total = static_cast<int>(files.size());
    // The numbered name (without extension) each picture got, for its companions.
    std::vector<wxString> numbered(files.size());
    // The names given so far: taken as much as the files on the disk.
    std::set<wxString> given;
    const auto taken = [&](const wxString& folder, const wxString& newName) {
        return NameTaken(folder, newName) || given.count(folder + newName) > 0;
    };
    std::vector<PlannedCopy> plan;
    for (int step = 0; step < total; ++step) {
        PlannedCopy copy;
        copy.file = order.files[step];
        const wxString& source = files[copy.file];
        // A name that is not UTF-8 is copied under its Latin-1 reading, which keeps every byte.
        copy.name = ReadableFileName(PathLeaf(source));
        copy.type = FileTypeOf(copy.name);
        copy.mainType = copy.type == settings_.mainType;
        const int typeIndex = types_.IndexOf(copy.type);
        const int picture = order.pictureOf[copy.file];
        copy.folder = copy.mainType ? destination : SubFolderPath(destination, copy.type);
        // A companion bears its picture's number, in the picture's width.
        const int formatIndex = picture >= 0 ? types_.IndexOf(settings_.mainType) : typeIndex;
        const wxString format = formatIndex >= 0 ? formats[formatIndex] : NumberFormatFor(total);
        // In an existing event folder the numbers go on after its last one, and a name that a
        // file already has is passed over: a copy never takes a stored picture's place.
        int number =
            (formatIndex >= 0 ? types_.highest[formatIndex] : 0) + order.positions[copy.file];
        const auto nameFor = [&](int n) {
            return wxString::Format(format, n) + NameWithoutExtension(copy.name) + "." +
                   copy.type;
        };
        copy.newName = picture >= 0 ? numbered[picture] + "." + copy.type : nameFor(number);
        while (!copy.folder.empty() && taken(copy.folder, copy.newName))
            copy.newName = nameFor(++number);
        numbered[copy.file] = NameWithoutExtension(copy.newName);
        if (!copy.folder.empty())
            given.insert(copy.folder + copy.newName);
        plan.push_back(copy);
    }
    return plan;
}

void Transfer::Run(const std::vector<wxString>& files, const wxString& destination)
{
    // A database another program holds is asked about before anything is written.
    GiveUp noOne;
    if (db_.GetAutoCommit() &&
        !BeginChangeOrAsk(db_, settings_.questions ? *settings_.questions : noOne)) {
        outcome_.givenUp = true;
        RemoveMade();
        return;
    }
    const TransferOrder order = OrderTransfer(files, settings_.mainType);
    const std::vector<PlannedCopy> plan = Plan(files, destination, order);
    // Every file the transfer is to make is noted before the first is made, with the original
    // each picture may keep, so that the next start knows all that a kill left.
    std::vector<wxString> planned, originals;
    for (const PlannedCopy& copy : plan) {
        if (copy.folder.empty())
            continue;
        planned.push_back(copy.folder + copy.newName);
        if (copy.mainType && settings_.keepOriginals && settings_.autoRotate)
            originals.push_back(
                JoinPath(copy.folder + settings_.originalFolderName, copy.newName));
    }
    // A new event folder has no row yet: this transfer made it, and its row comes with the
    // copies.
    note_.Wrote(destination, planned, originals);
    if (!note_.Lists(destination) &&
        GetFolderIndexInside(db_, destination, settings_.masterFolder) < 0)
        note_.Made({destination});
    // A failure before the first copy is told at the first picture.
    if (!files.empty())
        handling = ReadableFileName(PathLeaf(files.front()));
    outcome_.folderIndex = FolderRow(destination);
    outcome_.copiedPerType.assign(types_.Size(), 0);
    const int total = static_cast<int>(files.size());

    for (int step = 0; step < total; ++step) {
        if (observer_.Interrupted()) {
            outcome_.interrupted = true;
            break;
        }
        const PlannedCopy& copy = plan[step];
        const wxString& source = files[copy.file];
        const wxString& name = copy.name;
        const wxString& type = copy.type;
        const wxString& newName = copy.newName;
        const int typeIndex = types_.IndexOf(type);
        const bool mainType = copy.mainType;
        const wxString folder = copy.folder.empty() || mainType ? copy.folder
                                                                : SubFolder(destination, type);
        handling = ParentFolder(source) + name;
        observer_.FileStarted(step + 1, total, newName);

        bool copied = false;
        if (!folder.empty()) {
            const int row = FolderRow(folder);
            const wxString target = folder + newName;
            int orientation = 1;
            if (mainType && settings_.autoRotate) {
                reader_.Load(source);
                if (reader_.Info->HasExif)
                    orientation = reader_.Info->Orientation;
            }
            original_.clear();
            copied = orientation == 1 ? Copy(source, target)
                                      : CopyTurned(source, folder, newName, orientation);
            if (copied) {
                handling = newName;
                Record(target, newName, type, row);
                // An original without its row takes the whole transfer back.
                if (!original_.empty()) {
                    const KeptOriginalRecord kept =
                        RecordKeptOriginal(db_, settings_.masterFolder, original_);
                    if (!kept.Recorded)
                        throw RecordFailure{kept.Reason, kept.Error};
                }
            } else if (!original_.empty()) {
                // An original without its copy would lie there unrecorded.
                RemoveFile(original_);
                std::erase(createdFiles_, original_);
            }
        }
        if (!copied) {
            outcome_.failedCopies.push_back(name);
            // On a full disk the next copies fail too: they are not tried.
            if (!outcome_.diskFullAt.empty()) {
                for (int rest = step + 1; rest < total; ++rest)
                    outcome_.failedCopies.push_back(
                        ReadableFileName(PathLeaf(files[order.files[rest]])));
                break;
            }
            continue;
        }
        ++outcome_.filesCopied;
        if (!mainType)
            ++outcome_.filesCopiedToSubFolders;
        if (typeIndex >= 0)
            ++outcome_.copiedPerType[typeIndex];
        if (name != PathLeaf(source))
            outcome_.readAsLatin1.push_back(newName);
        observer_.FileCopied(newName);
    }
    // A folder made for pictures of which none came is not kept, nor its row.
    if (outcome_.filesCopied == 0 && !settings_.madeFolders.empty()) {
        RollbackIfOpen(db_);
        RemoveMade();
        outcome_.folderIndex = -1;
        return;
    }
    // The rows may only describe files that are on the disk.
    if (!settings_.flushFolder(destination))
        throw FlushFailure();
    committing = true;
    db_.Commit();
}

void Transfer::RemoveMade()
{
    for (auto it = createdFiles_.rbegin(); it != createdFiles_.rend(); ++it)
        RemoveFile(*it);
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it)
        RemoveEmptyFolder(*it);
    createdFiles_.clear();
    createdFolders_.clear();
    const auto& made = settings_.madeFolders;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        // rmdir takes only an empty folder: one that holds anything stays, and so do the
        // folders above it.
        if (!RemoveEmptyFolder(StripTrailingSeparator(*it)))
            break;
        if (it == made.rbegin())
            outcome_.destinationRemoved = true;
    }
}

void Transfer::TakeBack()
{
    RollbackIfOpen(db_);
    RemoveMade();
    outcome_.failed = true;
    outcome_.commitFailed = committing;
    outcome_.failedAt = committing ? wxString() : handling;
    outcome_.filesTakenBack = outcome_.filesCopied;
    outcome_.filesCopied = 0;
    outcome_.filesCopiedToSubFolders = 0;
    std::fill(outcome_.copiedPerType.begin(), outcome_.copiedPerType.end(), 0);
}

} // namespace

bool CopyFileExclusive(const wxString& from, const wxString& to, TransferObserver* observer)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[ChunkSize]);
    return buffer && CopyWithBuffer(from, to, observer, buffer.get());
}

TransferOutcome TransferPictures(wxSQLite3Database& db, const std::vector<wxString>& files,
                                 const wxString& destination, const TypeTable& types,
                                 const TransferSettings& settings, TransferObserver& observer,
                                 ExifReader& reader)
{
    TransferOutcome outcome;
    Transfer transfer(db, types, settings, observer, reader, outcome);
    try {
        transfer.Run(files, EnsureTrailingSeparator(destination));
    } catch (const wxSQLite3Exception& failure) {
        outcome.databaseError = failure.GetMessage();
        const int error = WriteErrorOf(failure);
        outcome.failureReason = error > 0 ? SystemReasonText(error)
                                          : DatabaseReasonText(failure);
        if (IsDiskFull(error))
            outcome.diskFullAt = settings.masterFolder;
        transfer.TakeBack();
    } catch (const RecordFailure& failure) {
        outcome.failureReason = failure.reason;
        if (IsDiskFull(failure.error) && outcome.diskFullAt.empty())
            outcome.diskFullAt = settings.masterFolder;
        transfer.TakeBack();
    } catch (const FlushFailure&) {
        transfer.TakeBack();
        outcome.flushFailed = true;
    }
    return outcome;
}

wxString TransferNotePath(const wxString& databaseFile)
{
    return ParentFolder(databaseFile) + "." + PathLeaf(databaseFile) + "-transfer";
}

bool ClearInterruptedTransfer(wxSQLite3Database& db, const wxString& masterFolder,
                              wxString* told)
{
    if (told)
        told->clear();
    const wxString notePath = NoteOf(db);
    // A note being written when the program was killed: the note before it, if any, holds.
    if (!notePath.empty()) {
        const wxString temporary = AtomicWriteTemporaryPath(notePath);
        if (IsRegularFile(temporary, false))
            RemoveFile(temporary);
    }
    std::vector<wxString> lines;
    if (notePath.empty() || IsSymbolicLink(notePath)
        || !ReadTextFileLines(notePath, 65536, [&](const std::string& line, bool cut) {
               if (!cut)
                   lines.push_back(DecodeUtf8OrLatin1(line.data(), line.size()));
           }))
        return true;
    std::vector<wxString> wrote;
    std::vector<wxString> made;
    std::vector<wxString> planned;
    std::vector<wxString> originals;
    for (const wxString& line : lines) {
        const wxString path = StripTrailingSeparator(line.Mid(2));
        if (line.length() < 3 || line[1] != '\t' || !IsPathInside(path, masterFolder)
            || StripTrailingSeparator(masterFolder) == path)
            continue;
        if (line[0] == 'D' || line[0] == 'M')
            wrote.push_back(path);
        if (line[0] == 'M')
            made.push_back(path);
        // The leftovers of a file's copy lie in its own folder.
        if (line[0] == 'F' || line[0] == 'O')
            wrote.push_back(StripTrailingSeparator(ParentFolder(path)));
        if (line[0] == 'F')
            planned.push_back(path);
        if (line[0] == 'O')
            originals.push_back(path);
    }
    std::sort(wrote.begin(), wrote.end());
    wrote.erase(std::unique(wrote.begin(), wrote.end()), wrote.end());
    for (const wxString& folder : wrote) {
        std::vector<DirectoryEntry> entries;
        if (IsSymbolicLink(folder) || !ListDirectory(folder, entries))
            continue;
        std::vector<wxString> temporaries;
        for (const DirectoryEntry& entry : entries)
            if (!entry.isFolder && IsTemporaryName(entry.name))
                temporaries.push_back(entry.name);
        ClearLeftoverTemporaries(EnsureTrailingSeparator(folder), temporaries);
    }
    bool whole = true;
    // Every name noted was free when the transfer began: what lies there now it made. An
    // original kept for a picture that never took its name belongs to no picture.
    for (const wxString& original : originals) {
        const wxString picture =
            ParentFolder(StripTrailingSeparator(ParentFolder(original))) + PathLeaf(original);
        if (IsRegularFile(original, false) && !PathExists(picture))
            whole = RemoveFile(original) && whole;
    }
    long brought = 0;
    for (const wxString& file : planned)
        if (IsMainTypeFile(file) && IsRegularFile(file, false))
            ++brought;
    // Sub-folders were noted after their event folder: the deepest go first.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        std::vector<DirectoryEntry> entries;
        if (IsSymbolicLink(*it) || !ListDirectory(*it, entries))
            continue;
        try {
            if (!entries.empty() || GetFolderIndexInside(db, *it, masterFolder) >= 0)
                continue;
        } catch (const wxSQLite3Exception&) {
            whole = false;
            continue;
        }
        whole = RemoveEmptyFolder(*it) && whole;
    }
    // A note of a transfer that had begun its copies: the user hears once what it came to.
    if (told && !planned.empty())
        *told = MessageTokens()
                    .X(brought)
                    .Plural(brought)
                    .Apply(Translate("The last transfer of new pictures was cut short: it "
                                     "brought in x? pictures?. The pictures it did not bring in "
                                     "are still on their source and can be transferred again."));
    if (whole)
        RemoveFile(notePath);
    return whole;
}
