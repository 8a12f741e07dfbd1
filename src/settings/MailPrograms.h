// The mail programs the desktop offers, and the argument vectors that hand prepared pictures
// to one of them. No command passes through a shell.
#pragma once

#include <wx/string.h>

#include <set>
#include <vector>

struct MailProgram {
    wxString Name;
    // The program's command line, its field codes removed (split by SplitExecLine).
    wxString Command;
    // The desktop entry's Exec line as it stands, field codes included.
    wxString Exec;
};

// The desktop entries that handle "mailto" links and have a usable command, in search order.
std::vector<MailProgram> FindMailPrograms();

// The programs the user chooses from: the desktop's default mail program first, when
// "xdg-email" can run and the desktop has a mail program at all, then FindMailPrograms.
std::vector<MailProgram> OfferedMailPrograms();

// True for the command of the desktop's default mail program: "xdg-email", by name or path.
bool IsDesktopDefaultMail(const wxString& command);

// The name a program chosen by file is shown by: its file name without extension, the first
// letter in upper case.
wxString MailProgramDisplayName(const wxString& path);

// The name the chosen mail program is shown by everywhere: the Name of the desktop entry among
// `programs` whose command it is, as the program list shows it; without one,
// EmailClientNameOf(command).
wxString MailProgramNameOf(const wxString& command, const std::vector<MailProgram>& programs);

// "file://" and the absolute path with "%", ",", "'", control characters and every byte of a
// non-ASCII character (UTF-8) percent-encoded.
wxString FileUrlOf(const wxString& absolutePath);

// The same URL with every byte but letters, digits, "-._~" and "/" percent-encoded, as a
// program that takes URLs by its desktop entry's "%U" expects them.
wxString EscapedFileUrlOf(const wxString& absolutePath);

// True for Thunderbird and the programs made from it, which take the compose argument.
bool IsThunderbirdFamily(const wxString& command);

// The arguments that open a new message with the files attached: the command's arguments up
// to its first "-mail" option, then "-compose" and "attachment='URL,URL'". Empty when the
// command cannot be split or there is no file.
std::vector<wxString> ComposeArguments(const wxString& command,
                                       const std::vector<wxString>& attachments);

// The arguments with which the desktop's "xdg-email" (the command) opens a new message of the
// user's mail program with the files attached: one "--attach" and the absolute path per file.
// Empty when the command cannot be split or there is no file.
std::vector<wxString> XdgEmailArguments(const wxString& command,
                                        const std::vector<wxString>& attachments);

// How prepared pictures go to the chosen mail program.
struct MailStart {
    std::vector<wxString> Arguments; // empty when the command cannot be split
    // The files go with the command; otherwise the user attaches them from their folder.
    bool Attached = false;
    // The user confirms first, and the program is waited for.
    bool ConfirmAndWait = false;
};

// A Thunderbird-family program gets the compose arguments at once; the desktop's default
// gets the files through "xdg-email"; any other program its own desktop entry's Exec line
// (found among `programs` by its command; the command itself when none has it) with the files
// where its field codes take them. All but the first are confirmed and waited for.
MailStart MailStartFor(const wxString& command, const std::vector<MailProgram>& programs,
                       const std::vector<wxString>& attachments);

// The copies prepared in an e-mail folder for the pictures `pictureNames` (names without
// extension): its files ending in ".JPG" (any letter case) named like one of them, full paths
// in name order. A copy whose picture is gone is none, nor is a file set aside.
std::vector<wxString> PreparedEmailPictures(const wxString& emailFolder,
                                            const std::set<wxString>& pictureNames);
