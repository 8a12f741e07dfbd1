// Builds every control of the main panel once, in creation (and tab) order, each fully set up
// before it goes into its sizer. Buttons and fields start disabled; the state function later
// enables, shows and relabels them.
#include "mainpanel/Vardelo.h"
#include "mainpanel/ControlIds.h"

#include "base/UserMessage.h"
#include "platform/FittedTextField.h"
#include "platform/FontMap.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
// Light grey shared by the fields that only display something and by the captions combo.
const wxColour ReadOnlyBackground(235, 235, 235);
// Read-only fields are disabled, which the toolkit draws grey on the grey background: their
// text keeps the normal colour.
const wxColour ReadOnlyText(0, 0, 0);

// Sets colours only. Whether the field refuses typing comes from its wxTE_READONLY style, and
// whether it is disabled is left to the caller.
void MakeReadOnlyLook(wxWindow* field)
{
    field->SetBackgroundColour(ReadOnlyBackground);
    field->SetForegroundColour(ReadOnlyText);
}
// Dark blue for the labels of the boxes that NewBox is asked to colour.
const wxColour BoxLabelColour(0, 0, 160);

// Sides of the border and alignment, as the layout tables write them.
constexpr int All = wxALL;
// The letters name the sides that get a border: TBL is top, bottom and left, so the right side has
// none and the next item's own left border makes the gap.
constexpr int TBL = wxTOP | wxBOTTOM | wxLEFT;
constexpr int TBR = wxTOP | wxBOTTOM | wxRIGHT;
constexpr int TLR = wxTOP | wxLEFT | wxRIGHT;
constexpr int BLR = wxBOTTOM | wxLEFT | wxRIGHT;
constexpr int LR = wxLEFT | wxRIGHT;
constexpr int TB = wxTOP | wxBOTTOM;
constexpr int CV = wxALIGN_CENTER_VERTICAL;
constexpr int CH = wxALIGN_CENTER_HORIZONTAL;
constexpr int AR = wxALIGN_RIGHT;
// The sizer keeps the size the window had when it was added and does not ask for its best size
// again. A new label or font therefore does not widen such an item by itself; its minimum size has
// to be set in the sizer.
constexpr int Fix = wxFIXED_MINSIZE;
// A hidden item with this flag keeps its place, so its neighbours do not jump when it is shown or
// hidden. Items added without it give up their room while hidden.
constexpr int Res = wxRESERVE_SPACE_EVEN_IF_HIDDEN;

// The face passes through MakeMappedFont and is not handed to the toolkit directly; the family is
// the sans-serif one in all cases.
wxFont NamedFont(int points, const wxString& face, bool bold = false)
{
    return MakeMappedFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                          bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, face);
}

wxGridBagSizer* NewGridBag()
{
    auto* grid = new wxGridBagSizer(0, 0);
    // A row or column holding nothing still takes this size. The middle views rely on it: their
    // column 1 is empty and makes a gap 10 pixels wide between the two boxes.
    grid->SetEmptyCellSize(wxSize(10, 20));
    return grid;
}

// The value is shown as given, so callers translate it themselves. Unlike the button helpers, this
// one leaves the control enabled, and a caller that wants it disabled does so itself.
wxTextCtrl* NewText(wxWindow* parent, int id, const wxString& value, long style)
{
    return new wxTextCtrl(parent, id, value, wxDefaultPosition, wxDefaultSize, style,
                          wxDefaultValidator, "text");
}

// The label is translated here, so callers pass the untranslated text; passing a translated one
// would look it up twice.
wxButton* NewButton(wxWindow* parent, int id, const wxString& label, long style = 0)
{
    auto* button = new wxButton(parent, id, Translate(label), wxDefaultPosition, wxDefaultSize,
                                style, wxDefaultValidator, "button");
    button->Disable();
    return button;
}

// Takes the names of two embedded bitmaps, the normal picture and the one for the disabled state.
// The second is seen first, as the button is returned disabled.
wxBitmapButton* NewImageButton(wxWindow* parent, int id, const wxString& image,
                               const wxString& disabledImage)
{
    auto* button = new wxBitmapButton(parent, id, FindEmbeddedBitmap(image), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                      "button");
    button->SetBitmapDisabled(FindEmbeddedBitmap(disabledImage));
    button->Disable();
    return button;
}

