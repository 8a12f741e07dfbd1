/*
 * Runs transfers of pictures from a card into an event folder on real files and a real SQLite
 * database, and checks names, bytes and rows afterwards. The usual path is to list the source,
 * count its types, compare it with the folder where numbers must go on, transfer, and then read
 * the folder or clear an interrupted run. The type table carries counts and highest numbers from
 * one step to the next, so that order matters. Failures are brought about by triggers, error
 * hooks, a second writer of the database and child processes killed at a named point.
 */
#include "acquire/PictureTransfer.h"
#include "base/ExifReader.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/JpegCodec.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "platform/Paths.h"
#include "base/TurnedPicture.h"
#include "filechanges/FolderNumbering.h"
#include "platform/FaultPoint.h"
#include "platform/FileSystem.h"
#include "platform/PathStatus.h"
#include "support/ShownChange.h"
#include "support/CameraCard.h"
#include "support/JpegBuilder.h"
#include "support/KillChild.h"
#include "support/MessageRecorder.h"
#include "support/OtherWriter.h"
#include "support/QuestionRecorder.h"
#include "support/RebuiltRows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/wxsqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Mean absolute difference per channel of two images of the same size.
double MeanDifference(const wxImage& a, const wxImage& b)
{
    // The count is taken from the first image alone, so both must have the same size and at least
    // one pixel. wxImage keeps three bytes a pixel: two images of 64 x 48 are compared over 9216
    // values.
    const size_t n = size_t(a.GetWidth()) * a.GetHeight() * 3;
    double sum = 0;
    // The channel bytes are unsigned, so the difference is taken in int: 10 against 250 gives -240
    // and counts as 240.
    for (size_t i = 0; i < n; ++i)
        sum += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
    return sum / double(n);
}

struct FileRow {
    // Rows() stores only the part below the event folder: empty for the event folder itself,
    // "MOV/" for its sub-folder.
    wxString folder; // FolderName of the row's folder
    wxString year;
    wxString type;
    wxString date;
    bool operator==(const FileRow&) const = default;
};

// What the camera card offers, below its root.
const std::vector<wxString> CardListing = {
    "DCIM/100CANON/IMG_0001.JPG", "DCIM/100CANON/IMG_0002.jpg",
    "DCIM/100CANON/IMG_0003.JPG", "DCIM/100CANON/IMG_0004.jpg",
    "DCIM/100CANON/MVI_0005.MOV", "PRIVATE/AVCHD/BDMV/STREAM/00000.MTS"};

void Link(const wxString& target, const wxString& link)
{
    // A failing ASSERT leaves only this helper, not the test that called it. The test then runs on
    // without the link, with the failure recorded.
    ASSERT_EQ(symlink(target.fn_str(), link.fn_str()), 0);
}

// A master folder with its database and an event folder made as the dialog makes it.
class TransferTest : public ::testing::Test {
protected:
    // The folder chain is made on disk only: the event folder has no Folders row until a transfer
    // or a test inserts one. The year handed back by the chain is dropped, and the settings get
    // the same year, 2008, as fixed text.
    TransferTest()
    {
        OpenPictureDatabase(db, DatabasePathOf(master.Path()));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        wxString year;
        CreateEventFolderChain(master.Path(), "2008 05 30 Trip", event, year);
        settings.masterFolder = master.Path();
        settings.fileYear = "2008";
    }

    // Transfers with a type table counted afresh from the files. The folder's present contents are
    // not compared first, so numbers start at 01 even when the folder holds numbered pictures;
    // tests that need the numbers to go on call CompareWithFolder and TransferPictures themselves.
    // Without an observer a plain TransferObserver stands in, as the transfer takes a reference.
    TransferOutcome Run(const std::vector<wxString>& files, TransferObserver* observer = nullptr)
    {
        TypeTable types;
        types.CountFiles(files, nullptr);
        TransferObserver quiet;
        return TransferPictures(db, files, event, types, settings, observer ? *observer : quiet,
                                reader);
    }

    // FileName -> row, over every Files row.
    std::map<wxString, FileRow> Rows()
    {
        std::map<wxString, FileRow> rows;
        wxSQLite3ResultSet r = db.ExecuteQuery(
            "SELECT f.FileName, d.FolderName, f.FileYear, f.FileType, f.PictureDate, d.FolderIndex "
            "FROM Files f JOIN Folders d ON d.FolderIndex = f.FolderIndex");
        while (r.NextRow()) {
            wxString key = r.GetAsString(0);
            // Cuts off as many characters as the event path has, which turns event + "MOV/" into
            // "MOV/" and the event folder into an empty text. The rows must therefore be read
            // while event still names the folder they belong to.
            const wxString folder = r.GetAsString(1).Mid(event.length());
            if (!folder.empty())
                key = folder + key;
            // Two rows with the same folder and file name would share one key, so the size of the
            // map counts distinct names.
            rows[key] = {folder, r.GetAsString(2), r.GetAsString(3), r.GetAsString(4)};
        }
        return rows;
    }

    std::vector<wxString> FolderRows()
    {
        std::vector<wxString> names;
        // Unlike Rows(), this gives whole paths. The sorting makes the result independent of the
        // order in which the folders were recorded.
        wxSQLite3ResultSet r = db.ExecuteQuery("SELECT FolderName FROM Folders ORDER BY FolderName");
        while (r.NextRow())
            names.push_back(r.GetAsString(0));
        return names;
    }

    // Declared before the database, so it is destroyed after it: the connection is gone before the
    // object that stands for the folder of its file.
    TempDir master;
    // Ends with a separator, so file names are appended directly. A test that goes on to a second
    // folder lets CreateEventFolderChain overwrite it.
    wxString event;
    wxSQLite3Database db;
    ExifReader reader;
    TransferSettings settings;
    MessageRecorder messages;
};

TEST(SourceListing, TheCardOffersItsPicturesAndStreamsOnlyAndStaysUntouched)
{
    CameraCard card;
    // Taken before the extra entries are made, so that both the camera's own files and its hidden
    // ones are compared in the state the card came in.
    const auto before = card.Snapshot();
    // Things that must never come along, nor be removed.
    ASSERT_EQ(mkfifo((card.PictureFolder() + "/PIPE.JPG").fn_str(), 0600), 0);
    WriteTextFile(card.PictureFolder() + "/NOEXTENSION", "x");
    WriteTextFile(card.PictureFolder() + "/Vardelo5.db", "a database");
    MakeFolders(card.PictureFolder() + "/SUB.JPG");
    // An empty twin of the stream folder in lower case, beside the card's own in capitals: it must
    // add nothing and must not hide the one that holds the stream.
    MakeFolders(card.Root() + "private/avchd/bdmv/stream");

    std::vector<wxString> names;
    for (const wxString& file : ListSourceFiles(card.PictureFolder()))
        names.push_back(file.Mid(card.Root().length()));
    EXPECT_EQ(names, CardListing);
    auto after = card.Snapshot();
    // The test's own additions are taken out again before the snapshots are compared; folders have
    // a slash at the end of their key. The pipe is not in this list because the snapshot does not
    // report it.
    for (const char* added : {"DCIM/100CANON/NOEXTENSION", "DCIM/100CANON/Vardelo5.db",
                              "DCIM/100CANON/SUB.JPG/", "private/", "private/avchd/",
                              "private/avchd/bdmv/", "private/avchd/bdmv/stream/"})
        after.erase(added);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(wxFileExists(card.PictureFolder() + "/.DS_Store"));
    EXPECT_TRUE(wxFileExists(card.PictureFolder() + "/EMPTY.JPG"));
}

TEST(SourceListing, LinksAreNeitherFollowedNorCopiedButNamed)
{
    CameraCard card;
    TempDir home;
    WriteTextFile(home / "private.txt", "a private file");
    MakeFolders(home / "folder");
    WriteTextFile(home / "folder/inside.JPG", "private picture");
    ASSERT_TRUE(card.AddLink("IMG_0009.JPG", home / "private.txt"));
    ASSERT_TRUE(card.AddLink("LINKED.JPG", home / "folder"));
    Link(home / "private.txt", card.Root() + "PRIVATE/AVCHD/BDMV/STREAM/00001.MTS");
    Link(home.Path(), card.Root() + "PRIVATE/AVCHD/BDMV/STREAM/HOME");

    SourceListingNotes notes;
    std::vector<wxString> names;
    for (const wxString& file : ListSourceFiles(card.PictureFolder(), &notes))
        names.push_back(file.Mid(card.Root().length()));
    EXPECT_EQ(names, CardListing);
    // Only links that point to files are named, by their bare names. LINKED.JPG and HOME point to
    // folders: they are neither listed nor named, and inside.JPG behind the first does not show
    // up.
    EXPECT_EQ(notes.links, (std::vector<wxString>{"IMG_0009.JPG", "00001.MTS"}));

    // A link put in a listed file's place is not copied through either.
    TempDir target;
    EXPECT_FALSE(CopyFileExclusive(card.PictureFolder() + "/IMG_0009.JPG", target / "copy.JPG",
                                   nullptr));
    EXPECT_FALSE(wxFileExists(target / "copy.JPG"));
}

