/*
 * Runs the maintenance dialogs on a picture folder on disk and the database that describes it,
 * then compares file names, table rows, control values and message texts with what is expected. A
 * test first puts files and rows in place, then hands the dialog its data, presses its controls
 * through synthetic events, and reads the disk and the tables back. The order matters: the dialogs
 * fill their controls when the data is transferred, so words and pictures added later show up only
 * after a scan or a reload. One fixture object owns the folder with its database, another collects
 * the messages and supplies queued answers. Work done in steps needs pending events to be
 * processed before its results can be checked.
 */
#include "base/FolderRecords.h"
#include "maintenance/GlobalNameCorrection.h"
#include "maintenance/Maintenance.h"
#include "maintenance/NormalizeDialog.h"
#include "maintenance/Originofwords.h"
#include "maintenance/RepairDates.h"
#include "maintenance/RepairNames.h"
#include "maintenance/SwitchPrefixAndPostfix.h"

#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <map>

namespace {

// Base of the fixtures below. A derived TearDown runs before these members are destroyed, so a
// dialog can still use the database while it is being taken down.
class MaintenanceDialogsTest : public ::testing::Test {
protected:
    // Plain concatenation: EventFolder() ends with a slash, so the name must not begin with one.
    wxString Path(const wxString& name) const { return folder.EventFolder() + name; }
    bool Exists(const wxString& name) const { return wxFileExists(Path(name)); }

    // Reads the whole word table into a map from word to its "Y" or "N" mark. Being keyed by word,
    // it can be compared with a literal map whatever order the rows come back in.
    std::map<wxString, wxString> Words()
    {
        std::map<wxString, wxString> words;
        wxSQLite3ResultSet r = folder.Db().ExecuteQuery("SELECT Name, Validated FROM Names");
        while (r.NextRow())
            words[r.GetAsString(0)] = r.GetAsString(1);
        return words;
    }
    void AddWord(const wxString& word, const wxString& validated)
    {
        wxSQLite3Statement insert =
            folder.Db().PrepareStatement("INSERT INTO Names (Name, Validated) VALUES (?, ?)");
        insert.Bind(1, word);
        insert.Bind(2, validated);
        insert.ExecuteUpdate();
    }
    // Gives null both when no descendant has the id and when the control found is of another
    // class. Most callers use the result at once, so a changed id or control type tends to show as
    // a crash rather than as a failed expectation.
    template <typename T> T* Find(wxWindow* parent, int id)
    {
        return dynamic_cast<T*>(parent->FindWindow(id));
    }
    // SetSelection sends no event of its own, so the double click is built by hand with the index
    // and text a real one would carry. ProcessEvent runs the handler before it returns, and
    // results can be checked on the next line.
    void DoubleClick(wxListBox* list, int index)
    {
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX_DCLICK, list->GetId());
        event.SetEventObject(list);
        event.SetInt(index);
        event.SetString(list->GetString(index));
        list->GetEventHandler()->ProcessEvent(event);
    }

    // The dialog as the panel hands it the master folder's database and its two lists.
    void ShowOnTheFolder(Maintenance& dialog, wxArrayString& years, wxArrayString& types)
    {
        // The database and both lists go in as pointers. The callers therefore declare the arrays
        // before the dialog, so that they outlive it, and read the refilled lists straight from
        // their own variables.
        MaintenanceDTX data;
        data.Database = &folder.Db();
        data.MasterFolder = folder.Master();
        data.DatabasePath = folder.Master() + "Vardelo5.db";
        data.Years = &years;
        data.FileTypes = &types;
        dialog.Data.CopyFrom(data);
        dialog.TransferDataToWindow();
    }

    // Declared first and so destroyed last, after the message recorder.
    PictureFolderFixture folder;
    MessageRecorder messages;
};

// ---- Caption word table

class RepairNamesTest : public MaintenanceDialogsTest {
protected:
    // Call this after the words are in the table, because the list is filled here. Pictures may be
    // added before or after it, as long as they are there when CollectWords() runs.
    void Open()
    {
        dialog = new RepairNames(nullptr, RepairNames::DialogId, "Repair names");
        RepairNamesDTX data;
        data.Database = &folder.Db();
        data.MasterFolder = folder.Master();
        dialog->Data.CopyFrom(data);
        // Not shown: the scan waits for its timer, and the tests run it themselves.
        dialog->TransferDataToWindow();
        // Looked up once and kept: the controls belong to the dialog and stay valid until it is
        // destroyed.
        list = Find<wxListBox>(dialog, RepairNames::NamesListId);
        replaceBy = Find<wxTextCtrl>(dialog, RepairNames::ReplaceById);
        replace = Find<wxButton>(dialog, RepairNames::ReplaceId);
        count = Find<wxTextCtrl>(dialog, RepairNames::CountId);
    }
    void TearDown() override
    {
        // The pointer is still null when a test ends before Open(). Destroying a top-level window
        // can be put off to a later turn of the event loop, so pending work is processed here,
        // while the folder and its database still exist.
        if (dialog)
            dialog->Destroy();
        ProcessPending();
    }
    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            rows.push_back(list->GetString(i));
        return rows;
    }
    // Selects a word as a user would, so the validation of the rows above it runs too. The search
    // respects case. A failed ASSERT leaves only this function, and the calling test goes on.
    void Pick(const wxString& word)
    {
        const int index = list->FindString(word, true);
        ASSERT_NE(index, wxNOT_FOUND) << word;
        ClickListEntry(list, index);
    }

    RepairNames* dialog = nullptr;
    wxListBox* list = nullptr;
    wxTextCtrl* replaceBy = nullptr;
    wxButton* replace = nullptr;
    wxTextCtrl* count = nullptr;
};

} // namespace

