#include "platform/WorkerWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>

bool RunAndWait(wxThread& thread)
{
    if (thread.Run() != wxTHREAD_NO_ERROR)
        return false;
    // A console program's application object is no wxApp: ask its console base.
    wxAppConsole* app = wxAppConsole::GetInstance();
    const bool canYield = app && wxThread::IsMain() && app->IsMainLoopRunning() && app->GetMainLoop();
    if (canYield) {
        while (thread.IsAlive()) {
            app->GetMainLoop()->YieldFor(wxEVT_CATEGORY_UI);
            wxMilliSleep(1);
        }
    }
    thread.Wait();
    return true;
}
