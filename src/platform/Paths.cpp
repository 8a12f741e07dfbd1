/*
 * Handles paths as plain text, without asking the file system whether anything exists. Splitting
 * into components underlies the leaf, the last components and the slower half of the containment
 * test, while joining and parent lookup work on the separators directly. IsPathInside first tries
 * a cheap prefix comparison and normalises both paths only when that cannot say yes.
 */
#include "platform/Paths.h"

#include <wx/filename.h>

#include <vector>

wxString PathSeparator()
{
    return wxString(wxFILE_SEP_PATH);
}

wxString EnsureTrailingSeparator(const wxString& path)
{
    if (path.empty() || path.Last() == wxFILE_SEP_PATH)
        return path;
    return path + wxFILE_SEP_PATH;
}

wxString StripTrailingSeparator(const wxString& path)
{
    wxString result = path;
    // The length test keeps the root whole: "/a//" becomes "/a", but "/" stays "/".
    while (result.length() > 1 && result.Last() == wxFILE_SEP_PATH)
        result.RemoveLast();
    return result;
}

wxString JoinPath(const wxString& folder, const wxString& component)
{
    if (folder.empty())
        return component;
    return EnsureTrailingSeparator(folder) + component;
}

// Leading, trailing and doubled separators give no empty parts: "/a//b/" yields "a" and "b". The
// result no longer tells an absolute path from a relative one, so callers that care must look at
// the first character themselves.
static std::vector<wxString> SplitComponents(const wxString& path)
{
    std::vector<wxString> parts;
    wxString current;
    for (wxUniChar c : path) {
        if (c == wxFILE_SEP_PATH) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

wxString LastPathComponents(const wxString& path, int count)
{
    const std::vector<wxString> parts = SplitComponents(path);
    wxString result;
    const int n = static_cast<int>(parts.size());
    // A count above the number of parts starts at 0 and gives them all; with 3 parts and a count
    // of 2 the loop starts at 1.
    for (int i = std::max(0, n - count); i < n; ++i) {
        if (!result.empty())
            result += wxFILE_SEP_PATH;
        result += parts[i];
    }
    return result;
}

wxString PathLeaf(const wxString& path)
{
    return LastPathComponents(path, 1);
}

wxString ParentFolder(const wxString& path)
{
    const wxString stripped = StripTrailingSeparator(path);
    const size_t pos = stripped.find_last_of(wxFILE_SEP_PATH);
    // A bare name has no folder and gives empty text, while "/a" and "/" both give "/".
    if (pos == wxString::npos)
        return wxString();
    return stripped.substr(0, pos + 1);
}

static std::vector<wxString> NormalisedComponents(const wxString& path)
{
    std::vector<wxString> out;
    for (const wxString& part : SplitComponents(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            // At the top there is nothing to take away, so "/../a" gives just "a", as the root is
            // its own parent.
            if (!out.empty())
                out.pop_back();
            continue;
        }
        out.push_back(part);
    }
    return out;
}

// True when `path` is `root` followed by names that are neither "." nor "..": it lies inside
// however the root itself normalises, and a count asks this of thousands of folders.
static bool ExtendsWithPlainNames(const wxString& path, const wxString& root)
{
    const size_t start = root.length();
    if (path.length() < start || path.compare(0, start, root) != 0)
        return false;
    // The prefix must end at a component boundary: with root "/a", "/ab" is refused here because
    // 'b' follows the prefix. Last() needs a root that is not empty, which IsPathInside checks
    // first.
    if (path.length() > start && root.Last() != wxFILE_SEP_PATH && path[start] != wxFILE_SEP_PATH)
        return false;
    size_t component = start;
    // Runs one step past the last character so that the final component is tested too: for "/a/.."
    // under "/a", the step at i = 5 finds length 2 and refuses.
    for (size_t i = start; i <= path.length(); ++i) {
        if (i < path.length() && path[i] != wxFILE_SEP_PATH)
            continue;
        const size_t length = i - component;
        if ((length == 1 || length == 2) && path[component] == '.'
            && (length == 1 || path[component + 1] == '.'))
            return false;
        component = i + 1;
    }
    return true;
}

bool IsPathInside(const wxString& path, const wxString& root)
{
    if (path.empty() || root.empty())
        return false;
    // Relative paths never count as inside: every path the program keeps is absolute.
    if (path[0] != wxFILE_SEP_PATH || root[0] != wxFILE_SEP_PATH)
        return false;
    // A false here settles nothing: "/a/b/../c" under "/a" is refused for its "..", then found
    // inside by the comparison below.
    if (ExtendsWithPlainNames(path, root))
        return true;
    const std::vector<wxString> p = NormalisedComponents(path);
    const std::vector<wxString> r = NormalisedComponents(root);
    if (p.size() < r.size())
        return false;
    // Only the root's parts are compared, so equal paths count as inside, and "/" with no parts
    // holds every absolute path.
    for (size_t i = 0; i < r.size(); ++i)
        if (p[i] != r[i])
            return false;
    return true;
}

bool IsSafePathComponent(const wxString& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // System calls read a name only up to its first NUL, so one inside would reach a different
    // file than the text says.
    for (wxUniChar c : name)
        if (c == wxFILE_SEP_PATH || c == wxUniChar(0))
            return false;
    return true;
}

bool EqualsNoCase(const wxString& a, const wxString& b)
{
    return a.CmpNoCase(b) == 0;
}

wxString FileExtension(const wxString& fileName)
{
    // A bare name, the usual case, needs no splitting into components.
    const wxString leaf =
        fileName.find(wxFILE_SEP_PATH) == wxString::npos ? fileName : PathLeaf(fileName);
    // The leading full stop of a hidden name counts too: ".profile" has the extension "profile",
    // and "a." has an empty one.
    const size_t pos = leaf.find_last_of('.');
    if (pos == wxString::npos)
        return wxString();
    return leaf.substr(pos + 1);
}

bool HasExtensionNoCase(const wxString& fileName, const wxString& extension)
{
    wxString ext = extension;
    if (ext.StartsWith("."))
        ext = ext.substr(1);
    // A bare name, the usual case, needs no splitting into components.
    const wxString leaf =
        fileName.find(wxFILE_SEP_PATH) == wxString::npos ? fileName : PathLeaf(fileName);
    const size_t pos = leaf.find_last_of('.');
    // A name without a full stop matches only an empty extension, which "." also becomes once its
    // full stop is taken off.
    if (pos == wxString::npos)
        return ext.empty();
    return EqualsNoCase(leaf.substr(pos + 1), ext);
}
