/*
 * Walks the JPEG pictures below a folder, stops at each one whose EXIF year disagrees with its
 * folder's year, and lets the user date it or pass on. The list is made when TransferDataToWindow
 * runs; Start, Modify and Skip then go on through NextMismatch, which calls FindDateMismatch,
 * fills the fields and shows a preview. CurrentIndex and Current describe the picture stopped at,
 * and WriteDate relies on both. The text handlers decide from year, month and day what is enabled.
 * A date goes into the file first and then into the picture's database row.
 */
#include "maintenance/RepairDates.h"

#include "base/DatabaseAccess.h"
#include "base/DateWriter.h"
#include "base/ExifReader.h"
#include "base/FileOperations.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/JpegCodec.h"
#include "base/KeptOriginal.h"
#include "base/PictureDatabase.h"
#include "base/PictureDateRow.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FolderWalk.h"
#include "platform/FontMap.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/FittedTextField.h"
#include "platform/TemporaryNames.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// Both texts are kept untranslated here and go through Translate at each check, just before the
// validators get them.
const wxString OutOfBounds = "* - Value out of bounds";
const wxString NonNumeric = "Non-numeric character detected";

bool IsCopyFolder(const wxString& name)
{
    return EqualsNoCase(name, "Original") || EqualsNoCase(name, "Email");
}

// A picture or a sub-folder of one folder, ordered as their paths sort: a sub-folder's name
// as if followed by the separator, since its pictures' paths go on with it.
struct FolderEntry {
    // Points at a name owned elsewhere, so the strings must stay in place as long as the entry is
    // used.
    const wxString* name;
    size_t subFolder; // the listing's index; NoSubFolder for a picture
};
constexpr size_t NoSubFolder = static_cast<size_t>(-1);

// Compares the shared length first and lets the next character decide. With '/' as separator,
// folder "Trip" comes after folder "Trip-2", because '-' (45) is below '/' (47), just as
// "Trip-2/a.jpg" sorts before "Trip/a.jpg". Comparing the bare names would put "Trip" first.
bool ComesBefore(const FolderEntry& a, const FolderEntry& b)
{
    const size_t common = std::min(a.name->length(), b.name->length());
    if (const int order = a.name->compare(0, common, *b.name, 0, common))
        return order < 0;
    const auto next = [common](const FolderEntry& e) -> long {
        if (common < e.name->length())
            return long((*e.name)[common].GetValue());
        // A picture's path ends with its name, so -1 puts it before anything that goes on; a
        // folder's path goes on with the separator.
        return e.subFolder == NoSubFolder ? -1 : long(wxFILE_SEP_PATH);
    };
    return next(a) < next(b);
}

// Adds the pictures below listing `at` (folder, name) in the order of their sorted paths,
// folder by folder, so that the paths themselves are never sorted.
void AddInPathOrder(const std::vector<FolderListing>& listings,
                    const std::vector<std::vector<size_t>>& subFolders, size_t at,
                    std::vector<std::pair<const wxString*, const wxString*>>& found)
{
    const FolderListing& listing = listings[at];
    // Pictures and sub-folders are sorted together, because a sub-folder's pictures may belong
    // between two pictures of this folder.
    std::vector<FolderEntry> entries;
    entries.reserve(listing.fileNames.size() + subFolders[at].size());
    for (const wxString& name : listing.fileNames)
        if (IsMainTypeFile(name) && !name.StartsWith(".") && !IsTemporaryName(name))
            entries.push_back({&name, NoSubFolder});
    // Only the folders below the one examined count: it may itself be called "Email".
    std::vector<wxString> leaves(subFolders[at].size());
    // The vector has its full size before the loop, so the addresses taken from it stay valid
    // while entries are added and sorted.
    for (size_t i = 0; i < leaves.size(); ++i) {
        leaves[i] = PathLeaf(listings[subFolders[at][i]].folder);
        if (!IsCopyFolder(leaves[i]) && !leaves[i].StartsWith("."))
            entries.push_back({&leaves[i], subFolders[at][i]});
    }
    std::sort(entries.begin(), entries.end(), ComesBefore);
    // Only pointers into the listings go into the result; the local leaf names serve the sorting
    // alone and may vanish on return. The caller must keep the listings until the paths are built.
    for (const FolderEntry& entry : entries) {
        if (entry.subFolder == NoSubFolder)
            found.emplace_back(&listing.folder, entry.name);
        else
            AddInPathOrder(listings, subFolders, entry.subFolder, found);
    }
}

