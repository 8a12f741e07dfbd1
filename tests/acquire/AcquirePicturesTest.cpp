#include "acquire/AcquirePictures.h"
#include "acquire/FolderDate.h"
#include "acquire/FolderSelector.h"
#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "base/ExifReader.h"
#include "base/PictureNames.h"
#include "platform/Paths.h"
#include "platform/TemporaryNames.h"
#include "support/CameraCard.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <deque>
#include <functional>

namespace {

// The date and folder questions answer from the test.
class ScriptedAcquirePictures : public AcquirePictures {
public:
    using AcquirePictures::AcquirePictures;
    std::function<int(FolderDateDTX&)> dateAnswer = [](FolderDateDTX&) { return wxID_CANCEL; };
    std::function<int(FolderSelectorDTX&)> folderAnswer = [](FolderSelectorDTX&) {
        return wxID_CANCEL;
    };
    std::vector<FolderDateDTX> dateQuestions;
    int folderQuestions = 0;

    int AskFolderDate(FolderDateDTX& data) override
    {
        dateQuestions.push_back(data);
        return dateAnswer(data);
    }
    int AskExistingFolder(FolderSelectorDTX& data) override
    {
        ++folderQuestions;
        return folderAnswer(data);
    }
};

class AcquirePicturesTest : public ::testing::Test {
protected:
    AcquirePicturesTest()
    {
        OpenPictureDatabase(db, DatabasePathOf(master.Path()));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        types.Add("JPG");
        years.Add("2008");
    }

    std::unique_ptr<ScriptedAcquirePictures> Open(const wxString& source, const wxString& date)
    {
        auto dialog = std::make_unique<ScriptedAcquirePictures>(
            nullptr, "Copy pictures from source to computer");
        AcquirePicturesDTX& d = dialog->Data;
        d.Database = &db;
        d.SourceFolder = source;
        d.SourceName = "Camera";
        d.FolderDateText = date;
        d.NoDate = date.empty();
        d.MasterFolder = master.Path();
        d.MainType = "JPG";
        d.AutoRotate = true;
        d.KeepOriginals = false;
        d.KnownTypes = &types;
        d.KnownYears = &years;
        d.OriginalFolderName = "Original";
        return dialog;
    }

    int Rows(const wxString& sql)
    {
        return db.ExecuteScalar(sql);
    }

