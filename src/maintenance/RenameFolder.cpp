/*
 * Moves an event folder to the path of a new date and caption and carries the change into the
 * Folders and Files tables, with a dialog that collects the new name. The dialog splits the
 * current name into its fields, checks each field as it is typed and gates OK on the results. OnOk
 * then hands the composed date and caption to MoveEventFolder. That function refuses bad input
 * first, makes missing parent folders next, and runs the rename with its row changes as one batch.
 * On failure it removes the parents it made, unless the folder is stuck at the new path.
 */
#include "maintenance/RenameFolder.h"

#include "base/DatabaseAccess.h"
#include "base/EventFolder.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/FileRenameBatch.h"
#include "filechanges/PlannedRenames.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/FontMap.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "resources/EmbeddedBitmaps.h"
#include "platform/FittedTextField.h"

#include <wx/button.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>


#include <cerrno>
#include <utility>
#include <vector>

namespace {

// Makes the folder when missing and notes it, so that a failure can take it away again.
bool MakeFolder(const wxString& path, std::vector<wxString>& made, int& error)
{
    const wxString folder = StripTrailingSeparator(path);
    PathStatus status;
    // A folder that stands here already counts as success but is not noted in `made`, so a later
    // RemoveMade leaves it alone. Anything else of that name gives EEXIST, which ends up as the
    // reason in the failure text.
    if (StatusOf(folder, status, true)) {
        error = status.kind == FileKind::Folder ? 0 : EEXIST;
        return status.kind == FileKind::Folder;
    }
    // The leading :: is needed: the function of the same name in this namespace hides the global
    // one, which does the actual work on disk.
    if (!::MakeFolder(folder, &error, false))
        return false;
    made.push_back(folder);
    return true;
}

// What stopped the rename of the folder `folder`, `what` first, the system's reason when
// `error` gives one, and that the folder kept its name.
wxString FolderFailureText(const wxString& what, const wxString& folder, int error)
{
    wxString text = what;
    if (error != 0)
        text += " " + MessageTokens().Star(SystemReasonText(error)).Apply(Translate("The system says: *."));
    return text + "\n\n" +
           MessageTokens().Star(folder).Apply(Translate("The folder '*' keeps its name and its pictures."));
}

// Takes back what MakeFolder noted. The decade is noted before its year, so the backward walk
// tries 2010s/2019 before 2010s; the other way round the decade would still hold the year folder
// and stay. The list is emptied, so a second call does nothing.
void RemoveMade(std::vector<wxString>& made)
{
    // Only while still empty; deepest first.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        RemoveEmptyFolder(*it);
    made.clear();
}

struct FolderRow {
    int Index = 0;
    wxString Name;
};

// Gives the rows of the folder and of its sub-folders, moved from `oldPath` to `newPath`, the
// new path and year. Each file there gets the row a rebuild writes, since a date taken from
// the folder's name changes with it; a row whose file is gone keeps its date.
void UpdateRows(wxSQLite3Database& db, const wxString& master, const wxString& oldPath,
                const wxString& newPath, const wxString& year)
{
    // Read whole before anything changes: the rows of the folder and of its sub-folders.
    std::vector<FolderRow> rows;
    {
        // A prefix compared with substr takes % and _ in a folder name literally, which LIKE would
        // treat as wildcards. Since `oldPath` ends with a separator, "2019 07 14 Trip" does not
        // also catch its neighbour "2019 07 14 Trip 2".
        wxSQLite3Statement select = db.PrepareStatement(
            "SELECT FolderIndex, FolderName FROM Folders WHERE substr(FolderName, 1, ?) = ?");
        select.Bind(1, int(oldPath.length()));
        select.Bind(2, oldPath);
        wxSQLite3ResultSet result = select.ExecuteQuery();
        while (result.NextRow())
            rows.push_back({result.GetInt(0), result.GetAsString(1)});
    }
    wxSQLite3Statement folder =
        db.PrepareStatement("UPDATE Folders SET FolderName = ?, FolderYear = ? WHERE FolderIndex = ?");
    wxSQLite3Statement years =
        db.PrepareStatement("UPDATE Files SET FileYear = ? WHERE FolderIndex = ?");
    wxSQLite3Statement names =
        db.PrepareStatement("SELECT FileName FROM Files WHERE FolderIndex = ?");
    wxSQLite3Statement file = db.PrepareStatement(
        "UPDATE Files SET FileYear = ?, FileType = ?, PictureDate = ? "
        "WHERE FolderIndex = ? AND FileName = ?");
    for (const FolderRow& row : rows) {
        // substr counts characters as wxString does; the prefix is compared again to be sure.
        if (!row.Name.StartsWith(oldPath))
            continue;
        // Only the front of the path is exchanged. Going from ".../2019 07 14 Trip/" to ".../2019
        // 07 15 Trip/", the row ".../2019 07 14 Trip/raw/" keeps its "raw/". For the folder's own
        // row nothing is left after the prefix, and the result is `newPath` itself.
        const wxString moved = newPath + row.Name.Mid(oldPath.length());
        folder.Bind(1, moved);
        folder.Bind(2, year);
        folder.Bind(3, row.Index);
        folder.ExecuteUpdate();
        // Each statement is prepared once and used for every row, so it has to be reset before the
        // next pass can bind new values.
        folder.Reset();
        // Sets the year for all files of the folder in one go, including those missing on disk.
        // The loop below then overwrites it, together with type and date, for the files that are
        // found.
        years.Bind(1, year);
        years.Bind(2, row.Index);
        years.ExecuteUpdate();
        years.Reset();
        // The names are collected before the first update, so that no open query still reads Files
        // while its rows are being changed.
        std::vector<wxString> files;
        names.Bind(1, row.Index);
        {
            wxSQLite3ResultSet result = names.ExecuteQuery();
            while (result.NextRow())
                files.push_back(result.GetAsString(0));
        }
        names.Reset();
        for (const wxString& name : files) {
            const wxString path = EnsureTrailingSeparator(moved) + name;
            // Looks below the new path, so the folder must have been moved on disk before
            // UpdateRows runs. Run earlier, it would find no files and leave their types and dates
            // as they were.
            if (!IsRegularFile(path))
                continue;
            const FileRow rebuilt = RowOfFile(master, path);
            file.Bind(1, rebuilt.year);
            file.Bind(2, rebuilt.type);
            file.Bind(3, rebuilt.date);
            file.Bind(4, row.Index);
            file.Bind(5, name);
            file.ExecuteUpdate();
            file.Reset();
        }
    }
}

} // namespace

