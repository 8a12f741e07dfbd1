#include "platform/WindowFonts.h"

#include "platform/ToolkitStyle.h"

#include <wx/font.h>
#include <wx/window.h>

namespace {
// A frame or dialog owned by the window (the help, a viewer) keeps its own font and size: it is
// no part of the window's layout.
template <typename Visit>
void ForEachWindowOfLayout(wxWindow* window, const Visit& visit)
{
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            ForEachWindowOfLayout(child, visit);
    visit(window);
}
} // namespace

void SetFontRecursive(wxWindow* window, const wxFont& font)
{
    if (!window)
        return;
    ForEachWindowOfLayout(window, [&font](wxWindow* w) {
        if (w->GetFont() != font)
            w->SetFont(font);
    });
    FitToFonts(window);
}

void FitToFonts(wxWindow* window)
{
    if (!window)
        return;
    // Sizes asked before the toolkit has taken a font in are those of the former font.
    ApplyStyleNow(window);
    ForEachWindowOfLayout(window, [](wxWindow* w) {
        w->InvalidateBestSize();
        w->Fit();
        w->Layout();
    });
    window->Refresh(true);
}