// The words stand where a reader looks for them, at the opening, after the scan and after a
// reload alike: an accented word among the words of its plain letters.
TEST_F(RepairNamesTest, WordsStandInTheOrderOfTheirPlainLetters)
{
    // The literals are converted from UTF-8 explicitly, since the implicit conversion of a char
    // string depends on the current locale and could spoil the accents.
    for (const char* word : {"flowers", "Zoo", "Fête", "apple", "fern"})
        AddWord(wxString::FromUTF8(word), "N");
    // Gives the scan two new words, "Été" and "garden". The number, the dashes and the extension
    // yield none.
    folder.AddPicture(wxString::FromUTF8("0001  Été -- garden.JPG"), "2013:07:14 10:00:01");
    const auto expect = [this](std::initializer_list<const char*> words) {
        std::vector<wxString> expected;
        for (const char* w : words)
            expected.push_back(wxString::FromUTF8(w));
        EXPECT_EQ(Rows(), expected);
    };
    Open();
    // Compared without accents and case, "fete" falls between "fern" and "flowers", and "Zoo"
    // comes last. An order by character code would put "Fête" and "Zoo" before "apple".
    expect({"apple", "fern", "Fête", "flowers", "Zoo"});
    dialog->CollectWords();
    expect({"apple", "Été", "fern", "Fête", "flowers", "garden", "Zoo"});
    // A reload reads the list from the table again. No word is validated here, so it must give the
    // same rows as the scan did.
    ClickButton(dialog->FindWindow(RepairNames::ReloadAllId));
    expect({"apple", "Été", "fern", "Fête", "flowers", "garden", "Zoo"});
}

TEST_F(RepairNamesTest, ShowsTheWordsToReviewAndTheScanRecordsNewWordsOnce)
{
    AddWord("Louvre", "N");
    AddWord("Paris", "Y");
    folder.AddPicture("0001  Pari, Tour Eiffel (nuit).JPG", "2013:07:14 10:00:01");
    folder.AddPicture("0002  Paris -- Louvre.JPG", "2013:07:14 10:00:02");
    // Only the final extension is left out of the scan: the "JPG" before the dot is part of the
    // caption and counts as a word.
    folder.AddPicture("0003--JPG.JPG", "2013:07:14 10:00:03");
    Open();
    // "Paris" is already validated, so only "Louvre" is listed and counted. With no word picked
    // yet, neither the replacement field nor its button can be used.
    EXPECT_EQ(Rows(), (std::vector<wxString>{"Louvre"}));
    EXPECT_EQ(count->GetValue(), "1");
    EXPECT_FALSE(replace->IsEnabled());
    EXPECT_FALSE(replaceBy->IsEnabled());

    dialog->CollectWords();
    const auto words = Words();
    EXPECT_EQ(words, (std::map<wxString, wxString>{{"Louvre", "N"}, {"Paris", "Y"}, {"Pari", "N"},
                                                     {"Tour", "N"}, {"Eiffel", "N"}, {"nuit", "N"},
                                                     {"JPG", "N"}}));
    // Five new words, "Pari", "Tour", "Eiffel", "nuit" and "JPG", plus "Louvre" from before make
    // six. "Paris" keeps its "Y" although the scan meets it again.
    EXPECT_EQ(count->GetValue(), "6");
    // The list shows what the counter counts, without a reload.
    EXPECT_EQ(Rows(), (std::vector<wxString>{"Eiffel", "JPG", "Louvre", "nuit", "Pari", "Tour"}));
    dialog->CollectWords();
    EXPECT_EQ(Words().size(), words.size());

    // Unlike the list at opening, a full reload also brings in validated words, so "Paris" appears
    // as a seventh row.
    ClickButton(dialog->FindWindow(RepairNames::ReloadAllId));
    std::vector<wxString> rows = Rows();
    // Sorted by character code to leave the display order out of this check, which is why the
    // lower-case "nuit" stands last in the expected list.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<wxString>{"Eiffel", "JPG", "Louvre", "Pari", "Paris", "Tour",
                                           "nuit"}));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(RepairNamesTest, SelectingAWordValidatesTheWordsAboveIt)
{
    // Inserted out of order on purpose. The list shows Alpha, Beta, Delta, Gamma, so picking
    // "Delta" at index 2 validates indexes 0 and 1, while "Delta" itself and "Gamma" below it stay
    // "N".
    for (const char* w : {"Alpha", "Beta", "Gamma", "Delta"})
        AddWord(w, "N");
    Open();
    Pick("Delta");
    EXPECT_EQ(Words(), (std::map<wxString, wxString>{
                           {"Alpha", "Y"}, {"Beta", "Y"}, {"Delta", "N"}, {"Gamma", "N"}}));
    EXPECT_EQ(Find<wxTextCtrl>(dialog, RepairNames::NameToReplaceId)->GetValue(), "Delta");
    EXPECT_TRUE(replaceBy->IsEnabled());
    // Picking one higher up validates nothing more.
    Pick("Alpha");
    // "Alpha" is the first row and has nothing above it, so this pick leaves the marks as they
    // were.
    EXPECT_EQ(Words().at("Delta"), "N");
}

