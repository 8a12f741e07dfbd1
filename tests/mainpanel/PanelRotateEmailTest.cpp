// Rotation, the e-mail copies, the mail program and the outside editor, on real files: the
// programs started are stand-in scripts that record the arguments they receive.
#include "support/PanelFixture.h"

#include "base/CompressionThread.h"
#include "base/ExifReader.h"
#include "base/ExifSave.h"
#include "base/FolderRecords.h"
#include "base/JpegCodec.h"
#include "base/PictureNames.h"
#include "platform/DesktopEntries.h"
#include "platform/Paths.h"
#include "settings/MailPrograms.h"
#include "support/JpegBuilder.h"
#include "support/RebuiltRows.h"
#include "support/UprightGradient.h"
#include "support/WindowDriver.h"
#include "support/XdgScope.h"

#include <wx/bmpbuttn.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program that writes each argument it gets, followed by a NUL, into `record`, the file
// appearing whole once it is written.
std::string RecordingScript(const wxString& record, const std::string& more = std::string())
{
    // The path goes into the script between single quotes, so it must not contain a single quote
    // itself.
    const std::string out(record.utf8_str());
    // The arguments go to a ".part" file first and the rename comes last, so a reader that finds
    // `record` finds it whole. The lines in `more` run between the two, so their effect is also
    // complete by then. They must end with a newline, or the "mv" would join their last line.
    // Inside `more`, "$1" is still the program's first argument, because the loop does not shift
    // the arguments.
    return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + out + ".part'\n" +
           more + "mv '" + out + ".part' '" + out + "'\n";
}

// Splits the record at its NUL bytes, which cannot occur inside an argument, so spaces, quotes and
// newlines survive. The bytes "-compose\0a b\0" give the two arguments "-compose" and "a b". An
// empty argument gives an empty string, a program started without arguments gives an empty list,
// and bytes after the last NUL are dropped.
std::vector<wxString> RecordedArguments(const wxString& record)
{
    const std::string bytes = ReadWholeFile(record);
    std::vector<wxString> arguments;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            arguments.push_back(wxString::FromUTF8(bytes.data() + start, i - start));
            start = i + 1;
        }
    }
    return arguments;
}

// Waits for a program the panel does not wait for, polling every 5 ms for at most 30 seconds.
// Yielding keeps the window's pending events moving meanwhile. As RecordingScript renames its
// finished record into place, a true result also means that the record can be read at once.
bool WaitForFile(const wxString& path)
{
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!wxFileName::FileExists(path) && std::chrono::steady_clock::now() < guard) {
        wxYield();
        wxMilliSleep(5);
    }
    // The file is looked for once more, so that one appearing just as the time ran out still
    // counts.
    return wxFileName::FileExists(path);
}

// A JPEG with a JFIF header and no EXIF segment, as a scanner might write it.
std::string PlainJpeg()
{
    const Bytes bytes = JpegBuilder().Soi().Jfif().Image(32, 24).Data();
    return std::string(bytes.begin(), bytes.end());
}

// APP0, a comment, then APP1 with the EXIF data, as a Kodak DC210 writes its pictures.
std::string KodakJpeg()
{
    ExifBuilder exif(ExifByteOrder::Intel);
    exif.Make("EASTMAN KODAK COMPANY").DateTimeOriginal("1999:05:06 07:08:09");
    const Bytes bytes =
        JpegBuilder().Soi().Jfif().Comment("KODAK DC210 ZOOM DIGITAL CAMERA").Exif(exif).Image(32, 24).Data();
    return std::string(bytes.begin(), bytes.end());
}

// Drives the panel's handlers directly and inspects the files, rows, controls and messages they
// leave. GoogleTest builds a new object for each test, so programs, records and pictures do not
// carry over from one test to the next.
class PanelRotateEmail : public PanelFixture {
protected:
    // Without a name this gives the folder itself with its trailing slash, the form under which
    // its row stands in Folders. EmailFolderIndex relies on that.
    wxString Email(const wxString& name = wxString()) const
    {
        return folder.EventFolder() + "Email/" + name;
    }
    int EmailFolderIndex() { return GetFolderIndex(folder.Db(), Email()); }
    // An e-mail copy and the picture it was made of.
    bool EmailCopy(const wxString& name)
    {
        // The copy is written only if the picture could be. Callers create the "Email" folder
        // first. The contents are plain words, because the tests that use this look at names and
        // arguments and decode nothing.
        return WriteTextFile(folder.EventFolder() + name, "picture") && WriteTextFile(Email(name), "copy");
    }
    void Prepare()
    {
        // The handler is called directly and not through the event loop, so its work is finished
        // when this returns and the tests can check the result on the next line. The same holds
        // for Send and Edit, except that a program they start may outlive the call.
        wxCommandEvent event(wxEVT_BUTTON, panel->PrepareEmailButton->GetId());
        panel->PrepareEmailPictures(event);
    }
    void Send()
    {
        wxMouseEvent event(wxEVT_LEFT_UP);
        panel->SendEmail(event);
    }
    void Edit()
    {
        wxCommandEvent event(wxEVT_BUTTON, panel->ExternalEditorButton->GetId());
        panel->OnExternalEditor(event);
    }

    XdgScope xdg;
    // Records are written here, apart from the picture folder, so that they do not turn up among
    // the files the panel or a test lists there.
    TempDir outside;
};

