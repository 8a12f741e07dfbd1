// Paths looked at where they stand: a change of a thousand files looks each of its paths up
// several times, and a copy per look would cost more than the renames themselves.
#pragma once

#include <wx/string.h>

#include <string_view>
#include <type_traits>

static_assert(std::is_same_v<wxStringCharType, wchar_t>, "a string holds one wchar_t per character");

inline std::wstring_view ViewOf(const wxString& text)
{
    return {text.wx_str(), text.length()};
}

// `path` without the separators that end it; the root keeps its one.
inline std::wstring_view WithoutTrailingSeparators(std::wstring_view path)
{
    while (path.size() > 1 && path.back() == L'/')
        path.remove_suffix(1);
    return path;
}

// The folder of the entry at `path`, with its final separator; empty for a bare name.
inline std::wstring_view FolderPart(std::wstring_view path)
{
    path = WithoutTrailingSeparators(path);
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash + 1);
}

// The entry's own name: what follows the folder.
inline std::wstring_view LeafPart(std::wstring_view path)
{
    path = WithoutTrailingSeparators(path);
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}
