// The new-version check: its request, polled by the new-version timer, and its message.
#include "mainpanel/Vardelo.h"

void Vardelo::ShowNewVersionMessage(wxTimerEvent&)
{}