TEST_F(PanelRotateEmail, PreparedCopiesAreCountedAndRecordedOnceEach)
{
    std::vector<wxString> names = AddPictures(2, 2, "  Beach", true);
    // A scan without EXIF data, and a camera picture whose EXIF data stands behind a comment.
    names.push_back("03  Plain");
    folder.AddFile(folder.EventFolder(), "03  Plain.JPG", DateOfNumber(3), -1, PlainJpeg());
    names.push_back("04  Kodak");
    folder.AddFile(folder.EventFolder(), "04  Kodak.JPG", DateOfNumber(4), -1, KodakJpeg());
    ShowFolder(names, 2);
    panel->YearButton->SetLabel("2013");

    // The numbers are positions in the list counted from 0, so 3 is "04  Kodak".
    Select({0, 1, 2, 3});
    Prepare();

    for (const char* name : {"01  Beach.JPG", "02  Beach.JPG", "03  Plain.JPG", "04  Kodak.JPG"})
        EXPECT_TRUE(wxImage(Email(name)).IsOk()) << name;
    ExifReader plain;
    plain.Load(Email("03  Plain.JPG"));
    // A picture without EXIF data must not gain any through the copying.
    EXPECT_FALSE(plain.Info->HasExif);
    ExifReader kodak;
    kodak.Load(Email("04  Kodak.JPG"));
    // Code that expects the EXIF segment straight after the JFIF header would lose this date,
    // since a comment segment stands between them.
    EXPECT_STREQ(kodak.Info->DateTimeOriginal, "1999:05:06 07:08:09");
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{});
    EXPECT_EQ(panel->EmailPictureCount, 4);
    EXPECT_EQ(panel->EmailCountField->GetValue(), "4");
    wxArrayInt selected;
    // The command clears the selection when it is done, which is why a second Prepare needs its
    // own Select.
    EXPECT_EQ(panel->PictureList->GetSelections(selected), 0);
    const int email = EmailFolderIndex();
    // The index is used for the row lookups below, so a missing folder row ends the test here.
    ASSERT_GE(email, 0);
    EXPECT_EQ(panel->PhotoTools.EmailFolderIndex, email);
    const std::map<wxString, wxString> rows = folder.Rows(email);
    EXPECT_EQ(rows.size(), 4u);
    // The copy is recorded with the date of the picture it was made from, not with the time of
    // copying.
    EXPECT_EQ(rows.at("01  Beach.JPG"), GetPictureDateText(folder.EventFolder() + "01  Beach.JPG"));
    EXPECT_TRUE(panel->SendEmailButton->IsEnabled());
    // The work is over: the middle view no longer says that a copy is being made.
    EXPECT_FALSE(panel->FirstMiddleText->GetValue().Contains("Compressing"));
    EXPECT_FALSE(panel->FirstMiddleText->IsShown());
    EXPECT_FALSE(panel->FirstMiddleView->IsShown());
    // The camera picture is smaller than an e-mail copy: it keeps its own size.
    const wxImage picture(folder.EventFolder() + "01  Beach.JPG");
    const wxImage copy(Email("01  Beach.JPG"));
    ASSERT_TRUE(copy.IsOk());
    EXPECT_EQ(copy.GetSize(), picture.GetSize());

    // Prepared again: still one Folders row and one row per copy.
    Select({0, 1});
    Prepare();
    // Copies 1 and 2 exist already, so this run has to replace them. The count is taken from the
    // table itself, where a second row for the folder would show as 2.
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Folders WHERE FolderName LIKE '%Email/'"), 1);
    EXPECT_EQ(folder.Rows(email).size(), 4u);
}

// A camera's picture stored on its side shows upright in the middle view while its e-mail copy
// is made, and the copy keeps the stored pixels with their orientation, as the picture does.
TEST_F(PanelRotateEmail, TheCopiedPictureShowsUprightAndItsCopyKeepsItsOrientation)
{
    // Both orientations need a quarter turn to show upright, and 7 needs a mirroring as well, so
    // code that only rotates would pass with 6 and fail with 7.
    for (const uint16_t orientation : {6, 7}) {
        SCOPED_TRACE(orientation);
        CameraJpeg stored;
        stored.width = 80;
        stored.height = 60;
        stored.dateTimeOriginal = "2013:07:14 10:11:12";
        stored.orientation = orientation;
        // The names come out as "06  Adam" and "07  Adam", so the second round does not meet the
        // picture or the copy of the first.
        const wxString name = wxString::Format("0%d  Adam", orientation);
        ASSERT_TRUE(WriteCameraJpeg(folder.EventFolder() + name + ".JPG", stored));
        ShowFolder({name}, 2);
        Select({0});
        Prepare();
        // The view is hidden again once the copying ends but keeps its last bitmap, which can
        // therefore still be examined after Prepare has returned.
        ASSERT_TRUE(panel->FirstMiddleView->GetBitmap().IsOk());
        EXPECT_TRUE(
            ShowsGradientUpright(panel->FirstMiddleView->GetBitmap().ConvertToImage(), orientation, true));
        const wxImage copy(Email(name + ".JPG"));
        // wxImage does not apply the EXIF orientation, so this is the stored size. Had the pixels
        // been turned upright, it would be 60 x 80, and the orientation kept below would turn them
        // a second time in a viewer.
        EXPECT_EQ(copy.GetSize(), wxSize(80, 60));
        ExifReader exif;
        exif.Load(Email(name + ".JPG"));
        EXPECT_EQ(exif.Info->Orientation, orientation);
    }
    EXPECT_EQ(messages.Texts(), std::vector<wxString>{});
}

// Pictures that cannot be copied are told, each by what is wrong with it; the others are
// copied and counted.
TEST_F(PanelRotateEmail, APictureGoneOrDamagedIsToldAndTheOthersCopied)
{
    const std::vector<wxString> names = AddPictures(3, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString gone = folder.EventFolder() + names[0] + ".JPG";
    const wxString damaged = folder.EventFolder() + names[1] + ".JPG";
    // The file goes after the folder was shown, so the list still offers the picture and the
    // command meets the loss by itself.
    ASSERT_TRUE(wxRemoveFile(gone));
    const std::string whole = ReadWholeFile(damaged);
    // Half the bytes leave a file that begins as a JPEG but breaks off before its image data is
    // complete.
    ASSERT_TRUE(WriteTextFile(damaged, whole.substr(0, whole.size() / 2)));

    Select({0, 1, 2});
    Prepare();

    // The picture that is gone does not say that nothing was changed: the third was copied.
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{
                  "Picture '" + names[1] + "' could not be decoded: it is damaged or not a "
                  "picture the program can reduce. No e-mail copy was made",
                  "'" + gone + "' is not there any more: another program renamed, moved or deleted "
                  "it, and no e-mail copy of it was made.\n\n1 e-mail copy of the other pictures "
                  "was made. Open the folder again to see what it holds now."}));
    // The exact listing also rules out a partly written copy of the damaged picture.
    EXPECT_EQ(SortedFolderEntries(Email()), std::vector<wxString>{names[2] + ".JPG"});
    EXPECT_EQ(panel->EmailPictureCount, 1);
    EXPECT_EQ(folder.Rows(EmailFolderIndex()).size(), 1u);
}

// Pictures taken away by hand are told once for the command, with what was made of the others.
TEST_F(PanelRotateEmail, PicturesGoneAreToldOnceWithTheCopiesMade)
{
    const std::vector<wxString> names = AddPictures(5, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString first = folder.EventFolder() + names[0] + ".JPG";
    const wxString fourth = folder.EventFolder() + names[3] + ".JPG";
    ASSERT_TRUE(wxRemoveFile(first));
    ASSERT_TRUE(wxRemoveFile(fourth));

    // The third picture is left out on purpose. Of the four selected ones two are gone, so the
    // message has to speak of 2 copies, and a count that included unselected pictures would give
    // 3.
    Select({0, 1, 3, 4});
    Prepare();

    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"These pictures are not there any more: another program renamed, "
                                    "moved or deleted them, and no e-mail copy of them was made:\n" +
                                    first + "\n" + fourth + "\n\n2 e-mail copies of the other "
                                    "pictures were made. Open the folder again to see what it holds now."});
    EXPECT_EQ(SortedFolderEntries(Email()), (std::vector<wxString>{names[1] + ".JPG", names[4] + ".JPG"}));
    EXPECT_EQ(panel->EmailPictureCount, 2);
    EXPECT_EQ(folder.Rows(EmailFolderIndex()).size(), 2u);

    // With no copy made it says so.
    messages.Clear();
    Select({0});
    Prepare();
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"'" + first + "' is not there any more: another program renamed, moved "
                                    "or deleted it, and no e-mail copy of it was made.\n\nNo e-mail copy "
                                    "was made. Open the folder again to see what it holds now."});
    // The message speaks of this command, which made nothing, while the count covers the copies in
    // the folder, where the two earlier ones still stand.
    EXPECT_EQ(panel->EmailPictureCount, 2);
}

