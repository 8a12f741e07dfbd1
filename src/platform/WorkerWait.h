// Waits for a joinable worker thread while the window stays painted (the user's input is held
// back until the worker ends).
#pragma once

class wxThread;

// Runs the thread (which must be created, not yet running) and waits for its end. Returns
// false when the thread could not be started (it is then not running).
bool RunAndWait(wxThread& thread);
