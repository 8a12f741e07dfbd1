// Where the search of the list's entries stopped, so that the next search goes on from there.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct ListSearch {
    wxString LastText;
    int32_t Index = 0;
};