TEST_F(RepairNamesTest, AJumpLeavesTheNextValidationOut)
{
    for (const char* w : {"Alpha", "Beta", "Gamma", "Delta"})
        AddWord(w, "N");
    Open();
    // Stands in for the letter window, which would otherwise wait for a click. The function
    // returns the chosen letter as a character code.
    dialog->SetLetterPicker([](wxWindow*) { return static_cast<int>('G'); });
    ClickButton(dialog->FindWindow(RepairNames::LetterJumpId));
    // Without the jump this pick would validate the rows above "Gamma". Rows skipped by a jump
    // were not read by the user, so they have to stay "N".
    Pick("Gamma");
    EXPECT_EQ(Words().at("Alpha"), "N");
    EXPECT_EQ(Words().at("Beta"), "N");
}

TEST_F(RepairNamesTest, DoneWithTheLastRowVisibleValidatesTheVisibleRows)
{
    AddWord("Alpha", "N");
    AddWord("Beta", "N");
    Open();
    // Two short rows fit in the list, so the last one is visible and Done may count them as read.
    // Running the dialog modally also gives an exit code to check.
    const int code = RunModal(*dialog, [this] { ClickButton(dialog->FindWindow(RepairNames::DoneId)); });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(Words(), (std::map<wxString, wxString>{{"Alpha", "Y"}, {"Beta", "Y"}}));
}

TEST_F(RepairNamesTest, ReplacesTheWholeWordInFilesRowsAndTheTable)
{
    folder.AddPicture("0001  Pari, Tour.JPG", "2013:07:14 10:00:01");
    folder.AddPicture("0002  Paris.JPG", "2013:07:14 10:00:02");
    folder.AddPicture("0003  Tour -- Pari.JPG", "2013:07:14 10:00:03");
    Open();
    // The scan fills the table from the captions, giving "Pari", "Paris" and "Tour". The
    // replacement below needs a listed word to start from.
    dialog->CollectWords();
    ClickButton(dialog->FindWindow(RepairNames::ReloadAllId));

    Pick("Tour");
    // Picking a word is not enough to enable the button: it also needs a replacement text.
    EXPECT_FALSE(replace->IsEnabled());
    TypeText(replaceBy, "Tower");
    EXPECT_TRUE(replace->IsEnabled());
    ClickButton(replace);
    // The picture with "Paris" alone has no "Tour" and is left out of the count, so the message
    // speaks of two pictures. File names and database rows are checked separately because both
    // have to change together.
    EXPECT_TRUE(Exists("0001  Pari, Tower.JPG"));
    EXPECT_TRUE(Exists("0003  Tower -- Pari.JPG"));
    EXPECT_TRUE(folder.Rows().count("0001  Pari, Tower.JPG"));
    // The word was new to the table: its row takes the replacement, reviewed.
    EXPECT_EQ(Words().count("Tour"), 0u);
    EXPECT_EQ(Words().at("Tower"), "Y");
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"No more occurrences of 'Tour'\n2 pictures renamed"}));
    EXPECT_TRUE(Find<wxTextCtrl>(dialog, RepairNames::NameToReplaceId)->GetValue().empty());

    // "Paris" is a known word: the files change, the row of "Pari" stays.
    messages.Clear();
    // The index is taken before the replacement, since afterwards the row reads "Paris" and can no
    // longer be found under its old text.
    const int pari = list->FindString("Pari", true);
    Pick("Pari");
    TypeText(replaceBy, "Paris");
    ClickButton(replace);
    // Whole words only: "0002  Paris.JPG" contains "Pari" but must not become "Pariss".
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"0001  Paris, Tower.JPG", "0002  Paris.JPG",
                                     "0003  Tower -- Paris.JPG"}));
    EXPECT_EQ(Words().count("Pari"), 1u);
    EXPECT_EQ(Words().count("Paris"), 1u);
    EXPECT_EQ(list->GetString(pari), "Paris");
}

TEST_F(RepairNamesTest, ARefusedReplacementOrAFailureChangesNothing)
{
    folder.AddPicture("0001  Pari.JPG", "2013:07:14 10:00:01");
    folder.AddPicture("0002  Pari.JPG", "2013:07:14 10:00:02");
    folder.AddPicture("0003  Pari.JPG", "2013:07:14 10:00:03");
    Open();
    dialog->CollectWords();
    ClickButton(dialog->FindWindow(RepairNames::ReloadAllId));
    Pick("Pari");
    // A slash would split the file name into a folder and a file. The text is refused before any
    // file is touched, and the word stays picked, so the next attempt needs only a new text.
    TypeText(replaceBy, "Pa/ris");
    ClickButton(replace);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Character '/' is not accepted in captions"}));
    EXPECT_TRUE(Exists("0001  Pari.JPG"));

    messages.Clear();
    // Makes the row update of the third picture fail. The three pictures share a folder and are
    // renamed as one unit, so the first two must also get their old names back on disk and in the
    // table.
    folder.FailUpdatesContaining("0003");
    TypeText(replaceBy, "Paris");
    ClickButton(replace);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Action was not completed."}));
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"0001  Pari.JPG", "0002  Pari.JPG", "0003  Pari.JPG"}));
    EXPECT_EQ(folder.Rows().count("0001  Pari.JPG"), 1u);
    EXPECT_EQ(Words().count("Pari"), 1u);
}

