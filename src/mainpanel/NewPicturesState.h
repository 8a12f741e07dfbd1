// The dialog that brings new pictures in while it is shown, what it was handed, and the
// sources of pictures it was last offered.
#pragma once

#include "acquire/AcquirePictures.h"
#include "acquire/PicturesSources.h"

#include <memory>

struct NewPicturesState {
    AcquirePictures* Window = nullptr;
    std::unique_ptr<AcquirePicturesDTX> Data = std::make_unique<AcquirePicturesDTX>();
    std::unique_ptr<PicturesSourcesDTX> SourcesData = std::make_unique<PicturesSourcesDTX>();
};
