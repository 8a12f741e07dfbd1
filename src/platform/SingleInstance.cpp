/*
 * Takes a per-user lock in the data folder, creating that folder first, and holds it for the
 * object's lifetime.
 */
#include "platform/SingleInstance.h"
#include "platform/DataFolders.h"

#include <wx/filename.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

SingleInstance::SingleInstance()
{
    const wxString folder = GetDataFolder();
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    checker_ = std::make_unique<wxSingleInstanceChecker>("Vardelo-" + wxGetUserId() + ".lock",
                                                         folder);
}

// Defined here because unique_ptr needs the complete checker type to delete it.
SingleInstance::~SingleInstance() = default;

bool SingleInstance::IsAnotherRunning() const
{
    return checker_->IsAnotherRunning();
}
