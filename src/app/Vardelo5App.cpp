/*
 * Starts the program in a fixed order: image handlers, frame extents, the one-copy claim, then the
 * main window. OnInit passes its member instance_ down, so a successful claim lasts as long as the
 * application object. A false result travels back up to OnInit, and wxWidgets then ends without
 * entering the event loop.
 */
#include "app/Vardelo5App.h"
#include "app/VardeloMain.h"

#include "base/UserMessage.h"
#include "platform/FrameExtents.h"
#include "platform/SingleInstance.h"

#include <wx/image.h>

wxIMPLEMENT_CLASS(Vardelo5App, wxApp);

void RegisterImageHandlers()
{
    // Each format is looked up first, so a repeated call adds no second handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
}

bool ClaimSingleInstance(std::unique_ptr<SingleInstance>& instance)
{
    instance = std::make_unique<SingleInstance>();
    if (!instance->IsAnotherRunning())
        return true;
    instance.reset();
    ShowMessage("Only one copy of Vardelo can exist in the system");
    return false;
}

VardeloMain* CreateMainWindow()
{
    auto* frame = new VardeloMain;
    if (!frame->Create(Translate("VardeloMain"), wxSize(400, 300))) {
        // No one else holds the failed frame, so it is destroyed here.
        frame->Destroy();
        return nullptr;
    }
    frame->Show();
    return frame;
}

bool StartProgram(std::unique_ptr<SingleInstance>& instance)
{
    RegisterImageHandlers();
    KeepFrameExtentsOfHiddenWindows();
    if (!ClaimSingleInstance(instance))
        return false;
    return CreateMainWindow() != nullptr;
}

Vardelo5App::Vardelo5App() = default;
// Defined here because the header merely forward-declares SingleInstance, and unique_ptr needs the
// complete type to delete it.
Vardelo5App::~Vardelo5App() = default;

bool Vardelo5App::OnInit()
{
    return StartProgram(instance_);
}

int Vardelo5App::OnExit()
{
    return wxApp::OnExit();
}
