// A regular file opened for reading from start to end. Folders, devices and pipes are refused
// at once, so a reader never blocks on a name that is not a plain file.
#pragma once

#include <wx/string.h>

#include <cstddef>

class SequentialFile {
public:
    SequentialFile() = default;
    ~SequentialFile();
    SequentialFile(const SequentialFile&) = delete;
    SequentialFile& operator=(const SequentialFile&) = delete;

    // False when the name cannot be opened or is not a regular file.
    bool Open(const wxString& path);
    // The same for the file `name` of the open folder `folder` (a descriptor): a walk through
    // many files of one folder saves looking up the folder's path for each.
    bool OpenIn(int folder, const wxString& name);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads up to `size` bytes; fewer only at the end of the file or on a read error.
    size_t Read(void* buffer, size_t size);

private:
    int fd_ = -1;
};
