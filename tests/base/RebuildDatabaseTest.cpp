/*
 * Runs the rebuild of the picture database against folder trees made for each test and compares
 * the rows it leaves. A Collection joins a temporary master folder with a database that has its
 * schema; a test first fills the folder, then rebuilds, then reads the tables back.
 * RebuildDatabase returns its texts instead of showing them, and RebuildAndTell shows them so that
 * a MessageRecorder can check them. Success must replace the folder and file rows and both lists,
 * while a refused insert must leave all of them as they were.
 */
#include "DatabaseTestSupport.h"

#include "base/DatabaseRebuild.h"
#include "base/FolderRecords.h"
#include "platform/Paths.h"
#include "support/MessageRecorder.h"
#include "support/SyntheticCollection.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

wxString Fixture(const char* name)
{
    return wxString(VARDELO_FIXTURES_DIR) + "/camera/" + name;
}

// The base class is constructed before the members, so its temporary folder already exists when
// the master path is taken from it. Each Collection has a folder and a database of its own, which
// keeps tests and table rows apart.
struct Collection : TestDatabase {
    wxString master = dir.Path();

    Collection() { CreateSchema(); }

    // The default content is no picture, so a file made this way has no EXIF date and is dated by
    // its folders. Missing folders are made on the way.
    void Put(const wxString& relative, const std::string& bytes = "not a picture")
    {
        ASSERT_TRUE(MakeFolders(ParentFolder(master + relative)));
        ASSERT_TRUE(WriteTextFile(master + relative, bytes));
    }
    // The fixture's bytes are stored under any name the test wants, so the name and the date
    // inside the file can be chosen independently.
    void PutPicture(const wxString& relative, const char* fixture)
    {
        Put(relative, ReadWholeFile(Fixture(fixture)));
    }
    // The target is stored as given and is resolved from the folder that holds the link, not from
    // the master folder.
    void Link(const char* target, const wxString& relative)
    {
        ASSERT_EQ(symlink(target, (master + relative).fn_str()), 0);
    }
    // SQLite's substr counts from 1, so a master path of 10 characters is cut off by starting at
    // 11. The expected rows can then be written without the temporary path. Sorting by rowid shows
    // the order in which the folders were recorded.
    std::vector<TextRow> Folders()
    {
        return QueryRows(db, "SELECT FolderIndex, FolderYear, substr(FolderName, " +
                                 wxString::Format("%zu", master.length() + 1) +
                                 "), NumberOfFiles FROM Folders ORDER BY rowid");
    }
    std::vector<TextRow> Files()
    {
        return QueryRows(db, "SELECT FolderIndex, FileYear, FileName, FileType, PictureDate "
                             "FROM Files ORDER BY id");
    }
};

// The rebuild as a window runs it: what it returns is told.
bool RebuildAndTell(wxSQLite3Database& db, const wxString& master, wxArrayString& types,
                    wxArrayString& years)
{
    const RebuildOutcome outcome = RebuildDatabase(db, master, types, years);
    // The texts are shown whether or not the rebuild succeeded, so a test that expects silence
    // after a failure also proves that none were returned.
    for (const wxString& text : outcome.Texts)
        ShowTranslatedMessage(text);
    return outcome.Rebuilt;
}

// A vector can be compared with a literal list in one check, order included.
std::vector<wxString> Listed(const wxArrayString& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

} // namespace

