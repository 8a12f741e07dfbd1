/*
 * Gathers the renames of one change into a single list of files and runs that list as one batch.
 * Additions pass through Merge, which keys them by their present path, so that a file wanted twice
 * still has one entry, and ties between entries are kept as group numbers. RunWith then drops the
 * optional renames that compete for a name, hands the rest to the runner of Run or
 * RunInTransaction, and translates the batch's positions back into plan indexes. The vectors
 * files_, direct_ and told_ share one index, which is also what callers hold, so entries are
 * appended and not reordered.
 */
#include "filechanges/PlannedRenames.h"

#include "base/UserMessage.h"
#include "filechanges/NameViews.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

// The name of the file at `path` without folder and extension, as NameWithoutExtension gives
// it, made in one step: a plan makes it for every picture.
wxString StemOf(const wxString& path)
{
    // The view points into `path`, so the text is copied into a wxString before it is returned.
    std::wstring_view leaf = LeafPart(ViewOf(path));
    // Only the last point counts: "a.b.jpg" gives "a.b", and a name without a point is its own
    // stem.
    const size_t dot = leaf.rfind(L'.');
    if (dot != std::wstring_view::npos)
        leaf = leaf.substr(0, dot);
    return wxString(leaf.data(), leaf.size());
}

} // namespace

wxString StayedPicturesText(const std::vector<StayedPicture>& stayed, bool moving)
{
    wxString text;
    for (const StayedPicture& s : stayed) {
        // A blank line parts the pictures, with none before the first.
        if (!text.empty())
            text += "\n\n";
        const MessageTokens tokens = MessageTokens().Star(s.picture).X(s.file);
        // Tested before `moving`, because here the file that failed is not one of the picture's
        // own and needs another sentence.
        if (s.setAside)
            text += tokens.Apply(moving ? Translate("Picture '*' was not moved, nor the files that go with "
                                                    "it: 'x?', a file that bears its new name and goes "
                                                    "with no picture, could not be set aside.")
                                        : Translate("Picture '*' keeps its name, and so do the files that go "
                                                    "with it: 'x?', a file that bears its new name and goes "
                                                    "with no picture, could not be set aside."));
        else if (moving)
            text += tokens.Apply(s.file == s.picture
                                     ? Translate("Picture '*' was not moved, nor the files that go with it.")
                                     : Translate("Picture '*' was not moved, nor the files that go with "
                                                 "it: 'x?' could not be moved."));
        else
            text += tokens.Apply(s.file == s.picture
                                     ? Translate("Picture '*' keeps its name, and so do the files that go "
                                                 "with it.")
                                     : Translate("Picture '*' keeps its name, and so do the files that go "
                                                 "with it: 'x?' could not be renamed."));
        // An error of 0 means that no system reason is known, so the sentence is left out.
        if (s.error != 0)
            text += " " + MessageTokens().Star(SystemReasonText(s.error)).Apply(Translate("The system says: *."));
    }
    return text;
}

PlannedRenames::PlannedRenames(wxSQLite3Database& db, const wxString& masterFolder)
    : db_(db), masterFolder_(masterFolder)
{
}

// Equal paths give equal views and so equal hashes, which byPath_ needs to find a file again.
size_t PlannedRenames::PathHash::operator()(const wxString& path) const
{
    // The string's own hash would copy it first.
    return std::hash<std::wstring_view>()(ViewOf(path));
}

size_t PlannedRenames::Merge(FileWithRows file, bool direct, JournalRows told)
{
    // Remembered for the whole plan: as long as no file has journal rows, the runner gets a null
    // pointer in place of the list.
    anyTold_ = anyTold_ || told.table != JournalRows::Table::None;
    // Groups are the plan's own, made by Together.
    file.file.group = PlannedRename::NoRenameGroup;
    // The path is copied as the key before `file` is moved from, and files_.size() is the index
    // the new entry is about to get.
    const auto [known, added] = byPath_.try_emplace(file.file.from, files_.size());
    if (added) {
        files_.push_back(std::move(file));
        direct_.push_back(direct);
        told_.push_back(std::move(told));
        return known->second;
    }
    FileWithRows& planned = files_[known->second];
    // Worked out before planned.file may be replaced below, which would lose the old flag.
    const bool required = !planned.file.optional || !file.file.optional;
    // The ids of every addition are joined without repeats, so that no row is listed twice for its
    // file.
    for (wxString& id : file.rowIds)
        if (std::find(planned.rowIds.begin(), planned.rowIds.end(), id) == planned.rowIds.end())
            planned.rowIds.push_back(std::move(id));
    // A file's own rename takes the place of one it had as a follower, with its row name and
    // journal rows. A second direct addition does not: the first one stands. The group is carried
    // over, otherwise the file would lose its tie to the picture that brought it.
    if (direct && !direct_[known->second]) {
        file.file.group = planned.file.group;
        planned.file = std::move(file.file);
        planned.rowName = std::move(file.rowName);
        told_[known->second] = std::move(told);
        direct_[known->second] = true;
    }
    // One required addition makes the file required: an optional follower that is later added with
    // a required rename ends with optional false.
    planned.file.optional = !required;
    return known->second;
}

