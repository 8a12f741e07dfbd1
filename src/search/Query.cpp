/*
 * Gathers search criteria in a dialog, runs the search while it stays open and then offers two
 * ways to view what was found. TransferDataToWindow fills the controls from Data through
 * Reinitialize, so Data must be set first. The year handlers keep StartValue and EndValue, and
 * RunSearch combines them with the fields into SearchCriteria and copies the finds to the lists
 * Data points to, where given. Only a search that found something enables the display buttons,
 * whose handlers set Data.DisplayMode and end the dialog with wxID_OK.
 */
#include "search/Query.h"

#include "base/FileType.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"
#include "search/PictureSearch.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <vector>

wxBEGIN_EVENT_TABLE(Query, FittedDialog)
    EVT_CHOICE(Query::FileTypeId, Query::OnFileType)
    EVT_CHOICE(Query::StartYearId, Query::OnStartYear)
    EVT_CHOICE(Query::EndYearId, Query::OnEndYear)
    EVT_CHECKBOX(Query::NoCaptionId, Query::OnNoCaption)
    EVT_TEXT(Query::CaptionWordsId, Query::OnWordsText)
    EVT_TEXT(Query::FolderWordsId, Query::OnWordsText)
    EVT_BUTTON(Query::SearchId, Query::OnSearch)
    EVT_BUTTON(Query::ReinitializeId, Query::OnReinitialize)
    EVT_BUTTON(Query::CancelId, Query::OnCancel)
    EVT_SLIDER(Query::RowsSliderId, Query::OnRowsSlider)
    EVT_BUTTON(Query::FullScreenId, Query::OnFullScreen)
    EVT_BUTTON(Query::ThumbnailsId, Query::OnThumbnails)
    EVT_BUTTON(Query::CloseId, Query::EndModalCancel)
wxEND_EVENT_TABLE()

namespace {

// The focus handlers compare the field with this text and SplitWords looks for the same
// translation, so the wording has to agree in both places.
wxString AllFoldersText()
{
    return Translate("(All folders)");
}

} // namespace

Query::Query(wxWindow* parent, const wxString& caption, wxWindowID id, const wxPoint& pos,
             const wxSize& size, long style)
{
    Create(parent, caption, id, pos, size, style);
}

bool Query::Create(wxWindow* parent, const wxString& caption, wxWindowID id, const wxPoint& pos,
                   const wxSize& size, long style)
{
    // Reinitialize builds the title from this each time, so the tree name is not added to a title
    // that already has one.
    CallerCaption = caption;
    return FittedDialog::Create(parent, id, caption, pos, size, style);
}

