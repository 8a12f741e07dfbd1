// A key pressed over the slide show: the toolkit hands every key to the show's char hook first.
#pragma once

#include "viewing/SlideShow.h"

#include <wx/event.h>

inline void PressShowKey(SlideShow& show, int key)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.SetEventObject(&show);
    event.m_keyCode = key;
    show.ProcessWindowEvent(event);
}
