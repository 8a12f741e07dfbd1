// The caption options shared by the slide show's start screen and its navigator: the
// "Superposed caption" box with its check boxes, colour picker, size buttons and sample.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxBitmapButton;
class wxCheckBox;
class wxColourPickerCtrl;
class wxSizer;
class wxStaticText;
class wxWindow;

// The largest caption size either dialog lets the user reach.
inline constexpr int MaxCaptionSize = 50;

// A caption size held between the dialog's minimum and MaxCaptionSize.
int ClampCaptionSize(int size, int minSize);

// Builds the box's controls with the ids given, in the order the two dialogs show them, and
// keeps the sample text in step with the size, colour and font.
class CaptionOptions {
public:
    struct Ids {
        int insertCaption;
        int insertDate;
        int colour;
        int minus;
        int plus;
    };

    // Adds the box to `sizer`.
    void Build(wxWindow* parent, wxSizer* sizer, const Ids& ids);
    // Sets the controls up; `size` is clamped into the allowed range first and returned.
    int SetUp(bool insertCaption, bool insertDate, const wxColour& colour, const wxFont& font,
              int size, int minSize);
    // The size after a press of minus or plus, held in range; the sample and the buttons
    // follow.
    int ChangeSize(int delta);
    void SetColour(const wxColour& colour);
    // Enables the colour, sample and size controls exactly when the caption is inserted.
    void EnableCaptionControls(bool insertCaption);

    wxCheckBox* InsertCaptionBox = nullptr;
    wxCheckBox* InsertDateBox = nullptr;
    wxColourPickerCtrl* ColourPicker = nullptr;
    wxBitmapButton* MinusButton = nullptr;
    wxBitmapButton* PlusButton = nullptr;
    wxStaticText* Sample = nullptr;

private:
    void UpdateButtons();
    void ApplySample();

    wxWindow* parent_ = nullptr;
    wxFont font_;
    wxColour colour_;
    int size_ = 0;
    int minSize_ = 0;
    bool captionControlsEnabled_ = true;
};