// An empty label is kept out of the translation and stays empty. The box is returned without a
// sizer; callers either wrap it in a wxStaticBoxSizer and make it the parent of what goes inside.
wxStaticBox* NewBox(wxWindow* parent, int id, const wxString& label, bool coloured)
{
    auto* box = new wxStaticBox(parent, id, label.empty() ? wxString() : Translate(label),
                                wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    if (coloured)
        box->SetForegroundColour(BoxLabelColour);
    return box;
}

// A view stays enabled, though it takes no input: the toolkit would draw a disabled view's
// picture faded.
wxStaticBitmap* NewPictureView(wxWindow* parent, int id)
{
    // The view starts without a bitmap, so it has no picture size of its own until one is set.
    return new wxStaticBitmap(parent, id, wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0,
                              "staticBitmap");
}

// The read-only caption and date texts under the picture views.
wxTextCtrl* NewPictureText(wxWindow* parent, int id, const wxString& face, bool hidden)
{
    wxTextCtrl* text = NewText(parent, id, wxString(), wxTE_READONLY);
    MakeReadOnlyLook(text);
    text->SetFont(NamedFont(8, face));
    if (hidden)
        text->Hide();
    // Being read-only keeps the text from being changed; disabling also keeps the field out of the
    // tab order and away from the focus.
    text->Disable();
    return text;
}

// The whole tip, line breaks included, is the text that is translated, so changing any part of it
// here calls for the same change in the translations.
void SetTip(wxWindow* window, const char* tip)
{
    window->SetToolTip(Translate(tip));
}
} // namespace