// ISO 8859-1 gives each byte a character, so EXIF text with bytes that are not valid UTF-8 still
// converts instead of coming out empty.
wxString EightBit(const char* text)
{
    return wxString(text, wxConvISO8859_1);
}

// Brings a month or a day to the two digits of an EXIF date: "" becomes "00", "7" becomes "07",
// and "12" stays as it is.
wxString PaddedPart(const wxString& text)
{
    if (text.empty())
        return "00";
    return text.length() == 1 ? "0" + text : text;
}

// Shows a path or a name whole, the event's name at its end included: the text grows with it,
// up to most of the screen's width; past that its beginning gives way.
void ShowWhole(wxStaticText* text, const wxString& label, int leastWidth)
{
    text->SetLabel(label);
    // The maximum keeps the upper bound from falling below the lower one on a narrow screen, which
    // std::clamp does not allow. On a screen 1600 wide the limit is 1200, and a text of 500 asks
    // for 504.
    const int widest = std::max(leastWidth, wxDisplay(text).GetClientArea().GetWidth() * 3 / 4);
    const int wanted = text->GetTextExtent(label).GetWidth() + 4;
    // This sets only the wish for a width; the window takes it on when NextMismatch calls Fit().
    text->SetMinSize(wxSize(std::clamp(wanted, leastWidth, widest), -1));
}

// Serves both as the width the two texts are created with and as the least width ShowWhole gives
// them.
constexpr int PlaceTextWidth = 300;

} // namespace

wxArrayString ListRepairPictures(const wxString& folder)
{
    // The separator at the end matters: the root is compared with the listings' folder names and
    // looked up among them, and a file name is appended directly to its folder.
    const wxString root = EnsureTrailingSeparator(folder);
    const std::vector<FolderListing> listings = ListFolderTree(root);
    std::map<wxString, size_t> folderAt;
    for (size_t i = 0; i < listings.size(); ++i)
        folderAt.emplace(listings[i].folder, i);
    // Turns the flat listings into a tree: for each listing, the indexes of its direct
    // sub-folders. The root is left out because its parent lies outside the tree.
    std::vector<std::vector<size_t>> subFolders(listings.size());
    for (size_t i = 0; i < listings.size(); ++i) {
        if (listings[i].folder == root)
            continue;
        const auto parent = folderAt.find(ParentFolder(listings[i].folder));
        if (parent != folderAt.end())
            subFolders[parent->second].push_back(i);
    }
    std::vector<std::pair<const wxString*, const wxString*>> found;
    // Without a listing for the root nothing is added and the result is an empty array.
    const auto top = folderAt.find(root);
    if (top != folderAt.end())
        AddInPathOrder(listings, subFolders, top->second, found);

    // Each path is made once in its place: adding it would copy it.
    wxArrayString pictures;
    pictures.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        wxString& path = pictures[i];
        path.reserve(found[i].first->length() + found[i].second->length());
        path.append(*found[i].first).append(*found[i].second);
    }
    return pictures;
}

// For a picture in "2019-07 Rome/Raw", "Raw" has no year prefix, so the year comes from "2019-07
// Rome" and is "2019". The upper folder's name is not checked, so callers must expect text that is
// no year, or is shorter than four characters.
wxString FolderYearOf(const wxString& picturePath)
{
    const wxString folder = ParentFolder(picturePath);
    const wxString name = PathLeaf(folder);
    if (HasYearPrefix(name))
        return name.Left(4);
    return PathLeaf(ParentFolder(folder)).Left(4);
}