    TempDir master;
    wxSQLite3Database db;
    wxArrayString types;
    wxArrayString years;
    MessageRecorder messages;
    CameraCard card;
};

TEST_F(AcquirePicturesTest, ACaptionTypedOnceBringsTheCardIntoANewFolder)
{
    const auto before = card.Snapshot();
    auto dialog = Open(card.PictureFolder(), "2008 05 30");
    const int code = RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        EXPECT_TRUE(dialog->dateQuestions.empty());
        EXPECT_EQ(dialog->DateField()->GetValue(), "2008 05 30");
        EXPECT_EQ(dialog->CountsLine()->GetLabel(), "Files in source: 6, files to transfer: 6");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        // A refused character is reported and leaves "Copy pictures" unusable.
        TypeText(dialog->CaptionField(), "Trip/");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        TypeText(dialog->CaptionField(), "Tr:ip");
        EXPECT_FALSE(dialog->OkButton()->IsEnabled());
        TypeText(dialog->CaptionField(), " Trip ");
        EXPECT_TRUE(dialog->OkButton()->IsEnabled());
        EXPECT_EQ(dialog->OkButton()->GetLabel(), "Copy pictures");
        EXPECT_EQ(dialog->PreviewField()->GetValue(),
                  master.Path() + "2000s/2008/2008 05 30  Trip ");
        ClickButton(dialog->OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    const wxString event = master.Path() + "2000s/2008/2008 05 30 Trip/";
    EXPECT_EQ(dialog->Data.DestinationFolder, event);
    EXPECT_EQ(dialog->Data.FolderName, "2008 05 30 Trip");
    EXPECT_EQ(dialog->Data.EventYear, "2008");
    EXPECT_EQ(dialog->Data.FolderIndexText, wxString::Format("%d", dialog->Data.FolderIndex));
    EXPECT_EQ(dialog->CopiedList()->GetCount(), 6u);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Files"), 6);
    EXPECT_EQ(card.Snapshot(), before);
    // The keystroke check sees the last character; the whole caption is checked as well.
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Character '/' is not accepted in folder names");
    EXPECT_EQ(messages.Texts()[1],
              "4 'JPG' files copied to folder '" + event +
                  "'\n\n1 file copied to sub-folder 'MOV'\n1 file copied to sub-folder 'MTS'"
                  "\n\nPictures in source were not erased.");
    EXPECT_EQ(types, wxSplit("JPG,MOV,MTS", ','));
}

TEST_F(AcquirePicturesTest, LinksAndNamesThatAreNotUtf8AreToldInTheSummary)
{
    TempDir home;
    WriteTextFile(home / "private.txt", "a private file");
    ASSERT_TRUE(card.AddLink("IMG_0009.JPG", home / "private.txt"));
    ASSERT_FALSE(card.AddLatin1Picture("IMG_0001.JPG").empty());
    const std::string bytes = ReadWholeFile(card.PictureFolder() + "/IMG_0001.JPG");

    auto dialog = Open(card.PictureFolder(), "2008 05 30");
    RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        EXPECT_EQ(dialog->CountsLine()->GetLabel(), "Files in source: 7, files to transfer: 7");
        TypeText(dialog->CaptionField(), "Trip");
        ClickButton(dialog->OkButton());
    });
    const wxString event = master.Path() + "2000s/2008/2008 05 30 Trip/";
    const wxString copied = wxString::FromUTF8("05--IMG_été.JPG");
    EXPECT_EQ(ReadWholeFile(event + copied), bytes);
    EXPECT_FALSE(wxFileExists(event + "05--IMG_0009.JPG"));
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts().back(),
              "5 'JPG' files copied to folder '" + event +
                  "'\n\n1 file copied to sub-folder 'MOV'\n1 file copied to sub-folder 'MTS'"
                  "\n\nNames that were not UTF-8, copied under their Latin-1 reading: " + copied +
                  "\n\nSymbolic links, not followed and not copied: IMG_0009.JPG"
                  "\n\nPictures in source were not erased.");
}