// Five folders of two pictures each, worked one name or one picture per step: the dialog
// shows how far the work is and handles its events in between.
TEST_F(RepairNamesTest, TheScanAndTheReplacementGoOnInStepsShowingTheirProgress)
{
    std::vector<wxString> folders;
    for (int f = 1; f <= 5; ++f) {
        // EventFolder() ends with a slash: the first BeforeLast removes that slash, the second the
        // folder's own name. What is left is the parent, and the new folders become siblings of
        // the event folder.
        const wxString path = folder.EventFolder().BeforeLast('/').BeforeLast('/') +
                              wxString::Format("/2013 08 0%d Trip/", f);
        MakeFolders(path);
        folders.push_back(path);
        // The folder record comes first because its index links each file row to its folder.
        const int index = InsertFolderRecord(folder.Db(), folder.Master(), path);
        for (int i = 1; i <= 2; ++i) {
            const wxString name = wxString::Format("%02d  Pari, Tour %d.JPG", i, f);
            WriteTextFile(path + name, "picture");
            InsertFileRecord(folder.Db(), "2013", name, "JPG", "2013:08:01 10:00:00", index);
        }
    }
    Open();
    // The smallest step, so that the work is still going on when the calls below return and its
    // progress can be looked at.
    dialog->ItemsPerStep = 1;
    // Gives the dialog's timer time to come due and then lets its event run. The loop is bounded
    // at 2000 rounds of a millisecond or more, so work that never ends gives false and not a
    // hanging test.
    const auto wait = [this] {
        for (int i = 0; i < 2000 && dialog->Busy(); ++i) {
            wxMilliSleep(1);
            ProcessPending();
        }
        return !dialog->Busy();
    };

    dialog->CollectWords();
    // The call returns after its first step with one of ten names read. The rest runs only while
    // pending events are processed, so nothing moves between these checks.
    EXPECT_TRUE(dialog->Busy());
    EXPECT_EQ(dialog->ProgressShown(), "1 of 10 pictures: 01  Pari, Tour 1.JPG");
    // Nothing is recorded before the scan is over.
    EXPECT_TRUE(Words().empty());
    ASSERT_TRUE(wait());
    EXPECT_TRUE(dialog->ProgressShown().empty());
    EXPECT_EQ(Words().count("Pari"), 1u);
    ClickButton(dialog->FindWindow(RepairNames::ReloadAllId));

    Pick("Pari");
    TypeText(replaceBy, "Paris");
    ClickButton(replace);
    EXPECT_TRUE(dialog->Busy());
    // Each step renames one folder's two pictures with their rows.
    EXPECT_EQ(dialog->ProgressShown(), "2 of 10 pictures: 02  Pari, Tour 1.JPG");
    // The first folder is finished and the last one not yet touched, which shows that the work
    // really stops between steps.
    EXPECT_TRUE(wxFileName::FileExists(folders[0] + "01  Paris, Tour 1.JPG"));
    EXPECT_TRUE(wxFileName::FileExists(folders[4] + "01  Pari, Tour 5.JPG"));
    // "Done" waits for the replacement: it goes on.
    ClickButton(dialog->FindWindow(RepairNames::DoneId));
    EXPECT_TRUE(dialog->Busy());
    ASSERT_TRUE(wait());
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(PictureFolderFixture::FileNames(folders[f]),
                  (std::vector<wxString>{wxString::Format("01  Paris, Tour %d.JPG", f + 1),
                                         wxString::Format("02  Paris, Tour %d.JPG", f + 1)}));
    // One message for the whole run, with the total of all steps: five folders of two pictures
    // make ten.
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"No more occurrences of 'Pari'\n10 pictures renamed"}));
    // "Paris" was not in the table before, so the row of "Pari" takes the new word and is marked
    // as reviewed. Had "Paris" been known, the row of "Pari" would have stayed.
    EXPECT_EQ(Words().count("Pari"), 0u);
    EXPECT_EQ(Words().at("Paris"), "Y");
}

TEST_F(RepairNamesTest, AFailedStepKeepsTheStepsBeforeAndSaysWhatChanged)
{
    // One picture in each of three folders makes three steps for the replacement: one that
    // succeeds, one that fails and one that must not start.
    std::vector<wxString> folders;
    for (int f = 1; f <= 3; ++f) {
        const wxString path = folder.EventFolder().BeforeLast('/').BeforeLast('/') +
                              wxString::Format("/2013 09 0%d Lake/", f);
        MakeFolders(path);
        folders.push_back(path);
        const int index = InsertFolderRecord(folder.Db(), folder.Master(), path);
        const wxString name = wxString::Format("01  Pari %d.JPG", f);
        WriteTextFile(path + name, "picture");
        InsertFileRecord(folder.Db(), "2013", name, "JPG", "2013:09:01 10:00:00", index);
    }
    Open();
    dialog->CollectWords();
    ClickButton(dialog->FindWindow(RepairNames::ReloadAllId));
    // Set only after the scan, which with the default step size is over when CollectWords()
    // returns. Set earlier, the reload would come while the scan was still under way.
    dialog->ItemsPerStep = 1;
    // Matches the new name in the second folder only, "01  Paris 2.JPG", so the first folder is
    // already finished when the failure comes.
    folder.FailUpdatesContaining("Paris 2");
    Pick("Pari");
    TypeText(replaceBy, "Paris");
    ClickButton(replace);
    for (int i = 0; i < 2000 && dialog->Busy(); ++i) {
        wxMilliSleep(1);
        ProcessPending();
    }
    ASSERT_FALSE(dialog->Busy());
    // A failure takes back its own step only: folder one keeps its new name, folder two returns to
    // the old one and folder three is never reached. The message therefore gives the count of what
    // did change.
    EXPECT_EQ(PictureFolderFixture::FileNames(folders[0]), std::vector<wxString>{"01  Paris 1.JPG"});
    EXPECT_EQ(PictureFolderFixture::FileNames(folders[1]), std::vector<wxString>{"01  Pari 2.JPG"});
    EXPECT_EQ(PictureFolderFixture::FileNames(folders[2]), std::vector<wxString>{"01  Pari 3.JPG"});
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Action was not completed.\n1 picture renamed"}));
}

