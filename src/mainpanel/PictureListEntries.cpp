/*
 * Answers from the panel's list control, with a count of 0 while there is none.
 */
#include "mainpanel/PictureListEntries.h"

#include <wx/listbox.h>

int PictureListEntries::EntryCount() const
{
    return list_ ? static_cast<int>(list_->GetCount()) : 0;
}

wxString PictureListEntries::EntryAt(int index) const
{
    return list_->GetString(static_cast<unsigned>(index));
}
