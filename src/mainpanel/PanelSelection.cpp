// Selection in the picture list, its mouse and key events, and the picture previews.
#include "mainpanel/Vardelo.h"

#include "base/FileOperations.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "mainpanel/CaptionFields.h"
#include "mainpanel/ControlIds.h"
#include "platform/Paths.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

namespace {

// The enlarged view's window id.
constexpr int EnlargedViewId = 10229;

} // namespace

// Looks the date up by file name and folder in the database, so the answer is the stored one, not
// what the picture file itself holds. Entries in the list carry no extension, hence the one added
// before binding. An entry without a row and a failing database both give an empty string, which
// callers put into the date fields as it is.
wxString Vardelo::PictureDateOf(const wxString& entry)
{
    try {
        wxSQLite3Statement query = Master.Database().PrepareStatement(
            "SELECT PictureDate FROM Files WHERE FileName = ? AND FolderIndex = ?");
        query.Bind(1, entry + "." + MainFileType);
        query.Bind(2, CurrentFolderIndex);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        return rows.NextRow() ? rows.GetAsString(0) : wxString();
    } catch (const wxSQLite3Exception&) {
        return wxString();
    }
}

// Advancing both generations comes first: requests still under way can't be recalled, but their
// results then fail the IsCurrent test in OnPreviewLoaded and can't refill a view just emptied.
// Previews.Requests is left alone, because those results still arrive and are counted down there.
// The two middle views go only when middleViews is true; UpdateSelection passes false.
void Vardelo::ClearPreviews(bool middleViews)
{
    Previews.Generations[0].Advance();
    Previews.Generations[1].Advance();
    FirstPictureView->Hide();
    FirstCaptionText->Clear();
    FirstDateText->Clear();
    FirstDateText->Hide();
    FirstPictureAwaited = false;
    LastPictureView->Hide();
    LastCaptionText->Clear();
    LastCaptionText->Hide();
    LastDateText->Clear();
    LastDateText->Hide();
    LastBox->Show();
    PictureViewsCleared = true;
    if (middleViews) {
        for (wxWindow* w : {static_cast<wxWindow*>(FirstMiddleBox), static_cast<wxWindow*>(FirstMiddleView),
                            static_cast<wxWindow*>(FirstMiddleText), static_cast<wxWindow*>(SecondMiddleBox),
                            static_cast<wxWindow*>(SecondMiddleView), static_cast<wxWindow*>(SecondMiddleText)})
            w->Hide();
    }
}

std::vector<wxString> Vardelo::ListEntries() const
{
    return ListState.Entries();
}

// The result serves as a key as well as a path: OnPreviewLoaded finds the entry a picture belongs
// to by building this path again and comparing it with the requested one. The same entry must
// therefore give the same string for as long as the list is unchanged.
wxString Vardelo::PreviewPath(const wxString& entry)
{
    if (QueryResultsShown)
        return GetEntryPath(entry);
    // The copies in "Original" are of the main type.
    const wxString extension = ShownFileType == OriginalFolderName ? MainFileType : ShownFileType;
    return BuildPicturePath(Master.Current(), FolderField->GetValue(), entry, extension);
}

// The window is looked up by its id below this panel on each call, so the result can be null even
// while EnlargedPictureWindow is set. Callers have to test for it.
wxWindow* Vardelo::EnlargedViewWindow()
{
    if (!EnlargedPictureWindow)
        return nullptr;
    return wxWindow::FindWindowById(EnlargedViewId, this);
}

void Vardelo::OnSelectAll(wxCommandEvent&)
{
    for (wxWindow* w : {static_cast<wxWindow*>(FirstPictureView), static_cast<wxWindow*>(FirstMiddleView),
                        static_cast<wxWindow*>(SecondMiddleView), static_cast<wxWindow*>(LastPictureView),
                        static_cast<wxWindow*>(FirstCaptionText), static_cast<wxWindow*>(FirstMiddleText),
                        static_cast<wxWindow*>(SecondMiddleText), static_cast<wxWindow*>(LastCaptionText)})
        w->Hide();
    // The button is a toggle: a press while everything is selected drops the mark and resets the
    // selection instead of selecting again.
    if (ListState.SelectAllPressed()) {
        ListState.SetAllSelected(false);
        ResetSelection();
        return;
    }
    ListState.SelectAll();
    // Selecting from code sends no list events, so OnListSelect doesn't run for these entries.
    // That is why the label, the UiState and the controls are set by hand below.
    for (int i = 0; i < ListState.Count(); ++i)
        PictureList->SetSelection(i);
    Update();
    SelectAllButton->SetLabel(Translate("Unselect all"));
    UiState = ControlState::AllSelected;
    SetControlsState(UiState);
    Update();
    PictureList->SetFocus();
}

