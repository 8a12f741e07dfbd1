#include "platform/FontMap.h"

#include <wx/fontenum.h>

#include <map>
#include <mutex>

namespace {
bool FaceInstalled(const wxString& face)
{
    static std::mutex guard;
    static std::map<wxString, bool> known;
    std::lock_guard<std::mutex> lock(guard);
    auto it = known.find(face);
    if (it != known.end())
        return it->second;
    const bool installed = wxFontEnumerator::IsValidFacename(face);
    known[face] = installed;
    return installed;
}
} // namespace

wxString MapFontFace(const wxString& face)
{
    if (!face.empty() && FaceInstalled(face))
        return face;
    if (FaceInstalled("DejaVu Sans"))
        return "DejaVu Sans";
    return wxString();
}

wxFont MakeMappedFont(int pointSize, wxFontFamily family, wxFontStyle style, wxFontWeight weight,
                      bool underline, const wxString& face)
{
    const wxString mapped = MapFontFace(face);
    return wxFont(pointSize, mapped.empty() ? wxFONTFAMILY_SWISS : family, style, weight,
                  underline, mapped);
}

wxFont MainPanelFont()
{
    return MakeMappedFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          "Lucida Grande");
}