TEST(SourceListing, StreamFoldersAreFoundInAnyLetterCase)
{
    TempDir card;
    MakeFolders(card / "DCIM/100CANON");
    WriteTextFile(card / "DCIM/100CANON/A.JPG", "a");
    MakeFolders(card / "private/Avchd/BDMV/stream/deeper");
    WriteTextFile(card / "private/Avchd/BDMV/stream/deeper/00001.mts", "m");
    WriteTextFile(card / "private/Avchd/BDMV/stream/00000.TXT", "t");
    // The call names only the picture folder; the stream folder is found from there although it
    // lies in another branch of the card. Two files are expected: A.JPG and the stream one level
    // deeper, while 00000.TXT is no stream and is left out.
    const std::vector<wxString> files = ListSourceFiles(card / "DCIM/100CANON");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1], card / "private/Avchd/BDMV/stream/deeper/00001.mts");
}

TEST(SourceListing, FolderDatesComeFromTheFirstDatedJpeg)
{
    TempDir source;
    MakeFolders(source / "sub");
    WriteCameraJpeg(source / "a.jpg", CameraJpeg{});
    WriteCameraJpeg(source / "sub/b.JPG", CameraJpeg{64, 48, "2015:07:14 10:22:33"});
    WriteTextFile(source / "0.JPG", "");
    // The empty 0.JPG and the undated a.jpg do not end the search, which goes on into the
    // sub-folder. There 2015:07:14 10:22:33 loses its time and its colons become blanks.
    EXPECT_EQ(ProposeFolderDate(source.Path(), "No date"), "2015 07 14");

    TempDir undated;
    WriteCameraJpeg(undated / "a.JPG", CameraJpeg{});
    WriteTextFile(undated / "b.MOV", "movie");
    // The fallback text is given only when there is a JPEG but none has a date. A source without a
    // JPEG, as in the next case, gives an empty text instead.
    EXPECT_EQ(ProposeFolderDate(undated.Path(), "No date"), "No date");

    TempDir noJpeg;
    WriteTextFile(noJpeg / "b.MOV", "movie");
    EXPECT_EQ(ProposeFolderDate(noJpeg.Path(), "No date"), "");

    // The date is the leading part of the name that reads as year, month and day, as far as it
    // goes: "2019 05 Paris" stops after the month, and blanks before the rest are dropped.
    const std::pair<const char*, const char*> names[] = {
        {"2019 05 07 Paris", "2019 05 07"}, {"2019 Paris", "2019"}, {"2019  Paris", "2019"},
        {"2019a", "2019"}, {"2019 05 Paris", "2019 05"}, {"Paris", ""}};
    for (const auto& [name, date] : names)
        EXPECT_EQ(FolderDateFromName(name), date) << name;
}

