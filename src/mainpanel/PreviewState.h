// The first and last picture views' previews, decoded off the GUI thread: view 0 the first,
// 1 the last; a newer request for a view makes an older one stale.
#pragma once

#include "viewing/PictureLoader.h"

#include <wx/image.h>

#include <cstdint>
#include <memory>

struct PreviewState {
    std::unique_ptr<PictureLoader> Loader;
    RequestGeneration Generations[2];
    // Asked for and not shown yet.
    int32_t Requests = 0;
    wxImage FirstImage;
};
