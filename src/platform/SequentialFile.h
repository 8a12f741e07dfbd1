// A regular file opened for reading from start to end. Folders, devices and pipes are refused
// at once, so a reader never blocks on a name that is not a plain file.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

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
    // Opens without asking what the name is, for readers that take only a file's first block
    // and would spend as long on the status call as on the read: a folder then fails at its
    // first read, and a pipe or device still never blocks the open or a read, nor becomes the
    // process's terminal.
    bool OpenUncheckedIn(int folder, const wxString& name);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The open file's length; false when it cannot be told.
    bool Size(int64_t& size) const;

    // Reads up to `size` bytes; fewer only at the end of the file or on a read error.
    size_t Read(void* buffer, size_t size);
    // One read of up to `size` bytes: fewer when the file holds fewer; 0 at the end of the
    // file or on an error (see Error).
    size_t ReadSome(void* buffer, size_t size);
    // The errno value of the last read that failed, 0 when none did.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};
