/*
 * Checks the main panel as it stands after construction, before any user action. The table
 * kControls holds the expected id, kind, text, tip and flags; the first test finds each row's
 * window by id and then makes sure that the id range has no number without a row. The remaining
 * tests cover what the table has no column for, such as parents, sizer flags, styles, fonts,
 * bitmaps, the default button and the timers. All of them use the panel, frame and data folder of
 * the fixture and only read from them.
 */
#include "mainpanel/ControlIds.h"
#include "mainpanel/PanelFixture.h"
#include "platform/FontMap.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>
#include <vector>

namespace {

// Button and ImageButton are kept apart although wxBitmapButton derives from wxButton, so a text
// button that turns into an image button, or the reverse, is noticed.
enum class Kind { Text, Label, Combo, Button, ImageButton, List, Box, Bitmap, Gauge };

// One expected control. The id finds the window, and the other fields are compared with what that
// window reports.
struct ControlRow {
    int id;
    // Selects both the class check in IsKind and the way ShownText reads the text.
    Kind kind;
    // Ignored for image buttons, bitmaps, lists and gauges, so the empty string in those rows
    // checks nothing.
    const char* label; // button label, field value or box label
    // An empty string demands that the control has no tip, while nullptr skips the check. The New
    // pictures button uses nullptr because its tip contains a path known only at run time, which a
    // test of its own compares.
    const char* tip;
    // The control's own flag, whatever the state of its parents.
    bool enabled;
    // Also the control's own flag: a control may be true here while the box around it is hidden.
    bool shown;
};

// Every numbered control as it stands right after construction.
const std::vector<ControlRow> kControls = {
    {ID_COUNT_FIELD, Kind::Text, "", "", false, false},
    {ID_FILES_LABEL, Kind::Label, "", "", true, false},
    {ID_FOLDER_FIELD, Kind::Text, "", "", true, true},
    {ID_MASTER_FOLDER_COMBO, Kind::Combo, "", "", false, true},
    {ID_QUERY_BUTTON, Kind::Button, "Query", "Left click - Search\nRight click - Statistics", false, true},
    {ID_SETTINGS_BUTTON, Kind::Button, "Settings",
     "Left click - Settings\nRight click - Pictures base maintenance", false, true},
    {ID_ABOUT_BUTTON, Kind::Button, "About", "", false, true},
    {ID_HOW_TO_BUTTON, Kind::Button, "How to", "", false, true},
    {ID_HELP_BUTTON, Kind::Button, "Help", "", false, true},
    {ID_NAMES_ON_DISK_LABEL, Kind::Label, "Names on disk", "", true, true},
    {ID_RENAME_BOX, Kind::Box, "Rename", "", true, true},
    {ID_NEW_PICTURES_BUTTON, Kind::Button, "New pictures", nullptr, false, true},
    {ID_YEAR_BUTTON, Kind::Button, "Year", "", false, true},
    {ID_FOLDER_BUTTON, Kind::Button, "Folder",
     "Left click: Open\nRight click: Rename\nSHIFT+Left click: Remove", false, true},
    {ID_SORT_BUTTON, Kind::Button, "Sort by Name", "", false, true},
    {ID_SELECT_ALL_BUTTON, Kind::Button, "Select all", "", false, true},
    {ID_RENAME_BUTTON, Kind::Button, "Rename", "L: Rename\nR: Eliminate the prefix", false, true},
    {ID_CANCEL_ACTION_BUTTON, Kind::Button, "Cancel action", "", false, true},
    {ID_RENUMBER_BUTTON, Kind::Button, "Renumber", "Renumbers all the pictures: click 'Select all' first\nLeft: Renumber\nSHIFT + Left: Inverse", false, true},
    {ID_SLIDE_SHOW_BUTTON, Kind::Button, "Slide show", "Slide show of loaded folder", false, true},
    {ID_DIRECT_SLIDE_SHOW_BUTTON, Kind::Button, "Direct Slide show",
     "Slide show of folders not loaded", false, true},
    {ID_REMOTE_BUTTON, Kind::Button, "Remote computer", "", false, true},
    {ID_QUIT_BUTTON, Kind::Button, "Quit", "", false, true},
    {ID_PICTURE_LIST, Kind::List, "", "", true, true},
    {ID_MOVE_BOX, Kind::Box, "Move", "", true, true},
    {ID_UP_1_BUTTON, Kind::ImageButton, "", "Move selection 1 position up", false, true},
    {ID_UP_10_BUTTON, Kind::ImageButton, "", "Move selection 10 positions up", false, false},
    {ID_TARGET_BUTTON, Kind::ImageButton, "", "Define new position for selection", false, true},
    {ID_DOWN_10_BUTTON, Kind::ImageButton, "", "Move selection 10 positions down", false, false},
    {ID_DOWN_1_BUTTON, Kind::ImageButton, "", "Move selection 1 position down", false, true},
    {ID_ACCEPT_MOVE_BUTTON, Kind::Button, "Accept move", "", false, true},
    {ID_CANCEL_MOVE_BUTTON, Kind::Button, "Cancel move", "", false, true},
    {ID_MOVE_TO_FOLDER_BUTTON, Kind::Button, "Move to folder", "", false, true},
    {ID_COPY_TO_FOLDER_BUTTON, Kind::Button, "Copy to folder", "", false, true},
    {ID_EXPORT_BUTTON, Kind::Button, "Export", "", false, true},
    {ID_NAME_CORRECTION_BUTTON, Kind::Button, "Global name correction", "", false, false},
    {ID_CAPTIONS_BOX, Kind::Box, "Captions", "", true, true},
    {ID_PREFIX_FIELD, Kind::Text, "Prefix", "", true, true},
    {ID_CLEAR_CAPTION_BUTTON, Kind::ImageButton, "", "", false, true},
    {ID_CAPTION_FIELD, Kind::Text, "", "", false, true},
    {ID_SEARCH_FIELD, Kind::Text, "Search...", "", false, true},
    {ID_SEARCH_BUTTON, Kind::ImageButton, "", "", false, true},
    {ID_CLEAR_CAPTIONS_BUTTON, Kind::ImageButton, "", "", false, true},
    {ID_CAPTIONS_COMBO, Kind::Combo, "", "", false, true},
    {ID_COLLECTION_BUTTON, Kind::Button, "M",
     "Left click - Select a Corvane folder\nRight click - Save pictures in a Corvane folder", false,
     true},
    {ID_CLOSE_COLLECTION_BUTTON, Kind::ImageButton, "", "", false, true},
    // The picture views are enabled: the toolkit draws a disabled view's picture faded.
    {ID_FIRST_PICTURE_VIEW, Kind::Bitmap, "", "", true, true},
    {ID_FIRST_CAPTION_TEXT, Kind::Text, "", "", false, true},
    {ID_FIRST_DATE_TEXT, Kind::Text, "", "", false, false},
    {ID_FIRST_MIDDLE_BOX, Kind::Box, "", "", true, false},
    {ID_FIRST_MIDDLE_VIEW, Kind::Bitmap, "", "", true, false},
    {ID_FIRST_MIDDLE_TEXT, Kind::Text, "", "", false, false},
    {ID_SECOND_MIDDLE_BOX, Kind::Box, "", "", true, false},
    {ID_SECOND_MIDDLE_VIEW, Kind::Bitmap, "", "", true, false},
    {ID_SECOND_MIDDLE_TEXT, Kind::Text, "", "", false, false},
    {ID_LAST_PICTURE_VIEW, Kind::Bitmap, "", "", true, true},
    {ID_LAST_CAPTION_TEXT, Kind::Text, "", "", false, false},
    {ID_LAST_DATE_TEXT, Kind::Text, "", "", false, false},
    {ID_PHOTO_BOX, Kind::Box, "Photo", "", true, true},
    {ID_ROTATE_CLOCKWISE_BUTTON, Kind::ImageButton, "",
     "Rotate picture clockwise 90 degrees\n(CTRL + Right arrow)", false, true},
    {ID_FLIP_BUTTON, Kind::ImageButton, "", "Flip picture", false, true},
    {ID_DELETE_BUTTON, Kind::ImageButton, "", "Delete selection\n(Del or CTRL + Del)", false, true},
    {ID_ROTATE_COUNTER_CLOCKWISE_BUTTON, Kind::ImageButton, "",
     "Rotate picture counter-clockwise 90 degrees\n(CTRL + Left arrow)", false, true},
    {ID_RESTORE_BUTTON, Kind::ImageButton, "", "Restore picture to initial folder", false, true},
    {ID_SHOW_DATE_BUTTON, Kind::ImageButton, "", "Show picture date", false, true},
    {ID_INSERT_DATE_BUTTON, Kind::ImageButton, "", "Insert date", false, true},
    {ID_EXTERNAL_EDITOR_BUTTON, Kind::ImageButton, "", "Picture editing in external application",
     false, true},
    {ID_EMAIL_BOX, Kind::Box, "Email", "", true, true},
    {ID_EMAIL_COUNT_FIELD, Kind::Text, "", "", false, true},
    {ID_PREPARE_EMAIL_BUTTON, Kind::ImageButton, "", "Prepare pictures for email", false, true},
    {ID_SEND_EMAIL_BUTTON, Kind::ImageButton, "",
     "Left click - Send the pictures in Email folder\nRight click - Show Email folder", false, true},
    {ID_NEW_NAMES_LIST, Kind::List, "", "", true, false},
    {ID_OLD_NAMES_LIST, Kind::List, "", "", true, false},
    {ID_PROGRESS_GAUGE, Kind::Gauge, "", "", true, false},
};

// Works by dynamic_cast, so a class derived from the expected widget passes too, and a null window
// gives false for every kind.
bool IsKind(wxWindow* w, Kind kind)
{
    switch (kind) {
    case Kind::Text: return dynamic_cast<wxTextCtrl*>(w) != nullptr;
    case Kind::Label: return dynamic_cast<wxStaticText*>(w) != nullptr;
    case Kind::Combo: return dynamic_cast<wxComboBox*>(w) != nullptr;
    case Kind::Button:
        // The second cast is needed because an image button would pass the first one as well.
        return dynamic_cast<wxButton*>(w) != nullptr && dynamic_cast<wxBitmapButton*>(w) == nullptr;
    case Kind::ImageButton: return dynamic_cast<wxBitmapButton*>(w) != nullptr;
    case Kind::List: return dynamic_cast<wxListBox*>(w) != nullptr;
    case Kind::Box: return dynamic_cast<wxStaticBox*>(w) != nullptr;
    case Kind::Bitmap: return dynamic_cast<wxStaticBitmap*>(w) != nullptr;
    case Kind::Gauge: return dynamic_cast<wxGauge*>(w) != nullptr;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return false;
}

// Text fields and combos keep what the user sees in their value, not in their label, so those two
// are read with GetValue(). The static_casts require that w really is of the given kind.
wxString ShownText(wxWindow* w, Kind kind)
{
    if (kind == Kind::Text)
        return static_cast<wxTextCtrl*>(w)->GetValue();
    if (kind == Kind::Combo)
        return static_cast<wxComboBox*>(w)->GetValue();
    return w->GetLabel();
}

// The flags of a window's item in the sizer that holds it.
int SizerFlags(wxWindow* w)
{
    wxSizer* sizer = w->GetContainingSizer();
    if (!sizer)
        return -1;
    wxSizerItem* item = sizer->GetItem(w);
    return item ? item->GetFlag() : -1;
}

using PanelControls = PanelFixture<>;

} // namespace

TEST_F(PanelControls, EveryControlHasItsIdKindLabelTipAndInitialState)
{
    // Serves two checks: insert() reports an id listed twice, and the loop after the table finds
    // an id that no row mentions.
    std::set<int> ids;
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second) << "listed twice";
        // The search descends from the panel through its children, so controls inside the boxes
        // are found as well.
        wxWindow* w = wxWindow::FindWindowById(row.id, panel_);
        // Stops the test at a missing control, because the checks below dereference the window.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(IsKind(w, row.kind)) << w->GetClassInfo()->GetClassName();
        // These four kinds have no text of their own to compare.
        if (row.kind != Kind::ImageButton && row.kind != Kind::Bitmap && row.kind != Kind::List &&
            row.kind != Kind::Gauge) {
            EXPECT_EQ(ShownText(w, row.kind), row.label);
        }
        if (row.tip) {
            EXPECT_EQ(w->GetToolTipText(), row.tip);
        }
        // IsThisEnabled() leaves the parents out; IsEnabled() would also turn false when the
        // surrounding box is disabled.
        EXPECT_EQ(w->IsThisEnabled(), row.enabled);
        EXPECT_EQ(w->IsShown(), row.shown);
    }
    // The numbered controls fill 10144 to 10217 except the timers' gap.
    for (int id = ID_COUNT_FIELD; id <= ID_PROGRESS_GAUGE; ++id)
        EXPECT_EQ(ids.count(id), 1u) << id;
}

