// A notice shown while pictures are reduced for e-mail.
#pragma once

#include <wx/string.h>

class SavePicturesInEmailDTX {
public:
    wxString NoticeText;
    wxString Title;

    void CopyFrom(const SavePicturesInEmailDTX& other) { *this = other; }
};