// Works by fixed positions: year at 0, month at 5, day at 8, with one character skipped between
// the parts. "2019 07 14 Trip" has its caption at 11, "2019 07 Trip" at 8 and "2019 Trip" at 5,
// because "Tr" is not a number. The day is looked for only after a month was found. A name without
// a year prefix gives four empty parts.
EventFolderName SplitEventFolderName(const wxString& name)
{
    EventFolderName parts;
    if (!HasYearPrefix(name) || name.length() < 4)
        return parts;
    // Exactly two ASCII digits. The length test also turns down the short or empty text that Mid
    // returns near the end of a name, so no separate bounds check is needed below.
    const auto numeric = [](const wxString& text) {
        if (text.length() != 2)
            return false;
        for (wxUniChar c : text)
            if (c < '0' || c > '9')
                return false;
        return true;
    };
    parts.Year = name.Left(4);
    size_t captionStart = 5;
    if (numeric(name.Mid(5, 2))) {
        parts.Month = name.Mid(5, 2);
        captionStart = 8;
        if (numeric(name.Mid(8, 2))) {
            parts.Day = name.Mid(8, 2);
            captionStart = 11;
        }
    }
    // A name may end before its caption would start: "2019 07" has 7 characters and `captionStart`
    // is 8, which gives an empty caption.
    parts.Caption = name.length() > captionStart ? name.Mid(captionStart) : wxString();
    return parts;
}

// The decade comes from the first three digits: "2019 07 14" and "Trip" give 2010s, then 2019,
// then "2019 07 14 Trip" below `master`. The date text needs at least the four digits of the year,
// which MoveEventFolder checks before it calls this.
wxString EventFolderPath(const wxString& master, const wxString& dateText, const wxString& caption)
{
    const wxString sep = PathSeparator();
    return EnsureTrailingSeparator(master) + dateText.Left(3) + "0s" + sep + dateText.Left(4) + sep +
           dateText + " " + caption + sep;
}

