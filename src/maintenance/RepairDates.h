// Finds pictures whose date disagrees with their folder's year and corrects them.
#pragma once

#include "platform/FittedDialog.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>

class ExifReader;
class wxButton;
class wxGauge;
class wxSQLite3Database;
class wxStaticBitmap;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class RepairDatesDTX {
public:
    wxSQLite3Database* Database = nullptr;
    wxString Folder; // whose JPEG files are examined
    bool KeepOriginals = false; // before a date is added, the untouched picture goes to "Original"

    void CopyFrom(const RepairDatesDTX& other) { *this = other; }
};

// Every "*.JPG" below the folder, the extension in any letter case, sorted by path; hidden
// files, the copies in "Original" and "Email" sub-folders and the temporary copies a rewrite
// leaves (as TemporaryNames tells them) are left out.
wxArrayString ListRepairPictures(const wxString& folder);

// The year of the event folder that holds the picture: the first four characters of its
// folder's name, or of the folder above when those are no number (a file-type sub-folder).
wxString FolderYearOf(const wxString& picturePath);

// What the walk read from the picture it stopped at.
struct DateMismatch {
    size_t Index = 0;
    wxString FolderYear;
    wxString OldDate; // its DateTimeOriginal, empty when it has none
    wxString CameraMake;
};

// Walks the pictures from `from` on and stops at the first whose EXIF year differs from its
// folder's year (a picture without a date always differs). Pictures in folders whose year comes
// before `startYear` in text order are passed over unread. `progress` is told every index
// examined. False when no picture is left.
bool FindDateMismatch(const wxArrayString& pictures, size_t from, const wxString& startYear,
                      ExifReader& reader, DateMismatch& found,
                      const std::function<void(size_t)>& progress = {});

// How often the gauge moves for a list whose last index is `lastIndex`.
int64_t RepairGaugeStep(int64_t lastIndex);

// Walks every JPEG below the folder, stops at each picture whose EXIF year differs from its
// event folder's year, and lets the user skip it or write a corrected date into it.
class RepairDates : public FittedDialog {
public:
    static constexpr int DialogId = 10264;
    static constexpr int CheckedId = 10265;
    static constexpr int StartYearId = 10266;
    static constexpr int CopyFolderDateId = 10267;
    static constexpr int YearId = 10268;
    static constexpr int MonthId = 10269;
    static constexpr int DayId = 10270;
    static constexpr int GaugeId = 10271;
    static constexpr int StartId = 10272;
    static constexpr int ModifyId = 10273;
    static constexpr int SkipId = 10274;
    static constexpr int CancelId = 10275;

    RepairDates(wxWindow* parent, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300));
    ~RepairDates() override;

    bool TransferDataToWindow() override;

    RepairDatesDTX Data;

private:
    void CreateControls() override;
    void OnStartYearText(wxCommandEvent& event);
    void OnCopyFolderDate(wxCommandEvent& event);
    void OnYearText(wxCommandEvent& event);
    void OnMonthText(wxCommandEvent& event);
    void OnDayText(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnSkip(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // Walks on from `from`; shows the picture it stops at, or ends the dialog after the last.
    size_t NextMismatch(size_t from);
    void ShowPreview(const wxString& path);
    void HidePicture();
    void Finish(int code);
    // Writes the fields' date into the picture shown; false after telling the user.
    bool WriteDate();

    wxArrayString Pictures;
    size_t LastIndex = 0;
    size_t CurrentIndex = 0;
    int64_t GaugeStep = 1;
    wxString StartYear;
    DateMismatch Current;
    ExifReader* Reader = nullptr;
    wxImage PreviewImage;
    int PreviewSide = 236;
    wxPoint PreviewCentre;

    wxTextCtrl* CheckedField = nullptr;
    wxTextCtrl* StartYearField = nullptr;
    wxStaticBox* StartYearBox = nullptr;
    wxTextCtrl* YearField = nullptr;
    wxTextCtrl* MonthField = nullptr;
    wxTextCtrl* DayField = nullptr;
    wxGauge* Gauge = nullptr;
    wxButton* StartButton = nullptr;
    wxButton* ModifyButton = nullptr;
    wxButton* SkipButton = nullptr;
    wxStaticText* FolderText = nullptr;
    wxStaticText* FileText = nullptr;
    wxStaticBitmap* Preview = nullptr;

    wxDECLARE_EVENT_TABLE();
};