// Expects the order ListRepairPictures gives: the folder's year, its handle and the decision to
// pass it over are worked out again only when the folder part of the path changes. When it returns
// false, `found` is left untouched.
bool FindDateMismatch(const wxArrayString& pictures, size_t from, const wxString& startYear,
                      ExifReader& reader, DateMismatch& found,
                      const std::function<void(size_t)>& progress)
{
    // Pictures of one folder follow each other: its year is worked out once, and the folder is
    // opened once so that each picture is looked up in it rather than by its whole path.
    wxString folder;
    wxString folderYear;
    // The fifth byte stays zero, so the year is terminated even when strncpy copies four
    // characters.
    char year[5] = {};
    bool passedOver = false;
    OpenFolder folderHandle{wxString()};
    for (size_t i = from; i < pictures.size(); ++i) {
        // Told before the folder is judged, so the count and the gauge also move on through
        // folders that are passed over.
        if (progress)
            progress(i);
        const wxString& path = pictures[i];
        const size_t slash = path.rfind('/');
        if (folder.empty() || path.compare(0, slash + 1, folder) != 0) {
            folder = path.Left(slash + 1);
            folderYear = FolderYearOf(path);
            std::strncpy(year, folderYear.ToAscii().data(), 4);
            // A text comparison: with start year "2015" a folder of "2014" is passed over and one
            // of "2015" is read. An empty start year passes over nothing.
            passedOver = !startYear.empty() && folderYear.compare(startYear) < 0;
            folderHandle.Reset(passedOver ? wxString() : folder);
        }
        if (passedOver)
            continue;
        // A folder that could not be opened does not end the walk; its pictures are then loaded by
        // their whole path.
        if (folderHandle.IsOpen())
            reader.LoadIn(folderHandle.Handle(), path.Mid(slash + 1));
        else
            reader.Load(path);
        const PictureExifInfo& info = *reader.Info;
        // All three conditions are needed to move on: the picture has a date, the folder gives
        // four characters, and these equal the date's first four. "2019:07:04 10:00:00" matches
        // folder year "2019"; an empty date stops the walk.
        if (info.DateTimeOriginal[0] != '\0' && folderYear.length() == 4 &&
            std::strncmp(info.DateTimeOriginal, year, 4) == 0)
            continue;
        found.Index = i;
        found.FolderYear = folderYear;
        // Copied into the result as strings, since `info` belongs to the reader and the reader is
        // used again for the next picture.
        found.OldDate = EightBit(info.DateTimeOriginal);
        found.CameraMake = EightBit(info.Make);
        return true;
    }
    return false;
}

// Gives a last index of 250 a step of 25, 5000 a step of 50 and 20000 a step of 20; below 100 the
// gauge moves with every picture. The result is at least 1, which NextMismatch needs because it
// divides by it.
int64_t RepairGaugeStep(int64_t lastIndex)
{
    int64_t step = 1;
    if (lastIndex >= 100 && lastIndex < 1000)
        step = lastIndex / 10;
    else if (lastIndex >= 1000 && lastIndex < 10000)
        step = lastIndex / 100;
    else if (lastIndex >= 10000)
        step = lastIndex / 1000;
    return std::max<int64_t>(step, 1);
}

// SetValue on a field raises its EVT_TEXT entry and ChangeValue does not. The code below uses the
// first to have a value checked and the second to write without a check.
wxBEGIN_EVENT_TABLE(RepairDates, FittedDialog)
    EVT_TEXT(RepairDates::StartYearId, RepairDates::OnStartYearText)
    EVT_BUTTON(RepairDates::CopyFolderDateId, RepairDates::OnCopyFolderDate)
    EVT_TEXT(RepairDates::YearId, RepairDates::OnYearText)
    EVT_TEXT(RepairDates::MonthId, RepairDates::OnMonthText)
    EVT_TEXT(RepairDates::DayId, RepairDates::OnDayText)
    EVT_BUTTON(RepairDates::StartId, RepairDates::OnStart)
    EVT_BUTTON(RepairDates::ModifyId, RepairDates::OnModify)
    EVT_BUTTON(RepairDates::SkipId, RepairDates::OnSkip)
    EVT_BUTTON(RepairDates::CancelId, RepairDates::OnCancel)
    EVT_CLOSE(RepairDates::OnClose)
wxEND_EVENT_TABLE()