TEST(TransferNaming, TypesNumberWidthsAndEventFolders)
{
    // The text after the last dot counts, in capitals, and JPEG is the same type as JPG. A name
    // without a dot has an empty type.
    const std::pair<const char*, const char*> types[] = {
        {"a.jpg", "JPG"}, {"a.JPEG", "JPG"}, {"a.mov", "MOV"}, {"a.b.Nef", "NEF"}, {"a", ""}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(FileTypeOf(name), type) << name;
    // The width is the number of digits of the count, but at least two. It therefore changes
    // between 99 and 100 and again between 999 and 1000.
    const std::pair<int, const char*> widths[] = {
        {0, "%02d--"}, {99, "%02d--"}, {100, "%03d--"}, {999, "%03d--"}, {1000, "%04d--"},
        {99999, "%05d--"}, {100000, "%06d--"}};
    for (const auto& [n, format] : widths)
        EXPECT_EQ(NumberFormatFor(n), format) << n;
    // An event folder lies exactly three levels below the master folder: decade, year, and a name
    // that begins with that year. 2013 under 2000s, "2014 x" under 2013 and a type folder such as
    // MOV all break this, and a path with ".." is refused although it would lead to a folder of
    // the right shape.
    const std::pair<const char*, bool> folders[] = {
        {"/m/2010s/2013/2013 07 14 Beach/", true},
        {"/m/2010s/2013/2013 07 14 Beach", true},
        {"/m/2010s/2013/2013 07 14 Beach/MOV/", false},
        {"/m/2010s/2013/MOV/", false},
        {"/m/2010s/2013/", false},
        {"/m/2000s/2013/2013 x/", false},
        {"/m/2010s/2013/2014 x/", false},
        {"/other/2010s/2013/2013 x/", false},
        {"/m/2010s/2013/../2013/2013 x/", false}};
    for (const auto& [path, event] : folders)
        EXPECT_EQ(IsOwnEventFolder("/m/", path), event) << path;
}

TEST_F(TransferTest, ACameraCardBecomesANumberedDatedRecordedEventFolder)
{
    CameraCard card;
    const auto before = card.Snapshot();
    settings.keepOriginals = true;
    const std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
    const TransferOutcome outcome = Run(files);
    ASSERT_FALSE(outcome.failed) << outcome.databaseError;
    // The total includes the files in sub-folders: four pictures and two films make 6, of which 2
    // went below. The kept original is not counted.
    EXPECT_EQ(outcome.filesCopied, 6);
    EXPECT_EQ(outcome.filesCopiedToSubFolders, 2);
    EXPECT_TRUE(outcome.failedCopies.empty());
    EXPECT_EQ(card.Snapshot(), before);

    // The number is the file's position in the whole list, so the films go on after the four
    // pictures with 05 and 06 in their own folders. The extension becomes the type name, which
    // turns IMG_0002.jpg into IMG_0002.JPG.
    EXPECT_EQ(SortedFolderEntries(event),
              (std::vector<wxString>{"01--IMG_0001.JPG", "02--IMG_0002.JPG", "03--IMG_0003.JPG",
                                     "04--IMG_0004.JPG", "MOV", "MTS", "Original"}));
    // Only the turned picture keeps an original: 04 has no orientation.
    EXPECT_EQ(SortedFolderEntries(event + "Original"),
              (std::vector<wxString>{"03--IMG_0003.JPG"}));
    // Byte-equal copies, but for the turned one.
    for (const char* name : {"01--IMG_0001.JPG", "02--IMG_0002.JPG", "04--IMG_0004.JPG"})
        EXPECT_EQ(ReadWholeFile(event + name), ReadWholeFile(CameraCard::FixtureOf(
                                                   wxString(name).Mid(4, 8) +
                                                   (name[11] == '2' || name[11] == '4' ? ".jpg" : ".JPG"))))
            << name;
    EXPECT_EQ(ReadWholeFile(event + "Original/03--IMG_0003.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0003.JPG"));
    EXPECT_EQ(ReadWholeFile(event + "MOV/05--MVI_0005.MOV"),
              ReadWholeFile(card.PictureFolder() + "/MVI_0005.MOV"));
    EXPECT_EQ(ReadWholeFile(event + "MTS/06--00000.MTS"),
              ReadWholeFile(card.Root() + "PRIVATE/AVCHD/BDMV/STREAM/00000.MTS"));

    // The turned picture: sides swapped, upright without its tag.
    wxImage source(card.PictureFolder() + "/IMG_0003.JPG");
    wxImage turned(event + "03--IMG_0003.JPG");
    ASSERT_TRUE(source.IsOk() && turned.IsOk());
    EXPECT_EQ(turned.GetWidth(), source.GetHeight());
    EXPECT_EQ(turned.GetHeight(), source.GetWidth());
    ExifReader check;
    check.Load(event + "03--IMG_0003.JPG");
    EXPECT_EQ(check.Info->Orientation, 1);

    // A picture with a camera date keeps it, even from another year, as IMG_0002 with 2003; the
    // year column still comes from the settings. IMG_0003 and the films have no date to read and
    // get that of the folder name, "2008 05 30", without a time. The original has a row of its own
    // beside that of the turned picture.
    const std::map<wxString, FileRow> expected = {
        {"01--IMG_0001.JPG", {"", "2008", "JPG", "2008:05:30 15:56:01"}},
        {"02--IMG_0002.JPG", {"", "2008", "JPG", "2003:12:14 12:01:44"}},
        {"03--IMG_0003.JPG", {"", "2008", "JPG", "2008:05:30"}},
        {"04--IMG_0004.JPG", {"", "2008", "JPG", "2004:08:27 13:52:55"}},
        {"MOV/05--MVI_0005.MOV", {"MOV/", "2008", "MOV", "2008:05:30"}},
        {"MTS/06--00000.MTS", {"MTS/", "2008", "MTS", "2008:05:30"}},
        {"Original/03--IMG_0003.JPG", {"Original/", "2008", "JPG", "2008:05:30"}},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(FolderRows(), (std::vector<wxString>{event, event + "MOV/", event + "MTS/",
                                                   event + "Original/"}));
    EXPECT_EQ(outcome.folderIndex, GetFolderIndex(db, event));
    // SQLite is back in autocommit mode only when no transaction is open, so the transfer has
    // ended the one it worked in.
    EXPECT_TRUE(db.GetAutoCommit());
}

TEST_F(TransferTest, WithoutKeepingOriginalsThePictureIsTurnedInPlace)
{
    CameraCard card;
    settings.keepOriginals = false;
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    ASSERT_FALSE(outcome.failed);
    EXPECT_FALSE(wxDirExists(event + "Original"));
    EXPECT_EQ(ReadWholeFile(event + "04--IMG_0004.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0004.jpg"));
    // The copy shows the card's pixels a quarter turn clockwise, as orientation 6 asks, and is
    // upright without its tag.
    const wxImage stored = LoadPictureFile(card.PictureFolder() + "/IMG_0003.JPG");
    const wxImage turned = LoadPictureFile(event + "03--IMG_0003.JPG");
    ASSERT_TRUE(stored.IsOk());
    ASSERT_TRUE(turned.IsOk());
    const wxImage expected = RotatedImage(stored, 90);
    // Must hold before the pixels are compared, because MeanDifference walks both images by the
    // size of the first.
    ASSERT_EQ(turned.GetSize(), expected.GetSize());
    // JPEG pixels need not come back exactly after a turn, so a mean difference below 6 of 255
    // counts as equal. The turn the other way has the same size and must differ by more than 20;
    // this shows that the comparison can tell the two directions apart.
    EXPECT_LT(MeanDifference(turned, expected), 6.0);
    EXPECT_GT(MeanDifference(turned, RotatedImage(stored, -90)), 20.0);
    ExifReader check;
    check.Load(event + "03--IMG_0003.JPG");
    EXPECT_TRUE(check.Info->HasExif);
    EXPECT_EQ(check.Info->Orientation, 1);

    // Without rotation every copy is byte-equal.
    TempDir second;
    settings.autoRotate = false;
    wxString year;
    // Replaces event by a new, empty folder in the same master folder, so the names starting with
    // 01 meet no copies of the first transfer.
    CreateEventFolderChain(master.Path(), "2008 06 01 Plain", event, year);
    ASSERT_FALSE(Run(ListSourceFiles(card.PictureFolder())).failed);
    EXPECT_EQ(ReadWholeFile(event + "03--IMG_0003.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0003.JPG"));
}

// A picture that decodes only with errors, or claims a size its bytes cannot hold, is copied as
// it is: never re-encoded into a grey-padded picture.
TEST_F(TransferTest, PicturesThatDoNotDecodeCleanlyAreCopiedUnturned)
{
    CameraJpeg picture;
    picture.width = 640;
    picture.height = 480;
    picture.orientation = 6;
    const Bytes whole = MakeCameraJpeg(picture);
    ExifBuilder exif;
    exif.Make("Testcam").Orientation(6);
    const Bytes huge = OversizedJpeg(20000, 20000);
    // Each of the three asks for a turn with orientation 6; otherwise an unturned copy would prove
    // nothing. For the third, the first two bytes of the oversized JPEG, its start marker, are
    // dropped because the builder writes its own, and the Exif block is put in front of the rest.
    // Decoded, 20000 x 20000 pixels would take 1.2 billion bytes.
    const std::vector<Bytes> broken = {
        TruncatedJpeg(whole, whole.size() * 2 / 5),
        DamagedScanJpeg(whole),
        JpegBuilder().Soi().Exif(exif).Raw(Bytes(huge.begin() + 2, huge.end())).Data(),
    };
    TempDir card;
    ASSERT_TRUE(MakeFolders(card / "DCIM/100TEST"));
    for (size_t i = 0; i < broken.size(); ++i)
        ASSERT_TRUE(WriteBytes(card / wxString::Format("DCIM/100TEST/IMG_000%d.JPG", int(i) + 1),
                               broken[i]));
    settings.keepOriginals = false;
    const TransferOutcome outcome = Run(ListSourceFiles(card / "DCIM/100TEST"));
    ASSERT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.filesCopied, 3);
    for (size_t i = 0; i < broken.size(); ++i) {
        const std::string copy =
            ReadWholeFile(event + wxString::Format("0%d--IMG_000%d.JPG", int(i) + 1, int(i) + 1));
        EXPECT_EQ(copy, std::string(broken[i].begin(), broken[i].end())) << i;
    }
    EXPECT_EQ(SortedFolderEntries(event),
              (std::vector<wxString>{"01--IMG_0001.JPG", "02--IMG_0002.JPG", "03--IMG_0003.JPG"}));
    // Each is handed back to be told as a picture that cannot be read; the transfer itself
    // shows nothing.
    ASSERT_EQ(outcome.told.size(), 3u);
    // The texts come in the order of the files, one for each, and name the copy in the event
    // folder rather than the file on the card.
    for (size_t i = 0; i < broken.size(); ++i)
        EXPECT_TRUE(outcome.told[i].Contains(wxString::Format("0%d--IMG_000%d", int(i) + 1,
                                                              int(i) + 1)))
            << outcome.told[i];
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{});
}

TEST_F(TransferTest, AFailingInsertTakesTheWholeTransferBack)
{
    CameraCard card;
    settings.keepOriginals = true;
    // An older picture of the folder, recorded.
    WriteTextFile(event + "01--Older.JPG", "older");
    db.Begin();
    const int index = InsertFolderRecord(db, master.Path(), event);
    InsertFileRecord(db, "2008", "01--Older.JPG", "JPG", "2008:05:30", index);
    db.Commit();
    // The trigger counts the rows before each insert. The older row makes 1, so the transfer's
    // first insert sees 1, its second sees 2, and the next one sees 3 and is refused. That one
    // belongs to the third picture.
    db.ExecuteUpdate("CREATE TRIGGER ThirdFails BEFORE INSERT ON Files "
                     "WHEN (SELECT COUNT(*) FROM Files) >= 3 "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    EXPECT_TRUE(outcome.failed);
    // The older row and the two of this transfer before it: the third picture fails.
    EXPECT_EQ(outcome.failedAt, "03--IMG_0003.JPG");
    EXPECT_EQ(outcome.filesCopied, 0);
    EXPECT_EQ(SortedFolderEntries(event), (std::vector<wxString>{"01--Older.JPG"}));
    EXPECT_EQ(ReadWholeFile(event + "01--Older.JPG"), "older");
    EXPECT_EQ(Rows().size(), 1u);
    // The event folder was recorded before the transfer began, so its row outlives the rollback;
    // rows the transfer added for sub-folders do not.
    EXPECT_EQ(FolderRows(), (std::vector<wxString>{event}));
    EXPECT_TRUE(db.GetAutoCommit());
}

// A turned picture's original whose row the database refuses takes the whole transfer back,
// and the cause names the untouched copy.
TEST_F(TransferTest, AnOriginalWhoseRowIsRefusedTakesTheTransferBack)
{
    CameraCard card;
    settings.keepOriginals = true;
    // Refuses only rows whose folder path ends in "/Original/". The first two pictures need no
    // turn and are recorded without trouble, so the refusal meets the third, when two copies and
    // their rows already have to be taken back.
    db.ExecuteUpdate("CREATE TRIGGER RefuseOriginals BEFORE INSERT ON Files WHEN NEW.FolderIndex "
                     "IN (SELECT FolderIndex FROM Folders WHERE FolderName LIKE '%/Original/') "
                     "BEGIN SELECT RAISE(ABORT, 'no room for originals'); END");
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.failedAt, "03--IMG_0003.JPG");
    EXPECT_TRUE(outcome.failureReason.Contains("Original/03--IMG_0003.JPG' could not be recorded"))
        << outcome.failureReason;
    EXPECT_TRUE(outcome.failureReason.Contains("no room for originals")) << outcome.failureReason;
    // Nothing was in the folder before, so nothing may be left: the copies, the untouched original
    // and the "Original" folder itself are all gone.
    EXPECT_TRUE(SortedFolderEntries(event).empty());
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(db.GetAutoCommit());
}