TEST(RebuildDatabase, RecordsEveryEventFolderOnceWithItsFiles)
{
    Collection c;
    const wxString canon = "2000s/2008/2008 05 30 Canon/";
    const wxString beach = "2010s/2013/2013 07 Beach/";
    // These first files lie in the master, decade and year folders. Only files in an event folder
    // or its sub-folders are recorded, so none of them may appear among the rows.
    c.Put("stray.JPG");
    c.Put("RemoteVardelo5.db");
    c.Put("Vardelo5.db-journal");
    c.Put("2000s/stray.JPG");
    c.Put("2000s/2008/loose.JPG");
    c.PutPicture(canon + "01  Canon.JPG", "Canon_40D.jpg");
    c.PutPicture(canon + "02--.JPG", "PaintTool_sample.jpg");
    c.PutPicture(canon + ".hidden.JPG", "Canon_40D.jpg");
    // Unnumbered names that sort on both sides of the "MOV" sub-folder.
    c.Put(canon + "Alpha.JPG");
    c.Put(canon + "Zulu.JPG");
    c.Put(canon + "notes.txt");
    c.Put(canon + "Thumbs.db");
    c.Put(canon + ".DS_Store");
    c.Put(canon + "._01  Canon.JPG");
    c.Put(canon + "MOV/01--.MOV");
    c.PutPicture(canon + "Email/01  Canon.JPG", "Canon_40D.jpg");
    c.PutPicture(canon + "Original/01  Canon.JPG", "Canon_40D.jpg");
    c.PutPicture(beach + "01--.jpg", "Nikon_D70.jpg");
    c.Put(beach + "02--.jpeg");
    c.Put(beach + wxString::FromUTF8("03  Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e.mov"));
    // Three steps up from the event folder is the master folder itself, so a walk that followed
    // this link would come back to its start again and again. The link to a picture below must not
    // be counted as a file either: the folder keeps the count 3.
    c.Link("../../..", beach + "loop");
    c.Link("01--.jpg", beach + "link.JPG");
    c.Put("2010s/2013/2013 08 Only ignored/Thumbs.db");

    // Rows of a database that lost its folders but kept files, and rows the rebuild keeps.
    c.db.ExecuteUpdate("INSERT INTO Files (FolderIndex, FileYear, FileName, FileType) "
                       "VALUES (9, '1999', 'old.JPG', 'JPG')");
    c.db.ExecuteUpdate("INSERT INTO Version VALUES ('5.0101')");
    c.db.ExecuteUpdate("INSERT INTO Names (Name) VALUES ('Beach')");
    c.db.ExecuteUpdate("UPDATE TableNumbers SET MaxId = 42, SecondsToLoad = '3'");
    // The timeout is set to 0 so that the check further down can tell that the rebuild itself put
    // DatabaseBusyTimeoutMs in force.
    c.db.SetBusyTimeout(0);

    MessageRecorder recorder;
    wxArrayString types, years;
    ASSERT_TRUE(RebuildAndTell(c.db, c.master, types, years));

    // Sub-folders have rows of their own and are not added to the count of their event folder. The
    // 6 leaves out "Thumbs.db", ".DS_Store" and the "._" file, but includes ".hidden.JPG". The
    // folder that holds only an ignored file gets no row at all.
    EXPECT_EQ(c.Folders(), (std::vector<TextRow>{
                               {"1", "2008", (canon).ToStdString(), "6"},
                               {"2", "2008", (canon + "Email/").ToStdString(), "1"},
                               {"3", "2008", (canon + "MOV/").ToStdString(), "1"},
                               {"4", "2008", (canon + "Original/").ToStdString(), "1"},
                               {"5", "2013", (beach).ToStdString(), "3"},
                           }));
    // Names are ordered by character code, which puts "notes.txt" after "Zulu.JPG". "jpeg" and
    // "jpg" both become the type "JPG". "02--.JPG" has no EXIF date and takes "2008:05:30" from
    // its folder, while the text file is "Unknown". The earlier row of 1999 is gone.
    EXPECT_EQ(c.Files(), (std::vector<TextRow>{
                             {"1", "2008", ".hidden.JPG", "JPG", "2008:05:30 15:56:01"},
                             {"1", "2008", "01  Canon.JPG", "JPG", "2008:05:30 15:56:01"},
                             {"1", "2008", "02--.JPG", "JPG", "2008:05:30"},
                             {"1", "2008", "Alpha.JPG", "JPG", "2008:05:30"},
                             {"1", "2008", "Zulu.JPG", "JPG", "2008:05:30"},
                             {"1", "2008", "notes.txt", "TXT", "Unknown"},
                             {"2", "2008", "01  Canon.JPG", "JPG", "2008:05:30 15:56:01"},
                             {"3", "2008", "01--.MOV", "MOV", "2008:05:30"},
                             {"4", "2008", "01  Canon.JPG", "JPG", "2008:05:30 15:56:01"},
                             {"5", "2013", "01--.jpg", "JPG", "2008:03:15 09:52:01"},
                             {"5", "2013", "02--.jpeg", "JPG", "2013:07"},
                             {"5", "2013", "03  Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e.mov", "MOV", "2013:07"},
                         }));
    // Of this row only the number of files is renewed, here 6 + 1 + 1 + 1 + 3 = 12; the other two
    // values stay as the test set them.
    EXPECT_EQ(QueryRows(c.db, "SELECT MaxId, RecordedNumberOfRows, SecondsToLoad FROM TableNumbers"),
              (std::vector<TextRow>{{"42", "12", "3"}}));
    EXPECT_EQ(QueryRows(c.db, "SELECT * FROM Version"), (std::vector<TextRow>{{"5.0101"}}));
    EXPECT_EQ(QueryRows(c.db, "SELECT Name FROM Names"), (std::vector<TextRow>{{"Beach"}}));
    EXPECT_EQ(Listed(types), (std::vector<wxString>{"JPG", "MOV", "TXT"}));
    EXPECT_EQ(Listed(years), (std::vector<wxString>{"2008", "2013"}));
    EXPECT_EQ(c.db.ExecuteScalar("PRAGMA busy_timeout"), DatabaseBusyTimeoutMs);
    // Autocommit is on only when no transaction is open, so the rebuild must have finished the one
    // it worked in.
    EXPECT_TRUE(c.db.GetAutoCommit());

    ASSERT_EQ(recorder.Messages().size(), 1u);
    const wxString text = recorder.Messages()[0].text;
    // The seconds differ from run to run, so only the text before and after them is compared.
    EXPECT_TRUE(text.StartsWith("Elapsed time: ")) << text;
    EXPECT_TRUE(text.EndsWith("s\nFiles: 12\nFolders: 5")) << text;
    EXPECT_EQ(recorder.Messages()[0].caption, "Message");
}

