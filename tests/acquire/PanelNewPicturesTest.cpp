#include "acquire/AcquirePictures.h"
#include "acquire/PicturesSources.h"
#include "base/PictureDatabase.h"
#include "platform/Paths.h"
#include "support/CameraCard.h"
#include "support/OtherWriter.h"
#include "support/PanelFixture.h"
#include "support/RebuiltRows.h"
#include "support/WindowDriver.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <unistd.h>

#include <map>

namespace {

// A modal dialog answered at once with a fixed end code.
template <class T>
class EndsWith : public wxExpectModalBase<T, EndsWith<T>> {
public:
    explicit EndsWith(int code) : code_(code) {}

protected:
    int OnInvoked(T*) const override { return code_; }

private:
    int code_;
};

// The choice of a picture folder answered with the entry at `index`.
class Chooses : public wxExpectModalBase<wxSingleChoiceDialog, Chooses> {
public:
    explicit Chooses(int index) : index_(index) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "Pictures folder");
        dialog->SetSelection(index_);
        return wxID_OK;
    }

private:
    int index_;
};

class PanelNewPicturesTest : public PanelFixture {
protected:
    PanelNewPicturesTest()
    {
        panel->Master.SetLocal(folder.Master());
        panel->DataFolder = dataFolder.Path();
        panel->SettingsFilePath = dataFolder / "Vardelo5.ini";
        panel->OriginalFolderName = "Original";
        panel->MainFilePattern = "*.JPG";
        panel->AutoRotatePictures = true;
        wxSetEnv("XDG_RUNTIME_DIR", runtime.Path());
        card.Insert();
    }

    void PressNewPictures()
    {
        wxCommandEvent event(wxEVT_BUTTON, panel->NewPicturesButton->GetId());
        panel->AcquireNewPictures(event);
    }

    // Drives the acquisition dialog once it is on screen.
    void WhenAcquiring(std::function<void(AcquirePictures&)> actions)
    {
        panel->CallAfter([this, actions] {
            ASSERT_NE(panel->NewPictures.Window, nullptr);
            actions(*panel->NewPictures.Window);
        });
    }

    TempDir runtime;
    CameraCard card;
};

TEST_F(PanelNewPicturesTest, ACameraCardEndsInTheNewFolderShown)
{
    const auto before = card.Snapshot();
    panel->Master.BeginRemoteWork();
    ASSERT_FALSE(panel->Master.RemoteChanged());
    // The first day: nothing recorded yet.
    panel->YearList.Clear();
    panel->ShowYearsOfMasterFolder();
    ASSERT_EQ(panel->YearButton->GetLabel(), "Empty folder");
    WhenAcquiring([](AcquirePictures& dialog) {
        EXPECT_EQ(dialog.Data.FolderDateText, "2008 05 30");
        EXPECT_EQ(dialog.Data.SourceName, "Camera");
        // The desktop makes the new dialog the active window.
        dialog.Raise();
        dialog.StartDateQuestions();
        // The event's name typed at once goes into the caption field.
        EXPECT_TRUE(RunToolkitUntil([&] { return HoldsKeyboard(dialog.CaptionField()); }));
        dialog.AutoRotateBox()->SetValue(false);
        wxCommandEvent box(wxEVT_CHECKBOX, AcquirePictures::AutoRotateId);
        dialog.ProcessWindowEvent(box);
        TypeText(dialog.CaptionField(), "Trip");
        dialog.StartTransfer();
    });
    PressNewPictures();

    const wxString event = folder.Master() + "2000s/2008/2008 05 30 Trip/";
    EXPECT_EQ(panel->CurrentFolder, event);
    EXPECT_EQ(panel->FolderField->GetValue(), "2008 05 30 Trip");
    EXPECT_EQ(panel->UiState, ControlState::FolderOpened);
    EXPECT_EQ(panel->PictureList->GetCount(), 4u);
    EXPECT_EQ(panel->YearButton->GetLabel(), "2008");
    EXPECT_TRUE(panel->QueryButton->IsEnabled());
    EXPECT_FALSE(panel->AutoRotatePictures);
    EXPECT_TRUE(panel->Master.RemoteChanged());
    EXPECT_NE(panel->YearList.Index("2008"), wxNOT_FOUND);
    EXPECT_NE(panel->FileTypeList.Index("MOV"), wxNOT_FOUND);
    EXPECT_EQ(panel->NewPictures.Window, nullptr);
    EXPECT_TRUE(ReadWholeFile(panel->SettingsFilePath).find("DoNotAutoRotatePictures") !=
                std::string::npos);
    // Nothing on the card changed, its empty file included.
    EXPECT_EQ(card.Snapshot(), before);
}

