#include "app/VardeloMain.h"

#include "base/AppData.h"
#include "mainpanel/ControlIds.h"
#include "mainpanel/Vardelo.h"
#include "platform/DisplayMetrics.h"
#include "resources/EmbeddedBitmaps.h"

wxIMPLEMENT_CLASS(VardeloMain, wxFrame);

wxBEGIN_EVENT_TABLE(VardeloMain, wxFrame)
    EVT_TIMER(ID_FRAME_TIMER, VardeloMain::OnFrameTimer)
wxEND_EVENT_TABLE()

VardeloMain::VardeloMain() = default;

VardeloMain::~VardeloMain()
{
    FrameTimer.Stop();
    // The panel's exit sequence writes into this frame (the running flag): it runs now, while
    // the frame is still whole, not from the base class after this object is gone.
    DestroyChildren();
}

wxString VardeloMain::TitleFor(const wxString& versionText)
{
    return wxString::Format("Vardelo  (Version %s)", versionText);
}

bool VardeloMain::Create(const wxString& title, const wxSize& size)
{
    wxFrame::Create(nullptr, ID_FRAME, title, wxDefaultPosition, size,
                    wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN, "frame");
    ApplyTitleAndIcon();
    Move(0, 0);
    SetSize(DisplayMetrics::Current().workArea.GetSize());
    ApplyTitleAndIcon();
    Centre(wxBOTH);

    Running = true;
    Dtx = std::make_unique<VardeloDTX>();
    Dtx->RunningFlag = &Running;

    Panel = new Vardelo(this, ID_PANEL, wxDefaultPosition, wxSize(1920, 1020));
    if (!Panel->DataFoldersCreated) {
        // The panel never became a window: it is no child of the frame.
        delete Panel;
        Panel = nullptr;
        Running = false;
        return false;
    }
    Panel->Dtx.RunningFlag = Dtx->RunningFlag;
    Panel->Raise();

    FrameTimer.SetOwner(this, ID_FRAME_TIMER);
    FrameTimer.Start(300);
    return true;
}

void VardeloMain::ApplyTitleAndIcon()
{
    SetTitle(TitleFor(AppData::VersionText));
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
    SetSize(DisplayMetrics::Current().workArea.GetSize());
    Centre(wxBOTH);
}

void VardeloMain::OnFrameTimer(wxTimerEvent&)
{
    if (!Running)
        Destroy();
}