// The checks that can refuse come before the first change on disk, so their returns have nothing
// to undo. `newPath` is filled once the caption has passed, even if the move fails later, so only
// the result tells whether the folder is there. `told` is written only after the batch has run and
// stays as the caller passed it on earlier returns.
FolderRenameResult MoveEventFolder(wxSQLite3Database& db, UserQuestions& questions,
                                   const wxString& master,
                                   const wxString& oldPath, const wxString& dateText,
                                   const wxString& caption, wxString& newPath,
                                   ChangeMessages& told, wxString* failure)
{
    // A caption with outer spaces is refused, not trimmed, so that the folder gets exactly the
    // name the caller passed. OnOk strips the text beforehand for this reason.
    const wxString trimmed = wxString(caption).Trim(true).Trim(false);
    if (trimmed.empty() || trimmed != caption || !IsAcceptedCaptionText(caption) ||
        !IsSafePathComponent(dateText + " " + caption) || dateText.length() < 4)
        return FolderRenameResult::CaptionRefused;
    const wxString from = EnsureTrailingSeparator(oldPath);
    newPath = EventFolderPath(master, dateText, caption);
    // A change of letter case alone finds the folder itself where a folder-case-blind file
    // system looks for the new name.
    if (newPath == from || (PathExists(newPath) && !IsSameEntry(newPath, from)))
        return FolderRenameResult::TargetExists;

    // An open transaction is another unit of work: it is neither dropped nor joined.
    if (!db.GetAutoCommit())
        return FolderRenameResult::TransactionOpen;
    // Names the Folders row of the folder itself for the journal, with its old and new path.
    // Without such a row it stays empty and the move goes on; rows of sub-folders are not listed
    // here but changed by UpdateRows.
    JournalRows rows;
    try {
        wxSQLite3Statement own = db.PrepareStatement("SELECT FolderIndex FROM Folders WHERE FolderName = ?");
        own.Bind(1, from);
        wxSQLite3ResultSet result = own.ExecuteQuery();
        if (result.NextRow())
            rows = {JournalRows::Table::Folders, {result.GetInt(0)}, from, newPath};
    } catch (const wxSQLite3Exception&) {
        return FolderRenameResult::DatabaseFailed;
    }

    // Holds only the parents made during this call, which is what makes them removable on each
    // failure path below.
    std::vector<wxString> made;
    const wxString decade = EnsureTrailingSeparator(master) + dateText.Left(3) + "0s";
    const wxString year = JoinPath(decade, dateText.Left(4));
    int madeError = 0;
    // The decade's result is kept apart so that the message can name the folder that failed. The
    // year is tried only when its decade exists; if the year fails, a decade made a moment ago is
    // removed again.
    const bool decadeMade = MakeFolder(decade, made, madeError);
    if (!decadeMade || !MakeFolder(year, made, madeError)) {
        RemoveMade(made);
        if (failure)
            *failure = FolderFailureText(MessageTokens().Star(decadeMade ? year : decade)
                                             .Apply(Translate("The folder '*' could not be made.")),
                                         StripTrailingSeparator(from), madeError);
        return FolderRenameResult::MoveFailed;
    }
    // The folder takes everything in it along: its pictures' followers need no plan of their own.
    PlannedRenames planned(db, wxString());
    // Both paths go in without the trailing separator, as the folder itself is the one entry being
    // renamed. `rows` is moved from here and must not be used afterwards.
    planned.AddFile({StripTrailingSeparator(from), StripTrailingSeparator(newPath), wxString(), false},
                    std::move(rows));
    FileRenameBatch batch;
    wxString databaseError;
    // The callback changes the rows from `from` to `newPath`. It returns true whenever UpdateRows
    // comes back, because database errors leave that function as exceptions. It captures by
    // reference, so it must not outlive this call.
    const BatchOutcome outcome = planned.Run(questions, batch, &databaseError, [&] {
        UpdateRows(db, master, from, newPath, dateText.Left(4));
        return true;
    });
    // Taken over before the switch, so that every outcome passes the batch's messages on to the
    // caller.
    told = batch.Told();
    switch (outcome) {
    case BatchOutcome::Done:
        return FolderRenameResult::Done;
    case BatchOutcome::JournalFailed:
        RemoveMade(made);
        return FolderRenameResult::JournalFailed;
    case BatchOutcome::RenameFailed:
        RemoveMade(made);
        if (failure)
            *failure = IsFileGone(batch.FailedError())
                           ? FileGoneText(StripTrailingSeparator(from))
                           : FolderFailureText(MessageTokens().Star(StripTrailingSeparator(newPath)).Apply(
                                                   Translate("It could not be renamed to '*'.")),
                                               StripTrailingSeparator(from), batch.FailedError());
        return FolderRenameResult::MoveFailed;
    case BatchOutcome::DatabaseFailed:
        if (failure)
            *failure = FolderFailureText(
                MessageTokens().Star(DatabaseReasonText(databaseError))
                    .Apply(Translate("The database could not be changed: *.")),
                StripTrailingSeparator(from), 0);
        // Does not return yet: whether the folder could be put back decides between the two
        // results below.
        break;
    }
    // A folder that could not go back is told.
    if (!batch.NotPutBack().empty())
        return FolderRenameResult::NotMovedBack;
    // Only reached when the folder is not left at the new path. Otherwise the new year and decade
    // hold it and have to stay.
    RemoveMade(made);
    return FolderRenameResult::DatabaseFailed;
}

