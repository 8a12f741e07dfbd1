// The recent captions offered beside the caption field: a title entry, then at most 25
// captions, the most recent first, no two equal regardless of letter case.
#pragma once

#include <wx/string.h>

#include <vector>

class CaptionsList {
public:
    static constexpr size_t MaxCaptions = 25;

    explicit CaptionsList(const wxString& title = wxString()) : title_(title) {}

    // Adds a caption in front, dropping the oldest when the list is full. A caption equal to
    // an entry (the title included), or an empty one, changes nothing; returns whether the
    // list changed.
    bool Add(const wxString& caption);
    void Clear() { captions_.clear(); }

    const wxString& Title() const { return title_; }
    void SetTitle(const wxString& title) { title_ = title; }
    const std::vector<wxString>& Captions() const { return captions_; }
    // The title followed by the captions: the entries of the combo box.
    std::vector<wxString> Entries() const;

private:
    wxString title_;
    std::vector<wxString> captions_;
};
