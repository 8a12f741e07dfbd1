/*
 * Turns a file-like name into a bitmap or icon built from XPM data that the includes compile into
 * the program. Two constant tables pair each name with its pixel data: one for the main panel, one
 * for the other windows. The bitmap look-ups share one linear search and differ only in the tables
 * they go through, while the icon look-up compares its single name directly. An unknown name gives
 * wxWidgets' null object, so callers can test the result with IsOk. A new image needs its include
 * and a table entry, and the table chosen decides which look-ups find it.
 */
#include "EmbeddedBitmaps.h"

#include "ToStart1.xpm"
#include "ToStart1Disabled.xpm"
#include "ToStart10.xpm"
#include "ToStart10Disabled.xpm"
#include "ToTarget.xpm"
#include "ToTargetDisabled.xpm"
#include "ToEnd10.xpm"
#include "ToEnd10Disabled.xpm"
#include "ToEnd1.xpm"
#include "ToEnd1Disabled.xpm"
#include "Del.xpm"
#include "DelDisabled.xpm"
#include "SearchGo1.xpm"
#include "SearchGo1Disabled.xpm"
#include "Rotate90.xpm"
#include "Rotate90Disabled.xpm"
#include "Rotate180.xpm"
#include "Rotate180Disabled.xpm"
#include "Rotate270.xpm"
#include "Rotate270Disabled.xpm"
#include "Restore.xpm"
#include "RestoreDisabled.xpm"
#include "ShowDate.xpm"
#include "HideDate.xpm"
#include "ShowDateDisabled.xpm"
#include "InsertDate.xpm"
#include "InsertDateDisabled.xpm"
#include "Retouch.xpm"
#include "RetouchDiabled.xpm"
#include "MailReduction.xpm"
#include "MailReductionDisabled.xpm"
#include "Mail.xpm"
#include "MailDisabled.xpm"
#include "Splash5.xpm"
#include "vardelo.xpm"
#include "Back.xpm"
#include "BackDisabled.xpm"
#include "Resume.xpm"
#include "ResumeDisabled.xpm"
#include "Matrix.xpm"
#include "FullScreen.xpm"
#include "MinusMini.xpm"
#include "MinusMiniDisabled.xpm"
#include "PlusMini.xpm"
#include "PlusMiniDisabled.xpm"
#include "TreeRootIcon.xpm"
#include "TreeFolderIcon.xpm"
#include "ecb32.xpm"
#include "Etoile.xpm"
#include "EtoileNordSeul.xpm"
#include "EtoileEstSeul.xpm"
#include "EtoileOuestSeul.xpm"
#include "EtoileSudSeul.xpm"
#include "EtoileNord_SudDisabled.xpm"
#include "EtoileEst_OuestDisabled.xpm"
#include "EtoileNord_EstDisabled.xpm"
#include "EtoileNord_OuestDisabled.xpm"
#include "EtoileSud_EstDisabled.xpm"
#include "EtoileSud_OuestDisabled.xpm"
#include "EtoileNordDisabled.xpm"
#include "EtoileEstDisabled.xpm"
#include "EtoileSudDisabled.xpm"
#include "EtoileOuestDisabled.xpm"

#include <algorithm>
#include <iterator>