// The text handlers run for typing and for SetValue, but not for ChangeValue. The code below picks
// between the two calls depending on whether a check should follow.
wxBEGIN_EVENT_TABLE(RenameFolder, FittedDialog)
    EVT_TEXT(RenameFolder::YearId, RenameFolder::OnYearText)
    EVT_TEXT(RenameFolder::MonthId, RenameFolder::OnMonthText)
    EVT_TEXT(RenameFolder::DayId, RenameFolder::OnDayText)
    EVT_TEXT(RenameFolder::CaptionId, RenameFolder::OnCaptionText)
    EVT_BUTTON(wxID_OK, RenameFolder::OnOk)
    EVT_BUTTON(wxID_CANCEL, RenameFolder::OnCancel)
wxEND_EVENT_TABLE()

RenameFolder::RenameFolder(wxWindow* parent, const wxString& caption, const wxPoint& pos,
                           const wxSize& size)
{
    Create(parent, DialogId, caption, pos, size,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
}

// Builds the controls with empty fields; TransferDataToWindow fills them and needs the pointers
// set here. The dialog is the parent of each control and deletes it, so the pointers are not
// owned.
void RenameFolder::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    const wxFont groupFont = MakeMappedFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                            wxFONTWEIGHT_BOLD, false, "Tahoma");
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);

    auto* currentBox = new wxStaticBox(this, wxID_ANY, Translate("Current folder name"));
    currentBox->SetFont(groupFont);
    auto* current = new wxStaticBoxSizer(currentBox, wxVERTICAL);
    CurrentName = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(430, -1));
    current->Add(CurrentName, 0, wxALL, 5);
    main->Add(current, 0, wxEXPAND | wxALL, 5);

    auto* newBox = new wxStaticBox(this, wxID_ANY, Translate("New name"));
    newBox->SetFont(groupFont);
    auto* fresh = new wxStaticBoxSizer(newBox, wxVERTICAL);
    fresh->Add(new wxStaticText(this, wxID_STATIC,
                                Translate("Month and day are optional and can be left blank")),
               0, wxALL, 5);
    // Four columns filled row by row: the labels come first, then the fields. Both must be added
    // in the same order, or a label stands above the wrong field.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    grid->Add(new wxStaticText(this, YearLabelId, Translate("Year")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(new wxStaticText(this, MonthLabelId, Translate("Month")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(new wxStaticText(this, DayLabelId, Translate("Day")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(new wxStaticText(this, CaptionLabelId, Translate("Caption")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    YearField = new FittedTextField(this, YearId, wxString(), 60, "0000", wxTE_CENTRE);
    MonthField = new FittedTextField(this, MonthId, wxString(), 30, "00", wxTE_CENTRE);
    DayField = new FittedTextField(this, DayId, wxString(), 30, "00", wxTE_CENTRE);
    CaptionField = new wxTextCtrl(this, CaptionId, wxString(), wxDefaultPosition, wxSize(300, -1), wxTE_CENTRE);
    for (wxTextCtrl* field : {YearField, MonthField, DayField, CaptionField})
        grid->Add(field, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    fresh->Add(grid, 0, wxALL, 5);
    main->Add(fresh, 0, wxEXPAND | wxALL, 5);

    auto* spare = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
    spare->Add(new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(410, -1)), 0, wxALL, 2);
    spare->Add(new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(410, -1)), 0, wxALL, 2);
    main->Add(spare, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, Translate("&OK"));
    buttons->AddButton(OkButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Translate("&Cancel")));
    // Realize arranges the buttons in the platform's order, so it has to follow both AddButton
    // calls.
    buttons->Realize();
    main->Add(buttons, 0, wxALIGN_LEFT | wxALL, 5);
}

