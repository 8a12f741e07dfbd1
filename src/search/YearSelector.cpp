/*
 * Offers the years in a grid of buttons and returns the label of the one clicked.
 * TransferDataToWindow rebuilds the grid from Data.Years in full decades, with years not in the
 * list as blank, disabled buttons. The widths are fitted once the labels are set and again when
 * the dialog is shown. A year button ends the dialog with wxID_OK after storing its label in
 * Data.ChosenYear; cancelling leaves that field alone.
 */
#include "search/YearSelector.h"

#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/ToolkitStyle.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(YearSelector, FittedDialog)
    EVT_BUTTON(YearSelector::CancelId, YearSelector::OnCancel)
    EVT_CLOSE(YearSelector::CloseAsCancel)
    EVT_SHOW(YearSelector::OnShow)
wxEND_EVENT_TABLE()

namespace {

bool ParseYear(const wxString& text, long& year)
{
    // The length is tested first, which limits years to 9999 and so bounds the number of buttons.
    // "-123" also has four characters and is turned away by its sign.
    return text.length() == 4 && text.ToLong(&year) && year >= 0;
}

} // namespace

bool YearSelector::Create(wxWindow* parent, const wxString& caption, wxWindowID id,
                          const wxPoint& pos, const wxSize& size, long style)
{
    if (!FittedDialog::Create(parent, id, caption, pos, size, style))
        return false;
    // Only after the base class has made the window, as the icon needs one.
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
    return true;
}

void YearSelector::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    YearBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    // Ten columns make each row one decade; the number of rows follows from the buttons added.
    YearGrid = new wxGridSizer(10, 5, 5);
    YearBox->Add(YearGrid, 0, wxALL, 5);
    main->Add(YearBox, 0, wxALL, 5);
    main->Add(new wxButton(this, CancelId, Translate("Cancel")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL,
              5);
}

bool YearSelector::TransferDataToWindow()
{
    std::vector<long> years;
    for (const wxString& text : Data.Years) {
        long year = 0;
        if (ParseYear(text, year))
            years.push_back(year);
    }
    // Destroys the buttons of an earlier transfer; YearButtons must be emptied with it, or it
    // would keep pointers to them.
    YearGrid->Clear(true);
    YearButtons.clear();
    wxWindow* box = YearBox->GetStaticBox();
    // Without a usable year the whole box is hidden and only "Cancel" remains.
    GetSizer()->Show(YearBox, !years.empty());
    if (!years.empty()) {
        std::sort(years.begin(), years.end());
        // Rounds out to full decades: 1987 and 2003 give 1980 to 2009, thus 30 buttons in three
        // rows.
        const long first = years.front() / 10 * 10;
        const long last = years.back() / 10 * 10 + 9;
        for (long year = first; year <= last; ++year) {
            // 60 pixels wide, wider when a year needs it in the font; as high as the toolkit asks.
            auto* button = new wxButton(box, FirstYearButtonId + static_cast<int>(year - first),
                                        wxString(), wxDefaultPosition, wxSize(60, -1),
                                        wxBU_EXACTFIT);
            button->Bind(wxEVT_BUTTON, &YearSelector::OnYearButton, this);
            button->Disable();
            YearGrid->Add(button);
            YearButtons.push_back(button);
        }
        for (const wxString& text : Data.Years) {
            long year = 0;
            if (!ParseYear(text, year))
                continue;
            // Buttons lie in year order without gaps, so the distance from the first year is the
            // index: 2003 - 1980 = 23. A year listed twice just labels the same button again.
            wxButton* button = YearButtons[static_cast<size_t>(year - first)];
            button->SetLabel(text);
            button->Enable();
        }
    }
    FitYearButtons();
    Move(Data.Anchor);
    return wxDialog::TransferDataToWindow();
}

void YearSelector::FitYearButtons()
{
    // The width asked for the labels, which the buttons did not have when they were made, in
    // the font the toolkit draws them with.
    ApplyStyleNow(this);
    for (wxButton* button : YearButtons) {
        // Drops the minimum width of an earlier pass and the cached best size, so that the button
        // is measured with its present label and font. A best width of 48 then gives 60, one of 72
        // stays 72.
        button->SetMinSize(wxDefaultSize);
        button->InvalidateBestSize();
        button->SetMinSize(wxSize(std::max(60, button->GetBestSize().x), -1));
    }
    Layout();
    GetSizer()->SetSizeHints(this);
}

void YearSelector::OnShow(wxShowEvent& event)
{
    event.Skip();
    // The toolkit may give the labels their font only once the dialog is on the screen.
    if (event.IsShown())
        FitYearButtons();
}

void YearSelector::OnYearButton(wxCommandEvent& event)
{
    // One handler serves the whole grid and tells the years apart by the button that sent the
    // event. Blank buttons are disabled, so the label is a year from Data.Years.
    if (auto* button = dynamic_cast<wxButton*>(event.GetEventObject()))
        Data.ChosenYear = button->GetLabel();
    EndModal(wxID_OK);
}

// Data.ChosenYear keeps its earlier value here, so the caller has to go by the return code.
void YearSelector::OnCancel(wxCommandEvent& event)
{
    event.Skip();
    EndModal(wxID_CANCEL);
}
