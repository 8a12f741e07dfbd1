/*
 * Offers file types as check boxes and rewrites the caller's list with the checked ones. The owner
 * sets CheckSizer and Data first; TransferDataToWindow makes the boxes, OnCheck keeps OK in step
 * with them and OnOk stores the result.
 */
#include "settings/FileTypes.h"

#include <wx/link.h>

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include <algorithm>

wxFORCE_LINK_THIS_MODULE(FileTypes);

wxIMPLEMENT_DYNAMIC_CLASS(FileTypes, wxDialog);

wxBEGIN_EVENT_TABLE(FileTypes, wxDialog)
    EVT_BUTTON(wxID_OK, FileTypes::OnOk)
    EVT_BUTTON(wxID_CANCEL, FileTypes::OnCancel)
wxEND_EVENT_TABLE()

bool FileTypes::TransferDataToWindow()
{
    // A repeated call finds Boxes filled and adds no second set.
    if (CheckSizer && Data.Types && Boxes.empty()) {
        for (size_t i = 0; i < Data.Types->size(); ++i) {
            const wxString type = (*Data.Types)[i].Upper();
            auto* box = new wxCheckBox(this, FirstCheckBoxId + static_cast<int>(i), type);
            // Index compares case by default, so an entry of Checked has to be in capitals to
            // match: "JPG" does, "jpg" does not.
            box->SetValue(Data.Checked && Data.Checked->Index(type) != wxNOT_FOUND);
            box->Bind(wxEVT_CHECKBOX, &FileTypes::OnCheck, this);
            CheckSizer->Add(box, 0, wxALL, 5);
            Boxes.push_back(box);
        }
        Layout();
        Fit();
        Centre(wxBOTH);
    }
    return wxDialog::TransferDataToWindow();
}

void FileTypes::OnCheck(wxCommandEvent&)
{
    if (!OkControl)
        return;
    OkControl->Disable();
    if (std::any_of(Boxes.begin(), Boxes.end(), [](wxCheckBox* box) { return box->GetValue(); }))
        OkControl->Enable();
}

void FileTypes::OnOk(wxCommandEvent&)
{
    if (Data.Types) {
        // The boxes' labels carry the types, so emptying the list first loses nothing.
        Data.Types->Clear();
        for (wxCheckBox* box : Boxes) {
            if (box->GetValue())
                Data.Types->Add(box->GetLabel().Upper());
        }
    }
    EndDialog(wxID_OK);
}

void FileTypes::OnCancel(wxCommandEvent&)
{
    EndDialog(wxID_CANCEL);
}
