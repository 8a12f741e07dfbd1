// The settings dialog, which edits the values of the settings file.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class SettingsDTX {
public:
    bool AutoRotatePictures = false;
    bool SuperposedPictureDate = false;
    wxString BaseMasterFolder; // out: ends with a separator unless empty
    int CaptionFontSizeMax = 0;
    int CaptionFontSizeMin = 0;
    wxFont GlobalFont;
    bool PrefixMode = true;
    wxString RawEditorName;
    wxString RawEditor;
    wxString RawType;
    int ScrollSpeed = 0;
    bool ShowDate = false;
    wxString RemoteMasterFolder; // out: ends with a separator unless empty
    bool ShowFolder = false;
    bool SuperposeCaption = false;
    wxString JpgEditor;
    wxColour SuperposedCaptionColor;
    bool GenerateDate = false; // carried through; no control shows it
    wxFont CaptionFont;        // for the caption sample only
    int SuperposedCaptionFontSize = 0;
    bool GlobalNameCorrection = false;
    wxString EmailClientName;
    wxString EmailClient; // the e-mail program's command line
    wxArrayString CollectionFileTypes;
    int SlideIntervalSeconds = 0;
    wxString JpgEditorName;
    int FontSize = 0;
    bool KeepOriginalPictures = false;

    void CopyFrom(const SettingsDTX& other) { *this = other; }
};
