// A main panel whose start-up and exit a test runs: a data folder and a master folder of its
// own, messages recorded, modal dialogs answered through the toolkit's test hooks.
#pragma once

#include "mainpanel/PanelFixture.h"

#include "base/PictureDatabase.h"
#include "base/SettingsFile.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/testing.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

// Answers the master-folder dialog: a folder and OK, or Cancel when the folder is empty.
class AnswerMasterFolder : public wxExpectModalBase<MasterFolderInit, AnswerMasterFolder> {
public:
    explicit AnswerMasterFolder(const wxString& folder, int delayMs = 0)
        : folder_(folder), delayMs_(delayMs)
    {
    }

protected:
    int OnInvoked(MasterFolderInit* dialog) const override
    {
        if (delayMs_ > 0)
            wxMilliSleep(delayMs_);
        dialog->Data.MasterFolder = folder_;
        return folder_.empty() ? wxID_CANCEL : wxID_OK;
    }

private:
    wxString folder_;
    int delayMs_;
};

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A dialog the test did not expect fails the test instead of waiting for a user.
        previousAssert_ = wxSetAssertHandler([](const wxString& file, int line, const wxString&,
                                                const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str(), line) << cond << " " << msg;
        });
        // The toolkit's own log goes to the test's output, never into a message box later.
        previousLog_ = wxLog::SetActiveTarget(new wxLogStderr);
    }
    void TearDown() override
    {
        DeleteFrame();
        wxSetAssertHandler(previousAssert_);
        delete wxLog::SetActiveTarget(previousLog_);
    }
    void DeleteFrame()
    {
        if (frame_)
            delete frame_;
        frame_ = nullptr;
        ForgetTranslations();
    }
    // A panel's locale hands the translations back to the locale made before it; when earlier
    // tests destroyed their panels out of order, that one is gone already.
    static void ForgetTranslations() { wxTranslations::Set(nullptr); }

    // A new panel in a new frame, as the program builds it before its start-up timer fires.
    Vardelo* MakePanel()
    {
        DeleteFrame();
        frame_ = new wxFrame(nullptr, wxID_ANY, "start-up test", wxPoint(0, 0), wxSize(1900, 1040));
        panel_ = new Vardelo(frame_);
        EXPECT_TRUE(panel_->DataFoldersCreated);
        panel_->StartupTimer.Stop();
        running_ = true;
        panel_->Dtx.RunningFlag = &running_;
        frame_->Show();
        return panel_;
    }
    void RunStartup()
    {
        wxTimerEvent tick(panel_->StartupTimer);
        panel_->OnStartupTimer(tick);
    }
    // The exit sequence, as "Quit" runs it.
    void ClosePanel()
    {
        panel_->Destroy();
        panel_ = nullptr;
        ForgetTranslations();
    }

    wxString Data(const wxString& name = wxString()) const { return data_.Dir().Path() + name; }
    wxString Master(const wxString& name = wxString()) const { return master_.Path() + name; }

    // Settings that name the test's master folder.
    AppData Settings() const
    {
        AppData settings;
        settings.BaseMasterFolder = Master();
        return settings;
    }
    void WriteSettings(const AppData& settings) const
    {
        ASSERT_TRUE(WriteAppDataFile(Data("Vardelo5.ini"), settings));
    }
    AppData ReadSettings() const
    {
        AppData settings;
        AppDataDerived derived;
        EXPECT_TRUE(ReadAppData(Data("Vardelo5.ini"), settings, derived));
        return settings;
    }

    // An event folder of the master folder with one picture in it.
    wxString EventFolder(const wxString& name, const wxString& master = wxString()) const
    {
        const wxString base = master.empty() ? Master() : master;
        const wxString path = base + name.Left(3) + "0s/" + name.Left(4) + "/" + name + "/";
        MakeFolders(path);
        WriteTextFile(path + "01  Beach.JPG", "picture");
        return path;
    }

    static std::vector<std::string> Column(const wxString& databasePath, const wxString& sql)
    {
        wxSQLite3Database db;
        OpenPictureDatabase(db, databasePath);
        std::vector<std::string> values;
        wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
        while (rows.NextRow())
            values.push_back(rows.IsNull(0) ? "NULL" : rows.GetAsString(0).ToStdString(wxConvUTF8));
        return values;
    }

    // The database an earlier version left in a master folder: a row for every file of the
    // event folders given, and no record of the exchange of caption parts, which that version
    // did not know.
    static void EarlierVersionDatabase(const wxString& master, const std::vector<wxString>& folders)
    {
        wxSQLite3Database db;
        OpenPictureDatabase(db, DatabasePathOf(master));
        bool moved = false;
        ASSERT_TRUE(CheckDatabaseTables(db, moved));
        db.ExecuteUpdate("DROP TABLE MovePostfixes");
        for (size_t i = 0; i < folders.size(); ++i) {
            const wxString year = folders[i].Mid(master.length() + 6, 4);
            wxSQLite3Statement folder = db.PrepareStatement(
                "INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES (?, ?, ?)");
            folder.Bind(1, static_cast<int>(i + 1));
            folder.Bind(2, year);
            folder.Bind(3, folders[i]);
            folder.ExecuteUpdate();
            wxArrayString names;
            wxDir::GetAllFiles(folders[i], &names, wxEmptyString, wxDIR_FILES);
            for (const wxString& path : names) {
                wxSQLite3Statement file = db.PrepareStatement(
                    "INSERT INTO Files (FolderIndex, FileYear, FileName, FileType, PictureDate) "
                    "VALUES (?, ?, ?, 'JPG', ?)");
                file.Bind(1, static_cast<int>(i + 1));
                file.Bind(2, year);
                file.Bind(3, wxFileName(path).GetFullName());
                file.Bind(4, year);
                file.ExecuteUpdate();
            }
        }
    }

    // The messages shown besides the closing messages of rebuilds.
    std::vector<wxString> ToldBesidesRebuilds() const
    {
        std::vector<wxString> told;
        for (const wxString& text : messages_.Texts())
            if (!text.StartsWith("Elapsed time:"))
                told.push_back(text);
        return told;
    }

    bool Shown(const wxString& text) const
    {
        const std::vector<wxString> texts = messages_.Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool ShownStartingWith(const wxString& start) const
    {
        const std::vector<wxString> texts = messages_.Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const wxString& t) { return t.StartsWith(start); });
    }

    DataDirScope data_;
    TempDir master_;
    MessageRecorder messages_;
    wxFrame* frame_ = nullptr;
    Vardelo* panel_ = nullptr;
    bool running_ = false;
    wxAssertHandler_t previousAssert_ = nullptr;
    wxLog* previousLog_ = nullptr;
};
