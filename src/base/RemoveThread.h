// The worker that removes a save's new file when it could not be put in place.
#pragma once

#include <wx/thread.h>

class ExifSave;

class RemoveThread : public wxThread {
public:
    explicit RemoveThread(ExifSave* save);

    bool Succeeded() const { return succeeded_; }

protected:
    // Removes the save's new file (never the picture); exit code 1 on success, 0 otherwise.
    ExitCode Entry() override;

private:
    ExifSave* save_;
    bool succeeded_ = false;
};