// The arguments are a point, x before y. The values fit cells of 20 by 20 in rows of nine: (5, 25)
// is the start of the second row, index 9, thus 'J'. (165, 45) is column 8 of row 2, index 26, one
// past 'Z', and gives a blank.
TEST(LetterSelector, CellsGiveTheirLetters)
{
    EXPECT_EQ(LetterSelector::LetterAt(0, 0), 'A');
    EXPECT_EQ(LetterSelector::LetterAt(25, 5), 'B');
    EXPECT_EQ(LetterSelector::LetterAt(5, 25), 'J');
    EXPECT_EQ(LetterSelector::LetterAt(165, 45), ' ');
}

// ---- Comma-pair correction

namespace {

class GlobalNameCorrectionTest : public MaintenanceDialogsTest {
protected:
    // The text given here appears in the upper field but does not count as an edit, so Convert
    // stays disabled until a test types something, even the same text.
    void Open(const wxString& text)
    {
        dialog = new GlobalNameCorrection(nullptr, GlobalNameCorrection::DialogId,
                                          "GlobalNameCorrection");
        GlobalNameCorrectionDTX data;
        data.Database = &folder.Db();
        data.MasterFolder = folder.Master();
        data.TextToConvert = text;
        dialog->Data.CopyFrom(data);
        dialog->TransferDataToWindow();
        original = Find<wxTextCtrl>(dialog, GlobalNameCorrection::OriginalTextId);
        converted = Find<wxTextCtrl>(dialog, GlobalNameCorrection::ConvertedTextId);
        convert = Find<wxButton>(dialog, GlobalNameCorrection::ConvertId);
        apply = Find<wxButton>(dialog, GlobalNameCorrection::ApplyId);
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        ProcessPending();
    }

    GlobalNameCorrection* dialog = nullptr;
    wxTextCtrl* original = nullptr;
    wxTextCtrl* converted = nullptr;
    wxButton* convert = nullptr;
    wxButton* apply = nullptr;
};

} // namespace

TEST_F(GlobalNameCorrectionTest, ConvertsAfterTheTextWasChanged)
{
    Open("Anne, Paul ");
    EXPECT_EQ(original->GetValue(), "Anne, Paul ");
    EXPECT_FALSE(convert->IsEnabled());
    EXPECT_FALSE(apply->IsEnabled());
    // Commas at either end are dropped before the conversion, and the cleaned text is written back
    // to the field. The inner comma with its space becomes a hyphen, while the trailing space is
    // kept: "Anne, Paul " gives "Anne-Paul ".
    TypeText(original, ",Anne, Paul ,");
    EXPECT_TRUE(convert->IsEnabled());
    ClickButton(convert);
    EXPECT_EQ(original->GetValue(), "Anne, Paul ");
    EXPECT_EQ(converted->GetValue(), "Anne-Paul ");
    EXPECT_TRUE(apply->IsEnabled());
    // Convert waits for the next edit, as its result already matches the text in the field.
    EXPECT_FALSE(convert->IsEnabled());
}

TEST_F(GlobalNameCorrectionTest, NoCommaAndTheTwoCommasQuestion)
{
    Open("");
    TypeText(original, "Anne Paul");
    ClickButton(convert);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"No comma detected"}));
    EXPECT_FALSE(apply->IsEnabled());

    // No and Cancel have the same effect: no converted text, and nothing to apply.
    for (const int answer : {wxNO, wxCANCEL}) {
        messages.Clear();
        TypeText(original, "Anne, Paul, Eve");
        // The answer must be queued before the click, because the question is asked inside the
        // click's handler.
        messages.QueueAnswer(answer);
        ClickButton(convert);
        EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Two commas found. Continue?"}));
        EXPECT_TRUE(converted->GetValue().empty());
        EXPECT_FALSE(apply->IsEnabled());
    }
    messages.QueueAnswer(wxYES);
    TypeText(original, "Anne, Paul, Eve");
    ClickButton(convert);
    // After a Yes both commas are converted, not just the first.
    EXPECT_EQ(converted->GetValue(), "Anne-Paul-Eve");
    EXPECT_TRUE(apply->IsEnabled());
}

