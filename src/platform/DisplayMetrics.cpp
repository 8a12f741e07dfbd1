#include "platform/DisplayMetrics.h"

#include <wx/display.h>

DisplayMetrics DisplayMetrics::Current()
{
    DisplayMetrics m;
    wxDisplay display(0u);
    const wxRect geometry = display.GetGeometry();
    m.screenWidth = geometry.GetWidth();
    m.screenHeight = geometry.GetHeight();
    m.workArea = display.GetClientArea();
    m.contentScale = display.GetScaleFactor();
    if (m.contentScale <= 0)
        m.contentScale = 1.0;
    return m;
}
