/*
 * Deletes the file at the save's TargetPath on a joinable thread; the save must outlive the run.
 */
#include "base/RemoveThread.h"

#include "base/ExifSave.h"
#include "platform/FileSystem.h"

#include <cstdint>

RemoveThread::RemoveThread(ExifSave* save) : wxThread(wxTHREAD_JOINABLE), save_(save) {}

wxThread::ExitCode RemoveThread::Entry()
{
    succeeded_ = RemoveFile(save_->TargetPath);
    return reinterpret_cast<ExitCode>(static_cast<intptr_t>(succeeded_ ? 1 : 0));
}