TEST_F(GlobalNameCorrectionTest, ApplyChangesWholePairsOfCaptionsOnly)
{
    folder.AddPicture("0001  Anne, Paul.JPG", "2013:07:14 10:00:01");
    // Holds "anne, Paul" inside longer words, so a plain text search that ignores case would
    // wrongly change it.
    folder.AddPicture("0002  Marianne, Paula.JPG", "2013:07:14 10:00:02");
    // Case is ignored in the search, and the match takes the spelling of the converted text:
    // "anne, paul" becomes "Anne-Paul". The part after the dashes stays as it is.
    folder.AddPicture("0003  anne, paul -- Plage.JPG", "2013:07:14 10:00:03");
    folder.AddPicture("0004  Anne%Paul.JPG", "2013:07:14 10:00:04");
    Open("Anne, Paul");
    TypeText(original, "Anne, Paul");
    ClickButton(convert);
    // Apply closes the dialog itself, so the modal run ends without another click.
    const int code = RunModal(*dialog, [this] { ClickButton(apply); });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"0001  Anne-Paul.JPG", "0002  Marianne, Paula.JPG",
                                     "0003  Anne-Paul -- Plage.JPG", "0004  Anne%Paul.JPG"}));
    EXPECT_EQ(folder.Rows().count("0003  Anne-Paul -- Plage.JPG"), 1u);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(GlobalNameCorrectionTest, AFailingThirdUpdateIsToldAndPutsEverythingBack)
{
    for (int i = 1; i <= 4; ++i)
        folder.AddPicture(wxString::Format("000%d  Anne, Paul.JPG", i),
                          wxString::Format("2013:07:14 10:00:0%d", i));
    // Counts the row updates across statements. The trigger adds one before each update and raises
    // its error once the count reaches 3, so two pictures are changed before the failure. ABORT
    // undoes only the failing statement, and the dialog must take back the two earlier ones
    // itself.
    folder.Db().ExecuteUpdate("CREATE TABLE Hits (n INTEGER)");
    folder.Db().ExecuteUpdate("INSERT INTO Hits VALUES (0)");
    folder.Db().ExecuteUpdate("CREATE TRIGGER FailThird BEFORE UPDATE ON Files BEGIN "
                              "UPDATE Hits SET n = n + 1; "
                              "SELECT RAISE(ABORT, 'injected') WHERE (SELECT n FROM Hits) >= 3; END");
    Open("Anne, Paul");
    TypeText(original, "Anne, Paul");
    ClickButton(convert);
    // The dialog closes with OK on a failure too. The message, not the exit code, tells the user
    // that nothing was changed.
    EXPECT_EQ(RunModal(*dialog, [this] { ClickButton(apply); }), wxID_OK);
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Action was not completed.\n\nThe database could "
                                                       "not be changed: injected. Every file and row keeps "
                                                       "its name."}));
    std::vector<wxString> names;
    for (int i = 1; i <= 4; ++i)
        names.push_back(wxString::Format("000%d  Anne, Paul.JPG", i));
    // The file names are compared on disk as well, since rolling back the database does not rename
    // files back.
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), names);
    EXPECT_EQ(folder.RowCount(), 4);
    EXPECT_EQ(folder.Rows().count("0001  Anne, Paul.JPG"), 1u);
}

// A picture renamed by hand since its row was written: its e-mail copy keeps its name with it,
// and the user is told of both, not that nothing changed while another picture was renamed.
TEST_F(GlobalNameCorrectionTest, APictureRenamedByHandKeepsItsEmailCopy)
{
    folder.AddPicture("05  Anne, Paul.JPG", "2013:07:14 10:00:05");
    folder.AddPicture("06  Anne, Paul.JPG", "2013:07:14 10:00:06");
    const int email = folder.AddSubFolder("Email");
    const wxString mail = folder.EventFolder() + "Email/";
    // The copy has the same name as its picture but lies in the subfolder and has a row under that
    // folder's index.
    folder.AddFile(mail, "05  Anne, Paul.JPG", "2013:07:14 10:00:05", email, "mail of 5");
    // Drops the space after the comma on disk only. The row still says "Anne, Paul", so the dialog
    // looks for a file that is no longer there.
    ASSERT_TRUE(wxRenameFile(folder.EventFolder() + "05  Anne, Paul.JPG",
                             folder.EventFolder() + "05  Anne,Paul.JPG"));
    Open("Anne, Paul");
    TypeText(original, "Anne, Paul");
    ClickButton(convert);
    EXPECT_EQ(RunModal(*dialog, [this] { ClickButton(apply); }), wxID_OK);
    // The missing picture does not stop the run: number 06 is still renamed, and number 05 keeps
    // the name given by hand.
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()),
              (std::vector<wxString>{"05  Anne,Paul.JPG", "06  Anne-Paul.JPG"}));
    EXPECT_EQ(PictureFolderFixture::FileNames(mail), std::vector<wxString>{"05  Anne, Paul.JPG"});
    EXPECT_EQ(folder.Rows(email).count("05  Anne, Paul.JPG"), 1u);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"Files not found, left as they were: 1\n"
                                    "Files that go with a picture not found, left as they were: 1"});
}

// ---- Prefix and postfix switch