void Vardelo::OnListSelect(wxCommandEvent& event)
{
    // A choice made by hand ends the select-all mode before UpdateSelection reads it. Picking all
    // 5 of 5 entries one by one thus counts as SeveralSelected, not as AllSelected.
    ListState.SetAllSelected(false);
    NameCorrectionButton->Show(GlobalNameCorrectionEnabled);
    Layout();
    if (!event.IsSelection()) {
        // The index comes from the event and is checked against the list's present length before
        // it is used.
        if (event.GetInt() >= 0 && event.GetInt() < static_cast<int>(PictureList->GetCount()))
            PictureList->Deselect(event.GetInt());
    }
    FirstDateText->Clear();
    LastDateText->Clear();
    UpdateSelection();
    PictureList->SetFocus();
}

// Copies the list box's selection into ListState without touching views or controls;
// UpdateSelection is the one that follows a selection with previews.
void Vardelo::TakeListSelection()
{
    wxArrayInt selected;
    PictureList->GetSelections(selected);
    ListState.TakeSelection(selected);
}

// Brings ListState, the button label, the control state and the two outer views in line with what
// the list box has selected. ListState has to follow first, since every later decision asks it for
// counts and positions. With nothing selected the views are cleared and the method ends there, so
// FirstSelected is read only when there is an entry.
void Vardelo::UpdateSelection()
{
    wxArrayInt selected;
    PictureList->GetSelections(selected);
    ListState.FollowSelection(selected);
    if (ListState.SelectedCount() == 1)
        NameCorrectionButton->Enable();
    if (ListState.SelectedCount() == 0) {
        UiState = ControlState::NoneSelected;
        SetControlsState(UiState);
        SelectAllButton->SetLabel(Translate("Select all"));
        ClearPreviews(false);
        return;
    }
    // The views show the new selection from here on.
    PictureViewsCleared = false;
    ControlState state = ControlState::AllSelected;
    // The pressed mark outranks the count: a list with a single entry, chosen through the button,
    // still gives AllSelected.
    if (ListState.SelectAllPressed()) {
        SelectAllButton->SetLabel(Translate("Unselect all"));
    } else {
        SelectAllButton->SetLabel(Translate("Select all"));
        state = ListState.SelectedCount() == 1 ? ControlState::OneSelected : ControlState::SeveralSelected;
    }
    UiState = state;
    SetControlsState(UiState);
    const wxString first = PictureList->GetString(ListState.FirstSelected());
    // The caption tells which picture the view holds, so an unchanged first entry isn't loaded
    // again. Extending a selection from A to A..C requests only C, for the last view. The first
    // caption changes only once its picture has loaded, so an entry that failed to load is
    // requested again at the next selection change.
    if (FirstCaptionText->GetValue() != first)
        ShowFirstPicture(first);
    if (ListState.SelectedCount() > 1) {
        const wxString last = PictureList->GetString(ListState.LastSelected());
        if (LastCaptionText->GetValue() != last)
            ShowLastPicture(last);
    } else {
        // Emptying the caption also cancels a last picture still loading: this branch doesn't
        // advance the generation, and OnPreviewLoaded drops a last picture whose caption is empty.
        LastPictureView->Hide();
        LastCaptionText->Clear();
        LastDateText->Clear();
        LastCaptionText->Hide();
        LastDateText->Hide();
        LastBox->Show();
    }
}

// Requests grows in RequestPreview and shrinks in OnPreviewLoaded, outdated results included, so
// this stays true until the final result has been delivered, not just the one on display.
bool Vardelo::PreviewsPending() const
{
    return Previews.Requests > 0;
}

