/*
 * Checks that SetFontRecursive gives a window and the controls below it one font and fits their
 * sizes to it, while a frame owned by one of them is left alone. Each test builds a small shown
 * window, calls the function and compares fonts and sizes; destroying the outer frame at the end
 * takes its children along.
 */
#include "platform/WindowFonts.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

TEST(SetFontRecursive, EveryWindowGetsTheFontAndItsBestSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* panel = new wxPanel(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(panel, wxID_ANY, "A caption of some length");
    auto* button = new wxButton(panel, wxID_ANY, "Rotate");
    sizer->Add(label);
    sizer->Add(button);
    panel->SetSizer(sizer);
    frame->Show();

    const wxFont big(wxFontInfo(28).Family(wxFONTFAMILY_SWISS));
    // Far too small for the label, so the size check below can hold only if the call resized the
    // button.
    button->SetSize(5, 5);
    SetFontRecursive(frame, big);
    for (wxWindow* w : {static_cast<wxWindow*>(frame), static_cast<wxWindow*>(panel),
                        static_cast<wxWindow*>(label), static_cast<wxWindow*>(button)})
        EXPECT_EQ(w->GetFont(), big);
    EXPECT_EQ(button->GetSize(), button->GetBestSize());
    // The panel was fitted around its children.
    EXPECT_GE(panel->GetSize().GetWidth(), label->GetSize().GetWidth());
    // The vertical sizer stacks the two controls, so the panel needs at least the sum of their
    // heights.
    EXPECT_GE(panel->GetSize().GetHeight(), label->GetSize().GetHeight() + button->GetSize().GetHeight());

    // The same font again changes no font but still fits the windows.
    button->SetSize(5, 5);
    SetFontRecursive(frame, big);
    EXPECT_EQ(button->GetFont(), big);
    EXPECT_EQ(button->GetSize(), button->GetBestSize());
    frame->Destroy();
}

// A frame the window owns, such as the help, is no part of its layout: it keeps its size.
TEST(SetFontRecursive, OwnedFramesKeepTheirSizeAndFont)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* panel = new wxPanel(frame);
    // The panel is the parent, so this frame is among its children and a walk down from the panel
    // meets it.
    auto* owned = new wxFrame(panel, wxID_ANY, "help", wxDefaultPosition, wxSize(900, 700));
    new wxStaticText(owned, wxID_ANY, "page");
    frame->Show();
    owned->Show();
    const wxFont before = owned->GetFont();
    // Font and size are read after Show, so that changes made by showing the frame are not blamed
    // on the call.
    const wxSize size = owned->GetSize();

    SetFontRecursive(panel, wxFont(wxFontInfo(28).Family(wxFONTFAMILY_SWISS)));
    EXPECT_EQ(owned->GetSize(), size);
    EXPECT_EQ(owned->GetFont(), before);
    frame->Destroy();
}
