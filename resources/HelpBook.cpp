/*
 * Adds the help book from the resources folder to a help controller, registering the zip handler
 * first.
 */
#include "HelpBook.h"

#include "platform/DataFolders.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>

wxString HelpBookPath()
{
    return GetResourcesFolder() + "Vardelo5.htb";
}

void EnableZipFileSystem()
{
    // The static's initialiser runs once, so later calls add no second handler.
    static const bool added = [] {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        return true;
    }();
    (void)added;
}

bool AddHelpBook(wxHtmlHelpController& controller)
{
    const wxString path = HelpBookPath();
    if (!wxFileName::FileExists(path))
        return false;
    EnableZipFileSystem();
    return controller.AddBook(wxFileName(path), false);
}
