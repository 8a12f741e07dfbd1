/*
 * Runs a program through wxExecute with a null-terminated argument array.
 */
#include "platform/ProgramLauncher.h"

#include "platform/DesktopEntries.h"

#include <wx/log.h>
#include <wx/utils.h>

bool StartProgram(const std::vector<wxString>& arguments, bool wait)
{
    if (arguments.empty() || !ProgramCanRun(arguments[0]))
        return false;
    std::vector<wxScopedCharBuffer> buffers;
    buffers.reserve(arguments.size());
    std::vector<const char*> argv;
    // The array holds bare pointers, so the buffers must live until wxExecute returns.
    for (const wxString& argument : arguments) {
        buffers.push_back(argument.fn_str());
        argv.push_back(buffers.back().data());
    }
    argv.push_back(nullptr);
    wxLogNull quiet;
    const long result = wxExecute(argv.data(), wait ? wxEXEC_SYNC : wxEXEC_ASYNC);
    // Waiting yields the exit code, so a program that ends with 3 still counts as started;
    // otherwise the result is a process id.
    return wait ? result != -1 : result > 0;
}
