// What the moves within a folder keep between their handlers: the move being shown before it
// is accepted or cancelled, the renumbering it stored, and the targeted move's dialog.
#pragma once

#include "viewing/SelectTarget.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

struct PendingMove {
    int32_t Direction = 0;
    int32_t Target = 0;
    // The run of pictures the accepted move renumbers.
    int32_t StoredFirstIndex = 0;
    int32_t StoredFirstNumber = 0;
    int32_t StoredCount = 0;
    // The list when the pending move began, and the name each entry now bore then.
    std::vector<wxString> StartEntries;
    std::vector<wxString> FormerNames;
    // The targeted move's dialog while it is shown, and what it was last left with.
    SelectTarget* TargetDialog = nullptr;
    std::unique_ptr<SelectTargetDTX> TargetData = std::make_unique<SelectTargetDTX>();
};