TEST_F(PanelRotateEmail, CopiesAreReducedToTheSizeButNeverEnlarged)
{
    const std::vector<wxString> names = {"01  Small", "02  Large"};
    // The values fill CameraJpeg in the order width, height, date and orientation. Orientation 6
    // makes both pictures portraits stored on their side.
    const auto camera = [](int width, int height) {
        const Bytes bytes = MakeCameraJpeg(CameraJpeg{width, height, "2013:07:14 10:01:00", 6});
        return std::string(bytes.begin(), bytes.end());
    };
    folder.AddFile(folder.EventFolder(), "01  Small.JPG", DateOfNumber(1), -1, camera(640, 480));
    folder.AddFile(folder.EventFolder(), "02  Large.JPG", DateOfNumber(2), -1, camera(2000, 1500));
    ShowFolder(names, 2);

    Select({0, 1});
    Prepare();

    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(panel->EmailPictureCount, 2);
    EXPECT_EQ(wxImage(Email("01  Small.JPG")).GetSize(), wxSize(640, 480));
    // The longer side comes down from 2000 to 1000 and the other keeps the ratio, 1500 to 750. The
    // 640 x 480 picture is already below that size and keeps it. Both sizes are those of the
    // stored pixels, not of the portrait as shown.
    EXPECT_EQ(wxImage(Email("02  Large.JPG")).GetSize(), wxSize(1000, 750));
    for (const wxString& name : names) {
        ExifReader reader;
        reader.Load(Email(name + ".JPG"));
        EXPECT_EQ(reader.Info->Orientation, 6) << name;
    }
}

// The copy is made from one decoding, scaled down by the decoder, and comes out as the copy
// from the picture decoded whole did: the picture's own layout and orientation, the size
// reduced from the picture's own (a panorama whose decoded image would round to one row more
// included), the same pixels where nothing was scaled and nearly so where something was; the
// middle view shows the picture upright.
TEST_F(PanelRotateEmail, TheCopyFromOneScaledDecodingIsTheCopyFromTheWholePicture)
{
    // `meanDifference` is the largest average difference allowed per colour byte. It is 0 for the
    // picture that is not reduced, which demands identical pixels, and 3 of 255 levels where two
    // ways of scaling may differ slightly.
    const struct {
        const char* name;
        int width, height;
        double meanDifference;
    } cases[] = {
        {"01  Small", 640, 480, 0},
        {"02  Large", 2000, 1500, 3},
        {"03  Panorama", 1142, 228, 3},
    };
    std::vector<wxString> names;
    for (const auto& c : cases) {
        names.push_back(c.name);
        const Bytes bytes =
            MakeCameraJpeg(CameraJpeg{c.width, c.height, "2013:07:14 10:01:00", 6});
        folder.AddFile(folder.EventFolder(), wxString(c.name) + ".JPG", DateOfNumber(1), -1,
                       std::string(bytes.begin(), bytes.end()));
    }
    ShowFolder(names, 2);
    // A fixed box makes the size of the shown picture predictable in the checks below.
    panel->SmallPictureSize = wxSize(160, 120);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // The pictures are prepared one at a time, because the middle view holds a single bitmap
        // and has to show the picture being checked.
        Select({int(i)});
        Prepare();
        ASSERT_TRUE(messages.Texts().empty()) << messages.Texts()[0];
        // Upright: a portrait fitted into the view's box.
        const wxBitmap shown = panel->FirstMiddleView->GetBitmap();
        // The 640 x 480 picture is shown as 480 x 640 and fits the 160 x 120 box at 90 x 120. Left
        // on its side it would fill the box at 160 x 120 and be wider than high, which the next
        // check refuses.
        EXPECT_EQ(shown.GetHeight(), 120);
        EXPECT_LT(shown.GetWidth(), shown.GetHeight());

        // The copy of before: the whole picture reduced.
        TempDir before;
        const wxString picture = folder.EventFolder() + c.name + ".JPG";
        // The reference copy is made in a folder of its own from the same bytes, so it cannot
        // overwrite the copy under test. Its "Email" folder is created beforehand, and the result
        // is read from there.
        ASSERT_TRUE(WriteTextFile(before / (wxString(c.name) + ".JPG"), ReadWholeFile(picture)));
        ASSERT_TRUE(MakeFolders(before / "Email"));
        const wxImage whole = LoadPictureFile(picture);
        int32_t code = -1;
        bool done = false;
        // The thread gets pointers to `whole`, `code` and `done`, so these locals must live until
        // it has ended. Wait returns only then, and `code` may be read after it but not before.
        CompressionThread compression(&whole, before.Path(), wxString(c.name) + ".JPG",
                                      wxString(), &code, &done);
        ASSERT_EQ(compression.Create(), wxTHREAD_NO_ERROR);
        ASSERT_EQ(compression.Run(), wxTHREAD_NO_ERROR);
        compression.Wait();
        ASSERT_EQ(code, ExifSaveDone);

        const wxString copyPath = Email(wxString(c.name) + ".JPG");
        const wxImage copy = LoadPictureFile(copyPath);
        const wxImage was = LoadPictureFile(before / ("Email/" + wxString(c.name) + ".JPG"));
        ASSERT_TRUE(copy.IsOk());
        ASSERT_TRUE(was.IsOk());
        // The expected size is computed from the picture's own width and height. Computing it from
        // an image the decoder has already scaled would round twice and could miss by a row.
        EXPECT_EQ(copy.GetSize(), CompressionThread::ReducedSize(c.width, c.height));
        // This has to stop the test on a mismatch: the loop below runs over both pixel buffers
        // with the byte count of `copy` and would read past the end of a smaller one.
        ASSERT_EQ(copy.GetSize(), was.GetSize());
        ExifReader reader;
        reader.Load(copyPath);
        EXPECT_EQ(reader.Info->Orientation, 6);
        double sum = 0;
        // wxImage stores three bytes for a pixel, so a copy of 1000 x 750 gives 2,250,000 bytes to
        // compare.
        const size_t bytes = size_t(copy.GetWidth()) * copy.GetHeight() * 3;
        for (size_t b = 0; b < bytes; ++b)
            sum += std::abs(int(copy.GetData()[b]) - int(was.GetData()[b]));
        EXPECT_LE(sum / double(bytes), c.meanDifference);
    }
}

