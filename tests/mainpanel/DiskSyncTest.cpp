#include "base/DiskSync.h"
#include "base/FolderRecords.h"

#include "MasterFolderFixture.h"
#include "mainpanel/FolderNumbering.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct SyncFolder : MasterFolderFixture {
    wxArrayString types, years;
    std::vector<wxString> read;      // folders handed to the folder read, in order
    bool realRead = true;            // number and record them as the panel does
    int busyChanges = 0;

    void Sync()
    {
        DiskSyncServices services;
        services.readFolder = [this](const wxString& folder) {
            read.push_back(folder);
            if (!realRead)
                return 0;
            return ReadAndNumberFolder(db, Master(), folder, nullptr).fileCount;
        };
        services.setBusy = [this](bool) { ++busyChanges; };
        SynchronizeWithDisk(db, Master(), types, years, services);
    }

    // A recorded event folder with its files recorded too.
    int Recorded(int index, const wxString& name, const std::vector<wxString>& files)
    {
        const wxString folder = EventFolder(name);
        AddFolderRow(index, folder, wxAtoi(name.Left(4)));
        for (const wxString& file : files) {
            Put(folder + file);
            AddFileRow(index, file, "2015:01:01 00:00:00", "JPG", name.Left(4));
        }
        return index;
    }
};

std::vector<wxString> Texts(const wxArrayString& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

} // namespace

TEST(DiskSync, EventFolderRuleCountsCharactersBelowTheYearLevel)
{
    const wxString master = "/p/Photos/"; // ten characters: event folders need 22 or more
    struct Case {
        const char* path;
        bool event;
    } cases[] = {
        {"/p/Photos/2010s/2015", false},
        {"/p/Photos/2010s/2015/2015 07 14 Trip", true},
        {"/p/Photos/123456789012", true},
        {"/p/Photos/12345678901", false},
        {"/p/Photos/2010s/2015/._2015 Trip", false},
        {"/p/Photos/2010s/2015/2015 Trip/RAW", true},
        {"/p/Photos/2010s/2015/2015 Trip/Email", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEventFolderPath(c.path, master), c.event) << c.path;
}

TEST(DiskSync, EmptyFoldersTableWithSubFoldersRebuilds)
{
    SyncFolder s;
    const wxString folder = s.EventFolder("2015 07 14 Trip");
    s.Put(folder + "01--a.JPG");
    s.Put(folder + "02--b.JPG");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(s.read.empty()) << "a rebuild and nothing else";
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders"), 1);
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 2);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Elapsed time:"));
    EXPECT_EQ(Texts(s.types), std::vector<wxString>{"JPG"});
    EXPECT_EQ(Texts(s.years), std::vector<wxString>{"2015"});
}

TEST(DiskSync, EmptyMasterFolderAddsNothing)
{
    SyncFolder s;
    s.types.Add("JPG");
    s.years.Add("1999");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_TRUE(s.types.empty());
    EXPECT_TRUE(s.years.empty());
}

TEST(DiskSync, MissingMasterFolderIsReported)
{
    SyncFolder s;
    MessageRecorder messages;
    DiskSyncServices services;
    services.readFolder = [](const wxString&) { return 0; };
    SynchronizeWithDisk(s.db, s.Master() + "gone/", s.types, s.years, services);
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"Error in opening master folder"});
}

