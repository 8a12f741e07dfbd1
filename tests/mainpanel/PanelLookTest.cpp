// How the panel looks on the display it runs on: every control at least as large as the
// toolkit needs to draw it, group labels off the edge, and no complaint of the toolkit.
#include "mainpanel/PanelFixture.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/imagpng.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// What the process writes to its standard error while this lives: the toolkit's warnings go
// there.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = dup(2);
        const int fd = open(path_.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture() { Restore(); }
    // The text written so far; standard error is given back.
    std::string Text()
    {
        Restore();
        return ReadWholeFile(path_);
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    TempDir dir_;
    wxString path_ = dir_ / "stderr.txt";
    int saved_ = -1;
};

void SettleWindows()
{
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

void ForEachControl(wxWindow* window, const std::function<void(wxWindow*)>& visit)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        visit(child);
        ForEachControl(child, visit);
    }
}

class PanelLook : public PanelFixture<> {
protected:
    void LayOut()
    {
        panel_->AdjustLayout();
        panel_->BuildCollectionRow();
        frame_->SetClientSize(panel_->GetBestSize());
        panel_->Layout();
        SettleWindows();
    }
};

} // namespace

// Buttons (image buttons too) and labels get their whole best size.
TEST_F(PanelLook, EveryShownButtonAndLabelGetsAtLeastItsBestSize)
{
    LayOut();
    int looked = 0;
    ForEachControl(panel_, [&looked](wxWindow* control) {
        if (!control->IsShown() ||
            !(dynamic_cast<wxButton*>(control) || dynamic_cast<wxStaticText*>(control)))
            return;
        ++looked;
        const wxSize size = control->GetSize();
        const wxSize best = control->GetBestSize();
        const wxString name = wxString(control->GetClassInfo()->GetClassName()) + " " +
                              wxString::Format("%d", control->GetId());
        EXPECT_GE(size.GetWidth(), best.GetWidth()) << name;
        EXPECT_GE(size.GetHeight(), best.GetHeight()) << name;
    });
    EXPECT_GT(looked, 30);
}

// A whole panel made, laid out for the display and shown, as the program starts.
TEST(PanelStart, TheToolkitHasNothingToComplainAbout)
{
    DataDirScope data;
    StderrCapture capture;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Vardelo", wxPoint(0, 0), wxSize(1920, 1040));
    auto* panel = new Vardelo(frame);
    panel->StartupTimer.Stop();
    if (panel->SplashScreen)
        panel->SplashScreen->Destroy();
    frame->Show();
    panel->AdjustLayout();
    panel->BuildCollectionRow();
    panel->Layout();
    SettleWindows();
    delete frame;
    wxTranslations::Set(nullptr);
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Gtk-CRITICAL"), std::string::npos) << text;
    EXPECT_EQ(text.find("Gtk-WARNING"), std::string::npos) << text;
}

TEST_F(PanelLook, GroupLabelsStayInsideThePanel)
{
    LayOut();
    // A picture of the laid-out panel for a developer to look at, when asked for.
    wxString shotPath;
    if (wxGetEnv("VARDELO_LOOK_SHOT", &shotPath)) {
        const wxRect rect(frame_->GetScreenPosition(), frame_->GetSize());
        wxBitmap shot(rect.GetWidth(), rect.GetHeight());
        {
            wxScreenDC screen;
            wxMemoryDC memory(shot);
            memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
        }
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        shot.ConvertToImage().SaveFile(shotPath, wxBITMAP_TYPE_PNG);
    }
    for (wxWindow* box : {static_cast<wxWindow*>(panel_->RenameBox),
                          static_cast<wxWindow*>(panel_->CollectionBox)})
        EXPECT_GE(box->GetPosition().x, 3) << box->GetLabel();
}
