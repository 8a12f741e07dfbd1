// The folder tools behind right clicks: renaming the shown event folder and mending the
// separators of its EXIF dates.
#include "base/ExifReader.h"
#include "maintenance/RenameFolder.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include <functional>
#include <memory>

namespace {

// Reads the date back from the file on disk; a date that is not of full length comes back empty.
std::string DateOf(const wxString& path)
{
    ExifReader reader;
    reader.Load(path);
    return reader.Info->DateTimeOriginal;
}

// Makes the parent folder first, so that paths in NEF and Original work as well. A failed ASSERT
// ends just this helper, not the test calling it.
void PutCameraPicture(const wxString& path, const std::string& date)
{
    MakeFolders(ParentFolder(path));
    CameraJpeg picture;
    picture.dateTimeOriginal = date;
    ASSERT_TRUE(WriteCameraJpeg(path, picture));
}

class PanelFolderTools : public PanelFixture {};

} // namespace

// Each picture is written with its "before" date, one click runs the tool, and the dates are read
// back. Slashes, dashes and dots become colons, as in "2013:07:14 10.00.02" to "2013:07:14
// 10:00:02", while the file under Original keeps its dashes.
TEST_F(PanelFolderTools, SeparatorsAreMendedInTheFolderButNotInItsOriginals)
{
    const wxString event = folder.EventFolder();
    struct Case {
        wxString path;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {event + "01--.JPG", "2013-07-14 10:00:01", "2013:07:14 10:00:01"},
        {event + "02--.JPG", "2013:07:14 10.00.02", "2013:07:14 10:00:02"},
        {event + "03--.JPG", "2013:07:14 10:00:03", "2013:07:14 10:00:03"},
        {event + "NEF/04--.JPG", "2013/07/14 10:00:04", "2013:07:14 10:00:04"},
        {event + "Original/01--.JPG", "2013-07-14 10:00:01", "2013-07-14 10:00:01"},
        // Not a date of full length: no date to the reader, and left alone.
        {event + "05--.JPG", "2013-07-14", ""},
    };
    std::map<wxString, size_t> sizes;
    std::map<wxString, std::string> contents;
    for (const Case& c : cases) {
        PutCameraPicture(c.path, c.before);
        // Taken before the click, as the tool changes the files in place.
        contents[c.path] = ReadWholeFile(c.path);
        sizes[c.path] = contents[c.path].size();
    }
    const auto rowsBefore = folder.Rows();

    ReleaseMouse(panel->DirectSlideShowButton, true);

    for (const Case& c : cases) {
        EXPECT_EQ(DateOf(c.path), c.after) << c.path;
        // One separator replaces another of the same length, so a mended file keeps its size.
        EXPECT_EQ(ReadWholeFile(c.path).size(), sizes[c.path]) << c.path;
        // Where nothing is to be mended, the file must stay the same byte for byte.
        if (c.before == c.after || c.after.empty())
            EXPECT_EQ(ReadWholeFile(c.path), contents[c.path]) << c.path;
    }
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(folder.Rows(), rowsBefore);
}

TEST_F(PanelFolderTools, ARenamedFolderIsShownUnderItsNewName)
{
    ShowFolder(AddPictures(2, 2, "--", true), 2);
    // The simulated release may let the queue run before the click opens the dialog: the
    // answer waits for the dialog, asking again at every turn of the loop until the test ends.
    struct Answer {
        wxWindow* panel;
        wxLongLong since = wxGetLocalTimeMillis();
        bool answered = false;
        bool over = false;
    };
    // Shared with the queued calls, which may still be waiting when the test body ends.
    const auto state = std::make_shared<Answer>(Answer{panel});
    // Looks for the dialog and, while there is none, queues itself again for up to 60000 ms. The
    // queued calls refer to this local function, so they check "over" before they touch it.
    const std::function<void(std::shared_ptr<Answer>)> answer = [&answer](std::shared_ptr<Answer> a) {
        if (a->over)
            return;
        auto* dialog = dynamic_cast<RenameFolder*>(
            wxWindow::FindWindowById(RenameFolder::DialogId, a->panel));
        if (!dialog) {
            if (wxGetLocalTimeMillis() - a->since < 60000)
                a->panel->CallAfter([a, &answer] {
                    if (!a->over)
                        answer(a);
                });
            return;
        }
        a->answered = true;
        // Just the day and the caption are typed; the year and month stay, which gives "2013 07 15
        // Dunes".
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenameFolder::DayId)), "15");
        TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenameFolder::CaptionId)), "Dunes");
        ClickButton(dialog->FindWindow(wxID_OK));
    };
    // Queued before the click, because the dialog has to be answered while the click is still
    // being handled.
    panel->CallAfter([state, &answer] {
        if (!state->over)
            answer(state);
    });
    ReleaseMouse(panel->FolderButton, true);
    state->over = true;
    ASSERT_TRUE(state->answered) << "the dialog never opened";

    const wxString moved = folder.Master() + "2010s/2013/2013 07 15 Dunes/";
    EXPECT_FALSE(wxDirExists(folder.EventFolder()));
    EXPECT_TRUE(wxFileExists(moved + "01--.JPG"));
    EXPECT_EQ(panel->FolderField->GetValue(), "2013 07 15 Dunes");
    EXPECT_EQ(panel->CurrentFolder, moved);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01--", "02--"}));
    wxSQLite3Statement row =
        panel->Master.Database().PrepareStatement("SELECT COUNT(*) FROM Folders WHERE FolderName = ?");
    // FolderName holds the full path with its closing slash. Exactly one match means the folder is
    // recorded once under its new path.
    row.Bind(1, moved);
    EXPECT_EQ(row.ExecuteScalar(), 1);
    // The panel must not keep a pointer to the dialog once it has closed.
    EXPECT_EQ(panel->Dating.RenameFolderWindow, nullptr);
}
