/*
 * Runs the dialog that copies pictures from a source folder into an event folder, either a new one
 * named by date and caption or an existing one. Opening it lists the source and starts two timers:
 * one blinks the hint on OK, the other asks for the date once the dialog is up. The text handlers
 * then keep the OK button and the destination preview in step with the fields. OK begins the
 * database transaction, makes the folders and hands the files to TransferPictures, which reports
 * back through this dialog. The flags `running` and `interrupted` let the same button stop a
 * transfer, and TransferSummary words the result.
 */
#include "acquire/AcquirePictures.h"

#include "acquire/FolderDate.h"
#include "acquire/FolderSelector.h"
#include "base/DatabaseAccess.h"
#include "base/DiskFull.h"
#include "base/ExifReader.h"
#include "base/FileType.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "platform/DirectoryListing.h"
#include "platform/DisplayMetrics.h"
#include "platform/FontMap.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/WindowFonts.h"
#include "resources/EmbeddedBitmaps.h"
#include "platform/FittedTextField.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cerrno>

namespace {

// Gives OK its label; OK and Cancel keep one size: the widest either label has needed so far,
// so that a shorter label ("Interrupt", the blinking hint) leaves them as they were.
void LabelOk(wxButton* ok, wxButton* cancel, const wxString& label)
{
    // The widest width so far is remembered in Cancel's minimum size, so no extra field is needed:
    // with 180 stored there and a new label needing 90, both buttons stay at 180.
    ok->SetLabel(label);
    const int height = cancel->GetMinSize().GetHeight();
    // OK's own minimum width is lifted and its cached best size dropped, so that the measurement
    // below reflects the new label. The height is taken from Cancel, which must therefore have its
    // height set before the first call that matters.
    ok->SetMinSize(wxSize(-1, height));
    ok->InvalidateBestSize();
    const int width = std::max(cancel->GetMinSize().GetWidth(), ok->GetBestSize().GetWidth());
    ok->SetMinSize(wxSize(width, height));
    cancel->SetMinSize(wxSize(width, height));
    ok->GetParent()->Layout();
}

// The year of a date text: its first four characters without trailing blanks, when they
// are four digits.
wxString YearOfDate(const wxString& date)
{
    // "24 05" gives "24 0", which is not numeric, and "202 05" gives "202" after trimming, which
    // is too short; both yield an empty text. The sign tests are needed because a text such as
    // "+202" has four characters too.
    wxString year = date.Left(4);
    year.Trim(true);
    return year.length() == 4 && IsNumericText(year) && year[0] != '+' && year[0] != '-'
               ? year
               : wxString();
}

wxString HintLabel()
{
    return Translate("Copy pictures - to enable, type a caption");
}

wxString RefusedInFolderNames()
{
    return Translate("Character 'x' is not accepted in folder names");
}

// The names, separated by commas.
wxString NameList(const std::vector<wxString>& names)
{
    wxString list;
    for (const wxString& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// "s " becomes " " in a line about one file.
wxString Singular(wxString line, long count)
{
    // Replaces each "s " in the line, so it must run before names are put in: a folder called
    // "Friends visit" would otherwise lose its "s".
    if (count == 1)
        line.Replace("s ", " ");
    return line;
}

} // namespace

// Works from the gravest outcome down: given up, not flushed and failed each return early with
// their own text, and only then is a list of what was copied built up. All the returns end with
// the sentence that the source was not erased. The caller passes `anyFileTaken` as true for failed
// copies as well, so that they are listed and not hidden behind "No new pictures to add."
wxString TransferSummary(const TransferOutcome& outcome, const TypeTable& types,
                         const wxString& mainType, const wxString& destination,
                         int alreadyStored, bool anyFileTaken,
                         const SourceListingNotes& notes)
{
    const wxString notErased = Translate("Pictures in source were not erased.");
    if (outcome.givenUp)
        return Translate("Another program holds the database: no picture was transferred, and "
                         "the master folder and its database are as they were.") +
               "\n\n" + notErased;
    if (outcome.flushFailed)
        return Translate("The copies could not be written to the disk: no picture recorded") +
               "\n\n" + notErased;
    if (outcome.failed) {
        // The order of the tests decides who is blamed: a failed commit comes first, then a full
        // disk, then a stop before the first picture, and only what remains is put down to the
        // picture named in `failedAt`.
        wxString failed;
        if (outcome.commitFailed) {
            // The rows are committed together: the failure is no single picture's.
            failed = MessageTokens()
                         .X(outcome.filesTakenBack)
                         .Plural(outcome.filesTakenBack)
                         .Apply(Translate("The x? files? copied could not be recorded in the "
                                          "database. No picture recorded"));
        } else if (!outcome.diskFullAt.empty()) {
            // The cause is the disk, not the picture that met it.
            failed = DiskFullText(ENOSPC, outcome.diskFullAt) + "\n\n" +
                     Translate("The transfer failed: no picture recorded");
        } else if (outcome.failedAt.empty()) {
            // Stopped before its first picture: none is to blame.
            failed = Translate("The transfer failed: no picture recorded");
        } else {
            failed = Translate("Transfer failed at picture p*icture. No picture recorded");
            failed.Replace("p*icture", outcome.failedAt);
        }
        // A full disk is told once, by its own words.
        if (!outcome.failureReason.empty() && outcome.diskFullAt.empty())
            failed += "\n\n" + MessageTokens().Star(outcome.failureReason).Apply(
                                    Translate("Reason: *"));
        failed += "\n\n" + Translate("The copies were removed again: the master folder and "
                                      "its database are as they were before the transfer.");
        // With a failed commit the first branch above was taken, so the full disk has not been
        // told yet; in the other case it already opens the text.
        if (outcome.commitFailed && !outcome.diskFullAt.empty())
            failed += "\n\n" + DiskFullText(ENOSPC, outcome.diskFullAt);
        return failed + "\n\n" + notErased;
    }
    wxString text;
    if (!anyFileTaken) {
        text = Translate("No new pictures to add.");
    } else {
        if (outcome.interrupted) {
            text = Translate("Transfer interrupted\n\n");
        } else {
            // Files in sub-folders get lines of their own below: with 12 copied, 3 of them into
            // sub-folders, this line says 9.
            const long main = outcome.filesCopied - outcome.filesCopiedToSubFolders;
            wxString line = Translate("*N 'F*ileType' files copied to folder "
                                      "'F*inalDestinationFolder'");
            line.Replace("*N", wxString::Format("%ld", main));
            // The singular is made while the line still holds its placeholders, so that the type
            // and the folder path inserted next are left untouched.
            line = Singular(line, main);
            line.Replace("F*ileType", mainType);
            line.Replace("F*inalDestinationFolder", destination);
            text = line;
        }
        if (outcome.filesCopiedToSubFolders > 0) {
            text += "\n";
            // Bounded by both sizes, since the two lists are indexed together and `copiedPerType`
            // may be the shorter one.
            for (size_t i = 0; i < types.Size() && i < outcome.copiedPerType.size(); ++i) {
                const long count = outcome.copiedPerType[i];
                // The main type's files belong to the folder itself, not to a sub-folder, and a
                // type without copies needs no line.
                if (types.types[i] == mainType || count <= 0)
                    continue;
                wxString line = Translate("\n*N files copied to sub-folder '*'");
                // "*N" has to be replaced before the bare "*": the other way round, the type name
                // would also land in the place of the count.
                line.Replace("*N", wxString::Format("%ld", count));
                line = Singular(line, count);
                line.Replace("*", types.types[i]);
                text += line;
            }
        }
        if (!outcome.diskFullAt.empty())
            text += "\n\n" + DiskFullText(ENOSPC, outcome.diskFullAt);
        if (!outcome.failedCopies.empty())
            text += "\n\n" + MessageTokens()
                                 .Star(NameList(outcome.failedCopies))
                                 .Apply(Translate("Files not copied: *"));
        if (!outcome.keptUnturned.empty())
            text += "\n\n" + MessageTokens().Star(NameList(outcome.keptUnturned)).Apply(Translate(
                                 "Copied without turning, since their original could not be "
                                 "kept: *"));
        if (!outcome.readAsLatin1.empty())
            text += "\n\n" + MessageTokens().Star(NameList(outcome.readAsLatin1)).Apply(Translate(
                                 "Names that were not UTF-8, copied under their Latin-1 "
                                 "reading: *"));
        for (const wxString& told : outcome.told)
            text += "\n\n" + told;
    }
    // Links and files already stored are told whether or not anything was copied, as they explain
    // why a source that is not empty may give no new pictures.
    if (!notes.links.empty())
        text += "\n\n" + MessageTokens()
                             .Star(NameList(notes.links))
                             .Apply(Translate("Symbolic links, not followed and not copied: *"));
    if (alreadyStored > 0) {
        wxString line = alreadyStored == 1 ? wxString("\n\nN* file already stored in folder")
                                           : wxString("\n\nN* files already stored in folder");
        line.Replace("N*", wxString::Format("%d", alreadyStored));
        text += line;
    }
    return text + "\n\n" + notErased;
}

// The handlers for wxID_OK and wxID_CANCEL do not skip their events, so the toolkit's own
// handling, which would end the dialog at once, does not run. That leaves StartTransfer and
// OnCancel to decide when it may close.
wxBEGIN_EVENT_TABLE(AcquirePictures, wxDialog)
    EVT_INIT_DIALOG(AcquirePictures::OnInitDialog)
    EVT_BUTTON(AcquirePictures::ExistingFolderId, AcquirePictures::OnChooseExistingFolder)
    EVT_TEXT(AcquirePictures::DateFieldId, AcquirePictures::OnDateText)
    EVT_TEXT(AcquirePictures::CaptionFieldId, AcquirePictures::OnCaptionText)
    EVT_BUTTON(AcquirePictures::ChangeDateId, AcquirePictures::OnChangeDate)
    EVT_CHECKBOX(AcquirePictures::AutoRotateId, AcquirePictures::OnAutoRotate)
    EVT_CHECKBOX(AcquirePictures::KeepOriginalsId, AcquirePictures::OnKeepOriginals)
    EVT_BUTTON(wxID_OK, AcquirePictures::OnTransfer)
    EVT_BUTTON(wxID_CANCEL, AcquirePictures::OnCancel)
    EVT_CLOSE(AcquirePictures::OnClose)
    EVT_TIMER(AcquirePictures::BlinkTimerId, AcquirePictures::OnBlinkTimer)
    EVT_TIMER(AcquirePictures::StartTimerId, AcquirePictures::OnStartTimer)
wxEND_EVENT_TABLE()

AcquirePictures::AcquirePictures(wxWindow* parent, const wxString& caption, const wxPoint&,
                                 const wxSize& size)
    : blinkTimer(this, BlinkTimerId), startTimer(this, StartTimerId)
{
    // Set before Create, and keeps the command events of this dialog's controls from travelling on
    // to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, DialogId, caption, wxDefaultPosition, size, wxCAPTION | wxCLOSE_BOX,
                     "dialog");
    CreateControls();
    SetIcon(FindEmbeddedIcon("vardelo.xpm"));
    // The position handed to the constructor is unnamed and unused: the dialog is centred here and
    // again in SizeControls, once its final size is known.
    Centre(wxBOTH);
}

AcquirePictures::~AcquirePictures()
{
    // The timers send their events to this object, so they are stopped before its parts go away.
    blinkTimer.Stop();
    startTimer.Stop();
    DeleteExifReader(reader);
}

// Lays out one outer grid: the source row on top, the destination box in rows 1 to 5, the transfer
// box in row 6 and the buttons in row 7, with the list of copied files along the right side. Sizes
// given here are provisional, because SizeControls sets the final ones when the font and the
// screen are known.
void AcquirePictures::CreateControls()
{
    SetFont(MakeMappedFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Tahoma"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* grid = new wxGridBagSizer(10, 20);
    main->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* sourceRow = new wxBoxSizer(wxHORIZONTAL);
    sourceRow->Add(new wxStaticText(this, wxID_STATIC, Translate("Source:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sourceField = new wxTextCtrl(this, SourceFieldId, wxString(), wxDefaultPosition,
                                 wxSize(300, -1), wxTE_READONLY);
    sourceRow->Add(sourceField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(sourceRow, wxGBPosition(0, 0), wxDefaultSpan, wxALL, 5);
    grid->Add(new wxStaticText(this, CopiedLabelId, Translate("Copied")), wxGBPosition(0, 2),
              wxDefaultSpan, wxALL, 5);
    copiedList = new wxListBox(this, CopiedListId, wxDefaultPosition, wxSize(200, 400), 0,
                               nullptr, wxLB_SINGLE);
    grid->Add(copiedList, wxGBPosition(1, 2), wxGBSpan(6, 1), wxEXPAND | wxALL, 5);

    auto* destinationBox = new wxStaticBoxSizer(wxVERTICAL, this, Translate("Destination folder"));
    grid->Add(destinationBox, wxGBPosition(1, 0), wxGBSpan(5, 2), wxEXPAND | wxALL, 5);
    auto* destination = new wxGridBagSizer(10, 20);
    destinationBox->Add(destination, 0, wxALL, 5);
    destination->Add(new wxStaticText(this, wxID_STATIC, Translate("Folder date")),
                     wxGBPosition(0, 1), wxDefaultSpan, wxALL, 5);
    captionLabel = new wxStaticText(this, CaptionLabelId, Translate("New folder caption"));
    destination->Add(captionLabel, wxGBPosition(0, 2), wxDefaultSpan, wxALL, 5);
    existingFolderButton = new wxButton(this, ExistingFolderId,
                                        Translate("Add pictures to an existing folder"));
    destination->Add(existingFolderButton, wxGBPosition(1, 0), wxGBSpan(2, 1), wxALL, 5);
    dateField = new FittedTextField(this, DateFieldId, wxString(), 100, "0000 00 00", wxTE_CENTRE);
    // Nothing here enables this field again: the date is changed through the date dialog or by
    // choosing a folder, so the user cannot type a malformed one.
    dateField->Disable();
    destination->Add(dateField, wxGBPosition(1, 1), wxDefaultSpan, wxALL, 5);
    captionField = new wxTextCtrl(this, CaptionFieldId);
    // Stays disabled until OfferCaption, which runs once there is a date for the caption to
    // follow.
    captionField->Disable();
    destination->Add(captionField, wxGBPosition(1, 2), wxDefaultSpan, wxEXPAND | wxALL, 5);
    changeDateButton = new wxButton(this, ChangeDateId, Translate("Change date"));
    destination->Add(changeDateButton, wxGBPosition(2, 1), wxDefaultSpan, wxALL, 5);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    auto* rotateRow = new wxBoxSizer(wxHORIZONTAL);
    autoRotateBox = new wxCheckBox(this, AutoRotateId, Translate("Auto rotate pictures"));
    rotateRow->Add(autoRotateBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    rotationPicture = new wxStaticBitmap(this, RotationPictureId,
                                         FindCompiledImage("Rotate90.xpm"), wxDefaultPosition,
                                         wxSize(32, 32));
    // Greyed until Rotating enables it while a picture is being turned.
    rotationPicture->Disable();
    // Its place is kept while it is hidden: showing it during a transfer moves nothing.
    rotateRow->Add(rotationPicture, 0, wxALIGN_CENTER_VERTICAL | wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN,
                   5);
    boxes->Add(rotateRow);
    keepOriginalsBox = new wxCheckBox(this, KeepOriginalsId,
                                      Translate("Save original pictures before rotation"));
    boxes->Add(keepOriginalsBox, 0, wxALL, 5);
    destination->Add(boxes, wxGBPosition(2, 2), wxDefaultSpan, wxALL, 5);

    auto* transferBox = new wxStaticBoxSizer(wxVERTICAL, this, Translate("Transfer"));
    grid->Add(transferBox, wxGBPosition(6, 0), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);
    auto* transfer = new wxGridBagSizer(10, 20);
    transferBox->Add(transfer, 0, wxALL, 5);
    previewField = new wxTextCtrl(this, PreviewFieldId, wxString(), wxDefaultPosition,
                                  wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
    previewField->Disable();
    transfer->Add(previewField, wxGBPosition(0, 0), wxDefaultSpan, wxALL, 5);
    auto* gauges = new wxBoxSizer(wxVERTICAL);
    filesGauge = new wxGauge(this, FilesGaugeId, 100, wxDefaultPosition, wxDefaultSize,
                             wxGA_HORIZONTAL);
    bytesGauge = new wxGauge(this, BytesGaugeId, 100, wxDefaultPosition, wxDefaultSize,
                             wxGA_HORIZONTAL);
    gauges->Add(filesGauge, 0, wxALL, 5);
    gauges->Add(bytesGauge, 0, wxALL, 5);
    transfer->Add(gauges, wxGBPosition(0, 1), wxDefaultSpan, wxALL, 5);
    auto* lines = new wxBoxSizer(wxVERTICAL);
    countsLine = new wxStaticText(this, CountsLineId, wxString(), wxDefaultPosition,
                                  wxSize(50, -1));
    progressLine = new wxStaticText(this, ProgressLineId, wxString(), wxDefaultPosition,
                                    wxSize(50, -1));
    lines->Add(countsLine, 0, wxALL, 5);
    lines->Add(progressLine, 0, wxALL, 5);
    transfer->Add(lines, wxGBPosition(1, 0), wxGBSpan(1, 2), wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    okButton = new wxButton(this, wxID_OK, HintLabel(), wxDefaultPosition, wxSize(400, 50));
    // Makes Enter press this button, so Enter in the caption field starts the transfer as soon as
    // the button is enabled.
    okButton->SetDefault();
    cancelButton = new wxButton(this, wxID_CANCEL, Translate("Cancel"));
    buttons->Add(okButton, 0, wxALL, 5);
    buttons->Add(cancelButton, 0, wxALL, 5);
    grid->Add(buttons, wxGBPosition(7, 0), wxGBSpan(1, 3), wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void AcquirePictures::SizeControls()
{
    // All widths derive from `w`: a work area 1920 wide gives (1920 - 400) / 2 = 760, while one of
    // 800 or less gets the fixed 280. It must run after the font is applied, since the best sizes
    // read below depend on it.
    const int clientWidth = DisplayMetrics::Current().workArea.GetWidth();
    const bool wide = clientWidth > 800;
    const int w = wide ? (clientWidth - 400) / 2 : 280;
    const int h = wide ? 24 : 20;
    const int g = wide ? 10 : 7;
    existingFolderButton->SetMinSize(wxSize(w, 2 * h));
    // The caption takes what the date field and the gap leave of `w`: with w = 760, a gap of 10
    // and a date field 100 wide, that is 650.
    const int captionWidth = w - g - dateField->GetSize().GetWidth();
    captionField->SetMinSize(wxSize(captionWidth, -1));
    // The row of "Auto rotate pictures" holds the rotation picture too, within the same width.
    const int pictureRoom = rotationPicture->GetSize().GetWidth() + 10;
    // The best width is the lower limit, so that a long translation of the label is not cut off on
    // a narrow screen.
    autoRotateBox->SetMinSize(
        wxSize(std::max(captionWidth - pictureRoom, autoRotateBox->GetBestSize().GetWidth()), -1));
    keepOriginalsBox->SetMinSize(
        wxSize(std::max(captionWidth, keepOriginalsBox->GetBestSize().GetWidth()), -1));
    filesGauge->SetMinSize(wxSize(w, -1));
    bytesGauge->SetMinSize(wxSize(w, -1));
    const int gaugeHeight = filesGauge->GetSize().GetHeight();
    // Two lines high, by the taller of `h` and the gauge: a gauge of 16 with h = 24 gives 48, a
    // gauge of 30 gives 60.
    previewField->SetMinSize(gaugeHeight < h ? wxSize(w, 2 * h) : wxSize(w, 2 * gaugeHeight));
    countsLine->SetMinSize(wxSize(400, -1));
    progressLine->SetMinSize(wxSize(400, -1));
    copiedList->SetMinSize(wxSize(200, 400));
    // LabelOk reads height and remembered width from Cancel, so both are set first: twice `h`, and
    // Cancel's own best width in place of the one an earlier call left there.
    cancelButton->SetMinSize(wxSize(-1, 2 * h));
    cancelButton->SetMinSize(wxSize(cancelButton->GetBestSize().GetWidth(), 2 * h));
    LabelOk(okButton, cancelButton, HintLabel());
    // Hidden only after its width was used above. The sizer item keeps its space reserved, so the
    // fit below still counts it.
    rotationPicture->Hide();
    GetSizer()->Fit(this);
    Layout();
    Refresh();
    Centre(wxBOTH);
}

void AcquirePictures::OnInitDialog(wxInitDialogEvent&)
{
    // Cleared before the controls are filled, because OnCancel, OnClose and StartTransfer all
    // branch on `running`.
    running = false;
    interrupted = false;
    // This handler replaces the toolkit's default one, which would have made this call, so it has
    // to be made here.
    TransferDataToWindow();
    okButton->Disable();
    for (size_t i = 0; i < types.Size(); ++i) {
        types.highestTexts[i].clear();
        types.highest[i] = 0;
    }
}

// Fills the dialog from Data and reads the source folder. Colour and font come first, as the
// labels and SizeControls are measured with them; the two timers are started last, when the fields
// their handlers use are ready.
bool AcquirePictures::TransferDataToWindow()
{
    if (Data.Colour.IsOk())
        SetBackgroundColour(Data.Colour);
    sourceField->SetValue(Data.SourceName);
    if (Data.Font.IsOk())
        SetFontRecursive(this, Data.Font);
    // Kept for the whole life of the dialog, and made only when none is there, so a second call
    // does not leak the first.
    if (!reader)
        reader = new ExifReader;

    Data.SourceFolder = EnsureTrailingSeparator(Data.SourceFolder);
    // The source is only read: whatever should not come along is passed over, never removed.
    sourceNotes = SourceListingNotes();
    sourceFiles = ListSourceFiles(Data.SourceFolder, &sourceNotes);
    filesInSource = static_cast<int>(sourceFiles.size());
    types.CountFiles(sourceFiles, Data.KnownTypes);
    filesToTransfer = filesInSource;

    autoRotateBox->SetValue(Data.AutoRotate);
    keepOriginalsBox->SetValue(Data.KeepOriginals);
    LabelOk(okButton, cancelButton, HintLabel());
    okButton->Disable();
    ShowCounts();
    SizeControls();
    alreadyStoredCount = 0;
    blinkTimer.Start(500);
    // The date questions open modal dialogs of their own. The timer puts them off until this
    // dialog's event loop is running, so that they appear over a visible window.
    startTimer.StartOnce(100);
    return wxDialog::TransferDataToWindow();
}

void AcquirePictures::ShowCounts()
{
    // Filled in two steps: the star first, then the two numbers. With 10 files of which 3 are
    // stored it becomes "Files in source: 10, files already recorded: 3, files to transfer: 7".
    // The inserted part is formatted beforehand, so the last Format meets only its own two %d.
    wxString line = Translate("Files in source: %d,*files to transfer: %d");
    line.Replace("*", alreadyStoredCount == 0
                          ? wxString(InExistingFolderMode() ? "  " : " ")
                          : wxString::Format(Translate(" files already recorded: %d, "),
                                             alreadyStoredCount));
    countsLine->SetLabel(wxString::Format(line, filesInSource, filesToTransfer));
}

void AcquirePictures::OnStartTimer(wxTimerEvent&)
{
    StartDateQuestions();
}

void AcquirePictures::StartDateQuestions()
{
    // A date handed in with Data is used without asking, provided it starts with a four-digit
    // year. ChangeValue sends no text event, so OK and the preview stay as they are until the
    // caption is typed.
    if (!YearOfDate(Data.FolderDateText).empty()) {
        dateField->ChangeValue(Data.FolderDateText);
        OfferCaption();
    } else {
        FolderDateDTX date;
        if (AskFolderDate(date) == wxID_OK) {
            dateField->ChangeValue(date.DateText);
            OfferCaption();
        } else {
            ShowMessage("To continue, click 'Add pictures to an existing folder' or 'Change date'");
        }
    }
    // Comes after the date step, so cancelling the folder selector still leaves the user with
    // whatever date was set.
    if (Data.NoDate)
        ChooseExistingFolder();
}

int AcquirePictures::AskFolderDate(FolderDateDTX& data)
{
    FolderDate dialog(this, Translate("Folder date"), wxDefaultPosition, wxSize(400, 300));
    // Works on a copy: the caller's data changes only when the dialog ends with OK, so a cancelled
    // date dialog leaves the previous date usable.
    dialog.Data.CopyFrom(data);
    const int code = dialog.ShowModal();
    if (code == wxID_OK)
        data.CopyFrom(dialog.Data);
    return code;
}

int AcquirePictures::AskExistingFolder(FolderSelectorDTX& data)
{
    FolderSelector dialog(this, Translate("Picture folder selector"));
    // As with the date, the answer is copied back on OK alone, so `ChosenPath` may be read only
    // after wxID_OK.
    dialog.Data.CopyFrom(data);
    const int code = dialog.ShowModal();
    if (code == wxID_OK)
        data.CopyFrom(dialog.Data);
    return code;
}

// The common condition for enabling OK from both text handlers: a caption that is not empty and
// has accepted text, together with a date whose year can be read.
bool AcquirePictures::CaptionReady() const
{
    const wxString caption = captionField->GetValue();
    return !caption.empty() && IsAcceptedCaptionText(caption) &&
           !YearOfDate(dateField->GetValue()).empty();
}

void AcquirePictures::UpdatePreview()
{
    if (InExistingFolderMode()) {
        destinationPreview = existingFolder;
    } else {
        const wxString year = YearOfDate(dateField->GetValue());
        // The folder lies under its decade and its year: for "2024 05 17" and the caption "Sea"
        // the path is the master folder, then "2020s", "2024" and "2024 05 17 Sea". The decade is
        // the first three digits followed by "0s".
        destinationPreview = JoinPath(JoinPath(Data.MasterFolder, year.Left(3) + "0s"), year) +
                             PathSeparator() + dateField->GetValue() + " " +
                             captionField->GetValue();
    }
    previewField->SetValue(destinationPreview);
}

void AcquirePictures::SetHint(bool shown)
{
    // Keeps timer, label and `hintShown` together. OnBlinkTimer flips the label according to that
    // flag, so changing one without the others would make the next tick show the wrong text.
    if (shown) {
        blinkTimer.Start(500);
        LabelOk(okButton, cancelButton, HintLabel());
        hintShown = true;
    } else {
        blinkTimer.Stop();
        okButton->Show();
        LabelOk(okButton, cancelButton, Translate("Copy pictures"));
        hintShown = false;
    }
}

void AcquirePictures::OnCaptionText(wxCommandEvent&)
{
    wxString refusal;
    // Acceptance and the refusal text are separate results: a caption may be unaccepted without a
    // message, and then only the hint comes back.
    const bool accepted =
        CheckCaptionCharacter(captionField->GetValue(), RefusedInFolderNames(), refusal);
    if (!refusal.empty())
        ShowTranslatedMessage(refusal);
    SetHint(!accepted);
    // A refused character must not leave "Copy pictures" usable.
    okButton->Enable(accepted && !Data.MasterFolder.empty() && CaptionReady());
    UpdatePreview();
}

void AcquirePictures::OnDateText(wxCommandEvent&)
{
    // Reached through SetValue on the date field, which sends a text event; the places that use
    // ChangeValue pass this handler by.
    okButton->Enable(CaptionReady());
    UpdatePreview();
}

// Undoes what ChooseExistingFolder set up: the whole source is to be transferred again, not just
// the files missing in the chosen folder, and the counts and the label follow. The texts in the
// date and caption fields are left to the caller.
void AcquirePictures::LeaveExistingFolderMode()
{
    existingFolder.clear();
    existingYear.clear();
    newFiles.clear();
    alreadyStoredCount = 0;
    types.CountFiles(sourceFiles, nullptr);
    filesToTransfer = filesInSource;
    captionLabel->SetLabel(Translate("New folder caption"));
    ShowCounts();
}

void AcquirePictures::OnChangeDate(wxCommandEvent&)
{
    const wxString date = dateField->GetValue();
    FolderDateDTX data;
    // The parts are cut from the fixed layout "2024 05 17": the year from position 0, the month
    // from 5 and the day from 8. A shorter date such as "2024 05" fills year and month only, and
    // "2024" just the year.
    data.Year = date.Left(4);
    if (date.length() > 6)
        data.Month = date.Mid(5, 2);
    if (date.length() == 10)
        data.Day = date.Mid(8, 2);
    if (AskFolderDate(data) != wxID_OK)
        return;
    // Done before the new date is set, because SetValue runs OnDateText at once, and its preview
    // must already be built for a new folder.
    if (InExistingFolderMode())
        LeaveExistingFolderMode();
    dateField->SetValue(data.DateText);
    OfferCaption();
}

void AcquirePictures::OfferCaption()
{
    // A disabled field cannot take the keyboard: it gets it once it is usable.
    captionField->Enable();
    captionField->SetFocus();
    // The focus restyles the field and the default button: their sizes are taken again.
    Layout();
}

void AcquirePictures::OnAutoRotate(wxCommandEvent&)
{
    // Stored in Data at once, since StartTransfer takes the choice from there and not from the
    // box.
    Data.AutoRotate = autoRotateBox->GetValue();
}

void AcquirePictures::OnKeepOriginals(wxCommandEvent&)
{
    Data.KeepOriginals = keepOriginalsBox->GetValue();
}

void AcquirePictures::OnChooseExistingFolder(wxCommandEvent&)
{
    ChooseExistingFolder();
}

// Switches the dialog to adding pictures to a folder that exists. Nothing of the current state is
// given up until the chosen folder has passed the checks; cancelling or choosing a sub-folder just
// restarts the hint. After that the fields, the file list and the counts are rebuilt for the
// folder.
void AcquirePictures::ChooseExistingFolder()
{
    // The button would otherwise go on blinking behind the modal selector.
    blinkTimer.Stop();
    FolderSelectorDTX selector;
    selector.MasterFolder = Data.MasterFolder;
    selector.Years = Data.KnownYears;
    selector.Font = Data.Font;
    if (AskExistingFolder(selector) != wxID_OK) {
        blinkTimer.Start(500);
        hintShown = true;
        return;
    }
    const wxString chosen = EnsureTrailingSeparator(selector.ChosenPath);
    if (!IsOwnEventFolder(Data.MasterFolder, chosen)) {
        ShowMessage("Pictures can only be added to an event folder, not to one of its "
                    "sub-folders");
        blinkTimer.Start(500);
        hintShown = true;
        return;
    }
    // A folder chosen earlier is dropped first, so that its file list and counts do not mix with
    // those of the new one.
    if (InExistingFolderMode())
        LeaveExistingFolderMode();
    const wxString name = PathLeaf(chosen);
    // The date's length tells where the caption starts: for "2024 05 17 Sea" a date of 10
    // characters makes the caption begin at position 11, giving "Sea".
    const wxString date = FolderDateFromName(name);
    // Set before the two fields, as each SetValue runs a text handler that rebuilds the preview
    // and has to find the chosen folder.
    existingFolder = chosen;
    existingYear = name.Left(4);
    dateField->SetValue(date);
    Data.FolderName = name;
    // The caption begins after the blank that follows the date.
    captionField->SetValue(name.Mid(date.length() + 1));

    // Follows the field changes on purpose: OnCaptionText may just have restarted the blinking
    // hint and disabled OK, for instance when the folder has no caption. Label, state and timer
    // are therefore set again here.
    LabelOk(okButton, cancelButton, Translate("Copy pictures to destination folder"));
    okButton->Show();
    okButton->Enable();
    blinkTimer.Stop();

    std::vector<DirectoryEntry> entries;
    ListDirectory(StripTrailingSeparator(chosen), entries);
    int subFolders = 0, files = 0;
    // The conditional picks which of the two counters is incremented; sub-folders are counted but
    // not entered.
    for (const DirectoryEntry& entry : entries)
        ++(entry.isFolder ? subFolders : files);

    types.CountFiles(sourceFiles, nullptr);
    StoredComparison comparison = CompareWithFolder(sourceFiles, chosen, types, Data.KnownTypes);
    // These are the files StartTransfer will copy; the ones already stored are only counted, for
    // the line of counts and the summary.
    newFiles = std::move(comparison.newFiles);
    alreadyStoredCount = comparison.alreadyStored;

    // Holds for an empty source too, where both counts are 0.
    if (alreadyStoredCount == filesInSource) {
        ShowMessage("No new pictures to add.");
        okButton->Disable();
        return;
    }
    // With 1 sub-folder and 3 files the label reads "This folder contains 1 subfolder and 3
    // files".
    wxString label = Translate("This folder contains $ subfolder* and % file?");
    label.Replace("$", wxString::Format("%d", subFolders));
    label.Replace("*", subFolders == 1 ? "" : "s");
    label.Replace("%", wxString::Format("%d", files));
    label.Replace("?", files == 1 ? "" : "s");
    captionLabel->SetLabel(label);
    const int width = captionField->GetSize().GetWidth();
    // A label wider than the caption field is moved up by half its height before it is wrapped, to
    // make room for the additional lines. A field without a width yet is left out, as there is
    // nothing to wrap to.
    if (captionLabel->GetSize().GetWidth() > width && width > 0) {
        const wxPoint at = captionLabel->GetPosition();
        captionLabel->Move(at.x, at.y - captionLabel->GetSize().GetHeight() / 2);
        captionLabel->Wrap(width);
    }
    filesToTransfer = static_cast<int>(newFiles.size());
    okButton->Enable(filesToTransfer != 0);
    ShowCounts();
    // The name of an existing folder is fixed, so neither part of it may be edited; OfferCaption
    // enables the caption again after a change of date.
    captionField->Disable();
    dateField->Disable();
    UpdatePreview();
}

void AcquirePictures::OnTransfer(wxCommandEvent&)
{
    StartTransfer();
}

void AcquirePictures::StartTransfer()
{
    blinkTimer.Stop();
    okButton->Show();
    // During a transfer this is the "Interrupt" button. The click arrives while a progress call
    // yields to the event loop, so this runs nested inside the first call: it may only set the
    // flag and return.
    if (running) {
        interrupted = true;
        return;
    }
    wxString caption = captionField->GetValue();
    caption.Trim(true).Trim(false);
    captionField->ChangeValue(caption);
    // For an existing folder the name was already stored by ChooseExistingFolder and must not be
    // composed from the trimmed caption.
    if (!InExistingFolderMode())
        Data.FolderName = dateField->GetValue() + " " + caption;

    if (!HasYearPrefix(Data.FolderName) || YearOfDate(Data.FolderName).empty()) {
        ShowMessage("For coherence in the structure, folder names must start with a year (4 "
                    "digits)");
        return;
    }
    // A bare year with no caption gives "2024 " with 5 characters and is refused here; "2024 a"
    // has 6 and passes.
    if (Data.FolderName.length() < 6) {
        PresentMessage(Translate("Destination folder name must have at least 6 characters"),
                       wxString(), wxOK);
        cancelButton->Enable();
        return;
    }
    // Only a name that is about to be created is checked; that of an existing folder is already on
    // the disk.
    if (!InExistingFolderMode()) {
        for (wxUniChar c : Data.FolderName) {
            if (c == wxUniChar(0) || IsForbiddenCaptionCharacter(c)) {
                wxString refused = RefusedInFolderNames();
                refused.Replace("x", wxString(c));
                ShowTranslatedMessage(refused);
                return;
            }
        }
    }
    if (!Data.Database)
        return;

    // OK is left out because it becomes "Interrupt", and the date field because it is disabled
    // anyway.
    wxWindow* const locked[] = {existingFolderButton, autoRotateBox, keepOriginalsBox,
                                cancelButton, changeDateButton, captionField};
    for (wxWindow* window : locked)
        window->Disable();
    // Nothing was copied: the user may correct the name, press again or leave.
    const auto unlock = [&] {
        // Everything comes back except the caption of an existing folder, which was disabled
        // before the transfer was tried.
        for (wxWindow* window : locked)
            window->Enable(window != captionField || !InExistingFolderMode());
    };

    // The transfer's transaction is begun before any folder is made: a database another
    // program holds is asked about while nothing has changed, and given up it stays so.
    AskInMessageBoxes questions;
    bool begun = false;
    try {
        begun = BeginChangeOrAsk(*Data.Database, questions);
    } catch (const wxSQLite3Exception& failure) {
        ShowTranslatedMessage(MessageTokens().Star(DatabaseReasonText(failure)).Apply(
            Translate("The transfer could not begin: the database could not be changed (*). "
                      "Nothing was changed.")));
    }
    // Both a refusal by the user and a database error end here, with no folder made and no
    // transaction to roll back.
    if (!begun) {
        unlock();
        return;
    }

    // The levels of the new folder's path that are missing now are made for this transfer.
    std::vector<wxString> madeFolders;
    TransferNote note(*Data.Database);
    if (InExistingFolderMode()) {
        Data.DestinationFolder = existingFolder;
        Data.EventYear = existingYear;
    } else if (!MakeTransferFolders(note, Data.MasterFolder, Data.FolderName,
                                    Data.DestinationFolder, Data.EventYear, madeFolders)) {
        // The transaction begun above is closed before the message, so that the database is not
        // held while the user reads it and a new press can begin again.
        RollbackIfOpen(*Data.Database);
        ShowMessage("Error in generating full path");
        unlock();
        return;
    }

    running = true;
    interrupted = false;
    // Done only now that nothing can return early any more: from here until TransferPictures
    // returns, a press on this button means stop.
    LabelOk(okButton, cancelButton, Translate("Interrupt"));
    okButton->Enable();

    // A reference, not a copy: neither list may be changed while the transfer runs, which the
    // disabled controls see to.
    const std::vector<wxString>& files = InExistingFolderMode() ? newFiles : sourceFiles;
    TransferSettings settings;
    settings.masterFolder = Data.MasterFolder;
    settings.mainType = Data.MainType.empty() ? MainPictureType : Data.MainType;
    if (!Data.OriginalFolderName.empty())
        settings.originalFolderName = Data.OriginalFolderName;
    settings.fileYear = YearOfDate(dateField->GetValue());
    settings.autoRotate = Data.AutoRotate;
    settings.keepOriginals = Data.KeepOriginals;
    settings.madeFolders = madeFolders;
    // Both pointers lead to locals of this function, so the settings must not outlive it.
    settings.note = &note;
    settings.questions = &questions;

    progressLine->Show();
    // The range is at least 1, so an empty list does not give the gauge a range of 0.
    filesGauge->SetRange(std::max<int>(1, static_cast<int>(files.size())));
    if (!reader)
        reader = new ExifReader;
    // Runs the whole transfer before it returns. `*this` receives the progress calls, whose yields
    // keep the window painted and the "Interrupt" button alive.
    outcome = TransferPictures(*Data.Database, files, Data.DestinationFolder, types, settings,
                               *this, *reader);
    note.Remove();
    running = false;
    Data.FolderIndex = outcome.folderIndex;
    Data.FolderIndexText = wxString::Format("%d", outcome.folderIndex);
    // After a failure there is no folder to go on with. The summary's failure branch does not use
    // the path, so it can be cleared beforehand.
    if (outcome.failed)
        Data.DestinationFolder.clear();

    const bool anyTaken = outcome.filesCopied > 0 || !outcome.failedCopies.empty();
    ShowTranslatedMessage(TransferSummary(outcome, types, settings.mainType,
                                          Data.DestinationFolder, alreadyStoredCount, anyTaken,
                                          sourceNotes));
    // Cleared only after the summary, which may still name the folder in its line about the copied
    // files.
    if (outcome.destinationRemoved)
        Data.DestinationFolder.clear();
    DeleteExifReader(reader);
    // Ends with OK even after a failed or interrupted transfer; what really happened is to be read
    // from the outcome and from Data.
    EndModal(wxID_OK);
}

void AcquirePictures::FileStarted(int number, int total, const wxString& newName)
{
    progressLine->SetLabel(wxString::Format("%d/%d  %s", number, total, newName));
    // Limited to the range set in StartTransfer, as the gauge does not accept a value beyond it.
    filesGauge->SetValue(std::min(number, filesGauge->GetRange()));
    Update();
    // Lets this dialog handle its events while the other windows are disabled. The second argument
    // makes a yield inside a yield do nothing instead of raising an error.
    wxSafeYield(this, true);
}

void AcquirePictures::BytesCopied(int64_t done, int64_t total)
{
    // Per mille, so that files beyond the gauge's integer range move it too.
    bytesGauge->SetRange(1000);
    // 3 MB done of 12 MB gives 250. The product is formed in 64 bits before the division, so no
    // fraction is lost early, and an empty file, with a total of 0, shows 0 instead of dividing by
    // it.
    bytesGauge->SetValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    Update();
    wxSafeYield(this, true);
}

void AcquirePictures::Rotating(bool shown)
{
    rotationPicture->Show(shown);
    rotationPicture->Enable(shown);
    Layout();
    // Painted at once, since no event may be handled before the turning starts.
    Update();
}

void AcquirePictures::FileCopied(const wxString& newName)
{
    copiedList->AppendAndEnsureVisible(newName);
}

bool AcquirePictures::Interrupted()
{
    // Set by the "Interrupt" button or the close box during a yield; a stop therefore takes effect
    // when the transfer next asks, not at the moment of the click.
    return interrupted;
}

void AcquirePictures::OnBlinkTimer(wxTimerEvent&)
{
    // Each tick swaps hint and blank. LabelOk keeps the width of the hint for both, so the buttons
    // do not jump every half second.
    if (hintShown) {
        // An empty label would bring back the toolkit's own "OK" of this button.
        LabelOk(okButton, cancelButton, " ");
        hintShown = false;
    } else {
        LabelOk(okButton, cancelButton, HintLabel());
        hintShown = true;
    }
}

void AcquirePictures::OnCancel(wxCommandEvent&)
{
    // The button is disabled during a transfer, but a cancel that still arrives must not end the
    // dialog under the running copy.
    if (running)
        return;
    EndModal(wxID_CANCEL);
}

void AcquirePictures::OnClose(wxCloseEvent& event)
{
    // While pictures are copied the close box asks for the end of the transfer.
    if (running) {
        // The close is vetoed because StartTransfer is still on the stack and uses this dialog; it
        // ends the dialog itself once the transfer has stopped.
        interrupted = true;
        event.Veto();
        return;
    }
    // EndModal is valid only for a dialog shown modally; otherwise the window is just hidden.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
