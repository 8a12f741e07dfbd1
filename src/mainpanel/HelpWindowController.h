// The panel's help controller: the toolkit's help window, shown at a readable size with its
// parts laid out.
#pragma once

#include <wx/html/helpctrl.h>

class HelpWindowController : public wxHtmlHelpController {
public:
    HelpWindowController(int style, wxWindow* parent);

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;
};