TEST_F(TransferTest, FailedCopiesAreNamedAndNothingInTheWayIsReplaced)
{
    CameraCard card;
    // A plain file where the MOV folder should be, and a picture of the same name already there.
    WriteTextFile(event + "MOV", "in the way");
    WriteTextFile(event + "02--IMG_0002.JPG", "already here");
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    ASSERT_FALSE(outcome.failed);
    // A file that cannot be copied is named as it is called on the source and does not fail the
    // transfer. With the film left out, 5 of 6 files are copied, and only the MTS stream goes to a
    // sub-folder.
    EXPECT_EQ(outcome.failedCopies, (std::vector<wxString>{"MVI_0005.MOV"}));
    EXPECT_EQ(outcome.filesCopied, 5);
    EXPECT_EQ(outcome.filesCopiedToSubFolders, 1);
    EXPECT_EQ(ReadWholeFile(event + "MOV"), "in the way");
    EXPECT_EQ(ReadWholeFile(event + "02--IMG_0002.JPG"), "already here");
    // The card's picture takes the next number that gives a free name; the folder read
    // renumbers the folder afterwards.
    EXPECT_EQ(ReadWholeFile(event + "03--IMG_0002.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0002.jpg"));
    // The file that was already there gets no row, since the transfer records only what it copied
    // itself. The five rows are four pictures and one stream; two of the pictures share the number
    // 03 and differ in the rest of the name.
    const auto rows = Rows();
    EXPECT_EQ(rows.count("02--IMG_0002.JPG"), 0u);
    for (const char* name : {"01--IMG_0001.JPG", "03--IMG_0002.JPG", "03--IMG_0003.JPG",
                             "04--IMG_0004.JPG"})
        EXPECT_EQ(rows.count(name), 1u) << name;
    EXPECT_EQ(rows.size(), 5u);
}

TEST_F(TransferTest, ASecondCardWhoseCounterStartedAgainGoesOnAfterTheFolder)
{
    // The folder holds the first card's pictures; the second camera's counter began at 1 too.
    const CameraJpeg firstCard{64, 48, "2013:07:14 10:00:01", 1};
    const CameraJpeg secondCard{64, 48, "2014:01:02 09:00:00", 1};
    ASSERT_TRUE(WriteCameraJpeg(event + "01--IMG_0001.JPG", firstCard));
    ASSERT_TRUE(WriteCameraJpeg(event + "02--IMG_0002.JPG", firstCard));
    const std::string stored1 = ReadWholeFile(event + "01--IMG_0001.JPG");
    db.Begin();
    const int index = InsertFolderRecord(db, master.Path(), event);
    InsertFileRecord(db, "2008", "01--IMG_0001.JPG", "JPG", "2013:07:14 10:00:01", index);
    InsertFileRecord(db, "2008", "02--IMG_0002.JPG", "JPG", "2013:07:14 10:00:01", index);
    db.Commit();
    TempDir card;
    std::vector<wxString> files;
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
        files.push_back(card / name);
        ASSERT_TRUE(WriteCameraJpeg(files.back(), secondCard));
    }

    // The comparison and the transfer must use the same table: CompareWithFolder leaves the
    // folder's highest number in it, here 2, and the transfer goes on from there with 03 and 04.
    // With a table that was only counted, the numbering would begin at 01 again.
    TypeTable types;
    types.CountFiles(files, nullptr);
    const StoredComparison comparison = CompareWithFolder(files, event, types, nullptr);
    // The names without their numbers and the types are the same as in the folder, but the camera
    // dates are 2013 there and 2014 here. Both files therefore count as new pictures.
    ASSERT_EQ(comparison.newFiles, files);
    TransferObserver quiet;
    const TransferOutcome outcome =
        TransferPictures(db, comparison.newFiles, event, types, settings, quiet, reader);
    ASSERT_FALSE(outcome.failed) << outcome.databaseError;
    EXPECT_EQ(outcome.filesCopied, 2);
    EXPECT_TRUE(outcome.failedCopies.empty());
    EXPECT_EQ(SortedFolderEntries(event),
              (std::vector<wxString>{"01--IMG_0001.JPG", "02--IMG_0002.JPG", "03--IMG_0001.JPG",
                                     "04--IMG_0002.JPG"}));
    EXPECT_EQ(ReadWholeFile(event + "01--IMG_0001.JPG"), stored1);
    EXPECT_EQ(ReadWholeFile(event + "03--IMG_0001.JPG"), ReadWholeFile(files[0]));
    const auto rows = Rows();
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.at("03--IMG_0001.JPG").date, "2014:01:02 09:00:00");
    EXPECT_EQ(rows.at("04--IMG_0002.JPG").date, "2014:01:02 09:00:00");
}

TEST_F(TransferTest, AnUnkeptOriginalMeansAnUnturnedCopy)
{
    CameraCard card;
    settings.keepOriginals = true;
    WriteTextFile(event + "Original", "in the way");
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    ASSERT_FALSE(outcome.failed);
    // A turn replaces the camera's bytes, and the settings ask for these to be kept. As no
    // "Original" folder can be made beside a file of that name, the turn is given up and the copy
    // stays as it came.
    EXPECT_EQ(outcome.keptUnturned, (std::vector<wxString>{"03--IMG_0003.JPG"}));
    EXPECT_EQ(ReadWholeFile(event + "03--IMG_0003.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0003.JPG"));
    EXPECT_EQ(ReadWholeFile(event + "Original"), "in the way");
}

// A turned picture whose original cannot be kept leaves no empty "Original" behind: the folder
// made for it goes again, and the rows are those a rebuild writes.
TEST_F(TransferTest, AnOriginalThatCannotBeKeptLeavesNoEmptyFolder)
{
    CameraCard card;
    settings.keepOriginals = true;
    // The hook returns the error number an operation shall fail with, or 0 to let it go on. Only
    // renames on a path inside "Original" fail, so the folder itself is made and the ordinary
    // copies take their names undisturbed.
    SetPathErrorHook([](const char* site, const char* path) {
        return std::string(site) == "rename" && wxString::FromUTF8(path).Contains("/Original/") ? EIO : 0;
    });
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    // Cleared before the first ASSERT, which would leave the test early and let the hook act on
    // the tests that run after it.
    SetPathErrorHook({});
    ASSERT_FALSE(outcome.failed);
    EXPECT_NE(std::find(outcome.keptUnturned.begin(), outcome.keptUnturned.end(), "03--IMG_0003.JPG"),
              outcome.keptUnturned.end());
    EXPECT_EQ(ReadWholeFile(event + "03--IMG_0003.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0003.JPG"));
    EXPECT_FALSE(PathExists(event + "Original"));
    EXPECT_EQ(RowsUnlikeRebuild(db, master.Path()), std::vector<std::string>{});
}

// A card of pictures without an orientation and with orientations 1, 2, 6 and 8: only the
// turns keep an original, with its row; a mirror is no turn, and is copied as it is.
TEST_F(TransferTest, OnlyATurnedPictureKeepsItsOriginal)
{
    TempDir card;
    const wxString dcim = card / "DCIM/100CANON/";
    ASSERT_TRUE(MakeFolders(dcim));
    // The position decides the file name: orientation 6 at index 3 becomes IMG_0004 and
    // orientation 8 at index 4 becomes IMG_0005, the two names expected in "Original".
    const uint16_t orientations[] = {0, 1, 2, 6, 8};
    std::vector<wxString> files;
    for (size_t i = 0; i < std::size(orientations); ++i) {
        CameraJpeg picture;
        picture.orientation = orientations[i];
        picture.dateTimeOriginal = wxString::Format("2008:05:30 10:00:%02d", int(i)).ToStdString();
        files.push_back(dcim + wxString::Format("IMG_%04d.JPG", int(i + 1)));
        ASSERT_TRUE(WriteCameraJpeg(files.back(), picture));
    }
    settings.keepOriginals = true;
    const TransferOutcome outcome = Run(ListSourceFiles(card / "DCIM/100CANON"));
    ASSERT_FALSE(outcome.failed) << outcome.databaseError;
    EXPECT_EQ(outcome.filesCopied, 5);
    EXPECT_TRUE(outcome.keptUnturned.empty());
    EXPECT_EQ(SortedFolderEntries(event + "Original"),
              (std::vector<wxString>{"04--IMG_0004.JPG", "05--IMG_0005.JPG"}));
    // Copy n comes from files[n - 1], as the numbers start at 1. The comparison is made inside
    // EXPECT_TRUE so that a failure prints the number instead of the bytes of two pictures.
    for (int n : {1, 2, 3})
        EXPECT_TRUE(ReadWholeFile(event + wxString::Format("%02d--IMG_%04d.JPG", n, n)) ==
                    ReadWholeFile(files[n - 1]))
            << n;
    for (int n : {4, 5}) {
        const wxString name = wxString::Format("%02d--IMG_%04d.JPG", n, n);
        EXPECT_TRUE(ReadWholeFile(event + "Original/" + name) == ReadWholeFile(files[n - 1]))
            << n;
        ExifReader check;
        check.Load(event + name);
        EXPECT_EQ(check.Info->Orientation, 1) << n;
    }
    EXPECT_EQ(RowsUnlikeRebuild(db, master.Path()), std::vector<std::string>{});
}