TEST_F(MaintenanceDialogsTest, SwitchDialogListsAndSwitchesOnDoubleClick)
{
    folder.AddPicture("0012  Paris -- Louvre.JPG", "2013:07:14 10:00:01");
    // Has no separator and therefore nothing to switch, so the list holds one entry and not two.
    folder.AddPicture("0013  Paris.JPG", "2013:07:14 10:00:02");
    auto* dialog = new SwitchPrefixAndPostfix(nullptr, SwitchPrefixAndPostfix::DialogId,
                                              "Switch Prefix and Postfix");
    SwitchPrefixAndPostfixDTX data;
    data.Database = &folder.Db();
    data.MasterFolder = folder.Master();
    data.Separator = " -- ";
    dialog->Data.CopyFrom(data);
    dialog->TransferDataToWindow();
    auto* list = Find<wxListBox>(dialog, SwitchPrefixAndPostfix::ListId);
    ASSERT_EQ(list->GetCount(), 1u);
    bool labelled = false;
    // The label is found by its text among the dialog's direct children. The number in it must
    // agree with the list.
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            labelled = labelled || label->GetLabel() == "Double-click item to switch (1 items)";
    EXPECT_TRUE(labelled);

    // Only the two parts around the separator change places, while the number in front and the
    // extension stay. The entry is updated in place, so a second double click works on the new
    // name and restores the first.
    DoubleClick(list, 0);
    EXPECT_EQ(list->GetString(0), "0012  Louvre -- Paris.JPG");
    EXPECT_TRUE(Exists("0012  Louvre -- Paris.JPG"));
    DoubleClick(list, 0);
    EXPECT_EQ(list->GetString(0), "0012  Paris -- Louvre.JPG");
    EXPECT_TRUE(Exists("0012  Paris -- Louvre.JPG"));
    EXPECT_EQ(folder.Rows().count("0012  Paris -- Louvre.JPG"), 1u);
    EXPECT_TRUE(messages.Texts().empty());
    dialog->Destroy();
}

// ---- Maintenance dialog

TEST_F(MaintenanceDialogsTest, MaintenanceButtonsAndTheHiddenNormalisation)
{
    Maintenance dialog(nullptr, Maintenance::DialogId, "Pictures base maintenance");
    const std::vector<std::pair<int, const char*>> buttons = {
        {Maintenance::RegenerateBaseId, "Regenerate base"},
        {Maintenance::CheckDatesId, "Check dates"},
        {Maintenance::RepairNamesId, "Repair names"},
        {Maintenance::RepairPrefixPostfixId, "Repair Prefix/Postfix"},
        {Maintenance::NormalizeLegendsId, "Normalize picture legends"},
        {Maintenance::DoneId, "Done"}};
    for (const auto& [id, label] : buttons) {
        auto* button = Find<wxButton>(&dialog, id);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_EQ(button->GetLabel(), label);
    }
    // The button exists with its label but can be neither seen nor pressed.
    EXPECT_FALSE(dialog.FindWindow(Maintenance::NormalizeLegendsId)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(Maintenance::NormalizeLegendsId)->IsEnabled());
    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog.FindWindow(Maintenance::DoneId)); }), wxID_OK);
}

TEST_F(MaintenanceDialogsTest, CheckDatesOpensTheDateRepairOnTheMasterFolder)
{
    folder.AddPicture("0001  Paris.JPG", "2013:07:14 10:00:01");
    Maintenance dialog(nullptr, Maintenance::DialogId, "Pictures base maintenance");
    MaintenanceDTX data;
    data.Database = &folder.Db();
    data.MasterFolder = folder.Master();
    dialog.Data.CopyFrom(data);
    bool repairShown = false;
    wxString repairFolder;
    const int code = RunModal(dialog, [&] {
        // Must be queued before the click on Check dates, because that click blocks in the inner
        // dialog's own event loop. The queued function runs inside that loop and is what closes
        // the inner dialog.
        wxTheApp->CallAfter([&repairShown, &repairFolder] {
            auto* repair = dynamic_cast<RepairDates*>(wxWindow::FindWindowById(RepairDates::DialogId));
            repairShown = repair && repair->IsModal();
            if (!repair)
                return;
            // Copied out now, since the inner dialog no longer exists when the results are
            // compared.
            repairFolder = repair->Data.Folder;
            ClickButton(repair->FindWindow(RepairDates::CancelId));
        });
        ClickButton(dialog.FindWindow(Maintenance::CheckDatesId));
        // Reached only after Cancel has ended the inner dialog. It then closes the outer one, so
        // the modal run can return.
        ClickButton(dialog.FindWindow(Maintenance::DoneId));
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_TRUE(repairShown);
    EXPECT_EQ(repairFolder, folder.Master());
    EXPECT_EQ(wxWindow::FindWindowById(RepairDates::DialogId), nullptr);
}

TEST_F(MaintenanceDialogsTest, RegenerateRefillsTheListsOrTellsItsFailure)
{
    folder.AddPicture("0001  Paris.JPG", "2013:07:14 10:00:01");
    folder.AddFile(folder.EventFolder(), "0002  Louvre.JPG", wxString()); // on disk only
    wxArrayString years, types;
    Maintenance dialog(nullptr, Maintenance::DialogId, "Pictures base maintenance");
    ShowOnTheFolder(dialog, years, types);
    ClickButton(dialog.FindWindow(Maintenance::RegenerateBaseId));
    EXPECT_EQ(years, wxArrayString(1, "2013"));
    EXPECT_EQ(types, wxArrayString(1, "JPG"));
    // The folder's index is read from the table, since the rebuild writes the folder records anew.
    // Two rows show that the file without a row was picked up from the disk.
    EXPECT_EQ(folder.RowCount(folder.Db().ExecuteScalar("SELECT MIN(FolderIndex) FROM Folders")), 2);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("Elapsed time"));

    messages.Clear();
    // Every insert into Files now fails, so the second rebuild cannot succeed. The two old rows
    // must survive and the database must stay open for further use.
    folder.Db().ExecuteUpdate("CREATE TRIGGER NoFiles BEFORE INSERT ON Files BEGIN "
                              "SELECT RAISE(ABORT, 'injected'); END");
    ClickButton(dialog.FindWindow(Maintenance::RegenerateBaseId));
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Action was not completed."}));
    EXPECT_TRUE(folder.Db().IsOpen());
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 2);
}

