// Application folders and a program folder of a test's own: XDG_DATA_HOME, XDG_DATA_DIRS and
// PATH point into temporary folders for as long as the scope lives.
#pragma once

#include "support/TempDir.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class XdgScope {
public:
    XdgScope();
    ~XdgScope();
    XdgScope(const XdgScope&) = delete;
    XdgScope& operator=(const XdgScope&) = delete;

    // A desktop entry in the "applications" folder of `dir` (home, first or second).
    static bool Entry(const TempDir& dir, const wxString& file, const std::string& body);
    // An executable file in the program folder; returns its path.
    wxString Program(const wxString& name, const std::string& script = "#!/bin/sh\n");

    TempDir home, first, second, bin;

private:
    std::vector<std::pair<wxString, std::optional<wxString>>> saved_;
};

// A desktop entry that handles mailto links.
std::string MailEntry(const std::string& name, const std::string& exec,
                      const std::string& extra = std::string());