// The "Email" folder's row is refused: the database's words, once, and no copy, folder or row
// is left.
TEST_F(PanelRotateEmail, ARefusedEmailFolderRowIsToldWithItsCauseAndLeavesNothing)
{
    const std::vector<wxString> names = AddPictures(2, 2, "  Beach", true);
    ShowFolder(names, 2);
    // SQLite refuses the insert and reports the trigger's text as the cause, which lets the test
    // recognise that text in the message. The trigger is added after the pictures, whose own
    // folder row has to be written first.
    folder.Db().ExecuteUpdate(
        "CREATE TRIGGER RefuseFolders BEFORE INSERT ON Folders "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

    Select({0, 1});
    Prepare();

    EXPECT_EQ(EmailFolderIndex(), -1);
    // The two rows are those of the pictures themselves.
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 2);
    // Autocommit being on shows that no transaction was left open. One left open would swallow the
    // changes of later commands.
    EXPECT_TRUE(panel->Master.Database().GetAutoCommit());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].StartsWith("The folder '" + Email() +
                                               "' could not be recorded in the database (injected failure)"))
        << messages.Texts()[0];
    // The cause is shown in the database's words, without the library's error code in front of it.
    EXPECT_FALSE(messages.Texts()[0].Contains("WXSQLITE")) << messages.Texts()[0];
    EXPECT_FALSE(wxFileName::DirExists(Email()));
    EXPECT_EQ(panel->EmailPictureCount, 0);
}

