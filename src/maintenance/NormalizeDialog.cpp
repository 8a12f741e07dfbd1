#include "maintenance/NormalizeDialog.h"

#include "base/ExifReader.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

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
    wxDir dir(folder);
    wxString name;
    if (!dir.IsOpened() || !dir.GetFirst(&name, "*.JPG", wxDIR_FILES))
        return wxString();
    ExifReader reader;
    reader.Load(JoinPath(folder, name));
    const wxString year = wxString(reader.Info->DateTimeOriginal, wxConvISO8859_1).Left(4);
    return HasYearPrefix(year) ? year : wxString();
}

} // namespace

bool NormalizeDialog::TransferDataToWindow()
{
    if (SourceLabel)
        SourceLabel->SetLabel(Data.FolderPath);
    Name = PathLeaf(Data.FolderPath);
    Year = HasYearPrefix(Name) ? Name.Left(4) : YearOfFirstPicture(Data.FolderPath);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(!Year.empty());
    ComputeTarget();
    return wxDialog::TransferDataToWindow();
}

void NormalizeDialog::ComputeTarget()
{
    Target.clear();
    if (Year.length() != 4 || !HasYearPrefix(Year) || !IsAcceptedCaptionText(Name) || Name.empty())
        return;
    const wxString eventName = HasYearPrefix(Name) ? Name : Year + " " + Name;
    const wxString target = BuildFolderPath(EnsureTrailingSeparator(Data.MasterFolder), eventName);
    if (IsPathInside(target, Data.MasterFolder))
        Target = target;
    if (TargetLabel)
        TargetLabel->SetLabel(Target);
}

void NormalizeDialog::OnYearText(wxCommandEvent& event)
{
    const wxString year = event.GetString();
    if (year.length() != 4 || !HasYearPrefix(year))
        return;
    Year = year;
    ComputeTarget();
    const wxString master = EnsureTrailingSeparator(Data.MasterFolder);
    const wxString yearFolder = JoinPath(JoinPath(master, year.Left(3) + "0s"), year);
    if (!wxFileName::DirExists(yearFolder)
        && wxFileName::Mkdir(yearFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) && Data.MovedItems)
        Data.MovedItems->Add(yearFolder);
    if (Data.Years && Data.Years->Index(year) == wxNOT_FOUND) {
        Data.Years->Add(year);
        Data.Years->Sort();
    }
}

void NormalizeDialog::OnNameText(wxCommandEvent& event)
{
    Name = event.GetString();
    if (HasYearPrefix(Name))
        Year = Name.Left(4);
    ComputeTarget();
}

void NormalizeDialog::OnPassOn(wxCommandEvent& event)
{
    event.Skip();
}

bool NormalizeDialog::MoveFolderTree(const wxString& source, const wxString& target)
{
    if (wxFileName::Exists(target, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) {
        ShowMessage("Folder already exists, cannot proceed");
        return false;
    }
    if (!wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    if (Data.MovedItems)
        Data.MovedItems->Add(target);
    wxDir dir(source);
    if (!dir.IsOpened())
        return false;
    std::vector<wxString> files, folders;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        files.push_back(name);
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        folders.push_back(name);
    for (const wxString& file : files) {
        if (ProgressLabel)
            ProgressLabel->SetLabel(MessageTokens().Star(PathLeaf(source) + " " + file)
                                        .Apply(Translate("Moving folder '*'")));
        const wxString from = JoinPath(source, file);
        const wxString to = JoinPath(target, file);
        if (!RenameNoReplace(from, to)) {
            if (!CopyNoReplace(from, to) || !wxRemoveFile(from))
                return false;
        }
        if (Data.MovedItems)
            Data.MovedItems->Add(to);
    }
    for (const wxString& folder : folders) {
        if (!MoveFolderTree(JoinPath(source, folder) + PathSeparator(),
                            JoinPath(target, folder) + PathSeparator()))
            return false;
    }
    return wxFileName::Rmdir(source);
}

void NormalizeDialog::OnOk(wxCommandEvent&)
{
    if (Target.empty())
        return;
    if (wxFileName::Exists(Target, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) {
        ShowMessage("Folder already exists, cannot proceed");
        return;
    }
    const bool moved = MoveFolderTree(EnsureTrailingSeparator(Data.FolderPath), Target);
    if (moved) {
        Data.FolderPath = Target;
        Data.Year = Year;
    }
    EndModal(moved ? wxID_OK : wxID_CANCEL);
}

void NormalizeDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
