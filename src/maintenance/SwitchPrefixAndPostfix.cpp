/*
 * Fills a list with the picture names that hold the separator and, on a double click, renames one
 * so that the parts around the separator change places. TransferDataToWindow reads the rows
 * through the database in Data, so Data has to be filled before the dialog is shown. It builds two
 * parallel sequences, the list rows and FolderIndices, and a double click uses one index for both
 * to get a name and its folder. SwitchFileName then works out the new name, collects the matching
 * database rows, hands them to RenameCaptionFiles and updates the list row last, once the rename
 * has succeeded.
 */
#include "maintenance/SwitchPrefixAndPostfix.h"

#include "base/DatabaseAccess.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "maintenance/CaptionRenames.h"
#include "maintenance/CaptionText.h"
#include "platform/FontMap.h"
#include "platform/WindowFonts.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(StripPrefixDTX, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(SwitchPrefixAndPostfix, FittedDialog);

wxBEGIN_EVENT_TABLE(SwitchPrefixAndPostfix, FittedDialog)
    EVT_LISTBOX(SwitchPrefixAndPostfix::ListId, SwitchPrefixAndPostfix::OnItemSelected)
    EVT_LISTBOX_DCLICK(SwitchPrefixAndPostfix::ListId, SwitchPrefixAndPostfix::OnItemDoubleClick)
    EVT_BUTTON(SwitchPrefixAndPostfix::DoneId, SwitchPrefixAndPostfix::EndModalOk)
wxEND_EVENT_TABLE()

