// After every change the panel makes, the Files rows are those the program's own rebuild
// writes from the disk: folder, name, year, type and date.
#include "FolderChoicePanelFixture.h"

#include "acquire/AcquirePictures.h"
#include "base/DatabaseRebuild.h"
#include "maintenance/PictureDateDialog.h"
#include "maintenance/RenameFolder.h"
#include "maintenance/RenumberPictures.h"
#include "maintenance/RepairDates.h"
#include "platform/Paths.h"
#include "support/CameraCard.h"
#include "support/JpegBuilder.h"
#include "support/RebuiltRows.h"
#include "support/WindowDriver.h"
#include "support/XdgScope.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class RowsAsRebuilt;

struct RowChange {
    const char* name;
    std::function<void(RowsAsRebuilt&)> make;
    // The change leaves other rows than it found; an undone one leaves them as they were.
    bool changesRows = true;
};

// "2013 07 14 Beach" with four camera pictures, 02's RAW file in "NEF", 03's kept original in
// "Original" (without a date of its own) and 02's e-mail copy in "Email"; "2014 05 01 Hills", of another year, holds a
// picture dated in the year before.
// The rows are those of a rebuild; the year button shows another year than the folder's.
class RowsAsRebuilt : public FolderChoicePanelTest,
                      public ::testing::WithParamInterface<RowChange> {
public:
    using FolderChoicePanelTest::folder;
    using FolderChoicePanelTest::messages;
    using FolderChoicePanelTest::panel;
    using FolderChoicePanelTest::Select;

    void SetUp() override
    {
        const wxString event = folder.EventFolder();
        for (int n = 1; n <= 4; ++n)
            Picture(event + Name(n) + ".JPG", n);
        ASSERT_TRUE(MakeFolders(event + "NEF/"));
        ASSERT_TRUE(WriteTextFile(event + "NEF/02  Beach.NEF", "raw data"));
        Picture(event + "Original/03  Beach.JPG", 0);
        Picture(event + "Email/02  Beach.JPG", 2);
        hills = folder.Master() + "2010s/2014/2014 05 01 Hills/";
        Picture(hills + "01  Hills.JPG", 9);
        wxArrayString types, years;
        ASSERT_TRUE(RebuildDatabase(folder.Db(), folder.Master(), types, years).Rebuilt);
        ASSERT_EQ(RowsUnlikeRebuild(folder.Db(), folder.Master()), std::vector<std::string>{});
        panel->YearButton->SetLabel("2026");
        panel->Answer = hills;
        panel->AnswerYear = "2014";
        Open();
    }

    static wxString Name(int n) { return wxString::Format("%02d  Beach", n); }

    // A camera picture taken at the second `n`; for 0 one without a date.
    static void Picture(const wxString& path, int n)
    {
        ASSERT_TRUE(MakeFolders(ParentFolder(path)));
        CameraJpeg jpeg;
        if (n > 0)
            jpeg.dateTimeOriginal = wxString::Format("2013:07:14 10:00:%02d", n).ToStdString();
        ASSERT_TRUE(WriteCameraJpeg(path, jpeg));
    }

    // Opens the event folder, or a sub-folder of it ("Original", "NEF"), as the folder chooser
    // does.
    void Open(const wxString& subFolder = wxString())
    {
        const wxString path = folder.EventFolder() + subFolder;
        panel->TakeShownFolder(path);
        panel->FolderField->ChangeValue(folder.EventFolderName() +
                                        (subFolder.empty() ? wxString() : "/" + subFolder));
        panel->OpenPictureFolder(StripTrailingSeparator(path));
    }

    void Rename(const std::vector<int>& selection, const wxString& caption)
    {
        Select(selection);
        TypeText(panel->CaptionField, caption);
        ReleaseMouse(panel->RenameButton);
    }

    void Renumber(const char* start, const char* digits)
    {
        ClickButton(panel->SelectAllButton);
        panel->CallAfter([this, start, digits] {
            auto* dialog = dynamic_cast<RenumberPictures*>(
                wxWindow::FindWindowById(RenumberPictures::DialogId, panel));
            ASSERT_NE(dialog, nullptr);
            TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::StartId)), start);
            TypeText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(RenumberPictures::DigitsId)), digits);
            ClickButton(dialog->FindWindow(wxID_OK));
        });
        ReleaseMouse(panel->RenumberButton);
    }

    void Edit(int index)
    {
        panel->JpgEditor = xdg.Program("PhotoTool", "#!/bin/sh\nprintf 'edited' >> \"$1\"\n");
        Select({index});
        wxCommandEvent event(wxEVT_BUTTON, panel->ExternalEditorButton->GetId());
        panel->OnExternalEditor(event);
    }

    // Dates the selected pictures in the dating dialog with the fields as given, camera dates
    // included.
    void Date(const std::vector<int>& selection, const char* year, const char* month,
              const char* day)
    {
        Select(selection);
        panel->CallAfter([this, year, month, day] {
            auto* dialog = dynamic_cast<PictureDateDialog*>(
                wxWindow::FindWindowById(PictureDateDialog::DialogId, panel));
            ASSERT_NE(dialog, nullptr);
            const auto field = [dialog](int id) {
                return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
            };
            TypeText(field(PictureDateDialog::YearId), year);
            TypeText(field(PictureDateDialog::MonthId), month);
            TypeText(field(PictureDateDialog::DayId), day);
            ClickButton(dialog->FindWindow(wxID_OK));
        });
        ReleaseMouse(panel->InsertDateButton, true);
    }

    // The event folder renamed in the folder rename dialog: the fields given change.
    void RenameFolder(const char* year, const char* day, const char* caption)
    {
        panel->CallAfter([this, year, day, caption] {
            auto* dialog = dynamic_cast<::RenameFolder*>(
                wxWindow::FindWindowById(::RenameFolder::DialogId, panel));
            ASSERT_NE(dialog, nullptr);
            const auto field = [dialog](int id) {
                return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
            };
            if (year)
                TypeText(field(::RenameFolder::YearId), year);
            if (day)
                TypeText(field(::RenameFolder::DayId), day);
            if (caption)
                TypeText(field(::RenameFolder::CaptionId), caption);
            ClickButton(dialog->FindWindow(wxID_OK));
        });
        ReleaseMouse(panel->FolderButton, true);
    }

    // The date repair over the whole master folder: each picture whose year is not its
    // folder's takes the folder's date.
    void RepairAllDates()
    {
        auto* dialog = new RepairDates(panel, "Repair dates");
        dialog->Data.Database = &panel->Master.Database();
        dialog->Data.Folder = folder.Master();
        const auto button = [dialog](int id) { return dialog->FindWindow(id); };
        RunModal(*dialog, [&] {
            ClickButton(button(RepairDates::StartId));
            ClickButton(button(RepairDates::CopyFolderDateId));
            ClickButton(button(RepairDates::ModifyId));
        });
        dialog->Destroy();
    }

    // The pictures of a camera card taken over into a new event folder, turned as their
    // orientation says.
    void Transfer()
    {
        CameraCard card;
        card.Insert();
        // No desktop mounts: the card is the only source.
        TempDir runtime;
        wxString runtimeBefore;
        const bool hadRuntime = wxGetEnv("XDG_RUNTIME_DIR", &runtimeBefore);
        wxSetEnv("XDG_RUNTIME_DIR", runtime.Path());
        panel->DataFolder = dataFolder.Path();
        panel->SettingsFilePath = dataFolder / "Vardelo5.ini";
        panel->AutoRotatePictures = true;
        panel->CallAfter([this] {
            AcquirePictures* dialog = panel->NewPictures.Window;
            ASSERT_NE(dialog, nullptr);
            dialog->StartDateQuestions();
            TypeText(dialog->CaptionField(), "Trip");
            dialog->StartTransfer();
        });
        wxCommandEvent event(wxEVT_BUTTON, panel->NewPicturesButton->GetId());
        panel->AcquireNewPictures(event);
        if (hadRuntime)
            wxSetEnv("XDG_RUNTIME_DIR", runtimeBefore);
        else
            wxUnsetEnv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(wxDirExists(folder.Master() + "2000s/2008/2008 05 30 Trip/"));
    }

    wxString hills;
    XdgScope xdg;
};