// The turned copy cannot take its place: the picture is named, not the copy's hidden
// temporary, and it comes unturned, without an original.
TEST_F(TransferTest, ATurnThatCannotTakeItsPlaceNamesThePictureAndKeepsNoOriginal)
{
    TempDir card;
    const wxString dcim = card / "DCIM/100CANON/";
    ASSERT_TRUE(MakeFolders(dcim));
    CameraJpeg upright, lying;
    lying.orientation = 6;
    ASSERT_TRUE(WriteCameraJpeg(dcim + "IMG_0001.JPG", upright));
    ASSERT_TRUE(WriteCameraJpeg(dcim + "IMG_0002.JPG", lying));
    settings.keepOriginals = true;
    // Every replacement fails while the hook is set. Both pictures are copied all the same, so an
    // ordinary copy does not pass this point; only putting the turned bytes in place of the copy
    // does.
    SetErrorHook([](const char* site) { return std::string(site) == "replace" ? EIO : 0; });
    const TransferOutcome outcome = Run(ListSourceFiles(card / "DCIM/100CANON"));
    SetErrorHook({});
    ASSERT_FALSE(outcome.failed) << outcome.databaseError;
    EXPECT_EQ(outcome.filesCopied, 2);
    ASSERT_EQ(outcome.told.size(), 1u);
    // The message gives the name without its extension. A hidden temporary has a "~" in its name,
    // as in ".K~01--IMG_0001.JPG", so the next check finds out whether one was named instead.
    EXPECT_NE(outcome.told[0].Find("'02--IMG_0002'"), wxNOT_FOUND) << outcome.told[0];
    EXPECT_EQ(outcome.told[0].Find("~"), wxNOT_FOUND) << outcome.told[0];
    EXPECT_TRUE(ReadWholeFile(event + "02--IMG_0002.JPG") == ReadWholeFile(dcim + "IMG_0002.JPG"));
    // Keeping originals is switched on, yet there is no "Original" here: an original beside an
    // identical unturned picture would be a needless second copy.
    EXPECT_EQ(SortedFolderEntries(event), (std::vector<wxString>{"01--IMG_0001.JPG",
                                                                 "02--IMG_0002.JPG"}));
    EXPECT_EQ(RowsUnlikeRebuild(db, master.Path()), std::vector<std::string>{});
}

TEST_F(TransferTest, TwentyTypesGetTwentySubFolders)
{
    TempDir source;
    std::vector<wxString> files;
    for (int i = 0; i < 20; ++i) {
        files.push_back(source / wxString::Format("F%02d.x%02d", i, i));
        WriteTextFile(files.back(), "content");
    }
    const TransferOutcome outcome = Run(files);
    ASSERT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.filesCopied, 20);
    // Twenty type folders and the event folder, which is recorded although no file lies directly
    // in it.
    EXPECT_EQ(FolderRows().size(), 21u);
    // The file with index 19 is the twentieth of the list, hence 20. The number follows the
    // position in the list and does not start again for each type.
    EXPECT_EQ(ReadWholeFile(event + "X19/20--F19.X19"), "content");
    EXPECT_EQ(Rows().at("X07/08--F07.X07").type, "X07");
}

TEST_F(TransferTest, NumbersAreAsWideAsTheTypeNeeds)
{
    TempDir source;
    std::vector<wxString> files;
    const Bytes jpeg = MakeCameraJpeg(CameraJpeg{8, 8, "2013:07:14 10:00:00", 1});
    for (int i = 1; i <= 100; ++i) {
        files.push_back(source / wxString::Format("P%03d.JPG", i));
        WriteBytes(files.back(), jpeg);
    }
    files.push_back(source / "V.MOV");
    WriteTextFile(files.back(), "movie");
    // The width follows the count of each type, not the length of the list: 100 JPG files need
    // three digits, from 001 on. The single MOV has a format of two digits, which is a minimum, so
    // its number 101 is written in full.
    ASSERT_FALSE(Run(files).failed);
    EXPECT_TRUE(wxFileExists(event + "001--P001.JPG"));
    EXPECT_TRUE(wxFileExists(event + "100--P100.JPG"));
    // One MOV: two digits at least, the number as large as its position.
    EXPECT_TRUE(wxFileExists(event + "MOV/101--V.MOV"));
}

// Stops after two files and watches the bytes of the large one.
class StoppingObserver : public TransferObserver {
public:
    void FileStarted(int number, int, const wxString&) override { started = number; }
    // Keeps the total last reported and the highest count of bytes done, so that a test can see
    // whether the progress reached the end of the file.
    void BytesCopied(int64_t done, int64_t total) override
    {
        lastTotal = total;
        maxDone = std::max(maxDone, done);
    }
    // Becomes true as soon as the file numbered stopAfter has started, not when it is finished.
    // With the value 2 the test still finds two files copied, so the transfer completes the file
    // it is working on before it stops.
    bool Interrupted() override { return started >= stopAfter; }
    int started = 0;
    int stopAfter = 2;
    int64_t lastTotal = 0;
    int64_t maxDone = 0;
};

TEST_F(TransferTest, AnInterruptionCommitsTheFilesDone)
{
    CameraCard card;
    StoppingObserver observer;
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()), &observer);
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_EQ(outcome.filesCopied, 2);
    EXPECT_EQ(Rows().size(), 2u);

    StoppingObserver all;
    // More than the card has files, so this observer watches a whole transfer without ever
    // stopping it.
    all.stopAfter = 100;
    wxString year;
    CreateEventFolderChain(master.Path(), "2008 06 01 All", event, year);
    Run(ListSourceFiles(card.PictureFolder()), &all);
    // The total is that of a single file, 5242880 bytes, and not the sum over the card. The bytes
    // done must reach it exactly.
    EXPECT_EQ(all.lastTotal, 5 * 1024 * 1024);
    EXPECT_EQ(all.maxDone, 5 * 1024 * 1024);
}

TEST_F(TransferTest, ANameThatIsNotUtf8IsCopiedUnderItsLatin1Reading)
{
    TempDir source;
    const std::string bytes = std::string(ReadWholeFile(CameraCard::FixtureOf("IMG_0001.JPG")));
    const wxString latin1 = WriteLatin1NamedFile(StripTrailingSeparator(source.Path()), bytes);
    const std::vector<wxString> files = ListSourceFiles(source.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], latin1);

    const TransferOutcome outcome = Run(files);
    ASSERT_FALSE(outcome.failed) << outcome.databaseError;
    const wxString copied = wxString::FromUTF8("01--IMG_été.JPG");
    EXPECT_EQ(outcome.filesCopied, 1);
    // The name is not lost silently: the copy has a proper UTF-8 name, and the outcome lists it so
    // that the caller can tell which names were read this way.
    EXPECT_EQ(outcome.readAsLatin1, std::vector<wxString>{copied});
    EXPECT_EQ(SortedFolderEntries(event), std::vector<wxString>{copied});
    EXPECT_EQ(ReadWholeFile(event + copied), bytes);
    // The camera date in the row shows that the picture could be opened and read in spite of its
    // name; otherwise the folder's date without a time would stand here.
    EXPECT_EQ(Rows().at(copied).date, "2008:05:30 15:56:01");

    // The copy stands for its source in a second transfer into the folder.
    TypeTable types;
    types.CountFiles(files, nullptr);
    EXPECT_EQ(CompareWithFolder(files, event, types, nullptr).alreadyStored, 1);
}

