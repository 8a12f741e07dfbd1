// What the e-mail copies and the kept originals remember of the folders they write to, and the
// mail program's dialog.
#pragma once

#include "settings/EmailClient.h"

#include <cstdint>
#include <memory>

struct PhotoToolState {
    // The Folders index of the "Email" folder the last copy went to.
    int32_t EmailFolderIndex = 0;
    // The Folders index of the "Original" folder the last restore read.
    int32_t OriginalFolderIndex = 0;
    EmailClient* EmailClientDialog = nullptr;
    std::unique_ptr<EmailClientDTX> EmailClientData = std::make_unique<EmailClientDTX>();
};
