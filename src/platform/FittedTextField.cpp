#include "platform/FittedTextField.h"

#include <algorithm>

FittedTextField::FittedTextField(wxWindow* parent, wxWindowID id, const wxString& value,
                                 int width, const wxString& widest, long style)
    : width_(width), widest_(widest)
{
    // Created here, not by the base's constructor, so that its size is asked of this class.
    Create(parent, id, value, wxDefaultPosition, wxDefaultSize, style);
}

wxSize FittedTextField::DoGetBestSize() const
{
    wxSize size = GetSizeFromTextSize(GetTextExtent(widest_).x);
    size.x = std::max(size.x, width_);
    return size;
}
