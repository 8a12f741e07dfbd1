// Sizes of the controls for the display the panel runs on.
#include "mainpanel/Vardelo.h"

#include "base/UserMessage.h"
#include "mainpanel/ScreenLayout.h"
#include "platform/DisplayMetrics.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <dlfcn.h>
#include <initializer_list>

bool Vardelo::AdjustLayout()
{
    const ScreenLayout l = ComputeScreenLayout(DisplayMetrics::Current());
    ScreenSize = l.ScreenSize;
    DisplayWidth = l.DisplayWidth;
    DisplayHeight = l.DisplayHeight;
    DisplaySize = l.DisplaySize;
    WidthScale = l.WidthScale;
    HeightScale = l.HeightScale;
    CollectionTextHeight = l.CollectionTextHeight;
    IconButtonSize = l.IconButtonSize;
    TextButtonSize = l.TextButtonSize;
    SmallButtonSize = l.SmallButtonSize;
    LargePictureSize = l.LargePictureSize;
    SmallPictureSize = l.SmallPictureSize;
    CaptionFieldSize = l.CaptionFieldSize;
    ClearButtonSize = l.ClearButtonSize;

    const int k = l.ClearSide();
    const int t = CollectionTextHeight;
    const int listWidth = l.ListSize.GetWidth();
    const auto minimum = [this](std::initializer_list<wxWindow*> windows, const wxSize& dip) {
        for (wxWindow* window : windows)
            window->SetMinSize(FromDIP(dip));
    };
    const std::initializer_list<wxWindow*> imageButtons = {
        Up1Button,        Up10Button,         TargetButton,
        Down1Button,      Down10Button,       RotateClockwiseButton,
        FlipButton,       RotateCounterClockwiseButton, DeleteButton,
        ShowDateButton,   InsertDateButton,   PrepareEmailButton,
        SendEmailButton,  ExternalEditorButton, RestoreButton};

    minimum({FirstPictureView}, LargePictureSize);
    minimum({FirstMiddleView, SecondMiddleView}, SmallPictureSize);
    minimum({LastPictureView}, LargePictureSize);
    minimum({PictureList}, l.ListSize);
    minimum({FolderField}, CaptionFieldSize);
    minimum({CountField}, wxSize(40, 33));
    minimum(imageButtons, IconButtonSize);
    minimum({NewPicturesButton, YearButton, FolderButton, SortButton, SelectAllButton,
             RenameButton, CancelActionButton, RenumberButton, SlideShowButton,
             DirectSlideShowButton, RemoteButton, QuitButton, AcceptMoveButton, CancelMoveButton,
             MoveToFolderButton, CopyToFolderButton, ExportButton},
            TextButtonSize);
    minimum({PrefixField}, wxSize(TextButtonSize.GetWidth() - 2, k));
    minimum({ClearCaptionButton, ClearCaptionsButton}, ClearButtonSize);
    minimum({SearchField}, wxSize(TextButtonSize.GetWidth() - k, k));
    minimum({SearchButton}, ClearButtonSize);
    minimum({CaptionField, CaptionsCombo}, wxSize(listWidth, k));
    minimum({CollectionButton}, wxSize(l.CollectionButtonSide, l.CollectionButtonSide));
    minimum({CloseCollectionButton}, ClearButtonSize);
    minimum({FirstCaptionText, FirstDateText}, wxSize(LargePictureSize.GetWidth(), t));
    minimum({FirstMiddleBox, SecondMiddleBox}, SmallPictureSize);
    minimum({FirstMiddleText, SecondMiddleText}, wxSize(SmallPictureSize.GetWidth(), t));
    minimum({LastCaptionText, LastDateText}, wxSize(LargePictureSize.GetWidth(), t));
    minimum({EmailCountField}, wxSize(IconButtonSize.GetWidth(), -1));
    minimum({ProgressGauge}, wxSize(LargePictureSize.GetWidth(), -1));
    minimum({HelpButton, HowToButton, AboutButton, QueryButton, SettingsButton}, SmallButtonSize);
    minimum({MasterFolderCombo}, wxSize(-1, SmallButtonSize.GetHeight()));

    for (wxWindow* button : imageButtons)
        if (button != RestoreButton && button != ExternalEditorButton)
            button->Disable();
    EmailCountField->Disable();
    EmailCountField->Hide();

    for (wxWindow* tool : std::initializer_list<wxWindow*>{PrefixField, ClearCaptionButton,
                                                           CaptionField, SearchField,
                                                           SearchButton, ClearCaptionsButton,
                                                           CaptionsCombo})
        tool->Show();
    ClearCaptionButton->Disable();
    ClearCaptionsButton->Disable();
    SearchButton->Disable();
    CloseCollectionButton->Disable();

    SmallTextFont = FirstMiddleText->GetFont();
    SmallTextFont.SetPointSize(7);
    for (wxWindow* text : std::initializer_list<wxWindow*>{FirstCaptionText, FirstDateText,
                                                           LastCaptionText, LastDateText,
                                                           FirstMiddleText, SecondMiddleText})
        text->SetFont(SmallTextFont);

    PictureViewsGrid->Layout();
    ExternalEditorButton->Show(!JpgEditor.empty());
    ProgressGauge->Hide();
    FolderButton->Show();
    if (!RemoteMasterFolder.empty())
        NamesOnDiskLabel->SetLabel(Translate("Names on disk") + " - " + Translate("This computer"));

    KeepDrawableSizes(this);
    GetSizer()->SetMinSize(wxDefaultSize);
    GetSizer()->Fit(this);
    Layout();
    EnlargedOpen = false;
    return true;
}

