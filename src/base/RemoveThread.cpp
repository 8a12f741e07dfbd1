#include "base/RemoveThread.h"

#include "base/ExifSave.h"

#include <cstdint>
#include <unistd.h>

RemoveThread::RemoveThread(ExifSave* save) : wxThread(wxTHREAD_JOINABLE), save_(save) {}

wxThread::ExitCode RemoveThread::Entry()
{
    succeeded_ = unlink(save_->TargetPath.fn_str()) == 0;
    return reinterpret_cast<ExitCode>(static_cast<intptr_t>(succeeded_ ? 1 : 0));
}
