/*
 * Writes the settings on a joinable worker while the caller waits, then hands back the worker's
 * result.
 */
#include "base/SaveAppDataThread.h"

#include "base/SettingsFile.h"
#include "platform/WorkerWait.h"

SaveAppDataThread::SaveAppDataThread(const AppData* data, const wxString& path)
    : wxThread(wxTHREAD_JOINABLE), data_(data), path_(path.empty() ? SettingsFileInDataFolder() : path)
{
}

wxThread::ExitCode SaveAppDataThread::Entry()
{
    written_ = WriteAppDataFile(path_, *data_);
    return nullptr;
}

bool SaveAppData(const AppData& data, const wxString& path)
{
    SaveAppDataThread thread(&data, path);
    if (thread.Create() != wxTHREAD_NO_ERROR || !RunAndWait(thread))
        return false;
    // Read only after the wait for the worker, so the flag needs no lock.
    return thread.Written();
}
