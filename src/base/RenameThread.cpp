#include "base/RenameThread.h"

#include "base/ExifSave.h"

#include <cstdint>
#include <cstdio>

RenameThread::RenameThread(ExifSave* save) : wxThread(wxTHREAD_JOINABLE), save_(save) {}

wxThread::ExitCode RenameThread::Entry()
{
    // The one replacement the program makes: a picture by its own new content.
    succeeded_ =
        std::rename(save_->TargetPath.fn_str(), save_->DestinationPath.fn_str()) == 0;
    return reinterpret_cast<ExitCode>(static_cast<intptr_t>(succeeded_ ? 1 : 0));
}