// Queues a picture for view 0 (first) or 1 (last); the number is also the index into Generations,
// so no other value may be passed. The result comes back later through OnPreviewLoaded.
void Vardelo::RequestPreview(int view, const wxString& path)
{
    // The loader is made at the first request and kept for later ones. Its callback goes through
    // CallAfter, so OnPreviewLoaded runs from the event loop, where windows may be changed, and
    // never inside RequestPreview.
    if (!Previews.Loader) {
        Previews.Loader = std::make_unique<PictureLoader>(
            [this](std::shared_ptr<LoadedPicture> picture) {
                CallAfter([this, picture] { OnPreviewLoaded(picture); });
            },
            2);
    }
    PictureRequest request;
    request.Path = path;
    request.Box = LargePictureSize;
    request.Index = view;
    // Advance before taking the tag: it outdates the earlier request for the same view. If A and
    // then B are chosen quickly, A's tag is no longer current when its picture arrives, and only B
    // is shown, whichever finishes first.
    Previews.Generations[view].Advance();
    request.Tag = Previews.Generations[view].Current();
    ++Previews.Requests;
    Previews.Loader->RequestFirst(std::move(request));
}

namespace {

// The first view takes the entry whose picture has just loaded: its name, date and tools.
void TakeFirstPicture(Vardelo& panel, const wxString& entry, const wxString& path)
{
    panel.FirstPicturePath = path;
    panel.FirstCaptionText->SetValue(entry);
    panel.FirstCaptionText->Show();
    // The date read from the file is needed for DropYearText even when dates are hidden. If they
    // are shown, the database's date replaces it afterwards.
    panel.ShownPictureDate = GetPictureDateText(path);
    if (const wxString told = DropYearText(path, panel.ShownPictureDate); !told.empty())
        ShowTranslatedMessage(told);
    if (panel.PictureDateShown) {
        panel.ShownPictureDate = panel.PictureDateOf(entry);
        panel.FirstDateText->SetValue(panel.ShownPictureDate);
        panel.FirstDateText->Show();
    }
    // The flag falls before the refresh, as ShowFirstPicture raises it before its own, so the
    // control states are worked out from the new value.
    panel.FirstPictureAwaited = false;
    panel.RefreshControlStates();
}

} // namespace

void Vardelo::OnPreviewLoaded(const std::shared_ptr<LoadedPicture>& picture)
{
    // Counted down before any return, or an outdated result would leave PreviewsPending true for
    // good.
    --Previews.Requests;
    const int view = picture->Index;
    // The range test has to stand first, since view indexes Generations in the same condition.
    if (view < 0 || view > 1 || !Previews.Generations[view].IsCurrent(*picture))
        return;
    // A last view cleared since the request shows nothing; clearing the first one makes its
    // request stale.
    if (view == 1 && LastCaptionText->IsEmpty())
        return;
    wxStaticBitmap* control = view == 0 ? FirstPictureView : LastPictureView;
    if (view == 0) {
        // The view keeps what it showed until a picture loads.
        if (!picture->IsOk()) {
            // A picture renamed or deleted by another program is not a damaged one.
            if (!wxFileName::Exists(picture->Path))
                ShowTranslatedMessage(FileGoneText(picture->Path));
            // Nor is a sound one refused for what decoding it would cost.
            else if (!picture->Reason.empty())
                ShowTranslatedMessage(picture->Reason);
            else
                ShowMessage("Could not load picture: '*' \n\nFile does not conform to JPG standard",
                            MessageTokens().Star(picture->Path));
            // Caption, path and image stay those of the picture shown before, so the tools still
            // match what the user sees.
            return;
        }
        // The entry asked for: the first one selected, unless the list changed since.
        wxString entry;
        // The result carries a path but no entry name, so the entry is found by comparing paths.
        // The first selected one is tried before the whole list is searched, as it is the usual
        // match.
        const int first = ListState.FirstSelected();
        if (first >= 0 && first < static_cast<int>(PictureList->GetCount()) &&
            PreviewPath(PictureList->GetString(first)) == picture->Path) {
            entry = PictureList->GetString(first);
        } else {
            for (const wxString& listed : ListEntries()) {
                if (PreviewPath(listed) == picture->Path) {
                    entry = listed;
                    break;
                }
            }
        }
        // The list no longer holds this picture, for instance after another folder was opened;
        // showing it would leave a view without an entry to act on.
        if (entry.empty())
            return;
        Previews.FirstImage = picture->Image();
        TakeFirstPicture(*this, entry, picture->Path);
    } else {
        LastPictureImage = picture->Image();
    }
    // Only the last view can get here with a picture that failed; it is given an empty bitmap and
    // no message.
    control->SetBitmap(picture->IsOk() ? wxBitmap(picture->Image()) : wxBitmap());
    if (LargePictureSize.x > 0 && LargePictureSize.y > 0)
        control->SetMinSize(LargePictureSize);
    control->Show();
    Layout();
}