namespace {

// Both pointers refer to constant data that lasts as long as the program, so an entry owns nothing
// and can be copied freely. An XPM is an array of strings, hence the pointer to pointers.
struct EmbeddedImage {
    const char* name;
    const char* const* data;
};

// Looked up in this order; the first whole, case-sensitive match wins.
const EmbeddedImage kPanelImages[] = {
    {"ToStart1.xpm", ToStart1_xpm},
    {"ToStart1Disabled.xpm", ToStart1Disabled_xpm},
    {"ToStart10.xpm", ToStart10_xpm},
    {"ToStart10Disabled.xpm", ToStart10Disabled_xpm},
    {"ToTarget.xpm", ToTarget_xpm},
    {"ToTargetDisabled.xpm", ToTargetDisabled_xpm},
    {"ToEnd10.xpm", ToEnd10_xpm},
    {"ToEnd10Disabled.xpm", ToEnd10Disabled_xpm},
    {"ToEnd1.xpm", ToEnd1_xpm},
    {"ToEnd1Disabled.xpm", ToEnd1Disabled_xpm},
    {"Del.xpm", Del_xpm},
    {"DelDisabled.xpm", DelDisabled_xpm},
    {"SearchGo1.xpm", SearchGo1_xpm},
    {"SearchGo1Disabled.xpm", SearchGo1Disabled_xpm},
    {"Rotate90.xpm", Rotate90_xpm},
    {"Rotate90Disabled.xpm", Rotate90Disabled_xpm},
    {"Rotate180.xpm", Rotate180_xpm},
    {"Rotate180Disabled.xpm", Rotate180Disabled_xpm},
    {"Rotate270.xpm", Rotate270_xpm},
    {"Rotate270Disabled.xpm", Rotate270Disabled_xpm},
    {"Restore.xpm", Restore_xpm},
    {"RestoreDisabled.xpm", RestoreDisabled_xpm},
    {"ShowDate.xpm", ShowDate_xpm},
    {"HideDate.xpm", HideDate_xpm},
    {"ShowDateDisabled.xpm", ShowDateDisabled_xpm},
    {"InsertDate.xpm", InsertDate_xpm},
    {"InsertDateDisabled.xpm", InsertDateDisabled_xpm},
    {"Retouch.xpm", Retouch_xpm},
    {"RetouchDiabled.xpm", RetouchDiabled_xpm},
    {"MailReduction.xpm", MailReduction_xpm},
    {"MailReductionDisabled.xpm", MailReductionDisabled_xpm},
    {"Mail.xpm", Mail_xpm},
    {"MailDisabled.xpm", MailDisabled_xpm},
    {"Splash5.xpm", Splash5_xpm},
};

// The images of the dialogs and viewers, each of which looks up its own few names.
const EmbeddedImage kOtherImages[] = {
    {"Back.xpm", Back_xpm},
    {"BackDisabled.xpm", BackDisabled_xpm},
    {"Resume.xpm", Resume_xpm},
    {"ResumeDisabled.xpm", ResumeDisabled_xpm},
    {"Matrix.xpm", Matrix_xpm},
    {"FullScreen.xpm", FullScreen_xpm},
    {"MinusMini.xpm", MinusMini_xpm},
    {"MinusMiniDisabled.xpm", MinusMiniDisabled_xpm},
    {"PlusMini.xpm", PlusMini_xpm},
    {"PlusMiniDisabled.xpm", PlusMiniDisabled_xpm},
    {"TreeRootIcon.xpm", TreeRootIcon_xpm},
    {"TreeFolderIcon.xpm", TreeFolderIcon_xpm},
    {"ecb32.xpm", ecb32_xpm},
    {"Etoile.xpm", Etoile_xpm},
    {"EtoileNordSeul.xpm", EtoileNordSeul_xpm},
    {"EtoileEstSeul.xpm", EtoileEstSeul_xpm},
    {"EtoileOuestSeul.xpm", EtoileOuestSeul_xpm},
    {"EtoileSudSeul.xpm", EtoileSudSeul_xpm},
    {"EtoileNord_SudDisabled.xpm", EtoileNord_SudDisabled_xpm},
    {"EtoileEst_OuestDisabled.xpm", EtoileEst_OuestDisabled_xpm},
    {"EtoileNord_EstDisabled.xpm", EtoileNord_EstDisabled_xpm},
    {"EtoileNord_OuestDisabled.xpm", EtoileNord_OuestDisabled_xpm},
    {"EtoileSud_EstDisabled.xpm", EtoileSud_EstDisabled_xpm},
    {"EtoileSud_OuestDisabled.xpm", EtoileSud_OuestDisabled_xpm},
    {"EtoileNordDisabled.xpm", EtoileNordDisabled_xpm},
    {"EtoileEstDisabled.xpm", EtoileEstDisabled_xpm},
    {"EtoileSudDisabled.xpm", EtoileSudDisabled_xpm},
    {"EtoileOuestDisabled.xpm", EtoileOuestDisabled_xpm},
    {"vardelo.xpm", vardelo_xpm},
};

// Searches the half-open range from first up to last. The result points into the table itself, so
// the caller must not free it; a null pointer means that no entry has the name.
const EmbeddedImage* FindIn(const EmbeddedImage* first, const EmbeddedImage* last,
                            const wxString& name)
{
    // The wxString is compared with the plain C string as a whole, so "del.xpm" does not find
    // "Del.xpm", and neither does "Del".
    const auto found =
        std::find_if(first, last, [&](const EmbeddedImage& image) { return name == image.name; });
    return found == last ? nullptr : found;
}

} // namespace

// Goes through the panel table only: "Back.xpm" gives the null bitmap here, although
// FindCompiledImage knows it.
wxBitmap FindEmbeddedBitmap(const wxString& name)
{
    const EmbeddedImage* found = FindIn(std::begin(kPanelImages), std::end(kPanelImages), name);
    // The bitmap is built from the XPM text at each call and nothing is kept, so code that draws
    // often does better to hold on to the result. wxWidgets must have its GUI running before a
    // bitmap can be made.
    return found ? wxBitmap(found->data) : wxNullBitmap;
}

// The panel table comes first, so a name entered in both tables would give the panel's image, the
// same one that FindEmbeddedBitmap returns.
wxBitmap FindCompiledImage(const wxString& name)
{
    const EmbeddedImage* found = FindIn(std::begin(kPanelImages), std::end(kPanelImages), name);
    if (!found)
        found = FindIn(std::begin(kOtherImages), std::end(kOtherImages), name);
    return found ? wxBitmap(found->data) : wxNullBitmap;
}

// Lists the panel table only, so each name given here can be passed to FindEmbeddedBitmap. Names
// from the second table, such as "Matrix.xpm", are missing on purpose of that pairing.
const std::vector<wxString>& EmbeddedBitmapNames()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. The language makes this first initialisation happen once
    // even when several threads arrive together.
    static const std::vector<wxString> names = [] {
        std::vector<wxString> all;
        // Read from the table rather than written out again, so a new panel entry appears in the
        // list by itself and in the same place.
        for (const auto& image : kPanelImages)
            all.emplace_back(image.name);
        return all;
    }();
    return names;
}

// The same XPM data also serves FindCompiledImage, which gives it as a bitmap. Other names give
// the null icon, even those that have a bitmap in the tables.
wxIcon FindEmbeddedIcon(const wxString& name)
{
    return name == "vardelo.xpm" ? wxIcon(vardelo_xpm) : wxNullIcon;
}
