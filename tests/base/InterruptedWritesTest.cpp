// Writers killed at exact moments: a picture's copy from a card, its new date, its new pixels.
// What the kill leaves is never a picture's name over something that is not whole, and the
// next read of the folder puts the rest right: every picture once, rows equal to files, no
// temporary left.
#include "acquire/PictureTransfer.h"
#include "base/DateWriter.h"
#include "base/FolderRecords.h"
#include "base/ExifReader.h"
#include "base/ExifSave.h"
#include "base/JpegCodec.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "filechanges/FolderNumbering.h"
#include "maintenance/DatingFinalizationThread.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "filechanges/NamedLeftovers.h"
#include "support/ShownChange.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/NoQuestions.h"
#include "support/TempDir.h"
#include "support/TurnPicture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

std::vector<wxString> NamesIn(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Picture(const std::string& date, int width = 64, uint16_t orientation = 0)
{
    CameraJpeg picture;
    picture.width = width;
    picture.height = 48;
    picture.dateTimeOriginal = date;
    picture.orientation = orientation;
    const Bytes bytes = MakeCameraJpeg(picture);
    return std::string(bytes.begin(), bytes.end());
}

class MasterFolder {
public:
    MasterFolder()
    {
        Open();
        wxString year;
        CreateEventFolderChain(master.Path(), "2015 07 14 Paris", event, year);
        event = EnsureTrailingSeparator(event);
    }
    void Open()
    {
        db = std::make_unique<wxSQLite3Database>();
        OpenPictureDatabase(*db, DatabasePathOf(master.Path()));
        bool moved = false;
        CheckDatabaseTables(*db, moved);
    }
    // The child must not share the parent's connection.
    void Close() { db.reset(); }
    // The reads of the window, which names each kept leftover once.
    FolderReadResult Read() { return Shown(ReadAndNumberFolder(*db, master.Path(), event, nullptr, &named)); }
    // The read of the window, which lists every type.
    FolderReadResult ReadListed()
    {
        const FolderListFilter everyType;
        return Shown(ReadAndNumberFolder(*db, master.Path(), event, &everyType, &named));
    }
    std::map<wxString, wxString> RowDates()
    {
        std::map<wxString, wxString> dates;
        wxSQLite3ResultSet rows = db->ExecuteQuery("SELECT FileName, PictureDate FROM Files");
        while (rows.NextRow())
            dates[rows.GetAsString(0)] = rows.GetAsString(1);
        return dates;
    }
    std::vector<wxString> RowNames()
    {
        std::vector<wxString> names;
        wxSQLite3ResultSet rows = db->ExecuteQuery("SELECT FileName FROM Files ORDER BY FileName");
        while (rows.NextRow())
            names.push_back(rows.GetAsString(0));
        return names;
    }

    TempDir master;
    wxString event;
    std::unique_ptr<wxSQLite3Database> db;
    NamedLeftovers named;
};

std::vector<wxString> SourceFiles(const TempDir& source)
{
    std::vector<wxString> files;
    for (const wxString& name : NamesIn(source.Path()))
        files.push_back(source / name);
    return files;
}

TransferOutcome Transfer(MasterFolder& m, const std::vector<wxString>& files, TypeTable& types,
                         bool autoRotate = false)
{
    TransferSettings settings;
    settings.masterFolder = m.master.Path();
    settings.fileYear = "2015";
    settings.autoRotate = autoRotate;
    TransferObserver quiet;
    ExifReader reader;
    return TransferPictures(*m.db, files, m.event, types, settings, quiet, reader);
}

} // namespace

