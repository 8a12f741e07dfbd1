// Starting outside programs from an argument vector: no shell ever sees a file name.
#pragma once

#include <wx/string.h>

#include <vector>

// Starts arguments[0] (an absolute path or a name looked for in $PATH) with the rest as its
// arguments. With `wait` it returns once the program ended, the program's windows disabled
// meanwhile. False when there is nothing to start or the program could not be started.
bool StartProgram(const std::vector<wxString>& arguments, bool wait);