TEST_F(TransferTest, CopiesThatCannotBeFlushedAreTakenBackAndTold)
{
    CameraCard card;
    settings.keepOriginals = true;
    WriteTextFile(event + "01--Older.JPG", "older");
    std::vector<wxString> flushed;
    // Stands in for the flush of a folder to disk and always reports failure. It notes each call,
    // which shows that the event folder is asked for first and that nothing more is flushed once
    // that has failed.
    settings.flushFolder = [&flushed](const wxString& folder) {
        flushed.push_back(folder);
        return false;
    };
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    EXPECT_EQ(flushed, std::vector<wxString>{event});
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.flushFailed);
    EXPECT_EQ(outcome.filesCopied, 0);
    // The source still holds every picture; the folder holds none of this transfer's copies.
    EXPECT_EQ(SortedFolderEntries(event), (std::vector<wxString>{"01--Older.JPG"}));
    EXPECT_TRUE(Rows().empty());
    // The event folder had no row before this transfer, so none may remain. The older picture was
    // never recorded either and is untouched on disk.
    EXPECT_TRUE(FolderRows().empty());
    EXPECT_TRUE(db.GetAutoCommit());
}

// Another program holds the database: the transfer asks through its caller's answerer before
// it writes anything. Answered No, nothing is copied, noted or recorded and the folders made
// for it go again; answered Yes once the other program let go, every file comes with the row a
// rebuild gives it.
TEST_F(TransferTest, AHeldDatabaseIsAskedAboutBeforeAnythingIsWritten)
{
    CameraCard card;
    const std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
    const wxString decade = master.Path() + "2000s/";
    const wxString database = DatabasePathOf(master.Path());
    // The order matters: the pass answered No ends with all folders and rows gone, so the second
    // pass starts from the same empty state.
    for (const bool tryAgain : {false, true}) {
        SCOPED_TRACE(tryAgain ? "answered Yes once the other program let go" : "answered No");
        wxString year;
        ASSERT_TRUE(CreateEventFolderChain(master.Path(), "2008 05 30 Trip", event, year));
        // Tells the transfer which folders were made for it, from the outermost to the innermost.
        // When it is given up it removes these again, up to the decade; the master folder is not
        // among them.
        settings.madeFolders = {decade, decade + "2008/", EnsureTrailingSeparator(event)};
        // The made folders, empty.
        const auto before = SnapshotTree(decade);
        OtherWriter other(database);
        std::map<wxString, std::string> whileAsked;
        // Runs at the moment of the question. It records the tree as it is then and, for Yes,
        // releases the database before answering, so that the next try can succeed.
        QuestionRecorder questions([&](const UserQuestion&) {
            whileAsked = SnapshotTree(decade);
            if (tryAgain)
                other.LetGo();
            return tryAgain;
        });
        // The settings outlive this pass but point to an object local to it; each pass must set
        // its own before it calls Run.
        settings.questions = &questions;
        const TransferOutcome outcome = Run(files);
        // After the answer No the other writer still holds the database, and it has to let go
        // before the rows are checked. After Yes this is a second call.
        other.LetGo();

        ASSERT_EQ(questions.Asked().size(), 1u);
        EXPECT_EQ(questions.Asked()[0].Kind, QuestionKind::YesNo);
        EXPECT_EQ(questions.Asked()[0].Text,
                  HeldDatabaseQuestion(database));
        EXPECT_EQ(whileAsked, before);
        // Giving up is not a failure: failed stays false for both answers, and givenUp alone tells
        // them apart.
        EXPECT_FALSE(outcome.failed);
        EXPECT_EQ(outcome.givenUp, !tryAgain);
        EXPECT_TRUE(db.GetAutoCommit());
        EXPECT_FALSE(wxFileName::Exists(TransferNotePath(database)));
        if (!tryAgain) {
            EXPECT_EQ(outcome.filesCopied, 0);
            EXPECT_TRUE(outcome.destinationRemoved);
            EXPECT_FALSE(wxDirExists(decade));
            EXPECT_TRUE(Rows().empty());
            EXPECT_TRUE(FolderRows().empty());
            continue;
        }
        EXPECT_EQ(outcome.filesCopied, static_cast<int>(files.size()));
        EXPECT_EQ(Rows().size(), files.size());
        EXPECT_TRUE(RowsUnlikeRebuild(db, master.Path()).empty());
    }
}

TEST_F(TransferTest, ASecondTransferFindsThePicturesTheFirstTurned)
{
    CameraCard card;
    // A dated picture to be turned, beside the card's undated one.
    ASSERT_TRUE(WriteCameraJpeg(card.PictureFolder() + "/IMG_0010.JPG",
                                CameraJpeg{64, 48, "2013:07:14 10:11:12", 6}));
    settings.keepOriginals = false;
    const std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
    ASSERT_EQ(files.size(), 7u);
    ASSERT_FALSE(Run(files).failed);
    // Makes sure that both copies really have other bytes than their sources. Only then does the
    // comparison below show that a turned picture is recognised by something other than its
    // content, with a camera date for IMG_0010 and without one for IMG_0003.
    ASSERT_NE(ReadWholeFile(event + "03--IMG_0003.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0003.JPG"));
    ASSERT_NE(ReadWholeFile(event + "05--IMG_0010.JPG"),
              ReadWholeFile(card.PictureFolder() + "/IMG_0010.JPG"));

    TypeTable types;
    types.CountFiles(files, nullptr);
    const StoredComparison comparison = CompareWithFolder(files, event, types, nullptr);
    EXPECT_EQ(comparison.alreadyStored, 7);
    EXPECT_TRUE(comparison.newFiles.empty());
}

TEST_F(TransferTest, AnExistingFolderIsComparedByNameTypeAndCameraDate)
{
    TempDir source;
    const CameraJpeg first{64, 48, "2013:07:14 10:00:01", 1};
    const CameraJpeg later{64, 48, "2014:01:02 09:00:00", 1};
    const std::pair<const char*, std::string> sources[] = {
        {"IMG_0001.jpg", "one"}, {"IMG_0002.JPEG", "two"}, {"IMG_0004.JPG", "four"},
        {"MVI_0005.mov", "five"}};
    std::vector<wxString> files;
    for (const auto& [name, content] : sources) {
        files.push_back(source / name);
        WriteTextFile(files.back(), content);
    }
    // A camera whose counter started again: the same name, another picture.
    files.insert(files.begin() + 2, source / "IMG_0003.JPG");
    WriteCameraJpeg(files[2], later);
    files.push_back(source / "IMG_0006.JPG");
    WriteCameraJpeg(files.back(), first);
    MakeFolders(event + "MOV");
    // Matches IMG_0001.jpg of the source: the number in front is ignored, and both extensions
    // stand for the type JPG.
    WriteTextFile(event + "98--IMG_0001.JPG", "one");
    // Turned or re-dated since: other bytes, the same picture.
    WriteTextFile(event + "100--IMG_0002.JPG", "two, rewritten");
    // Two blanks after the number serve as well as two dashes. IMG_0003 is dated 2013 here and
    // 2014 on the source, so it is another picture; IMG_0006 has its sides swapped but the same
    // camera date, so it is the same one.
    WriteCameraJpeg(event + "03  IMG_0003.JPG", first);
    WriteCameraJpeg(event + "06  IMG_0006.JPG", CameraJpeg{48, 64, "2013:07:14 10:00:01", 1});
    WriteTextFile(event + "MOV/05--MVI_0005.MOV", "five");
    TypeTable types;
    types.CountFiles(files, nullptr);
    wxArrayString known;
    const StoredComparison comparison = CompareWithFolder(files, event, types, &known);
    // IMG_0001, IMG_0002, IMG_0006 and the film are found in the folder. IMG_0003 differs in its
    // camera date and IMG_0004 has no namesake, so these two are left to copy.
    EXPECT_EQ(comparison.alreadyStored, 4);
    EXPECT_EQ(comparison.newFiles,
              (std::vector<wxString>{source / "IMG_0003.JPG", source / "IMG_0004.JPG"}));
    // Numbers compare as texts: 98 is above 100.
    EXPECT_EQ(types.highest[types.IndexOf("JPG")], 98);
    EXPECT_EQ(types.highest[types.IndexOf("MOV")], 5);
    // The comparison lowers the counts to what is still to be copied: of five JPG files three are
    // stored and 2 remain, and of one MOV none remains.
    EXPECT_EQ(types.counts[types.IndexOf("JPG")], 2);
    EXPECT_EQ(types.counts[types.IndexOf("MOV")], 0);
    // MOV has no file left to copy and is therefore not added to the types.
    EXPECT_EQ(known, wxSplit("JPG", ','));
}

} // namespace

