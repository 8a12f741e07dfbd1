// What the process writes to its standard error while a capture lives: the toolkit's warnings
// and critical messages go there.
#pragma once

#include "support/TempDir.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = dup(2);
        const int fd = open(path_.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The text written so far; standard error is given back.
    std::string Text()
    {
        Restore();
        return ReadWholeFile(path_);
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    TempDir dir_;
    wxString path_ = dir_ / "stderr.txt";
    int saved_ = -1;
};
