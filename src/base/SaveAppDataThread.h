// The worker that writes the settings file while the GUI thread waits for it.
#pragma once

#include "base/AppData.h"

#include <wx/thread.h>

class SaveAppDataThread : public wxThread {
public:
    // `data` is read while the thread runs; its owner waits and changes nothing meanwhile.
    explicit SaveAppDataThread(const AppData* data, const wxString& path = wxString());

    // True once the file was written whole; a failed write leaves the old file as it was.
    bool Written() const { return written_; }

protected:
    ExitCode Entry() override;

private:
    const AppData* data_;
    wxString path_;
    bool written_ = false;
};

// Writes the settings file through the worker (the data folder's file when `path` is empty).
// False when the worker could not be started or the file could not be written.
bool SaveAppData(const AppData& data, const wxString& path = wxString());
