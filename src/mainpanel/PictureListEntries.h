// The picture list control's entries as the list's state reads them.
#pragma once

#include "mainpanel/PictureListState.h"

class wxListBox;

class PictureListEntries : public PictureListState::EntrySource {
public:
    // `list` is the panel's member, made after this: it is read only when asked.
    explicit PictureListEntries(wxListBox* const& list) : list_(list) {}
    int EntryCount() const override;
    wxString EntryAt(int index) const override;

private:
    wxListBox* const& list_;
};
