// The display's sizes as one value, so that layout code can be computed and tested for any
// screen.
#pragma once

#include <wx/gdicmn.h>

struct DisplayMetrics {
    int screenWidth = 1920;  // full screen, physical pixels
    int screenHeight = 1080;
    wxRect workArea{0, 0, 1920, 1080}; // primary display without panels
    double contentScale = 1.0;          // physical pixels per device-independent pixel

    // The primary display now.
    static DisplayMetrics Current();
};