bool RenameFolder::TransferDataToWindow()
{
    const wxString name = PathLeaf(Data.FolderPath);
    CurrentName->SetLabel(name);
    const EventFolderName parts = SplitEventFolderName(name);
    // ChangeValue sends no text event, so filling in the present name neither starts the checks
    // nor brings up a message while the dialog opens.
    YearField->ChangeValue(parts.Year);
    MonthField->ChangeValue(parts.Month);
    DayField->ChangeValue(parts.Day);
    CaptionField->ChangeValue(parts.Year.empty() ? wxString() : parts.Caption);
    // The first Layout gives the OK button its position, from which the width is computed.
    Layout();
    const wxRect ok = OkButton->GetRect();
    // The right edge of OK plus a margin of 15 is a client width; the difference between window
    // and client width adds the borders. With OK ending at 90 and borders of 16 the window becomes
    // 121 wide. The -1 keeps the height, and the second Layout fits the controls to the new size.
    SetSize(ok.GetRight() + 15 + (GetSize().GetWidth() - GetClientSize().GetWidth()), -1);
    Layout();
    Centre(wxBOTH);
    return wxDialog::TransferDataToWindow();
}

void RenameFolder::EnableOkByCaption()
{
    OkButton->Enable(DateValid && !CaptionField->GetValue().empty());
}

void RenameFolder::OnYearText(wxCommandEvent& event)
{
    // A year being retyped passes through incomplete ones: month and day wait, kept, and are
    // checked again against the whole year.
    wxString refusal;
    const int result = ValidateYearText(YearField->GetValue(), Translate("* - Value out of bounds"),
                                        Translate("Non-numeric character detected"), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result != 1) {
        DateValid = false;
        OkButton->Disable();
        MonthField->Disable();
        DayField->Disable();
        return;
    }
    DateValid = true;
    OkButton->Enable(!CaptionField->GetValue().empty());
    MonthField->Enable();
    // OnMonthText enables the day field again only when the month passes, so its state afterwards
    // tells whether a day has to be checked. The day is checked last because its validity can hang
    // on month and year, as with 29 February.
    DayField->Disable();
    OnMonthText(event);
    if (DayField->IsEnabled())
        OnDayText(event);
}

