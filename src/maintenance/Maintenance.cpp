/*
 * Offers the repair tools of a master folder as buttons and runs each on the connection the caller
 * has open. TransferDataToWindow takes that connection from Data, so Data must be filled before
 * the dialog is shown. The handlers for dates, names and prefixes copy what their tool needs into
 * its own data object, show it modally and destroy it. Rebuild works without a further dialog and
 * is also the first step of NormalizeLegends, which then chains the name repair and a batch of
 * renames.
 */
#include "maintenance/Maintenance.h"

#include "base/DatabaseRebuild.h"
#include "base/PictureDatabase.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "maintenance/CaptionRenames.h"
#include "maintenance/CaptionText.h"
#include "maintenance/RepairDates.h"
#include "maintenance/RepairNames.h"
#include "maintenance/SwitchPrefixAndPostfix.h"
#include "platform/FontMap.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const NotCompleted = "Action was not completed.";

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(Maintenance, FittedDialog);

wxBEGIN_EVENT_TABLE(Maintenance, FittedDialog)
    EVT_BUTTON(Maintenance::RegenerateBaseId, Maintenance::OnRegenerateBase)
    EVT_BUTTON(Maintenance::CheckDatesId, Maintenance::OnCheckDates)
    EVT_BUTTON(Maintenance::RepairNamesId, Maintenance::OnRepairNames)
    EVT_BUTTON(Maintenance::RepairPrefixPostfixId, Maintenance::OnRepairPrefixPostfix)
    EVT_BUTTON(Maintenance::NormalizeLegendsId, Maintenance::NormalizeLegends)
    EVT_BUTTON(Maintenance::DoneId, Maintenance::EndModalOk)
wxEND_EVENT_TABLE()

Maintenance::Maintenance(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style)
{
    // Inside a constructor this call reaches Maintenance::Create, even for a class derived from
    // it. Its result is dropped here; a caller who needs it can use the default constructor and
    // call Create.
    Create(parent, id, caption, pos, size, style);
}

bool Maintenance::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style)
{
    // The icon needs an existing window, so a failed creation returns before it is set.
    if (!FittedDialog::Create(parent, id, caption, pos, size, style))
        return false;
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
    return true;
}

