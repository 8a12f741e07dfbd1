// A change on a disk with no room left: nothing is changed and the user reads that the disk
// is full, and where.
#include "base/DiskFull.h"

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/FileRenameBatch.h"
#include "filechanges/FolderNumbering.h"
#include "support/ShownChange.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/PictureFolderFixture.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <sqlite3.h>
#include <vector>

TEST(DiskFull, OnlyAFullDiskOrQuotaIsToldAsSuchWithItsFolder)
{
    const struct {
        int error;
        bool told;
    } cases[] = {{ENOSPC, true}, {EDQUOT, true}, {EIO, false}, {EEXIST, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const wxString text = DiskFullText(c.error, "/pictures/2013/");
        EXPECT_EQ(text.Contains("is full"), c.told) << text;
        EXPECT_EQ(text.Contains("/pictures/2013/"), c.told) << text;
    }
    // A write whose folder is unknown names the full disk without a folder, never as ''.
    EXPECT_EQ(DiskFullText(ENOSPC, wxString()), "The disk is full: make room on it and try again.");
    EXPECT_EQ(WriteErrorOf(wxSQLite3Exception(SQLITE_FULL, "full")), ENOSPC);
    EXPECT_EQ(WriteErrorOf(wxSQLite3Exception(SQLITE_IOERR, "io")), 0);
}

// Four captions renamed with no block, one block and two blocks left: the change's journal or
// the database's own cannot be written. Every file keeps its name and its row, no journal
// stays, and the one message names the full disk's folder.
TEST(DiskFull, ARenameOnAFullDiskIsPutBackWholeAndTheUserToldWhere)
{
    const std::vector<wxString> names = {"0001  Paris.JPG", "0002  Paris.JPG", "0003  Paris.JPG",
                                         "0004  Paris.JPG"};
    for (const int blocks : {0, 1, 2}) {
        SCOPED_TRACE(blocks);
        SmallFileSystem disk(1 << 20);
        if (!disk.Mounted())
            GTEST_SKIP() << "no file system of its own can be mounted here";
        const wxString master = disk.Path();
        const wxString folder = master + "2010s/2013/2013 07 14 Beach/";
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(master));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        const int folderIndex = InsertFolderRecord(db, master, folder);
        for (const wxString& name : names) {
            ASSERT_TRUE(WriteTextFile(folder + name, name.ToStdString()));
            ASSERT_TRUE(InsertFileRecord(db, "2013", name, "JPG", "2013:07:14", folderIndex));
        }
        const auto ids = ReadFolderRowIds(db, folderIndex);
        std::vector<FileWithRows> files;
        for (const wxString& name : names) {
            wxString renamed = name;
            renamed.Replace("Paris", "Lyon");
            files.push_back({{folder + name, folder + renamed, wxString(), false}, ids.at(name), renamed});
        }
        disk.FillLeaving(blocks);

        MessageRecorder messages;
        FileRenameBatch batch;
        EXPECT_EQ(RenameFilesWithRows(db, NoQuestions(),
                                      files, batch), BatchOutcome::JournalFailed);
        Show(batch.Told());
        EXPECT_EQ(PictureFolderFixture::FileNames(folder), names);
        std::vector<wxString> rows;
        wxSQLite3ResultSet result = db.ExecuteQuery("SELECT FileName FROM Files ORDER BY FileName");
        while (result.NextRow())
            rows.push_back(result.GetAsString(0));
        result.Finalize();
        EXPECT_EQ(rows, names);
        EXPECT_FALSE(wxFileName::Exists(ChangeJournalPath(db), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_TRUE(messages.Texts()[0].Contains("is full")) << messages.Texts()[0];
        EXPECT_TRUE(messages.Texts()[0].Contains("'" + master + "'")) << messages.Texts()[0];
        db.Close();
    }
}

// The numbering of a folder read on a disk without room for its journal: the files keep
// their names and the one message says that the disk is full.
TEST(DiskFull, TheFolderReadsNumberingOnAFullDiskSaysSo)
{
    const std::vector<wxString> names = {"A.JPG", "B.JPG", "C.JPG"};
    for (const int blocks : {0}) {
        SCOPED_TRACE(blocks);
        SmallFileSystem disk(1 << 20);
        if (!disk.Mounted())
            GTEST_SKIP() << "no file system of its own can be mounted here";
        const wxString master = disk.Path();
        const wxString folder = master + "2010s/2013/2013 07 14 Beach/";
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(master));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        InsertFolderRecord(db, master, folder);
        for (const wxString& name : names)
            ASSERT_TRUE(WriteTextFile(folder + name, name.ToStdString()));
        disk.FillLeaving(blocks);

        MessageRecorder messages;
        const FolderReadResult result = Shown(ReadAndNumberFolder(db, master, folder, nullptr));
        EXPECT_TRUE(result.databaseFailed);
        EXPECT_EQ(PictureFolderFixture::FileNames(folder), names);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_TRUE(messages.Texts()[0].StartsWith("The disk that holds '" + folder + "' is full"))
            << messages.Texts()[0];
        db.Close();
    }
}

// A read of a folder whose files are numbered already renames nothing: only the rows it adds
// meet the full disk, and the message says so all the same.
TEST(DiskFull, TheFolderReadsRowsOnAFullDiskSaySo)
{
    const std::vector<wxString> names = {"01--A.JPG", "02--B.JPG", "03--C.JPG"};
    SmallFileSystem disk(1 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    const wxString master = disk.Path();
    const wxString folder = master + "2010s/2013/2013 07 14 Beach/";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master));
    bool moved = false;
    CheckDatabaseTables(db, moved);
    const int folderIndex = InsertFolderRecord(db, master, folder);
    for (const wxString& name : names)
        ASSERT_TRUE(WriteTextFile(folder + name, name.ToStdString()));
    disk.FillLeaving(0);

    MessageRecorder messages;
    const FolderReadResult result = Shown(ReadAndNumberFolder(db, master, folder, nullptr));
    EXPECT_TRUE(result.databaseFailed);
    EXPECT_FALSE(result.renameFailed);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder), names);
    EXPECT_TRUE(ReadFolderRowIds(db, folderIndex).empty());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("The disk that holds '" + folder + "' is full"))
        << messages.Texts()[0];
    db.Close();
}
