/*
 * Builds small event folders on disk and checks how each subfolder is classed, who owns each file,
 * what row a file gets and what is reported when a folder cannot be received. The tests that touch
 * the disk start from their own EventFolderTree: files are added first, then EventFolder::Read
 * takes the folder in, and only then are roles and owners asked for. The table for IsTypeFolder
 * works on lists of directory entries and needs no disk. The last two tests install a trigger that
 * makes the database refuse folder rows, so that the reasons handed back can be compared.
 */
#include "DatabaseTestSupport.h"

#include "base/DatabaseAccess.h"
#include "base/EventFolder.h"
#include "base/FolderRecords.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A test database with its schema and one event folder below its decade and year folders. `event`
// ends in a slash, so a relative name can be appended to it directly.
struct EventFolderTree : TestDatabase {
    wxString event;

    EventFolderTree()
    {
        CreateSchema();
        event = dir / "2010s/2014/2014 08 01 Trip/";
        MakeFolders(event);
    }
    // Writes the single byte "x" below the event and makes the folders on the way, so "NEF/03
    // Beach.NEF" also creates NEF. The content is no picture, which means that whatever the tests
    // learn comes from names and places. A failed ASSERT leaves only this helper: the test is
    // marked as failed but its body runs on.
    void File(const wxString& relative)
    {
        const wxString path = event + relative;
        MakeFolders(path.BeforeLast('/'));
        ASSERT_TRUE(WriteTextFile(path, "x"));
    }
};

} // namespace

