/*
 * Keeps the captions newest first and apart from the title, which Entries puts in front, so
 * caption i is entry i + 1.
 */
#include "mainpanel/CaptionsList.h"

#include <algorithm>

bool CaptionsList::Add(const wxString& caption)
{
    if (caption.empty())
        return false;
    const auto equal = [&caption](const wxString& entry) { return entry.CmpNoCase(caption) == 0; };
    // A repeated caption keeps its old place; it is not moved to the front.
    if (equal(title_) || std::any_of(captions_.begin(), captions_.end(), equal))
        return false;
    if (captions_.size() >= MaxCaptions)
        captions_.resize(MaxCaptions - 1);
    captions_.insert(captions_.begin(), caption);
    return true;
}

std::vector<wxString> CaptionsList::Entries() const
{
    std::vector<wxString> entries;
    entries.reserve(captions_.size() + 1);
    entries.push_back(title_);
    entries.insert(entries.end(), captions_.begin(), captions_.end());
    return entries;
}
