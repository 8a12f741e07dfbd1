/*
 * Edits the program's settings in a dialog that works on the copy in Data.Values. A table pairs
 * each settings value with the control that shows it, and ShowValue and TakeValue both follow that
 * table, so that loading and storing the dialog are loops over the same list. In between, some
 * handlers change Data.Values at once and redraw a sample or a number, while others change a field
 * or a chosen path that is collected later. Apply checks the texts first, then collects all values
 * and closes. The controls must be built before a value is shown or taken.
 */
#include "settings/Settings.h"

#include "base/SettingsFile.h"
#include "base/UserMessage.h"
#include "platform/FontMap.h"
#include "platform/Paths.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"
#include "settings/EmailClient.h"
#include "platform/FittedTextField.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/link.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>
#include <variant>

namespace {
// Narrow enough for the dialog to fit a 1366-pixel screen in the main window's font.
constexpr int PathFieldWidth = 240;

// How a value of the settings meets its control.
struct NoControl {
    // A value bound this way passes through the dialog unchanged: showing it and taking it do
    // nothing.
    const char* why;
};
// Pointers to members let the table be a compile-time constant: an entry names the control's place
// in the class, and `this->*` finds the widget once a dialog exists.
struct CheckBox {
    wxCheckBox* Settings::*box;
};
// Serves a bool. Both buttons are set when it is shown, but whenTrue alone is read back, as the
// group keeps one of the two on.
struct RadioPair {
    wxRadioButton* Settings::*whenTrue;
    wxRadioButton* Settings::*whenFalse;
};
// A read-only field; the folder comes back with a trailing separator.
struct FolderField {
    wxTextCtrl* Settings::*field;
};
// Taken back exactly as it stands, without the separator that a folder gets.
struct TextField {
    wxTextCtrl* Settings::*field;
};
// Shows an int32_t as decimal digits. A text that cannot be read as a number leaves the stored
// value as it was.
struct NumberField {
    wxTextCtrl* Settings::*field;
};
// The picker's working copy holds the program's path; the field shows its name.
struct ProgramField {
    wxTextCtrl* Settings::*field;
    wxString Settings::*path;
    wxString SettingsDTX::*name;
};
// With a unit of 1000 a stored 3000 stands at step 3. A stored 3500 stands there too and is taken
// back as 3000, because the division drops the remainder.
struct Slider {
    wxSlider* Settings::*slider;
    int unit; // of the value per step of the slider
};
struct ColourPicker {
    wxColourPickerCtrl* Settings::*picker;
};
// The sample text is shown at the value's point size.
struct SizeSample {
    wxStaticText* Settings::*sample;
};

using Control = std::variant<NoControl, CheckBox, RadioPair, FolderField, TextField, NumberField,
                             ProgramField, Slider, ColourPicker, SizeSample>;

// The value repeats the entry's index, which is what allows the order of the table to be checked
// while compiling.
struct Binding {
    SettingsValue value;
    Control control;
};

using V = SettingsValue;
// ControlFor indexes this array with the value itself, so a new SettingsValue needs its entry at
// the same place as in the enumeration. The kind of control must also fit the type of the settings
// member, because Member asks for that exact type.
constexpr Binding Bindings[] = {
    {V::MasterFolder, FolderField{&Settings::BaseMasterFolderText}},
    {V::RemoteMasterFolder, FolderField{&Settings::RemoteMasterFolderText}},
    {V::LastOpenedFolder, NoControl{"the folder the panel opened last"}},
    {V::FileType, NoControl{"the type new pictures are filed as"}},
    {V::EmailClient,
     ProgramField{&Settings::EmailProgramText, &Settings::EmailCommand,
                  &SettingsDTX::EmailClientName}},
    {V::GenerateDate, NoControl{"kept in the file only"}},
    {V::AutoRotate, CheckBox{&Settings::AutoRotateBox}},
    {V::KeepOriginals, CheckBox{&Settings::KeepOriginalsBox}},
    {V::CaptionMode, RadioPair{&Settings::PrefixButton, &Settings::PostfixButton}},
    {V::ShowDate, CheckBox{&Settings::ShowDateBox}},
    {V::ShowFolder, CheckBox{&Settings::ShowFolderBox}},
    {V::SlideInterval, Slider{&Settings::IntervalSlider, 1000}},
    {V::JpgEditor,
     ProgramField{&Settings::JpgEditorText, &Settings::JpgEditorPath, &SettingsDTX::JpgEditorName}},
    {V::RawEditor,
     ProgramField{&Settings::RawEditorText, &Settings::RawEditorPath, &SettingsDTX::RawEditorName}},
    {V::RawType, TextField{&Settings::RawTypeText}},
    {V::SuperposeCaption, CheckBox{&Settings::InsertCaptionBox}},
    {V::CaptionColour, ColourPicker{&Settings::CaptionColourPicker}},
    {V::CaptionFontSize, SizeSample{&Settings::CaptionSample}},
    {V::PictureDate, CheckBox{&Settings::PictureDateBox}},
    {V::ScrollSpeed, NumberField{&Settings::ScrollSpeedText}},
    {V::FontSize, NumberField{&Settings::GlobalSizeText}},
    {V::NameCorrection,
     RadioPair{&Settings::NameCorrectionEnable, &Settings::NameCorrectionDisable}},
};

// The count is compared first, since the loop cannot notice an entry missing at the end. With
// equal counts and each entry at its own index, no value can be missing or listed twice.
constexpr bool OneBindingPerValue()
{
    if (std::size(Bindings) != SettingsValueCount)
        return false;
    for (size_t i = 0; i < std::size(Bindings); ++i)
        if (static_cast<size_t>(Bindings[i].value) != i)
            return false;
    return true;
}
static_assert(OneBindingPerValue(), "one binding per value, in the order of SettingsValue");

// Plain indexing without a bounds check: the value must be a real enumerator, not a count or a
// cast number.
const Control& ControlFor(SettingsValue value)
{
    return Bindings[static_cast<size_t>(value)].control;
}

// T has to be the exact type of the settings member, otherwise std::get throws: bool for check
// boxes and radio pairs, wxString for the text, folder and program fields, int32_t for numbers,
// the slider and the size sample, wxColour for the picker. The result refers into `data`, so the
// same call serves for reading and for writing.
template <typename T>
T& Member(AppData& data, SettingsValue value)
{
    return data.*std::get<T AppData::*>(SettingsMemberOf(value));
}

// Joins several lambdas into one visitor for std::visit. None of the lambdas used with it is
// generic, so a new kind of control does not compile until each visit handles it. Without a
// deduction guide this relies on C++20's deduction for aggregates.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
} // namespace

