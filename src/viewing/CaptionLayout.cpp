#include "viewing/CaptionLayout.h"

#include <algorithm>

std::vector<wxString> BreakCaptionLines(const wxString& text, int wrapWidth,
                                        const std::function<int(const wxString&)>& width)
{
    const int limit = std::max(wrapWidth, MinCaptionWrapWidth);
    std::vector<wxString> lines;
    wxString rest = text;
    while (!rest.empty() && width(rest) > limit) {
        // The longest start of the rest that fits, found by halving: widths grow with length.
        size_t low = 1;
        size_t high = rest.length();
        while (low < high) {
            const size_t middle = (low + high + 1) / 2;
            if (width(rest.Left(middle)) <= limit)
                low = middle;
            else
                high = middle - 1;
        }
        const size_t fits = low;
        // Break at the last blank within what fits, when the line before it is not empty.
        const size_t blank = rest.Left(fits + 1).find_last_of(' ');
        if (blank != wxString::npos && blank > 0) {
            lines.push_back(rest.Left(blank));
            rest = rest.Mid(blank + 1);
        } else {
            lines.push_back(rest.Left(fits));
            rest = rest.Mid(fits);
        }
    }
    if (!rest.empty())
        lines.push_back(rest);
    return lines;
}