// Killed while the large second picture is copied (after its first block, after its last):
// nothing stands under its numbered name, and a second transfer copies it whole, once.
TEST(InterruptedWrites, AKilledTransferLeavesNoPartPictureAndTheNextOneCopiesItWhole)
{
    for (const int block : {3, 4}) {
        SCOPED_TRACE(block);
        MessageRecorder messages;
        TempDir source;
        std::map<std::string, wxString> sources;
        const std::string large = Picture("2015:07:14 10:00:02", 64) + std::string(5 << 20, 'x');
        ASSERT_TRUE(WriteTextFile(source / "IMG_0001.JPG", Picture("2015:07:14 10:00:01")));
        ASSERT_TRUE(WriteTextFile(source / "IMG_0002.JPG", large));
        ASSERT_TRUE(WriteTextFile(source / "IMG_0003.JPG", Picture("2015:07:14 10:00:03", 32)));
        const std::vector<wxString> files = SourceFiles(source);

        MasterFolder m;
        m.Close();
        // One block for each small picture, three of 2 MiB for the large one.
        const ChildEnd end = RunInChild([&] {
            m.Open();
            KillAtFaultPoint("copy.block", block);
            TypeTable types;
            types.CountFiles(files, nullptr);
            Transfer(m, files, types);
        });
        ASSERT_TRUE(end.killed);
        EXPECT_EQ(NamesIn(m.event).size(), 2u);
        EXPECT_TRUE(wxFileExists(m.event + "01--IMG_0001.JPG"));
        EXPECT_FALSE(wxFileExists(m.event + "02--IMG_0002.JPG"));

        m.Open();
        m.Read();
        EXPECT_EQ(NamesIn(m.event), std::vector<wxString>{"01--IMG_0001.JPG"});
        EXPECT_EQ(m.RowNames(), std::vector<wxString>{"01--IMG_0001.JPG"});

        TypeTable types;
        const StoredComparison stored = CompareWithFolder(files, m.event, types, nullptr);
        EXPECT_EQ(stored.alreadyStored, 1);
        ASSERT_EQ(stored.newFiles.size(), 2u);
        const TransferOutcome outcome = Transfer(m, stored.newFiles, types);
        EXPECT_EQ(outcome.filesCopied, 2);
        m.Read();

        const std::vector<wxString> names = NamesIn(m.event);
        EXPECT_EQ(m.RowNames(), names);
        std::vector<std::string> contents;
        for (const wxString& name : names)
            contents.push_back(ReadWholeFile(m.event + name));
        std::vector<std::string> expected;
        for (const wxString& file : files)
            expected.push_back(ReadWholeFile(file));
        std::sort(contents.begin(), contents.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(contents, expected);
    }
}

// Pictures the camera held sideways, killed on their way in: after their copy is whole but not
// yet under its name, after their turned bytes are written, and after the turn before the
// picture takes its name. Whatever stands under a picture's name is turned; the folder read
// leaves no temporary, and the next transfer brings the rest in turned.
TEST(InterruptedWrites, ATransferKilledBetweenACopyAndItsTurnLeavesNoUnturnedPicture)
{
    const struct {
        const char* site;
        int count;
    } moments[] = {{"copy.written", 1}, {"save.temporary", 1}, {"transfer.turned", 1},
                   {"copy.written", 2}, {"save.temporary", 2}, {"transfer.turned", 2}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(std::string(moment.site) + " " + std::to_string(moment.count));
        MessageRecorder messages;
        TempDir source;
        ASSERT_TRUE(WriteTextFile(source / "IMG_0001.JPG", Picture("2015:07:14 10:00:01", 64, 6)));
        ASSERT_TRUE(WriteTextFile(source / "IMG_0002.JPG", Picture("2015:07:14 10:00:02", 80, 6)));
        const std::vector<wxString> files = SourceFiles(source);
        const auto turned = [](const wxString& path) {
            ExifReader reader;
            reader.Load(path);
            const wxImage image = LoadPictureFile(path);
            return reader.Info->Orientation == 1 && image.IsOk() && image.GetWidth() == 48;
        };

        MasterFolder m;
        m.Close();
        const ChildEnd end = RunInChild([&] {
            m.Open();
            KillAtFaultPoint(moment.site, moment.count);
            TypeTable types;
            types.CountFiles(files, nullptr);
            Transfer(m, files, types, true);
        });
        ASSERT_TRUE(end.killed);
        for (const wxString& name : NamesIn(m.event)) {
            if (!IsTemporaryName(name)) {
                EXPECT_TRUE(turned(m.event + name)) << name;
            }
        }

        m.Open();
        m.Read();
        TypeTable types;
        const StoredComparison stored = CompareWithFolder(files, m.event, types, nullptr);
        Transfer(m, stored.newFiles, types, true);
        m.Read();
        const std::vector<wxString> names = NamesIn(m.event);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(m.RowNames(), names);
        for (const wxString& name : names)
            EXPECT_TRUE(turned(m.event + name)) << name;
    }
}

// Four pictures dated in one run, killed after the k-th is put in place with its new date and
// before its row takes it: the pictures before it carry their new dates in their rows, and the
// next read of the folder gives the k-th row the date its file holds.
TEST(InterruptedWrites, ADatingKilledBeforeARowTakesItsDateLeavesItToTheNextFolderRead)
{
    const std::vector<wxString> names = {"01--A.JPG", "02--B.JPG", "03--C.JPG", "04--D.JPG"};
    const wxString newDate = "2015:07:14 12:00:00";
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        MessageRecorder messages;
        MasterFolder m;
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_TRUE(WriteTextFile(m.event + names[i],
                                      Picture("2015:07:14 10:00:0" + std::to_string(i + 1))));
        m.Read();
        ASSERT_EQ(NamesIn(m.event), names);
        m.Close();

        const ChildEnd end = RunInChild([&] {
            m.Open();
            const int folderIndex = GetFolderIndexInside(*m.db, m.event, m.master.Path());
            KillAtFaultPoint("date.written", k);
            for (size_t i = 0; i < names.size(); ++i) {
                DatingJob job;
                job.FileName = names[i];
                job.PicturePath = m.event + names[i];
                job.FolderIndex = folderIndex;
                job.NewDate = newDate;
                job.OldDate = "2015:07:14 10:00:0" + std::to_string(i + 1);
                DatePictureAndRow(m.db.get(), NoQuestions(), job, FinishDating);
            }
        });
        ASSERT_TRUE(end.killed);

        m.Open();
        std::map<wxString, wxString> dates = m.RowDates();
        for (int i = 0; i + 1 < k; ++i)
            EXPECT_EQ(dates[names[i]], newDate) << names[i];
        m.ReadListed();
        dates = m.RowDates();
        ASSERT_EQ(dates.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(dates[names[i]], GetPictureDateText(m.event + names[i])) << names[i];
            EXPECT_EQ(dates[names[i]] == newDate, static_cast<int>(i) < k) << names[i];
        }
        EXPECT_EQ(NamesIn(m.event), names);
    }
}