// A camera that writes a RAW file beside a picture, a RAW shot without a JPEG and a video:
// after the transfer and the folder read that shows its folder, and after another read, the
// RAW file bears its picture's name, the lone RAW and the video numbers of their own, with
// their bytes, and nothing is set aside.
TEST_F(PanelNewPicturesTest, RawFilesAndVideosKeepTheirNamesThroughTheFolderReads)
{
    ASSERT_TRUE(WriteTextFile(card.PictureFolder() + "/IMG_0001.NEF", "raw one"));
    ASSERT_TRUE(WriteTextFile(card.PictureFolder() + "/DSC_0020.NEF", "raw alone"));
    const std::string video = ReadWholeFile(card.PictureFolder() + "/MVI_0005.MOV");
    WhenAcquiring([](AcquirePictures& dialog) {
        dialog.StartDateQuestions();
        TypeText(dialog.CaptionField(), "Trip");
        dialog.StartTransfer();
    });
    PressNewPictures();
    const wxString event = folder.Master() + "2000s/2008/2008 05 30 Trip/";
    ASSERT_EQ(panel->CurrentFolder, event);
    ASSERT_EQ(panel->PictureList->GetCount(), 4u);
    const std::vector<wxString> raws = PictureFolderFixture::FileNames(event + "NEF/");
    const std::vector<wxString> videos = PictureFolderFixture::FileNames(event + "MOV/");
    ASSERT_EQ(raws.size(), 2u);
    const size_t alone = raws[0].EndsWith("--DSC_0020.NEF") ? 0 : 1;
    EXPECT_TRUE(raws[alone].EndsWith("--DSC_0020.NEF")) << raws[alone];
    EXPECT_EQ(raws[1 - alone], "01--IMG_0001.NEF");
    EXPECT_EQ(ReadWholeFile(event + "NEF/" + raws[1 - alone]), "raw one");
    EXPECT_EQ(ReadWholeFile(event + "NEF/" + raws[alone]), "raw alone");
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_TRUE(videos[0].EndsWith("--MVI_0005.MOV")) << videos[0];
    EXPECT_EQ(ReadWholeFile(event + "MOV/" + videos[0]), video);
    // Their own numbers are no picture's.
    for (const wxString& entry : panel->ListEntries()) {
        EXPECT_NE(entry + ".NEF", raws[alone]);
        EXPECT_NE(entry + ".MOV", videos[0]);
    }

    panel->OpenPictureFolder(event);
    EXPECT_EQ(panel->PictureList->GetCount(), 4u);
    EXPECT_EQ(PictureFolderFixture::FileNames(event + "NEF/"), raws);
    EXPECT_EQ(PictureFolderFixture::FileNames(event + "MOV/"), videos);
    for (const wxString& text : messages.Texts())
        EXPECT_FALSE(text.Contains("set aside")) << text;
}