TEST_P(RowsAsRebuilt, EveryRowIsTheRebuildsRow)
{
    const RowChange& change = GetParam();
    const std::vector<RecordedFile> before = RecordedFiles(folder.Db(), folder.Master());
    change.make(*this);
    const std::vector<RecordedFile> after = RecordedFiles(folder.Db(), folder.Master());
    EXPECT_EQ(after != before, change.changesRows);
    EXPECT_EQ(RowDifferences(after, RebuiltFiles(folder.Master())), std::vector<std::string>{});
}

void PrintTo(const RowChange& change, std::ostream* out)
{
    *out << change.name;
}

const RowChange Changes[] = {
    {"Transfer", [](RowsAsRebuilt& t) { t.Transfer(); }},
    {"FolderRead",
     [](RowsAsRebuilt& t) {
         const wxString event = t.folder.EventFolder();
         RowsAsRebuilt::Picture(event + "05  Beach.JPG", 5);
         ASSERT_TRUE(WriteTextFile(event + "NEF/05  Beach.NEF", "raw data"));
         t.Open();
         t.Open("NEF");
         t.Open("Original");
     }},
    {"Copy",
     [](RowsAsRebuilt& t) {
         t.Select({1, 2});
         t.panel->CopyMoveSelection(false);
     }},
    {"Move",
     [](RowsAsRebuilt& t) {
         t.Select({1, 2});
         t.panel->CopyMoveSelection(true);
     }},
    {"Restore",
     [](RowsAsRebuilt& t) {
         t.Open("Original");
         t.Select({0});
         wxCommandEvent restore;
         t.panel->OnRestorePictures(restore);
     }},
    {"CaptionChange", [](RowsAsRebuilt& t) { t.Rename({0, 1, 2}, "Sea"); }},
    {"CaptionChangeUndone",
     [](RowsAsRebuilt& t) {
         t.Rename({0, 1, 2}, "Sea");
         ClickButton(t.panel->CancelActionButton);
     },
     false},
    {"ListMove",
     [](RowsAsRebuilt& t) {
         t.Select({2});
         ClickButton(t.panel->Up1Button);
     }},
    {"ListMoveCancelled",
     [](RowsAsRebuilt& t) {
         t.Select({3});
         ClickButton(t.panel->Up10Button);
         PressButton(t.panel->CancelMoveButton);
     },
     false},
    {"Renumbering", [](RowsAsRebuilt& t) { t.Renumber("101", "3"); }},
    {"Deletion",
     [](RowsAsRebuilt& t) {
         t.messages.QueueAnswer(wxYES);
         t.Select({1});
         t.panel->DeleteSelectedPictures();
     }},
    {"Turn",
     [](RowsAsRebuilt& t) {
         t.panel->KeepOriginalPictures = true;
         t.panel->FirstCaptionText->ChangeValue(RowsAsRebuilt::Name(1));
         t.panel->RotatePicture(90);
     }},
    {"OutsideEditor", [](RowsAsRebuilt& t) { t.Edit(0); }},
    {"EmailCopies",
     [](RowsAsRebuilt& t) {
         t.Select({0, 3});
         wxCommandEvent event(wxEVT_BUTTON, t.panel->PrepareEmailButton->GetId());
         t.panel->PrepareEmailPictures(event);
     }},
    {"Dating", [](RowsAsRebuilt& t) { t.Date({0, 1}, "2013", "07", ""); }},
    {"DateRepair", [](RowsAsRebuilt& t) { t.RepairAllDates(); }},
    // The RAW and the kept original without a date of its own are dated by the folder's name.
    {"FolderDayRename", [](RowsAsRebuilt& t) { t.RenameFolder(nullptr, "20", nullptr); }},
    {"FolderYearRename", [](RowsAsRebuilt& t) { t.RenameFolder("2014", nullptr, nullptr); }},
    {"FolderCaptionRename", [](RowsAsRebuilt& t) { t.RenameFolder(nullptr, nullptr, "Sea"); }},
};

INSTANTIATE_TEST_SUITE_P(PanelChanges, RowsAsRebuilt, ::testing::ValuesIn(Changes),
                         [](const ::testing::TestParamInfo<RowChange>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
