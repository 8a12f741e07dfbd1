// Renumbering the pictures of the folder shown.
#include "mainpanel/Vardelo.h"

#include "base/FileType.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "filechanges/FolderNumbering.h"
#include "filechanges/MovePlan.h"
#include "maintenance/RenumberPictures.h"
#include "mainpanel/PanelOperation.h"
#include "platform/Paths.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

std::vector<wxString> ListedFileNames(Vardelo& panel, const std::vector<wxString>& entries)
{
    std::vector<wxString> names;
    for (const wxString& entry : entries)
        names.push_back(PathLeaf(panel.GetEntryPath(entry)));
    return names;
}

} // namespace

void Vardelo::OnRenumber(wxMouseEvent&)
{
    PanelOperation operation(*this);
    // The whole list is renumbered: new numbers for part of it would meet the numbers the
    // rest keeps.
    const std::vector<wxString> entries = ListEntries();
    if (!entries.empty()) {
        RenumberPicturesDTX data;
        data.FirstPosition = 0;
        data.FirstNumber = entries.front().Left(LeadingDigitCount(entries.front()));
        data.Count = static_cast<int>(entries.size());
        auto* dialog = new RenumberPictures;
        dialog->Create(this, RenumberPictures::DialogId, Translate("Renumber pictures"),
                       wxDefaultPosition, wxSize(400, 300));
        dialog->StartField()->SetFocus();
        dialog->Data.CopyFrom(data);
        if (dialog->ShowModal() == wxID_OK) {
            data.CopyFrom(dialog->Data);
            int32_t start = 0;
            int32_t digits = 0;
            const wxString extension = ShownExtension(CurrentFolder);
            if (!ParseNumericText(data.Start, start) || !ParseNumericText(data.Digits, digits)) {
                ShowMessage("Non-numeric character detected");
            } else if (!FolderHoldsListed(CurrentFolder, FileTypeOf("x" + extension),
                                          ListedFileNames(*this, entries))) {
                // The numbering would not outlast the read that shows the folder again.
                ShowMessage("The folder's pictures changed since they were listed: nothing was "
                            "renumbered. The folder is listed again as it is now");
            } else {
                // The numbering is recorded with the renames, so that reading the folder
                // again keeps it while the folder holds the same pictures. Only the pictures
                // listed count: other files of the folder may come and go.
                ApplyListPlan(PlanRenumber(entries, start, digits), CurrentFolder, CurrentFolderIndex,
                              extension, [&] {
                                  return KeepNumbering(Master.Database(), CurrentFolderIndex,
                                                       {start, digits, static_cast<int>(entries.size()),
                                                        FileTypeOf("x" + extension)});
                              });
            }
        }
        dialog->Destroy();
    }
    PictureList->Clear();
    OpenPictureFolder(CurrentFolder);
    ListState.SetAllSelected(false);
    ResetSelection();
}
