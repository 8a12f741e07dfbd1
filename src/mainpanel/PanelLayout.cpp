// Sizes of the controls for the display the panel runs on.
#include "mainpanel/Vardelo.h"

#include "base/UserMessage.h"
#include "mainpanel/ScreenLayout.h"
#include "platform/DisplayMetrics.h"
#include "platform/ToolkitStyle.h"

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
    minimum({CountField}, wxSize(-1, 33));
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

    EmailCountField->Hide();

    for (wxWindow* tool : std::initializer_list<wxWindow*>{PrefixField, ClearCaptionButton,
                                                           CaptionField, SearchField,
                                                           SearchButton, ClearCaptionsButton,
                                                           CaptionsCombo})
        tool->Show();

    wxFont smallTextFont = FirstMiddleText->GetFont();
    smallTextFont.SetPointSize(7);
    for (wxWindow* text : std::initializer_list<wxWindow*>{FirstCaptionText, FirstDateText,
                                                           LastCaptionText, LastDateText,
                                                           FirstMiddleText, SecondMiddleText})
        text->SetFont(smallTextFont);

    PictureViewsGrid->Layout();
    ExternalEditorButton->Show(!JpgEditor.empty());
    ProgressGauge->Hide();
    FolderButton->Show();
    if (!RemoteMasterFolder.empty())
        NamesOnDiskLabel->SetLabel(Translate("Names on disk") + " - " + Translate("This computer"));

    // Sizes asked before the toolkit has taken the panel's font in are those of its default font.
    ApplyStyleNow(this);
    KeepDrawableSizes(this);
    // A field narrower than its hint in the panel's font (a small screen's scaled width) widens
    // to show it whole.
    const auto showHints = [](wxTextCtrl* field, std::initializer_list<wxString> hints) {
        wxSize least = field->GetMinSize();
        for (const wxString& hint : hints)
            least.SetWidth(std::max(least.GetWidth(),
                                    field->GetSizeFromTextSize(field->GetTextExtent(hint).x).x));
        field->SetMinSize(least);
    };
    showHints(SearchField, {Translate("Search...")});
    showHints(PrefixField, {Translate("Prefix"), Translate("Postfix")});
    KeepCountRowWidth();
    GetSizer()->SetMinSize(wxDefaultSize);
    // Buttons and fields take what their text needs in the panel's font, which on a small screen
    // is more than the scaled sizes: the picture list and the fields of its width give up what
    // the window lacks.
    // The room is the one the main window gets on the work area: before the window manager has
    // placed it, the window's own client size is a few pixels.
    const wxSize room = PanelRoom(DisplayMetrics::Current(), FromDIP(FrameTitleAndBorders));
    const wxSize needed = GetSizer()->CalcMin();
    const int wider = needed.GetWidth() - room.GetWidth();
    int taller = needed.GetHeight() - room.GetHeight();
    if (taller > 0) {
        // The gaps between the command buttons go first.
        for (wxSizer* column : {static_cast<wxSizer*>(RenameBoxSizer),
                                static_cast<wxSizer*>(MoveBoxSizer)})
            for (wxSizerItem* item : column->GetChildren())
                item->SetBorder(0);
        taller = GetSizer()->CalcMin().GetHeight() - room.GetHeight();
    }
    if (wider > 0)
        for (wxWindow* field : {static_cast<wxWindow*>(PictureList),
                                static_cast<wxWindow*>(FolderField),
                                static_cast<wxWindow*>(CaptionField),
                                static_cast<wxWindow*>(CaptionsCombo)}) {
            wxSize least = field->GetMinSize();
            least.SetWidth(std::max(least.GetWidth() - wider, FromDIP(160)));
            field->SetMinSize(least);
        }
    if (taller > 0) {
        wxSize least = PictureList->GetMinSize();
        least.SetHeight(std::max(least.GetHeight() - taller, FromDIP(120)));
        PictureList->SetMinSize(least);
    }
    GetSizer()->Fit(this);
    Layout();
    EnlargedOpen = false;
    return true;
}

void Vardelo::KeepCountRowWidth()
{
    // The label's texts differ in width, and a shown count is framed up to this much wider
    // than the toolkit tells of it while hidden: the first column keeps, from the start, the
    // room the widest of them takes shown, so that no later text moves the columns right of it.
    constexpr int ShownCountFrame = 30;
    const wxString labelText = FilesLabel->GetLabel();
    wxSize label;
    for (const wxString& type : {MainFileType, DefaultFileType, OriginalFolderName})
        for (const char* text : {"* files in:", "* files\nin folder:"}) {
            FilesLabel->SetLabel(MessageTokens().Star(type).Apply(Translate(text)));
            FilesLabel->InvalidateBestSize();
            label.IncTo(FilesLabel->GetBestSize());
        }
    FilesLabel->SetLabel(labelText);
    FilesLabel->InvalidateBestSize();
    CountField->InvalidateBestSize();
    const int count = CountField->GetEffectiveMinSize().GetWidth() + ShownCountFrame;
    // The count's and the label's borders in the row.
    BoxA->SetMinSize(wxSize(count + label.GetWidth() + 20, -1));
}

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
