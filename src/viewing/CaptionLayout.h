// Breaking the slide show's superposed caption into lines that fit the picture.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

// The narrowest width lines are broken to: a picture shown as a thin strip still gets a
// readable caption beside it.
inline constexpr int MinCaptionWrapWidth = 120;

// The text in lines no wider than `wrapWidth` (at least MinCaptionWrapWidth) as `width`
// measures them. Lines break at the last blank that lets them fit; the blank itself is
// dropped. A word wider than a whole line is broken inside the word, so that every line
// holds at least one character and the breaking always ends.
std::vector<wxString> BreakCaptionLines(const wxString& text, int wrapWidth,
                                        const std::function<int(const wxString&)>& width);
