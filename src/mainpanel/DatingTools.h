// The picture-date and folder-rename dialogs while they are shown, and what they were last
// left with.
#pragma once

#include "maintenance/PictureDateDialog.h"
#include "maintenance/RenameFolder.h"

#include <memory>

struct DatingTools {
    PictureDateDialog* PictureDateWindow = nullptr;
    std::unique_ptr<PictureDateDialogDTX> PictureDateData;
    RenameFolder* RenameFolderWindow = nullptr;
    std::unique_ptr<RenameFolderDTX> RenameFolderData = std::make_unique<RenameFolderDTX>();
};
