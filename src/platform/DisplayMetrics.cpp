#include "platform/DisplayMetrics.h"

#include <wx/display.h>

#include <cmath>

DisplayMetrics DisplayMetrics::Current()
{
    DisplayMetrics m;
    wxDisplay display(0u);
    const wxRect geometry = display.GetGeometry();
    m.workArea = display.GetClientArea();
    m.contentScale = display.GetScaleFactor();
    if (m.contentScale <= 0)
        m.contentScale = 1.0;
    // GTK gives the monitor in its own logical pixels, each one scale factor of physical ones.
    m.screenWidth = static_cast<int>(std::lround(geometry.GetWidth() * m.contentScale));
    m.screenHeight = static_cast<int>(std::lround(geometry.GetHeight() * m.contentScale));
    return m;
}
