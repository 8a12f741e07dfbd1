#include "mainpanel/HelpWindowController.h"

#include "mainpanel/PanelSetup.h"

#include <wx/html/helpfrm.h>
#include <wx/notebook.h>

namespace {

// Gives every page of the notebooks inside `window` the notebook's room and lays it out.
void LayOutNotebookPages(wxWindow* window)
{
    if (auto* book = dynamic_cast<wxNotebook*>(window)) {
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            wxWindow* page = book->GetPage(i);
            page->SetSize(book->GetClientSize());
            page->Layout();
        }
        return;
    }
    for (wxWindow* child : window->GetChildren())
        LayOutNotebookPages(child);
}

class HelpFrame : public wxHtmlHelpFrame {
public:
    using wxHtmlHelpFrame::wxHtmlHelpFrame;

    bool Show(bool show) override
    {
        if (show && !laidOut_) {
            // Shown as the toolkit made it, the window's parts would still have their first
            // sizes of a few pixels: the lists of its hidden pages would get less room than
            // their scroll bars need. They get their room before the window is shown.
            laidOut_ = true;
            SetSize(HelpFrameSize());
            Layout();
            LayOutNotebookPages(this);
        }
        return wxHtmlHelpFrame::Show(show);
    }

private:
    bool laidOut_ = false;
};

} // namespace

HelpWindowController::HelpWindowController(int style, wxWindow* parent)
    : wxHtmlHelpController(style, parent)
{
}

wxHtmlHelpFrame* HelpWindowController::CreateHelpFrame(wxHtmlHelpData* data)
{
    auto* frame = new HelpFrame(data);
    frame->SetController(this);
    frame->SetTitleFormat(m_titleFormat);
    frame->Create(GetParentWindow(), wxID_ANY, wxString(), m_FrameStyle, m_Config, m_ConfigRoot);
    frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
    m_helpFrame = frame;
    return frame;
}
