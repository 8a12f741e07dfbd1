// A lock held on a file for as long as a program works in the folder it stands in: an open
// lock (flock) that the kernel drops when the program ends, however it ends. Two programs
// never hold the same lock; a program asks whether another holds it before it touches what
// the other may be changing.
#pragma once

#include <wx/string.h>

#include <utility>

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result {
        Taken,          // held now (also when this lock held it already)
        HeldElsewhere,  // another program holds it
        Failed,         // the lock file cannot be made or locked (errno in `error`)
    };
    // Takes the lock of the file `path` (made when missing), dropping the one held before
    // only when the new one is taken. A held lock whose file was removed or replaced since
    // is taken again on the file there now.
    Result Take(const wxString& path, int* error = nullptr);
    void Release();
    const wxString& Path() const { return path_; }

    // True when another program holds the lock of `path` now; false when nobody or this
    // program does, or when there is no lock file.
    static bool HeldElsewhere(const wxString& path);

private:
    wxString path_;
    int fd_ = -1;
    std::pair<unsigned long long, unsigned long long> id_; // device and inode of the file
};
