// The texts behind the caption fields: how a typed prefix and caption become a picture name,
// which caption a rename takes, what a right click on an entry puts into the caption field,
// the insertion of a collection name and the search of the picture list. Pure functions.
#pragma once

#include "base/PictureNames.h"

#include <wx/string.h>

#include <optional>
#include <vector>

// The prefix as it joins a caption: the field's text trimmed at both ends and followed by
// " -- "; empty when the field is empty or shows its hint.
wxString PrefixFromField(const wxString& fieldText, const wxString& hint);

// The picture's number (its first `width` characters), then "  " and `prefix` + `caption`,
// or "--" when both are empty. The old separator and caption are dropped.
wxString CaptionedName(const wxString& oldName, int width, const wxString& prefix,
                       const wxString& caption);

// The caption a click on "Rename" applies, examining the selected entries in list order:
// the first that yields one decides (see the rename button). None when every entry is
// passed over.
std::optional<wxString> ChooseRenameCaption(const std::vector<wxString>& selectedEntries,
                                            const wxString& captionField,
                                            const wxString& currentPrefix, int width);

// The name without its prefix part: everything from after the number and separator up to
// and including the first " -- " removed wherever it occurs. The name itself when it holds
// no " -- ".
wxString WithoutPrefix(const wxString& name, int width);

// The caption of an entry of the shown folder that a right click puts into the caption
// field. `prefix` is the prefix as it joins a caption (empty when none is typed).
wxString CaptionOfEntry(const wxString& entry, const wxString& prefix, int width);

// In a virtual folder: the prefix part of a picture name (from after its number and
// separator up to and including the first " -- " that follows), or empty.
wxString PrefixPartOf(const wxString& name, int width);

// The caption after collection name `word` was inserted into `text` at `cursor`.
wxString InsertCaptionWordText(const wxString& text, long cursor, const wxString& word);

// The first entry at or after `start` that contains `text`, exactly or with both lowered
// character by character; -1 when none (also for a start beyond the list).
int FindListItem(const std::vector<wxString>& entries, const wxString& text, int start);

// The next match of a search that wraps around: from the start when `text` differs from
// `lastText`, else from just after `lastIndex`, going on from the top after the end.
int NextSearchMatch(const std::vector<wxString>& entries, const wxString& text,
                    const wxString& lastText, int lastIndex);
