// The slide show's step to the next picture when that picture was decoded ahead, from the key
// press to the picture painted, beside one screen-fit decode of the same picture.
//   slideshow PATH...     pictures, or folders whose JPEGs are taken (needs a display)
// Prints: next_picture measured reference ratio (milliseconds, medians over the pictures).
#include "base/UserMessage.h"
#include "platform/Paths.h"
#include "viewing/PictureLoader.h"
#include "viewing/SlideShow.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Takes the values by copy, so sorting leaves the caller's order alone. An even count averages the
// two middle values: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
double Median(std::vector<double> values)
{
    // Without this an empty list would index before its start, as middle - 1 wraps round.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Lets the toolkit run until `done` holds; false after a minute.
bool RunUntil(const std::function<bool()>& done)
{
    const auto start = Clock::now();
    // The condition is tested before any events run, so one that already holds returns at once and
    // adds no sleep to a timed step.
    while (!done()) {
        if (Milliseconds(start) > 60000)
            return false;
        // These calls stand in for the main loop, which main never starts; without them queued
        // events and paints would not be handled.
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(1);
    }
    return true;
}

void AddPictures(const wxString& path, wxArrayString& pictures)
{
    if (wxFileName::DirExists(path)) {
        wxArrayString found;
        // wxDIR_DIRS makes the walk descend into subfolders. The sort below fixes the order, which
        // the file system does not promise.
        wxDir::GetAllFiles(path, &found, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
        found.Sort();
        for (const wxString& file : found) {
            if (HasExtensionNoCase(file, "JPG") || HasExtensionNoCase(file, "JPEG"))
                pictures.Add(file);
        }
    } else {
        // A path that is no folder is taken as it is, whatever its extension.
        pictures.Add(path);
    }
}

// What the show does for a picture it has not decoded ahead: one decode fitted to the screen.
void ScreenFitDecode(const wxString& path, wxSize view)
{
    PictureRequest request;
    request.Path = path;
    request.Box = view;
    LoadPicture(request);
}

class BenchApp : public wxApp {
public:
    // The base class's OnInit would parse the command line and reject the picture paths as
    // unexpected parameters.
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: slideshow PATH...\n");
        return 2;
    }
    // The instance must be set before wxEntryStart, which otherwise creates an application object
    // of its own.
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "slideshow: no display\n");
        return 2;
    }
    wxInitAllImageHandlers();
    wxLogNull quiet;
    // Messages go to standard error and are answered with OK, so no dialog waits for a user and
    // standard output keeps only the result line.
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return static_cast<int>(wxOK);
    });

    wxArrayString pictures;
    for (int i = 1; i < argc; ++i)
        AddPictures(wxString::FromUTF8(argv[i]), pictures);
    if (pictures.GetCount() < 2) {
        std::fprintf(stderr, "slideshow: at least two pictures are needed\n");
        return 2;
    }

    const wxSize screen = wxDisplay(0u).GetGeometry().GetSize();
    auto* show = new SlideShow(nullptr, wxString(), wxPoint(0, 0), screen);
    SlideShowDTX data;
    data.WindowSize = screen;
    data.Pictures = pictures;
    data.NoMatrix = true;
    data.RealFolder = true;
    data.Settings.SlideInterval = 3000;
    data.Settings.ShowDate = false;
    data.Settings.ShowFolder = false;
    data.StartIndex = 0;
    data.Mode = 1;
    data.Rows = 3;
    data.Settings.SuperposedCaptionFontSize = 20;
    data.MinCaptionSize = 14;
    show->Data.CopyFrom(data);
    // -1 is no picture's index, so the wait for picture 0 below cannot succeed before a paint is
    // reported.
    int painted = -1;
    show->PicturePainted = [&painted](int index) { painted = index; };
    show->Show();
    const auto ended = [show] { return show->IsClosed(); };

    std::vector<double> steps;
    std::vector<double> decodes;
    // RunUntil also returns true when the show has closed, hence the second test of ended().
    if (!RunUntil([&] { return painted == 0 || ended(); }) || ended()) {
        std::fprintf(stderr, "slideshow: the first picture was not shown\n");
        return 1;
    }
    const wxSize view = show->GetClientSize();
    // Each step goes from picture i to i + 1, so three pictures give two steps.
    for (size_t i = 0; i + 1 < pictures.GetCount(); ++i) {
        const int next = static_cast<int>(i) + 1;
        // The wait for the decode ahead stays outside the timed span, which starts just before the
        // key is handled.
        if (!RunUntil([&] { return show->IsDecoded(next) || ended(); }) || ended())
            break;
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.SetEventObject(show);
        key.m_keyCode = WXK_RIGHT;
        const auto start = Clock::now();
        // The key is handled within this call, and Update paints what it invalidated without
        // waiting for the event loop.
        show->ProcessWindowEvent(key);
        show->Update();
        if (!RunUntil([&] { return painted == next || ended(); }) || ended())
            break;
        steps.push_back(Milliseconds(start));

        // The reference decodes the picture just shown, fitted to the show's client area, so both
        // lists hold one time for each completed step.
        const auto decodeStart = Clock::now();
        ScreenFitDecode(pictures[next], view);
        decodes.push_back(Milliseconds(decodeStart));
    }
    // Destroy only schedules a top-level window for deletion; handling the pending events carries
    // it out.
    show->Destroy();
    wxTheApp->ProcessPendingEvents();
    if (steps.empty()) {
        std::fprintf(stderr, "slideshow: no step was measured\n");
        return 1;
    }
    const double measured = Median(steps);
    const double reference = Median(decodes);
    std::printf("next_picture %.3f %.3f %.3f\n", measured, reference,
                reference > 0 ? measured / reference : 0.0);
    wxEntryCleanup();
    return 0;
}
