#include "maintenance/DatingFinalizationThread.h"

#include "base/ExifReader.h"
#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/QuestionRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

std::string UndatedPicture()
{
    const Bytes bytes = MakeCameraJpeg(CameraJpeg());
    return std::string(bytes.begin(), bytes.end());
}

wxString DateOf(const wxString& path)
{
    ExifReader reader;
    reader.Load(path);
    return wxString(reader.Info->DateTimeOriginal, wxConvISO8859_1);
}

// The dialog's way to write the picture: FinishDating on a worker of its own, waited for.
void WriteOnAWorker(DatingJob& job)
{
    DatingFinalizationThread worker(job);
    ASSERT_EQ(worker.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
    worker.Wait();
}

} // namespace

// Another program holds the database when a picture's row is to be readied: the question goes
// to the answerer the caller gave, on the caller's thread, before the worker exists, and never
// to a box. Answered No the picture is given up with its row as it was; answered Yes once the
// other program let go, the worker dates it and the row follows.
TEST(DatingFinalizationThread, AHeldDatabaseIsAskedThroughTheCallersAnswerer)
{
    const struct {
        const char* name;
        bool tryAgain;
    } cases[] = {{"answered No", false}, {"answered Yes once the other program let go", true}};
    const wxString newDate = "2018:07:14 10:00:00";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFolderFixture f;
        f.AddFile(f.EventFolder(), "01  P.JPG", "old", -1, UndatedPicture());
        const wxString path = f.EventFolder() + "01  P.JPG";
        const std::string before = ReadWholeFile(path);

        auto other = std::make_unique<wxSQLite3Database>();
        other->Open(f.Db().GetDatabaseFilename("main"));
        other->ExecuteUpdate("BEGIN IMMEDIATE");
        const std::thread::id caller = std::this_thread::get_id();
        bool written = false;
        QuestionRecorder questions([&](const UserQuestion&) {
            EXPECT_FALSE(written);
            if (c.tryAgain)
                other.reset();
            return c.tryAgain;
        });
        MessageRecorder messages;
        DatingJob job;
        job.FileName = "01  P.JPG";
        job.PicturePath = path;
        job.FolderIndex = f.FolderIndex();
        job.NewDate = newDate;
        DatePictureAndRow(&f.Db(), questions, job, [&](DatingJob& dated) {
            written = true;
            WriteOnAWorker(dated);
        });
        other.reset();

        ASSERT_EQ(questions.Asked().size(), 1u);
        EXPECT_EQ(questions.Threads()[0], caller);
        EXPECT_TRUE(questions.Asked()[0].Text.StartsWith(
            "Another program holds the database '" + f.Db().GetDatabaseFilename("main") + "'"))
            << questions.Asked()[0].Text;
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(written, c.tryAgain);
        EXPECT_EQ(job.Stop, !c.tryAgain);
        EXPECT_EQ(job.Dated, c.tryAgain);
        if (c.tryAgain) {
            EXPECT_EQ(DateOf(path), newDate);
            EXPECT_EQ(f.Rows(), (std::map<wxString, wxString>{{"01  P.JPG", newDate}}));
        } else {
            EXPECT_EQ(job.StopText, "The dating stopped at picture '01  P': it was left as it "
                                    "was, with the pictures after it.");
            EXPECT_EQ(ReadWholeFile(path), before);
            EXPECT_EQ(f.Rows(), (std::map<wxString, wxString>{{"01  P.JPG", "old"}}));
        }
    }
}

// The untouched copy the dating keeps cannot be recorded: the picture gets its bytes back and
// its row its date, nothing is kept, and the run stops there with the cause.
TEST(DatingFinalizationThread, AnOriginalWhoseRowIsRefusedLeavesThePictureAsItWas)
{
    PictureFolderFixture f;
    f.AddFile(f.EventFolder(), "01  P.JPG", "2013:07:14", -1, UndatedPicture());
    const wxString path = f.EventFolder() + "01  P.JPG";
    const std::string before = ReadWholeFile(path);
    f.Db().ExecuteUpdate("CREATE TRIGGER RefuseOriginals BEFORE INSERT ON Files WHEN "
                         "NEW.FolderIndex <> " + wxString::Format("%d", f.FolderIndex()) +
                         " BEGIN SELECT RAISE(ABORT, 'no room for originals'); END");
    QuestionRecorder questions([](const UserQuestion&) { return false; });
    DatingJob job;
    job.FileName = "01  P.JPG";
    job.PicturePath = path;
    job.FolderIndex = f.FolderIndex();
    job.NewDate = "2018:07:14 10:00:00";
    job.KeepOriginals = true;
    job.MasterFolder = f.Master();
    DatePictureAndRow(&f.Db(), questions, job, [](DatingJob& dated) { WriteOnAWorker(dated); });

    EXPECT_TRUE(before == ReadWholeFile(path));
    EXPECT_FALSE(wxFileExists(f.EventFolder() + "Original/01  P.JPG"));
    EXPECT_EQ(f.Rows(), (std::map<wxString, wxString>{{"01  P.JPG", "2013:07:14"}}));
    EXPECT_FALSE(job.Dated);
    EXPECT_EQ(job.DatedCount, 0);
    EXPECT_EQ(job.OriginalsCount, 0);
    EXPECT_TRUE(job.Stop);
    EXPECT_TRUE(job.StopText.Contains("no room for originals")) << job.StopText;
    EXPECT_TRUE(job.StopText.Contains("Picture '01  P' was left as it was.")) << job.StopText;
    EXPECT_TRUE(f.Db().GetAutoCommit());
}