TEST_F(AcquirePicturesTest, NamesThatCannotBecomeFoldersAreRefused)
{
    struct Case {
        wxString date;
        wxString caption;
        wxString message;
    };
    const Case cases[] = {
        {"2019", "   ", "Destination folder name must have at least 6 characters"},
        {"2019", "a/b", "Character '/' is not accepted in folder names"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        auto dialog = Open(card.PictureFolder(), c.date);
        RunModal(*dialog, [&] {
            dialog->StartDateQuestions();
            dialog->CaptionField()->ChangeValue(c.caption);
            dialog->StartTransfer();
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_TRUE(dialog->CancelButton()->IsEnabled());
            ClickButton(dialog->CancelButton());
        });
        ASSERT_FALSE(messages.Texts().empty()) << c.caption;
        EXPECT_EQ(messages.Texts().back(), c.message);
    }
    EXPECT_FALSE(wxDirExists(master.Path() + "2010s"));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Folders"), 0);
}

TEST_F(AcquirePicturesTest, TheCloseBoxInterruptsARunningTransfer)
{
    auto dialog = Open(card.PictureFolder(), "2008 05 30");
    const int code = RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        TypeText(dialog->CaptionField(), "Trip");
        // Reaches the dialog while the first picture is copied.
        EXPECT_EQ(dialog->OkButton()->GetSize(), dialog->CancelButton()->GetSize());
        dialog->CallAfter([&] {
            EXPECT_TRUE(dialog->IsRunning());
            EXPECT_EQ(dialog->OkButton()->GetLabel(), "Interrupt");
            // The shorter label leaves OK as wide as Cancel.
            EXPECT_EQ(dialog->OkButton()->GetSize(), dialog->CancelButton()->GetSize());
            EXPECT_FALSE(dialog->CancelButton()->IsEnabled());
            dialog->Close();
        });
        ClickButton(dialog->OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_TRUE(dialog->Outcome().interrupted);
    EXPECT_EQ(dialog->Outcome().filesCopied, 1);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Files"), 1);
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_TRUE(messages.Texts().back().StartsWith("Transfer interrupted"));
}

// A row that cannot be written names its picture; a commit that fails is no single picture's
// and says how many copies it concerned. Each says why and what stayed as it was.
TEST_F(AcquirePicturesTest, AFailedTransferSaysOnlyThatAndHandsNoFolderBack)
{
    struct Case {
        const char* what;
        std::vector<const char*> sql;
        wxString told;
    };
    const Case cases[] = {
        {"the third row",
         {"CREATE TRIGGER ThirdFails BEFORE INSERT ON Files "
          "WHEN (SELECT COUNT(*) FROM Files) >= 2 "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
         "Transfer failed at picture 03--IMG_0003.JPG. No picture recorded\n\n"
         "Reason: disk full\n\n"},
        // A deferred check that only the commit makes.
        {"the commit",
         {"PRAGMA foreign_keys = ON", "CREATE TABLE Parent (Id INTEGER PRIMARY KEY)",
          "CREATE TABLE Guard (Id INTEGER REFERENCES Parent (Id) DEFERRABLE INITIALLY "
          "DEFERRED)",
          "CREATE TRIGGER SecondBreaksTheCommit AFTER INSERT ON Files "
          "WHEN (SELECT COUNT(*) FROM Files) = 2 "
          "BEGIN INSERT INTO Guard VALUES (7); END"},
         "The 6 files copied could not be recorded in the database. No picture recorded\n\n"
         "Reason: FOREIGN KEY constraint failed\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* sql : c.sql)
            db.ExecuteUpdate(sql);
        auto dialog = Open(card.PictureFolder(), "2008 05 30");
        RunModal(*dialog, [&] {
            dialog->StartDateQuestions();
            TypeText(dialog->CaptionField(), "Trip");
            ClickButton(dialog->OkButton());
        });
        EXPECT_TRUE(dialog->Data.DestinationFolder.empty());
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts().back(),
                  c.told +
                      "The copies were removed again: the master folder and its database are "
                      "as they were before the transfer.\n\n"
                      "Pictures in source were not erased.");
        EXPECT_TRUE(SortedFolderEntries(master.Path() + "2000s/2008/2008 05 30 Trip").empty());
        // The folders made for the transfer go again, with their rows.
        EXPECT_FALSE(wxDirExists(master.Path() + "2000s"));
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM Folders WHERE FolderName LIKE '%Trip%'"), 0);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM Files"), 0);
        db.ExecuteUpdate("DROP TRIGGER IF EXISTS ThirdFails");
        db.ExecuteUpdate("DROP TRIGGER IF EXISTS SecondBreaksTheCommit");
    }
}

TEST_F(AcquirePicturesTest, WithoutADateTheDateAndThenTheFolderAreAsked)
{
    auto dialog = Open(card.PictureFolder(), "");
    dialog->dateAnswer = [](FolderDateDTX& data) {
        data.DateText = "2008 06 00";
        return wxID_OK;
    };
    RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        EXPECT_EQ(dialog->dateQuestions.size(), 1u);
        EXPECT_EQ(dialog->folderQuestions, 1);
        EXPECT_EQ(dialog->DateField()->GetValue(), "2008 06 00");
        EXPECT_TRUE(dialog->CaptionField()->IsEnabled());
        // "Change date" offers what the field holds.
        ClickButton(dialog->FindWindow(AcquirePictures::ChangeDateId));
        ASSERT_EQ(dialog->dateQuestions.size(), 2u);
        EXPECT_EQ(dialog->dateQuestions[1].Year, "2008");
        EXPECT_EQ(dialog->dateQuestions[1].Month, "06");
        EXPECT_EQ(dialog->dateQuestions[1].Day, "00");
        ClickButton(dialog->CancelButton());
    });

    messages.Clear();
    auto refused = Open(card.PictureFolder(), "No date");
    RunModal(*refused, [&] {
        refused->StartDateQuestions();
        EXPECT_EQ(refused->folderQuestions, 0);
        ClickButton(refused->CancelButton());
    });
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"To continue, click 'Add pictures to "
                                                       "an existing folder' or 'Change date'"}));
}