// A database that cannot be written (a full disk) keeps the pictures from their new date:
// the rows could not follow it, and after a restart with the space back rows and files
// still agree.
TEST(InterruptedWrites, NoPictureTakesADateItsRowCannotFollow)
{
    const std::vector<wxString> names = {"01--A.JPG", "02--B.JPG"};
    const wxString newDate = "2015:07:14 12:00:00";
    MessageRecorder messages;
    MasterFolder m;
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(WriteTextFile(m.event + names[i],
                                  Picture("2015:07:14 10:00:0" + std::to_string(i + 1))));
    m.Read();
    const std::map<wxString, wxString> before = m.RowDates();
    ASSERT_EQ(before.size(), names.size());
    std::map<wxString, std::string> bytes;
    for (const wxString& name : names)
        bytes[name] = ReadWholeFile(m.event + name);

    m.db->ExecuteUpdate("CREATE TRIGGER Full BEFORE UPDATE ON Files "
                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    const int folderIndex = GetFolderIndexInside(*m.db, m.event, m.master.Path());
    DatingJob job;
    for (size_t i = 0; i < names.size(); ++i) {
        job.FileName = names[i];
        job.PicturePath = m.event + names[i];
        job.FolderIndex = folderIndex;
        job.NewDate = newDate;
        job.OldDate = "2015:07:14 10:00:0" + std::to_string(i + 1);
        DatePictureAndRow(m.db.get(), NoQuestions(), job, FinishDating);
        EXPECT_FALSE(job.Dated) << names[i];
    }
    EXPECT_EQ(job.DatedCount, 0);
    EXPECT_EQ(job.FailedCount, 2);
    for (const wxString& name : names)
        EXPECT_EQ(ReadWholeFile(m.event + name), bytes[name]) << name;
    EXPECT_EQ(m.RowDates(), before);

    m.db->ExecuteUpdate("DROP TRIGGER Full");
    m.Close();
    m.Open();
    m.ReadListed();
    EXPECT_EQ(m.RowDates(), before);
    for (const wxString& name : names)
        EXPECT_EQ(GetPictureDateText(m.event + name), before.at(name)) << name;
}

// A date write or a turn killed with its new file written but not yet in place: the picture is
// as it was, the folder read neither numbers nor records the leftover but removes it, and the
// next write of that picture works.
TEST(InterruptedWrites, AKilledRewriteLeavesThePictureWholeAndItsTemporaryGoesAtTheNextRead)
{
    struct Case {
        const char* site;
        TemporaryKind kind;
        std::function<bool(const wxString&)> write;
    };
    const auto date = [](const wxString& path) {
        DateWriteRequest request;
        request.PicturePath = path;
        request.OldDate = "2015:07:14 10:00:02";
        request.NewDate = "2015:07:14 12:00:00";
        return WritePictureDate(request).Written();
    };
    const auto turn = [](const wxString& path) {
        return TurnAsButton(path, 90) == PictureTurnResult::Turned;
    };
    const Case cases[] = {{"date.temporary", TemporaryKind::DateWrite, date},
                          {"save.temporary", TemporaryKind::PictureSave, turn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        MessageRecorder messages;
        MasterFolder m;
        ASSERT_TRUE(WriteTextFile(m.event + "Arc.JPG", Picture("2015:07:14 10:00:01")));
        ASSERT_TRUE(WriteTextFile(m.event + "Paris.JPG", Picture("2015:07:14 10:00:02", 80)));
        m.Read();
        const std::vector<wxString> numbered = {"01--Arc.JPG", "02--Paris.JPG"};
        ASSERT_EQ(NamesIn(m.event), numbered);
        const wxString picture = m.event + "02--Paris.JPG";
        const std::string before = ReadWholeFile(picture);
        m.Close();

        const ChildEnd end = RunInChild([&] {
            KillAtFaultPoint(c.site, 1);
            c.write(picture);
        });
        ASSERT_TRUE(end.killed);
        EXPECT_EQ(ReadWholeFile(picture), before);
        const wxString leftover = TemporaryPathFor(picture, c.kind);
        EXPECT_TRUE(wxFileExists(leftover));

        m.Open();
        const FolderReadResult read = m.Read();
        EXPECT_EQ(read.fileCount, 2);
        EXPECT_EQ(NamesIn(m.event), numbered);
        EXPECT_EQ(m.RowNames(), numbered);
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_TRUE(c.write(picture));
        EXPECT_NE(ReadWholeFile(picture), before);
        EXPECT_EQ(NamesIn(m.event), numbered);
    }
}

// Before any folder read: a leftover of a killed write does not stop the next write.
TEST(InterruptedWrites, ALeftoverTemporaryDoesNotBlockTheNextWrite)
{
    MasterFolder m;
    const wxString picture = m.event + "01--Paris.JPG";
    ASSERT_TRUE(WriteTextFile(picture, Picture("2015:07:14 10:00:01")));
    ASSERT_TRUE(WriteTextFile(DateWriteTemporaryPath(picture), "half a picture"));
    ASSERT_TRUE(WriteTextFile(TemporaryPathFor(picture, TemporaryKind::PictureSave), "half"));
    DateWriteRequest request;
    request.PicturePath = picture;
    request.OldDate = "2015:07:14 10:00:01";
    request.NewDate = "2015:07:14 12:00:00";
    EXPECT_TRUE(WritePictureDate(request).Written());
    MessageRecorder messages;
    EXPECT_EQ(TurnAsButton(picture, 90), PictureTurnResult::Turned);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(NamesIn(m.event), std::vector<wxString>{"01--Paris.JPG"});
}

// Leftovers of earlier versions stand unhidden beside the pictures: the read removes those
// that are copies of their picture, keeps and tells the one whose picture is missing, and
// numbers real pictures whose names merely begin with "C" or "D".
TEST(InterruptedWrites, TheFolderReadPutsLeftoversOfEveryFormRight)
{
    MasterFolder m;
    for (const char* name : {"01--Paris.JPG", "D01--Paris.JPG", "C01--Paris.JPG",
                             "D07--Lost.JPG", "Christmas.JPG"})
        ASSERT_TRUE(WriteTextFile(m.event + name, Picture("2015:07:14 10:00:01")));
    ASSERT_TRUE(WriteTextFile(m.event + TemporaryNameFor("01--Paris.JPG", TemporaryKind::Copy),
                              "part"));
    MessageRecorder messages;
    const FolderReadResult read = m.Read();
    EXPECT_EQ(read.fileCount, 2);
    const std::vector<wxString> expected = {"01--Paris.JPG", "02--Christmas.JPG", "D07--Lost.JPG"};
    EXPECT_EQ(NamesIn(m.event), expected);
    EXPECT_EQ(m.RowNames(), (std::vector<wxString>{"01--Paris.JPG", "02--Christmas.JPG"}));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].Contains(m.event + "D07--Lost.JPG")) << messages.Texts()[0];
}

