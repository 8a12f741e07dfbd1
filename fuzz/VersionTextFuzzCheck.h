// The update's texts from the server and the address built from the configured base: the
// version is digits or nothing, compared as a number, shown with its point; the address is
// https with a host or nothing (libcurl's own parser must find the host).
#pragma once

#include "fuzz/FuzzSupport.h"
#include "settings/NewVersion.h"

#include <curl/curl.h>

namespace VersionTextFuzz {

// The digits as a number when they fit, for comparing with the text comparison.
inline bool SmallNumber(const wxString& digits, unsigned long long& value)
{
    if (digits.length() > 18)
        return false;
    return digits.ToULongLong(&value, 10);
}

inline void CheckAddress(const wxString& base)
{
    const wxString address = UpdateAddress(base, "Vardelo", "VardeloLatestVersion");
    if (address.empty())
        return;
    if (!address.Lower().StartsWith("https://") || !address.EndsWith("/Vardelo/VardeloLatestVersion"))
        FuzzFail("address form", base + " -> " + address);
    const wxUniChar first = address[8];
    if (first == '/' || first == '?' || first == '#')
        FuzzFail("address without a host", base + " -> " + address);
    CURLU* url = curl_url();
    const CURLUcode parsed = curl_url_set(url, CURLUPART_URL, address.utf8_str().data(), 0);
    char* host = nullptr;
    const bool noHost = parsed == CURLUE_NO_HOST ||
                        (parsed == CURLUE_OK &&
                         (curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host));
    curl_free(host);
    curl_url_cleanup(url);
    if (noHost)
        FuzzFail("libcurl finds no host", base + " -> " + address);
}

} // namespace VersionTextFuzz

inline void CheckVersionTextInput(const uint8_t* data, size_t size)
{
    using namespace VersionTextFuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString text = DecodeVersionText(bytes);
    // NULs are left out: only bytes that are all NUL decode to nothing.
    if (text.empty() != (bytes.find_first_not_of('\0') == std::string::npos))
        FuzzFail("a text decoded to nothing", FuzzText(bytes));

    const wxString latest = ParseLatestVersion(text);
    for (const wxUniChar c : latest)
        if (c < '0' || c > '9')
            FuzzFail("version is not digits", text);
    if (!latest.empty()) {
        wxString shown = VersionForDisplay(latest);
        if (shown.length() != latest.length() + 1 || shown[1] != '.')
            FuzzFail("version shown without its point", latest);
        shown.Remove(1, 1);
        if (shown != latest)
            FuzzFail("version shown differs", latest);
    }

    const wxString other = ParseLatestVersion(text.AfterFirst('\n'));
    if (!latest.empty() && !other.empty()) {
        const bool newer = IsNewerVersion(latest, other);
        const bool older = IsNewerVersion(other, latest);
        if (newer && older)
            FuzzFail("each version newer than the other", latest + " " + other);
        unsigned long long a = 0;
        unsigned long long b = 0;
        if (SmallNumber(latest, a) && SmallNumber(other, b) && (newer != (a > b) || older != (b > a)))
            FuzzFail("versions not compared as numbers", latest + " " + other);
    }
    if (!latest.empty() && IsNewerVersion(latest, latest))
        FuzzFail("a version newer than itself", latest);

    const wxString whatIsNew = ExtractWhatIsNew(text, "English", "Quoi", "English");
    static const wxString blanks = " \t\r\n";
    if (whatIsNew.find('\r') != wxString::npos ||
        (!whatIsNew.empty() && (blanks.find(whatIsNew[0]) != wxString::npos ||
                                blanks.find(whatIsNew.Last()) != wxString::npos)))
        FuzzFail("what is new not trimmed", text);

    // The base comes from the environment, which holds no NUL.
    if (text.find(wxUniChar(0)) == wxString::npos) {
        CheckAddress(text);
        CheckAddress("https://" + text);
    }
}
