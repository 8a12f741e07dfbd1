// The short form of a virtual folder's picture paths, from a master folder and a path (the input
// split at its first line feed): it always ends with the picture's name without extension, and
// a picture that does not lie under the master folder is always shown with "..." in front.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "settings/PicturePathAbbreviation.h"

inline void CheckPathAbbreviationInput(const uint8_t* data, size_t size)
{
    const wxString text = FuzzText(std::string(reinterpret_cast<const char*>(data), size));
    const wxString master = text.BeforeFirst('\n');
    const wxString path = text.AfterFirst('\n');
    for (const wxString& base : {master, wxString("/m/")}) {
        const wxString shown = AbbreviateFolderPath(base, path);
        const wxString leaf = path.AfterLast('/');
        const int dot = leaf.Find('.', true);
        const wxString name = dot > 0 ? leaf.Left(dot) : leaf;
        if (!shown.EndsWith("/" + name))
            FuzzFail("the name is not at the end", base + "|" + path + " -> " + shown);
        if ((base.empty() || !path.StartsWith(base)) && !shown.StartsWith("..."))
            FuzzFail("a picture outside the master folder without \"...\"", base + "|" + path);
    }
}
