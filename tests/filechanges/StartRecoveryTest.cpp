// The start after a kill: what a change, a writer or a dating cut short left behind is put
// right before anything of the master folder is shown, and nothing of the user's is touched.
#include "filechanges/StartRecovery.h"

#include "base/ExifSave.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "filechanges/ChangeJournal.h"
#include "filechanges/FolderNumbering.h"
#include "maintenance/DatingFinalizationThread.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/RebuiltRows.h"
#include "support/ShownChange.h"
#include "support/TempDir.h"
#include "support/TurnPicture.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Picture(const std::string& date, int width = 64)
{
    CameraJpeg picture;
    picture.width = width;
    picture.height = 48;
    picture.dateTimeOriginal = date;
    const Bytes bytes = MakeCameraJpeg(picture);
    return std::string(bytes.begin(), bytes.end());
}

// Every file below `folder` (hidden ones too) with its bytes, and every folder as "name/".
void ListTree(const wxString& folder, const wxString& under, std::map<wxString, std::string>& tree)
{
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name)) {
        const wxString path = folder + name;
        if (IsRealFolder(path)) {
            tree[under + name + "/"] = std::string();
            ListTree(path + "/", under + name + "/", tree);
        } else {
            tree[under + name] = ReadWholeFile(path);
        }
    }
}

// "2015 07 14 Paris" with two numbered pictures read into their rows, "Original", "Email" and
// "NEF" holding a file each, and the user's own: a folder "Fav" and an empty folder "Empty",
// and hidden files whose names look like the program's temporaries.
struct Master {
    Master()
    {
        Open();
        wxString year;
        CreateEventFolderChain(master.Path(), "2015 07 14 Paris", event, year);
        event = EnsureTrailingSeparator(event);
        WriteTextFile(event + "Arc.JPG", Picture("2015:07:14 10:00:01"));
        WriteTextFile(event + "Paris.JPG", Picture("2015:07:14 10:00:02", 80));
        Shown(ReadAndNumberFolder(*db, master.Path(), event, nullptr, nullptr));
        for (const char* sub : {"Original", "Email", "NEF", "Fav", "Empty"})
            MakeFolders(event + sub);
        WriteTextFile(event + "Original/01--Arc.JPG", "original of 01");
        WriteTextFile(event + "Email/01--Arc.JPG", "copy of 01");
        WriteTextFile(event + "NEF/02--Paris.NEF", "raw of 02");
        WriteTextFile(event + TemporaryNameFor("01--Arc.JPG", TemporaryKind::Copy), "the user's");
        WriteTextFile(event + "Email/" + TemporaryNameFor("01--Arc.JPG", TemporaryKind::PictureSave),
                      "the user's too");
        WriteTextFile(event + "Fav/" + TemporaryNameFor("02--Paris.JPG", TemporaryKind::Copy),
                      "the user's favourite");
    }
    void Open()
    {
        db = std::make_unique<wxSQLite3Database>();
        OpenPictureDatabase(*db, DatabasePathOf(master.Path()));
        bool moved = false;
        CheckDatabaseTables(*db, moved);
    }
    std::map<wxString, std::string> Tree()
    {
        std::map<wxString, std::string> tree;
        ListTree(event, wxString(), tree);
        return tree;
    }
    int FolderIndex() { return GetFolderIndexInside(*db, event, master.Path()); }

    TempDir master;
    wxString event;
    std::unique_ptr<wxSQLite3Database> db;
};

} // namespace