TEST_F(PanelNewPicturesTest, ACancelledDialogTakesNothingOver)
{
    const wxString shown = panel->CurrentFolder;
    panel->JpgEditor = "/usr/bin/editor";
    ShowFolder(AddPictures(3, 2, "  Beach"), 2);
    Select({1});
    ASSERT_TRUE(panel->MoveToFolderButton->IsEnabled());
    panel->NewPictures.Data->DestinationFolder = "/elsewhere/2010s/2013/2013 x/";
    WhenAcquiring([](AcquirePictures& dialog) { ClickButton(dialog.CancelButton()); });
    PressNewPictures();
    EXPECT_EQ(panel->CurrentFolder, shown);
    EXPECT_EQ(panel->NewPictures.Window, nullptr);
    EXPECT_FALSE(wxDirExists(folder.Master() + "2000s"));
    // The list was emptied for the transfer: nothing works on it any more.
    EXPECT_EQ(panel->PictureList->GetCount(), 0u);
    for (wxWindow* tool : std::initializer_list<wxWindow*>{
             panel->SelectAllButton, panel->RenameButton, panel->SlideShowButton,
             panel->Up1Button, panel->TargetButton, panel->Down1Button, panel->MoveToFolderButton,
             panel->CopyToFolderButton, panel->ExportButton, panel->InsertDateButton,
             panel->ExternalEditorButton, panel->PrepareEmailButton, panel->RotateClockwiseButton,
             panel->DeleteButton})
        EXPECT_FALSE(tool->IsEnabled()) << tool->GetId();
    for (wxWindow* tool : std::initializer_list<wxWindow*>{
             panel->NewPicturesButton, panel->FolderButton, panel->QuitButton})
        EXPECT_TRUE(tool->IsEnabled()) << tool->GetId();
}

// The e-mail count and "Send" are the new folder's, which has no e-mail copy yet.
TEST_F(PanelNewPicturesTest, TheNewFolderShowsNoEmailCountOfTheFolderBefore)
{
    folder.AddPicture("01  Beach.JPG", "2013:07:14 10:00:01");
    folder.AddFile(folder.EventFolder() + "Email/", "01  Beach.JPG", "2013:07:14 10:00:01",
                   folder.AddSubFolder("Email"), "copy");
    panel->OpenPictureFolder(folder.EventFolder());
    panel->UiState = ControlState::FolderOpened;
    panel->SetControlsState(panel->UiState);
    ASSERT_EQ(panel->EmailCountField->GetValue(), "1");
    ASSERT_TRUE(panel->SendEmailButton->IsEnabled());

    WhenAcquiring([](AcquirePictures& dialog) {
        dialog.StartDateQuestions();
        TypeText(dialog.CaptionField(), "Trip");
        dialog.StartTransfer();
    });
    PressNewPictures();
    EXPECT_EQ(panel->CurrentFolder, folder.Master() + "2000s/2008/2008 05 30 Trip/");
    EXPECT_EQ(panel->UiState, ControlState::FolderOpened);
    EXPECT_EQ(panel->EmailPictureCount, 0);
    EXPECT_TRUE(panel->EmailCountField->IsEmpty());
    EXPECT_FALSE(panel->EmailCountField->IsShown());
    EXPECT_FALSE(panel->SendEmailButton->IsEnabled());
    EXPECT_EQ(panel->YearButton->GetLabel(), "2008");
}

