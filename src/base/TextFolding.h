// Letter-case folding and LIKE-style matching that know every Unicode letter, whatever the
// process locale (the C locale folds ASCII only).
#pragma once

#include <wx/string.h>

#include <string>

// Every character lower-cased by the Unicode case tables, one character for one: positions in
// the result are positions in `text`.
wxString FoldCase(const wxString& text);

// The form in which searched texts compare: full Unicode case folding ("ΣΟΦΙΑΣ" and "σοφιας"
// both give "σοφιασ", "ﬁ" gives "fi"), then the composed normal form (NFC), so that "café"
// typed with a combining accent equals the composed one. "ß" and "ẞ" stay the letter "ß": they
// do not match "ss". The result can be longer or shorter than `text`.
wxString SearchKey(const wxString& text);
// The same into a buffer the caller keeps, so that a loop over many texts allocates once.
void SearchKeyInto(const wxString& text, std::wstring& key);

// The search key with its accents set apart: "Fête" and "fete" both give "fete".
wxString BaseLetterKey(const wxString& text);
// The order of a word list as a reader expects it: by base letters, then by search key (so
// accents come after the plain letter), then by the text itself.
bool WordOrderBefore(const wxString& a, const wxString& b);

// True when the search key of some non-ASCII character holds this ASCII character ("k" from
// the Kelvin sign, "s" from the long s, "f" from the ligature "ﬁ"): a pattern that the
// database compares ASCII-only must leave it open.
bool IsFoldTargetOfNonAscii(wxUniChar c);

// SQL LIKE without an escape character, letter case counting: "%" matches any run of
// characters, "_" exactly one. Callers fold both sides first.
bool LikeMatch(const wxString& text, const wxString& pattern);
bool LikeMatch(const std::wstring& text, const wxString& pattern);
