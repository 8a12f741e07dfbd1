// Shows the first file whose name holds a caption word.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/string.h>

class wxSQLite3Database;
class wxStaticBitmap;
class wxStaticText;

class OriginOfWordsDTX : public wxObject {
public:
    wxFont Font;
    wxSQLite3Database* Database = nullptr;
    wxString Word;

    void CopyFrom(const OriginOfWordsDTX& other)
    {
        Font = other.Font;
        Database = other.Database;
        Word = other.Word;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(OriginOfWordsDTX);
};

// Kept without controls: nothing in the program opens it.
class Originofwords : public wxDialog {
public:
    static constexpr int DoneId = 10115;
    static constexpr int PreviewSize = 500;

    Originofwords() = default;
    bool TransferDataToWindow() override;

    // What showing found: the file, its folder and its picture scaled to the preview.
    const wxString& FileName() const { return File; }
    const wxString& FolderPath() const { return Folder; }
    const wxImage& Preview() const { return Picture; }

    OriginOfWordsDTX Data;

private:
    void OnDone(wxCommandEvent& event);

    wxStaticText* FileLabel = nullptr;
    wxStaticText* FolderLabel = nullptr;
    wxStaticBitmap* PictureArea = nullptr;
    wxString File;
    wxString Folder;
    wxImage Picture;

    wxDECLARE_DYNAMIC_CLASS(Originofwords);
    wxDECLARE_EVENT_TABLE();
};