// A further master folder inside the one rebuilt has a database of its own: none of its
// folders, nor the year its path would give ("/201"), reaches this one.
TEST(RebuildDatabase, AMasterFolderInsideIsLeftToItsOwnDatabase)
{
    Collection c;
    c.Put("2010s/2019/2019 07 Trip/01--A.JPG");
    c.Put("Family/2010s/2015/2015 01 Ski/01--B.JPG");
    c.Put("Family/2010s/2015/2015 01 Ski/NEF/01--B.NEF");
    c.Put("Old scans/2000s/2004/2004 Garden/01--C.JPG");
    MessageRecorder recorder;
    wxArrayString types, years;
    ASSERT_TRUE(RebuildAndTell(c.db, c.master, types, years));
    // A decade folder counts only directly below the master. "Family/2010s" and "Old scans/2000s"
    // lie one level deeper and are passed over with all they contain.
    EXPECT_EQ(c.Folders(), (std::vector<TextRow>{{"1", "2019", "2010s/2019/2019 07 Trip/", "1"}}));
    EXPECT_EQ(QueryRows(c.db, "SELECT FileName, FileYear FROM Files"),
              (std::vector<TextRow>{{"01--A.JPG", "2019"}}));
    EXPECT_EQ(Listed(years), std::vector<wxString>{"2019"});
    // The NEF file of the inner collection must not reach the type list either, since that list
    // would then offer a type without any row.
    EXPECT_EQ(Listed(types), std::vector<wxString>{"JPG"});
}

// "JPG" stands first even when no such file exists, and an empty collection still gives a list of
// one type. The years come out in ascending order although the first row names 2013 before 2009.
TEST(RebuildDatabase, FileTypeListStartsWithJpgEvenWithoutJpegFiles)
{
    struct Case {
        std::vector<const char*> files;
        std::vector<wxString> expectedTypes;
        std::vector<wxString> expectedYears;
    } cases[] = {
        {{"2010s/2013/2013 A/MOV/01--.MOV", "2000s/2009/2009 B/NEF/01--.nef"},
         {"JPG", "MOV", "NEF"},
         {"2009", "2013"}},
        {{"2010s/2013/2013 A/01--.MTS", "2010s/2013/2013 A/02--.JPG"}, {"JPG", "MTS"}, {"2013"}},
        {{}, {"JPG"}, {}},
    };
    for (const Case& cs : cases) {
        Collection c;
        for (const char* file : cs.files)
            c.Put(file);
        MessageRecorder recorder;
        wxArrayString types, years;
        // An entry from before the call must disappear, which shows that the lists are replaced
        // and not added to.
        types.Add("stale");
        ASSERT_TRUE(RebuildAndTell(c.db, c.master, types, years));
        EXPECT_EQ(Listed(types), cs.expectedTypes);
        EXPECT_EQ(Listed(years), cs.expectedYears);
        ASSERT_EQ(recorder.Messages().size(), 1u);
        // The number of years can serve as the number of folders only because each row has exactly
        // one folder with files per year. A new row with two event folders in one year would need
        // a count of its own.
        EXPECT_TRUE(recorder.Messages()[0].text.EndsWith(
            wxString::Format("s\nFiles: %zu\nFolders: %zu", cs.files.size(), cs.expectedYears.size())));
    }
}