void Query::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC,
                              Translate("Search words in picture captions, within selected folders "
                                        "if desired.\nTo search for a file type, do not enter any "
                                        "words in caption and in folder fields."),
                              wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
             0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxALL, 5);
    // Three columns filled row by row: the labels go in first, then the choices in the same order,
    // so that each stands below its label.
    auto* choices = new wxFlexGridSizer(3, 5, 5);
    row->Add(choices, 0, wxALIGN_TOP | wxALL, 5);
    choices->Add(new wxStaticText(this, wxID_STATIC, Translate("File type")));
    choices->Add(new wxStaticText(this, wxID_STATIC, Translate("Start year")));
    choices->Add(new wxStaticText(this, wxID_STATIC, Translate("End year")));
    TypeChoice = new wxChoice(this, FileTypeId);
    StartChoice = new wxChoice(this, StartYearId);
    EndChoice = new wxChoice(this, EndYearId);
    choices->Add(TypeChoice);
    choices->Add(StartChoice);
    choices->Add(EndChoice);

    auto* right = new wxBoxSizer(wxVERTICAL);
    row->Add(right, 0, wxALL, 5);
    NoCaptionBox = new wxCheckBox(this, NoCaptionId, Translate("Pictures with no caption"));
    NoCaptionBox->Hide();
    right->Add(NoCaptionBox, 0, wxALL, 5);
    auto* wordSearch = new wxStaticBoxSizer(
        wxVERTICAL, this, Translate("Word search: words separated by spaces or commas"));
    right->Add(wordSearch, 0, wxEXPAND | wxALL, 5);
    auto* captionGroup =
        new wxStaticBoxSizer(wxVERTICAL, wordSearch->GetStaticBox(), Translate("Words in picture captions"));
    // The field is a child of the static box around it rather than of the dialog, the parentage
    // wxWidgets advises for controls in a static box sizer.
    CaptionField = new wxTextCtrl(captionGroup->GetStaticBox(), CaptionWordsId);
    // Only the width is fixed: the height follows the font, which the toolkit may apply later.
    CaptionField->SetMinSize(wxSize(400, -1));
    captionGroup->Add(CaptionField, 0, wxALL, 5);
    wordSearch->Add(captionGroup, 0, wxALL, 5);
    auto* folderGroup = new wxStaticBoxSizer(wxVERTICAL, wordSearch->GetStaticBox(),
                                             Translate("Words in folder names (optional)"));
    FolderField = new wxTextCtrl(folderGroup->GetStaticBox(), FolderWordsId);
    FolderField->SetMinSize(wxSize(400, -1));
    folderGroup->Add(FolderField, 0, wxALL, 5);
    wordSearch->Add(folderGroup, 0, wxALL, 5);

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    right->Add(options, 0, wxALL, 5);
    auto* selectGroup = new wxStaticBoxSizer(wxVERTICAL, this, Translate("To select a picture"));
    wxWindow* selectBox = selectGroup->GetStaticBox();
    // wxRB_GROUP starts the group and the next two buttons join it, so selecting one clears the
    // others.
    AllWordsRadio = new wxRadioButton(selectBox, AllWordsId,
                                      Translate("All words must be present in the legend"),
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    AllWordsRadio->SetValue(true);
    AnyWordRadio = new wxRadioButton(selectBox, AnyWordId,
                                     Translate("Any word present in the legend is enough"));
    ExactMatchRadio = new wxRadioButton(
        selectBox, ExactMatchId,
        Translate("Exact match - the legend contains all the words and not any other"));
    selectGroup->Add(AllWordsRadio, 0, wxALL, 3);
    selectGroup->Add(AnyWordRadio, 0, wxALL, 3);
    selectGroup->Add(ExactMatchRadio, 0, wxALL, 3);
    options->Add(selectGroup, 0, wxALL, 5);
    auto* includeGroup = new wxStaticBoxSizer(wxVERTICAL, this, Translate("Include options"));
    wxWindow* includeBox = includeGroup->GetStaticBox();
    AllUsersBox = new wxCheckBox(includeBox, AllUsersId, Translate("Include all users"));
    OriginalBox = new wxCheckBox(includeBox, OriginalFoldersId, Translate("Include 'Original' folders"));
    EmailBox = new wxCheckBox(includeBox, EmailFoldersId, Translate("Include 'Email' folders"));
    includeGroup->Add(AllUsersBox, 0, wxALL, 3);
    includeGroup->Add(OriginalBox, 0, wxALL, 3);
    includeGroup->Add(EmailBox, 0, wxALL, 3);
    options->Add(includeGroup, 0, wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SearchButton = new wxButton(this, SearchId, Translate("Search"));
    // As the default button, Search also answers the Enter key.
    SearchButton->SetDefault();
    ReinitializeButton = new wxButton(this, ReinitializeId, Translate("Re-initialize"));
    // Stays disabled until a search finds nothing; RunSearch enables it then.
    ReinitializeButton->Disable();
    buttons->Add(SearchButton, 0, wxALL, 5);
    buttons->Add(ReinitializeButton, 0, wxALL, 5);
    buttons->Add(new wxButton(this, CancelId, Translate("&Cancel")), 0, wxALL, 5);

    auto* display = new wxStaticBoxSizer(wxHORIZONTAL, this, Translate("Display"));
    top->Add(display, 0, wxEXPAND | wxALL, 5);
    wxWindow* displayBox = display->GetStaticBox();
    // RunSearch replaces "999" and "?" in this text with the count and the plural ending, so a
    // translation has to keep both.
    ResultLabel = new wxStaticText(displayBox, wxID_STATIC, Translate("Found 999 picture?"));
    ResultLabel->Hide();
    display->Add(ResultLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    RowsSlider = new wxSlider(displayBox, RowsSliderId, 4, 1, 6, wxDefaultPosition, wxSize(200, -1),
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS);
    display->Add(RowsSlider, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    display->Add(new wxStaticText(displayBox, RowsLabelId, Translate("Number of thumbnail rows in matrix")),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    FullScreenButton = new wxBitmapButton(displayBox, FullScreenId, FindCompiledImage("FullScreen.xpm"));
    FullScreenButton->SetToolTip(Translate("Full screen"));
    FullScreenButton->Disable();
    ThumbnailsButton = new wxBitmapButton(displayBox, ThumbnailsId, FindCompiledImage("Matrix.xpm"));
    ThumbnailsButton->SetToolTip(Translate("Thumbnails"));
    ThumbnailsButton->Disable();
    auto* close = new wxBitmapButton(displayBox, CloseId, FindCompiledImage("Del.xpm"));
    close->SetToolTip(Translate("Cancel"));
    display->Add(FullScreenButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    display->Add(ThumbnailsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    display->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Focus events do not travel up to the parent window, so an event table entry in the dialog
    // would not receive them; they are bound on the fields themselves.
    CaptionField->Bind(wxEVT_SET_FOCUS, &Query::OnCaptionFocus, this);
    FolderField->Bind(wxEVT_SET_FOCUS, &Query::OnFolderFocus, this);
}

bool Query::TransferDataToWindow()
{
    ReinitializeButton->Disable();
    // Read at the start so that the row count is valid even if the slider is never moved.
    Data.ThumbnailRows = RowsSlider->GetValue();
    Reinitialize();
    return wxDialog::TransferDataToWindow();
}

void Query::Reinitialize()
{
    wxString caption = CallerCaption;
    if (!Data.TreeName.empty())
        caption += MessageTokens().Star(Data.TreeName).Apply(Translate(" for folder tree '*'"));
    SetTitle(caption);
    // SetValue sends a text event, so OnWordsText also enables Search here. The caption field
    // keeps its words.
    FolderField->SetValue(AllFoldersText());

    TypeChoice->Clear();
    StartChoice->Clear();
    EndChoice->Clear();
    TypeChoice->Append(Data.FileTypes);
    if (!Data.FileTypes.empty())
        TypeChoice->SetSelection(0);
    // Stands until the user picks a type or RunSearch reads the choice again.
    Data.FileType = MainPictureType;
    StartChoice->Append(Data.Years);
    if (!Data.Years.empty())
        StartChoice->SetSelection(0);
    EndChoice->Append(Translate("Ignore"));
    EndChoice->Append(Data.Years);
    EndChoice->SetSelection(0);
    // Years has to be in ascending order: the first entry is the lower limit and the last the
    // upper. Without years both values are empty, and RunSearch then sets no upper limit.
    StartValue = Data.Years.empty() ? wxString() : Data.Years.front();
    EndValue = Data.Years.empty() ? wxString() : Data.Years.back();

    if (Data.PictureResults != nullptr)
        Data.PictureResults->Clear();
    ShowNoResults();
    // The further trees lie inside the main one: only from there can they all be searched.
    AllUsersBox->Show(Data.Trees.size() > 1 && Data.TreeName == Data.Trees.front());
    // Fitted to the font the dialog took from its owner, not to the toolkit's former one.
    FitToFonts(this);
    // Centring comes after the fit, since it depends on the final size.
    Centre(wxBOTH);
    CaptionField->SetFocus();
}

void Query::SearchTrees(const SearchCriteria& criteria, SearchResults& results)
{
    // The main root has to come first, because the free function uses Data.Database for the first
    // root only. The leading :: below reaches that function, which this method's own name would
    // otherwise hide.
    std::vector<wxString> roots{Data.TreeRoot};
    // A tick can outlast the moment the box is hidden, so visibility is tested too. The loop
    // starts at 1 because the box shows only when the first tree is the current one, already
    // covered by Data.TreeRoot. The other names become path components and are checked first.
    if (AllUsersBox->IsShown() && AllUsersBox->GetValue())
        for (size_t i = 1; i < Data.Trees.size(); ++i)
            if (IsSafePathComponent(Data.Trees[i]))
                roots.push_back(EnsureTrailingSeparator(Data.TreeRoot + Data.Trees[i]));
    ::SearchTrees(Data.Database, roots, criteria, results);
    // Reached only when the search did not throw, so roots and criteria always describe the same
    // completed search.
    Data.SearchedRoots = roots;
    Data.Criteria = criteria;
}

void Query::ShowNoResults()
{
    // The display buttons go off together with the label, so no viewing mode can be started on a
    // list that has been emptied.
    ResultLabel->Hide();
    FullScreenButton->Disable();
    ThumbnailsButton->Disable();
}

bool Query::RunSearch()
{
    // What an earlier search found is not offered for this one.
    ShowNoResults();
    if (Data.PictureResults != nullptr)
        Data.PictureResults->Clear();
    if (Data.FolderResults != nullptr)
        Data.FolderResults->Clear();
    // The years are compared as text, which orders four-digit years correctly: 1998 and 2003 give
    // "(1998-2003)", while 1998 twice gives "(1998)".
    Data.RangeLabel = EndValue.compare(StartValue) > 0
                          ? wxString::Format("(%s-%s)", StartValue, EndValue)
                          : wxString::Format("(%s)", StartValue);
    Data.FileType = TypeChoice->GetStringSelection();

    wxArrayString folderWords, captionWords;
    // Where the owner supplied word lists, the references write straight into them; otherwise the
    // two locals take the words, and the code below need not tell the cases apart.
    wxArrayString& folders = Data.FolderWords != nullptr ? *Data.FolderWords : folderWords;
    wxArrayString& captions = Data.CaptionWords != nullptr ? *Data.CaptionWords : captionWords;
    const bool noCaption = NoCaptionBox->GetValue();
    if (noCaption) {
        folders.Clear();
        captions.Clear();
        // Pictures without a caption are searched for by the literal "--" in the file name. It is
        // added directly, without passing through SplitWords, and counts as one caption word.
        captions.Add("--");
    } else {
        SplitWords(FolderField->GetValue(), folders);
        SplitWords(CaptionField->GetValue(), captions);
    }
    FolderWordCount = static_cast<int>(folders.size());
    CaptionWordCount = static_cast<int>(captions.size());

    SearchCriteria criteria;
    criteria.captionWords = captions;
    criteria.folderWordCount = FolderWordCount;
    // The whole text is passed on even when it is "(All folders)": the word count is then 0 and
    // SearchTree ignores the text.
    criteria.folderText = noCaption ? wxString() : FolderField->GetValue();
    // All words is the fallback when neither of the other two buttons is set.
    criteria.match = AnyWordRadio->GetValue()    ? WordMatch::Any
                     : ExactMatchRadio->GetValue() ? WordMatch::Exact
                                                   : WordMatch::All;
    criteria.fileType = Data.FileType;
    criteria.startYear = StartValue;
    // The choice's "Ignore" entry becomes an empty end year, which leaves the upper limit out of
    // the SQL.
    criteria.endYear = EndValue == Translate("Ignore") ? wxString() : EndValue;
    criteria.includeOriginal = OriginalBox->GetValue();
    criteria.includeEmail = EmailBox->GetValue();

    // A local object collects the finds, so if a later tree throws, the partial result is dropped
    // and the owner's lists stay empty as cleared above.
    SearchResults results;
    try {
        SearchTrees(criteria, results);
    } catch (const wxSQLite3Exception& failure) {
        ShowMessage("The search failed:\n*", MessageTokens().Star(failure.GetMessage()));
        return false;
    }
    if (Data.PictureResults != nullptr)
        *Data.PictureResults = results.pictures;
    if (Data.FolderResults != nullptr)
        *Data.FolderResults = results.folders;

    // Returning false keeps OnSearch from enabling the display buttons. Only this outcome enables
    // Re-initialize.
    if (results.pictures.empty() && results.folders.empty()) {
        ShowMessage("No pictures corresponding to the search criteria");
        ReinitializeButton->Enable();
        Layout();
        return false;
    }
    // Each tree's finds were appended after those of the one before; sorting brings them into a
    // single order.
    if (Data.PictureResults != nullptr)
        Data.PictureResults->Sort();
    if (Data.FolderResults != nullptr)
        Data.FolderResults->Sort();
    Data.NoCaption = noCaption;
    // A search by folder words finds folders, not pictures.
    const bool foldersFound = results.pictures.empty();
    wxString label = Translate(foldersFound ? "Found 999 folder?" : "Found 999 picture?");
    const size_t found = foldersFound ? results.folders.size() : results.pictures.size();
    // The numbers go in after translation: 3 pictures give "Found 3 pictures", and a single one
    // gives "Found 1 picture".
    label.Replace("999", wxString::Format("%zu", found));
    label.Replace("?", found > 1 ? "s" : "");
    ResultLabel->SetLabel(label);
    // Derived from the parent's font rather than the label's own, which would grow by a fifth with
    // each search.
    ResultLabel->SetFont(ResultLabel->GetParent()->GetFont().Scaled(1.2f).Bold());
    ResultLabel->SetForegroundColour(wxColour(255, 0, 0));
    ResultLabel->Show();
    Layout();
    // The label that has just appeared needs room, so the window is fitted again.
    Fit();
    return true;
}

void Query::OnFileType(wxCommandEvent&)
{
    Data.FileType = TypeChoice->GetStringSelection();
    if (Data.FileType == MainPictureType) {
        OriginalBox->Enable();
        EmailBox->Enable();
    } else if (Data.FileType == "RAW") {
        // RAW files keep the "Original" option only. The tick is cleared as well as the box
        // disabled, because RunSearch reads the value whether or not the box is enabled.
        EmailBox->SetValue(false);
        EmailBox->Disable();
        OriginalBox->Enable();
    } else {
        // Other types have neither option, so both ticks are removed before the boxes are
        // disabled.
        OriginalBox->SetValue(false);
        EmailBox->SetValue(false);
        OriginalBox->Disable();
        EmailBox->Disable();
    }
    if (TypeChoice->GetSelection() != 0)
        SearchButton->Enable();
}

void Query::OnStartYear(wxCommandEvent&)
{
    const int selected = StartChoice->GetSelection();
    EndChoice->Clear();
    EndChoice->Append(Translate("Ignore"));
    // The end years begin at the chosen start, so none before it can be picked: from 2001, 2002
    // and 2003, a start of 2002 leaves 2002 and 2003. A missing selection, -1, counts as the first
    // entry.
    for (size_t i = selected < 0 ? 0 : static_cast<size_t>(selected); i < Data.Years.size(); ++i)
        EndChoice->Append(Data.Years[i]);
    EndChoice->SetSelection(0);
    StartValue = StartChoice->GetStringSelection();
    // The former end year may no longer be on offer, so the limit goes back to the last year.
    EndValue = Data.Years.empty() ? wxString() : Data.Years.back();
}

void Query::OnEndYear(wxCommandEvent&)
{
    if (!CaptionField->GetValue().empty())
        SearchButton->Enable();
    // This may be the translated "Ignore", which RunSearch turns into no upper limit.
    EndValue = EndChoice->GetStringSelection();
}

void Query::OnNoCaption(wxCommandEvent&)
{
    const bool checked = NoCaptionBox->GetValue();
    if (checked) {
        // Both fields are emptied because RunSearch does not read them while the box is ticked.
        CaptionField->SetValue(wxString());
        FolderField->SetValue(wxString());
    }
    CaptionField->Enable(!checked);
    FolderField->Enable(!checked);
    // After the box is unticked, Search stays disabled until another handler, such as OnWordsText,
    // enables it.
    SearchButton->Enable(checked);
}

// Words in either field make a search, and so do empty fields: the dialog's note offers a
// search by file type alone.
void Query::OnWordsText(wxCommandEvent&)
{
    SearchButton->Enable();
}

void Query::OnCaptionFocus(wxFocusEvent& event)
{
    // ChangeValue sends no text event, so moving the focus does not count as typing and leaves
    // Search as it was.
    if (FolderField->GetValue().empty())
        FolderField->ChangeValue(AllFoldersText());
    // Skipping passes the event on to the control's own focus handling, which it needs to show the
    // caret properly.
    event.Skip();
}

void Query::OnFolderFocus(wxFocusEvent& event)
{
    // The placeholder is removed on entry so that typed words do not mix with it; OnCaptionFocus
    // puts it back if the field is left empty.
    if (FolderField->GetValue() == AllFoldersText())
        FolderField->ChangeValue(wxString());
    FolderField->SetInsertionPoint(0);
    event.Skip();
}

void Query::OnSearch(wxCommandEvent&)
{
    // After a failed or empty search both buttons stay off, as ShowNoResults left them.
    if (RunSearch()) {
        FullScreenButton->Enable();
        ThumbnailsButton->Enable();
    }
}

void Query::OnReinitialize(wxCommandEvent&)
{
    Reinitialize();
}

void Query::OnCancel(wxCommandEvent&)
{
    // An earlier successful search may have set this, and cancelling must not leave it for the
    // caller.
    Data.NoCaption = false;
    EndModal(wxID_CANCEL);
}

void Query::OnRowsSlider(wxCommandEvent& event)
{
    Data.ThumbnailRows = RowsSlider->GetValue();
    event.Skip();
}

void Query::OnFullScreen(wxCommandEvent&)
{
    // Mode 1 stands for full screen and 2, in OnThumbnails, for the thumbnail matrix. Both end
    // with wxID_OK, so the caller tells them apart by this value.
    Data.DisplayMode = 1;
    EndModal(wxID_OK);
}

void Query::OnThumbnails(wxCommandEvent&)
{
    Data.DisplayMode = 2;
    EndModal(wxID_OK);
}