// A user's or another program's picture named like an old temporary, beside the picture its
// name points to but with other bytes, is never removed: it stays with its bytes and the user
// is told once where it is, however often the folder is read.
TEST(InterruptedWrites, APictureNamedLikeAnOldTemporaryIsKeptAndNamedOnce)
{
    MasterFolder m;
    const std::string picture = Picture("2015:07:14 10:00:05");
    const std::string own = Picture("2015:07:14 10:00:09", 80);
    const std::string family = Picture("2016:01:02 11:00:00", 96);
    const std::vector<wxString> numbered = {"01--Arc.JPG", "02--Louvre.JPG", "03--Seine.JPG",
                                            "04--Tower.JPG", "05--IMG_0005.JPG"};
    for (const wxString& name : numbered)
        ASSERT_TRUE(WriteTextFile(m.event + name, name == "05--IMG_0005.JPG" ? picture
                                                                            : Picture("2015:07:14 10:00:01")));
    ASSERT_TRUE(WriteTextFile(m.event + "D05--IMG_0005.JPG", own));
    ASSERT_TRUE(WriteTextFile(m.event + "C03--Seine.JPG", family));
    MessageRecorder messages;
    m.Read();
    EXPECT_EQ(ReadWholeFile(m.event + "D05--IMG_0005.JPG"), own);
    EXPECT_EQ(ReadWholeFile(m.event + "C03--Seine.JPG"), family);
    EXPECT_EQ(ReadWholeFile(m.event + "05--IMG_0005.JPG"), picture);
    EXPECT_EQ(m.RowNames(), numbered);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].Contains(m.event + "D05--IMG_0005.JPG")) << messages.Texts()[0];
    EXPECT_TRUE(messages.Texts()[0].Contains(m.event + "C03--Seine.JPG")) << messages.Texts()[0];

    m.Read();
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(ReadWholeFile(m.event + "D05--IMG_0005.JPG"), own);
    EXPECT_EQ(ReadWholeFile(m.event + "C03--Seine.JPG"), family);
}

