// The acquisition dialog, which copies, numbers and records a source's pictures into an event
// folder.
#pragma once

#include "acquire/PictureTransfer.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <vector>

class ExifReader;
class FolderDateDTX;
class FolderSelectorDTX;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxListBox;
class wxSQLite3Database;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// What goes into and comes out of the acquisition dialog; the caller keeps one between uses.
class AcquirePicturesDTX {
public:
    wxString FolderIndexText;   // out: FolderIndex in decimal
    int CallerNumber = 0;       // carried for the caller
    int PictureFolderCount = 0; // picture folders found under "DCIM", or 1
    wxString EventYear;         // out: first four characters of the event folder's name
    bool AutoRotate = false;    // in/out: follows "Auto rotate pictures"
    wxString SourceName;        // "Camera", or the source folder's own name
    wxString FolderDateText;    // proposed date "YYYY MM DD", "No date" or empty
    wxString DestinationFolder; // out: event folder path ending with a separator
    int SourceKind = 0;         // 0, 1 or 2, as the caller tells its sources apart
    wxString FolderName;        // out: date, a blank and the caption
    bool NoDate = false;        // the caller had no date: open the folder selector at once
    wxString OriginalFolderName;
    wxString FilePattern;
    int FolderIndex = 0; // out
    wxString MasterFolder;
    wxColour Colour;
    bool KeepOriginals = false; // in/out: follows "Save original pictures before rotation"
    wxString MainType;          // files of this type go into the event folder itself
    wxSQLite3Database* Database = nullptr;
    wxArrayString* KnownTypes = nullptr; // the dialog appends the types it meets
    wxString SourceFolder;
    wxFont Font;
    bool GenerateDate = false;
    wxArrayString* KnownYears = nullptr; // handed to the folder selector

    void CopyFrom(const AcquirePicturesDTX& other) { *this = other; }
};

// The summary shown after a transfer.
wxString TransferSummary(const TransferOutcome& outcome, const TypeTable& types,
                         const wxString& mainType, const wxString& destination,
                         int alreadyStored, bool anyFileTaken,
                         const SourceListingNotes& notes = SourceListingNotes());

// "Copy pictures from source to computer": lists the source, settles the destination (a new
// dated event folder or an existing one) and runs the transfer.
class AcquirePictures : public wxDialog, private TransferObserver {
public:
    static constexpr int DialogId = 10000;
    static constexpr int SourceFieldId = 10001;
    static constexpr int CopiedLabelId = 10002;
    static constexpr int CopiedListId = 10003;
    static constexpr int ExistingFolderId = 10004;
    static constexpr int CaptionLabelId = 10005;
    static constexpr int DateFieldId = 10006;
    static constexpr int CaptionFieldId = 10007;
    static constexpr int ChangeDateId = 10008;
    static constexpr int AutoRotateId = 10009;
    static constexpr int RotationPictureId = 10010;
    static constexpr int KeepOriginalsId = 10011;
    static constexpr int PreviewFieldId = 10012;
    static constexpr int FilesGaugeId = 10013;
    static constexpr int BytesGaugeId = 10014;
    static constexpr int CountsLineId = 10015;
    static constexpr int ProgressLineId = 10016;
    static constexpr int BlinkTimerId = 10017;
    static constexpr int StartTimerId = 10018;

    AcquirePictures(wxWindow* parent, const wxString& caption,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(800, 500));
    ~AcquirePictures() override;

    bool TransferDataToWindow() override;

    // The questions this dialog asks through other dialogs; a test replaces them. Each returns
    // the dialog's end code and leaves its answer in the data object.
    virtual int AskFolderDate(FolderDateDTX& data);
    virtual int AskExistingFolder(FolderSelectorDTX& data);

    // The start timer's work: the date, asked for when the caller had none.
    void StartDateQuestions();
    void ChooseExistingFolder();
    // "Copy pictures": checks the name, makes the folder and runs the transfer; "Interrupt"
    // while it runs.
    void StartTransfer();

    wxTextCtrl* DateField() const { return dateField; }
    wxTextCtrl* CaptionField() const { return captionField; }
    wxTextCtrl* PreviewField() const { return previewField; }
    wxStaticText* CountsLine() const { return countsLine; }
    wxStaticText* CaptionLabel() const { return captionLabel; }
    wxButton* OkButton() const { return okButton; }
    wxButton* CancelButton() const { return cancelButton; }
    wxListBox* CopiedList() const { return copiedList; }
    wxCheckBox* AutoRotateBox() const { return autoRotateBox; }
    wxCheckBox* KeepOriginalsBox() const { return keepOriginalsBox; }
    const std::vector<wxString>& SourceFiles() const { return sourceFiles; }
    const std::vector<wxString>& NewFiles() const { return newFiles; }
    const TypeTable& Types() const { return types; }
    bool IsRunning() const { return running; }
    bool InExistingFolderMode() const { return !existingFolder.empty(); }
    const TransferOutcome& Outcome() const { return outcome; }

    AcquirePicturesDTX Data;

private:
    // Makes the caption field usable and gives it the keyboard.
    void OfferCaption();
    void CreateControls();
    void SizeControls();
    void ShowCounts();
    void UpdatePreview();
    bool CaptionReady() const;
    void SetHint(bool shown);
    void LeaveExistingFolderMode();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnChooseExistingFolder(wxCommandEvent& event);
    void OnDateText(wxCommandEvent& event);
    void OnCaptionText(wxCommandEvent& event);
    void OnChangeDate(wxCommandEvent& event);
    void OnAutoRotate(wxCommandEvent& event);
    void OnKeepOriginals(wxCommandEvent& event);
    void OnTransfer(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnBlinkTimer(wxTimerEvent& event);
    void OnStartTimer(wxTimerEvent& event);

    // What the transfer shows while it runs.
    void FileStarted(int number, int total, const wxString& newName) override;
    void BytesCopied(int64_t done, int64_t total) override;
    void Rotating(bool shown) override;
    void FileCopied(const wxString& newName) override;
    bool Interrupted() override;

    wxTextCtrl* sourceField = nullptr;
    wxListBox* copiedList = nullptr;
    wxButton* existingFolderButton = nullptr;
    wxStaticText* captionLabel = nullptr;
    wxTextCtrl* dateField = nullptr;
    wxTextCtrl* captionField = nullptr;
    wxButton* changeDateButton = nullptr;
    wxCheckBox* autoRotateBox = nullptr;
    wxStaticBitmap* rotationPicture = nullptr;
    wxCheckBox* keepOriginalsBox = nullptr;
    wxTextCtrl* previewField = nullptr;
    wxGauge* filesGauge = nullptr;
    wxGauge* bytesGauge = nullptr;
    wxStaticText* countsLine = nullptr;
    wxStaticText* progressLine = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    wxTimer blinkTimer;
    wxTimer startTimer;

    std::vector<wxString> sourceFiles;
    SourceListingNotes sourceNotes;
    TypeTable types;
    std::vector<wxString> newFiles;
    wxString existingFolder; // the chosen existing event folder, ending with a separator
    wxString existingYear;
    int filesInSource = 0;
    int filesToTransfer = 0;
    int alreadyStoredCount = 0;
    bool running = false;
    bool interrupted = false;
    bool hintShown = false;
    wxString destinationPreview;
    ExifReader* reader = nullptr;
    TransferOutcome outcome;
    int64_t bytesScale = 1;

    wxDECLARE_EVENT_TABLE();
};
