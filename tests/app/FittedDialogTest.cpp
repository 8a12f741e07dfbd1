// The dialog base every built dialog stands on: its controls are built once the window exists,
// the window takes the size its controls need whatever size it was made with, it stands in the
// middle of its parent, and the shared handlers end it with OK or Cancel.
#include "platform/FittedDialog.h"

#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <functional>

namespace {

constexpr int SampleId = 10999;
constexpr int AreaId = 10998;
const wxSize AreaSize(320, 140);

class SampleDialog : public FittedDialog {
public:
    SampleDialog() = default;
    explicit SampleDialog(wxWindow* parent)
    {
        Create(parent, SampleId, "Sample", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE);
    }

    bool TransferDataToWindow() override
    {
        ++ToWindow;
        return FittedDialog::TransferDataToWindow();
    }
    bool TransferDataFromWindow() override
    {
        ++FromWindow;
        return FittedDialog::TransferDataFromWindow();
    }

    int Built = 0;
    wxWindow* BuiltOn = nullptr;
    int ToWindow = 0;
    int FromWindow = 0;

private:
    void CreateControls() override
    {
        ++Built;
        auto* column = new wxBoxSizer(wxVERTICAL);
        SetSizer(column);
        auto* area = new wxPanel(this, AreaId);
        area->SetMinSize(AreaSize);
        BuiltOn = area->GetParent();
        column->Add(area, 0, wxALL, 5);
        auto* buttons = new wxStdDialogButtonSizer;
        buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
        buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
        buttons->Realize();
        column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }

    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(SampleDialog, FittedDialog)
    EVT_BUTTON(wxID_OK, SampleDialog::EndModalOk)
    EVT_BUTTON(wxID_CANCEL, SampleDialog::EndModalCancel)
    EVT_CLOSE(SampleDialog::CloseAsCancel)
wxEND_EVENT_TABLE()

class FittedDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(200, 150), wxSize(900, 640));
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        parent->Destroy();
        ProcessPending();
    }

    // The dialog stands in the middle of its parent, to the pixel the halving rounds to.
    void ExpectCentredOnParent() const
    {
        const wxRect owner = parent->GetScreenRect();
        const wxRect rect = dialog->GetScreenRect();
        const wxPoint middle(owner.x + owner.width / 2, owner.y + owner.height / 2);
        const wxPoint own(rect.x + rect.width / 2, rect.y + rect.height / 2);
        EXPECT_LE(std::abs(own.x - middle.x), 1) << own.x << " against " << middle.x;
        EXPECT_LE(std::abs(own.y - middle.y), 1) << own.y << " against " << middle.y;
    }

    wxFrame* parent = nullptr;
    SampleDialog* dialog = nullptr;
};

// Made at any size and place, the dialog comes out at the size its controls ask for, which
// it cannot be shrunk below, in the middle of its parent.
TEST_F(FittedDialogTest, CreateBuildsTheControlsOnceFitsAndCentres)
{
    const struct {
        wxPoint pos;
        wxSize size;
    } cases[] = {
        {wxDefaultPosition, wxDefaultSize},
        {wxPoint(0, 0), wxSize(40, 30)},
        {wxPoint(1200, 700), wxSize(800, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("made at %d,%d %dx%d", c.pos.x, c.pos.y, c.size.x,
                                      c.size.y).ToStdString());
        dialog = new SampleDialog;
        ASSERT_TRUE(dialog->Create(parent, SampleId, "Sample", c.pos, c.size,
                                   wxDEFAULT_DIALOG_STYLE));
        EXPECT_EQ(dialog->Built, 1);
        EXPECT_EQ(dialog->BuiltOn, dialog);
        EXPECT_EQ(dialog->GetId(), SampleId);
        EXPECT_EQ(dialog->GetTitle(), "Sample");
        EXPECT_EQ(dialog->GetParent(), parent);
        ASSERT_NE(dialog->GetSizer(), nullptr);
        const wxSize needed = dialog->GetSizer()->GetMinSize();
        EXPECT_GE(needed.x, AreaSize.x);
        EXPECT_GE(needed.y, AreaSize.y);
        EXPECT_EQ(dialog->GetClientSize(), needed);
        EXPECT_EQ(dialog->GetMinClientSize(), needed);
        ExpectCentredOnParent();
        dialog->Destroy();
        dialog = nullptr;
    }
}

// A dialog whose own constructor starts the creation gets its own controls: the call that
// builds them is made once the dialog is whole.
TEST_F(FittedDialogTest, TheDialogsConstructorBuildsItsOwnControls)
{
    dialog = new SampleDialog(parent);
    EXPECT_EQ(dialog->Built, 1);
    EXPECT_NE(dialog->FindWindow(AreaId), nullptr);
    EXPECT_EQ(dialog->GetClientSize(), dialog->GetSizer()->GetMinSize());
    ExpectCentredOnParent();
}

// OK ends with wxID_OK, Cancel and the close box with wxID_CANCEL; each showing sets the
// controls up from the data once, and the shared handlers read nothing back.
TEST_F(FittedDialogTest, SharedHandlersEndTheModalDialog)
{
    const struct {
        const char* name;
        std::function<void(SampleDialog&)> end;
        int code;
    } cases[] = {
        {"OK", [](SampleDialog& d) { ClickButton(d.FindWindow(wxID_OK)); }, wxID_OK},
        {"Cancel", [](SampleDialog& d) { ClickButton(d.FindWindow(wxID_CANCEL)); }, wxID_CANCEL},
        {"close box", [](SampleDialog& d) { d.Close(); }, wxID_CANCEL},
    };
    dialog = new SampleDialog(parent);
    int shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = RunModal(*dialog, [&] {
            EXPECT_EQ(dialog->ToWindow, shown + 1);
            c.end(*dialog);
        });
        ++shown;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(dialog->GetReturnCode(), c.code);
        EXPECT_FALSE(dialog->IsModal());
        EXPECT_EQ(dialog->ToWindow, shown);
        EXPECT_EQ(dialog->FromWindow, 0);
    }
}

// Shown without a modal loop, the dialog's close box hides it and leaves it to its owner.
TEST_F(FittedDialogTest, CloseBoxHidesAModelessDialog)
{
    dialog = new SampleDialog(parent);
    dialog->Show();
    ProcessPending();
    ASSERT_TRUE(dialog->IsShown());
    dialog->Close();
    ProcessPending();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsBeingDeleted());
}

} // namespace