void Vardelo::ShowFirstPicture(const wxString& entry)
{
    // Other file types get no preview: nothing is requested and the view keeps what it had.
    if (ShownFileType != MainFileType && ShownFileType != "PNG" && ShownFileType != OriginalFolderName)
        return;
    RequestPreview(0, PreviewPath(entry));
    // Until the picture is there, the tools work on the picture the view shows, if any.
    if (FirstCaptionText->IsEmpty()) {
        FirstPictureAwaited = true;
        RefreshControlStates();
    }
}

// Unlike the first view, this one takes its caption at once, without waiting for the picture.
// OnPreviewLoaded relies on that, since it discards a last picture when the caption is empty.
// Setting it after the request is early enough, because the result is delivered only from the
// event loop.
void Vardelo::ShowLastPicture(const wxString& entry)
{
    RequestPreview(1, PreviewPath(entry));
    LastCaptionText->SetValue(entry);
    LastCaptionText->Show();
    if (PictureDateShown) {
        ShownPictureDate = PictureDateOf(entry);
        LastDateText->SetValue(ShownPictureDate);
        LastDateText->Show();
    }
    Layout();
}

void Vardelo::OnShowDate(wxCommandEvent&)
{
    PictureDateShown = !PictureDateShown;
    if (!PictureDateShown) {
        ShowDateButton->SetBitmap(FindEmbeddedBitmap("ShowDate.xpm"));
        ShowDateButton->SetToolTip(Translate("Show picture date"));
        FirstDateText->Hide();
        LastDateText->Hide();
        Layout();
        return;
    }
    ShowDateButton->SetBitmap(FindEmbeddedBitmap("HideDate.xpm"));
    ShowDateButton->SetToolTip("Hide picture date");
    // An empty caption means an empty view, which gets no date. With both views filled,
    // ShownPictureDate ends up as the last view's date.
    if (!FirstCaptionText->IsEmpty()) {
        FirstDateText->Show();
        ShownPictureDate = PictureDateOf(FirstCaptionText->GetValue());
        FirstDateText->SetValue(ShownPictureDate);
    }
    if (!LastCaptionText->IsEmpty()) {
        LastDateText->Show();
        ShownPictureDate = PictureDateOf(LastCaptionText->GetValue());
        LastDateText->SetValue(ShownPictureDate);
    }
    Layout();
}

void Vardelo::OnListDoubleClick(wxMouseEvent&)
{
    // The scroll position is noted before enlarging so that the list can be put back where it was
    // afterwards.
    ListState.SetTopItem(PictureList->GetTopItem());
    // The selection is read afresh from the list box rather than trusting ListState to be up to
    // date at this moment. Of several selected entries the first is opened.
    TakeListSelection();
    if (ListState.Selected().IsEmpty())
        return;
    ListState.SetCurrentIndex(ListState.Selected()[0]);
    wxString path = GetEntryPath(PictureList->GetString(ListState.CurrentIndex()));
    if (ShownFileType == MainFileType) {
        EnlargePicture(path);
        if (ListState.TopItem() != -1)
            PictureList->SetFirstItem(ListState.TopItem());
        return;
    }
    // The shown type may differ from the file's extension in case only. When the path isn't found,
    // "Beach.NEF" becomes "Beach.nef"; the rest of the name keeps its case.
    if (!wxFileName::FileExists(path)) {
        const wxString extension = FileExtension(path);
        path = path.Left(path.length() - extension.length()) + extension.Lower();
    }
    // The desktop's opener, given the path as one argument; it reports nothing when no
    // program is registered for the type.
    const wxScopedCharBuffer native = path.fn_str();
    const char* argv[] = {"xdg-open", native.data(), nullptr};
    wxLogNull quiet;
    wxExecute(argv, wxEXEC_ASYNC);
}

