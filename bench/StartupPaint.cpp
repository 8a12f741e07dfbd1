// Time from the start of the process to the first paint of the main panel, with a fresh data
// folder. Run under a display: xvfb-run -a build/.../bench/StartupPaint
#include "app/Vardelo5App.h"
#include "app/VardeloMain.h"
#include "mainpanel/Vardelo.h"
#include "platform/SingleInstance.h"
#include "support/TempDir.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Seconds the process has been running, from the kernel's record of its start.
double ProcessAgeSeconds()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field; // field 22 is the start time in clock ticks after boot
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream uptime("/proc/uptime");
    double now = 0;
    uptime >> now;
    return now - started;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        wxSetEnv("VARDELO_DATA_DIR", data_.Path());
        sinceInit_.Start();
        if (!StartProgram(instance_))
            return false;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<VardeloMain*>(top))
                frame->Panel->Bind(wxEVT_PAINT, [this, frame](wxPaintEvent& event) {
                    event.Skip();
                    if (painted_)
                        return;
                    painted_ = true;
                    std::printf("first paint of the main panel: %.0f ms after the process "
                                "started (%ld ms after the application's start-up hook)\n",
                                ProcessAgeSeconds() * 1000, sinceInit_.Time());
                    CallAfter([frame] { frame->Close(); });
                });
        return true;
    }

private:
    TempDir data_;
    std::unique_ptr<SingleInstance> instance_;
    wxStopWatch sinceInit_;
    bool painted_ = false;
};

} // namespace

wxIMPLEMENT_APP(BenchApp);
