/*
 * Builds and takes apart picture names made of a number of `width` characters, a two-character
 * separator, an optional prefix ending in CaptionPartSeparator, and the caption. Both separators
 * are equally long, so the readers skip width + 2 characters to reach the text. The list search
 * keeps no state: the caller hands in the last text and index.
 */
#include "mainpanel/CaptionFields.h"

#include "base/PictureNames.h"

#include <cwctype>

namespace {

wxString Lowered(const wxString& text)
{
    wxString lowered;
    lowered.reserve(text.length());
    for (const wxUniChar c : text)
        lowered += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c.GetValue())));
    return lowered;
}

} // namespace

wxString PrefixFromField(const wxString& fieldText, const wxString& hint)
{
    if (fieldText.empty() || fieldText == hint)
        return wxString();
    wxString trimmed = fieldText;
    trimmed.Trim(true).Trim(false);
    return trimmed + CaptionPartSeparator;
}

wxString CaptionedName(const wxString& oldName, int width, const wxString& prefix,
                       const wxString& caption)
{
    const wxString described = prefix + caption;
    // With width 4, "0012  Old", "Rome -- " and "Forum" give "0012  Rome -- Forum"; with both
    // parts empty the result is "0012--".
    return oldName.Left(width) + (described.empty() ? DoubleDash : DoubleSpace) + described;
}

std::optional<wxString> ChooseRenameCaption(const std::vector<wxString>& selectedEntries,
                                            const wxString& captionField,
                                            const wxString& currentPrefix, int width)
{
    for (const wxString& entry : selectedEntries) {
        if (entry.Contains(CaptionPartSeparator)) {
            if (captionField.empty())
                continue;
            wxString trimmed = captionField;
            return trimmed.Trim(true).Trim(false);
        }
        // An entry that has a caption but no prefix keeps that caption when a prefix is typed,
        // even if the caption field is filled: "0012  Forum" yields "Forum".
        if (entry.Mid(width, 2) == DoubleSpace && !currentPrefix.empty())
            return entry.Mid(width + 2);
        if (!captionField.empty())
            return captionField;
    }
    return std::nullopt;
}

wxString PrefixPartOf(const wxString& name, int width)
{
    const wxString rest = name.Mid(width + 2);
    const int at = rest.Find(CaptionPartSeparator);
    if (at == wxNOT_FOUND)
        return wxString();
    return rest.Left(at + CaptionPartSeparator.length());
}

wxString WithoutPrefix(const wxString& name, int width)
{
    if (!name.Contains(CaptionPartSeparator))
        return name;
    const wxString prefixPart = PrefixPartOf(name, width);
    // The only separator can lie within the first width + 2 characters, where PrefixPartOf does
    // not look; Replace must not be given an empty search text.
    if (prefixPart.empty())
        return name;
    wxString result = name;
    result.Replace(prefixPart, wxString());
    return result;
}

wxString CaptionOfEntry(const wxString& entry, const wxString& prefix, int width)
{
    if (!prefix.empty()) {
        wxString stripped = entry;
        // Only the typed prefix is removed: from "0012  Rome -- Forum", "Rome -- " leaves "Forum",
        // while "Oslo -- " leaves "Rome -- Forum".
        stripped.Replace(prefix, wxString());
        return stripped.Mid(width + 2);
    }
    const int at = entry.Find(CaptionPartSeparator);
    if (at != wxNOT_FOUND)
        return entry.Mid(at + CaptionPartSeparator.length());
    return entry.Mid(width + 2);
}

wxString InsertCaptionWordText(const wxString& text, long cursor, const wxString& word)
{
    const long length = static_cast<long>(text.length());
    wxString result;
    if (text.empty()) {
        result = word;
    } else if (cursor >= length) {
        result = text + ", " + word;
    } else {
        const long p = cursor < 0 ? 0 : cursor;
        result = text.Left(p);
        if (p > 2) {
            const wxUniChar before = text[p - 1];
            if (before == ' ') {
                if (text[p - 2] != ',') {
                    result.RemoveLast();
                    result += ", ";
                }
            } else if (before == ',') {
                result += "  ";
            } else {
                // Surplus blanks are squeezed out below: "boat" at cursor 3 of "sea sun" first
                // gives "sea, boat,  sun", then "sea, boat, sun".
                result += ", ";
            }
        }
        result += word + ", " + text.Mid(p);
    }
    // Appending to a text that already ends in a comma doubles it: "sea," becomes "sea,, boat" and
    // here "sea, boat".
    result.Replace(",,", ",");
    result.Replace("  ", " ");
    if (result.EndsWith(","))
        result.RemoveLast();
    return result;
}

int FindListItem(const std::vector<wxString>& entries, const wxString& text, int start)
{
    if (start < 0)
        start = 0;
    const wxString loweredText = Lowered(text);
    for (size_t i = static_cast<size_t>(start); i < entries.size(); ++i) {
        if (entries[i].Contains(text) || Lowered(entries[i]).Contains(loweredText))
            return static_cast<int>(i);
    }
    return -1;
}

int NextSearchMatch(const std::vector<wxString>& entries, const wxString& text,
                    const wxString& lastText, int lastIndex)
{
    if (text.empty())
        return -1;
    int start = text == lastText ? lastIndex + 1 : 0;
    // A match on the last entry puts the start past the end, so the search begins again at the
    // top.
    if (start >= static_cast<int>(entries.size()) || start < 0)
        start = 0;
    const int found = FindListItem(entries, text, start);
    // A search from 0 has already covered the whole list. Otherwise the second pass may return
    // lastIndex itself, when that is the only match.
    if (found >= 0 || start == 0)
        return found;
    return FindListItem(entries, text, 0);
}
