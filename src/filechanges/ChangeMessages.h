// What a change has to tell the user, handed back to the window that started it, which shows
// each text in its own message, in order.
#pragma once

#include <wx/string.h>

#include <utility>
#include <vector>

struct ChangeMessages {
    std::vector<wxString> texts; // translated, tokens replaced

    // An empty text says nothing.
    void Add(wxString text)
    {
        if (!text.empty())
            texts.push_back(std::move(text));
    }
    void Add(const ChangeMessages& more)
    {
        texts.insert(texts.end(), more.texts.begin(), more.texts.end());
    }
};