TEST_F(PanelRotateEmail, AFailedInsertRecordsNoCopyAndSaysSo)
{
    const std::vector<wxString> names = AddPictures(2, 2, "  Beach", true);
    ShowFolder(names, 2);
    // Only the second copy is refused. The first row has gone in by then, so the checks show
    // whether a unit that began well is taken back as a whole.
    folder.Db().ExecuteUpdate(
        "CREATE TRIGGER RefuseCopies BEFORE INSERT ON Files WHEN NEW.FileName = '02  Beach.JPG' "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

    Select({0, 1});
    Prepare();

    // Neither the copies' rows nor the folder's row were kept, nor the copies themselves.
    EXPECT_EQ(EmailFolderIndex(), -1);
    EXPECT_EQ(folder.Db().ExecuteScalar("SELECT COUNT(*) FROM Files"), 2);
    EXPECT_TRUE(panel->Master.Database().GetAutoCommit());
    ASSERT_FALSE(messages.Texts().empty());
    // Only the last message is compared, so others may come before it.
    EXPECT_EQ(messages.Texts().back(), "The e-mail copies could not be recorded in the database");
    EXPECT_FALSE(wxFileName::FileExists(Email("01  Beach.JPG")));
    EXPECT_FALSE(wxFileName::FileExists(Email("02  Beach.JPG")));
    EXPECT_FALSE(wxFileName::DirExists(Email()));
    EXPECT_EQ(panel->EmailPictureCount, 0);
    EXPECT_EQ(panel->EmailCountField->GetValue(), "0");
    EXPECT_FALSE(panel->SendEmailButton->IsEnabled());
}

// A failed unit after a good one: only its own copies go; the earlier ones stay counted.
TEST_F(PanelRotateEmail, AFailedUnitTakesBackOnlyItsOwnCopies)
{
    const std::vector<wxString> names = AddPictures(3, 2, "  Beach", true);
    ShowFolder(names, 2);
    Select({0});
    Prepare();
    ASSERT_EQ(panel->EmailPictureCount, 1);
    // The index is kept from before the failure, because the folder row must survive it: that row
    // belongs to the first, successful command.
    const int email = EmailFolderIndex();
    ASSERT_GE(email, 0);
    // The refused row is that of the third picture. The second was accepted just before it in the
    // same unit and must go with it, file and row.
    folder.Db().ExecuteUpdate(
        "CREATE TRIGGER RefuseCopies BEFORE INSERT ON Files WHEN NEW.FileName = '03  Beach.JPG' "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

    Select({1, 2});
    Prepare();

    EXPECT_TRUE(wxFileName::FileExists(Email("01  Beach.JPG")));
    EXPECT_FALSE(wxFileName::FileExists(Email("02  Beach.JPG")));
    EXPECT_FALSE(wxFileName::FileExists(Email("03  Beach.JPG")));
    const std::map<wxString, wxString> rows = folder.Rows(email);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.count("01  Beach.JPG"), 1u);
    EXPECT_EQ(panel->EmailPictureCount, 1);
    EXPECT_EQ(panel->EmailCountField->GetValue(), "1");
    EXPECT_TRUE(panel->SendEmailButton->IsEnabled());
    // Nothing half-made is left in the folder either.
    wxArrayString left;
    // Hidden files are asked for too, so that a temporary file with a leading dot would be
    // counted.
    wxDir::GetAllFiles(Email(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(PanelRotateEmail, ThunderbirdGetsTheFileUrlsAsOneArgumentAndNoShellRunsAnything)
{
    const wxString record = outside / "arguments";
    const wxString program = xdg.Program("thunderbird", RecordingScript(record));
    // The command carries an argument of its own, "-mail". It does not appear among the recorded
    // arguments, so the panel takes the program from the command and composes the rest itself.
    panel->EmailClientCommand = JoinExecLine({program}) + " -mail";
    MakeFolders(Email());
    // Each name tries a different danger to the argument: the comma that separates the files, the
    // percent sign of the encoding, the apostrophe that closes the quoted list, a letter outside
    // ASCII, and a double quote followed by a shell command.
    const std::vector<wxString> files = {
        "01  Ann, Bob.JPG", "02  100% sun.JPG", "03  Ann's dog.JPG",
        wxString::FromUTF8("04  Ren\xc3\xa9.JPG"), "05  A\"; touch x.JPG"};
    for (const wxString& name : files)
        ASSERT_TRUE(EmailCopy(name));
    // A file that is no picture's copy must not be attached.
    ASSERT_TRUE(WriteTextFile(Email("notes.txt"), "not a picture"));
    // A shell that took the last name apart would run "touch x" and leave this file. It must be
    // absent beforehand, or its absence afterwards could not be checked.
    const wxString cwdX = JoinPath(wxGetCwd(), "x");
    ASSERT_FALSE(wxFileName::Exists(cwdX));

    Send();

    // The program may still be running when Send returns, so its record is waited for.
    ASSERT_TRUE(WaitForFile(record));
    const wxString base = "file://" + Email();
    // Encoded are the comma as %2C, the percent sign as %25, the apostrophe as %27 and the é as
    // its UTF-8 bytes %C3%A9. Spaces, the double quote and the semicolon stay as they are, since
    // they have no meaning inside the quoted list.
    const wxString expected =
        "attachment='" + base + "01  Ann%2C Bob.JPG," + base + "02  100%25 sun.JPG," + base +
        "03  Ann%27s dog.JPG," + base + "04  Ren%C3%A9.JPG," + base + "05  A\"; touch x.JPG'";
    EXPECT_EQ(RecordedArguments(record), (std::vector<wxString>{"-compose", expected}));
    EXPECT_FALSE(wxFileName::Exists(cwdX));
    EXPECT_FALSE(wxFileName::Exists(Email("x")));
    EXPECT_TRUE(messages.Texts().empty());
}

// Answers each question with `answer`, counting them.
class Questions {
public:
    // Takes over the presenter for the lifetime of the object. The function it installs refers to
    // `this`, so the object must stay where it was built. When several presenters are nested, they
    // have to be taken down in reverse order, because each one puts back what it found.
    explicit Questions(int answer)
        : previous_(SetMessagePresenter([this, answer](const wxString& text, const wxString&, long) {
              texts.push_back(text);
              return answer;
          }))
    {
    }
    ~Questions() { SetMessagePresenter(previous_); }
    std::vector<wxString> texts;

private:
    // Declared after `texts` on purpose: members are initialised in this order, so the list exists
    // before the presenter that writes to it is installed.
    MessagePresenter previous_;
};

TEST_F(PanelRotateEmail, TheChosenProgramGetsTheCopiesByItsDesktopEntryOnceConfirmed)
{
    const wxString desktop = outside / "xdg-email-started";
    xdg.Program("xdg-email", RecordingScript(desktop));
    const wxString record = outside / "arguments";
    const wxString mailer = xdg.Program("mailer", RecordingScript(record));
    // The entry's command line is the chosen command plus "%F", the place where a desktop entry
    // takes a list of files, each as an argument of its own. This tells the panel how to hand the
    // copies to a program it does not know.
    XdgScope::Entry(xdg.home, "mailer.desktop",
                    MailEntry("Mailer", JoinExecLine({mailer, "--attach"}).ToStdString() + " %F"));
    panel->EmailClientCommand = JoinExecLine({mailer, "--attach"});
    MakeFolders(Email());
    const std::vector<wxString> files = {"01  Ann, Bob.JPG", "02  A\"; touch x.JPG",
                                         wxString::FromUTF8("03  Ren\xc3\xa9.JPG")};
    for (const wxString& name : files)
        ASSERT_TRUE(EmailCopy(name));

    {
        // The block ends the cancelling presenter before the confirming one is installed. One
        // question and no record mean that the user is asked before anything starts.
        Questions cancelled(wxCANCEL);
        Send();
        ASSERT_EQ(cancelled.texts.size(), 1u);
    }
    EXPECT_FALSE(wxFileName::Exists(record));

    Questions confirmed(wxOK);
    Send();
    // The panel waited for the mail program: its record is there as soon as the call returns.
    ASSERT_TRUE(wxFileName::FileExists(record));
    EXPECT_EQ(RecordedArguments(record), (std::vector<wxString>{"--attach", Email(files[0]),
                                                                Email(files[1]), Email(files[2])}));
    ASSERT_EQ(confirmed.texts.size(), 1u);
    EXPECT_EQ(confirmed.texts[0],
              "Vardelo will now open the email application.\n\nPictures prepared for email are "
              "in the 'Email' sub-folder of\n'" + panel->CurrentFolder + "'");
    // A program started by mistake gets a moment to write its record, as checking its absence at
    // once would prove little.
    wxMilliSleep(50);
    wxYield();
    EXPECT_FALSE(wxFileName::Exists(desktop));
    EXPECT_FALSE(wxFileName::Exists(Email("x")));
}

TEST_F(PanelRotateEmail, TheDesktopsDefaultGetsTheCopiesThroughXdgEmail)
{
    const wxString record = outside / "arguments";
    xdg.Program("xdg-email", RecordingScript(record));
    panel->EmailClientCommand = "xdg-email";
    MakeFolders(Email());
    // The comma and the apostrophe arrive unencoded here, because each file is a separate argument
    // and not part of a list.
    const std::vector<wxString> files = {"01  Ann, Bob.JPG", "02  Ann's.JPG"};
    for (const wxString& name : files)
        ASSERT_TRUE(EmailCopy(name));

    Questions confirmed(wxOK);
    Send();
    ASSERT_TRUE(wxFileName::FileExists(record));
    // xdg-email takes one file for each "--attach", so the option is repeated before every copy.
    EXPECT_EQ(RecordedArguments(record),
              (std::vector<wxString>{"--attach", Email(files[0]), "--attach", Email(files[1])}));
    EXPECT_EQ(confirmed.texts.size(), 1u);
}

TEST_F(PanelRotateEmail, AProgramThatCannotTakeTheCopiesGetsTheirFolderBesideItOnceConfirmed)
{
    // Only the test's own programs are found; the desktop's default must not be used.
    wxSetEnv("PATH", StripTrailingSeparator(xdg.bin.Path()));
    // The recording scripts call "mv", which the shortened PATH no longer finds. The link puts it
    // back without making other system programs available.
    ASSERT_EQ(symlink("/bin/mv", (xdg.bin / "mv").fn_str()), 0);
    const wxString desktop = outside / "xdg-email-started";
    xdg.Program("xdg-email", RecordingScript(desktop));
    const wxString opened = outside / "opened";
    xdg.Program("xdg-open", RecordingScript(opened));
    const wxString record = outside / "arguments";
    const wxString program = xdg.Program("mailer", RecordingScript(record));
    // "--new window" is a single argument with a space in it, so it has to be quoted in the
    // command line and come out whole. No desktop entry describes this program, so the panel
    // cannot know how to give it files.
    panel->EmailClientCommand = JoinExecLine({program, "--new window"});
    MakeFolders(Email());
    ASSERT_TRUE(EmailCopy("01  Ann.JPG"));

    int asked = 0;
    // The fixture's presenter is kept in `recorder` while this one answers with cancel. The
    // cancelled question therefore does not reach `messages`, which later expects exactly one.
    MessagePresenter recorder = SetMessagePresenter([&](const wxString&, const wxString&, long) {
        ++asked;
        return static_cast<int>(wxCANCEL);
    });
    Send();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(wxFileName::Exists(record));
    EXPECT_FALSE(wxFileName::Exists(opened));
    // The fixture's presenter has to be back before the second Send, whose question is looked up
    // in `messages`.
    SetMessagePresenter(recorder);

    Send();
    // The panel waited for the mail program: its record is there as soon as the call returns.
    ASSERT_TRUE(wxFileName::FileExists(record));
    // The program gets its own argument and no file, since an argument it does not understand
    // could do harm or nothing.
    EXPECT_EQ(RecordedArguments(record), (std::vector<wxString>{"--new window"}));
    // Unlike the mail program, the folder's opener is not waited for by the panel, so the test
    // polls for its record.
    ASSERT_TRUE(WaitForFile(opened));
    EXPECT_EQ(RecordedArguments(opened), (std::vector<wxString>{StripTrailingSeparator(Email())}));
    EXPECT_FALSE(wxFileName::Exists(desktop));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "");
    EXPECT_TRUE(messages.Messages()[0].text.Contains("attach them"));
    EXPECT_TRUE(messages.Messages()[0].text.EndsWith("'" + panel->CurrentFolder + "'"));
}

TEST_F(PanelRotateEmail, NothingPreparedStartsNothing)
{
    const wxString record = outside / "arguments";
    panel->EmailClientCommand = JoinExecLine({xdg.Program("thunderbird", RecordingScript(record))});
    // The folder exists but is empty, so it is the missing copies that stop the command and not a
    // missing folder.
    MakeFolders(Email());
    Send();
    // The mail program is not waited for, so a wrong start would need this moment to show itself.
    wxMilliSleep(50);
    wxYield();
    EXPECT_FALSE(wxFileName::Exists(record));
}

TEST_F(PanelRotateEmail, TheEditorGetsThePictureAfterItsOriginalWasKeptOnce)
{
    const std::vector<wxString> names = AddPictures(2, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString record = outside / "arguments";
    const wxString picture = folder.EventFolder() + "02  Beach.JPG";
    const std::string before = ReadWholeFile(picture);
    panel->JpgEditor = xdg.Program(
        "PhotoTool", RecordingScript(record, "printf 'edited' >> \"$1\"\n"));
    panel->UiState = ControlState::FolderOpened;
    panel->SetControlsState(ControlState::FolderOpened);

    Select({1});
    Edit();

    ASSERT_TRUE(wxFileName::FileExists(record));
    // The folder's tools come back with the selection once the editor has ended.
    EXPECT_EQ(panel->UiState, ControlState::OneSelected);
    EXPECT_TRUE(panel->ExportButton->IsEnabled());
    EXPECT_EQ(RecordedArguments(record), (std::vector<wxString>{picture}));
    const wxString kept = folder.EventFolder() + "Original/02  Beach.JPG";
    // The kept file has the old bytes and the picture has the added word, so the original was
    // copied before the editor ran.
    EXPECT_EQ(ReadWholeFile(kept), before);
    EXPECT_EQ(ReadWholeFile(picture), before + "edited");
    const int originals = GetFolderIndex(folder.Db(), folder.EventFolder() + "Original/");
    ASSERT_GE(originals, 0);
    EXPECT_EQ(panel->PhotoTools.OriginalFolderIndex, originals);
    EXPECT_EQ(folder.Rows(originals).count("02  Beach.JPG"), 1u);
    wxArrayInt selected;
    ASSERT_EQ(panel->PictureList->GetSelections(selected), 1);
    EXPECT_EQ(selected[0], 1);

    // Edited again: the first unedited state stays.
    wxRemoveFile(record);
    Select({1});
    Edit();
    ASSERT_TRUE(wxFileName::FileExists(record));
    // By now the picture already holds the first edit. Keeping it again would replace the
    // untouched version with an edited one, and this comparison would fail.
    EXPECT_EQ(ReadWholeFile(kept), before);
    EXPECT_EQ(folder.RowCount(originals), 1);
    EXPECT_TRUE(messages.Texts().empty());
}

// Viewing "Original" leaves its files their names, so that editing another picture keeps
// that picture's own original beside the first one.
TEST_F(PanelRotateEmail, ViewingTheOriginalsKeepsEachPicturesOwnOriginal)
{
    ShowFolder(AddPictures(5, 2, "  Beach", true), 2);
    const wxString record = outside / "arguments";
    panel->JpgEditor = xdg.Program("PhotoTool", RecordingScript(record, "printf 'edited' >> \"$1\"\n"));
    const wxString first = folder.EventFolder() + "01  Beach.JPG";
    const wxString fifth = folder.EventFolder() + "05  Beach.JPG";
    const std::string firstBefore = ReadWholeFile(first);
    const std::string fifthBefore = ReadWholeFile(fifth);
    Select({4});
    Edit();
    ASSERT_TRUE(wxFileName::FileExists(record));

    // The two fields say which kind of view is shown and are set before the folder is opened. They
    // are put back in the same order for the return to the main folder.
    panel->OriginalFolderShown = true;
    panel->ShownFileType = panel->OriginalFolderName;
    panel->OpenPictureFolder(folder.EventFolder() + "Original/");
    // The only file keeps its number 05. Renumbered to "01  Beach.JPG", it would be taken for the
    // kept original of picture 1, and the edit below would keep no original of its own.
    EXPECT_EQ(Entries(), std::vector<wxString>{"05  Beach"});
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "Original/"),
              std::vector<wxString>{"05  Beach.JPG"});

    panel->OriginalFolderShown = false;
    panel->ShownFileType = panel->MainFileType;
    panel->OpenPictureFolder(folder.EventFolder());
    wxRemoveFile(record);
    Select({0});
    Edit();
    ASSERT_TRUE(wxFileName::FileExists(record));
    EXPECT_EQ(ReadWholeFile(first), firstBefore + "edited");
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/01  Beach.JPG"), firstBefore);
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/05  Beach.JPG"), fifthBefore);
    const int originals = GetFolderIndex(folder.Db(), folder.EventFolder() + "Original/");
    EXPECT_EQ(folder.RowCount(originals), 2);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(PanelRotateEmail, NoEditorStartsWhenTheOriginalCannotBeKept)
{
    const std::vector<wxString> names = AddPictures(1, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString record = outside / "arguments";
    panel->JpgEditor = xdg.Program("PhotoTool", RecordingScript(record));

    // A file where the folder of originals should be.
    ASSERT_TRUE(WriteTextFile(folder.EventFolder() + "Original", "in the way"));
    Select({0});
    Edit();
    EXPECT_FALSE(wxFileName::Exists(record));
    ASSERT_EQ(messages.Texts().size(), 1u);
    // With the obstacle gone, the second half gets past the folder and fails at the database
    // instead.
    wxRemoveFile(folder.EventFolder() + "Original");

    // The row cannot be written: the copy made for it goes again.
    messages.Clear();
    // The condition spares rows of the picture folder itself, so just the row for the kept
    // original is refused.
    folder.Db().ExecuteUpdate(
        "CREATE TRIGGER RefuseOriginals BEFORE INSERT ON Files WHEN NEW.FolderIndex <> " +
        wxString::Format("%d", folder.FolderIndex()) +
        " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    Select({0});
    Edit();
    EXPECT_FALSE(wxFileName::Exists(record));
    EXPECT_FALSE(wxFileName::Exists(folder.EventFolder() + "Original/01  Beach.JPG"));
    ASSERT_EQ(messages.Texts().size(), 1u);
    // The user hears which copy and why.
    EXPECT_TRUE(messages.Texts()[0].Contains("Original/01  Beach.JPG' could not be recorded"))
        << messages.Texts()[0];
    EXPECT_TRUE(messages.Texts()[0].Contains("injected failure")) << messages.Texts()[0];
}

// Something else than a file under the picture's name in "Original" is no kept original: the
// editor does not start and the user is told.
TEST_F(PanelRotateEmail, AFolderUnderTheOriginalsNameIsNoKeptOriginal)
{
    ShowFolder(AddPictures(1, 2, "  Beach", true), 2);
    const wxString record = outside / "arguments";
    panel->JpgEditor = xdg.Program("PhotoTool", RecordingScript(record));
    // A bare test for the name's existence would take this folder for a kept original and let the
    // editor change the only untouched version.
    MakeFolders(folder.EventFolder() + "Original/01  Beach.JPG");
    Select({0});
    Edit();
    EXPECT_FALSE(wxFileName::Exists(record));
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(PanelRotateEmail, TheEditorIsOnlyOfferedWhereOneIsSet)
{
    const std::vector<wxString> names = AddPictures(1, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString record = outside / "arguments";
    panel->JpgEditor = xdg.Program("PhotoTool", RecordingScript(record));
    for (const char* sub : {"Email", "Original"}) {
        // ChangeValue sets the text without sending an event, so the panel sees the new folder
        // name when Edit runs and does nothing before that.
        panel->FolderField->ChangeValue(folder.EventFolderName() + "/" + sub);
        Select({0});
        messages.Clear();
        Edit();
        // In these two folders the command does nothing and says nothing. The record checked at
        // the end shows that no editor was started either.
        EXPECT_TRUE(messages.Texts().empty()) << sub;
    }
    // A type view of videos: no editor is set for them.
    panel->FolderField->ChangeValue(folder.EventFolderName() + "/MOV");
    panel->TypeFolderShown = true;
    panel->ShownFileType = "MOV";
    Select({0});
    messages.Clear();
    Edit();
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"No editing application defined for this picture type"}));
    EXPECT_FALSE(wxFileName::Exists(record));
}

TEST_F(PanelRotateEmail, ATurnAndItsReverseGiveTheStartingPictureUpright)
{
    const std::vector<wxString> names = AddPictures(1, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString picture = folder.EventFolder() + "01  Beach.JPG";
    wxImage start(picture);
    ASSERT_TRUE(start.IsOk());
    // The caption names the picture that RotatePicture works on, which is why it is set before a
    // turn.
    panel->FirstCaptionText->ChangeValue(names[0]);

    // The class name in front calls this very version of the method, even if a derived class
    // overrides it. A negative angle turns against the clock.
    panel->Vardelo::RotatePicture(-90);
    wxImage turned(picture);
    EXPECT_EQ(turned.GetWidth(), start.GetHeight());
    EXPECT_EQ(turned.GetHeight(), start.GetWidth());
    panel->Vardelo::RotatePicture(90);
    wxImage back(picture);
    EXPECT_EQ(back.GetSize(), start.GetSize());
    ExifReader reader;
    ASSERT_TRUE(reader.Load(picture));
    // Orientation 1 means that the stored pixels are upright as they stand, so the turn is in the
    // pixels and not in the tag.
    EXPECT_EQ(reader.Info->Orientation, 1);
    EXPECT_EQ(panel->FirstCaptionText->GetValue(), names[0]);
}

// The rotation buttons leave a read-only picture, and one that does not decode cleanly, byte
// for byte as they were, and say so.
TEST_F(PanelRotateEmail, ReadOnlyAndBrokenPicturesAreNotTurned)
{
    const std::vector<wxString> names = AddPictures(2, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString readOnly = folder.EventFolder() + names[0] + ".JPG";
    const wxString broken = folder.EventFolder() + names[1] + ".JPG";
    ASSERT_EQ(chmod(readOnly.fn_str(), 0444), 0);
    const std::string whole = ReadWholeFile(broken);
    ASSERT_TRUE(WriteTextFile(broken, whole.substr(0, whole.size() / 2)));
    // The bytes are read after the file was cut, so the broken picture is compared with its broken
    // state.
    const std::string before[2] = {ReadWholeFile(readOnly), ReadWholeFile(broken)};

    for (const wxString& name : names) {
        panel->FirstCaptionText->ChangeValue(name);
        panel->Vardelo::RotatePicture(90);
    }

    EXPECT_EQ(ReadWholeFile(readOnly), before[0]);
    EXPECT_EQ(ReadWholeFile(broken), before[1]);
    EXPECT_EQ(messages.Texts(),
              (std::vector<wxString>{"Picture '" + names[0] + "' is read-only and was left unchanged",
                                     "Picture '" + names[1] + "' could not be decoded: it is "
                                     "damaged or not a picture the program can turn. It was left "
                                     "unchanged"}));
}

} // namespace

// The clockwise button turns the picture as it is shown: a portrait stored on its side
// (orientation 6) becomes a landscape, and with the originals kept its untouched file goes to
// "Original" first.
TEST_F(PanelRotateEmail, ARotateButtonTurnsThePictureAsShownAndKeepsTheOriginal)
{
    CameraJpeg camera;
    camera.width = 64;
    camera.height = 48;
    camera.orientation = 6;
    camera.dateTimeOriginal = DateOfNumber(1);
    const Bytes bytes = MakeCameraJpeg(camera);
    const std::string before(bytes.begin(), bytes.end());
    folder.AddFile(folder.EventFolder(), "01  Beach.JPG", DateOfNumber(1), -1, before);
    ShowFolder({"01  Beach"}, 2);
    panel->FirstCaptionText->ChangeValue("01  Beach");
    panel->KeepOriginalPictures = true;

    // Orientation 6 already asks for a quarter turn clockwise, and the button adds another. The
    // stored pixels therefore make a half turn, which leaves their 64 x 48 size as it was while
    // the orientation becomes 1.
    panel->Vardelo::RotatePicture(90);

    EXPECT_TRUE(messages.Texts().empty());
    const wxString picture = folder.EventFolder() + "01  Beach.JPG";
    ExifReader reader;
    ASSERT_TRUE(reader.Load(picture));
    EXPECT_EQ(reader.Info->Orientation, 1);
    // Shown 48 x 64 before, turned clockwise as shown: 64 x 48, stored upside down no more.
    const wxImage turned(picture);
    EXPECT_EQ(turned.GetSize(), wxSize(64, 48));
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/01  Beach.JPG"), before);
}

// Two turns keep one untouched copy, the very first version, and its row is there as soon as
// the first turn ends: the row a rebuild from the disk writes.
TEST_F(PanelRotateEmail, TwoTurnsKeepOneUntouchedOriginalRecordedAtOnce)
{
    CameraJpeg camera;
    camera.orientation = 6;
    camera.dateTimeOriginal = DateOfNumber(1);
    const Bytes bytes = MakeCameraJpeg(camera);
    const std::string before(bytes.begin(), bytes.end());
    folder.AddFile(folder.EventFolder(), "01  Beach.JPG", DateOfNumber(1), -1, before);
    ShowFolder({"01  Beach"}, 2);
    panel->FirstCaptionText->ChangeValue("01  Beach");
    panel->KeepOriginalPictures = true;
    // The rows are keyed by the path below the master folder, not by the full path.
    const wxString kept = "2010s/2013/2013 07 14 Beach/Original/01  Beach.JPG";

    panel->Vardelo::RotatePicture(90);
    std::map<wxString, DiskRow> rows = RecordedFileRows(folder.Db(), folder.Master());
    ASSERT_EQ(rows.count(kept), 1u);
    // What the turn recorded is compared with what a scan of the disk would record, so a wrong or
    // missing value in the new row shows up, and so does a stale row of the turned picture.
    EXPECT_EQ(rows, RebuiltFileRows(folder.Master()));
    const std::string turned = ReadWholeFile(folder.EventFolder() + "01  Beach.JPG");
    EXPECT_NE(turned, before);

    // The picture is now the turned version, so keeping it again would lose the first one.
    panel->Vardelo::RotatePicture(90);
    EXPECT_NE(ReadWholeFile(folder.EventFolder() + "01  Beach.JPG"), turned);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder() + "Original"),
              std::vector<wxString>{"01  Beach.JPG"});
    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "Original/01  Beach.JPG"), before);
    rows = RecordedFileRows(folder.Db(), folder.Master());
    EXPECT_EQ(rows.count(kept), 1u);
    EXPECT_EQ(rows, RebuiltFileRows(folder.Master()));
    EXPECT_TRUE(messages.Texts().empty());
}

// A kept original whose row the database refuses is no kept original: the picture gets its
// untouched bytes back and the user hears why it was not turned.
TEST_F(PanelRotateEmail, ATurnWhoseOriginalCannotBeRecordedLeavesThePictureAsItWas)
{
    CameraJpeg camera;
    camera.orientation = 6;
    const Bytes bytes = MakeCameraJpeg(camera);
    const std::string before(bytes.begin(), bytes.end());
    folder.AddFile(folder.EventFolder(), "01  Beach.JPG", DateOfNumber(1), -1, before);
    ShowFolder({"01  Beach"}, 2);
    panel->FirstCaptionText->ChangeValue("01  Beach");
    panel->KeepOriginalPictures = true;
    // The trigger comes after AddFile, whose row it would refuse as well. It has its own text, so
    // the message can be traced to it.
    folder.Db().ExecuteUpdate(
        "CREATE TRIGGER RefuseOriginals BEFORE INSERT ON Files "
        "BEGIN SELECT RAISE(ABORT, 'no room for originals'); END");

    panel->Vardelo::RotatePicture(90);

    EXPECT_EQ(ReadWholeFile(folder.EventFolder() + "01  Beach.JPG"), before);
    // The copy in "Original" is taken back along with the turn, as a file without a row would be
    // left behind otherwise.
    EXPECT_TRUE(PictureFolderFixture::FileNames(folder.EventFolder() + "Original").empty());
    EXPECT_EQ(folder.RowCount(), 1);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].Contains("no room for originals")) << messages.Texts()[0];
    EXPECT_TRUE(messages.Texts()[0].EndsWith("Picture '01  Beach' was left unturned, as it was."))
        << messages.Texts()[0];
    EXPECT_TRUE(folder.Db().GetAutoCommit());
}

