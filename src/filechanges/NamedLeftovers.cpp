/*
 * Passes on just the paths missing from a set that outlives each call.
 */
#include "filechanges/NamedLeftovers.h"

std::vector<wxString> NamedLeftovers::NotNamedYet(const std::vector<wxString>& paths)
{
    std::vector<wxString> fresh;
    for (const wxString& path : paths)
        if (named_.insert(path).second)
            fresh.push_back(path);
    return fresh;
}
