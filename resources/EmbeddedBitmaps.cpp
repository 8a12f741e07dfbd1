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

#include <algorithm>
#include <iterator>

namespace {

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

} // namespace

wxBitmap FindEmbeddedBitmap(const wxString& name)
{
    const auto found = std::find_if(std::begin(kPanelImages), std::end(kPanelImages),
                                    [&](const EmbeddedImage& image) { return name == image.name; });
    return found == std::end(kPanelImages) ? wxNullBitmap : wxBitmap(found->data);
}

const std::vector<wxString>& EmbeddedBitmapNames()
{
    static const std::vector<wxString> names = [] {
        std::vector<wxString> all;
        for (const auto& image : kPanelImages)
            all.emplace_back(image.name);
        return all;
    }();
    return names;
}

wxIcon FindEmbeddedIcon(const wxString& name)
{
    return name == "vardelo.xpm" ? wxIcon(vardelo_xpm) : wxNullIcon;
}
