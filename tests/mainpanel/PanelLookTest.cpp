// How the panel looks on the display it runs on: every control at least as large as the
// toolkit needs to draw it, group labels off the edge, and no complaint of the toolkit.
#include "mainpanel/PanelFixture.h"
#include "mainpanel/StderrCapture.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/imagpng.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <algorithm>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

void SettleWindows()
{
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

void ForEachControl(wxWindow* window, const std::function<void(wxWindow*)>& visit)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        visit(child);
        ForEachControl(child, visit);
    }
}

class PanelLook : public PanelFixture<> {
protected:
    void LayOut()
    {
        panel_->AdjustLayout();
        panel_->BuildCollectionRow();
        frame_->SetClientSize(panel_->GetBestSize());
        panel_->Layout();
        SettleWindows();
    }
};

// The height the toolkit asks for a control when it is given no height of its own.
int ToolkitHeight(wxWindow* control)
{
    using Request = void (*)(void*, int*, int*);
    using SetRequest = void (*)(void*, int, int);
    const auto getRequest =
        reinterpret_cast<Request>(dlsym(RTLD_DEFAULT, "gtk_widget_get_size_request"));
    const auto setRequest =
        reinterpret_cast<SetRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    const auto preferred =
        reinterpret_cast<Request>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    if (!getRequest || !setRequest || !preferred)
        return -1;
    int width = -1;
    int height = -1;
    getRequest(control->GetHandle(), &width, &height);
    setRequest(control->GetHandle(), -1, -1);
    int least = 0;
    int natural = 0;
    preferred(control->GetHandle(), &least, &natural);
    setRequest(control->GetHandle(), width, height);
    return natural;
}

// The rectangles of the shown controls whose least size the layout keeps.
std::map<wxWindow*, wxRect> ShownRects(wxWindow* panel)
{
    std::map<wxWindow*, wxRect> rects;
    ForEachControl(panel, [&rects](wxWindow* control) {
        if (control->IsShown() &&
            (dynamic_cast<wxButton*>(control) || dynamic_cast<wxStaticText*>(control) ||
             dynamic_cast<wxTextCtrl*>(control) || dynamic_cast<wxComboBox*>(control)))
            rects[control] = control->GetRect();
    });
    return rects;
}

} // namespace

// Buttons (image buttons too) and labels get their whole best size, text fields and choices
// the whole height the toolkit asks for them (their widths are the layout's).
TEST_F(PanelLook, EveryShownControlGetsAtLeastItsBestSize)
{
    LayOut();
    int whole = 0;
    int fullHeight = 0;
    ForEachControl(panel_, [&](wxWindow* control) {
        if (!control->IsShown())
            return;
        const bool isWhole =
            dynamic_cast<wxButton*>(control) || dynamic_cast<wxStaticText*>(control);
        const bool isField =
            dynamic_cast<wxTextCtrl*>(control) || dynamic_cast<wxComboBox*>(control);
        if (!isWhole && !isField)
            return;
        ++(isWhole ? whole : fullHeight);
        const wxSize size = control->GetSize();
        const wxString name = wxString(control->GetClassInfo()->GetClassName()) + " " +
                              wxString::Format("%d", control->GetId());
        if (isWhole) {
            EXPECT_GE(size.GetWidth(), control->GetBestSize().GetWidth()) << name;
            EXPECT_GE(size.GetHeight(), control->GetBestSize().GetHeight()) << name;
        } else {
            const int needed = ToolkitHeight(control);
            ASSERT_GT(needed, 0) << name;
            EXPECT_GE(size.GetHeight(), needed) << name;
        }
    });
    EXPECT_GT(whole, 30);
    EXPECT_GT(fullHeight, 5);
}