// A copy, a turn keeping its original and an e-mail copy, each killed with its hidden copy
// written and not yet under its name, in the event folder, "Original" or "Email": the start
// takes the hidden copy away, and every other file and folder stays as it was, the user's
// files whose names look like a copy's and the user's empty folder among them.
TEST(StartRecovery, TheHiddenCopiesOfAKilledWriterGoAtTheStart)
{
    struct Case {
        const char* what;
        const char* site;
        wxString leftover;
        std::function<void(Master&)> write;
    };
    const Case cases[] = {
        {"a copy into the event folder", "copy.written",
         TemporaryNameFor("03--Arc.JPG", TemporaryKind::Copy),
         [](Master& m) { CopyNoReplace(m.event + "01--Arc.JPG", m.event + "03--Arc.JPG"); }},
        {"a turn", "save.temporary", TemporaryNameFor("02--Paris.JPG", TemporaryKind::PictureSave),
         [](Master& m) { TurnAsButton(m.event + "02--Paris.JPG", 90); }},
        {"the kept original of a turn", "copy.written",
         "Original/" + TemporaryNameFor("02--Paris.JPG", TemporaryKind::Copy),
         [](Master& m) { TurnAsButton(m.event + "02--Paris.JPG", 90, true); }},
        {"an e-mail copy", "save.temporary",
         "Email/" + TemporaryNameFor("02--Paris.JPG", TemporaryKind::Copy),
         [](Master& m) {
             wxImage image;
             image.LoadFile(m.event + "02--Paris.JPG");
             ExifSave(m.event, "02--Paris.JPG", image, false, nullptr, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder messages;
        Master m;
        const std::map<wxString, std::string> before = m.Tree();
        const std::vector<std::string> rowsBefore = RowsUnlikeRebuild(*m.db, m.master.Path());
        m.db.reset();
        const ChildEnd end = RunInChild([&] {
            m.Open();
            // As the start of the program that was killed did.
            RecoverAtStart(*m.db, m.master.Path());
            KillAtFaultPoint(c.site, 1);
            c.write(m);
        });
        ASSERT_TRUE(end.killed);
        ASSERT_TRUE(IsRegularFile(m.event + c.leftover));

        m.Open();
        EXPECT_EQ(RecoverAtStart(*m.db, m.master.Path()), wxString());
        SetTemporaryRecorder({});
        EXPECT_EQ(m.Tree(), before);
        EXPECT_EQ(RowsUnlikeRebuild(*m.db, m.master.Path()), rowsBefore);
        EXPECT_TRUE(messages.Texts().empty());
    }
}

// A dating killed between its two row writes, after the picture took its new date: the start
// gives the emptied row the date its file holds, as a rebuild does, and so it does for a row an
// earlier version left without a date. A row whose file is gone keeps waiting for its folder.
TEST(StartRecovery, ARowADatingLeftWithoutADateIsDatedFromItsFileAtTheStart)
{
    Master m;
    const wxString newDate = "2015:07:14 12:00:00";
    const int folder = m.FolderIndex();
    // The files of the sub-folders have no rows yet: what differs stays so.
    const std::vector<std::string> rowsBefore = RowsUnlikeRebuild(*m.db, m.master.Path());
    m.db->ExecuteUpdate("UPDATE Files SET PictureDate = '' WHERE FileName = '01--Arc.JPG'");
    InsertFileRecord(*m.db, "2015", "03--Gone.JPG", "JPG", wxString(), folder);
    m.db.reset();
    const ChildEnd end = RunInChild([&] {
        m.Open();
        KillAtFaultPoint("date.written", 1);
        DatingJob job;
        job.FileName = "02--Paris.JPG";
        job.PicturePath = m.event + job.FileName;
        job.FolderIndex = folder;
        job.NewDate = newDate;
        job.OldDate = "2015:07:14 10:00:02";
        DatePictureAndRow(m.db.get(), NoQuestions(), job, FinishDating);
    });
    ASSERT_TRUE(end.killed);
    ASSERT_EQ(GetPictureDateText(m.event + "02--Paris.JPG"), newDate);

    m.Open();
    RecoverAtStart(*m.db, m.master.Path());
    SetTemporaryRecorder({});
    std::map<wxString, wxString> dates;
    wxSQLite3ResultSet rows = m.db->ExecuteQuery("SELECT FileName, PictureDate FROM Files");
    while (rows.NextRow())
        dates[rows.GetAsString(0)] = rows.GetAsString(1);
    EXPECT_EQ(dates, (std::map<wxString, wxString>{{"01--Arc.JPG", "2015:07:14 10:00:01"},
                                                    {"02--Paris.JPG", newDate},
                                                    {"03--Gone.JPG", ""}}));
    m.db->ExecuteUpdate("DELETE FROM Files WHERE FileName = '03--Gone.JPG'");
    EXPECT_EQ(RowsUnlikeRebuild(*m.db, m.master.Path()), rowsBefore);
    // Found by the index, without a scan of every row.
    wxSQLite3ResultSet plan = m.db->ExecuteQuery(
        "EXPLAIN QUERY PLAN SELECT id FROM Files WHERE PictureDate = '' OR PictureDate IS NULL");
    ASSERT_TRUE(plan.NextRow());
    EXPECT_NE(plan.GetAsString(3).Find("FilesUndated"), wxNOT_FOUND) << plan.GetAsString(3);
}

// The record of what was to be made: a noted folder that is empty goes with its row, one that
// holds a file stays, and so does every folder and file not noted, a path outside the master
// folder and a line a kill cut short; a noted hidden copy goes, a turned picture's only copy
// stays. While a journal of a change is left, nothing goes.
TEST(StartRecovery, OnlyWhatWasNotedAndIsEmptyOrALeftoverGoes)
{
    for (const bool journalLeft : {false, true}) {
        SCOPED_TRACE(journalLeft ? "a journal left" : "no journal");
        Master m;
        TempDir outside;
        const wxString made = m.event + "MOV";
        const wxString deeper = m.event + "Original/2";
        const wxString full = m.event + "JPG";
        ASSERT_TRUE(NoteFoldersToBeMade(*m.db, m.master.Path(), deeper + "/x/"));
        ASSERT_TRUE(NoteFoldersToBeMade(*m.db, m.master.Path(), made + "/"));
        ASSERT_TRUE(NoteFoldersToBeMade(*m.db, m.master.Path(), full + "/"));
        ASSERT_TRUE(NoteFoldersToBeMade(*m.db, outside.Path(), outside / "Email/"));
        ASSERT_TRUE(NoteFoldersToBeMade(*m.db, m.master.Path(), m.event + "Empty/"));
        for (const wxString& folder : {made, deeper, deeper + "/x", full, outside / "Email"})
            ASSERT_TRUE(MakeFolders(folder));
        ASSERT_TRUE(WriteTextFile(full + "/01--Arc.JPG", "a file"));
        InsertFolderRecord(*m.db, m.master.Path(), made + "/");
        // A copy's hidden copy goes; a turned picture's whose picture is missing may be its
        // only copy and stays.
        NoteTemporariesIn(*m.db, m.master.Path());
        const wxString copy = TemporaryPathFor(m.event + "03--Arc.JPG", TemporaryKind::Copy);
        const wxString only = TemporaryPathFor(m.event + "04--Lost.JPG", TemporaryKind::PictureSave);
        SetTemporaryRecorder({});
        ASSERT_TRUE(WriteTextFile(copy, "half a copy"));
        ASSERT_TRUE(WriteTextFile(only, "the only copy"));
        const wxString record = MadeRecordPath(m.db->GetDatabaseFilename("main"));
        std::string text = ReadWholeFile(record);
        text += "folder\t" + (m.event + "Fav").ToStdString();
        ASSERT_TRUE(WriteTextFile(record, text));
        const wxString journal = ChangeJournalPath(*m.db);
        if (journalLeft)
            ASSERT_TRUE(WriteTextFile(journal, "Vardelo change journal 2\nrenames\t\nend\n"));

        const MadeLeftovers cleared = ClearMadeLeftovers(*m.db, m.master.Path());
        EXPECT_EQ(IsRealFolder(made), journalLeft);
        EXPECT_EQ(IsRealFolder(deeper), journalLeft);
        EXPECT_EQ(GetFolderIndexInside(*m.db, made + "/", m.master.Path()) >= 0, journalLeft);
        EXPECT_TRUE(IsRealFolder(full));
        EXPECT_TRUE(IsRealFolder(outside / "Email"));
        EXPECT_TRUE(IsRealFolder(m.event + "Fav"));
        EXPECT_TRUE(IsRealFolder(m.event + "Empty"));
        EXPECT_EQ(IsRegularFile(copy), journalLeft);
        EXPECT_EQ(ReadWholeFile(only), "the only copy");
        EXPECT_EQ(cleared.removed.size(), journalLeft ? 0u : 4u);
        EXPECT_EQ(PathExists(record), journalLeft);
        RemoveFile(journal);
    }
}
