// Letter-case folding and LIKE-style matching that know every Unicode letter, whatever the
// process locale (the C locale folds ASCII only).
#pragma once

#include <wx/string.h>

#include <string>

// Every character lower-cased by the Unicode case tables.
wxString FoldCase(const wxString& text);
// The same into a buffer the caller keeps, so that a loop over many texts allocates once.
void FoldCaseInto(const wxString& text, std::wstring& folded);

// True when a non-ASCII character lower-cases to this ASCII character ("K", the Kelvin sign,
// gives "k"): a pattern that the database compares ASCII-only must leave it open.
bool IsFoldTargetOfNonAscii(wxUniChar c);

// SQL LIKE without an escape character, letter case counting: "%" matches any run of
// characters, "_" exactly one. Callers fold both sides first.
bool LikeMatch(const wxString& text, const wxString& pattern);
bool LikeMatch(const std::wstring& text, const wxString& pattern);
