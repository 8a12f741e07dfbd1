// The user's settings, kept in the settings file from one run to the next. The main panel
// inherits them, so every part of the program names them as panel members.
#pragma once

#include "base/FileType.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>

struct AppData {
    // The program's version text; the settings record its first six characters.
    static constexpr const char* VersionText = "5.0101 2026/02/23 19h15";

    wxString ProgramVersion = wxString(VersionText).Left(6);
    // Folder paths end with a separator.
    wxString BaseMasterFolder;
    wxString RemoteMasterFolder;
    wxString CurrentFolder;
    // Upper-case extension without the point; other types go into type sub-folders.
    wxString DefaultFileType = MainPictureType;
    wxString EmailClientCommand;
    bool GenerateDate = true;
    bool AutoRotatePictures = true;
    // Never true while AutoRotatePictures is false.
    bool KeepOriginalPictures = false;
    // Captions are edited as prefix (true) or postfix (false).
    bool PrefixMode = true;
    bool ShowDate = true;
    bool ShowFolder = true;
    // Milliseconds per picture in the automatic slide show, 1000 to 7000.
    int32_t SlideInterval = 3000;
    wxString JpgEditor;
    wxString RawEditor;
    // The three-letter extension of the camera's RAW files.
    wxString RawType;
    bool SuperposeCaption = false;
    wxColour SuperposedCaptionColor = wxColour(255, 0, 0);
    // Points; the start-up limits it to 14..50.
    int32_t SuperposedCaptionFontSize = 15;
    bool SuperposedPictureDate = false;
    int32_t ScrollSpeed = 10;
    // Points, for the main panel's controls.
    int32_t FontSize = 11;
    bool GlobalNameCorrectionEnabled = false;
};
