// The help book "Vardelo5.htb": the zip of resources/help that the build makes.
#pragma once

#include <wx/string.h>

class wxHtmlHelpController;

// Where the program finds its help book.
wxString HelpBookPath();

// Lets the toolkit read zip books (once per run) and adds the book to `controller`; false
// when the book is missing or unreadable.
bool AddHelpBook(wxHtmlHelpController& controller);

// The zip file system the help book needs; safe to call more than once.
void EnableZipFileSystem();
