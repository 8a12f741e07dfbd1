// A dialog of one of the panel's tools while it is shown, with the data it is handed and hands
// back; a test reaches the dialog through it while it waits for the user.
#pragma once

#include <memory>

template <class Dialog, class DialogData>
struct DialogSlot {
    Dialog* Window = nullptr;
    std::unique_ptr<DialogData> Data;
};