TEST(DiskSync, OnlyUnrecordedEventFoldersAreRead)
{
    SyncFolder s;
    s.realRead = false;
    s.Recorded(1, "2015 01 01 Known", {"01--a.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    s.Put(trip + "x.jpg");
    MakeFolders(s.Master() + "2010s/2015/2015 Only folders/sub");
    s.Put(s.Master() + "2010s/2015/2015 Only folders/sub/y.jpg");
    MakeFolders(s.Master() + "2010s/2015/._2015 Mac");
    s.Put(s.Master() + "2010s/2015/._2015 Mac/z.jpg");
    MakeFolders(s.Master() + "123456789012");
    s.Put(s.Master() + "123456789012/w.jpg");
    MakeFolders(s.Master() + "12345678901");
    s.Put(s.Master() + "12345678901/v.jpg");
    s.Put(s.Master() + "2010s/2015/in-year.jpg");
    MessageRecorder messages;
    s.Sync();
    // "Only folders" holds no file of its own, but its sub-folder does.
    const std::vector<wxString> expected = {s.Master() + "123456789012/",
                                            s.Master() + "2010s/2015/2015 07 14 Trip/",
                                            s.Master() + "2010s/2015/2015 Only folders/sub/"};
    EXPECT_EQ(s.read, expected);
    EXPECT_EQ(s.busyChanges, 2);
}

TEST(DiskSync, NewFoldersAreNumberedAndEveryPictureGetsItsRow)
{
    SyncFolder s;
    s.Recorded(1, "2014 05 01 Known", {"01--a.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    const wxString party = s.EventFolder(wxString::FromUTF8("2016 Fête 100%"));
    for (const char* name : {"IMG_1.jpg", "IMG_2.jpg", "clip.mov"})
        s.Put(trip + name);
    s.Put(party + "DSC.1.JPG");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Folders"), 3);
    const int tripIndex = GetFolderIndex(s.db, trip);
    const std::vector<wxString> tripRows = {"01--IMG_1.JPG", "02--IMG_2.JPG", "03--clip.MOV"};
    EXPECT_EQ(s.RowNames(tripIndex), tripRows);
    EXPECT_EQ(s.RowNames(GetFolderIndex(s.db, party)),
              std::vector<wxString>{"01--DSC1.JPG"});
    EXPECT_TRUE(wxFileExists(trip + "03--clip.MOV"));
    const std::vector<wxString> types = {"JPG", "MOV"};
    EXPECT_EQ(Texts(s.types), types);
    const std::vector<wxString> years = {"2014", "2015", "2016"};
    EXPECT_EQ(Texts(s.years), years);
}

TEST(DiskSync, PictureCopiedByHandIsAddedAndStrayFilesAreReported)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
    const wxString trip = s.Master() + "2010s/2015/2015 07 14 Trip/";
    s.Put(trip + "copied.jpg");
    s.Put(s.Master() + "2010s/2015/stray.JPG");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(s.read.empty());
    const std::vector<wxString> expected = {
        "File '" + trip + "copied.jpg' added to base",
        "Adding file 'stray.JPG' to base failed:\nFolder '" + s.Master() + "2010s/2015/' not found in base"};
    EXPECT_EQ(messages.Texts(), expected);
    const std::vector<FileRowText> rows = s.Rows("FileName = 'copied.jpg'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].folderIndex, "1");
    EXPECT_EQ(rows[0].year, "2015");
    EXPECT_EQ(rows[0].type, "JPG");
    // A lower-case "jpg" is dated as a file of a type sub-folder: by its year folder.
    EXPECT_EQ(rows[0].date, "2015");
}

TEST(DiskSync, IgnoredNamesAreNeverCountedOrAdded)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
    const wxString trip = s.Master() + "2010s/2015/2015 07 14 Trip/";
    for (const char* name : {"Thumbs.db", "._01--a.JPG", ".DS_Store"})
        s.Put(trip + name);
    s.Put(s.Master() + "Thumbs.db");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM Files"), 1);
}

TEST(DiskSync, FileNamedLikeARowOfAnotherFolderCountsAsRecorded)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
    s.Recorded(2, "2016 01 01 Other", {});
    s.Put(s.Master() + "2010s/2016/2016 01 01 Other/01--a.JPG");
    s.Put(s.Master() + "2010s/2016/2016 01 01 Other/02--b.JPG");
    MessageRecorder messages;
    s.Sync();
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{"File '" + s.Master() +
                                                      "2010s/2016/2016 01 01 Other/02--b.JPG' added to base"});
}

TEST(DiskSync, ReplacedFoldersWithEqualCountsAreNotReadButTheirFilesReported)
{
    SyncFolder s;
    s.realRead = false;
    s.AddFolderRow(1, s.Master() + "2010s/2015/2015 Gone one/", 2015);
    s.AddFolderRow(2, s.Master() + "2010s/2015/2015 Gone two/", 2015);
    s.Put(s.EventFolder("2015 New one") + "a.JPG");
    s.Put(s.EventFolder("2015 New two") + "b.JPG");
    MessageRecorder messages;
    s.Sync();
    EXPECT_TRUE(s.read.empty());
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Adding file 'a.JPG' to base failed"));
    EXPECT_TRUE(messages.Texts()[1].StartsWith("Adding file 'b.JPG' to base failed"));
}

TEST(DiskSync, TypesAreSortedWithJpgFirstAndYearsAscending)
{
    SyncFolder s;
    s.Recorded(1, "2016 Late", {});
    s.Recorded(2, "2009 Early", {});
    s.Recorded(3, "2012 Middle", {});
    for (const char* type : {"MOV", "AVI", "JPG", "PNG", "JPG"})
        s.AddFileRow(1, wxString("x.") + type, "", type);
    s.Sync();
    const std::vector<wxString> types = {"JPG", "AVI", "MOV", "PNG"};
    EXPECT_EQ(Texts(s.types), types);
    const std::vector<wxString> years = {"2009", "2012", "2016"};
    EXPECT_EQ(Texts(s.years), years);
}

TEST(DiskSync, DatabaseFailureWhileAddingFilesReachesTheCaller)
{
    SyncFolder s;
    s.Recorded(1, "2015 07 14 Trip", {"01--a.JPG"});
    s.Put(s.Master() + "2010s/2015/2015 07 14 Trip/copied.jpg");
    s.db.ExecuteUpdate("CREATE TRIGGER Fail BEFORE INSERT ON Files BEGIN SELECT RAISE(ABORT, 'injected'); END");
    MessageRecorder messages;
    EXPECT_THROW(s.Sync(), wxSQLite3Exception);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(DiskSync, FilesRenamedByTheFolderReadsAreLookedUpByTheirNewNames)
{
    SyncFolder s;
    s.Recorded(1, "2014 05 01 Known", {"01--a.JPG"});
    const wxString trip = s.EventFolder("2015 07 14 Trip");
    s.Put(trip + "b.jpg");
    s.Put(s.Master() + "2010s/2015/stray.JPG");
    MessageRecorder messages;
    s.Sync();
    // Only the stray file is reported: "b.jpg" is now "01--b.JPG" with its row.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Adding file 'stray.JPG' to base failed"));
    EXPECT_EQ(s.RowNames(GetFolderIndex(s.db, trip)), std::vector<wxString>{"01--b.JPG"});
}
