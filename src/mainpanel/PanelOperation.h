// Marks an operation of the main panel (a folder reading, a rename, the start-up, a switch of
// database...) as running for as long as it lives. Message boxes and progress shown inside an
// operation run nested event loops in which the panel's timers still fire and its viewers'
// reports arrive: a timer that opens a window or changes the panel looks at
// Vardelo::OperationRunning() and tries again on a later tick, and a viewer's report waits until
// the last mark ended, so nothing destroys or rearranges the panel under an operation still on
// the stack. Operations nest; the panel may go while one runs (the mark then simply ends with it).
#pragma once

#include "mainpanel/Vardelo.h"

#include <wx/weakref.h>

class PanelOperation {
public:
    explicit PanelOperation(Vardelo& panel);
    ~PanelOperation();
    PanelOperation(const PanelOperation&) = delete;
    PanelOperation& operator=(const PanelOperation&) = delete;

private:
    wxWeakRef<Vardelo> panel_;
};