void RenameFolder::OnMonthText(wxCommandEvent&)
{
    wxString refusal;
    const int result = ValidateMonthText(MonthField->GetValue(), Translate("* - Value out of bounds"),
                                         Translate("Non-numeric character detected"), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    if (result == 1) {
        DateValid = true;
        OkButton->Enable(!CaptionField->GetValue().empty());
        DayField->Enable();
        return;
    }
    // A result of 0 does not block OK, as the month is optional; other results do. Either way the
    // day is emptied and locked, since it means nothing without a month. ChangeValue keeps
    // OnDayText from running for the emptied field.
    if (result == 0) {
        OkButton->Enable(!CaptionField->GetValue().empty());
    } else {
        DateValid = false;
        OkButton->Disable();
    }
    DayField->ChangeValue(wxString());
    DayField->Disable();
}

void RenameFolder::OnDayText(wxCommandEvent&)
{
    wxString refusal;
    const int result = ValidateDayText(DayField->GetValue(), MonthField->GetValue(),
                                       YearField->GetValue(), Translate("* - Value out of bounds"),
                                       Translate("Non-numeric character detected"), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    // Only -1 blocks OK here, whereas the year has to give 1.
    if (result == -1) {
        DateValid = false;
        OkButton->Disable();
        return;
    }
    DateValid = true;
    OkButton->Enable(!CaptionField->GetValue().empty());
}

void RenameFolder::OnCaptionText(wxCommandEvent&)
{
    const wxString caption = CaptionField->GetValue();
    if (caption.empty()) {
        OkButton->Disable();
        return;
    }
    wxString refusal;
    // This check judges the last character of the text, which suits typing at the end. A character
    // put in further left is caught by the loop in OnOk.
    if (!CheckCaptionCharacter(caption, Translate("Character 'x' is not accepted in captions"),
                               refusal)) {
        if (!refusal.empty())
            ShowTranslatedMessage(refusal);
        OkButton->Disable();
        return;
    }
    if (DateValid)
        OkButton->Enable();
}

void RenameFolder::OnOk(wxCommandEvent&)
{
    const wxString caption = CaptionField->GetValue().Strip(wxString::both);
    // SetValue sends a text event, so OnCaptionText runs for the stripped text. A caption of
    // spaces only becomes empty, which disables OK there and ends this method below without a
    // message.
    CaptionField->SetValue(caption);
    const wxString dateText =
        ComposeDateText(YearField->GetValue(), MonthField->GetValue(), DayField->GetValue());
    if (dateText.empty()) {
        ShowMessage("Invalid newDate");
        return;
    }
    if (caption.empty())
        return;
    // The caption reaches a path: every character counts, not only the last one typed.
    const wxString refused = Translate("Character 'x' is not accepted in captions");
    // Growing prefixes make each character the last one once: "Trip" is checked as T, Tr, Tri and
    // Trip. The first refusal stops the loop, so one message appears even if several characters
    // are bad.
    for (size_t i = 1; i <= caption.length(); ++i) {
        wxString refusal;
        if (!CheckCaptionCharacter(caption.Left(i), refused, refusal)) {
            ShowTranslatedMessage(refusal);
            OkButton->Disable();
            return;
        }
    }
    if (!Data.Database)
        return;
    wxString newPath;
    ChangeMessages told;
    AskInMessageBoxes questions;
    wxString failure;
    const FolderRenameResult result =
        MoveEventFolder(*Data.Database, questions, Data.MasterFolder, Data.FolderPath, dateText,
                        caption, newPath, told, &failure);
    for (const wxString& text : told.texts)
        ShowTranslatedMessage(text);
    // Results the user can do something about, such as another name or a later try, leave the
    // dialog open. Done and the failures of the move close it, with wxID_OK or FailedCode.
    // Data.FolderPath changes only on Done, so after a failure the caller still has the old path.
    switch (result) {
    case FolderRenameResult::Done:
        Data.FolderPath = StripTrailingSeparator(newPath);
        EndModal(wxID_OK);
        return;
    case FolderRenameResult::TargetExists:
        ShowMessage("Folder already exists. Find another name");
        return;
    case FolderRenameResult::CaptionRefused:
        ShowMessage("Action was not completed.");
        return;
    case FolderRenameResult::TransactionOpen:
        ShowMessage("Another change of the database is not finished: the folder was not renamed");
        return;
    case FolderRenameResult::JournalFailed:
    case FolderRenameResult::NotMovedBack:
        // Told already.
        EndModal(FailedCode);
        return;
    case FolderRenameResult::MoveFailed:
    case FolderRenameResult::DatabaseFailed:
        ShowTranslatedMessage(Translate("Action was not completed.") +
                              (failure.empty() ? wxString() : "\n\n" + failure));
        EndModal(FailedCode);
        return;
    }
}

void RenameFolder::OnCancel(wxCommandEvent& event)
{
    EndModal(wxID_CANCEL);
    event.Skip();
}