RepairDates::RepairDates(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                         const wxSize& size)
{
    Create(parent, DialogId, caption, pos, size,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
}

RepairDates::~RepairDates()
{
    DeleteExifReader(Reader);
}

void RepairDates::CreateControls()
{
    // Set before any control exists, so that the children take the font over when they are
    // created.
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(main);
    auto* left = new wxBoxSizer(wxVERTICAL);
    main->Add(left, 0, wxALL, 5);

    const auto group = [this, left](const wxString& title) {
        auto* box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, title), wxVERTICAL);
        left->Add(box, 0, wxEXPAND | wxALL, 5);
        return box;
    };
    FolderText = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition,
                                  wxSize(PlaceTextWidth, -1), wxST_ELLIPSIZE_START);
    group(Translate("Folder"))->Add(FolderText, 0, wxEXPAND | wxALL, 5);
    FileText = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition,
                                wxSize(PlaceTextWidth, -1), wxST_ELLIPSIZE_END);
    group(Translate("File"))->Add(FileText, 0, wxEXPAND | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    left->Add(row, 0, wxALL, 0);
    auto* checkedBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, Translate("Checked")), wxVERTICAL);
    CheckedField = new wxTextCtrl(this, CheckedId, "0", wxDefaultPosition, wxSize(50, -1),
                                  wxTE_READONLY | wxTE_CENTRE);
    checkedBox->Add(CheckedField, 0, wxALL, 5);
    row->Add(checkedBox, 0, wxALL, 5);
    // Its title is set again at Start.
    StartYearBox = new wxStaticBox(this, wxID_ANY, Translate("Start year"));
    auto* startBox = new wxStaticBoxSizer(StartYearBox, wxVERTICAL);
    StartYearField = new FittedTextField(this, StartYearId, wxString(), 40, "0000");
    StartYearField->SetMaxLength(4);
    startBox->Add(StartYearField, 0, wxALL, 5);
    row->Add(startBox, 0, wxALL, 5);

    auto* dateBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, Translate("Picture date")), wxHORIZONTAL);
    dateBox->Add(new wxButton(this, CopyFolderDateId, Translate("Copy folder date")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // With three columns, the labels fill the first row and the fields added after them the
    // second, each field under its label.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    for (const char* label : {"Year", "Month", "Day"})
        grid->Add(new wxStaticText(this, wxID_STATIC, Translate(label)), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    YearField = new FittedTextField(this, YearId, wxString(), 50, "0000", wxTE_CENTRE);
    MonthField = new FittedTextField(this, MonthId, wxString(), 50, "00", wxTE_CENTRE);
    DayField = new FittedTextField(this, DayId, wxString(), 50, "00", wxTE_CENTRE);
    YearField->SetMaxLength(4);
    MonthField->SetMaxLength(2);
    DayField->SetMaxLength(2);
    // Year, month and day stay disabled until the walk stops at a picture; from then on the text
    // handlers enable them one after the other.
    for (wxTextCtrl* field : {YearField, MonthField, DayField}) {
        field->Disable();
        grid->Add(field, 0, wxALL, 3);
    }
    dateBox->Add(grid, 0, wxALL, 5);
    left->Add(dateBox, 0, wxEXPAND | wxALL, 5);

    Gauge = new wxGauge(this, GaugeId, 100, wxDefaultPosition, wxSize(270, -1), wxGA_HORIZONTAL);
    Gauge->SetValue(1);
    left->Add(Gauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    StartButton = new wxButton(this, StartId, Translate("Start"));
    ModifyButton = new wxButton(this, ModifyId, Translate("Modify"));
    SkipButton = new wxButton(this, SkipId, Translate("Skip"));
    ModifyButton->Disable();
    SkipButton->Disable();
    for (wxButton* button : {StartButton, ModifyButton, SkipButton,
                             new wxButton(this, CancelId, Translate("Cancel"))})
        buttons->Add(button, 0, wxALL, 3);
    left->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* previewBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
    previewBox->SetMinSize(wxSize(240, 240));
    Preview = new wxStaticBitmap(this, wxID_STATIC, wxBitmap(240, 240));
    previewBox->Add(Preview, 1, wxALIGN_CENTER | wxALL, 0);
    main->Add(previewBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// Data must be filled before this runs, since the list is read from Data.Folder here.
bool RepairDates::TransferDataToWindow()
{
    DeleteExifReader(Reader);
    Reader = new ExifReader;
    // Measured before the preview is hidden and resized: ShowPreview later gives the control each
    // picture's size, so its width could not serve as the limit then. A width of 240 gives 236.
    PreviewSide = std::max(Preview->GetSize().GetWidth() - 4, 1);
    Preview->Hide();
    Pictures = ListRepairPictures(Data.Folder);
    // An empty list gets 0, because size() - 1 would wrap round to a huge number.
    LastIndex = Pictures.empty() ? 0 : Pictures.size() - 1;
    // A range of 0 would make every position past the end.
    Gauge->SetRange(int(std::max<size_t>(LastIndex, 1)));
    GaugeStep = RepairGaugeStep(int64_t(LastIndex));
    return wxDialog::TransferDataToWindow();
}

void RepairDates::OnStartYearText(wxCommandEvent&)
{
    // The walk writes the folder year here too: only what the user typed before Start counts.
    if (!StartYearField->IsEnabled())
        return;
    const wxString text = StartYearField->GetValue();
    wxString refusal;
    // An empty start year is accepted and means that no folder is passed over. Otherwise only a
    // result of 1 enables Start, so a year still being typed keeps it disabled.
    const bool accepted =
        text.empty() ||
        ValidateYearText(text, Translate(OutOfBounds), Translate(NonNumeric), refusal) == 1;
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    StartButton->Enable(accepted);
}

void RepairDates::OnStart(wxCommandEvent&)
{
    StartButton->Disable();
    StartYearBox->SetLabel(Translate("Start year"));
    // Repaints now, since the walk below holds the event loop until it stops at a picture.
    Update();
    // Being disabled is also the sign by which OnStartYearText knows that the walk has begun. The
    // year is copied next, before NextMismatch replaces the field's text with the folder's year.
    StartYearField->Disable();
    StartYear = StartYearField->GetValue();
    NextMismatch(0);
}

size_t RepairDates::NextMismatch(size_t from)
{
    // Runs inside the walk, where no paint event is handled, so the count is repainted by hand.
    // Index 0 shows as 1; with a step of 25 the gauge moves at 0, 25, 50 and so on.
    const auto progress = [this](size_t index) {
        CheckedField->ChangeValue(wxString::Format("%ld", long(index) + 1));
        if (int64_t(index) % GaugeStep == 0)
            Gauge->SetValue(int(index));
        CheckedField->Update();
    };
    DateMismatch found;
    // Without a reader the dialog ends just as it does after the last picture. Finish lets the
    // reader go, so nothing after it may read a picture.
    if (!Reader || !FindDateMismatch(Pictures, from, StartYear, *Reader, found, progress)) {
        ShowMessage("Last picture");
        Finish(wxID_OK);
        return Pictures.size();
    }
    Current = found;
    CurrentIndex = found.Index;
    const wxString path = Pictures[CurrentIndex];
    ShowWhole(FolderText, StripTrailingSeparator(ParentFolder(path)), PlaceTextWidth);
    ShowWhole(FileText, PathLeaf(path).BeforeLast('.'), PlaceTextWidth);
    StartYearField->ChangeValue(found.FolderYear);
    // Nothing of the picture before may stay in a field this one leaves empty.
    MonthField->ChangeValue(wxString());
    DayField->ChangeValue(wxString());
    // Enabled before its text is set, because OnMonthText, reached through OnYearText, enables
    // Modify only while the year field is enabled.
    YearField->Enable();
    // From "2019:07:04 10:00:00" come "2019", "07" and "04". The order matters: a valid year
    // enables the month, a valid month enables the day, and the day is checked against both.
    YearField->SetValue(found.OldDate.Left(4));
    const wxString month = found.OldDate.Mid(5, 2);
    const wxString day = found.OldDate.Mid(8, 2);
    if (!month.empty() && month != "00")
        MonthField->SetValue(month);
    if (!day.empty() && day != "00")
        DayField->SetValue(day);
    SkipButton->Enable();
    ShowPreview(path);
    // Lets the window follow the text widths ShowWhole asked for and the new preview.
    Fit();
    return CurrentIndex;
}

void RepairDates::ShowPreview(const wxString& path)
{
    PictureToShow shown = LoadPictureToShow(path);
    if (!shown.Text.empty())
        ShowTranslatedMessage(shown.Text);
    PreviewImage = std::move(shown.Image);
    // Hidden before the image is tested, so that a picture that cannot be loaded does not leave
    // the previous one on view.
    Preview->Hide();
    if (!PreviewImage.IsOk())
        return;
    const wxImage scaled = ScaleImageToFit(PreviewImage, PreviewSide, PreviewSide);
    if (!scaled.IsOk())
        return;
    Preview->SetBitmap(wxBitmap(scaled));
    Preview->SetSize(scaled.GetWidth(), scaled.GetHeight());
    Preview->Show();
    Layout();
}

// Takes the picture off the dialog before the next walk. The empty folder text also makes
// OnCopyFolderDate do nothing, and the disabled buttons keep a second click from acting on the
// same picture.
void RepairDates::HidePicture()
{
    Preview->Hide();
    FolderText->SetLabel(wxString());
    FileText->SetLabel(wxString());
    Update();
    ModifyButton->Disable();
    SkipButton->Disable();
}

void RepairDates::OnYearText(wxCommandEvent& event)
{
    // A year being retyped passes through incomplete ones: month and day wait, kept, and are
    // checked again against the whole year.
    wxString refusal;
    const int result = ValidateYearText(YearField->GetValue(), Translate(OutOfBounds),
                                        Translate(NonNumeric), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result != 1) {
        ModifyButton->Disable();
        MonthField->Disable();
        DayField->Disable();
        return;
    }
    // A provisional state: the month check that follows, and the day check if the day is enabled,
    // decide again about Modify.
    ModifyButton->Enable();
    MonthField->Enable();
    OnMonthText(event);
    // A day depends on the year too: 29 February, entered for 2020, is checked again when the year
    // becomes 2019.
    if (DayField->IsEnabled())
        OnDayText(event);
}

void RepairDates::OnMonthText(wxCommandEvent&)
{
    wxString refusal;
    const int result = ValidateMonthText(MonthField->GetValue(), Translate(OutOfBounds),
                                         Translate(NonNumeric), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result == 1) {
        DayField->Enable();
        ModifyButton->Enable(YearField->IsEnabled());
        return;
    }
    // A result of 0 still allows Modify. The day is emptied below, so WriteDate writes it as "00".
    ModifyButton->Enable(result == 0 && MonthField->IsEnabled());
    DayField->Disable();
    // ChangeValue is needed here: SetValue would call OnDayText, which finds the day disabled and
    // would take back the Modify just allowed.
    DayField->ChangeValue(wxString());
}

void RepairDates::OnDayText(wxCommandEvent&)
{
    wxString refusal;
    const int result = ValidateDayText(DayField->GetValue(), MonthField->GetValue(),
                                       YearField->GetValue(), Translate(OutOfBounds),
                                       Translate(NonNumeric), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    ModifyButton->Enable(result != -1 && DayField->IsEnabled());
}

void RepairDates::OnCopyFolderDate(wxCommandEvent&)
{
    // The label serves as the source of the path; the ellipsis style shortens what is drawn, not
    // what GetLabel returns.
    const wxString folder = FolderText->GetLabel();
    if (folder.empty())
        return;
    wxString name = PathLeaf(folder);
    if (!HasYearPrefix(name))
        name = PathLeaf(ParentFolder(folder));
    const FolderNameDate date = DateOfFolderName(name);
    // Set in the order year, month, day, since each handler enables the next field. A part the
    // folder's name lacks leaves its field as it was.
    YearField->SetValue(name.Left(4));
    if (!date.month.empty())
        MonthField->SetValue(date.month);
    if (!date.day.empty())
        DayField->SetValue(date.day);
}

bool RepairDates::WriteDate()
{
    // Year "2019", month "7" and an empty day give "2019:07:00 00:00:00"; the time of day is set
    // to midnight.
    const wxString date = YearField->GetValue() + ":" + PaddedPart(MonthField->GetValue()) + ":" +
                          PaddedPart(DayField->GetValue()) + " 00:00:00";
    const wxString path = Pictures[CurrentIndex];
    int folderIndex = -1;
    if (Data.Database) {
        try {
            folderIndex = GetFolderIndexInside(*Data.Database, ParentFolder(path), Data.Folder);
        } catch (const wxSQLite3Exception&) {
            // A failed look-up does not stop the dating; the index is then the same as without a
            // database.
            folderIndex = -1;
        }
    }
    PictureDateRow row(Data.Database, folderIndex, PathLeaf(path));
    // Begun before the file is touched, so a database that refuses the change is noticed while the
    // picture is still as it was. After a successful Begin, each path below reaches row.End.
    if (!row.Begin()) {
        ShowMessage("The date of '*' could not be written: the database could not be changed, "
                    "nothing was changed",
                    MessageTokens().Star(PathLeaf(path)));
        return false;
    }
    DateWriteRequest request;
    request.PicturePath = path;
    request.NewDate = date;
    request.OldDate = Current.OldDate;
    request.KeepOriginal = Data.KeepOriginals;
    const DateWriteResult result = WritePictureDate(request);
    bool taken = false;
    if (result.Written() && result.OriginalKept && Data.Database) {
        // The kept original's row comes with the date's; without it the picture is undated
        // again.
        KeptOriginalRecord kept;
        try {
            // One transaction holds the picture's date and the row of the kept original, so either
            // both are stored or neither is.
            Data.Database->Begin();
            taken = row.End(true, date);
            kept = RecordKeptOriginal(*Data.Database, Data.Folder, result.OriginalPath, path);
            if (kept.Recorded)
                Data.Database->Commit();
        } catch (const wxSQLite3Exception& failure) {
            // Rolls back the date given to the row as well, then tries to undo the change on disk,
            // so that file and database agree again.
            RollbackIfOpen(*Data.Database);
            kept.Recorded = false;
            kept.Reason = DatabaseFailureText(failure, DatabasePathOf(Data.Folder));
            kept.Undone = UndoKeptOriginal(result.OriginalPath, path);
        }
        if (!kept.Recorded) {
            // The row as the picture now stands.
            row.End(!kept.Undone, date);
            ShowTranslatedMessage(KeptOriginalFailureText(kept, PathLeaf(path)));
            return false;
        }
    } else {
        // Also called when nothing was written, so that what Begin started is ended with the true
        // result.
        taken = row.End(result.Written(), date);
    }
    if (result.Outcome == DateWriteOutcome::ReadOnly) {
        ShowMessage("Picture '*' is read-only and was left unchanged",
                    MessageTokens().Star(PathLeaf(path)));
        return false;
    }
    if (result.Outcome == DateWriteOutcome::Failed) {
        ShowMessage("The date of '*' could not be written: nothing was changed",
                    MessageTokens().Star(PathLeaf(path)));
        return false;
    }
    if (!result.Written() || !Data.Database)
        return true;
    // A folder or a picture without its row keeps the old date in the search and statistics.
    if (!taken)
        ShowMessage("The picture '*' was dated, but the database did not take its date",
                    MessageTokens().Star(PathLeaf(path)));
    return true;
}

void RepairDates::OnModify(wxCommandEvent&)
{
    // Holds off a click when the list is empty.
    if (CurrentIndex >= Pictures.size())
        return;
    HidePicture();
    WriteDate();
    // Goes on whether or not the date was written: WriteDate has already told the user, and
    // starting at the same index could stop at the same picture again.
    NextMismatch(CurrentIndex + 1);
}

void RepairDates::OnSkip(wxCommandEvent&)
{
    if (CurrentIndex >= Pictures.size())
        return;
    HidePicture();
    NextMismatch(CurrentIndex + 1);
}

// Common end for the last picture, the Cancel button and the window's close box. The reader goes
// first, since the dialog reads no more pictures.
void RepairDates::Finish(int code)
{
    DeleteExifReader(Reader);
    EndModal(code);
}

// Gives the same code as reaching the last picture, while closing the window gives wxID_CANCEL.
// Dates already written stay in both cases.
void RepairDates::OnCancel(wxCommandEvent&)
{
    Finish(wxID_OK);
}

void RepairDates::OnClose(wxCloseEvent&)
{
    Finish(wxID_CANCEL);
}
