// The files left by interrupted writes that a window has named to the user. Each is named once
// while the window lives: every later read of its folder would say the same again. The window
// that reads folders owns it and hands it to the reads.
#pragma once

#include <wx/string.h>

#include <set>
#include <vector>

class NamedLeftovers {
public:
    // Those of `paths` not named before, in their order; from now on they count as named.
    std::vector<wxString> NotNamedYet(const std::vector<wxString>& paths);

private:
    std::set<wxString> named_;
};
