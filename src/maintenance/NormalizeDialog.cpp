/*
 * Moves an event folder to its place under the master folder, found from a year and a name.
 * TransferDataToWindow takes both from the folder's own name, or the year from a picture; later
 * typing changes them, and ComputeTarget derives Target anew. OnOk moves the folder only when
 * Target is set and not yet taken. Data.MovedItems, when given, collects the folders created and
 * the items moved on the way.
 */
#include "maintenance/NormalizeDialog.h"

#include "base/ExifReader.h"
#include "base/FileType.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(NormalizeDialogDTX, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(NormalizeDialog, wxDialog);

wxBEGIN_EVENT_TABLE(NormalizeDialog, wxDialog)
    EVT_TEXT(NormalizeDialog::YearId, NormalizeDialog::OnYearText)
    EVT_TEXT(NormalizeDialog::FirstPassId, NormalizeDialog::OnPassOn)
    EVT_TEXT(NormalizeDialog::SecondPassId, NormalizeDialog::OnPassOn)
    EVT_TEXT(NormalizeDialog::NameId, NormalizeDialog::OnNameText)
    EVT_BUTTON(wxID_OK, NormalizeDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, NormalizeDialog::OnCancel)
wxEND_EVENT_TABLE()

namespace {

// The first four characters of the DateTimeOriginal of the folder's first JPG picture.
wxString YearOfFirstPicture(const wxString& folder)
{
    std::vector<DirectoryEntry> entries;
    ListDirectory(folder, entries);
    // First means first in the order ListDirectory gives. Folders and names that start with a dot
    // are passed over.
    const auto first = std::find_if(entries.begin(), entries.end(), [](const DirectoryEntry& e) {
        return !e.isFolder && !e.name.StartsWith(".") && IsMainTypeFile(e.name);
    });
    if (first == entries.end())
        return wxString();
    ExifReader reader;
    reader.Load(JoinPath(folder, first->name));
    // An EXIF date such as "2009:07:14 10:30:00" gives "2009". Latin-1 maps every byte to a
    // character, so odd bytes in the field do not make the conversion fail.
    const wxString year = wxString(reader.Info->DateTimeOriginal, wxConvISO8859_1).Left(4);
    return HasYearPrefix(year) ? year : wxString();
}

} // namespace

bool NormalizeDialog::TransferDataToWindow()
{
    if (SourceLabel)
        SourceLabel->SetLabel(Data.FolderPath);
    Name = PathLeaf(Data.FolderPath);
    // A folder named "2009 Harbour" gives "2009" without a picture being read; one named "Harbour"
    // needs the first picture's date.
    Year = HasYearPrefix(Name) ? Name.Left(4) : YearOfFirstPicture(Data.FolderPath);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(!Year.empty());
    ComputeTarget();
    return wxDialog::TransferDataToWindow();
}

void NormalizeDialog::ComputeTarget()
{
    // Cleared first, so that each early return leaves an empty Target, which OnOk takes as nothing
    // to move.
    Target.clear();
    if (Year.length() != 4 || !HasYearPrefix(Year) || !IsAcceptedCaptionText(Name) || Name.empty())
        return;
    // With the year "2009", "Harbour" becomes "2009 Harbour", while "2009 Harbour" stays as it is
    // and gets no second year.
    const wxString eventName = HasYearPrefix(Name) ? Name : Year + " " + Name;
    const wxString target = BuildFolderPath(EnsureTrailingSeparator(Data.MasterFolder), eventName);
    // Keeps the move within the master folder: a path that would lie elsewhere leaves Target
    // empty.
    if (IsPathInside(target, Data.MasterFolder))
        Target = target;
    if (TargetLabel)
        TargetLabel->SetLabel(Target);
}

void NormalizeDialog::OnYearText(wxCommandEvent& event)
{
    const wxString year = event.GetString();
    // While the year is still being typed, as at "200", the former Year and Target stay in force.
    if (year.length() != 4 || !HasYearPrefix(year))
        return;
    Year = year;
    ComputeTarget();
    const wxString master = EnsureTrailingSeparator(Data.MasterFolder);
    // The year folder lies in a folder for its decade: "2009" gives "200" + "0s", so "2000s" and
    // "2009" inside it.
    const wxString yearFolder = JoinPath(JoinPath(master, year.Left(3) + "0s"), year);
    // Recorded only when it was made here; a folder that was there before is not listed.
    if (!IsFolderOrLinkToOne(yearFolder) && MakeFolderPath(yearFolder) && Data.MovedItems)
        Data.MovedItems->Add(yearFolder);
    if (Data.Years && Data.Years->Index(year) == wxNOT_FOUND) {
        Data.Years->Add(year);
        Data.Years->Sort();
    }
}

void NormalizeDialog::OnNameText(wxCommandEvent& event)
{
    Name = event.GetString();
    // A year at the start of the name wins over the one typed before: "2011 Harbour" sets Year to
    // "2011".
    if (HasYearPrefix(Name))
        Year = Name.Left(4);
    ComputeTarget();
}

void NormalizeDialog::OnPassOn(wxCommandEvent& event)
{
    // Skip lets the event travel on to further handlers, as if it had not been handled here.
    event.Skip();
}

bool NormalizeDialog::MoveFolderTree(const wxString& source, const wxString& target)
{
    if (PathExists(target)) {
        ShowMessage("Folder already exists, cannot proceed");
        return false;
    }
    // Only the folders above the target are made; the target itself is left to MoveTree. The
    // separator is stripped first, so that the parent is taken of the target's own name.
    if (!MakeFolderPath(ParentFolder(StripTrailingSeparator(target))))
        return false;
    return MoveTree(source, target, nullptr, nullptr, [this](const wxString& from, const wxString& to) {
        // A destination ending in a separator leaves the label unchanged but is still recorded
        // below.
        if (ProgressLabel && !to.EndsWith(PathSeparator()))
            ProgressLabel->SetLabel(
                MessageTokens()
                    .Star(PathLeaf(ParentFolder(from)) + " " + PathLeaf(from))
                    .Apply(Translate("Moving folder '*'")));
        if (Data.MovedItems)
            Data.MovedItems->Add(to);
    });
}

void NormalizeDialog::OnOk(wxCommandEvent&)
{
    if (Target.empty())
        return;
    // MoveFolderTree makes the same check, but returning here keeps the dialog open for another
    // name, whereas a failed move closes it.
    if (PathExists(Target)) {
        ShowMessage("Folder already exists, cannot proceed");
        return;
    }
    const bool moved = MoveFolderTree(EnsureTrailingSeparator(Data.FolderPath), Target);
    if (moved) {
        // Changed only after a successful move, so after a failed one the caller still finds the
        // old path and year.
        Data.FolderPath = Target;
        Data.Year = Year;
    }
    EndModal(moved ? wxID_OK : wxID_CANCEL);
}

void NormalizeDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
