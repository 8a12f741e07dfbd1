/*
 * Carries an older settings file over to a new path: the old bytes are read whole, decoded,
 * filtered line by line and written as UTF-8. TakeOverOldSettings does the disk work and decides
 * whether anything is to be done, while TakenOverSettingsText works on bytes alone. The old file
 * is only read.
 */
#include "base/SettingsTakeOver.h"

#include "platform/FileSystem.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

wxString DecodeOldText(const std::string& bytes)
{
    // Strict UTF-8 first (a byte-order mark is dropped), else the single-byte text of the
    // versions that wrote no UTF-8.
    wxConvAuto conv(wxFONTENCODING_ISO8859_1);
    wxString text(bytes.data(), conv, bytes.size());
    if (!text.empty() && text[0] == wxUniChar(0xFEFF))
        text.erase(0, 1);
    return text;
}

bool ReadBytes(const wxString& path, std::string& bytes)
{
    // Silences wxWidgets' own log messages for a failed open or read; the caller learns of it from
    // the result.
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    // An empty file counts as read, but fewer bytes than the length reported is a failure.
    return length == 0 || file.Read(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace

std::string TakenOverSettingsText(const std::string& oldFileBytes)
{
    const wxString text = DecodeOldText(oldFileBytes);
    wxString out;
    size_t start = 0;
    while (start < text.length()) {
        size_t end = start;
        while (end < text.length() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const wxString line = text.substr(start, end - start);
        // Contains minds letter case, so the capital A of "noAutoStructure" escapes the second
        // test: both are needed.
        if (!line.Contains("noAutoStructure") && !line.Contains("autoStructure"))
            out << line << "\r\n";
        // CR LF is one line end; without this step the LF would add an empty line.
        if (end < text.length() && text[end] == '\r' && end + 1 < text.length() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    const wxScopedCharBuffer utf8 = out.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

SettingsTakeOver TakeOverOldSettings(const wxString& oldPath, const wxString& newPath)
{
    // Anything that stands at the new path, even a folder, stops the takeover.
    if (!wxFileName::FileExists(oldPath) || wxFileName::Exists(newPath))
        return SettingsTakeOver::NotNeeded;
    std::string bytes;
    if (!ReadBytes(oldPath, bytes))
        return SettingsTakeOver::Failed;
    const std::string text = TakenOverSettingsText(bytes);
    if (!WriteFileAtomically(newPath, text.data(), text.size(), 0600))
        return SettingsTakeOver::Failed;
    return SettingsTakeOver::Done;
}