size_t PlannedRenames::AddFile(PlannedRename rename, std::vector<wxString> rowIds, wxString rowName)
{
    return Merge({std::move(rename), std::move(rowIds), std::move(rowName)}, true);
}

size_t PlannedRenames::AddFile(PlannedRename rename, JournalRows told)
{
    return Merge({std::move(rename), {}, wxString()}, true, std::move(told));
}

size_t PlannedRenames::AddPicture(PlannedRename rename, std::vector<wxString> rowIds, wxString rowName,
                                  bool followersOptional)
{
    return AddPictureAs({std::move(rename), std::move(rowIds), std::move(rowName)}, {},
                        followersOptional);
}

size_t PlannedRenames::AddPicture(PlannedRename rename, JournalRows told, bool followersOptional)
{
    return AddPictureAs({std::move(rename), {}, wxString()}, std::move(told), followersOptional);
}

size_t PlannedRenames::AddPictureAs(FileWithRows file, JournalRows told, bool followersOptional)
{
    const PlannedRename& rename = file.file;
    // A picture that keeps its name needs no follower renames, so its folder is not even looked
    // up.
    PictureFollowers* followers = rename.from == rename.to ? nullptr : FollowersBeside(rename.from);
    if (!followers || followers->Empty())
        return Merge(std::move(file), true, std::move(told));
    // `rename` refers into `file`, so the three stems must be taken before Merge moves it away.
    const wxString stem = StemOf(rename.from);
    const wxString newStem = StemOf(rename.to);
    const wxString temporaryStem = rename.temporary.empty() ? wxString() : StemOf(rename.temporary);
    const size_t index = Merge(std::move(file), true, std::move(told));
    // Comes before the followers are merged, so that newly planned files in the way get lower
    // indexes than newly planned followers, which take the names they leave. The flag is read from
    // the merged entry, as an earlier addition may have made the picture required. `followers`
    // stays valid although this call may read another folder, since followers_ holds its objects
    // by pointer.
    SetAsideFor(index, followersOptional || files_[index].file.optional);
    std::vector<FileWithRows> following;
    followers->Add(db_, masterFolder_, stem, newStem, temporaryStem, followersOptional, following);
    for (FileWithRows& f : following) {
        // Merged as not direct, so a rename the file already has for itself is kept and this one
        // adds just its rows.
        const size_t follower = Merge(std::move(f), false);
        if (followersOptional)
            Together(index, follower);
    }
    return index;
}

void PlannedRenames::Together(size_t picture, size_t file)
{
    // A group's number is the index of a picture in it, which lets RunWith find the picture's path
    // from the number alone.
    constexpr size_t None = PlannedRename::NoRenameGroup;
    if (files_[picture].file.group == None)
        files_[picture].file.group = picture;
    const size_t group = files_[picture].file.group;
    const size_t joined = files_[file].file.group;
    if (joined == group)
        return;
    if (joined == None) {
        files_[file].file.group = group;
        return;
    }
    // The file went with another picture already: the two groups are one.
    for (FileWithRows& f : files_)
        if (f.file.group == joined)
            f.file.group = group;
}

void PlannedRenames::SetAsideBefore(size_t picture)
{
    SetAsideFor(picture, files_[picture].file.optional);
}

void PlannedRenames::SetAsideFor(size_t picture, bool optional)
{
    // Copies, not references: Merge below may grow files_ and move its entries.
    const wxString from = files_[picture].file.from;
    const wxString to = files_[picture].file.to;
    if (from == to)
        return;
    // The folder the picture comes into is searched, which for a move is not the one it leaves.
    PictureFollowers* followers = FollowersBeside(to);
    if (!followers || followers->Empty())
        return;
    std::vector<FileWithRows> inTheWay;
    if (followers->AddSetAside(db_, masterFolder_, StemOf(to), optional, inTheWay) == 0)
        return;
    for (FileWithRows& f : inTheWay) {
        // Merged as direct, so IsFollower is false for it and a follower's rename that comes later
        // does not replace this one.
        const size_t index = Merge(std::move(f), true);
        setAside_.push_back(index);
        if (optional)
            Together(picture, index);
    }
}