TEST_F(TransferTest, ATransferKilledAtItsFirstWriteLeavesNothingAfterTheNextStart)
{
    CameraCard card;
    const std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
    // Into the new event folder, and into a recorded one whose own files stay.
    struct Case {
        bool recorded;
    };
    // The folder without a row comes first, because the clean-up removes it and it is made again
    // at the end of the pass. The second pass then records that empty folder and puts a file of
    // its own into it.
    for (const Case c : {Case{false}, Case{true}}) {
        if (c.recorded) {
            db.Begin();
            ASSERT_GE(InsertFolderRecord(db, master.Path(), event), 0);
            db.Commit();
            ASSERT_TRUE(WriteTextFile(event + "00--Kept.JPG", "kept"));
        }
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database own;
            // The child opens a connection of its own, as a SQLite connection must not be carried
            // into a child process.
            OpenPictureDatabase(own, DatabasePathOf(master.Path()));
            KillAtFaultPoint("copy.block", 1);
            TypeTable types;
            types.CountFiles(files, nullptr);
            TransferObserver quiet;
            ExifReader ownReader;
            TransferPictures(own, files, event, types, settings, quiet, ownReader);
        });
        ASSERT_TRUE(end.killed) << c.recorded;
        // What the kill left: a partial hidden copy and no row.
        ASSERT_EQ(SortedFolderEntries(event),
                  c.recorded ? (std::vector<wxString>{".K~01--IMG_0001.JPG", "00--Kept.JPG"})
                             : (std::vector<wxString>{".K~01--IMG_0001.JPG"}));
        // Holds for both cases: the kept file was put on disk without a row, and the killed
        // transfer had committed none.
        EXPECT_EQ(Rows().size(), 0u);

        // The next start, with a database of its own as a new program has.
        wxSQLite3Database next;
        OpenPictureDatabase(next, DatabasePathOf(master.Path()));
        EXPECT_TRUE(ClearInterruptedTransfer(next, master.Path()));
        if (c.recorded) {
            EXPECT_EQ(SortedFolderEntries(event), std::vector<wxString>{"00--Kept.JPG"});
        } else {
            // The folder has no row and holds nothing once the partial copy is removed, so it goes
            // as well. In the other case its row and the kept file hold it in place.
            EXPECT_FALSE(wxDirExists(event));
        }
        EXPECT_FALSE(wxFileExists(TransferNotePath(DatabasePathOf(master.Path()))));
        EXPECT_EQ(FolderRows(), c.recorded ? std::vector<wxString>{event} : std::vector<wxString>{});
        if (!c.recorded) {
            ASSERT_TRUE(wxMkdir(event));
        }
    }
}

// A card whose third picture is turned with its original kept, the transfer killed at each
// moment from the original's being in place to the turned copy's taking its name, and once
// the turned picture stands: the next start removes an original whose picture did not come,
// keeps the pictures brought in whole, and tells once how many they are. The folder read that
// follows records what stays, as a rebuild would.
TEST_F(TransferTest, AKillAroundATurnedPictureLeavesNoOriginalWithoutItsPicture)
{
    CameraCard card;
    settings.keepOriginals = true;
    const std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
    struct Case {
        const char* site;
        // Which passage of the site kills the process, counted from 1.
        int count;
        bool turnedCame; // "03--IMG_0003.JPG" stands when the process dies
        // The number of whole pictures the next start must report; an original does not count as
        // one.
        long brought;
    };
    // The passages of "copy.written" can be counted along the card: pictures 01 and 02 make the
    // first and second, the untouched original of 03 the third, its copy to be turned the fourth,
    // and picture 04 the fifth. A kill at 4 thus leaves two whole pictures and an original alone;
    // a kill at 5 leaves three pictures and an original that has its partner.
    const Case cases[] = {
        {"copy.written", 4, false, 2}, // the copy to turn, before it takes its hidden name
        {"save.flushed", 1, false, 2}, // the turned bytes, beside the copy to turn
        {"transfer.turned", 1, false, 2},
        {"copy.written", 5, true, 3},  // the next picture's first copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + std::to_string(c.count));
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database own;
            OpenPictureDatabase(own, DatabasePathOf(master.Path()));
            KillAtFaultPoint(c.site, c.count);
            TypeTable types;
            types.CountFiles(files, nullptr);
            TransferObserver quiet;
            ExifReader ownReader;
            TransferPictures(own, files, event, types, settings, quiet, ownReader);
        });
        ASSERT_TRUE(end.killed);
        // What the kill left: the untouched original, and the turned picture or not.
        ASSERT_TRUE(wxFileExists(event + "Original/03--IMG_0003.JPG"));
        ASSERT_EQ(wxFileExists(event + "03--IMG_0003.JPG"), c.turnedCame);
        EXPECT_EQ(Rows().size(), 0u);

        // The next start, with a database of its own as a new program has, twice.
        wxString told;
        {
            // The block closes this connection before the folders are read through the fixture's
            // own. The second call must find nothing more to do and leave its text empty, so the
            // message is shown once only.
            wxSQLite3Database next;
            OpenPictureDatabase(next, DatabasePathOf(master.Path()));
            EXPECT_TRUE(ClearInterruptedTransfer(next, master.Path(), &told));
            wxString again;
            EXPECT_TRUE(ClearInterruptedTransfer(next, master.Path(), &again));
            EXPECT_TRUE(again.empty()) << again;
        }
        EXPECT_EQ(told, wxString::Format("The last transfer of new pictures was cut short: it "
                                         "brought in %ld pictures. The pictures it did not bring "
                                         "in are still on their source and can be transferred "
                                         "again.",
                                         c.brought));
        EXPECT_FALSE(wxFileExists(TransferNotePath(DatabasePathOf(master.Path()))));
        std::vector<wxString> pictures = {"01--IMG_0001.JPG", "02--IMG_0002.JPG"};
        if (c.turnedCame) {
            pictures.push_back("03--IMG_0003.JPG");
            pictures.push_back("Original");
            EXPECT_EQ(SortedFolderEntries(event + "Original"),
                      std::vector<wxString>{"03--IMG_0003.JPG"});
            EXPECT_EQ(ReadWholeFile(event + "Original/03--IMG_0003.JPG"),
                      ReadWholeFile(card.PictureFolder() + "/IMG_0003.JPG"));
        }
        EXPECT_EQ(SortedFolderEntries(event), pictures);

        // As the start reads every folder that holds a file without its row.
        for (const wxString& folder : {event, event + "Original/"}) {
            // When the turned picture did not come, the clean-up has removed the original and its
            // folder, and only the event folder is read.
            if (!wxDirExists(folder))
                continue;
            const FolderReadResult read =
                Shown(ReadAndNumberFolder(db, master.Path(), folder, nullptr));
            ASSERT_FALSE(read.databaseFailed || read.renameFailed);
        }
        // The rows written by the folder read must be those a rebuild from the files alone would
        // give, so the interruption leaves no trace in the database.
        const std::map<wxString, DiskRow> rows = RecordedFileRows(db, master.Path());
        EXPECT_EQ(rows, RebuiltFileRows(master.Path()));
        for (const auto& [path, row] : rows)
            EXPECT_FALSE(path.Contains("Original/") && !c.turnedCame) << path;

        // Every case needs an empty folder and empty tables: leftover files would change the names
        // and copies, and with them the passage at which the next kill strikes. Files rows go
        // before the Folders rows they refer to.
        ASSERT_TRUE(RemoveTree(StripTrailingSeparator(event)));
        ASSERT_TRUE(wxMkdir(event));
        db.ExecuteUpdate("DELETE FROM Files");
        db.ExecuteUpdate("DELETE FROM Folders");
    }
}