TEST_F(PanelControls, NewPicturesTipNamesTheDataFolder)
{
    // The expected text joins "DCIM/MyPhotos" straight to the data folder's path, so that path has
    // to end in its separator.
    const wxString tip = panel_->NewPicturesButton->GetToolTipText();
    EXPECT_EQ(tip, "When no camera is detected, Vardelo tries to download photos from folder \n'" +
                       data_.Dir().Path() + "DCIM/MyPhotos'");
}

TEST_F(PanelControls, CaptionsComboHoldsOnlyItsTitle)
{
    // The title is itself an entry, so a combo without captions counts 1 and not 0. Code that
    // counts captions has to allow for it.
    ASSERT_EQ(panel_->CaptionsCombo->GetCount(), 1u);
    EXPECT_EQ(panel_->CaptionsCombo->GetString(0), "Available captions");
    EXPECT_EQ(panel_->MasterFolderCombo->GetCount(), 0u);
    EXPECT_EQ(panel_->PictureList->GetCount(), 0u);
}

TEST_F(PanelControls, ControlsInsideBoxesAreChildrenOfTheirBox)
{
    // The parent matters for more than drawing, since a child is hidden and disabled together with
    // its box. Two controls stand for each of the larger boxes and one for each middle view's box.
    const std::vector<std::pair<int, int>> inBox = {
        {ID_NEW_PICTURES_BUTTON, ID_RENAME_BOX}, {ID_QUIT_BUTTON, ID_RENAME_BOX},
        {ID_UP_1_BUTTON, ID_MOVE_BOX},           {ID_NAME_CORRECTION_BUTTON, ID_MOVE_BOX},
        {ID_PREFIX_FIELD, ID_CAPTIONS_BOX},      {ID_CAPTIONS_COMBO, ID_CAPTIONS_BOX},
        {ID_FIRST_MIDDLE_VIEW, ID_FIRST_MIDDLE_BOX}, {ID_SECOND_MIDDLE_TEXT, ID_SECOND_MIDDLE_BOX},
        {ID_ROTATE_CLOCKWISE_BUTTON, ID_PHOTO_BOX}, {ID_EXTERNAL_EDITOR_BUTTON, ID_PHOTO_BOX},
        {ID_EMAIL_COUNT_FIELD, ID_EMAIL_BOX},    {ID_SEND_EMAIL_BUTTON, ID_EMAIL_BOX},
    };
    for (const auto& [control, box] : inBox)
        EXPECT_EQ(wxWindow::FindWindowById(control, panel_)->GetParent()->GetId(), box) << control;
    // These must be direct children of the panel, so the pointer itself is compared. The first
    // middle box is among them: it holds controls but lies in no other box.
    for (int id : {ID_COUNT_FIELD, ID_FOLDER_FIELD, ID_QUERY_BUTTON, ID_PICTURE_LIST,
                   ID_FIRST_MIDDLE_BOX, ID_NEW_NAMES_LIST, ID_PROGRESS_GAUGE})
        EXPECT_EQ(wxWindow::FindWindowById(id, panel_)->GetParent(), panel_) << id;
    // CollectionBox, FirstBox and LastBox have no row in kControls, so they are reached through
    // the panel's members.
    EXPECT_EQ(panel_->CollectionButton->GetParent(), panel_->CollectionBox);
    EXPECT_EQ(panel_->FirstPictureView->GetParent(), panel_->FirstBox);
    EXPECT_EQ(panel_->LastDateText->GetParent(), panel_->LastBox);
    EXPECT_EQ(panel_->CollectionBox->GetLabel(), "Corvane");
}