PictureFollowers* PlannedRenames::FollowersIn(const wxString& folder)
{
    // A folder without followers, or one that could not be read, is kept as null, so it is not
    // tried again.
    auto known = followers_.find(folder);
    if (known == followers_.end()) {
        auto read = std::make_unique<PictureFollowers>();
        if (!HasFollowers(folder, masterFolder_) || !read->Read(folder))
            read.reset();
        known = followers_.emplace(folder, std::move(read)).first;
    }
    // A std::map does not move its entries when others are added, so this pointer stays good for
    // the life of the plan.
    last_ = &*known;
    return known->second.get();
}

PictureFollowers* PlannedRenames::FollowersBeside(const wxString& path)
{
    // A plan's pictures come folder by folder.
    const std::wstring_view folder = FolderPart(ViewOf(path));
    // The folder text is compared as a view, and a wxString is made from it only when the folder
    // changes.
    if (!last_ || ViewOf(last_->first) != folder)
        return FollowersIn(wxString(folder.data(), folder.size()));
    return last_->second.get();
}

std::vector<wxString> PlannedRenames::FollowersOf(const wxString& path)
{
    const PictureFollowers* followers = FollowersBeside(path);
    return followers ? followers->FilesOf(StemOf(path)) : std::vector<wxString>();
}

bool PlannedRenames::FollowsAPicture(const wxString& path)
{
    // The file lies in a sub-folder, so its picture has to be looked for in the event folder above
    // it.
    const wxString eventFolder = EventFolderOf(ParentFolder(path), masterFolder_);
    if (eventFolder.empty())
        return false;
    const PictureFollowers* followers = FollowersIn(eventFolder);
    const wxString stem = StemOf(path);
    if (!followers || !followers->HasPicture(stem))
        return false;
    // A file of the user's own folders follows no one.
    const std::vector<wxString> files = followers->FilesOf(stem);
    return std::find(files.begin(), files.end(), path) != files.end();
}

std::vector<wxString> PlannedRenames::RowIdsOf(int folderIndex, const wxString& fileName)
{
    if (folderIndex < 0)
        return {};
    auto rows = rowIds_.find(folderIndex);
    // The map holds the rows as they were at the first question. Later questions about the same
    // folder do not see rows changed since.
    if (rows == rowIds_.end())
        rows = rowIds_.emplace(folderIndex, ReadFolderRowIds(db_, folderIndex)).first;
    // The name is looked up with its extension.
    const auto found = rows->second.find(fileName);
    return found == rows->second.end() ? std::vector<wxString>() : found->second;
}

BatchOutcome PlannedRenames::Run(UserQuestions& questions, FileRenameBatch& batch,
                                 wxString* databaseError, const std::function<bool()>& moreRows)
{
    // RunWith chooses the files and settles the results; the lambda only supplies the call that
    // does the renaming.
    return RunWith(batch, [&](const std::vector<FileWithRows>& files,
                              const std::vector<JournalRows>* told) {
        return RenameFilesWithRows(db_, questions, files, batch, databaseError, moreRows, told);
    });
}

BatchOutcome PlannedRenames::RunInTransaction(FileRenameBatch& batch,
                                              const std::function<bool()>& moreRows,
                                              const std::function<void(const BatchFailure&)>& tell)
{
    return RunWith(batch, [&](const std::vector<FileWithRows>& files,
                              const std::vector<JournalRows>* told) {
        return RenameFilesWithRowsInTransaction(db_, files, batch, moreRows, tell, told);
    });
}

bool PlannedRenames::Reached(size_t index) const
{
    // Once the run is over, the stored answers are used. They stay all false after a run that was
    // not Done, and an index beyond the plan gives false.
    if (!running_)
        return index < reached_.size() && reached_[index];
    // During the run the batch itself is asked, at its own position: with runningFirst_ 10 and
    // slot 2 that is position 12. A rename that was not tried has no slot and is not reached.
    return index < runningSlots_.size() && runningSlots_[index] != size_t(-1) &&
           running_->Reached(runningFirst_ + runningSlots_[index]);
}

