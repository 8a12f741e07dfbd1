// The mail programs the desktop offers, and the argument vectors that hand prepared pictures
// to one of them. No command passes through a shell.
#pragma once

#include <wx/string.h>

#include <vector>

struct MailProgram {
    wxString Name;
    // The program's command line, its field codes removed (split by SplitExecLine).
    wxString Command;
};

// The desktop entries that handle "mailto" links and have a usable command, in search order.
std::vector<MailProgram> FindMailPrograms();

// The name a program chosen by file is shown by: its file name without extension, the first
// letter in upper case.
wxString MailProgramDisplayName(const wxString& path);

// "file://" and the absolute path with "%", ",", "'", control characters and every byte of a
// non-ASCII character (UTF-8) percent-encoded.
wxString FileUrlOf(const wxString& absolutePath);

// True for Thunderbird and the programs made from it, which take the compose argument.
bool IsThunderbirdFamily(const wxString& command);

// The arguments that open a new message with the files attached: the command's arguments up
// to its first "-mail" option, then "-compose" and "attachment='URL,URL'". Empty when the
// command cannot be split or there is no file.
std::vector<wxString> ComposeArguments(const wxString& command,
                                       const std::vector<wxString>& attachments);

// The arguments with which the desktop's "xdg-email" opens a new message of the user's mail
// program with the files attached: one "--attach" and the absolute path per file. Empty when
// there is no file.
std::vector<wxString> XdgEmailArguments(const std::vector<wxString>& attachments);

// The pictures prepared in an e-mail folder: its files ending in ".JPG" (any letter case),
// full paths in name order.
std::vector<wxString> PreparedEmailPictures(const wxString& emailFolder);