// Text fields and choices hidden at the layout get their whole height too once they are shown:
// the date and caption texts, the count field, the collection row's texts.
TEST_F(PanelLook, FieldsShownLaterGetTheirWholeHeight)
{
    LayOut();
    std::vector<wxWindow*> hidden;
    ForEachControl(panel_, [&hidden](wxWindow* control) {
        if (!control->IsShown() && control->GetContainingSizer() &&
            (dynamic_cast<wxTextCtrl*>(control) || dynamic_cast<wxComboBox*>(control)))
            hidden.push_back(control);
    });
    ASSERT_GT(hidden.size(), 5u);
    for (wxWindow* control : hidden)
        for (wxWindow* window = control; window != panel_; window = window->GetParent())
            window->Show();
    panel_->Layout();
    SettleWindows();
    for (wxWindow* control : hidden) {
        const int needed = ToolkitHeight(control);
        ASSERT_GT(needed, 0) << control->GetId();
        EXPECT_GE(control->GetSize().GetHeight(), needed) << control->GetId();
    }
}

// The count of the folder's pictures is shown whole, whatever its digits ("300", not "30(").
TEST_F(PanelLook, TheCountFieldShowsEveryDigitOfItsCount)
{
    LayOut();
    wxTextCtrl* count = panel_->CountField;
    count->Show();
    for (const char* value : {"300", "1400", "25000"}) {
        count->SetValue(value);
        panel_->Layout();
        SettleWindows();
        const int needed = count->GetSizeFromTextSize(count->GetTextExtent(value).x).x;
        EXPECT_GE(count->GetSize().GetWidth(), needed) << value;
    }
}

// The hints of the fields are shown whole, on every display the panel is laid out for.
TEST_F(PanelLook, TheFieldsShowTheirHintsWhole)
{
    LayOut();
    for (wxTextCtrl* field : {panel_->SearchField, panel_->PrefixField}) {
        const wxString hint = field->GetValue();
        ASSERT_FALSE(hint.empty());
        const int needed = field->GetSizeFromTextSize(field->GetTextExtent(hint).x).x;
        EXPECT_GE(field->GetSize().GetWidth(), needed) << hint;
    }
}

// The sizes hold: laying the panel out again for the same display, as the start-up and a
// change of the panel's font do, changes no control's size.
TEST_F(PanelLook, LayingOutAgainKeepsEverySize)
{
    LayOut();
    const std::map<wxWindow*, wxRect> first = ShownRects(panel_);
    LayOut();
    const std::map<wxWindow*, wxRect> second = ShownRects(panel_);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [control, rect] : first) {
        const auto again = second.find(control);
        ASSERT_NE(again, second.end());
        EXPECT_EQ(again->second.GetSize(), rect.GetSize())
            << control->GetClassInfo()->GetClassName() << " " << control->GetId();
    }
}

// A whole panel made, laid out for the display and shown, as the program starts.
TEST(PanelStart, TheToolkitHasNothingToComplainAbout)
{
    DataDirScope data;
    StderrCapture capture;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Vardelo", wxPoint(0, 0), wxSize(1920, 1040));
    auto* panel = new Vardelo(frame);
    panel->StartupTimer.Stop();
    if (panel->SplashScreen)
        panel->SplashScreen->Destroy();
    frame->Show();
    panel->AdjustLayout();
    panel->BuildCollectionRow();
    panel->Layout();
    SettleWindows();
    delete frame;
    wxTranslations::Set(nullptr);
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Gtk-CRITICAL"), std::string::npos) << text;
    EXPECT_EQ(text.find("Gtk-WARNING"), std::string::npos) << text;
}

TEST_F(PanelLook, GroupLabelsStayInsideThePanel)
{
    LayOut();
    // A picture of the laid-out panel for a developer to look at, when asked for.
    wxString shotPath;
    if (wxGetEnv("VARDELO_LOOK_SHOT", &shotPath)) {
        const wxRect rect(frame_->GetScreenPosition(), frame_->GetSize());
        wxBitmap shot(rect.GetWidth(), rect.GetHeight());
        {
            wxScreenDC screen;
            wxMemoryDC memory(shot);
            memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
        }
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        shot.ConvertToImage().SaveFile(shotPath, wxBITMAP_TYPE_PNG);
    }
    for (wxWindow* box : {static_cast<wxWindow*>(panel_->RenameBox),
                          static_cast<wxWindow*>(panel_->CollectionBox)})
        EXPECT_GE(box->GetPosition().x, 3) << box->GetLabel();
}
