// What the slide show reported since it started: the panel reads its folder again after it.
#pragma once

struct SlideShowChanges {
    bool Ended = false;
    bool Deleted = false;
    bool Moved = false;
};
