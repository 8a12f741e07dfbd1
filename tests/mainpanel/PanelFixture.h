// A main panel in a frame of its own, with a data folder of its own. The start-up timer is
// stopped so that a test decides what runs.
#pragma once

#include "mainpanel/Vardelo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>

// Points VARDELO_DATA_DIR at a fresh folder for as long as it lives.
class DataDirScope {
public:
    DataDirScope()
    {
        hadOld_ = wxGetEnv("VARDELO_DATA_DIR", &old_);
        wxSetEnv("VARDELO_DATA_DIR", dir_.Path());
    }
    ~DataDirScope()
    {
        if (hadOld_)
            wxSetEnv("VARDELO_DATA_DIR", old_);
        else
            wxUnsetEnv("VARDELO_DATA_DIR");
    }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    wxString old_;
    bool hadOld_ = false;
};

template <class Panel = Vardelo>
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "panel test", wxPoint(0, 0), wxSize(1900, 1050));
        panel_ = new Panel(frame_);
        ASSERT_TRUE(panel_->DataFoldersCreated);
        panel_->StartupTimer.Stop();
        // The start-up would take the splash away: it would be on top of the panel.
        if (panel_->SplashScreen)
            panel_->SplashScreen->Destroy();
        frame_->Show();
    }
    void TearDown() override
    {
        delete frame_;
    }

    DataDirScope data_;
    wxFrame* frame_ = nullptr;
    Panel* panel_ = nullptr;
};
