// What the panel's set-up decides without a window: language, catalogues, help book and the
// texts it composes.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxTranslations;

// The two-letter code of a locale's canonical name ("fr" for "fr_FR"); "en" for a name the
// system gave no language to ("", "C", "POSIX").
wxString LanguageCodeOf(const wxString& canonicalName);

// The program's catalogues for a locale: none for English, else the one named after the
// locale and the new-version texts, which have one catalogue for every other language.
std::vector<wxString> ProgramCatalogueNames(const wxString& canonicalName);

// Adds those catalogues, found in the language's folder of the program folder (fr/ for fr_FR);
// a missing one leaves the English texts.
void AddProgramCatalogues(wxTranslations& translations, const wxString& programFolder,
                          const wxString& canonicalName);

// The tool tip of the "New pictures" button: its second line names the data folder's
// DCIM/MyPhotos sub-folder, in single quotes.
wxString NewPicturesToolTip(const wxString& dataFolder);

// The help book "Vardelo5.htb" of the language folder, else the one of the program folder;
// empty when neither exists (showing help then does nothing).
wxString HelpBookFor(const wxString& languageFolder, const wxString& programFolder);

// The help window's size: 1000 by 760 pixels, less where the work area is smaller.
wxSize HelpFrameSize(const wxRect& workArea);
wxSize HelpFrameSize();
