// A main panel in a frame of its own, with its own data folder and an open master folder
// database; the start-up timer is stopped so that the test decides what runs.
#pragma once

#include "MasterFolderFixture.h"
#include "mainpanel/Vardelo.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/splash.h>
#include <wx/translation.h>
#include <wx/utils.h>

class FolderPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hadDataDir_ = wxGetEnv("VARDELO_DATA_DIR", &oldDataDir_);
        wxSetEnv("VARDELO_DATA_DIR", dataDir_.Path());
        frame_ = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(0, 0), wxSize(1900, 1050));
        panel_ = new Vardelo(frame_);
        ASSERT_TRUE(panel_->DataFoldersCreated);
        panel_->StartupTimer.Stop();
        if (panel_->SplashScreen) {
            panel_->SplashScreen->Destroy();
            panel_->SplashScreen = nullptr;
        }
        frame_->Show();
        panel_->Master.Open(DatabasePathOf(master_.Master()));
        bool moved = false;
        CheckDatabaseTables(panel_->Master.Database(), moved);
        panel_->Master.SetCurrent(master_.Master());
        panel_->ShownFileType = panel_->MainFileType;
    }
    void TearDown() override
    {
        panel_->Master.Close();
        delete frame_;
        // A panel's locale hands the translations back to the locale made before it; when
        // earlier tests destroyed their panels out of order, that one is gone already.
        wxTranslations::Set(nullptr);
        if (hadDataDir_)
            wxSetEnv("VARDELO_DATA_DIR", oldDataDir_);
        else
            wxUnsetEnv("VARDELO_DATA_DIR");
    }

    TempDir dataDir_;
    wxString oldDataDir_;
    bool hadDataDir_ = false;
    // Its own connection reads what the panel wrote.
    MasterFolderFixture master_;
    wxFrame* frame_ = nullptr;
    Vardelo* panel_ = nullptr;
};
