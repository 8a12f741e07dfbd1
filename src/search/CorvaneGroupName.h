// A collection-name dialog kept in the class registry; nothing opens it and it builds no
// controls of its own.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class CorvaneGroupNameDTX : public wxObject {
public:
    wxString GroupName;
    wxString GroupFolder;

    void CopyFrom(const CorvaneGroupNameDTX& other)
    {
        GroupName = other.GroupName;
        GroupFolder = other.GroupFolder;
    }

    wxDECLARE_DYNAMIC_CLASS(CorvaneGroupNameDTX);
};

class CorvaneGroupName : public wxDialog {
public:
    static constexpr int NameId = 10115;

    CorvaneGroupName() = default;

    CorvaneGroupNameDTX Data;

private:
    // The name's text changes and the two buttons go on to the toolkit's own handling.
    void LetPass(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(CorvaneGroupName);
    wxDECLARE_EVENT_TABLE();
};
