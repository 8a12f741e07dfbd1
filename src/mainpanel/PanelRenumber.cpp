// Renumbering the pictures of the folder shown.
#include "mainpanel/Vardelo.h"

#include "base/EventFolder.h"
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
    // A type view numbers its files of their own alone: a file that follows its picture
    // bears the picture's name.
    EventFolder event;
    if (TypeFolderShown)
        event.Read(ParentFolder(StripTrailingSeparator(CurrentFolder)));
    std::vector<bool> own;
    std::vector<wxString> numbered;
    for (const wxString& entry : entries) {
        own.push_back(TypeFolderShown && !event.HasPicture(entry));
        if (!TypeFolderShown || own.back())
            numbered.push_back(entry);
    }
    if (!numbered.empty()) {
        RenumberPicturesDTX data;
        data.FirstPosition = 0;
        data.FirstNumber = numbered.front().Left(LeadingDigitCount(numbered.front()));
        data.Count = static_cast<int>(numbered.size());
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
            } else if (TypeFolderShown) {
                // A type folder's read keeps its names: there is no numbering to keep.
                ApplyListPlan(PlanRenumberOwnFiles(entries, own, start, digits,
                                                   [&](const wxString& name) {
                                                       return event.HasPicture(name);
                                                   }),
                              CurrentFolder, CurrentFolderIndex, extension);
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