// An empty answer means that no folder is set and must stay empty: a separator added to it would
// name the root folder.
wxString SettingsFolderAnswer(const wxString& folder)
{
    return folder.empty() ? folder : EnsureTrailingSeparator(folder);
}

// Keeps the types whose name has exactly three characters, in their order: "CR2", "Video" and
// "NEF" give "CR2" and "NEF".
wxArrayString RawTypeChoices(const wxArrayString& fileTypes)
{
    wxArrayString choices;
    for (const wxString& type : fileTypes) {
        if (type.length() == 3)
            choices.Add(type);
    }
    return choices;
}

// A list box tall enough to show `rows` entries without a scroll bar: a list shorter than the
// toolkit's scroll bar makes it complain while it lays the bar out.
int ListHeightFor(const wxWindow* list, int rows)
{
    // Three rows with a character height of 16 need 3 * 26 + 8 = 86 pixels. The result depends on
    // the list's present font, so it must be computed again when the font changes.
    return rows * (list->GetCharHeight() + 10) + 8;
}

// The RAW types shown at once: three, or as many as there are up to six.
int RawTypeRows(unsigned count)
{
    // No types still give 3 rows, 5 types give 5, and 9 give 6 with the others reached by
    // scrolling.
    return static_cast<int>(std::clamp(count, 3u, 6u));
}

// Drops the folder and the extension: "/opt/tools/edit.sh" is shown as "edit". The path cannot be
// found again from this name, which is why the dialog keeps it separately.
wxString ProgramDisplayName(const wxString& path)
{
    return wxFileName(path).GetName();
}

// The dialogs nothing opens are linked in with this one, so that the class registry knows them.
wxFORCE_LINK_MODULE(Information);
wxFORCE_LINK_MODULE(FileTypes);
wxFORCE_LINK_MODULE(Loading);
wxFORCE_LINK_MODULE(SavePicturesInEmail);
wxFORCE_LINK_MODULE(User);
wxFORCE_LINK_MODULE(UserSelection);
wxFORCE_LINK_MODULE(YesNo);

wxIMPLEMENT_DYNAMIC_CLASS(Settings, wxDialog);

// The ids must be those given to the controls in CreateControls, or a click does not reach its
// handler. The handlers of wxID_OK and wxID_CANCEL do not skip their events, so wxDialog's own
// handling of these two buttons does not run.
wxBEGIN_EVENT_TABLE(Settings, wxDialog)
    EVT_BUTTON(Settings::BaseMasterFolderId, Settings::OnBaseMasterFolder)
    EVT_BUTTON(Settings::RemoteMasterFolderId, Settings::OnRemoteMasterFolder)
    EVT_BUTTON(Settings::EmailProgramId, Settings::OnEmailProgram)
    EVT_BUTTON(Settings::JpgEditorId, Settings::OnJpgEditor)
    EVT_BUTTON(Settings::RawEditorId, Settings::OnRawEditor)
    EVT_LISTBOX(Settings::RawTypeListId, Settings::OnRawTypeSelected)
    EVT_CHECKBOX(Settings::AutoRotateId, Settings::OnAutoRotate)
    EVT_BUTTON(Settings::ScrollSpeedMinusId, Settings::OnScrollSpeedMinus)
    EVT_BUTTON(Settings::ScrollSpeedPlusId, Settings::OnScrollSpeedPlus)
    EVT_SLIDER(Settings::IntervalSliderId, Settings::OnIntervalSlider)
    EVT_CHECKBOX(Settings::InsertCaptionId, Settings::OnInsertCaption)
    EVT_COLOURPICKER_CHANGED(Settings::CaptionColourId, Settings::OnCaptionColour)
    EVT_BUTTON(Settings::CaptionSizeMinusId, Settings::OnCaptionSizeMinus)
    EVT_BUTTON(Settings::CaptionSizePlusId, Settings::OnCaptionSizePlus)
    EVT_RADIOBUTTON(Settings::PrefixId, Settings::OnPrefix)
    EVT_RADIOBUTTON(Settings::PostfixId, Settings::OnPostfix)
    EVT_BUTTON(Settings::GlobalSizeMinusId, Settings::OnGlobalSizeMinus)
    EVT_BUTTON(Settings::GlobalSizePlusId, Settings::OnGlobalSizePlus)
    EVT_BUTTON(wxID_OK, Settings::OnApply)
    EVT_BUTTON(wxID_CANCEL, Settings::OnCancel)
wxEND_EVENT_TABLE()

Settings::Settings(wxWindow* parent, const wxString& caption)
{
    Create(parent, caption);
}

// Builds the window but shows no values yet. ShowModal initialises the dialog, which calls
// TransferDataToWindow, so Data has to be filled between this call and ShowModal.
bool Settings::Create(wxWindow* parent, const wxString& caption)
{
    if (!wxDialog::Create(parent, DialogId, caption, wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                              wxTAB_TRAVERSAL))
        return false;
    // Set before the controls are made, because both sample labels are created with this text.
    SampleText = Translate("Character size");
    CreateControls();
    Centre(wxBOTH);
    return true;
}