// The outside editor's kept original gets the row a rebuild writes, whatever year the year
// button shows.
TEST_F(PanelRotateEmail, TheEditorsKeptOriginalIsRecordedAsARebuildRecordsIt)
{
    const std::vector<wxString> names = AddPictures(2, 2, "  Beach", true);
    ShowFolder(names, 2);
    const wxString record = outside / "arguments";
    panel->JpgEditor = xdg.Program("PhotoTool", RecordingScript(record));
    // The label differs from the picture's year on purpose: a row that took its year from the
    // button would say 2026 and not 2013.
    panel->YearButton->SetLabel("2026");
    Select({1});
    Edit();
    ASSERT_TRUE(wxFileName::FileExists(record));

    const wxString kept = "2010s/2013/2013 07 14 Beach/Original/02  Beach.JPG";
    const std::map<wxString, DiskRow> rows = RecordedFileRows(folder.Db(), folder.Master());
    ASSERT_EQ(rows.count(kept), 1u);
    EXPECT_EQ(rows.at(kept), RebuiltFileRows(folder.Master()).at(kept));
    EXPECT_EQ(rows.at(kept).year, "2013");
}

// Only the copies of the folder's pictures are counted and sent: not the copy of a picture
// deleted with the file manager, nor a file set aside.
TEST_F(PanelRotateEmail, OnlyTheCopiesOfTheFoldersPicturesAreCountedAndSent)
{
    const wxString record = outside / "arguments";
    panel->EmailClientCommand = JoinExecLine({xdg.Program("thunderbird", RecordingScript(record))});
    panel->Master.SetLocal(folder.Master());
    AddPictures(4, 2, "  Beach");
    const int email = folder.AddSubFolder("Email");
    // Pictures 2 and 4 get a copy, so the first count is 2.
    for (int i : {2, 4})
        folder.AddFile(Email(), wxString::Format("%02d  Beach.JPG", i), DateOfNumber(i), email, "copy");
    // This file has a row and stands in the same folder, but no picture is called "03
    // Beach.set-aside.JPG", so it is not counted as a copy.
    folder.AddFile(Email(), "03  Beach.set-aside.JPG", DateOfNumber(3), email, "set aside");
    // The state of the list is asked for after the folder is opened, since it depends on what was
    // found there, and the controls are set from it last.
    const auto open = [this] {
        panel->OpenPictureFolder(folder.EventFolder());
        panel->UiState = panel->ShownListState();
        panel->SetControlsState(panel->UiState);
    };
    open();
    EXPECT_EQ(panel->EmailCountField->GetValue(), "2");

    // Only the picture goes. Its copy stays in "Email", and the count must still drop from 2 to 1
    // when the folder is opened again.
    ASSERT_TRUE(wxRemoveFile(folder.EventFolder() + "04  Beach.JPG"));
    open();
    EXPECT_EQ(panel->EmailPictureCount, 1);
    EXPECT_EQ(panel->EmailCountField->GetValue(), "1");
    EXPECT_TRUE(panel->EmailCountField->IsShown());
    EXPECT_TRUE(panel->SendEmailButton->IsEnabled());
    Send();
    ASSERT_TRUE(WaitForFile(record));
    EXPECT_EQ(RecordedArguments(record),
              (std::vector<wxString>{"-compose", "attachment='file://" + Email("02  Beach.JPG") + "'"}));
}