TEST_F(PanelControls, HiddenItemsKeepTheirSpaceOnlyWhenAsked)
{
    // A sizer closes the gap of a hidden item unless this flag is set. These three buttons start
    // hidden and must leave no hole among their neighbours.
    for (int id : {ID_UP_10_BUTTON, ID_DOWN_10_BUTTON, ID_NAME_CORRECTION_BUTTON})
        EXPECT_FALSE(SizerFlags(wxWindow::FindWindowById(id, panel_)) &
                     wxRESERVE_SPACE_EVEN_IF_HIDDEN) << id;
    // These also start hidden, but their place is held, so showing them later does not shift the
    // controls around them.
    for (int id : {ID_COUNT_FIELD, ID_FILES_LABEL, ID_FIRST_DATE_TEXT, ID_LAST_CAPTION_TEXT,
                   ID_LAST_DATE_TEXT, ID_FIRST_MIDDLE_VIEW, ID_FIRST_MIDDLE_TEXT})
        EXPECT_TRUE(SizerFlags(wxWindow::FindWindowById(id, panel_)) &
                    wxRESERVE_SPACE_EVEN_IF_HIDDEN) << id;
    // The boxes of the middle views: the first keeps its space, the second does not.
    wxSizerItem* first = panel_->MiddleViewsGrid->GetItem(panel_->FirstMiddleBoxSizer);
    // A box sizer nested in the grid is an item of its own, so the flag is read from the item that
    // holds the sizer and not from the static box.
    wxSizerItem* second = panel_->MiddleViewsGrid->GetItem(panel_->SecondMiddleBoxSizer);
    // GetItem() returns null for a sizer the grid does not hold, and both items are dereferenced
    // below.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->GetFlag() & wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    EXPECT_FALSE(second->GetFlag() & wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    // The helpers outside every sizer.
    for (int id : {ID_NEW_NAMES_LIST, ID_OLD_NAMES_LIST, ID_PROGRESS_GAUGE})
        EXPECT_EQ(wxWindow::FindWindowById(id, panel_)->GetContainingSizer(), nullptr) << id;
}

