/*
 * Asks for a row count with a slider and hands the answer back in Data.Rows. CreateControls builds
 * the controls, TransferDataToWindow loads the caller's values into them, and the slider handler
 * and OK copy the slider back. Cancel and the close box go to handlers inherited from the base
 * class. The caller must look at the modal result before it uses Data.Rows.
 */
#include "viewing/PicturesMatrixRows.h"

#include "base/UserMessage.h"
#include "platform/FontMap.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(PicturesMatrixRows, FittedDialog)
    EVT_SLIDER(PicturesMatrixRows::RowsSliderId, PicturesMatrixRows::OnRowsSlider)
    EVT_BUTTON(wxID_OK, PicturesMatrixRows::OnOk)
    EVT_BUTTON(wxID_CANCEL, PicturesMatrixRows::EndModalCancel)
    EVT_CLOSE(PicturesMatrixRows::CloseAsCancel)
wxEND_EVENT_TABLE()

PicturesMatrixRows::PicturesMatrixRows(wxWindow* parent)
{
    Create(parent);
}

bool PicturesMatrixRows::Create(wxWindow* parent)
{
    return FittedDialog::Create(parent, DialogId, wxString(), wxDefaultPosition,
                                wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                    wxTAB_TRAVERSAL);
}

void PicturesMatrixRows::CreateControls()
{
    // Set before the controls are made, because they take over the font of their parent when they
    // are created.
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    Text = new wxStaticText(this, wxID_STATIC, Translate("Number of thumbnail rows in matrix"));
    main->Add(Text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The 4 is a starting value only: TransferDataToWindow replaces it with the caller's row
    // count.
    Slider = new wxSlider(this, RowsSliderId, 4, MinRows, MaxRows, wxDefaultPosition,
                          wxSize(200, -1),
                          wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS | wxSL_MIN_MAX_LABELS |
                              wxSL_VALUE_LABEL);
    main->Add(Slider, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, Translate("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    CancelButton = new wxButton(this, wxID_CANCEL, Translate("Cancel"));
    buttons->AddButton(CancelButton);
    // Realize arranges the buttons in the platform's order, so it must come after the last
    // AddButton.
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool PicturesMatrixRows::TransferDataToWindow()
{
    SetTitle(Data.Title);
    // A row count from an old settings file may lie outside what the matrix can show.
    Data.Rows = std::clamp(Data.Rows, MinRows, MaxRows);
    // The clamped value goes back into Data as well, so both agree from the start: 0 gives 1, and
    // 9 gives 6.
    Slider->SetValue(Data.Rows);
    return wxDialog::TransferDataToWindow();
}

void PicturesMatrixRows::OnRowsSlider(wxCommandEvent&)
{
    // Data follows the slider before OK is pressed, so after a cancel it may hold a count the user
    // did not confirm.
    Data.Rows = Slider->GetValue();
}

void PicturesMatrixRows::OnOk(wxCommandEvent&)
{
    Data.Rows = Slider->GetValue();
    EndModal(wxID_OK);
}