// A turn that keeps the original and an e-mail copy, each killed with its copy written but
// not yet under its name: the hidden copy stands in "Original" or "Email". The next read of the
// event folder removes it and leaves every other file as it was: the pictures, their kept
// originals and e-mail copies, the RAW files, a hidden file of the user's and a folder of the
// user's that holds a file named like a temporary.
TEST(InterruptedWrites, AHiddenCopyLeftInAFollowerFolderGoesAtTheNextRead)
{
    struct Case {
        const char* site;
        const char* subFolder;
        std::function<void(const wxString& event, const wxString& name)> write;
    };
    const Case cases[] = {
        {"copy.written", "Original/",
         [](const wxString& event, const wxString& name) { TurnAsButton(event + name, 90, true); }},
        {"save.temporary", "Email/",
         [](const wxString& event, const wxString& name) {
             wxImage image;
             image.LoadFile(event + name);
             ExifSave(event, name, image, false, nullptr, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        MessageRecorder messages;
        MasterFolder m;
        ASSERT_TRUE(WriteTextFile(m.event + "Arc.JPG", Picture("2015:07:14 10:00:01")));
        ASSERT_TRUE(WriteTextFile(m.event + "Paris.JPG", Picture("2015:07:14 10:00:02", 80)));
        m.Read();
        const wxString name = "02--Paris.JPG";
        ASSERT_TRUE(wxFileExists(m.event + name));
        for (const char* sub : {"Original", "Email", "NEF", "Fav"})
            ASSERT_TRUE(wxMkdir(m.event + sub));
        ASSERT_TRUE(WriteTextFile(m.event + "Original/01--Arc.JPG", "original of 01"));
        ASSERT_TRUE(WriteTextFile(m.event + "Email/01--Arc.JPG", "copy of 01"));
        ASSERT_TRUE(WriteTextFile(m.event + "NEF/02--Paris.NEF", "raw of 02"));
        ASSERT_TRUE(WriteTextFile(m.event + "Email/.notes", "the user's"));
        ASSERT_TRUE(WriteTextFile(m.event + "Fav/" + TemporaryNameFor("01--Arc.JPG", TemporaryKind::Copy),
                                  "the user's favourite"));
        std::map<wxString, std::string> before;
        for (const char* sub : {"", "Original/", "Email/", "NEF/", "Fav/"})
            for (const wxString& file : NamesIn(m.event + sub))
                before[wxString(sub) + file] = ReadWholeFile(m.event + sub + file);
        m.Close();

        const ChildEnd end = RunInChild([&] {
            KillAtFaultPoint(c.site, 1);
            c.write(m.event, name);
        });
        ASSERT_TRUE(end.killed);
        const wxString leftover = c.subFolder + TemporaryNameFor(name, TemporaryKind::Copy);
        ASSERT_TRUE(wxFileExists(m.event + leftover));
        EXPECT_GT(ReadWholeFile(m.event + leftover).size(), 0u);

        m.Open();
        const FolderReadResult read = m.Read();
        EXPECT_FALSE(read.databaseFailed);
        EXPECT_FALSE(wxFileExists(m.event + leftover));
        std::map<wxString, std::string> after;
        for (const char* sub : {"", "Original/", "Email/", "NEF/", "Fav/"})
            for (const wxString& file : NamesIn(m.event + sub))
                after[wxString(sub) + file] = ReadWholeFile(m.event + sub + file);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(messages.Texts().empty());
    }
}