// The rows made from the disk keep the record of the caption exchange: a database exchanged
// stays so, and an earlier version's names, still in that version's order on disk, are
// exchanged at the next opening.
TEST_F(MaintenanceDialogsTest, RegenerateKeepsTheRecordOfTheCaptionExchange)
{
    folder.AddFile(folder.EventFolder(), "0001  Lake holiday -- Anna.JPG", wxString());
    // Both states are tried, because a rebuild that simply wrote a fixed value would pass with one
    // of them.
    for (const char* moved : {"false", "true"}) {
        SCOPED_TRACE(moved);
        // The wxString comes first because two plain char pointers cannot be joined with a plus.
        folder.Db().ExecuteUpdate(wxString("UPDATE MovePostFixes SET Moved = '") + moved + "'");
        wxArrayString years, types;
        Maintenance dialog(nullptr, Maintenance::DialogId, "Pictures base maintenance");
        ShowOnTheFolder(dialog, years, types);
        ClickButton(dialog.FindWindow(Maintenance::RegenerateBaseId));
        // Still one row in the second round: the rebuild replaces the rows and does not add to
        // them.
        EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 1);
        wxSQLite3ResultSet flag = folder.Db().ExecuteQuery("SELECT Moved FROM MovePostFixes");
        ASSERT_TRUE(flag.NextRow());
        EXPECT_EQ(flag.GetAsString(0), moved);
    }
}

// ---- Dormant dialogs

TEST(DormantDialogs, AreRegisteredAndCreatable)
{
    // Creation by name works only for classes entered in the wxWidgets class table with a default
    // constructor. An unknown name gives null, which the delete below accepts.
    for (const char* name : {"NormalizeDialog", "NormalizeDialogDTX", "Originofwords",
                             "OriginOfWordsDTX", "StripPrefixDTX", "Maintenance", "RepairNames",
                             "GlobalNameCorrection", "SwitchPrefixAndPostfix", "Lettres",
                             "LetterSelector"}) {
        wxObject* object = wxCreateDynamicObject(name);
        EXPECT_NE(object, nullptr) << name;
        delete object;
    }
}

TEST_F(MaintenanceDialogsTest, OriginOfAWordFindsItsFirstFile)
{
    folder.AddPicture("0001  Paris.JPG", "2013:07:14 10:00:01");
    // A real image, because the preview is made from the file that is found.
    folder.AddJpegPicture("0002  Pari, Tour.JPG", "2013:07:14 10:00:02");
    Originofwords origin;
    origin.Data.Database = &folder.Db();
    // Case is ignored but the word must be whole: "Paris" in the first picture does not match
    // "pari", so the second picture is the origin.
    origin.Data.Word = "pari";
    origin.TransferDataToWindow();
    EXPECT_EQ(origin.FileName(), "0002  Pari, Tour.JPG");
    EXPECT_EQ(origin.FolderPath(), folder.EventFolder());
    ASSERT_TRUE(origin.Preview().IsOk());
    // The longer side is scaled to 500, whichever of the two it is.
    EXPECT_EQ(std::max(origin.Preview().GetWidth(), origin.Preview().GetHeight()), 500);
}

TEST_F(MaintenanceDialogsTest, NormalizeMovesAFolderUnderItsYear)
{
    const wxString source = folder.Master() + "Loose/";
    MakeFolders(source + "MOV");
    WriteTextFile(source + "a.JPG", "a");
    WriteTextFile(source + "MOV/b.MOV", "b");
    wxArrayString moved, years;
    NormalizeDialog dialog;
    dialog.Data.FolderPath = source;
    dialog.Data.MasterFolder = folder.Master();
    dialog.Data.MovedItems = &moved;
    dialog.Data.Years = &years;
    dialog.TransferDataToWindow();
    EXPECT_TRUE(dialog.TargetPath().empty()); // no year yet
    // The year arrives as a text event sent to the dialog itself, so no control needs to be
    // created. Its handler works out the target and adds the year to the list.
    wxCommandEvent year(wxEVT_TEXT, NormalizeDialog::YearId);
    year.SetString("2011");
    dialog.ProcessWindowEvent(year);
    // The path goes through the decade and the year, and the folder's name gets the year in front:
    // "Loose" in 2011 becomes 2010s/2011/2011 Loose.
    const wxString target = folder.Master() + "2010s/2011/2011 Loose/";
    EXPECT_EQ(dialog.TargetPath(), target);
    EXPECT_EQ(years, wxArrayString(1, "2011"));
    ASSERT_TRUE(dialog.MoveFolderTree(source, target));
    // The contents are compared, so files that were merely created under the right names would not
    // pass. The subfolder must come along, and the source must be gone.
    EXPECT_EQ(ReadWholeFile(target + "a.JPG"), "a");
    EXPECT_EQ(ReadWholeFile(target + "MOV/b.MOV"), "b");
    EXPECT_FALSE(wxDirExists(source));
    // A second move finds the target there and moves nothing.
    MakeFolders(source);
    EXPECT_FALSE(dialog.MoveFolderTree(source, target));
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Folder already exists, cannot proceed"}));
}