// Lays the panel out on one grid. Row 0 holds the count, folder and general buttons, row 1 a
// label, row 2 the working area, and rows 3 and 4 the captions and the collection. Columns 0 to 2
// hold the command column, the list and the move box; the picture views and the photo tools stand
// to their right through rows 2 to 4. It is to run once, before anything uses the control members.
void Vardelo::CreateControls()
{
    MainGrid = NewGridBag();
    // The panel owns the grid from here on, and the grid owns the sizers added to it, so none of
    // them is deleted by hand.
    SetSizer(MainGrid);

    // ---- Box A: count field and files label
    BoxA = new wxBoxSizer(wxHORIZONTAL);
    MainGrid->Add(BoxA, wxGBPosition(0, 0), wxGBSpan(1, 1), TBL | CV, 5);
    // As wide as a five-digit count in the panel's font, never narrower than 40 pixels.
    CountField = new FittedTextField(this, ID_COUNT_FIELD, wxString(), 40, "00000",
                                     wxTE_READONLY | wxTE_CENTRE);
    MakeReadOnlyLook(CountField);
    // Hidden but added with Res below, so the count and its label can appear later without
    // shifting the folder field beside them.
    CountField->Hide();
    CountField->Disable();
    BoxA->Add(CountField, 0, All | CV | Fix | Res, 5);
    FilesLabel = new wxStaticText(this, ID_FILES_LABEL, wxString(), wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
    FilesLabel->Hide();
    BoxA->Add(FilesLabel, 0, All | CV | Res, 5);

    // ---- Folder field
    FolderField = NewText(this, ID_FOLDER_FIELD, wxString(),
                          wxTE_READONLY | wxTE_MULTILINE | wxTE_WORDWRAP);
    // This field gets the read-only look but stays enabled, so a long path can still be scrolled,
    // selected and copied.
    MakeReadOnlyLook(FolderField);
    MainGrid->Add(FolderField, wxGBPosition(0, 1), wxGBSpan(1, 1), TBL | CV | CH | Fix, 5);

    // ---- Box B: master-folder choice and the general buttons
    wxBoxSizer* boxB = new wxBoxSizer(wxHORIZONTAL);
    // Spans columns 2 to 5 and is aligned right, so the general buttons end at the panel's right
    // side, above the move box, the views and the photo tools.
    MainGrid->Add(boxB, wxGBPosition(0, 2), wxGBSpan(1, 4), TBL | CV | AR | Fix, 5);
    // The height is fixed at 32 pixels and the width of -1 is left to the toolkit. With
    // wxCB_READONLY the user can pick a master folder but not type one.
    MasterFolderCombo = new wxComboBox(this, ID_MASTER_FOLDER_COMBO, wxString(),
                                       wxDefaultPosition, wxSize(-1, 32), 0, nullptr,
                                       wxCB_READONLY, wxDefaultValidator, "comboBox");
    MasterFolderCombo->SetFont(NamedFont(11, "Tahoma", true));
    MasterFolderCombo->Disable();
    boxB->Add(MasterFolderCombo, 0, TBL | CV | Fix | Res, 5);
    QueryButton = NewButton(this, ID_QUERY_BUTTON, "Query");
    // The tip names two actions for one button. A wxButton reports only the left click as a button
    // event, so the right click has to be caught as a mouse event.
    SetTip(QueryButton, "Left click - Search\nRight click - Statistics");
    boxB->Add(QueryButton, 0, All | CV | Fix, 5);
    SettingsButton = NewButton(this, ID_SETTINGS_BUTTON, "Settings");
    SetTip(SettingsButton, "Left click - Settings\nRight click - Pictures base maintenance");
    boxB->Add(SettingsButton, 0, All | CV | Fix, 5);
    AboutButton = NewButton(this, ID_ABOUT_BUTTON, "About");
    boxB->Add(AboutButton, 0, All | CV | Fix, 5);
    // With wxBU_EXACTFIT, and added without Fix, this button is as narrow as its translated label
    // allows.
    HowToButton = NewButton(this, ID_HOW_TO_BUTTON, "How to", wxBU_EXACTFIT);
    boxB->Add(HowToButton, 0, All | CV, 5);
    HelpButton = NewButton(this, ID_HELP_BUTTON, "Help");
    boxB->Add(HelpButton, 0, All | CV | Fix, 5);

    // ---- Names-on-disk label
    NamesOnDiskLabel = new wxStaticText(this, ID_NAMES_ON_DISK_LABEL, Translate("Names on disk"),
                                        wxDefaultPosition, wxDefaultSize, 0, "staticText");
    // Column 1 of row 1 lies directly over the picture list in row 2, so the label reads as the
    // list's heading.
    MainGrid->Add(NamesOnDiskLabel, wxGBPosition(1, 1), wxGBSpan(1, 1), TB | CV | CH, 0);

    // ---- Rename box: the command column
    RenameBox = NewBox(this, ID_RENAME_BOX, "Rename", true);
    // The sizer is built around the box made just before, and the buttons are children of that box
    // and not of the panel. The other boxes are set up the same way, and a new control has to
    // follow it: the parent must be the box whose sizer the control joins.
    RenameBoxSizer = new wxStaticBoxSizer(RenameBox, wxVERTICAL);
    // A border on every side: the box's label would otherwise touch the panel's left edge.
    MainGrid->Add(RenameBoxSizer, wxGBPosition(2, 0), wxGBSpan(1, 1), All | CH, 5);
    NewPicturesButton = NewButton(RenameBox, ID_NEW_PICTURES_BUTTON, "New pictures",
                                  wxFULL_REPAINT_ON_RESIZE);
    // The buttons of this column are all added with Res, so each keeps its place whichever of them
    // are hidden, and the column does not change its height.
    RenameBoxSizer->Add(NewPicturesButton, 0, TBR | CH | Fix | Res, 3);
    YearButton = NewButton(RenameBox, ID_YEAR_BUTTON, "Year");
    RenameBoxSizer->Add(YearButton, 0, All | CH | Fix | Res, 3);
    FolderButton = NewButton(RenameBox, ID_FOLDER_BUTTON, "Folder");
    // Three actions share this button, told apart by the mouse button and the Shift key; the tip
    // has to change along with the handlers.
    SetTip(FolderButton, "Left click: Open\nRight click: Rename\nSHIFT+Left click: Remove");
    RenameBoxSizer->Add(FolderButton, 0, All | CH | Fix | Res, 3);
    SortButton = NewButton(RenameBox, ID_SORT_BUTTON, "Sort by Name");
    RenameBoxSizer->Add(SortButton, 0, All | CH | Fix | Res, 3);
    SelectAllButton = NewButton(RenameBox, ID_SELECT_ALL_BUTTON, "Select all");
    RenameBoxSizer->Add(SelectAllButton, 0, All | CH | Fix | Res, 3);
    RenameButton = NewButton(RenameBox, ID_RENAME_BUTTON, "Rename");
    SetTip(RenameButton, "L: Rename\nR: Eliminate the prefix");
    // Enter presses this button unless the focused control takes the key itself, as CaptionField
    // does with wxTE_PROCESS_ENTER.
    RenameButton->SetDefault();
    RenameBoxSizer->Add(RenameButton, 0, All | CH | Fix | Res, 3);
    CancelActionButton = NewButton(RenameBox, ID_CANCEL_ACTION_BUTTON, "Cancel action");
    RenameBoxSizer->Add(CancelActionButton, 0, All | CH | Fix | Res, 3);
    RenumberButton = NewButton(RenameBox, ID_RENUMBER_BUTTON, "Renumber");
    // The button stays disabled until every picture is selected: the tip says so.
    SetTip(RenumberButton, "Renumbers all the pictures: click 'Select all' first\n"
                           "Left: Renumber\nSHIFT + Left: Inverse");
    RenameBoxSizer->Add(RenumberButton, 0, All | CH | Fix | Res, 3);
    // The two slide show buttons differ in their source: this one runs through the folder already
    // loaded, the next one through folders that are not loaded.
    SlideShowButton = NewButton(RenameBox, ID_SLIDE_SHOW_BUTTON, "Slide show");
    SetTip(SlideShowButton, "Slide show of loaded folder");
    RenameBoxSizer->Add(SlideShowButton, 0, All | CH | Fix | Res, 3);
    DirectSlideShowButton = NewButton(RenameBox, ID_DIRECT_SLIDE_SHOW_BUTTON,
                                      "Direct Slide show");
    SetTip(DirectSlideShowButton, "Slide show of folders not loaded");
    RenameBoxSizer->Add(DirectSlideShowButton, 0, All | CH | Fix | Res, 3);
    RemoteButton = NewButton(RenameBox, ID_REMOTE_BUTTON, "Remote computer");
    RenameBoxSizer->Add(RemoteButton, 0, All | CH | Fix | Res, 3);
    QuitButton = NewButton(RenameBox, ID_QUIT_BUTTON, "Quit");
    RenameBoxSizer->Add(QuitButton, 0, TBL | CH | Fix | Res, 3);

    // ---- Box C: the picture list
    wxBoxSizer* boxC = new wxBoxSizer(wxHORIZONTAL);
    MainGrid->Add(boxC, wxGBPosition(2, 1), wxGBSpan(1, 1), All | CH, 5);
    // wxLB_EXTENDED lets several pictures be selected with Shift and Ctrl, which the move, delete
    // and rename commands work on. With it, selecting a row does not clear the others, so code
    // that wants a single selection has to deselect first.
    PictureList = new wxListBox(this, ID_PICTURE_LIST, wxDefaultPosition, wxDefaultSize, 0,
                                nullptr, wxLB_EXTENDED | wxLB_HSCROLL | wxFULL_REPAINT_ON_RESIZE,
                                wxDefaultValidator, "listBox");
    boxC->Add(PictureList, 0, TBL, 10);

    // ---- Move box
    MoveBox = NewBox(this, ID_MOVE_BOX, "Move", true);
    MoveBoxSizer = new wxStaticBoxSizer(MoveBox, wxVERTICAL);
    // The sizer item carries Res, so the picture views to the right keep their position when the
    // whole move box is hidden.
    MainGrid->Add(MoveBoxSizer, wxGBPosition(2, 2), wxGBSpan(1, 1), TBR | CH | Res, 5);
    Up1Button = NewImageButton(MoveBox, ID_UP_1_BUTTON, "ToStart1.xpm", "ToStart1Disabled.xpm");
    SetTip(Up1Button, "Move selection 1 position up");
    MoveBoxSizer->Add(Up1Button, 0, All | CH | Fix | Res, 5);
    Up10Button = NewImageButton(MoveBox, ID_UP_10_BUTTON, "ToStart10.xpm",
                                "ToStart10Disabled.xpm");
    SetTip(Up10Button, "Move selection 10 positions up");
    // The two ten-step buttons start hidden and are added without Res. They take no room until
    // they are shown, and the buttons below them then move down.
    Up10Button->Hide();
    MoveBoxSizer->Add(Up10Button, 0, All | CH | Fix, 5);
    TargetButton = NewImageButton(MoveBox, ID_TARGET_BUTTON, "ToTarget.xpm",
                                  "ToTargetDisabled.xpm");
    SetTip(TargetButton, "Define new position for selection");
    MoveBoxSizer->Add(TargetButton, 0, All | CH | Fix | Res, 5);
    Down10Button = NewImageButton(MoveBox, ID_DOWN_10_BUTTON, "ToEnd10.xpm",
                                  "ToEnd10Disabled.xpm");
    SetTip(Down10Button, "Move selection 10 positions down");
    Down10Button->Hide();
    MoveBoxSizer->Add(Down10Button, 0, All | CH | Fix, 5);
    Down1Button = NewImageButton(MoveBox, ID_DOWN_1_BUTTON, "ToEnd1.xpm", "ToEnd1Disabled.xpm");
    SetTip(Down1Button, "Move selection 1 position down");
    MoveBoxSizer->Add(Down1Button, 0, All | CH | Fix | Res, 5);
    // An empty spacer that sets the arrows apart from the text buttons: 5 pixels high with a
    // border of 5 above and below, it takes 15 in all.
    MoveBoxSizer->Add(5, 5, 0, All | CH, 5);
    AcceptMoveButton = NewButton(MoveBox, ID_ACCEPT_MOVE_BUTTON, "Accept move");
    MoveBoxSizer->Add(AcceptMoveButton, 0, All | CH | Fix | Res, 5);
    CancelMoveButton = NewButton(MoveBox, ID_CANCEL_MOVE_BUTTON, "Cancel move");
    MoveBoxSizer->Add(CancelMoveButton, 0, All | CH | Fix | Res, 5);
    MoveToFolderButton = NewButton(MoveBox, ID_MOVE_TO_FOLDER_BUTTON, "Move to folder");
    MoveBoxSizer->Add(MoveToFolderButton, 0, All | CH | Fix | Res, 5);
    CopyToFolderButton = NewButton(MoveBox, ID_COPY_TO_FOLDER_BUTTON, "Copy to folder");
    MoveBoxSizer->Add(CopyToFolderButton, 0, All | CH | Fix | Res, 5);
    ExportButton = NewButton(MoveBox, ID_EXPORT_BUTTON, "Export");
    // Added without Fix and Res: the button follows the width of its label and leaves no gap when
    // it is hidden. The name correction button below is added in the same way.
    MoveBoxSizer->Add(ExportButton, 0, All | CH, 5);
    NameCorrectionButton = NewButton(MoveBox, ID_NAME_CORRECTION_BUTTON,
                                     "Global name correction");
    NameCorrectionButton->Hide();
    MoveBoxSizer->Add(NameCorrectionButton, 0, All | CH, 5);

    // ---- Captions box
    CaptionsBox = NewBox(this, ID_CAPTIONS_BOX, "Captions", true);
    wxStaticBoxSizer* captionsBoxSizer = new wxStaticBoxSizer(CaptionsBox, wxVERTICAL);
    // Spans columns 0 to 2, so the captions lie under the command column, the list and the move
    // box together.
    MainGrid->Add(captionsBoxSizer, wxGBPosition(3, 0), wxGBSpan(1, 3), All, 5);
    wxGridBagSizer* captionsGrid = NewGridBag();
    captionsBoxSizer->Add(captionsGrid, 0, wxBOTTOM | CH, 0);
    // The translated word stands in the empty field as a hint, which the mouse handlers take out
    // and put back. This field is not disabled here, unlike the caption and search fields.
    PrefixField = NewText(CaptionsBox, ID_PREFIX_FIELD, Translate("Prefix"), 0);
    // Two columns wide, because the row below puts the search field and its button in the same
    // space. In this way the two clear buttons line up in column 2, and the caption field and the
    // captions combo in column 3.
    captionsGrid->Add(PrefixField, wxGBPosition(0, 0), wxGBSpan(1, 2), TLR | CV | Fix | Res, 3);
    ClearCaptionButton = NewImageButton(CaptionsBox, ID_CLEAR_CAPTION_BUTTON, "Del.xpm",
                                        "DelDisabled.xpm");
    captionsGrid->Add(ClearCaptionButton, wxGBPosition(0, 2), wxGBSpan(1, 1),
                      LR | CV | CH | Fix | Res, 5);
    // wxTE_PROCESS_ENTER makes the field send its own Enter event. Without it the key would go to
    // the default button, and Enter could not add the caption to the list.
    CaptionField = NewText(CaptionsBox, ID_CAPTION_FIELD, wxString(), wxTE_PROCESS_ENTER);
    CaptionField->Disable();
    captionsGrid->Add(CaptionField, wxGBPosition(0, 3), wxGBSpan(1, 1), BLR | CV | Fix | Res, 5);
    // The hint has to be the same text that OnSearchEnterWindow and OnSearchLeaveWindow use; with
    // a different one the field would not be emptied when the pointer enters it.
    SearchField = NewText(CaptionsBox, ID_SEARCH_FIELD, Translate("Search..."), 0);
    SearchField->Disable();
    captionsGrid->Add(SearchField, wxGBPosition(1, 0), wxGBSpan(1, 1), TLR | CV | Fix | Res, 3);
    SearchButton = NewImageButton(CaptionsBox, ID_SEARCH_BUTTON, "SearchGo1.xpm",
                                  "SearchGo1Disabled.xpm");
    captionsGrid->Add(SearchButton, wxGBPosition(1, 1), wxGBSpan(1, 1),
                      LR | CV | CH | Fix | Res, 5);
    // This button empties the list of captions, while the one above it with the same picture
    // empties only the caption field.
    ClearCaptionsButton = NewImageButton(CaptionsBox, ID_CLEAR_CAPTIONS_BUTTON, "Del.xpm",
                                         "DelDisabled.xpm");
    captionsGrid->Add(ClearCaptionsButton, wxGBPosition(1, 2), wxGBSpan(1, 1),
                      LR | CV | CH | Fix | Res, 5);
    // Read-only, so its text can only be one of its entries. The combo is created empty, a case
    // AddCaptionToList provides for by supplying the title.
    CaptionsCombo = new wxComboBox(CaptionsBox, ID_CAPTIONS_COMBO, wxString(), wxDefaultPosition,
                                   wxDefaultSize, 0, nullptr, wxCB_READONLY, wxDefaultValidator,
                                   "comboBox");
    CaptionsCombo->SetBackgroundColour(ReadOnlyBackground);
    CaptionsCombo->Disable();
    captionsGrid->Add(CaptionsCombo, wxGBPosition(1, 3), wxGBSpan(1, 1), BLR | CV | Fix | Res, 5);
    captionsGrid->Add(new wxBoxSizer(wxHORIZONTAL), wxGBPosition(0, 4), wxGBSpan(1, 1),
                      All | CV | CH, 5);

    // ---- Collection box
    CollectionBox = NewBox(this, wxID_ANY, "Corvane", false);
    wxStaticBoxSizer* collectionBoxSizer = new wxStaticBoxSizer(CollectionBox, wxHORIZONTAL);
    // Lies under the captions box over the same three columns, so the row of thumbnails can be as
    // wide as the three together.
    MainGrid->Add(collectionBoxSizer, wxGBPosition(4, 0), wxGBSpan(1, 3), All | CV | Fix, 5);
    BoxD = new wxBoxSizer(wxVERTICAL);
    collectionBoxSizer->Add(BoxD, 0, All | CV, 5);
    // wxBU_EXACTFIT keeps the button as small as its single letter. The larger bold font is set
    // before the button goes into its sizer, so the size kept there already allows for it.
    CollectionButton = NewButton(CollectionBox, ID_COLLECTION_BUTTON, "M", wxBU_EXACTFIT);
    CollectionButton->SetFont(NamedFont(11, "Tahoma", true));
    SetTip(CollectionButton,
           "Left click - Select a Corvane folder\nRight click - Save pictures in a Corvane folder");
    BoxD->Add(CollectionButton, 0, All | Fix | Res, 5);
    CloseCollectionButton = NewImageButton(CollectionBox, ID_CLOSE_COLLECTION_BUTTON, "Del.xpm",
                                           "DelDisabled.xpm");
    BoxD->Add(CloseCollectionButton, 0, TBR | CH | Fix | Res, 2);
    // The grid stays empty in this method; the thumbnail buttons and caption fields of the row are
    // not created here.
    CollectionRowsGrid = NewGridBag();
    collectionBoxSizer->Add(CollectionRowsGrid, 0, All | CV | Fix, 5);

    // ---- Picture views
    PictureViewsGrid = NewGridBag();
    // Spans rows 2 to 4, so the views can use the height of the list, the captions and the
    // collection together without stretching any one of those rows. Inside, the first picture, the
    // middle pair and the last picture stand one below the other.
    MainGrid->Add(PictureViewsGrid, wxGBPosition(2, 3), wxGBSpan(3, 2), TBR | CH, 5);

    FirstBox = NewBox(this, wxID_ANY, wxString(), false);
    wxStaticBoxSizer* firstBoxSizer = new wxStaticBoxSizer(FirstBox, wxVERTICAL);
    PictureViewsGrid->Add(firstBoxSizer, wxGBPosition(0, 0), wxGBSpan(1, 1),
                          TB | CV | CH | Fix | Res, 5);
    FirstPictureView = NewPictureView(FirstBox, ID_FIRST_PICTURE_VIEW);
    firstBoxSizer->Add(FirstPictureView, 0, All | CH | Fix | Res, 5);
    // Of the texts under the views only this caption is shown from the start; the dates and the
    // other captions are created hidden.
    FirstCaptionText = NewPictureText(FirstBox, ID_FIRST_CAPTION_TEXT, "Arial", false);
    firstBoxSizer->Add(FirstCaptionText, 0, All | CH | Fix | Res, 5);
    FirstDateText = NewPictureText(FirstBox, ID_FIRST_DATE_TEXT, "Arial", true);
    firstBoxSizer->Add(FirstDateText, 0, All | CH | Fix | Res, 5);

    // A grid of its own holds the middle pair side by side in columns 0 and 2, with the empty
    // column 1 as the gap between them.
    MiddleViewsGrid = NewGridBag();
    PictureViewsGrid->Add(MiddleViewsGrid, wxGBPosition(1, 0), wxGBSpan(1, 1),
                          TB | CV | CH | Res, 5);
    FirstMiddleBox = NewBox(this, ID_FIRST_MIDDLE_BOX, wxString(), false);
    // The box, the view and the text are each hidden separately, because a sizer goes by every
    // window's own shown state and not by its parent's. Showing the middle view again therefore
    // takes all three.
    FirstMiddleBox->Hide();
    FirstMiddleBoxSizer = new wxStaticBoxSizer(FirstMiddleBox, wxVERTICAL);
    MiddleViewsGrid->Add(FirstMiddleBoxSizer, wxGBPosition(0, 0), wxGBSpan(1, 1),
                         CV | CH | Fix | Res, 5);
    FirstMiddleView = NewPictureView(FirstMiddleBox, ID_FIRST_MIDDLE_VIEW);
    FirstMiddleView->Hide();
    FirstMiddleBoxSizer->Add(FirstMiddleView, 0, All | CH | Fix | Res, 5);
    FirstMiddleText = NewPictureText(FirstMiddleBox, ID_FIRST_MIDDLE_TEXT, "Arial", true);
    FirstMiddleBoxSizer->Add(FirstMiddleText, 0, All | CH | Fix | Res, 5);
    SecondMiddleBox = NewBox(this, ID_SECOND_MIDDLE_BOX, wxString(), false);
    SecondMiddleBox->Hide();
    SecondMiddleBoxSizer = new wxStaticBoxSizer(SecondMiddleBox, wxVERTICAL);
    // Unlike the first middle box, this one is added without Res, and so are its view and text:
    // while hidden it takes no room, and the first box can stand alone.
    MiddleViewsGrid->Add(SecondMiddleBoxSizer, wxGBPosition(0, 2), wxGBSpan(1, 1),
                         CV | CH | Fix, 5);
    SecondMiddleView = NewPictureView(SecondMiddleBox, ID_SECOND_MIDDLE_VIEW);
    SecondMiddleView->Hide();
    SecondMiddleBoxSizer->Add(SecondMiddleView, 0, All | CH | Fix, 5);
    SecondMiddleText = NewPictureText(SecondMiddleBox, ID_SECOND_MIDDLE_TEXT, "Arial", true);
    SecondMiddleBoxSizer->Add(SecondMiddleText, 0, All | CH | Fix, 5);

    LastBox = NewBox(this, wxID_ANY, wxString(), false);
    wxStaticBoxSizer* lastBoxSizer = new wxStaticBoxSizer(LastBox, wxVERTICAL);
    PictureViewsGrid->Add(lastBoxSizer, wxGBPosition(2, 0), wxGBSpan(1, 1),
                          TB | CV | CH | Fix | Res, 5);
    LastPictureView = NewPictureView(LastBox, ID_LAST_PICTURE_VIEW);
    lastBoxSizer->Add(LastPictureView, 0, All | CH | Fix | Res, 5);
    // The last picture has the same three parts as the first one, but here the caption starts
    // hidden as well as the date.
    LastCaptionText = NewPictureText(LastBox, ID_LAST_CAPTION_TEXT, "Arial", true);
    lastBoxSizer->Add(LastCaptionText, 0, All | CH | Fix | Res, 5);
    LastDateText = NewPictureText(LastBox, ID_LAST_DATE_TEXT, "Tahoma", true);
    lastBoxSizer->Add(LastDateText, 0, All | CH | Fix | Res, 5);

    // ---- Box E: photo and e-mail tools
    wxBoxSizer* boxE = new wxBoxSizer(wxVERTICAL);
    // Stands in the last column beside the picture views and over the same three rows, aligned
    // right, with the photo tools above the e-mail tools.
    MainGrid->Add(boxE, wxGBPosition(2, 5), wxGBSpan(3, 1), TBR | AR, 5);
    PhotoBox = NewBox(this, ID_PHOTO_BOX, "Photo", true);
    wxStaticBoxSizer* photoBoxSizer = new wxStaticBoxSizer(PhotoBox, wxVERTICAL);
    boxE->Add(photoBoxSizer, 0, TBR | CH, 5);
    RotateClockwiseButton = NewImageButton(PhotoBox, ID_ROTATE_CLOCKWISE_BUTTON, "Rotate90.xpm",
                                           "Rotate90Disabled.xpm");
    // The tip names a keyboard shortcut that is handled elsewhere, so the two have to be changed
    // together. The same goes for the delete and counter-clockwise buttons.
    SetTip(RotateClockwiseButton, "Rotate picture clockwise 90 degrees\n(CTRL + Right arrow)");
    photoBoxSizer->Add(RotateClockwiseButton, 0, All | CH | Fix | Res, 5);
    FlipButton = NewImageButton(PhotoBox, ID_FLIP_BUTTON, "Rotate180.xpm",
                                "Rotate180Disabled.xpm");
    SetTip(FlipButton, "Flip picture");
    photoBoxSizer->Add(FlipButton, 0, All | CH | Fix | Res, 5);
    DeleteButton = NewImageButton(PhotoBox, ID_DELETE_BUTTON, "Del.xpm", "DelDisabled.xpm");
    SetTip(DeleteButton, "Delete selection\n(Del or CTRL + Del)");
    photoBoxSizer->Add(DeleteButton, 0, All | CH | Fix | Res, 5);
    RotateCounterClockwiseButton = NewImageButton(PhotoBox, ID_ROTATE_COUNTER_CLOCKWISE_BUTTON,
                                                  "Rotate270.xpm", "Rotate270Disabled.xpm");
    SetTip(RotateCounterClockwiseButton,
           "Rotate picture counter-clockwise 90 degrees\n(CTRL + Left arrow)");
    photoBoxSizer->Add(RotateCounterClockwiseButton, 0, All | CH | Fix | Res, 5);
    RestoreButton = NewImageButton(PhotoBox, ID_RESTORE_BUTTON, "Restore.xpm",
                                   "RestoreDisabled.xpm");
    SetTip(RestoreButton, "Restore picture to initial folder");
    photoBoxSizer->Add(RestoreButton, 0, All | CH | Fix | Res, 5);
    ShowDateButton = NewImageButton(PhotoBox, ID_SHOW_DATE_BUTTON, "ShowDate.xpm",
                                    "ShowDateDisabled.xpm");
    // While the button is held down it shows the picture for hiding the date. The normal picture
    // and the tip set here are those for showing it.
    ShowDateButton->SetBitmapPressed(FindEmbeddedBitmap("HideDate.xpm"));
    SetTip(ShowDateButton, "Show picture date");
    photoBoxSizer->Add(ShowDateButton, 0, All | CH | Fix | Res, 5);
    InsertDateButton = NewImageButton(PhotoBox, ID_INSERT_DATE_BUTTON, "InsertDate.xpm",
                                      "InsertDateDisabled.xpm");
    SetTip(InsertDateButton, "Insert date");
    photoBoxSizer->Add(InsertDateButton, 0, All | CH | Fix | Res, 5);
    ExternalEditorButton = NewImageButton(PhotoBox, ID_EXTERNAL_EDITOR_BUTTON, "Retouch.xpm",
                                          "RetouchDiabled.xpm");
    SetTip(ExternalEditorButton, "Picture editing in external application");
    photoBoxSizer->Add(ExternalEditorButton, 0, All | CH | Fix | Res, 5);

    EmailBox = NewBox(this, ID_EMAIL_BOX, "Email", true);
    wxStaticBoxSizer* emailBoxSizer = new wxStaticBoxSizer(EmailBox, wxVERTICAL);
    // The sizer item has Res, so the photo tools above stay where they are if the e-mail box is
    // hidden.
    boxE->Add(emailBoxSizer, 0, All | CH | Res, 5);
    EmailCountField = NewText(EmailBox, ID_EMAIL_COUNT_FIELD, wxString(),
                              wxTE_READONLY | wxTE_CENTRE);
    // Only the text colour is set here, as the field is disabled and would otherwise draw its
    // count in grey; the background stays the toolkit's own.
    EmailCountField->SetForegroundColour(ReadOnlyText);
    EmailCountField->Disable();
    emailBoxSizer->Add(EmailCountField, 0, All | CH | Fix | Res, 5);
    PrepareEmailButton = NewImageButton(EmailBox, ID_PREPARE_EMAIL_BUTTON, "MailReduction.xpm",
                                        "MailReductionDisabled.xpm");
    SetTip(PrepareEmailButton, "Prepare pictures for email");
    emailBoxSizer->Add(PrepareEmailButton, 0, All | CH | Fix | Res, 5);
    SendEmailButton = NewImageButton(EmailBox, ID_SEND_EMAIL_BUTTON, "Mail.xpm",
                                     "MailDisabled.xpm");
    // The left and the right click do different things here as well, so the button needs a mouse
    // handler besides its button event.
    SetTip(SendEmailButton,
           "Left click - Send the pictures in Email folder\nRight click - Show Email folder");
    emailBoxSizer->Add(SendEmailButton, 0, All | CH | Fix | Res, 5);

    // ---- Hidden helpers, in no sizer
    NewNamesList = new wxListBox(this, ID_NEW_NAMES_LIST, wxDefaultPosition, wxDefaultSize, 0,
                                 nullptr, wxLB_SORT | wxLB_SINGLE, wxDefaultValidator,
                                 "listBox");
    NewNamesList->Hide();
    // This list keeps its entries in the order they are added, while NewNamesList sorts them
    // through wxLB_SORT. Equal row numbers in the two lists therefore need not belong together.
    OldNamesList = new wxListBox(this, ID_OLD_NAMES_LIST, wxDefaultPosition, wxDefaultSize, 0,
                                 nullptr, wxLB_SINGLE, wxDefaultValidator, "listBox");
    OldNamesList->Hide();
    // The range of 100 means that values from 0 to 100 can be set. The width is left to the
    // toolkit and the height is 15 pixels; since no sizer holds the gauge, whoever shows it also
    // has to place it.
    ProgressGauge = new wxGauge(this, ID_PROGRESS_GAUGE, 100, wxDefaultPosition, wxSize(-1, 15),
                                wxGA_HORIZONTAL, wxDefaultValidator, "gauge");
    ProgressGauge->SetValue(1);
    ProgressGauge->Hide();

    // The handlers are bound last, when every control above exists, and the values set during
    // creation have not run any of them.
    BindControlHandlers();

    // Local time taken once the controls are built, without a time zone. Each part is padded to a
    // fixed width and the largest unit comes first, so two such texts compare in the order of
    // their times.
    Startup.LoadStartTime = wxDateTime::Now().Format("%Y-%m-%dT%H:%M:%S");
}
