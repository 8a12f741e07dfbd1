// The caption part of picture file names as the maintenance tools see it: its words, whole-word
// replacement in it and its separators. Pure functions.
#pragma once

#include "base/TextFolding.h"

#include <wx/string.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// A picture file name cut into its number with the number separator ("0012  "), its caption
// and its extension with the full stop (".JPG"). A name without a picture number is all caption
// up to its extension; a name without a full stop has no extension.
struct PictureNameParts {
    wxString number;
    wxString caption;
    wxString extension;

    wxString Joined() const { return number + caption + extension; }
};
PictureNameParts SplitPictureName(const wxString& fileName);

// The caption words of a file name, in order, as the word table records them (case kept):
// words run between blanks, commas and full stops, a hyphen inside a word belongs to it; a
// word loses a leading "(" and what follows its first ")"; stop words, words shorter than two
// characters and words that are neither all letters nor hyphenated without a leading digit
// are dropped. Only the caption part is read, never the number or the extension.
std::vector<wxString> CaptionWords(const wxString& fileName);

// Collects the caption words of many file names, each new word once: the words known before
// (Know) are not collected again.
class CaptionWordCollector {
public:
    void Know(const wxString& word);
    void Add(const wxString& fileName);
    // The words collected, in the order found.
    const std::vector<wxString>& Added() const { return added_; }

private:
    std::unordered_set<std::wstring> known_;
    std::unordered_set<std::wstring> seen_; // every token judged so far
    std::wstring token_;
    std::vector<wxString> added_;
};

// Replaces every whole-word occurrence of `find` in `caption` by `replacement`, comparing
// without regard to letter case. An occurrence is whole when neither of its neighbours is a
// letter, a digit or a hyphen. The text is taken literally. Returns the number replaced.
int ReplaceWholeWords(wxString& caption, const wxString& find, const wxString& replacement);

// The file name with whole-word occurrences of `find` replaced in its caption only; the
// number and the extension stay. Empty optional when nothing was found.
std::optional<wxString> ReplaceInCaption(const wxString& fileName, const wxString& find,
                                         const wxString& replacement);

// The comma-pair correction's text: one leading comma, then one trailing blank, then one
// trailing comma taken away.
wxString TrimCommaPair(const wxString& text);
// Every ", " of the text becomes "-"; when it holds none, every "," does.
wxString ConvertCommaPair(const wxString& text);

// The separators of a name rewritten as the legend normalisation does, in its caption only:
// the protected composite names stay, " et " and every hyphen outside a "--" become ", ".
// Empty optional when the caption has neither.
std::optional<wxString> NormalizedLegendName(const wxString& fileName,
                                             const std::vector<wxString>& compositeNames);