SwitchPrefixAndPostfix::SwitchPrefixAndPostfix(wxWindow* parent, wxWindowID id,
                                               const wxString& caption, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

void SwitchPrefixAndPostfix::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    CountLabel = new wxStaticText(this, wxID_STATIC, Translate("Double-click item to switch (* items)"));
    main->Add(CountLabel, 0, wxALIGN_LEFT | wxALL, 5);
    // The list is not sorted (no wxLB_SORT): a row's position must stay equal to its position in
    // FolderIndices, or a name would be paired with another folder.
    NamesList = new wxListBox(this, ListId, wxDefaultPosition, wxSize(600, 600), 0, nullptr,
                              wxLB_SINGLE);
    main->Add(NamesList, 1, wxGROW | wxALL, 5);
    main->Add(new wxButton(this, DoneId, Translate("Done")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool SwitchPrefixAndPostfix::TransferDataToWindow()
{
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    // Both are emptied together, so a repeated call cannot leave old folder indices in front of
    // the new ones.
    NamesList->Clear();
    FolderIndices.Clear();
    std::vector<FileNameRow> rows;
    if (Data.Database) {
        try {
            rows = ReadFileNameRowsHolding(*Data.Database, Data.Separator);
        } catch (const wxSQLite3Exception& e) {
            ShowTranslatedMessage(Translate("Action was not completed.") + "\n\n" +
                                  MessageTokens().Star(DatabaseReasonText(e)).Apply(
                                      Translate("The database could not be read: *.")));
        }
    }
    wxArrayString names;
    for (const FileNameRow& row : rows) {
        names.Add(row.fileName);
        FolderIndices.Add(wxString::Format("%d", row.folderIndex));
    }
    NamesList->Append(names);
    // The translated text is fetched again because its star is the placeholder for the count: 3
    // rows give "(3 items)". With no database, or after a failed read, it shows 0.
    wxString label = Translate("Double-click item to switch (* items)");
    label.Replace("*", wxString::Format("%zu", rows.size()));
    CountLabel->SetLabel(label);
    // Fitting comes last, since the font and the label text set above both change the size needed.
    if (GetSizer())
        GetSizer()->Fit(this);
    return wxDialog::TransferDataToWindow();
}

void SwitchPrefixAndPostfix::OnItemSelected(wxCommandEvent& event)
{
    SelectedIndex = event.GetSelection();
    SelectedText = event.GetString();
}

void SwitchPrefixAndPostfix::OnItemDoubleClick(wxCommandEvent& event)
{
    // An event without a row (negative selection) falls back on the row remembered by
    // OnItemSelected, which is -1 until something is selected.
    const int index = event.GetSelection() >= 0 ? event.GetSelection() : SelectedIndex;
    if (index < 0 || index >= static_cast<int>(FolderIndices.GetCount()))
        return;
    SelectedIndex = index;
    // The name is read from the list, not from the loaded rows, so a second double click starts
    // from the name the first one left there.
    SelectedText = NamesList->GetString(index);
    SwitchFileName(Data.Database, index, SelectedText, FolderIndices[index], Data.Separator);
}

// The database and separator come from the caller, but the master folder is taken from Data, so
// Data.MasterFolder must be set even when no window is created.
bool SwitchPrefixAndPostfix::SwitchFileName(wxSQLite3Database* database, int listIndex,
                                            const wxString& fileName, const wxString& folderIndex,
                                            const wxString& separator)
{
    const wxString failed = Translate("Switch failed");
    const auto newName = ExchangedCaptionName(fileName, separator);
    long index = 0;
    // Past this test newName can be dereferenced and index holds the parsed number; text such as
    // "12a" makes ToLong fail.
    if (!database || !newName || !folderIndex.ToLong(&index)) {
        ShowTranslatedMessage(failed + "\n\n" +
                              MessageTokens().Star(fileName).X(separator).Apply(Translate(
                                  "'*' has no caption before and after 'x?' to exchange: it "
                                  "keeps its name.")));
        return false;
    }
    std::vector<CaptionRename> renames;
    wxString databaseError;
    try {
        // Bound parameters let a file name contain quotes without escaping. Each row with this
        // folder and name is collected, so duplicate entries are renamed together: two matching
        // ids give two entries with the same old and new name.
        wxSQLite3Statement query =
            database->PrepareStatement("SELECT id FROM Files WHERE FolderIndex = ? AND FileName = ?");
        query.Bind(1, static_cast<int>(index));
        query.Bind(2, fileName);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        while (rows.NextRow())
            renames.push_back({rows.GetInt64(0).GetValue(), static_cast<int>(index), fileName, *newName});
    } catch (const wxSQLite3Exception& e) {
        // Rows gathered before the error are dropped, so a partial read never leads to a partial
        // rename; the empty list leads into the failure branch below.
        renames.clear();
        databaseError = DatabaseReasonText(e);
    }
    if (renames.empty()) {
        // An empty databaseError means the query ran but matched nothing, for example because the
        // picture was renamed after the list was loaded.
        const MessageTokens name = MessageTokens().Star(fileName).X(databaseError);
        ShowTranslatedMessage(
            failed + "\n\n" +
            name.Apply(databaseError.empty()
                           ? Translate("The database holds no picture '*' in that folder any more: "
                                       "nothing was renamed.")
                           : Translate("The database could not be read: x?. '*' keeps its name.")));
        return false;
    }
    // An exchange that yields the same name needs no rename and counts as success.
    if (*newName != fileName) {
        AskInMessageBoxes questions;
        const CaptionRenameOutcome outcome =
            RenameCaptionFiles(*database, questions, Data.MasterFolder, renames);
        // These messages are shown before the outcome is judged, so they appear after success and
        // failure alike.
        for (const wxString& text : outcome.told.texts)
            ShowTranslatedMessage(text);
        if (outcome.Failed()) {
            // A journal that could not be written has been told already.
            const wxString failure = CaptionRenameFailureText(failed, outcome);
            if (!failure.empty())
                ShowTranslatedMessage(failure);
            return false;
        }
        // A run that did not fail may still have renamed nothing; returning here keeps the old
        // name in the list.
        if (outcome.renamed == 0) {
            ShowTranslatedMessage(failed + "\n\n" + LeftAloneText(outcome));
            return false;
        }
    }
    // NamesList is null when no controls were created. FolderIndices needs no update, because the
    // rename keeps the folder index.
    if (listIndex != -1 && NamesList && listIndex < static_cast<int>(NamesList->GetCount()))
        NamesList->SetString(listIndex, *newName);
    return true;
}
