// The worker that puts a save's new file in place of its picture.
#pragma once

#include <wx/thread.h>

class ExifSave;

class RenameThread : public wxThread {
public:
    explicit RenameThread(ExifSave* save);

    bool Succeeded() const { return succeeded_; }

protected:
    // Renames the save's new file over the picture in one step; exit code 1 on success, 0
    // otherwise.
    ExitCode Entry() override;

private:
    ExifSave* save_;
    bool succeeded_ = false;
};
