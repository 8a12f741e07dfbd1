/*
 * Makes a uniquely named folder under TMPDIR, or under /tmp when that is unset or empty, and
 * removes it with its contents on destruction; the free functions write, read and list files for
 * tests.
 */
#include "support/TempDir.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/vardelo-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs a buffer it may change.
    char* made = mkdtemp(templ.data());
    path_ = wxString::FromUTF8(made ? made : "/tmp") + "/";
}

TempDir::~TempDir()
{
    // remove_all does not follow symbolic links, so link loops in test trees are safe.
    std::error_code ignored;
    // A path of five characters is "/tmp/", the fallback when mkdtemp fails, which must not be
    // wiped.
    if (path_.length() > 5)
        std::filesystem::remove_all(std::filesystem::path(path_.ToStdString(wxConvUTF8)), ignored);
}

bool WriteTextFile(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A file that cannot be opened reads as an empty string.
std::string ReadWholeFile(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parents too, and a folder already there counts as success.
bool MakeFolders(const wxString& path)
{
    return wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL);
}

std::vector<wxString> SortedFolderEntries(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    if (dir.IsOpened())
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}