// The tree holds both NEF and nef as separate folders, so this test needs a file system that tells
// letter case apart.
TEST(EventFolderModel, ASubFolderIsATypeFolderByWhatItHolds)
{
    EventFolderTree t;
    t.File("03  Beach.JPG");
    t.File("NEF/03  Beach.NEF");
    t.File("nikon/03  Beach.NEF");
    t.File("raw/01  Alone.nef");
    t.File("HEIC/04  Phone.heic");
    t.File("M2TS/clip.m2ts");
    t.File("best/03  Beach.JPG");
    t.File("SELECTS/03  Beach.JPG");
    t.File("Fav/03  Beach.JPG");
    t.File("JPG/03  Beach.JPG");
    // Neither file makes MOV a type folder: the one with the right ending is hidden, the other has
    // another ending.
    t.File("MOV/.hidden.MOV");
    t.File("MOV/notes.txt");
    // The ending must equal the folder's name, so a .tif file does not make TIFF a type folder.
    t.File("TIFF/scan.tif");
    t.File("Original/03  Beach.JPG");
    // Both folders stay empty. Email still gets its role, which therefore comes from the name,
    // while PRINT falls to the user.
    MakeFolders(t.event + "Email");
    MakeFolders(t.event + "PRINT");
    t.File("nef/05  Dunes.NEF");
    // A symbolic link named CR2 that leads to files ending in .NEF; the table expects it to count
    // as the user's.
    ASSERT_EQ(0, symlink((t.event + "NEF").fn_str(), (t.event + "CR2").fn_str()));

    EventFolder folder;
    ASSERT_TRUE(folder.Read(t.event));
    using Role = EventFolder::Role;
    const struct {
        const char* name;
        Role role;
    } cases[] = {
        {"NEF", Role::Type},     {"nef", Role::Type},      {"HEIC", Role::Type},
        {"M2TS", Role::Type},    {"nikon", Role::Users},   {"raw", Role::Users},
        {"best", Role::Users},   {"SELECTS", Role::Users}, {"Fav", Role::Users},
        {"JPG", Role::Users},    {"MOV", Role::Users},     {"TIFF", Role::Users},
        {"PRINT", Role::Users},  {"CR2", Role::Users},     {"Original", Role::Original},
        {"Email", Role::Email},  {"Gone", Role::Missing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.role, folder.RoleOf(c.name)) << c.name;
    // Capital letters sort before small ones, so NEF stands ahead of nef. Original and Email are
    // not in the list although they have roles of their own.
    EXPECT_EQ((std::vector<wxString>{"HEIC", "M2TS", "NEF", "nef"}), folder.TypeFolders());
    // The first spelling in character-code order receives the type's files.
    EXPECT_EQ("NEF", folder.TypeFolderOf("nef"));
    EXPECT_EQ("HEIC", folder.TypeFolderNameFor("heic"));
    // MOV exists here but is the user's, so there is no type folder to return. TypeFolderNameFor
    // still answers with the name such a folder would have, in capitals.
    EXPECT_EQ("", folder.TypeFolderOf("MOV"));
    EXPECT_EQ("MOV", folder.TypeFolderNameFor("mov"));

    // These checks go to the disk by path, without the EventFolder read above, and take the path
    // with or without its closing slash.
    EXPECT_TRUE(IsTypeFolderOnDisk(t.event + "nef"));
    EXPECT_TRUE(IsTypeFolderOnDisk(t.event + "HEIC/"));
    EXPECT_FALSE(IsTypeFolderOnDisk(t.event + "best"));
    EXPECT_FALSE(IsTypeFolderOnDisk(t.event + "PRINT/"));
    EXPECT_TRUE(IsFollowerFolderOnDisk(t.event + "Email/"));
    EXPECT_FALSE(IsFollowerFolderOnDisk(t.event + "Fav"));
}

// The name of a type folder names a type of any length in any letter case, and the folder
// holds a file of it that is no folder and not hidden; the main type and the user's names are
// no types of theirs.
TEST(EventFolderModel, ATypeFolderIsNamedAfterTheTypeOfAFileItHolds)
{
    // The first flag marks a folder, as the "old.NEF" case at the end of the table sets it; plain
    // files leave both flags false.
    const auto file = [](const char* name) { return DirectoryEntry{name, false, false}; };
    // One matching file is enough, as RW2 beside notes.txt shows. Apart from letter case the name
    // must equal the ending exactly: scan.TIFF makes TIFF a type folder but not TIF, and a blank
    // or a dot in the name rules it out.
    const struct {
        const char* folder;
        std::vector<DirectoryEntry> entries;
        bool type;
    } cases[] = {
        {"NEF", {file("02  Beach.NEF")}, true},
        {"nef", {file("02  Beach.NEF")}, true},
        {"Nef", {file("02  Beach.nef")}, true},
        {"3GP", {file("clip.3gp")}, true},
        {"RW2", {file("notes.txt"), file("01  Lake.RW2")}, true},
        {"TIFF", {file("scan.TIFF")}, true},
        {"TIF", {file("scan.TIFF")}, false},
        {"JPG", {file("05--Best.JPG")}, false},
        {"jpeg", {file("05--Best.jpeg")}, false},
        {"Fav", {file("05--Best.JPG")}, false},
        {"2014", {file("05--Best.JPG")}, false},
        {"Original", {file("05--Best.JPG")}, false},
        {"Email", {file("05--Best.JPG")}, false},
        {"NE F", {file("02  Beach.NEF")}, false},
        {"NEF.", {file("02  Beach.NEF")}, false},
        {"NEF", {}, false},
        {"NEF", {file(".02  Beach.NEF")}, false},
        {"NEF", {DirectoryEntry{"old.NEF", true, false}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, IsTypeFolder(c.folder, c.entries)) << c.folder;
}

// What decides is whether a picture of the same name stands in the event folder. "03  Beach.JPG"
// does, so its NEF and Email files follow it; "07  Alone.NEF" and "09  Gone.JPG" have none and
// stand on their own. The copy in Fav remains the user's even though its picture exists.
TEST(EventFolderModel, AFileIsAPicturesWhenItsPictureIsThereAndTheUsersOtherwise)
{
    EventFolderTree t;
    t.File("03  Beach.JPG");
    t.File("NEF/03  Beach.NEF");
    t.File("NEF/07  Alone.NEF");
    t.File("MOV/clip.MOV");
    t.File("Email/03  Beach.JPG");
    t.File("Original/09  Gone.JPG");
    t.File("Fav/03  Beach.JPG");
    EventFolder folder;
    ASSERT_TRUE(folder.Read(t.event));
    using Owner = EventFolder::Owner;
    const struct {
        const char* path;
        Owner owner;
    } cases[] = {
        {"03  Beach.JPG", Owner::Picture},      {"NEF/03  Beach.NEF", Owner::Follower},
        {"Email/03  Beach.JPG", Owner::Follower}, {"NEF/07  Alone.NEF", Owner::Own},
        {"MOV/clip.MOV", Owner::Own},           {"Original/09  Gone.JPG", Owner::Own},
        {"Fav/03  Beach.JPG", Owner::Users},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.owner, folder.OwnerOf(t.event + c.path)) << c.path;
    // This file is never created: a path in a sibling event is outside whether or not anything is
    // there.
    EXPECT_EQ(Owner::Outside, folder.OwnerOf(t.dir / "2010s/2014/2014 Other/03  Beach.JPG"));
    EXPECT_FALSE(EventFolder().Read(t.event + "Missing"));
}

TEST(EventFolderModel, AFileInItsTypeFolderIsDatedAndRecordedAsTheRebuildRecordsIt)
{
    EventFolderTree t;
    t.File("nef/01  Market.NEF");
    // The file holds only "x", so year and date must come from the path: the event folder's "2014
    // 08 01" becomes "2014:08:01". The type is given in capitals although the folder is spelled
    // nef.
    const FileRow inType = RowOfFile(t.dir.Path(), t.event + "nef/01  Market.NEF");
    EXPECT_EQ("2014", inType.year);
    EXPECT_EQ("01  Market.NEF", inType.name);
    EXPECT_EQ("NEF", inType.type);
    EXPECT_EQ("2014:08:01", inType.date);
}

TEST(EventFolderModel, AReceivingFolderIsMadeAndRecordedOnceOrSaysWhyNot)
{
    EventFolderTree t;
    std::vector<wxString> made;
    const wxString target = t.dir / "2010s/2015/2015 Beach/NEF/";
    const FolderReceipt first = ReceiveFolder(t.db, t.dir.Path(), target, true, &made);
    ASSERT_TRUE(first.Received()) << first.reason;
    // Only folders that were missing are listed, outermost first and without a closing slash.
    // "2010s" is absent because the fixture has already made it.
    EXPECT_EQ((std::vector<wxString>{t.dir / "2010s/2015", t.dir / "2010s/2015/2015 Beach",
                                     t.dir / "2010s/2015/2015 Beach/NEF"}),
              made);
    // Receiving a folder that already has a row returns the same index instead of adding a second
    // row.
    EXPECT_EQ(first.index, ReceiveFolder(t.db, t.dir.Path(), target).index);
    EXPECT_EQ(first.index, GetFolderIndex(t.db, target));

    // A file in the way of the folder: the system's words, once.
    t.File("Email");
    const FolderReceipt blocked = ReceiveFolder(t.db, t.dir.Path(), t.event + "Email/");
    EXPECT_FALSE(blocked.Received());
    EXPECT_EQ(EEXIST, blocked.error);
    EXPECT_TRUE(blocked.reason.Contains(t.event + "Email/")) << blocked.reason;
    EXPECT_TRUE(blocked.reason.Contains("File exists")) << blocked.reason;

    // A row the database refuses: its own words, without the wrapper's code.
    t.db.ExecuteUpdate("CREATE TRIGGER refuse BEFORE INSERT ON Folders "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    const FolderReceipt refused = ReceiveFolder(t.db, t.dir.Path(), t.event + "Original/");
    EXPECT_FALSE(refused.Received());
    EXPECT_TRUE(refused.reason.Contains("disk I/O error")) << refused.reason;
    // wxSQLite3 puts a code name and a bracketed number ahead of SQLite's message; neither may
    // reach the reason shown to the user.
    EXPECT_FALSE(refused.reason.Contains("WXSQLITE")) << refused.reason;
    EXPECT_FALSE(refused.reason.Contains("[")) << refused.reason;
    EXPECT_TRUE(refused.reason.Contains(t.event + "Original/")) << refused.reason;
    // This flag tells the two failures apart: the blocked folder failed in the file system and
    // carries an errno, the refused one failed at its row.
    EXPECT_TRUE(refused.rowRefused);
    EXPECT_FALSE(blocked.rowRefused);
}

// A kept original whose folder's row the database refuses: the failure carries which folder
// and the database's own words, and no row is left.
TEST(EventFolderModel, AFileWhoseFolderRowIsRefusedIsNotRecordedAndSaysWhy)
{
    EventFolderTree t;
    t.File("Original/01  Market.JPG");
    t.db.ExecuteUpdate("CREATE TRIGGER refuse BEFORE INSERT ON Folders "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    // The transaction is opened by the caller, so the failing call has to deal with one that is
    // already under way.
    t.db.Begin();
    try {
        RecordFileAsOnDisk(t.db, t.dir.Path(), t.event + "Original/01  Market.JPG");
        ADD_FAILURE() << "recorded";
    } catch (const wxSQLite3Exception& e) {
        EXPECT_EQ("The folder '" + t.event + "Original/' could not be recorded in the database "
                  "(injected failure)",
                  DatabaseReasonText(e));
    }
    // RAISE(ABORT) undoes its own statement and leaves the transaction open. Autocommit being back
    // on therefore shows that the transaction begun above was ended as part of the failure.
    EXPECT_TRUE(t.db.GetAutoCommit());
    EXPECT_EQ(0, t.db.ExecuteScalar("SELECT COUNT(*) FROM Files"));
}