TEST_F(TransferTest, AFinishedTransferLeavesNoNoteAndTheNextStartChangesNothing)
{
    CameraCard card;
    const TransferOutcome outcome = Run(ListSourceFiles(card.PictureFolder()));
    ASSERT_FALSE(outcome.failed) << outcome.databaseError;
    EXPECT_FALSE(wxFileExists(TransferNotePath(DatabasePathOf(master.Path()))));
    const auto entries = SortedFolderEntries(event);
    const auto rows = Rows();
    // Without a note there is nothing to clear, and that counts as success. The entries and rows
    // are compared before and after, since a clean-up that took finished pictures for leftovers
    // would remove them.
    EXPECT_TRUE(ClearInterruptedTransfer(db, master.Path()));
    EXPECT_EQ(SortedFolderEntries(event), entries);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(TransferTest, RawFilesOfACardTakeTheirPicturesNumbersAndKeepThemThroughTheFolderRead)
{
    struct Case {
        const char* what;
        std::vector<wxString> older; // pictures the event folder holds already, recorded
        std::vector<wxString> copied;
        std::vector<wxString> read;  // after the folder read
    };
    // The order inside the lists matters: entries 4 and 5 must be the RAW files of IMG_0001 and
    // IMG_0002, because their contents are checked by index. In the second case the highest number
    // is 5, so the pictures take 06 to 09; the read then numbers the six pictures from 01 without
    // a gap, which moves the new ones to 03 to 06 and their RAW files with them.
    const Case cases[] = {
        {"a new event folder",
         {},
         {"01--IMG_0001.JPG", "02--IMG_0002.JPG", "03--IMG_0003.JPG", "04--IMG_0004.JPG",
          "NEF/01--IMG_0001.NEF", "NEF/02--IMG_0002.NEF"},
         {"01--IMG_0001.JPG", "02--IMG_0002.JPG", "03--IMG_0003.JPG", "04--IMG_0004.JPG",
          "NEF/01--IMG_0001.NEF", "NEF/02--IMG_0002.NEF"}},
        // The numbers go on after the folder's last one; the read closes the gap.
        {"a folder with a gap in its numbers",
         {"01--Older.JPG", "05--Later.JPG"},
         {"06--IMG_0001.JPG", "07--IMG_0002.JPG", "08--IMG_0003.JPG", "09--IMG_0004.JPG",
          "NEF/06--IMG_0001.NEF", "NEF/07--IMG_0002.NEF"},
         {"03--IMG_0001.JPG", "04--IMG_0002.JPG", "05--IMG_0003.JPG", "06--IMG_0004.JPG",
          "NEF/03--IMG_0001.NEF", "NEF/04--IMG_0002.NEF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraCard card;
        // The camera writes a RAW file beside two of its pictures.
        ASSERT_TRUE(WriteTextFile(card.PictureFolder() + "/IMG_0001.NEF", "raw one"));
        ASSERT_TRUE(WriteTextFile(card.PictureFolder() + "/IMG_0002.NEF", "raw two"));
        if (!c.older.empty()) {
            db.Begin();
            const int index = InsertFolderRecord(db, master.Path(), event);
            for (const wxString& name : c.older) {
                ASSERT_TRUE(WriteTextFile(event + name, "older"));
                InsertFileRecord(db, "2008", name, "JPG", "2008:05:30", index);
            }
            db.Commit();
        }
        std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
        TypeTable types;
        types.CountFiles(files, nullptr);
        // Called for what it writes into the table, the highest number of each type; its result is
        // not needed, as nothing on the card is in the folder yet. Highest numbers are kept for
        // each type, so 05--Later.JPG moves the pictures on but leaves the film at 05.
        CompareWithFolder(files, event, types, nullptr);
        TransferObserver quiet;
        const TransferOutcome outcome =
            TransferPictures(db, files, event, types, settings, quiet, reader);
        ASSERT_FALSE(outcome.failed) << outcome.databaseError;

        const auto has = [&](const wxString& name) { return wxFileExists(event + name); };
        for (const wxString& name : c.copied)
            EXPECT_TRUE(has(name)) << name;
        // The names alone would not show a mix-up of the two RAW files, so their contents are
        // checked too, and once more after the renaming.
        EXPECT_EQ(ReadWholeFile(event + c.copied[4]), "raw one");
        EXPECT_EQ(ReadWholeFile(event + c.copied[5]), "raw two");
        // The video keeps its place in the count: after the four pictures.
        EXPECT_EQ(SortedFolderEntries(event + "MOV"), std::vector<wxString>{"05--MVI_0005.MOV"});

        const FolderReadResult read = Shown(ReadAndNumberFolder(db, master.Path(), event, nullptr));
        ASSERT_FALSE(read.databaseFailed || read.renameFailed);
        for (const wxString& name : c.read)
            EXPECT_TRUE(has(name)) << name;
        EXPECT_EQ(ReadWholeFile(event + c.read[4]), "raw one");
        EXPECT_EQ(ReadWholeFile(event + c.read[5]), "raw two");
        // The video has no picture of its name: it keeps its own.
        EXPECT_EQ(SortedFolderEntries(event + "MOV"), std::vector<wxString>{"05--MVI_0005.MOV"});

        // The next case expects its own older pictures only, so files and rows of this one are
        // removed and the empty folder is made again.
        ASSERT_TRUE(RemoveTree(StripTrailingSeparator(event)));
        ASSERT_TRUE(wxMkdir(event));
        db.ExecuteUpdate("DELETE FROM Files");
        db.ExecuteUpdate("DELETE FROM Folders");
    }
}

// A transfer killed while its note is being written: its first writing, before the event
// folder's levels are made; its second, once they are; the one for a type sub-folder, after
// the pictures were copied. The next start leaves no folder the transfer made empty, no note
// and no temporary of the note.
TEST(InterruptedTransfer, AKillWhileTheNoteIsWrittenLeavesNoFolderNorNoteAfterTheNextStart)
{
    CameraCard card;
    const std::vector<wxString> files = ListSourceFiles(card.PictureFolder());
    struct Case {
        int writing;             // of the note, from 1
        bool picturesCopied;     // the copies made before it stay: they are whole pictures
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.writing);
        // A new master folder for each pass, so neither a note nor a picture of the pass before
        // can influence the result.
        TempDir master;
        const wxString database = DatabasePathOf(master.Path());
        {
            wxSQLite3Database db;
            OpenPictureDatabase(db, database);
            bool moved = false;
            CheckDatabaseTables(db, moved);
        }
        const ChildEnd end = RunInChild([&] {
            wxSQLite3Database own;
            OpenPictureDatabase(own, database);
            KillAtFaultPoint("atomic.written", c.writing);
            // One note serves both steps: MakeTransferFolders writes it before and after it makes
            // the folders, and the transfer goes on with the same note through the settings. It
            // must therefore exist before the first folder is made.
            TransferNote note(own);
            TransferSettings settings;
            settings.masterFolder = master.Path();
            settings.fileYear = "2008";
            settings.note = &note;
            wxString destination, year;
            // The first two kills strike inside this call, so the transfer below is reached only
            // in the third case. The call fills in the destination and the list of folders made,
            // both of which the transfer needs.
            if (!MakeTransferFolders(note, master.Path(), "2008 10 22 Lake", destination, year,
                                     settings.madeFolders))
                return;
            TypeTable types;
            types.CountFiles(files, nullptr);
            TransferObserver quiet;
            ExifReader ownReader;
            TransferPictures(own, files, destination, types, settings, quiet, ownReader);
        });
        ASSERT_TRUE(end.killed);
        const wxString note = TransferNotePath(database);
        // Shows that the kill struck at the intended moment: the new text of the note was in its
        // temporary file, which had not yet taken the name of the note.
        ASSERT_TRUE(wxFileExists(AtomicWriteTemporaryPath(note)));

        // Two starts, each with a database of its own as a new program has.
        for (int start = 0; start < 2; ++start) {
            // The second start finds the work of the first already done and must not change the
            // result.
            wxSQLite3Database next;
            OpenPictureDatabase(next, database);
            ClearInterruptedTransfer(next, master.Path());
        }
        EXPECT_FALSE(wxFileExists(note));
        EXPECT_FALSE(wxFileExists(AtomicWriteTemporaryPath(note)));
        const wxString lake = master / "2000s/2008/2008 10 22 Lake";
        // The third writing comes when the first type folder is about to be used, after the four
        // pictures at the head of the list. They are whole and stay, though no row was committed;
        // in the other cases the chain goes up to the decade, as it holds nothing.
        if (c.picturesCopied) {
            EXPECT_EQ(SortedFolderEntries(lake),
                      (std::vector<wxString>{"01--IMG_0001.JPG", "02--IMG_0002.JPG",
                                             "03--IMG_0003.JPG", "04--IMG_0004.JPG"}));
        } else {
            EXPECT_FALSE(wxDirExists(master / "2000s"));
        }
        // Apart from the decade, only files whose names begin with that of the database may lie in
        // the master folder, such as those SQLite keeps beside it.
        for (const wxString& entry : SortedFolderEntries(master.Path()))
            EXPECT_TRUE(entry == "2000s" || entry.StartsWith(PathLeaf(database))) << entry;
    }
}