namespace {

// The height the toolkit itself asks for a text field or a choice, whatever height it was
// given and shown or not: the toolkit's best size of a text field grows with the height the
// field has, so that raising a field to it would make it taller at every layout, and a hidden
// control asks for nothing. The few functions needed are found in the running program.
int NaturalHeight(wxWindow* control)
{
    using Request = void (*)(void*, int*, int*);
    using SetRequest = void (*)(void*, int, int);
    using Visible = int (*)(void*);
    using SetVisible = void (*)(void*, int);
    static const auto getRequest =
        reinterpret_cast<Request>(dlsym(RTLD_DEFAULT, "gtk_widget_get_size_request"));
    static const auto setRequest =
        reinterpret_cast<SetRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    static const auto preferred =
        reinterpret_cast<Request>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    static const auto visible =
        reinterpret_cast<Visible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    static const auto setVisible =
        reinterpret_cast<SetVisible>(dlsym(RTLD_DEFAULT, "gtk_widget_set_visible"));
    void* widget = control->GetHandle();
    if (!getRequest || !setRequest || !preferred || !visible || !setVisible || !widget)
        return control->GetBestSize().GetHeight();
    int width = -1;
    int height = -1;
    getRequest(widget, &width, &height);
    setRequest(widget, width, -1);
    // Shown only while it is measured: nothing is drawn before it is hidden again.
    const bool hidden = !visible(widget);
    if (hidden)
        setVisible(widget, 1);
    int least = 0;
    int natural = 0;
    preferred(widget, &least, &natural);
    if (hidden)
        setVisible(widget, 0);
    setRequest(widget, width, height);
    return natural;
}

} // namespace

void KeepDrawableSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        KeepDrawableSizes(child);
        const bool whole = dynamic_cast<wxButton*>(child) || dynamic_cast<wxStaticText*>(child);
        const bool fullHeight = dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxComboBox*>(child);
        if (!whole && !fullHeight)
            continue;
        wxSize least = child->GetMinSize();
        // A label without a size of its own follows its text, whatever text it gets later.
        if (dynamic_cast<wxStaticText*>(child) && least == wxDefaultSize)
            continue;
        if (whole)
            least.IncTo(child->GetBestSize());
        else if (least.GetHeight() != wxDefaultCoord)
            least.SetHeight(std::max(least.GetHeight(), NaturalHeight(child)));
        child->SetMinSize(least);
    }
}
