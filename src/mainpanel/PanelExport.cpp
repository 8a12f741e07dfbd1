// Export of pictures to another folder.
#include "mainpanel/Vardelo.h"

#include "base/DiskFull.h"
#include "base/FileOperations.h"
#include "base/UserMessage.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/WindowFonts.h"
#include "settings/Export.h"
#include "settings/ExportPictures.h"

#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Copies the selected pictures, or the whole list when none is selected, to a chosen folder and
// counts successes and failures. Once the copying has been tried, the panel ends with an empty
// list and no folder shown, whatever the result.
void Vardelo::RunExport(wxCommandEvent&)
{
    ExportDTX data;
    data.HideOutputFormat = !QueryResultsShown;
    Export dialog(this, Translate("Export"), wxDefaultPosition, wxSize(400, 300));
    dialog.Data.CopyFrom(data);
    SetFontRecursive(&dialog, PanelFont);
    if (dialog.ShowModal() != wxID_OK) {
        ShowMessage("Export cancelled");
        return;
    }
    data.CopyFrom(dialog.Data);
    // Without a destination the copies would land wherever an empty path leads.
    if (data.Destination.empty() || !IsFolderOrLinkToOne(data.Destination)) {
        ShowMessage("No destination folder was chosen: nothing was exported");
        return;
    }

    // The dialog's tree choice counts only for search results; a folder's list gets FolderOfItsOwn
    // regardless.
    const ExportLayout layout = !QueryResultsShown ? ExportLayout::FolderOfItsOwn
                                : data.TreeStructure ? ExportLayout::TreeStructure
                                                     : ExportLayout::NoStructure;
    wxArrayInt indices;
    PictureList->GetSelections(indices);
    indices.Sort([](int* a, int* b) { return *a - *b; });
    if (indices.IsEmpty())
        for (unsigned i = 0; i < PictureList->GetCount(); ++i)
            indices.Add(static_cast<int>(i));

    const wxString folderName = FolderField->GetValue();
    long failures = 0;
    long exported = 0;
    ExportRun run;
    for (size_t at = 0; at < indices.size(); ++at) {
        const int index = indices[at];
        Update();
        wxString source;
        // A folder's entries are names to be completed to paths, while search results take the
        // path kept at the same index.
        if (!QueryResultsShown)
            source = GetEntryPath(PictureList->GetString(index));
        else
            source = ListState.KeptPathAt(index);
        if (source.empty()) {
            ++failures;
            continue;
        }
        const ExportItem item = PlanExportItem(source, layout, folderName, Master.Current());
        int error = 0;
        const ExportResult result = ExportPicture(item, data.Destination, &error, &run);
        if (result == ExportResult::Copied)
            ++exported;
        else
            ++failures;
        // The pictures left would not fit either: told once, and not tried.
        if (result == ExportResult::Failed && IsDiskFull(error)) {
            ShowTranslatedMessage(DiskFullText(error, data.Destination));
            // The failing picture is already counted, so only those after it are added: with 10
            // pictures and a full disk at position 3, this adds 6, and 3 tried before plus 1 plus
            // 6 make 10.
            failures += static_cast<long>(indices.size() - at - 1);
            break;
        }
        // Toggling shows the progress: selected entries lose their mark, and in an export of the
        // whole list, where none was selected, they gain one. An entry whose source is missing
        // keeps its state.
        if (result != ExportResult::MissingSource) {
            if (PictureList->IsSelected(index))
                PictureList->Deselect(index);
            else
                PictureList->SetSelection(index);
        }
    }
    // Runs after the last copy, also when a full disk ended the loop; its failure is told but does
    // not change the counts.
    if (!FinishExport(data.Destination))
        ShowMessage("The copies could not be written to the disk completely");
    ShowTranslatedMessage(ExportSummary(exported, failures));
    ResetSelection();
    // List and kept paths are emptied together, because a path is looked up by its list index.
    PictureList->Clear();
    ListState.ClearPaths();
    EntryCount = 0;
    // The header counted and named the list that is gone: the panel shows no folder now.
    CountField->Clear();
    CountField->Hide();
    FilesLabel->Hide();
    FolderField->Clear();
    UiState = ControlState::MasterFolderOpen;
    SetControlsState(UiState);
}