wxBitmap Settings::FindEmbeddedBitmap(const wxString& name)
{
    // A name outside this list gives an empty bitmap, even if such an image is compiled in. An
    // image newly used in the dialog has to be added here as well.
    static const wxString known[] = {"MinusMini.xpm", "PlusMini.xpm", "PlusMiniDisabled.xpm",
                                     "MinusMiniDisabled.xpm", "EtoileOuestSeul.xpm"};
    if (std::find(std::begin(known), std::end(known), name) == std::end(known))
        return wxNullBitmap;
    return FindCompiledImage(name);
}

void Settings::CreateControls()
{
    // Comes before the first child, since children take over the dialog's font when they are
    // created and their best sizes follow from it.
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxGridBagSizer(0, 0);
    // Row 4 of this grid holds nothing, so its height comes from this size and forms the gap above
    // the slideshow group.
    grid->SetEmptyCellSize(wxSize(10, 20));
    top->Add(grid, 0, wxALL, 5);

    // The last two parameters are references to the members that receive the new controls. The
    // parent is passed apart from the sizer, because the editor rows lie in a plain sizer inside a
    // static box and must still be children of that box.
    const auto pickerRow = [&](wxSizer* sizer, wxWindow* parent, int buttonId, int textId,
                               const wxString& label, wxButton*& button, wxTextCtrl*& text) {
        // The button takes the width of its text: a fixed one cuts it in a larger font.
        button = new wxButton(parent, buttonId, Translate(label));
        sizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // A longer path scrolls in its field.
        text = new wxTextCtrl(parent, textId, wxString(), wxDefaultPosition,
                              wxSize(PathFieldWidth, -1), wxTE_READONLY);
        sizer->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // Translates the title itself, so callers pass the untranslated text. Controls placed in the
    // group take its static box as their parent, not the dialog.
    const auto group = [&](const wxString& title, int orientation) {
        return new wxStaticBoxSizer(orientation, this, Translate(title));
    };

    wxStaticBoxSizer* base = group("Master Folder on this computer", wxHORIZONTAL);
    pickerRow(base, base->GetStaticBox(), BaseMasterFolderId, BaseMasterFolderTextId,
              "Define the Base Master folder", BaseMasterFolderButton, BaseMasterFolderText);
    grid->Add(base, wxGBPosition(0, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* remote = group("Master Folder on the remote computer", wxHORIZONTAL);
    pickerRow(remote, remote->GetStaticBox(), RemoteMasterFolderId, RemoteMasterFolderTextId,
              "Browse for Remote Master folder", RemoteMasterFolderButton, RemoteMasterFolderText);
    grid->Add(remote, wxGBPosition(1, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* email = group("Email application", wxHORIZONTAL);
    pickerRow(email, email->GetStaticBox(), EmailProgramId, EmailProgramTextId,
              "Select the Email application", EmailProgramButton, EmailProgramText);
    grid->Add(email, wxGBPosition(2, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* editors = group("Picture Editing Applications", wxVERTICAL);
    auto* jpgRow = new wxBoxSizer(wxHORIZONTAL);
    pickerRow(jpgRow, editors->GetStaticBox(), JpgEditorId, JpgEditorTextId,
              "Select the JPG picture editing application", JpgEditorButton, JpgEditorText);
    editors->Add(jpgRow);
    auto* rawRow = new wxBoxSizer(wxHORIZONTAL);
    pickerRow(rawRow, editors->GetStaticBox(), RawEditorId, RawEditorTextId,
              "Select the RAW picture editing application", RawEditorButton, RawEditorText);
    editors->Add(rawRow);
    grid->Add(editors, wxGBPosition(3, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    auto* inner = new wxGridBagSizer(0, 0);
    // Columns 0 and 1 of the inner grid stay empty and take this width, which sets its two groups
    // 20 pixels to the right.
    inner->SetEmptyCellSize(wxSize(10, 20));
    wxStaticBoxSizer* newPictures = group("New pictures", wxVERTICAL);
    AutoRotateBox = new wxCheckBox(newPictures->GetStaticBox(), AutoRotateId,
                                   Translate("Auto rotate pictures"));
    newPictures->Add(AutoRotateBox, 0, wxALL, 5);
    KeepOriginalsBox =
        new wxCheckBox(newPictures->GetStaticBox(), KeepOriginalsId,
                       Translate("Save the original pictures before rotation or retouch"));
    KeepOriginalsBox->SetToolTip(
        Translate("Applies to modifications by Vardelo, not by external applications"));
    // Depends on the auto rotate box, which is not ticked yet. TransferDataToWindow and
    // OnAutoRotate set this state again.
    KeepOriginalsBox->Disable();
    newPictures->Add(KeepOriginalsBox, 0, wxALL, 5);
    inner->Add(newPictures, wxGBPosition(0, 2), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* rawType = group("RAW type", wxVERTICAL);
    RawTypeList = new wxListBox(rawType->GetStaticBox(), RawTypeListId, wxDefaultPosition,
                                wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    // The list is still empty, so this reserves the smallest height, three rows.
    // TransferDataToWindow repeats it once the types and the final font are known.
    RawTypeList->SetMinSize(wxSize(70, ListHeightFor(RawTypeList, RawTypeRows(0))));
    rawType->Add(RawTypeList, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    RawTypeText = new wxTextCtrl(rawType->GetStaticBox(), RawTypeTextId, wxString(),
                                 wxDefaultPosition, wxSize(60, -1), wxTE_READONLY | wxTE_CENTER);
    rawType->Add(RawTypeText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    inner->Add(rawType, wxGBPosition(0, 3), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);
    grid->Add(inner, wxGBPosition(0, 1), wxGBSpan(2, 1), wxEXPAND);

    const auto bitmapButton = [&](wxWindow* parent, int id, const wxString& image,
                                  const wxString& disabledImage) {
        auto* button = new wxBitmapButton(parent, id, FindEmbeddedBitmap(image));
        if (!disabledImage.empty())
            button->SetBitmapDisabled(FindEmbeddedBitmap(disabledImage));
        return button;
    };

    wxStaticBoxSizer* scroll = group("Scroll speed", wxHORIZONTAL);
    ScrollSpeedMinus = bitmapButton(scroll->GetStaticBox(), ScrollSpeedMinusId, "MinusMini.xpm",
                                    "MinusMiniDisabled.xpm");
    scroll->Add(ScrollSpeedMinus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Read-only: the number changes through the two buttons beside it, which count in Data.Values
    // and then write the digits here.
    ScrollSpeedText = new FittedTextField(scroll->GetStaticBox(), ScrollSpeedTextId, wxString(),
                                          50, "00", wxTE_READONLY | wxTE_CENTER);
    scroll->Add(ScrollSpeedText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ScrollSpeedPlus = bitmapButton(scroll->GetStaticBox(), ScrollSpeedPlusId, "PlusMini.xpm",
                                   "PlusMiniDisabled.xpm");
    scroll->Add(ScrollSpeedPlus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(scroll, wxGBPosition(2, 1), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* mode = group("Prefix/Postfix", wxHORIZONTAL);
    // wxRB_GROUP opens a group that the next button joins, so that choosing one clears the other.
    // TakeValue relies on this when it reads PrefixButton alone.
    PrefixButton = new wxRadioButton(mode->GetStaticBox(), PrefixId, Translate("Prefix"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    PrefixButton->SetValue(true);
    mode->Add(PrefixButton, 0, wxALL, 5);
    PostfixButton = new wxRadioButton(mode->GetStaticBox(), PostfixId, Translate("Postfix"));
    mode->Add(PostfixButton, 0, wxALL, 5);
    grid->Add(mode, wxGBPosition(3, 1), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* slideshow = group("Slideshow", wxHORIZONTAL);
    wxWindow* slideBox = slideshow->GetStaticBox();
    auto* intervalColumn = new wxBoxSizer(wxVERTICAL);
    intervalColumn->Add(new wxStaticText(slideBox, wxID_STATIC, Translate("Interval (sec)")), 0,
                        wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The steps are seconds from 1 to 7, while the setting is stored in thousandths: step 7 is
    // taken back as 7000.
    IntervalSlider = new wxSlider(slideBox, IntervalSliderId, 3, 1, 7, wxDefaultPosition,
                                  wxSize(200, -1),
                                  wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS);
    intervalColumn->Add(IntervalSlider, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* captionGroup = new wxStaticBoxSizer(wxHORIZONTAL, slideBox, Translate("Caption"));
    ShowFolderBox =
        new wxCheckBox(captionGroup->GetStaticBox(), ShowFolderId, Translate("Show folder"));
    captionGroup->Add(ShowFolderBox, 0, wxALL, 5);
    ShowDateBox =
        new wxCheckBox(captionGroup->GetStaticBox(), ShowDateId, Translate("Show picture date"));
    captionGroup->Add(ShowDateBox, 0, wxALL, 5);
    intervalColumn->Add(captionGroup, 0, wxEXPAND | wxALL, 5);
    slideshow->Add(intervalColumn, 0, wxALL, 5);

    auto* superposed =
        new wxStaticBoxSizer(wxVERTICAL, slideBox, Translate("Superposed caption"));
    wxWindow* superposedBox = superposed->GetStaticBox();
    auto* captionRow = new wxBoxSizer(wxHORIZONTAL);
    InsertCaptionBox = new wxCheckBox(superposedBox, InsertCaptionId, Translate("Insert caption"),
                                      wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    captionRow->Add(InsertCaptionBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    PictureDateBox = new wxCheckBox(superposedBox, PictureDateId, Translate("Picture date"),
                                    wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    captionRow->Add(PictureDateBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    superposed->Add(captionRow);
    // The colour has a row of its own, so that the dialog fits a 1366-pixel screen.
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(new wxStaticText(superposedBox, wxID_STATIC, Translate("Caption color")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    CaptionColourPicker = new wxColourPickerCtrl(superposedBox, CaptionColourId);
    colourRow->Add(CaptionColourPicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    superposed->Add(colourRow);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    CaptionSizeMinus = bitmapButton(superposedBox, CaptionSizeMinusId, "MinusMini.xpm",
                                    "MinusMiniDisabled.xpm");
    sizeRow->Add(CaptionSizeMinus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    CaptionSample = new wxStaticText(superposedBox, wxID_STATIC, SampleText);
    sizeRow->Add(CaptionSample, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    CaptionSizePlus = bitmapButton(superposedBox, CaptionSizePlusId, "PlusMini.xpm",
                                   "PlusMiniDisabled.xpm");
    sizeRow->Add(CaptionSizePlus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    superposed->Add(sizeRow);
    slideshow->Add(superposed, 0, wxALL, 5);
    grid->Add(slideshow, wxGBPosition(5, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* other = group("Static", wxHORIZONTAL);
    auto* globalSize =
        new wxStaticBoxSizer(wxHORIZONTAL, other->GetStaticBox(), Translate("Global character size"));
    wxWindow* globalBox = globalSize->GetStaticBox();
    GlobalSizeMinus = bitmapButton(globalBox, GlobalSizeMinusId, "MinusMini.xpm",
                                   "MinusMiniDisabled.xpm");
    globalSize->Add(GlobalSizeMinus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* sizeColumn = new wxBoxSizer(wxVERTICAL);
    GlobalSizeText = new FittedTextField(globalBox, GlobalSizeTextId, wxString(), 50, "00",
                                         wxTE_READONLY | wxTE_CENTER);
    sizeColumn->Add(GlobalSizeText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    GlobalSample = new wxStaticText(globalBox, wxID_STATIC, SampleText);
    sizeColumn->Add(GlobalSample, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    globalSize->Add(sizeColumn);
    GlobalSizePlus = bitmapButton(globalBox, GlobalSizePlusId, "PlusMini.xpm",
                                  "PlusMiniDisabled.xpm");
    globalSize->Add(GlobalSizePlus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    other->Add(globalSize, 0, wxALL, 5);
    auto* correction = new wxStaticBoxSizer(wxHORIZONTAL, other->GetStaticBox(),
                                            Translate("Global Name correction"));
    NameCorrectionEnable = new wxRadioButton(correction->GetStaticBox(), NameCorrectionEnableId,
                                             Translate("Enable"), wxDefaultPosition,
                                             wxDefaultSize, wxRB_GROUP);
    correction->Add(NameCorrectionEnable, 0, wxALL, 5);
    NameCorrectionDisable = new wxRadioButton(correction->GetStaticBox(), NameCorrectionDisableId,
                                              Translate("Disable"));
    correction->Add(NameCorrectionDisable, 0, wxALL, 5);
    other->Add(correction, 0, wxALL, 5);
    grid->Add(other, wxGBPosition(5, 1), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);

    // The sizer recognises the two buttons by their standard ids. Realize puts them in the
    // platform's usual order and so has to follow the last AddButton.
    auto* buttons = new wxStdDialogButtonSizer;
    auto* apply = new wxButton(this, wxID_OK, Translate("Apply"));
    apply->SetDefault();
    buttons->AddButton(apply);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    // Sizers leave out hidden windows, so this bitmap takes no room in the dialog.
    auto* star = new wxStaticBitmap(this, HiddenBitmapId, FindEmbeddedBitmap("EtoileOuestSeul.xpm"),
                                    wxDefaultPosition, wxSize(64, 64));
    star->Hide();
    top->Add(star, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Right-clicks are mouse events and do not travel up to the dialog as button clicks do. The
    // event table would not receive them, so they are bound on the buttons themselves.
    RemoteMasterFolderButton->Bind(wxEVT_RIGHT_UP, &Settings::OnEraseRemoteMasterFolder, this);
    EmailProgramButton->Bind(wxEVT_RIGHT_UP, &Settings::OnEraseEmailProgram, this);
    JpgEditorButton->Bind(wxEVT_RIGHT_UP, &Settings::OnEraseJpgEditor, this);
    RawEditorButton->Bind(wxEVT_RIGHT_UP, &Settings::OnEraseRawEditor, this);

    Layout();
    Fit();
}

// Each step builds on the one before: the font, then the bounds of the numbers, the values, the
// states that depend on them, and last the widths and the layout, which need the final texts and
// font.
bool Settings::TransferDataToWindow()
{
    if (Data.GlobalFont.IsOk())
        SetFontRecursive(this, Data.GlobalFont);

    // The lower bounds are applied to Data itself before anything is shown, so that fields,
    // samples and buttons start from the same number. A scroll speed of -2 becomes 0.
    Data.Values.FontSize = std::max(Data.Values.FontSize, SmallestGlobalFontSize);
    Data.Values.ScrollSpeed = std::max(Data.Values.ScrollSpeed, 0);
    // Has to be set before the values are shown, because showing the caption's size draws the
    // sample with this font.
    SampleCaptionFont = Data.CaptionFont.IsOk() ? Data.CaptionFont : GetFont();
    // Emptied first, or a second transfer would list each type twice.
    RawTypeList->Clear();
    RawTypeList->Append(RawTypeChoices(Data.CollectionFileTypes));
    RawTypeList->SetMinSize(
        wxSize(70, ListHeightFor(RawTypeList, RawTypeRows(RawTypeList->GetCount()))));
    // Gives the field under the list the list's width.
    RawTypeText->SetMinSize(wxSize(RawTypeList->GetMinSize().GetWidth(), -1));
    for (const SettingsValue value : AllSettingsValues())
        ShowValue(value);

    const AppData& values = Data.Values;
    ShowGlobalSample();
    BaseMasterFolderButton->SetLabel(Translate(values.BaseMasterFolder.empty()
                                                   ? "Define the Base Master folder"
                                                   : "Change the Current Master folder"));
    RemoteMasterFolderButton->Enable();
    BaseMasterFolderButton->SetToolTip(
        Translate("A Master Folder contains pictures folders, and can be changed as needed (the "
                  "year's folder, for example)"));
    const wxString pickerTip =
        Translate("Left-click to browse") + "\n" + Translate("Right-click to erase value");
    for (wxButton* button :
         {RemoteMasterFolderButton, EmailProgramButton, JpgEditorButton, RawEditorButton})
        button->SetToolTip(pickerTip);
    // Setting the boxes above sent no events, so the states that OnAutoRotate and OnInsertCaption
    // would produce are set here from the values.
    KeepOriginalsBox->Enable(values.AutoRotatePictures);
    PictureDateBox->Enable(values.SuperposeCaption);
    // At a bound the button leading past it is off; where the smallest and largest size are equal,
    // both are.
    CaptionSizeMinus->Enable(values.SuperposedCaptionFontSize > Data.CaptionFontSizeMin);
    CaptionSizePlus->Enable(values.SuperposedCaptionFontSize < Data.CaptionFontSizeMax);
    UpdateLowerBoundButtons();

    // Measures texts, so it needs the final values and font, and it must precede Fit, which uses
    // the widths it sets.
    FitFolderFields();
    Layout();
    Fit();
    Centre(wxBOTH);
    return wxDialog::TransferDataToWindow();
}

bool Settings::HasControlFor(SettingsValue value)
{
    return !std::holds_alternative<NoControl>(ControlFor(value));
}

// A radio pair is represented by its whenTrue button, and nullptr means that the value has no
// control. The lambdas state their return type because std::visit requires the same one from all
// of them.
wxWindow* Settings::ControlOf(SettingsValue value) const
{
    return std::visit(Overloaded{
                          [](const NoControl&) -> wxWindow* { return nullptr; },
                          [this](const RadioPair& c) -> wxWindow* { return this->*c.whenTrue; },
                          [this](const CheckBox& c) -> wxWindow* { return this->*c.box; },
                          [this](const FolderField& c) -> wxWindow* { return this->*c.field; },
                          [this](const TextField& c) -> wxWindow* { return this->*c.field; },
                          [this](const NumberField& c) -> wxWindow* { return this->*c.field; },
                          [this](const ProgramField& c) -> wxWindow* { return this->*c.field; },
                          [this](const Slider& c) -> wxWindow* { return this->*c.slider; },
                          [this](const ColourPicker& c) -> wxWindow* { return this->*c.picker; },
                          [this](const SizeSample& c) -> wxWindow* { return this->*c.sample; },
                      },
                      ControlFor(value));
}

// Carries one value from Data to its control. The text fields are filled with ChangeValue, which,
// unlike SetValue, sends no text event.
void Settings::ShowValue(SettingsValue value)
{
    AppData& values = Data.Values;
    std::visit(
        Overloaded{
            [](const NoControl&) {},
            [&](const CheckBox& c) { (this->*c.box)->SetValue(Member<bool>(values, value)); },
            [&](const RadioPair& c) {
                (this->*c.whenTrue)->SetValue(Member<bool>(values, value));
                (this->*c.whenFalse)->SetValue(!Member<bool>(values, value));
            },
            [&](const FolderField& c) {
                (this->*c.field)->ChangeValue(Member<wxString>(values, value));
            },
            [&](const TextField& c) {
                (this->*c.field)->ChangeValue(Member<wxString>(values, value));
            },
            [&](const NumberField& c) {
                const int32_t number = Member<int32_t>(values, value);
                (this->*c.field)->ChangeValue(wxString::Format("%d", number));
            },
            [&](const ProgramField& c) {
                // The field receives just the display name, so the path goes into a working copy.
                // The pickers and erase handlers change that copy, and TakeValue brings it back to
                // Data.
                this->*c.path = Member<wxString>(values, value);
                (this->*c.field)->ChangeValue(Data.*c.name);
            },
            [&](const Slider& c) {
                (this->*c.slider)->SetValue(Member<int32_t>(values, value) / c.unit);
            },
            [&](const ColourPicker& c) {
                // An unset colour leaves the picker with the colour it has, and TakeValue then
                // stores that one.
                if (Member<wxColour>(values, value).IsOk())
                    (this->*c.picker)->SetColour(Member<wxColour>(values, value));
            },
            [&](const SizeSample&) { ShowCaptionSample(); },
        },
        ControlFor(value));
}

// The reverse of ShowValue. It overwrites Data.Values with what the controls hold, so a handler
// that changes Data directly must bring its control up to date too, or its change is lost here.
void Settings::TakeValue(SettingsValue value)
{
    AppData& values = Data.Values;
    std::visit(
        Overloaded{
            [](const NoControl&) {},
            [&](const CheckBox& c) { Member<bool>(values, value) = (this->*c.box)->GetValue(); },
            [&](const RadioPair& c) {
                Member<bool>(values, value) = (this->*c.whenTrue)->GetValue();
            },
            [&](const FolderField& c) {
                // Other code, such as AbbreviateFolderPath, expects a master folder that ends with
                // a separator: "/data/Pictures" is stored as "/data/Pictures/".
                const wxString folder = (this->*c.field)->GetValue();
                Member<wxString>(values, value) = SettingsFolderAnswer(folder);
            },
            [&](const TextField& c) {
                Member<wxString>(values, value) = (this->*c.field)->GetValue();
            },
            [&](const NumberField& c) {
                long number = 0;
                if ((this->*c.field)->GetValue().ToLong(&number))
                    Member<int32_t>(values, value) = static_cast<int32_t>(number);
            },
            [&](const ProgramField& c) {
                Member<wxString>(values, value) = this->*c.path;
                // Taken along with the path, so that the stored name and program stay a pair.
                Data.*c.name = (this->*c.field)->GetValue();
            },
            [&](const Slider& c) {
                Member<int32_t>(values, value) = (this->*c.slider)->GetValue() * c.unit;
            },
            [&](const ColourPicker& c) {
                Member<wxColour>(values, value) = (this->*c.picker)->GetColour();
            },
            [&](const SizeSample& c) {
                // The size is read from the sample's font. A stored size of 0 or less was not
                // applied to that font and is therefore replaced by the font's own size.
                Member<int32_t>(values, value) = (this->*c.sample)->GetFont().GetPointSize();
            },
        },
        ControlFor(value));
}

// Gives both folder fields one common width, that of the longer text, limited by the room left on
// the screen. It only sets minimum sizes; the caller has to lay out and fit the dialog afterwards.
void Settings::FitFolderFields()
{
    // The master folders are shown whole as far as the screen has room; a longer path scrolls.
    int widest = PathFieldWidth;
    for (wxTextCtrl* field : {BaseMasterFolderText, RemoteMasterFolderText}) {
        // Back to the basic width first, so that a wider field from an earlier call does not count
        // in the size measured below.
        field->SetMinSize(wxSize(PathFieldWidth, -1));
        widest = std::max(widest,
                          field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue()).x).x);
    }
    // Both texts fit the basic width, which the loop has already set.
    if (widest == PathFieldWidth)
        return;
    // The dialog is centred after this step, so the parent's screen is measured where there is a
    // parent. Display 0 is used for a window that lies on none.
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    // wxWidgets caches the best size; without this the measurement could still rest on the old
    // field widths.
    InvalidateBestSize();
    // If the area is 1366 wide and the dialog needs 1100 with basic fields, the room is 266. A
    // text that needs 600 then gets 240 + 266 = 506, and one that needs 400 gets 400.
    const int room = std::max(0, area.width - GetBestSize().x);
    for (wxTextCtrl* field : {BaseMasterFolderText, RemoteMasterFolderText})
        field->SetMinSize(wxSize(std::min(widest, PathFieldWidth + room), -1));
}

// Checks nothing itself; OnApply does that beforehand. OnIntervalSlider calls it as well, so it
// can run many times while the dialog is open.
bool Settings::TransferDataFromWindow()
{
    for (const SettingsValue value : AllSettingsValues())
        TakeValue(value);
    return wxDialog::TransferDataFromWindow();
}

// An empty result means that the user cancelled, and callers then keep the old value. Without
// mustExist the dialog does not insist on an existing folder.
wxString Settings::AskFolder(const wxString& message, const wxString& start, bool mustExist)
{
    wxDirDialog dialog(this, message, start,
                       wxDD_DEFAULT_STYLE | (mustExist ? wxDD_DIR_MUST_EXIST : 0));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// Returns an empty text on cancelling, as AskFolder does. The pattern "*" also lists files without
// an extension.
wxString Settings::AskProgramFile(const wxString& message)
{
    wxFileDialog dialog(this, message, "/usr/bin", wxString(), "*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// All the texts are checked before the first value is taken. A refused one shows its reason and
// leaves the dialog open, with nothing stored by this click.
void Settings::OnApply(wxCommandEvent&)
{
    // The program fields show mere names, so what is checked is the command and the paths behind
    // them.
    for (const wxString& value :
         {BaseMasterFolderText->GetValue(), RemoteMasterFolderText->GetValue(), EmailCommand,
          JpgEditorPath, RawEditorPath, RawTypeText->GetValue()}) {
        wxString refusal;
        if (!CheckSettingsValue(value, refusal)) {
            ShowTranslatedMessage(refusal);
            return;
        }
    }
    TransferDataFromWindow();
    EndModal(wxID_OK);
}

void Settings::OnCancel(wxCommandEvent&)
{
    // Does not undo what handlers have already written to Data, such as sizes, scroll speed and
    // colour. The caller learns from the returned code that the user declined.
    EndModal(wxID_CANCEL);
}

// Changes the field alone. Data receives the folder, with its separator, when the values are
// taken, so a second browse before that starts from the old folder again.
void Settings::OnBaseMasterFolder(wxCommandEvent&)
{
    const wxString path =
        AskFolder(Translate("Browse for the Base Master folder"), Data.Values.BaseMasterFolder,
                  false);
    wxString refusal;
    if (!path.empty() && CheckSettingsValue(path, refusal))
        BaseMasterFolderText->ChangeValue(path);
    // Cancelling shows no message: the check is not reached and the refusal stays empty.
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
}

// Works like OnBaseMasterFolder, except that the folder must already exist.
void Settings::OnRemoteMasterFolder(wxCommandEvent&)
{
    const wxString path =
        AskFolder(Translate("Browse for Remote Master folder"), Data.Values.BaseMasterFolder, true);
    wxString refusal;
    if (!path.empty() && CheckSettingsValue(path, refusal))
        RemoteMasterFolderText->ChangeValue(path);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
}

void Settings::OnEmailProgram(wxCommandEvent&)
{
    EmailClientDTX chosen;
    auto* dialog =
        new EmailClient(this, Translate("Email"), wxDefaultPosition, wxSize(400, 300));
    dialog->Data.CopyFrom(chosen);
    const int answer = dialog->ShowModal();
    // Copied before Destroy, after which the dialog must not be used any more.
    chosen.CopyFrom(dialog->Data);
    dialog->Destroy();
    if (answer != wxID_OK)
        return;
    // Name and command change together, and neither changes on cancelling. The command is not
    // checked here but in OnApply.
    EmailProgramText->ChangeValue(chosen.DisplayName);
    EmailCommand = chosen.CommandLine;
}

void Settings::OnJpgEditor(wxCommandEvent&)
{
    const wxString path = AskProgramFile(Translate("Select the JPG picture editing application"));
    wxString refusal;
    // A cancelled or refused choice leaves both the path and the shown name as they were. The
    // refusal is empty on cancelling, so a message appears only for a refused path.
    if (path.empty() || !CheckSettingsValue(path, refusal)) {
        if (!refusal.empty())
            ShowTranslatedMessage(refusal);
        return;
    }
    JpgEditorPath = path;
    JpgEditorText->ChangeValue(ProgramDisplayName(path));
}

void Settings::OnRawEditor(wxCommandEvent&)
{
    const wxString path = AskProgramFile(Translate("Select the RAW picture editing application"));
    wxString refusal;
    if (path.empty() || !CheckSettingsValue(path, refusal)) {
        if (!refusal.empty())
            ShowTranslatedMessage(refusal);
        return;
    }
    RawEditorPath = path;
    RawEditorText->ChangeValue(ProgramDisplayName(path));
    // The choice already stands at this point: the message tells the user about the RAW type still
    // to be chosen and undoes nothing.
    if (!RawEditorText->IsEmpty() && RawTypeText->IsEmpty())
        ShowMessage("To use this application, RAW type for your camera must be defined: it will "
                    "be displayed in the list if you download RAW-type pictures.");
}

void Settings::OnEraseRemoteMasterFolder(wxMouseEvent& event)
{
    RemoteMasterFolderText->Clear();
    Data.Values.RemoteMasterFolder.clear();
    // Skipped so that the button's own handling of the mouse event still runs.
    event.Skip();
}

void Settings::OnEraseEmailProgram(wxMouseEvent& event)
{
    EmailProgramText->Clear();
    // The command has to go with the name, because TakeValue stores it separately: an empty field
    // alone would leave the program set.
    EmailCommand.clear();
    event.Skip();
}

void Settings::OnEraseJpgEditor(wxMouseEvent& event)
{
    JpgEditorText->Clear();
    // Likewise cleared with the name, since this path, not the field, is what gets stored and
    // checked.
    JpgEditorPath.clear();
    event.Skip();
}

void Settings::OnEraseRawEditor(wxMouseEvent& event)
{
    RawEditorText->Clear();
    RawEditorPath.clear();
    event.Skip();
}

void Settings::OnRawTypeSelected(wxCommandEvent&)
{
    // TakeValue reads this field, not the selection in the list. A stored type that the list does
    // not contain therefore stays until another one is chosen.
    RawTypeText->ChangeValue(RawTypeList->GetStringSelection());
}

void Settings::OnAutoRotate(wxCommandEvent&)
{
    if (AutoRotateBox->GetValue()) {
        KeepOriginalsBox->Enable();
    } else {
        // Cleared as well as disabled, because TakeValue reads a disabled box like any other and
        // would store its tick.
        KeepOriginalsBox->SetValue(false);
        KeepOriginalsBox->Disable();
    }
}

void Settings::OnInsertCaption(wxCommandEvent&)
{
    if (InsertCaptionBox->GetValue()) {
        PictureDateBox->Enable();
    } else {
        // Cleared for the same reason as the originals box in OnAutoRotate.
        PictureDateBox->SetValue(false);
        PictureDateBox->Disable();
    }
}

void Settings::OnIntervalSlider(wxCommandEvent&)
{
    // Takes the values of all bound controls, not just the slider's, so that Data follows while
    // the slider moves.
    TransferDataFromWindow();
}

void Settings::OnScrollSpeedMinus(wxCommandEvent&)
{
    // The step is made on Data and then shown, so the field's text need not be parsed. At 0 the
    // number stays 0.
    Data.Values.ScrollSpeed = std::max(Data.Values.ScrollSpeed - 1, 0);
    ScrollSpeedText->ChangeValue(wxString::Format("%d", Data.Values.ScrollSpeed));
    UpdateLowerBoundButtons();
}

void Settings::OnScrollSpeedPlus(wxCommandEvent&)
{
    // There is no upper limit here. Going from 0 to 1 switches the minus button on again.
    ++Data.Values.ScrollSpeed;
    ScrollSpeedText->ChangeValue(wxString::Format("%d", Data.Values.ScrollSpeed));
    UpdateLowerBoundButtons();
}

void Settings::OnCaptionSizeMinus(wxCommandEvent&)
{
    // The bound is tested here too, not just through the button's state. With a minimum of 8, a
    // click at 9 gives 8 and turns this button off, while the plus button is enabled because there
    // is room above again.
    if (Data.Values.SuperposedCaptionFontSize <= Data.CaptionFontSizeMin)
        return;
    --Data.Values.SuperposedCaptionFontSize;
    ShowCaptionSample();
    // The sample's label has changed its size with its font, so the dialog is laid out and fitted
    // again.
    Layout();
    Fit();
    CaptionSizePlus->Enable();
    if (Data.Values.SuperposedCaptionFontSize <= Data.CaptionFontSizeMin)
        CaptionSizeMinus->Disable();
}

void Settings::OnCaptionSizePlus(wxCommandEvent&)
{
    // The mirror image of OnCaptionSizeMinus: with a maximum of 20, a click at 19 gives 20 and
    // turns the plus button off.
    if (Data.Values.SuperposedCaptionFontSize >= Data.CaptionFontSizeMax)
        return;
    ++Data.Values.SuperposedCaptionFontSize;
    ShowCaptionSample();
    CaptionSizeMinus->Enable();
    if (Data.Values.SuperposedCaptionFontSize >= Data.CaptionFontSizeMax)
        CaptionSizePlus->Disable();
    Layout();
    Fit();
}

void Settings::OnCaptionColour(wxColourPickerEvent&)
{
    // Written to Data at once because ShowCaptionSample draws with the colour found there. The
    // picker holds the same colour, so taking the values later changes nothing.
    Data.Values.SuperposedCaptionColor = CaptionColourPicker->GetColour();
    CaptionSample->SetForegroundColour(Data.Values.SuperposedCaptionColor);
    CaptionSample->Refresh();
}

void Settings::OnPrefix(wxCommandEvent&)
{
    // Sets at once what TakeValue would later read from PrefixButton; OnPostfix does the same for
    // the opposite choice.
    Data.Values.PrefixMode = true;
}

void Settings::OnPostfix(wxCommandEvent&)
{
    Data.Values.PrefixMode = false;
}

void Settings::OnGlobalSizeMinus(wxCommandEvent&)
{
    // The same bound as in TransferDataToWindow, so the size cannot fall below the smallest one by
    // clicking.
    Data.Values.FontSize = std::max(Data.Values.FontSize - 1, SmallestGlobalFontSize);
    GlobalSizeText->ChangeValue(wxString::Format("%d", Data.Values.FontSize));
    ShowGlobalSample();
    UpdateLowerBoundButtons();
}

void Settings::OnGlobalSizePlus(wxCommandEvent&)
{
    // Changes the number and the sample beside it. The dialog's other controls keep the font they
    // were given when the values were shown.
    ++Data.Values.FontSize;
    GlobalSizeText->ChangeValue(wxString::Format("%d", Data.Values.FontSize));
    ShowGlobalSample();
    UpdateLowerBoundButtons();
}

void Settings::ShowCaptionSample()
{
    // A point size must be positive, so with 0 or less the sample keeps its font's own size.
    // SampleCaptionFont keeps its face and style from one call to the next; just the size is
    // replaced.
    if (Data.Values.SuperposedCaptionFontSize > 0)
        SampleCaptionFont.SetPointSize(Data.Values.SuperposedCaptionFontSize);
    CaptionSample->SetFont(SampleCaptionFont);
    CaptionSample->SetForegroundColour(Data.Values.SuperposedCaptionColor);
    CaptionSample->SetLabel(SampleText);
    CaptionSample->Refresh();
}

void Settings::ShowGlobalSample()
{
    // Starts from the global font at each call, or from the dialog's font when none is given, and
    // replaces the size alone. FontSize must be positive here, which the bound in
    // TransferDataToWindow and OnGlobalSizeMinus provides.
    SampleGlobalFont = Data.GlobalFont.IsOk() ? Data.GlobalFont : GetFont();
    SampleGlobalFont.SetPointSize(Data.Values.FontSize);
    GlobalSample->SetFont(SampleGlobalFont);
    GlobalSample->SetLabel(SampleText);
    Layout();
}

// Derives both states from Data rather than from the buttons' earlier state, so it can be called
// at any time once the controls exist. It has to follow each change of either number; the plus
// buttons have no bound and stay on.
void Settings::UpdateLowerBoundButtons()
{
    GlobalSizeMinus->Enable(Data.Values.FontSize > SmallestGlobalFontSize);
    ScrollSpeedMinus->Enable(Data.Values.ScrollSpeed > 0);
}