TEST(RebuildDatabase, FailureLeavesTheDatabaseAsItWas)
{
    Collection c;
    c.Put("2010s/2013/2013 A/01--.JPG");
    c.Put("2010s/2013/2013 B/01--.JPG");
    c.Put("2010s/2013/2013 B/02--.JPG");
    // These old rows match nothing on disk. A successful rebuild would remove them, so finding
    // them again afterwards proves that the deletion was undone too.
    c.db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                       "VALUES (7, 2012, '/old/2010s/2012/2012 Old/')");
    c.db.ExecuteUpdate("INSERT INTO Files (FolderIndex, FileYear, FileName, FileType) "
                       "VALUES (7, '2012', '01--.JPG', 'JPG')");
    // The trigger lets the two files named "01--.JPG" in and stops the one named "02--.JPG", so
    // the failure comes when part of the new rows has already been written.
    c.db.ExecuteUpdate("CREATE TRIGGER Refuse BEFORE INSERT ON Files WHEN NEW.FileName = '02--.JPG' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Taken after the trigger is created, so that the only thing between the two states compared
    // is the rebuild.
    const std::vector<TextRow> before = WholeDatabase(c.db);

    MessageRecorder recorder;
    wxArrayString types, years;
    // Both lists hold values that the folders on disk would not give. They must survive a failure,
    // because the caller goes on working with the old database.
    types.Add("MOV");
    years.Add("2012");
    EXPECT_FALSE(RebuildAndTell(c.db, c.master, types, years));
    EXPECT_TRUE(c.db.GetAutoCommit());
    EXPECT_EQ(WholeDatabase(c.db), before);
    EXPECT_EQ(Listed(types), std::vector<wxString>{"MOV"});
    EXPECT_EQ(Listed(years), std::vector<wxString>{"2012"});
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST(RebuildDatabase, DatabaseFileThatCannotBeOpenedGoesToTheCaller)
{
    TempDir t;
    // A folder that bears the database's name makes it impossible to open the file. Unlike a
    // refused row, which ends in a false result, this failure leaves the function as an exception
    // that the caller has to catch.
    ASSERT_TRUE(MakeFolders(t / "Master/Vardelo5.db"));
    wxSQLite3Database db;
    wxArrayString types, years;
    EXPECT_THROW(RebuildDatabase(db, t / "Master/", types, years), wxSQLite3Exception);
}

TEST(RebuildDatabase, SyntheticCollectionIsRecordedWithItsDates)
{
    Collection c;
    SyntheticCollectionShape shape;
    // With 20 folders to a year, 45 folders spread over three years as 20, 20 and 5, which is why
    // exactly three years are expected below.
    shape.eventFolders = 45;
    shape.pictures = 460;
    shape.foldersPerYear = 20;
    SyntheticCollectionCounts made;
    ASSERT_TRUE(MakeSyntheticCollection(c.master, shape, &made));
    EXPECT_EQ(made.pictures, 460);

    MessageRecorder recorder;
    wxArrayString types, years;
    ASSERT_TRUE(RebuildAndTell(c.db, c.master, types, years));
    EXPECT_EQ(c.db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), made.folders);
    EXPECT_EQ(c.db.ExecuteScalar("SELECT COUNT(*) FROM Files"), made.files);
    // The counts stored with the folders must add up to the number of file rows, so a count that
    // is wrong in one folder is noticed unless another makes up for it.
    EXPECT_EQ(c.db.ExecuteScalar("SELECT SUM(NumberOfFiles) FROM Folders"), made.files);
    EXPECT_EQ(Listed(types), (std::vector<wxString>{"JPG", "MOV"}));
    EXPECT_EQ(Listed(years), (std::vector<wxString>{"2001", "2002", "2003"}));

    // Dated pictures carry their EXIF date, undated ones and videos their event folder's date.
    int dated = 0, undated = 0;
    for (const TextRow& row :
         QueryRows(c.db, "SELECT d.FolderName, f.PictureDate FROM Files f JOIN Folders d "
                         "USING (FolderIndex) WHERE d.FolderName NOT LIKE '%/Email/'")) {
        // After the master path come a decade and a year such as "2000s/2001/", which are 11
        // characters. What is left begins with the event folder, whose first 10 characters, with
        // colons for blanks, are the date expected.
        const wxString folder = wxString::FromUTF8(row[0]).Mid(c.master.length() + 11);
        wxString folderDate = folder.Left(10);
        folderDate.Replace(" ", ":");
        const wxString date = wxString::FromUTF8(row[1]);
        EXPECT_EQ(date.Left(10), folderDate) << row[0] << " " << row[1];
        // A full date and time has 19 characters and can come only from EXIF data here; a date
        // from a folder name is shorter.
        ++(date.length() == 19 ? dated : undated);
    }
    const int emailCopies = 5; // folders 1, 11, 21, 31 and 41
    // The sum ties the loop to the number of files made, so the checks inside it cannot pass
    // merely because the query returned too few rows.
    EXPECT_EQ(dated + undated, made.files - emailCopies);
    EXPECT_GT(dated, 400);
    EXPECT_GT(undated, 10);
}

