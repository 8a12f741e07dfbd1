// A single-line text field as wide as the widest text it is meant to take, in its font of the
// moment and with the toolkit's own frame and padding around the text: a field sized in pixels
// for one font cuts its digits in a larger one ("10" shown as "1(").
#pragma once

#include <wx/textctrl.h>

class FittedTextField : public wxTextCtrl {
public:
    // `width` is the least width; `widest` the widest text expected ("0000" for a year).
    FittedTextField(wxWindow* parent, wxWindowID id, const wxString& value, int width,
                    const wxString& widest, long style = 0);

protected:
    wxSize DoGetBestSize() const override;

private:
    int width_;
    wxString widest_;
};
