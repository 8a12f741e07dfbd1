#include "platform/WorkerWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>

bool RunAndWait(wxThread& thread)
{
    if (thread.Run() != wxTHREAD_NO_ERROR)
        return false;
    const bool canYield = wxTheApp && wxThread::IsMain() && wxTheApp->IsMainLoopRunning() && wxTheApp->GetMainLoop();
    if (canYield) {
        while (thread.IsAlive()) {
            wxTheApp->GetMainLoop()->YieldFor(wxEVT_CATEGORY_UI);
            wxMilliSleep(1);
        }
    }
    thread.Wait();
    return true;
}
