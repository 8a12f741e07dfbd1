// What the folder and year selection keeps: the year chooser's data and the folders a search
// found while they are listed.
#pragma once

#include "search/YearSelector.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>

struct FolderSearchState {
    // The year button's label before it showed the search.
    wxString SavedYearLabel;
    // The found folders' names as the list shows them.
    wxArrayString Names;
    int32_t Choice = -1;
    int32_t LastChoice = -1;
    // The display the folder search was left with: 1 full screen, 2 thumbnails.
    int32_t Display = 2;
    std::unique_ptr<YearSelectorDTX> YearData = std::make_unique<YearSelectorDTX>();
    // The window listing the folders a search found, while it is open.
    wxWeakRef<wxWindow> ListWindow;
};