BatchOutcome PlannedRenames::RunWith(FileRenameBatch& batch, const Runner& run)
{
    // One rename per wanted name: the required one, else the first.
    std::vector<bool> tried(files_.size(), true);
    bool allTried = true;
    {
        // The keys are views into files_, which must not change while this map lives.
        std::unordered_map<std::wstring_view, size_t> wanting;
        wanting.reserve(files_.size());
        for (size_t i = 0; i < files_.size(); ++i) {
            const PlannedRename& r = files_[i].file;
            // A file that keeps its name does not compete for it here.
            if (r.from == r.to)
                continue;
            const auto [holder, added] = wanting.try_emplace(ViewOf(r.to), i);
            if (added)
                continue;
            // Of two optional renames to one name the later is dropped. If the later one is
            // required and the holder optional, the holder is dropped and the later takes its
            // place. Two required ones both stay in the run.
            if (r.optional) {
                tried[i] = false;
                allTried = false;
            } else if (files_[holder->second].file.optional) {
                tried[holder->second] = false;
                allTried = false;
                holder->second = i;
            }
        }
    }
    stayed_.clear();
    if (!allTried) {
        // A file not tried keeps the whole of its group at home.
        std::map<size_t, size_t> keptGroups; // group -> the file not tried
        for (size_t i = 0; i < files_.size(); ++i)
            if (!tried[i] && files_[i].file.group != PlannedRename::NoRenameGroup)
                keptGroups.emplace(files_[i].file.group, i);
        // Each member of such a group stays, even one whose own name nobody else wants; renaming
        // it alone would part it from its picture.
        for (size_t i = 0; i < files_.size(); ++i)
            if (keptGroups.count(files_[i].file.group) > 0)
                tried[i] = false;
        // The system was not asked about these, so EEXIST is given as the reason: the name goes to
        // another file of the plan.
        for (const auto& [group, file] : keptGroups)
            stayed_.push_back({files_[group].file.from, files_[file].file.from, EEXIST});
    }
    // The listings are moved out of the followers, so a second run would have nothing left to
    // give.
    if (!listingsGiven_) {
        listingsGiven_ = true;
        for (auto& [folder, followers] : followers_) {
            if (!followers)
                continue;
            batch.KnowListing(folder, followers->TakeListing());
            for (ListedFolder& listing : followers->TakeSubFolderListings())
                batch.KnowListing(listing.folder, std::move(listing.entries));
        }
    }
    // The batch may already hold other renames; those of this plan start here.
    const size_t first = batch.Size();
    constexpr size_t NotTried = size_t(-1);
    // Maps a plan index to its place among the files run. If the middle one of three is not tried,
    // the slots are 0, NotTried, 1.
    runningSlots_.assign(files_.size(), NotTried);
    std::vector<FileWithRows> files;
    std::vector<JournalRows> told;
    // With nothing dropped, places and indexes are the same and files_ itself is passed without a
    // copy.
    if (allTried) {
        for (size_t i = 0; i < files_.size(); ++i)
            runningSlots_[i] = i;
    } else {
        for (size_t i = 0; i < files_.size(); ++i) {
            if (!tried[i])
                continue;
            runningSlots_[i] = files.size();
            // Copied, not moved, because the plan still needs its paths for the reports below. The
            // group numbers in the copies stay plan indexes.
            files.push_back(files_[i]);
            told.push_back(told_[i]);
        }
    }
    // Set before the run so that the caller's row work can ask Reached while it goes on.
    running_ = &batch;
    runningFirst_ = first;
    reached_.clear();
    const BatchOutcome outcome = allTried ? run(files_, anyTold_ ? &told_ : nullptr)
                                          : run(files, anyTold_ ? &told : nullptr);
    reached_.assign(files_.size(), false);
    if (outcome == BatchOutcome::Done) {
        for (size_t i = 0; i < files_.size(); ++i)
            reached_[i] = runningSlots_[i] != NotTried && batch.Reached(first + runningSlots_[i]);
        // The way back from slots to plan indexes: slots 0, NotTried, 1 give the list 0, 2.
        std::vector<size_t> planIndexOf;
        if (!allTried)
            for (size_t i = 0; i < files_.size(); ++i)
                if (runningSlots_[i] != NotTried)
                    planIndexOf.push_back(i);
        for (const FileRenameBatch::GivenUpGroup& g : batch.GivenUp()) {
            // A failure before `first` belongs to renames the batch held earlier, not to this
            // plan.
            if (g.failed < first || g.group >= files_.size())
                continue;
            // `failed` counts in the batch while `group` is already a plan index, so only the
            // first is translated. With `first` 10 and the list 0, 2, a failure at 11 is file 2 of
            // the plan.
            const size_t failed = allTried ? g.failed - first : planIndexOf[g.failed - first];
            // Tells StayedPicturesText that the file in the way was one to be set aside and not a
            // follower.
            const bool lone = std::find(setAside_.begin(), setAside_.end(), failed) != setAside_.end();
            stayed_.push_back({files_[g.group].file.from, files_[failed].file.from, g.error, lone});
        }
        std::vector<std::pair<wxString, wxString>> setAside;
        // Files whose group stayed were not set aside after all and are not told.
        for (size_t i : setAside_)
            if (reached_[i])
                setAside.emplace_back(files_[i].file.from, files_[i].file.to);
        if (gatheredSetAside_)
            gatheredSetAside_->insert(gatheredSetAside_->end(), setAside.begin(), setAside.end());
        else
            batch.Told().Add(SetAsideText(setAside));
    } else {
        // Drops the entries made before the run as well, since a failed run leaves nothing to say
        // about single pictures.
        stayed_.clear();
    }
    // From here on Reached uses the stored answers and no longer touches the batch, which belongs
    // to the caller.
    running_ = nullptr;
    return outcome;
}