TEST_F(AcquirePicturesTest, AnExistingFolderReceivesOnlyWhatItLacks)
{
    const wxString event = master.Path() + "2000s/2008/2008 05 30 Trip/";
    MakeFolders(event + "MOV");
    // Stored from this card before: same name after the number, same size.
    WriteTextFile(event + "01--IMG_0001.JPG", ReadWholeFile(card.PictureFolder() + "/IMG_0001.JPG"));
    WriteTextFile(event + "07--IMG_0002.JPG", ReadWholeFile(card.PictureFolder() + "/IMG_0002.jpg"));
    WriteTextFile(event + "MOV/05--MVI_0005.MOV",
                  ReadWholeFile(card.PictureFolder() + "/MVI_0005.MOV"));
    db.Begin();
    const int index = InsertFolderRecord(db, master.Path(), event);
    db.Commit();

    auto dialog = Open(card.PictureFolder(), "2008 05 30");
    std::deque<wxString> choices = {event + "MOV/", event};
    dialog->folderAnswer = [&](FolderSelectorDTX& data) {
        EXPECT_EQ(data.MasterFolder, master.Path());
        EXPECT_EQ(data.Years, &years);
        data.ChosenPath = choices.front();
        choices.pop_front();
        return wxID_OK;
    };
    const int code = RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        // A type sub-folder is no event folder.
        ClickButton(dialog->FindWindow(AcquirePictures::ExistingFolderId));
        EXPECT_FALSE(dialog->InExistingFolderMode());
        ClickButton(dialog->FindWindow(AcquirePictures::ExistingFolderId));
        EXPECT_TRUE(dialog->InExistingFolderMode());
        EXPECT_EQ(dialog->DateField()->GetValue(), "2008 05 30");
        EXPECT_EQ(dialog->CaptionField()->GetValue(), "Trip");
        EXPECT_FALSE(dialog->CaptionField()->IsEnabled());
        EXPECT_EQ(dialog->CaptionLabel()->GetLabel(),
                  "This folder contains 1 subfolder and 2 files");
        EXPECT_EQ(dialog->CountsLine()->GetLabel(),
                  "Files in source: 6, files already recorded: 3, files to transfer: 3");
        EXPECT_EQ(dialog->OkButton()->GetLabel(), "Copy pictures to destination folder");
        ClickButton(dialog->OkButton());
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(dialog->Data.DestinationFolder, event);
    EXPECT_EQ(dialog->Data.FolderIndex, index);
    EXPECT_EQ(SortedFolderEntries(event),
              (std::vector<wxString>{"01--IMG_0001.JPG", "07--IMG_0002.JPG", "08--IMG_0003.JPG",
                                     "09--IMG_0004.JPG", "MOV", "MTS"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Folders"), 2);
    EXPECT_EQ(messages.Texts().front(),
              "Pictures can only be added to an event folder, not to one of its sub-folders");
    EXPECT_TRUE(messages.Texts().back().EndsWith(
        "\n\n3 files already stored in folder\n\nPictures in source were not erased."));
}

TEST_F(AcquirePicturesTest, ChangingTheDateLeavesTheExistingFolder)
{
    const wxString event = master.Path() + "2000s/2008/2008 05 30 Trip/";
    MakeFolders(event);
    WriteTextFile(event + "01--IMG_0001.JPG", ReadWholeFile(card.PictureFolder() + "/IMG_0001.JPG"));
    auto dialog = Open(card.PictureFolder(), "2008 05 30");
    dialog->folderAnswer = [&](FolderSelectorDTX& data) {
        data.ChosenPath = event;
        return wxID_OK;
    };
    dialog->dateAnswer = [](FolderDateDTX& data) {
        data.DateText = "2008 07 01";
        return wxID_OK;
    };
    RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        ClickButton(dialog->FindWindow(AcquirePictures::ExistingFolderId));
        EXPECT_EQ(dialog->NewFiles().size(), 5u);
        ClickButton(dialog->FindWindow(AcquirePictures::ChangeDateId));
        EXPECT_FALSE(dialog->InExistingFolderMode());
        EXPECT_TRUE(dialog->NewFiles().empty());
        EXPECT_EQ(dialog->CountsLine()->GetLabel(), "Files in source: 6, files to transfer: 6");
        TypeText(dialog->CaptionField(), "Hills");
        ClickButton(dialog->OkButton());
    });
    EXPECT_EQ(dialog->Data.DestinationFolder, master.Path() + "2000s/2008/2008 07 01 Hills/");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Files"), 6);
}

TEST(TransferSummaryText, CountsReadInTheSingularAndThePlural)
{
    TypeTable types;
    types.Add("MOV");
    TransferOutcome outcome;
    outcome.filesCopied = 3;
    outcome.filesCopiedToSubFolders = 2;
    outcome.copiedPerType = {1, 2};
    EXPECT_EQ(TransferSummary(outcome, types, "JPG", "/m/2019 x/", 1, true),
              "1 'JPG' file copied to folder '/m/2019 x/'\n\n2 files copied to sub-folder 'MOV'"
              "\n\n1 file already stored in folder\n\nPictures in source were not erased.");
    outcome = TransferOutcome();
    EXPECT_EQ(TransferSummary(outcome, types, "JPG", "/m/", 0, false),
              "No new pictures to add.\n\nPictures in source were not erased.");
    outcome.filesCopied = 2;
    outcome.copiedPerType = {2, 0};
    outcome.failedCopies = {"IMG_3.JPG"};
    EXPECT_EQ(TransferSummary(outcome, types, "JPG", "/m/", 2, true),
              "2 'JPG' files copied to folder '/m/'\n\nFiles not copied: IMG_3.JPG\n\n"
              "2 files already stored in folder\n\nPictures in source were not erased.");

    // Links are told even when nothing else was taken.
    SourceListingNotes notes;
    notes.links = {"IMG_8.JPG", "IMG_9.JPG"};
    EXPECT_EQ(TransferSummary(TransferOutcome(), types, "JPG", "/m/", 0, false, notes),
              "No new pictures to add.\n\nSymbolic links, not followed and not copied: "
              "IMG_8.JPG, IMG_9.JPG\n\nPictures in source were not erased.");
    // What the transfer handed back about single pictures follows the counts.
    outcome = TransferOutcome();
    outcome.filesCopied = 1;
    outcome.copiedPerType = {1, 0};
    outcome.told = {"Year = Drop /m/01--a.JPG", "Picture '02--b' cannot be turned"};
    EXPECT_EQ(TransferSummary(outcome, types, "JPG", "/m/", 0, true),
              "1 'JPG' file copied to folder '/m/'\n\nYear = Drop /m/01--a.JPG\n\n"
              "Picture '02--b' cannot be turned\n\nPictures in source were not erased.");
    outcome = TransferOutcome();
    outcome.failed = true;
    outcome.flushFailed = true;
    EXPECT_EQ(TransferSummary(outcome, types, "JPG", "/m/", 0, true),
              "The copies could not be written to the disk: no picture recorded\n\n"
              "Pictures in source were not erased.");
}

// A transfer stopped before its first picture blames none: one given up while another program
// held the database says so, one whose database failed as it began gives the database's words.
TEST(TransferSummaryText, ATransferStoppedBeforeItsFirstPictureBlamesNone)
{
    TypeTable types;
    TransferOutcome outcome;
    outcome.givenUp = true;
    EXPECT_EQ(TransferSummary(outcome, types, "JPG", "/m/", 0, true),
              "Another program holds the database: no picture was transferred, and the master "
              "folder and its database are as they were.\n\nPictures in source were not erased.");
    outcome = TransferOutcome();
    outcome.failed = true;
    outcome.failureReason = "disk I/O error";
    EXPECT_EQ(TransferSummary(outcome, types, "JPG", "/m/", 0, true),
              "The transfer failed: no picture recorded\n\nReason: disk I/O error\n\nThe copies "
              "were removed again: the master folder and its database are as they were before the "
              "transfer.\n\nPictures in source were not erased.");
}

// A transfer that runs out of room on a small disk of its own: the summary says that the disk
// is full and where, names the pictures not copied, and no part of a copy stays.
TEST(TransferSummaryText, AFullDiskIsNamedWithWhereItIs)
{
    SmallFileSystem disk(2 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(disk.Path()));
    bool moved = false;
    CheckDatabaseTables(db, moved);
    wxString event, year;
    CreateEventFolderChain(disk.Path(), "2008 05 30 Trip", event, year);
    event = EnsureTrailingSeparator(event);
    TempDir source;
    std::vector<wxString> files;
    for (int i = 1; i <= 3; ++i) {
        CameraJpeg picture;
        picture.dateTimeOriginal = "2008:05:30 10:00:0" + std::to_string(i);
        const Bytes bytes = MakeCameraJpeg(picture);
        files.push_back(source / wxString::Format("IMG_000%d.JPG", i));
        ASSERT_TRUE(WriteTextFile(files.back(),
                                  std::string(bytes.begin(), bytes.end()) + std::string(200000, 'x')));
    }
    // Room for one copy and its row.
    disk.FillLeaving(80);

    MessageRecorder messages;
    TypeTable types;
    types.CountFiles(files, nullptr);
    TransferSettings settings;
    settings.masterFolder = disk.Path();
    settings.fileYear = "2008";
    settings.autoRotate = false;
    TransferObserver quiet;
    ExifReader reader;
    const TransferOutcome outcome = TransferPictures(db, files, event, types, settings, quiet, reader);
    ASSERT_FALSE(outcome.diskFullAt.empty());
    const wxString summary = TransferSummary(outcome, types, "JPG", event, 0, true);
    EXPECT_TRUE(summary.Contains("The disk that holds '" + outcome.diskFullAt + "' is full")) << summary;
    if (!outcome.failed) {
        EXPECT_EQ(outcome.diskFullAt, event);
        EXPECT_EQ(outcome.filesCopied, 1);
        EXPECT_TRUE(summary.Contains("Files not copied: IMG_0002.JPG, IMG_0003.JPG")) << summary;
    }
    for (const wxString& name : SortedFolderEntries(event))
        EXPECT_FALSE(IsTemporaryName(name)) << name;
    db.Close();
}

// A transfer into a folder made for it on a disk without room: the failure names the full disk,
// and the folders made for it go again with their rows, whether the database or the first copy
// found the disk full.
TEST(TransferSummaryText, AFolderMadeForATransferThatCopiedNothingGoes)
{
    struct Case {
        const char* name;
        int blocksLeft;
    } cases[] = {{"no room for the folder's row", 0}, {"no room for a copy", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallFileSystem disk(2 << 20);
        if (!disk.Mounted())
            GTEST_SKIP() << "no file system of its own can be mounted here";
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(disk.Path()));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        const wxString decade = disk.Path() + "2000s/";
        wxString event, year;
        ASSERT_TRUE(CreateEventFolderChain(disk.Path(), "2008 05 30 Trip", event, year));
        event = EnsureTrailingSeparator(event);
        TempDir source;
        std::vector<wxString> files;
        for (int i = 1; i <= 2; ++i) {
            files.push_back(source / wxString::Format("IMG_000%d.JPG", i));
            ASSERT_TRUE(WriteTextFile(files.back(), std::string(400000, char('a' + i))));
        }
        disk.FillLeaving(c.blocksLeft);

        MessageRecorder messages;
        TypeTable types;
        types.CountFiles(files, nullptr);
        TransferSettings settings;
        settings.masterFolder = disk.Path();
        settings.fileYear = "2008";
        settings.autoRotate = false;
        settings.madeFolders = {decade, decade + "2008/", event};
        TransferObserver quiet;
        ExifReader reader;
        const TransferOutcome outcome =
            TransferPictures(db, files, event, types, settings, quiet, reader);
        EXPECT_EQ(outcome.filesCopied, 0);
        EXPECT_TRUE(outcome.destinationRemoved);
        EXPECT_FALSE(wxDirExists(decade));
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), 0);
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Files"), 0);
        const wxString summary = TransferSummary(outcome, types, "JPG", event, 0, true);
        if (outcome.failed) {
            // The cause comes first, once, and no picture is blamed for it.
            EXPECT_TRUE(summary.StartsWith("The disk that holds '" + disk.Path() +
                                           "' is full: make room on it and try again.\n\nThe "
                                           "transfer failed: no picture recorded"))
                << summary;
            EXPECT_FALSE(summary.Contains("IMG_0001")) << summary;
            EXPECT_EQ(summary.Mid(size_t(summary.Find("is full")) + 7).Find("is full"), wxNOT_FOUND)
                << summary;
        } else {
            EXPECT_TRUE(summary.Contains("Files not copied: IMG_0001.JPG, IMG_0002.JPG")) << summary;
            EXPECT_TRUE(summary.Contains("The disk that holds '")) << summary;
        }
        db.Close();
    }
}

} // namespace

