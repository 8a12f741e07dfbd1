// What the thumbnail matrix and the enlarged view handed back when they last reported.
#pragma once

#include "viewing/EnlargedPicture.h"
#include "viewing/PictureMatrix.h"

#include <wx/string.h>

#include <memory>

struct ViewersState {
    bool MatrixDeleted = false;
    bool MatrixMoved = false;
    // The real folder the thumbnail matrix shows; empty for search results.
    wxString MatrixFolderPath;
    std::unique_ptr<PictureMatrixDTX> MatrixData;
    std::unique_ptr<EnlargedPictureDTX> EnlargedData = std::make_unique<EnlargedPictureDTX>();
};