TEST_F(PanelControls, StylesColoursAndFonts)
{
    EXPECT_TRUE(panel_->FolderField->HasFlag(wxTE_READONLY | wxTE_MULTILINE));
    EXPECT_TRUE(panel_->CountField->HasFlag(wxTE_READONLY | wxTE_CENTRE));
    EXPECT_TRUE(panel_->CaptionField->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_FALSE(panel_->PrefixField->HasFlag(wxTE_READONLY));
    EXPECT_TRUE(panel_->MasterFolderCombo->HasFlag(wxCB_READONLY));
    EXPECT_TRUE(panel_->CaptionsCombo->HasFlag(wxCB_READONLY));
    EXPECT_TRUE(panel_->PictureList->HasFlag(wxLB_EXTENDED | wxLB_HSCROLL));
    // The new names are sorted by the list itself while the old names keep the order in which they
    // are added. Equal indexes in the two lists therefore need not belong to the same file.
    EXPECT_TRUE(panel_->NewNamesList->HasFlag(wxLB_SORT));
    EXPECT_FALSE(panel_->OldNamesList->HasFlag(wxLB_SORT));
    EXPECT_TRUE(panel_->HowToButton->HasFlag(wxBU_EXACTFIT));
    EXPECT_TRUE(panel_->CollectionButton->HasFlag(wxBU_EXACTFIT));
    EXPECT_EQ(panel_->ProgressGauge->GetRange(), 100);
    EXPECT_EQ(panel_->ProgressGauge->GetValue(), 1);

    EXPECT_EQ(panel_->GetBackgroundColour(), wxColour(197, 197, 197));
    EXPECT_EQ(panel_->GetForegroundColour(), wxColour(0, 0, 0));
    // The element type is written out because the members point to different widget classes, from
    // which a plain braced list could not deduce a common type.
    for (wxWindow* grey : std::vector<wxWindow*>{panel_->CountField, panel_->FolderField,
                                                 panel_->CaptionsCombo, panel_->FirstCaptionText,
                                                 panel_->LastDateText})
        EXPECT_EQ(grey->GetBackgroundColour(), wxColour(235, 235, 235)) << grey->GetId();
    for (wxWindow* box : std::vector<wxWindow*>{panel_->RenameBox, panel_->MoveBox,
                                                panel_->CaptionsBox, panel_->PhotoBox,
                                                panel_->EmailBox})
        EXPECT_EQ(box->GetForegroundColour(), wxColour(0, 0, 160)) << box->GetId();

    const wxFont combo = panel_->MasterFolderCombo->GetFont();
    EXPECT_EQ(combo.GetPointSize(), 11);
    EXPECT_EQ(combo.GetWeight(), wxFONTWEIGHT_BOLD);
    // The expected face also goes through MapFontFace, so the test holds on platforms where Tahoma
    // is replaced by another font.
    EXPECT_EQ(combo.GetFaceName(), MapFontFace("Tahoma"));
    EXPECT_EQ(panel_->CollectionButton->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(panel_->FirstCaptionText->GetFont().GetPointSize(), 8);
    EXPECT_EQ(panel_->LastDateText->GetFont().GetFaceName(), MapFontFace("Tahoma"));
    // The two date texts differ: this one uses the face mapped from Arial and LastDateText the one
    // mapped from Tahoma, so giving both the same font fails here unless the map joins them.
    EXPECT_EQ(panel_->FirstDateText->GetFont().GetFaceName(), MapFontFace("Arial"));
}

TEST_F(PanelControls, ImageButtonsShowTheirImages)
{
    // Five image buttons stand for the others. Each must have a valid bitmap for its disabled
    // state besides the normal one, which matters since the image buttons start disabled.
    for (wxBitmapButton* b : {panel_->Up1Button, panel_->ClearCaptionButton, panel_->ShowDateButton,
                              panel_->ExternalEditorButton, panel_->SendEmailButton}) {
        EXPECT_TRUE(b->GetBitmapLabel().IsOk()) << b->GetId();
        EXPECT_TRUE(b->GetBitmapDisabled().IsOk()) << b->GetId();
        EXPECT_EQ(b->GetBitmapLabel().GetSize(), wxSize(32, 32)) << b->GetId();
    }
    // The pressed image is checked for this button alone.
    EXPECT_TRUE(panel_->ShowDateButton->GetBitmapPressed().IsOk());
}

TEST_F(PanelControls, RenameIsTheDefaultButtonAndStartIsRecorded)
{
    // The default item belongs to the top-level window, so the frame is asked and not the panel.
    EXPECT_EQ(frame_->GetDefaultItem(), panel_->RenameButton);
    wxDateTime start;
    wxString::const_iterator end;
    // ParseFormat succeeds once the format is satisfied, even if text follows, and leaves end at
    // the first character it did not use. The comparison with the string's end below therefore
    // rejects a trailing fraction or zone.
    ASSERT_TRUE(start.ParseFormat(panel_->Startup.LoadStartTime, "%Y-%m-%dT%H:%M:%S", &end))
        << panel_->Startup.LoadStartTime;
    EXPECT_TRUE(end == panel_->Startup.LoadStartTime.end());
    // A difference of 59 whole seconds passes and 60 fails, which leaves a slow machine time
    // between building the panel and this check.
    EXPECT_LT((wxDateTime::Now() - start).GetSeconds().ToLong(), 60);
}

TEST_F(PanelControls, TimersBelongToThePanelWithTheirIds)
{
    // A timer sends its event to its owner and marks it with its id. With another owner or id, the
    // panel's handler for that timer would not be called.
    const std::vector<std::pair<wxTimer*, int>> timers = {
        {&panel_->StartupTimer, ID_STARTUP_TIMER},
        {&panel_->NewVersionTimer, ID_NEW_VERSION_TIMER},
        {&panel_->RemoteCheckTimer, ID_REMOTE_CHECK_TIMER},
    };
    for (const auto& [timer, id] : timers) {
        EXPECT_EQ(timer->GetId(), id);
        EXPECT_EQ(timer->GetOwner(), panel_);
    }
}
