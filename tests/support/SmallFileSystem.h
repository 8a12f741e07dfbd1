// A small file system of its own (a tmpfs with a size) mounted on a temporary folder, to run
// a change on a disk that fills up. Mounting needs the right to mount (CI runs as root).
#pragma once

#include "support/TempDir.h"

#include <wx/string.h>

#include <cstddef>

class SmallFileSystem {
public:
    explicit SmallFileSystem(size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // False when it could not be mounted; nothing else then works.
    bool Mounted() const { return mounted_; }
    // The mount point, ending with a separator.
    const wxString& Path() const { return dir_.Path(); }
    // Fills every free byte with files of one block each, then frees `blocks` of them.
    void FillLeaving(int blocks);

private:
    TempDir dir_;
    bool mounted_ = false;
};