// Puts the caption of the single selected entry into the caption field for editing. For an entry
// of the open folder it is cut from the list text, with the prefix field's content taken into
// account unless that is still the hint. For a query result or an entry with a path in it, the
// caption comes from the file name and CurrentFolder moves to that file's folder.
void Vardelo::OnListRightClick(wxMouseEvent& event)
{
    event.Skip();
    if (ListState.Selected().GetCount() != 1) {
        PresentMessage(Translate("Select a single picture"), wxString(), wxOK);
        return;
    }
    const wxString entry = PictureList->GetString(ListState.Selected()[0]);
    const bool virtualEntry = entry.Contains(PathSeparator()) || QueryResultsShown;
    wxString caption;
    if (!virtualEntry) {
        const wxString prefixText = PrefixField->GetValue();
        if (!prefixText.empty() && prefixText != PrefixHint) {
            CurrentPrefix = PrefixFromField(prefixText, PrefixHint);
            caption = CaptionOfEntry(entry, CurrentPrefix, NumberWidth);
        } else {
            caption = CaptionOfEntry(entry, wxString(), NumberWidth);
        }
    } else {
        // The full path kept beside the list: its text may be abbreviated.
        const wxString path = GetEntryPath(entry);
        wxString name = PathLeaf(path);
        const wxString extension = FileExtension(name);
        if (!extension.empty())
            name = name.Left(name.length() - extension.length() - 1);
        // The leading digits and the two characters after them are skipped: with 4 digits the
        // caption starts at the seventh character. A name too short for that gives an empty
        // caption.
        caption = name.Mid(LeadingDigitCount(name) + 2);
        CurrentFolder = ParentFolder(path);
    }
    CaptionField->SetValue(caption);
    CaptionField->SetInsertionPointEnd();
    RefreshControlStates();
}

// Keys reach the list box only through Skip, which just Up and Down get here. All others stop in
// this handler, so Home or a letter doesn't move the selection. Deleting and rotating need exactly
// one selected entry; otherwise their keys do nothing.
void Vardelo::OnListChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) {
        if (ListState.SelectedCount() == 1)
            DeleteSelectedPictures();
        return;
    }
    // The modifiers must be Control alone; with Shift or Alt added, the arrow doesn't rotate.
    if ((key == WXK_LEFT || key == WXK_RIGHT) && event.GetModifiers() == wxMOD_CONTROL) {
        if (ListState.SelectedCount() == 1)
            RotatePicture(key == WXK_LEFT ? -90 : 90);
        return;
    }
    if (key == WXK_UP || key == WXK_DOWN)
        event.Skip();
}

void Vardelo::OnPreviewClick(wxMouseEvent&)
{
    if (EnlargedOpen)
        return;
    // Stays -1 when the shown picture is no longer in the list, so no stale position is left
    // behind.
    ListState.SetCurrentIndex(-1);
    const wxString shown = FirstCaptionText->GetValue();
    for (unsigned i = 0; i < PictureList->GetCount(); ++i) {
        if (PictureList->GetString(i).CmpNoCase(shown) == 0) {
            ListState.SetCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    ListState.SetTopItem(PictureList->GetTopItem());
    // The path was stored together with the caption when the picture loaded, so the picture
    // enlarged is the one clicked, even if the selection has moved on and its preview is still
    // loading.
    EnlargePicture(FirstPicturePath);
}

void Vardelo::OnHelp(wxCommandEvent&)
{
    // Suppresses wxWidgets' log messages until the method returns, so a help book that can't be
    // shown opens no error box.
    wxLogNull quiet;
    HelpController->DisplayContents();
}

void Vardelo::OnAbout(wxCommandEvent&)
{
    const wxString text = ProductName + "\n\n" + Translate("Keeps a personal collection of photographs in order:")
                          + "\n" + Translate("numbered, captioned, dated and found again.") + "\n\n"
                          + Translate("Version") + " " + VersionText;
    PresentMessage(text, Translate("About"), wxOK);
}

void Vardelo::OnPaint(wxPaintEvent&)
{
    // Nothing is drawn, but a paint handler has to create a wxPaintDC: on some platforms the area
    // otherwise stays marked for repainting and paint events keep coming.
    wxPaintDC dc(this);
}
