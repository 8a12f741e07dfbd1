// The steps of one how-to topic.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

class HowToDisplayerDTX {
public:
    wxFont Font;
    wxString Steps; // lines separated by line breaks
    wxString TopicTitle;

    void CopyFrom(const HowToDisplayerDTX& other) { *this = other; }
};