// The picture shown beside "Auto rotate pictures" while a picture is turned moves nothing: the
// "Copied" list stays whole inside the dialog, and the dialog inside the screen.
TEST_F(AcquirePicturesTest, TheCopiedListLiesInsideTheDialogWhetherAPictureIsTurnedOrNot)
{
    auto dialog = Open(card.PictureFolder(), "2008 05 30");
    RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        ProcessPending();
        const wxRect screen = wxGetClientDisplayRect();
        EXPECT_TRUE(screen.Contains(dialog->GetScreenRect()));
        const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
        const wxRect still = dialog->CopiedList()->GetRect();
        EXPECT_TRUE(client.Contains(still));
        wxWindow* turning = dialog->FindWindow(AcquirePictures::RotationPictureId);
        turning->Show();
        dialog->Layout();
        EXPECT_EQ(dialog->CopiedList()->GetRect(), still);
        EXPECT_TRUE(client.Contains(turning->GetRect()));
        ClickButton(dialog->CancelButton());
    });
}

// A card with more pictures than the list shows at once: the list follows the copies, so that
// the last one copied is in view.
TEST_F(AcquirePicturesTest, TheCopiedListShowsTheLatestCopy)
{
    TempDir source;
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(WriteCameraJpeg(source / wxString::Format("IMG_%04d.JPG", i),
                                    CameraJpeg{64, 48, "2008:05:30 10:00:00", 1}));
    auto dialog = Open(source.Path(), "2008 05 30");
    wxListBox* list = dialog->CopiedList();
    // What the list shows while the summary is read over the dialog.
    int top = -1, perPage = -1;
    const MessagePresenter recorder =
        SetMessagePresenter([&](const wxString&, const wxString&, long) {
            top = SettledTopItem(list);
            perPage = list->GetCountPerPage();
            return static_cast<int>(wxOK);
        });
    RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        TypeText(dialog->CaptionField(), "Trip");
        ClickButton(dialog->OkButton());
    });
    SetMessagePresenter(recorder);
    ASSERT_EQ(list->GetCount(), 40u);
    ASSERT_GT(perPage, 0);
    ASSERT_LT(perPage, 40);
    EXPECT_GE(top + perPage, 40);
}

// While no caption is typed the hint on "Copy pictures" blinks with a blank button: the
// toolkit's own label of an OK button never shows in between.
TEST_F(AcquirePicturesTest, TheBlinkingHintAlternatesWithABlankButton)
{
    auto dialog = Open(card.PictureFolder(), "2008 05 30");
    const wxString hint = "Copy pictures - to enable, type a caption";
    RunModal(*dialog, [&] {
        dialog->StartDateQuestions();
        wxTimer blink(dialog.get(), AcquirePictures::BlinkTimerId);
        int blanks = 0;
        for (int i = 0; i < 4; ++i) {
            wxTimerEvent tick(blink);
            dialog->ProcessWindowEvent(tick);
            wxString shown = dialog->OkButton()->GetLabel();
            shown.Trim();
            EXPECT_TRUE(shown == hint || shown.empty()) << i << ": " << shown.ToStdString();
            blanks += shown.empty();
        }
        EXPECT_GE(blanks, 1);
        ClickButton(dialog->CancelButton());
    });
}