TEST(RebuildDatabase, LargeFolderKeepsEveryFileInNameOrder)
{
    // The counts lie just below, at and above 16 and then well beyond it, so an order that holds
    // only for small folders would show.
    for (const int count : {15, 16, 17, 33, 40}) {
        Collection c;
        std::vector<TextRow> expected;
        for (int i = 1; i <= count; ++i) {
            // Every seventh file is a film, so in the folder of 15 files numbers 7 and 14 are.
            // Both types must stay mixed in name order instead of being grouped.
            const bool video = i % 7 == 0;
            // The number is padded to two digits, so that the order of names equals the order of
            // numbers up to 99.
            const wxString name = wxString::Format(video ? "%02d--.mov" : "%02d--.JPG", i);
            c.Put("2010s/2013/2013 07 14 Big/" + name);
            expected.push_back({"1", "2013", name.ToStdString(), video ? "MOV" : "JPG",
                                "2013:07:14"});
        }
        MessageRecorder recorder;
        wxArrayString types, years;
        ASSERT_TRUE(RebuildAndTell(c.db, c.master, types, years));
        EXPECT_EQ(c.Files(), expected) << count;
        // Ids that run from 1 to the number of files, together with the rows compared above, show
        // that no id was skipped.
        EXPECT_EQ(QueryRows(c.db, "SELECT MIN(id), MAX(id) FROM Files"),
                  (std::vector<TextRow>{{"1", std::to_string(count)}}))
            << count;
    }
}

// What a rebuild returns for the window to tell: a picture dated by a "Drop" year folder, and
// the counts when it was done; nothing of the counts when its rows were refused.
TEST(RebuildDatabase, TheOutcomeCarriesWhatIsTold)
{
    const wxString drop = "2010s/Drop/Unsorted/01--.JPG";
    // The picture under "Drop" adds one file and one folder, so 3 and 2 become 4 and 3. It is
    // recorded like the others in spite of the text about it. After a refused row both counts are
    // 0, although rows had been written before the refusal in the first of those cases.
    struct Case {
        const char* name;
        bool dropped;        // a picture lies in a year folder named "Drop"
        const char* trigger; // raises on some insert; nullptr: none
        bool rebuilt;
        long files, folders;
    } cases[] = {
        {"rebuilt", false, nullptr, true, 3, 2},
        {"a picture in a Drop year folder", true, nullptr, true, 4, 3},
        {"a file row refused", false,
         "CREATE TRIGGER Refuse BEFORE INSERT ON Files WHEN NEW.FileName = '02--.JPG' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         false, 0, 0},
        {"a folder row refused", false,
         "CREATE TRIGGER Refuse BEFORE INSERT ON Folders BEGIN SELECT RAISE(ABORT, 'refused'); END",
         false, 0, 0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Collection c;
        c.Put("2010s/2013/2013 A/01--.JPG");
        c.Put("2010s/2013/2013 B/01--.JPG");
        c.Put("2010s/2013/2013 B/02--.JPG");
        if (cs.dropped)
            c.Put(drop);
        if (cs.trigger)
            c.db.ExecuteUpdate(cs.trigger);
        MessageRecorder recorder;
        wxArrayString types, years;
        // Called directly and not through RebuildAndTell, so that the check below can show that
        // the rebuild itself opens no message.
        const RebuildOutcome outcome = RebuildDatabase(c.db, c.master, types, years);
        EXPECT_TRUE(recorder.Messages().empty());
        EXPECT_EQ(outcome.Rebuilt, cs.rebuilt);
        EXPECT_EQ(outcome.Files, cs.files);
        EXPECT_EQ(outcome.Folders, cs.folders);
        std::vector<wxString> expected;
        // The text about the year comes before the counts, and the comparison of the whole list
        // depends on that order. It carries the full path, so the user can find the picture.
        if (cs.dropped)
            expected.push_back("Year = Drop " + c.master + drop);
        // The seconds are taken from the outcome itself, which makes the expected text exact
        // however long the run took. Without a finished rebuild this text must be absent.
        if (cs.rebuilt)
            expected.push_back(wxString::Format("Elapsed time: %lds\nFiles: %ld\nFolders: %ld",
                                                outcome.Seconds, cs.files, cs.folders));
        EXPECT_EQ(outcome.Texts, expected);
    }
}