void Maintenance::CreateControls()
{
    // Set before the buttons are made, because child windows take over their parent's font when
    // they are created. TransferDataToWindow replaces it when the caller supplies a valid one.
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    main->Add(tools, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The id ties the button to its handler in the event table. The button is returned for callers
    // that change it further, as is done with the normalize button.
    const auto button = [this](wxBoxSizer* row, int id, const char* label) {
        auto* b = new wxButton(this, id, Translate(label));
        row->Add(b, 0, wxALL, 5);
        return b;
    };
    button(tools, RegenerateBaseId, "Regenerate base");
    button(tools, CheckDatesId, "Check dates");
    button(tools, RepairNamesId, "Repair names");
    button(tools, RepairPrefixPostfixId, "Repair Prefix/Postfix");
    wxButton* normalize = button(tools, NormalizeLegendsId, "Normalize picture legends");
    // A hidden window gets no room in a sizer, so the row is laid out as if it had four buttons.
    // The handler stays bound in the event table.
    normalize->Hide();
    normalize->Disable();
    auto* end = new wxBoxSizer(wxHORIZONTAL);
    main->Add(end, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    button(end, DoneId, "Done");
}

bool Maintenance::TransferDataToWindow()
{
    // The tools work on the connection the caller has open (in remote mode the local copy).
    Database = Data.Database;
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    // The font may have changed the buttons' best sizes, so the layout and the fit come after it,
    // and the centring after both.
    Layout();
    if (GetSizer())
        GetSizer()->Fit(this);
    // Centred in the size its font gave it.
    Centre(wxBOTH);
    return wxDialog::TransferDataToWindow();
}

bool Maintenance::Rebuild()
{
    // Both lists are dereferenced below, so a missing one ends the call before the database is
    // touched.
    if (!Database || !Data.FileTypes || !Data.Years)
        return false;
    try {
        // An empty path selects the form of the rebuild that works on the connection alone;
        // otherwise the file's path goes along.
        const RebuildOutcome rebuilt =
            Data.DatabasePath.empty()
                ? RebuildDatabase(*Database, Data.MasterFolder, *Data.FileTypes, *Data.Years)
                : RebuildDatabase(*Database, Data.MasterFolder, Data.DatabasePath,
                                  *Data.FileTypes, *Data.Years);
        // These texts are shown whether or not the rebuild succeeded, and before the general
        // failure text.
        for (const wxString& text : rebuilt.Texts)
            ShowTranslatedMessage(text);
        if (!rebuilt.Rebuilt)
            ShowMessage(NotCompleted);
        // A rebuild that ends without an exception returns here with its own result; just an
        // exception leads on to the reopening below.
        return rebuilt.Rebuilt;
    } catch (const wxSQLite3Exception&) {
        ShowMessage(NotCompleted);
    }
    // The connection may have been closed by the failed rebuild: it is opened again on the
    // file it had open.
    try {
        // Reopened only when the connection is closed and its file is known. The call still
        // returns false then, so NormalizeLegends does not go on after a failed rebuild.
        if (!Data.DatabasePath.empty() && !Database->IsOpen())
            OpenPictureDatabase(*Database, Data.DatabasePath);
    } catch (const wxSQLite3Exception&) {
        // Told once above.
    }
    return false;
}

void Maintenance::OnRegenerateBase(wxCommandEvent&)
{
    // The result can be dropped because Rebuild shows its own messages and no further step depends
    // on it here.
    Rebuild();
}

void Maintenance::OnCheckDates(wxCommandEvent&)
{
    RepairDatesDTX data;
    data.Database = Database;
    data.Folder = Data.MasterFolder;
    data.KeepOriginals = Data.KeepOriginals;
    // Created on the heap and released with Destroy, the way wxWidgets windows are deleted. The
    // data has to be in place before ShowModal, which returns when the user closes the tool.
    auto* dialog = new RepairDates(this, Translate("Repair dates"), wxDefaultPosition, wxSize(400, 300));
    dialog->Data.CopyFrom(data);
    dialog->ShowModal();
    dialog->Destroy();
}

// Shared by the Repair names button, which passes false, and by NormalizeLegends, which passes
// true. The flag is handed on to the dialog in its data.
void Maintenance::RunRepairNames(bool fromNormalisation)
{
    RepairNamesDTX data;
    data.FromNormalisation = fromNormalisation;
    data.Database = Database;
    data.DatabasePath = Data.DatabasePath;
    data.MasterFolder = Data.MasterFolder;
    data.FirstSelected = Data.FirstSelected;
    data.LastSelected = Data.LastSelected;
    data.FirstPictureText = Data.FirstPictureText;
    data.LastPictureText = Data.LastPictureText;
    data.PictureList = Data.PictureList;
    data.Font = Data.Font;
    RepairNames* dialog = nullptr;
    {
        // The busy cursor covers the construction and the copying of the data. The block ends
        // before ShowModal, so the user does not work in the dialog under an hourglass.
        wxBusyCursor busy;
        dialog = new RepairNames(this, RepairNames::DialogId, Translate("Repair names"),
                                 wxDefaultPosition, wxSize(500, 300));
        dialog->Data.CopyFrom(data);
    }
    dialog->ShowModal();
    dialog->Destroy();
}

void Maintenance::OnRepairNames(wxCommandEvent&)
{
    RunRepairNames(false);
}

void Maintenance::OnRepairPrefixPostfix(wxCommandEvent&)
{
    SwitchPrefixAndPostfixDTX data;
    data.DatabasePath = Data.DatabasePath;
    data.Font = Data.Font;
    data.MasterFolder = Data.MasterFolder;
    data.Database = Database;
    // The separator comes from the caller's settings, so this dialog fixes none of its own.
    data.Separator = Data.CaptionSeparator;
    auto* dialog = new SwitchPrefixAndPostfix(this, SwitchPrefixAndPostfix::DialogId,
                                              Translate("Switch Prefix and Postfix"),
                                              wxDefaultPosition, wxSize(400, 300));
    dialog->Data.CopyFrom(data);
    dialog->ShowModal();
    dialog->Destroy();
}

void Maintenance::NormalizeLegends(wxCommandEvent&)
{
    // The rebuild comes first because the steps below read the rows it leaves. If it fails,
    // neither the composite names nor the files are touched.
    if (!Database || !Rebuild())
        return;
    try {
        // Emptied before the repair dialog runs, so the query further down finds no composite
        // names left from an earlier run.
        Database->ExecuteUpdate("DELETE FROM CompositeNames");
    } catch (const wxSQLite3Exception&) {
        ShowMessage(NotCompleted);
        return;
    }
    // Modal, so the composite names are read after the user has closed the repair.
    RunRepairNames(true);
    std::vector<CaptionRename> renames;
    try {
        std::vector<wxString> composites;
        wxSQLite3ResultSet rows = Database->ExecuteQuery("SELECT CompositeName FROM CompositeNames");
        while (rows.NextRow())
            composites.push_back(rows.GetAsString(0));
        // Ends the read now instead of at the close of the block, so no open statement remains
        // while the file name rows are read.
        rows.Finalize();
        for (const FileNameRow& row : ReadFileNameRows(*Database)) {
            // A row without a new name is skipped. The others are collected first, and the
            // renaming starts once the list is complete.
            const auto newName = NormalizedLegendName(row.fileName, composites);
            if (newName)
                renames.push_back({row.id, row.folderIndex, row.fileName, *newName});
        }
    } catch (const wxSQLite3Exception&) {
        // No rename of this list has begun yet, so returning leaves the pictures with the names
        // they have at this point.
        ShowMessage(NotCompleted);
        return;
    }
    CaptionRenameOutcome outcome;
    {
        wxBusyCursor busy;
        AskInMessageBoxes questions;
        outcome = RenameCaptionFiles(*Database, questions, Data.MasterFolder, renames);
    }
    for (const wxString& text : outcome.told.texts)
        ShowTranslatedMessage(text);
    // Files left alone are mentioned just when the batch did not fail; a failure gets the general
    // text instead.
    if (outcome.Failed())
        ShowMessage(NotCompleted);
    else if (outcome.LeftAlone() > 0)
        ShowTranslatedMessage(LeftAloneText(outcome));
}