// Another program holds the database when "Copy pictures" is pressed: the question comes
// before any folder is made or any picture copied. Answered No, the master folder and its rows
// are as they were and the dialog stays, to be pressed again or cancelled; answered Yes once
// the other program let go, the card's pictures end in the new folder shown, each with the row
// a rebuild gives it.
TEST_F(PanelNewPicturesTest, AHeldDatabaseIsAskedAboutBeforeAnyFolderIsMade)
{
    wxSQLite3Database& db = panel->Master.Database();
    const wxString database = db.GetDatabaseFilename("main");
    // The master folder without the database's own files, which the other program writes.
    const auto pictures = [&] {
        auto tree = SnapshotTree(folder.Master());
        std::erase_if(tree, [&](const auto& entry) { return entry.first.StartsWith(PathLeaf(database)); });
        return tree;
    };
    const wxString event = folder.Master() + "2000s/2008/2008 05 30 Trip/";
    for (const bool tryAgain : {false, true}) {
        SCOPED_TRACE(tryAgain ? "answered Yes once the other program let go" : "answered No");
        const auto treeBefore = pictures();
        const std::vector<RecordedFile> rowsBefore = RecordedFiles(db, folder.Master());
        const long foldersBefore = db.ExecuteScalar("SELECT COUNT(*) FROM Folders");
        OtherWriter other(database);
        std::vector<wxString> texts;
        std::map<wxString, std::string> treeWhileAsked;
        const MessagePresenter outer = SetMessagePresenter([&](const wxString& text, const wxString&, long) {
            texts.push_back(text);
            if (!text.StartsWith("Another program holds"))
                return static_cast<int>(wxOK);
            treeWhileAsked = pictures();
            if (tryAgain)
                other.LetGo();
            return static_cast<int>(tryAgain ? wxYES : wxNO);
        });
        bool stayed = false;
        WhenAcquiring([&](AcquirePictures& dialog) {
            dialog.StartDateQuestions();
            TypeText(dialog.CaptionField(), "Trip");
            dialog.StartTransfer();
            stayed = dialog.IsModal();
            if (stayed) {
                EXPECT_TRUE(dialog.OkButton()->IsEnabled());
                EXPECT_TRUE(dialog.CancelButton()->IsEnabled());
                ClickButton(dialog.CancelButton());
            }
        });
        PressNewPictures();
        SetMessagePresenter(outer);
        other.LetGo();

        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], HeldDatabaseQuestion(database));
        EXPECT_EQ(treeWhileAsked, treeBefore);
        EXPECT_EQ(stayed, !tryAgain);
        if (!tryAgain) {
            EXPECT_EQ(texts.size(), 1u) << texts.back();
            EXPECT_EQ(pictures(), treeBefore);
            EXPECT_EQ(RecordedFiles(db, folder.Master()), rowsBefore);
            EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Folders"), foldersBefore);
            EXPECT_FALSE(wxFileName::Exists(TransferNotePath(database)));
            continue;
        }
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_TRUE(texts[1].StartsWith("4 'JPG' files copied to folder '" + event)) << texts[1];
        EXPECT_EQ(panel->CurrentFolder, event);
        EXPECT_EQ(panel->PictureList->GetCount(), 4u);
        EXPECT_EQ(PictureFolderFixture::FileNames(event).size(), 4u);
        EXPECT_TRUE(RowsUnlikeRebuild(db, folder.Master()).empty());
    }
}

TEST_F(PanelNewPicturesTest, SeveralPictureFoldersAreOfferedInOrder)
{
    MakeFolders(card.Root() + "DCIM/099EMPTY");
    MakeFolders(card.Root() + "DCIM/.hidden");
    // A link would lead the transfer to whatever folder it names: it is not offered.
    TempDir elsewhere;
    WriteTextFile(elsewhere / "private.JPG", "private");
    ASSERT_EQ(symlink(elsewhere.Path().fn_str(), (card.Root() + "DCIM/098LINK").fn_str()), 0);
    wxTEST_DIALOG(PressNewPictures(), Chooses(0));
    // The first entry, 099EMPTY, holds no file.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text.ToStdString(),
              ("No pictures in folder '" + card.Root() + "DCIM/099EMPTY'").ToStdString());
    EXPECT_EQ(messages.Messages()[0].caption, "");
}

TEST_F(PanelNewPicturesTest, WithoutACameraTheSourceIsAsked)
{
    TempDir noMedia;
    wxSetEnv("VARDELO_MEDIA_ROOTS", noMedia.Path());
    wxTEST_DIALOG(PressNewPictures(), EndsWith<PicturesSources>(wxID_CANCEL));
    EXPECT_TRUE(messages.Texts().empty());

    // A DCIM folder without picture folders.
    MakeFolders(noMedia / "DCIM");
    PressNewPictures();
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"No picture folders on support"}));
}

} // namespace
