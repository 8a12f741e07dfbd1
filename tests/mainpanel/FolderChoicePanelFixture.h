// A main panel over a real master folder whose folder selector answers as the test says, for
// the tests of folder selection, searches and file operations.
#pragma once

#include "base/FolderRecords.h"
#include "base/PictureDatabase.h"
#include "mainpanel/Vardelo.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/splash.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <vector>

// Stands in for the folder selector with an answer set by the test, and builds around it a panel
// whose folder, file type, prefix and language are already set. The data folder variable is
// redirected before the panel exists, and the panel's state is then written straight into its
// members. A test sets Answer and AnswerYear, starts an action on the panel, and reads in Titles
// and Asked what the panel requested. AddEventFolder, ShowEntries and Select prepare further
// folders and the list before that.
class FolderChoicePanel : public Vardelo {
public:
    explicit FolderChoicePanel(wxWindow* parent) : Vardelo(parent) {}

    // Chooses `Answer` (a folder path) and its year, or cancels when it is empty.
    int RunFolderSelector(const wxString& title) override
    {
        Titles.push_back(title);
        // Copied before the answer is written, so Asked shows what the panel passed in and not the
        // choice made here.
        Asked.push_back(*FolderSelectorData);
        if (Answer.empty())
            return wxID_CANCEL;
        FolderSelectorData->ChosenPath = Answer;
        FolderSelectorData->ChosenYear = AnswerYear;
        return wxID_OK;
    }

    wxString Answer;
    wxString AnswerYear;
    std::vector<wxString> Titles;
    std::vector<FolderSelectorDTX> Asked;
};

class FolderChoicePanelTest : public ::testing::Test {
protected:
    FolderChoicePanelTest()
    {
        // False when the variable was not set at all; the destructor then removes it instead of
        // leaving an empty value behind.
        hadDataDir_ = wxGetEnv("VARDELO_DATA_DIR", &oldDataDir_);
        wxSetEnv("VARDELO_DATA_DIR", dataFolder.Path());
        frame = new wxFrame(nullptr, wxID_ANY, "Vardelo test", wxPoint(0, 0), wxSize(1600, 1000));
        panel = new FolderChoicePanel(frame);
        // Stopped before ProcessPending below can deliver a timer event, which would run start-up
        // steps over the state set here.
        panel->StartupTimer.Stop();
        if (panel->SplashScreen) {
            panel->SplashScreen->Destroy();
            panel->SplashScreen = nullptr;
        }
        frame->Show();
        panel->Master.Open(DatabasePathOf(folder.Master()));
        panel->Master.SetLocal(folder.Master());
        panel->BaseMasterFolder = folder.Master();
        panel->Master.SetCurrent(folder.Master());
        panel->CurrentFolder = folder.EventFolder();
        // ChangeValue sends no text event, so the panel's handlers do not run while its state is
        // half set.
        panel->FolderField->ChangeValue(folder.EventFolderName());
        panel->ShownFileType = "JPG";
        panel->CurrentExtension = ".JPG";
        panel->CurrentFolderIndex = folder.FolderIndex();
        panel->CurrentFolderIndexText = wxString::Format("%d", folder.FolderIndex());
        panel->PrefixHint = "Prefix";
        panel->PrefixField->ChangeValue("Prefix");
        panel->LanguageCode = "en";
        panel->LanguageNumber = wxLANGUAGE_ENGLISH;
        panel->LargePictureSize = wxSize(200, 150);
        ProcessPending();
    }
    ~FolderChoicePanelTest() override
    {
        panel->Master.Close();
        // The panel is a child of the frame and is deleted with it, so its database is closed
        // first.
        delete frame;
        wxTranslations::Set(nullptr);
        if (hadDataDir_)
            wxSetEnv("VARDELO_DATA_DIR", oldDataDir_);
        else
            wxUnsetEnv("VARDELO_DATA_DIR");
    }

    // An event folder of the master folder, made and recorded; its path ends with "/".
    wxString AddEventFolder(const wxString& name)
    {
        // "2015-05-01 Trip" gives "2010s/2015/2015-05-01 Trip/" under the master folder, so the
        // name must begin with a four-digit year.
        const wxString path = folder.Master() + name.Left(3) + "0s/" + name.Left(4) + "/" + name + "/";
        MakeFolders(path);
        folder.Db().Begin();
        InsertFolderRecord(folder.Db(), folder.Master(), path);
        folder.Db().Commit();
        return path;
    }
    int IndexOf(const wxString& path) { return GetFolderIndex(folder.Db(), path); }
    // Shows entries in the picture list as the folder reading would.
    void ShowEntries(const std::vector<wxString>& entries)
    {
        panel->PictureList->Clear();
        for (const wxString& e : entries)
            panel->PictureList->Append(e);
        panel->PictureList->Enable();
        // The panel keeps this count apart from the list box, so both are set together.
        panel->EntryCount = static_cast<int>(entries.size());
    }
    void Select(const std::vector<int>& indices)
    {
        panel->PictureList->SetSelection(wxNOT_FOUND);
        for (int i : indices)
            ClickListEntry(panel->PictureList, i, true);
    }

    // Members are destroyed after the destructor's body, so the temporary folder is still there
    // while the panel shuts down.
    TempDir dataFolder;
    wxString oldDataDir_;
    bool hadDataDir_ = false;
    PictureFolderFixture folder;
    MessageRecorder messages;
    wxFrame* frame = nullptr;
    FolderChoicePanel* panel = nullptr;
};
