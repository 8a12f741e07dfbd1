// Rotating the shown picture, reduced copies for e-mail, the mail program and the outside editor.
#include "mainpanel/Vardelo.h"
#include "mainpanel/ControlIds.h"

#include "base/CompressionThread.h"
#include "base/DatabaseAccess.h"
#include "base/EventFolder.h"
#include "base/ExifSave.h"
#include "base/FileOperations.h"
#include "base/FileType.h"
#include "base/FolderRecords.h"
#include "base/JpegCodec.h"
#include "base/KeptOriginal.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/RecordedTurn.h"
#include "base/TurnedPicture.h"
#include "base/UserMessage.h"
#include "base/UserQuestions.h"
#include "filechanges/ChangeJournal.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "platform/Paths.h"
#include "platform/ProgramLauncher.h"
#include "platform/WorkerWait.h"
#include "settings/MailPrograms.h"
#include "settings/QuitApp.h"
#include "viewing/PictureLoader.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <initializer_list>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

// Counts the rows for this name in this folder. An aggregate query gives back one row even when
// nothing matches, so a missing record comes out as 0 and not as an empty result.
bool HasFileRow(wxSQLite3Database& db, int folderIndex, const wxString& fileName)
{
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT COUNT(*) FROM Files WHERE FolderIndex = ? AND FileName = ?");
    // Parameters are numbered from 1 in the order of the question marks. Binding the name keeps a
    // quote in a file name from ending the SQL text.
    query.Bind(1, folderIndex);
    query.Bind(2, fileName);
    return query.ExecuteScalar() > 0;
}

// The pictures another program took away while their copies were being made, and how many
// copies of the others were made, told once for the whole command.
wxString GonePicturesText(const std::vector<wxString>& gone, size_t copied)
{
    wxString text;
    // The caller passes at least one path. A single picture is named within its sentence; two or
    // more are listed below a heading, one path to a line.
    if (gone.size() == 1) {
        text = MessageTokens().Star(gone.front()).Apply(
            Translate("'*' is not there any more: another program renamed, moved or deleted it, "
                      "and no e-mail copy of it was made."));
    } else {
        text = Translate("These pictures are not there any more: another program renamed, moved "
                         "or deleted them, and no e-mail copy of them was made:");
        for (const wxString& path : gone)
            text += "\n" + path;
    }
    text += "\n\n";
    // Zero also stands for a failed run: PrepareEmailPictures passes 0 then, because the copies it
    // made are about to be removed again.
    if (copied == 0)
        text += Translate("No e-mail copy was made.");
    else if (copied == 1)
        text += Translate("1 e-mail copy of the other pictures was made.");
    else
        text += MessageTokens().X(static_cast<long>(copied)).Apply(
            Translate("x? e-mail copies of the other pictures were made."));
    return text + " " + Translate("Open the folder again to see what it holds now.");
}


} // namespace

void Vardelo::OnRotateClockwise(wxCommandEvent&)
{
    // The three handlers differ in the angle alone: positive degrees turn clockwise, so -90 is the
    // quarter turn the other way.
    RotatePicture(90);
}

void Vardelo::OnFlip(wxCommandEvent&)
{
    RotatePicture(180);
}

void Vardelo::OnRotateCounterClockwise(wxCommandEvent&)
{
    RotatePicture(-90);
}

// Works on the entry in the first caption field and does not look at the list's selection.
// TurnRecordedPicture does the turning and the recording; this method passes on its message, notes
// a change of the database and shows the picture again.
void Vardelo::RotatePicture(int degrees)
{
    const wxString entry = FirstCaptionText->GetValue();
    if (entry.empty())
        return;
    const wxString path = GetEntryPath(entry);
    if (path.empty())
        return;
    // The picture is turned as it is shown, with its orientation applied.
    PictureTurnRequest request;
    request.PicturePath = path;
    request.Angle = degrees;
    request.KeepOriginal = KeepOriginalPictures;
    AskInMessageBoxes questions;
    // With no database open a null pointer goes along, so the turn is still asked for.
    const RecordedTurnOutcome recorded =
        TurnRecordedPicture(Master.IsOpen() ? &Master.Database() : nullptr, questions,
                            Master.Current(), request);
    const PictureTurnOutcome& outcome = recorded.Turn;
    // The database change is noted by this flag and not by the result code, as the turn and its
    // recording are reported separately.
    if (recorded.Recorded)
        Master.NoteChange();
    LastResult = static_cast<int32_t>(outcome.Result);
    if (!outcome.Message.empty())
        ShowTranslatedMessage(outcome.Message);
    // The picture is shown again whatever the outcome, so that the view follows the file as it now
    // is. The focus then goes back to the list.
    ShowFirstPicture(entry);
    PictureList->SetFocus();
}

// Makes a reduced copy of each selected picture in the "Email" folder beside it, with the rows of
// the whole selection in one transaction. A picture with a trouble of its own is told or noted and
// passed over. A break with "failed" still false keeps and commits what was made so far; with
// "failed" true the rows, files, new folders and count all go back.
void Vardelo::PrepareEmailPictures(wxCommandEvent&)
{
    CurrentFolder = EnsureTrailingSeparator(CurrentFolder);
    wxArrayInt selection;
    PictureList->GetSelections(selection);

    // The unit's own copies and folders: when its rows fail, they go again, and the count and
    // "Send" are as they were before it.
    const int countBefore = EmailPictureCount;
    std::vector<wxString> madeCopies;
    std::vector<wxString> madeFolders;
    std::vector<wxString> gone;
    // The "Email" folders met so far, with their Folders index.
    std::map<wxString, int> emailFolders;
    // Set by a new Files row alone: copies whose rows were already there do not make it true.
    bool recorded = false;
    bool failed = false;
    try {
        Master.Database().Begin();
        for (const int listIndex : selection) {
            const wxString entry = PictureList->GetString(listIndex);
            // The indices were copied out before the loop, so deselecting does not disturb it.
            // After a break the loop leaves the entries it did not reach selected.
            PictureList->Deselect(listIndex);
            const wxString path = GetEntryPath(entry);
            if (path.empty())
                continue;
            const wxString folder = ParentFolder(path);
            const wxString emailFolder =
                EnsureTrailingSeparator(JoinPath(folder, EmailFolderName));
            // Each "Email" folder is received once per run. With three pictures in /m/a/ and one
            // in /m/b/, ReceiveFolder is called twice, and the second and third picture of /m/a/
            // take the index from the map.
            auto known = emailFolders.find(emailFolder);
            if (known == emailFolders.end()) {
                // Noted before it is made, so that a start after a kill takes it away again.
                NoteFoldersToBeMade(Master.Database(), Master.Current(), emailFolder);
                std::vector<wxString> made;
                const FolderReceipt receipt = ReceiveFolder(Master.Database(), Master.Current(),
                                                            emailFolder, true, &made);
                madeFolders.insert(madeFolders.end(), made.begin(), made.end());
                // A folder that is there on disk but was not received counts as a refused row, and
                // the run is undone. Without a folder on disk "failed" stays false, and the copies
                // made earlier in other folders are kept.
                if (!receipt.Received()) {
                    ShowTranslatedMessage(receipt.reason + "\n\n" +
                                          Translate("No e-mail copy was made of this picture or the ones after it."));
                    // A refused row has taken the unit's transaction with it.
                    failed = IsFolderOrLinkToOne(emailFolder);
                    break;
                }
                known = emailFolders.emplace(emailFolder, receipt.index).first;
            }
            // Set again for each picture, since the selection may change folders on the way; the
            // row lookup and the insert below read it.
            PhotoTools.EmailFolderIndex = known->second;

            // Decoded once, no larger than the copy needs: the copy is made from the image
            // the middle view shows.
            bool tooLarge = false;
            // Handed on to the copy along with the image: LastPictureImage may have been decoded
            // smaller, so its own size does not tell the size of the picture in the file.
            wxSize pictureSize;
            const wxSize box = CompressionThread::CopyBox();
            LastPictureImage = LoadPictureFileToFit(path, box.x, box.y, pictureSize, &tooLarge);
            if (tooLarge) {
                ShowTranslatedMessage(PictureTooLargeText(path));
                continue;
            }
            // A picture that does not load still goes to the copy, which tells what is wrong
            // with it: gone, unreadable, not decodable.
            if (LastPictureImage.IsOk()) {
                // Read from the picture itself, because InsertFileRecord writes this date into the
                // row of the copy.
                ShownPictureDate = GetPictureDateText(path);
                if (const wxString told = DropYearText(path, ShownPictureDate); !told.empty())
                    ShowTranslatedMessage(told);
                ShowEmailPicture(entry);
                FirstMiddleText->SetValue(Translate("Compressing ") + entry);
                // Refresh only marks the window for painting, while Update paints it at once, so
                // the picture and the text are on screen before the wait for the copy begins.
                Refresh();
                Update();
            }

            // The thread object gets the addresses of these two and of LastPictureImage. They are
            // declared before it and so outlive it, and the code is read only after RunAndWait has
            // returned.
            bool compressionDone = false;
            int32_t exifSaveCode = 0;
            const wxString fileName = PathLeaf(path);
            CompressionThread compression(&LastPictureImage, folder, fileName, wxString(),
                                          &exifSaveCode, &compressionDone, pictureSize);
            // No picture can be copied without the thread, so the loop ends here. "failed" stays
            // false, and the copies finished before are committed.
            if (compression.Create() != wxTHREAD_NO_ERROR || !RunAndWait(compression)) {
                ShowMessage("Create Thread error");
                break;
            }
            if (exifSaveCode != ExifSaveDone) {
                // All three must hold for a picture to count as gone: the image part failed, it
                // failed while reading, and the error says that the file is not there. Such
                // pictures are collected and told together at the end; other failures are told at
                // once.
                if (exifSaveCode == ExifSaveImageFailed &&
                    compression.Failure.step == ExifSaveFailure::Step::Read &&
                    IsFileGone(compression.Failure.error)) {
                    gone.push_back(path);
                    continue;
                }
                const wxString failure =
                    CompressionErrorText(entry, static_cast<ExifSaveResult>(exifSaveCode),
                                         compression.Failure, path, compression.CopyPath);
                // An empty text means that there is nothing to tell, and the picture is passed
                // over in silence.
                if (!failure.empty())
                    ShowTranslatedMessage(failure);
                continue;
            }
            // A file that is no JPEG gets no copy: nothing to count or to record.
            if (!IsRegularFile(emailFolder + fileName, true)) {
                // The thread reported success and yet there is no copy. A picture that decoded is
                // passed over quietly; for one that did not, the failure is put together here, as
                // the thread gave none.
                if (!LastPictureImage.IsOk())
                    ShowTranslatedMessage(CompressionErrorText(
                        entry, ExifSaveImageFailed, {ExifSaveFailure::Step::Decode, 0}, path,
                        compression.CopyPath));
                continue;
            }
            // Listed before its row is tried, so that a refused row still has its file removed in
            // the undoing below.
            madeCopies.push_back(emailFolder + fileName);
            ++EmailPictureCount;
            EmailCountField->SetValue(wxString::Format("%d", EmailPictureCount));
            // Making the copy of a picture a second time writes the same file name, and the row
            // from the first time serves on.
            if (!HasFileRow(Master.Database(), PhotoTools.EmailFolderIndex, fileName)) {
                if (!InsertFileRecord(Master.Database(),
                                      YearOfFolderPath(Master.Current(), emailFolder), fileName,
                                      MainFileType, ShownPictureDate,
                                      PhotoTools.EmailFolderIndex)) {
                    ShowMessage("The e-mail copies could not be recorded in the database");
                    failed = true;
                    break;
                }
                recorded = true;
            }
            RefreshControlStates();
        }
        // The change is noted only after Commit has returned, so rows that were taken back are not
        // reported as a change.
        if (!failed) {
            Master.Database().Commit();
            if (recorded)
                Master.NoteChange();
        }
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
        failed = true;
    }
    // Reached on every path. After a commit no transaction is open any more; after a refused row
    // or an exception this takes back what is still pending.
    RollbackIfOpen(Master.Database());
    // The middle view showed the work going on: once it is over, it shows nothing more.
    FirstMiddleText->Clear();
    // The element type is spelled out because the three pointers are of different classes, and a
    // plain braced list would have no common type.
    for (wxWindow* view : std::initializer_list<wxWindow*>{FirstMiddleBox, FirstMiddleView,
                                                            FirstMiddleText})
        view->Hide();
    Layout();
    // Told before the undoing, hence the 0 for a failed run: the copies still exist at this point
    // but will not for long.
    if (!gone.empty())
        ShowTranslatedMessage(GonePicturesText(gone, failed ? 0 : madeCopies.size()));
    if (!failed) {
        RefreshControlStates();
        return;
    }
    // Copies without rows would be sent, counted and found by nobody else.
    for (const wxString& copy : madeCopies)
        RemoveFile(copy);
    // The copies went first, as a folder with files in it cannot be removed. Going backwards takes
    // a folder that lies inside another before the one that holds it.
    for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder)
        RemoveEmptyFolder(StripTrailingSeparator(*folder));
    // The field is written along with the member, so that the panel shows the count that SendEmail
    // starts from again.
    EmailPictureCount = countBefore;
    EmailCountField->SetValue(wxString::Format("%d", EmailPictureCount));
    RefreshControlStates();
}

// The picture being copied, already decoded into LastPictureImage, in the first middle view.
void Vardelo::ShowEmailPicture(const wxString& entry)
{
    if (ShownFileType != MainFileType)
        return;
    FirstPicturePath = GetEntryPath(entry);
    if (!LastPictureImage.IsOk())
        return;
    // Upright, as the viewers show it; the copy keeps the picture's own layout and orientation.
    const int orientation = PictureOrientation(FirstPicturePath);
    // Orientations 5 to 8 include a quarter turn, so the box is swapped before scaling. With a
    // view of 300 x 200 and orientation 6 the box is 200 x 300: a 4000 x 3000 picture becomes 200
    // x 150 and, once turned, 150 x 200, which fits. Scaled to 300 x 200 first, it would end up
    // 267 high.
    const bool sidesSwap = orientation >= 5 && orientation <= 8;
    const wxSize box =
        sidesSwap ? wxSize(SmallPictureSize.y, SmallPictureSize.x) : SmallPictureSize;
    // Without a known view size the image is taken as it is, since scaling to a zero side would
    // leave nothing to show.
    const wxImage scaled = box.x > 0 && box.y > 0
                               ? ScaleImageToFit(LastPictureImage, box.x, box.y)
                               : LastPictureImage;
    FirstMiddleView->SetBitmap(wxBitmap(OrientedImage(scaled, orientation)));
    if (SmallPictureSize.x > 0 && SmallPictureSize.y > 0)
        FirstMiddleView->SetMinSize(SmallPictureSize);
    FirstMiddleBox->Show();
    FirstMiddleView->Show();
    FirstMiddleText->SetValue(entry);
    FirstMiddleText->Show();
    // A sizer gives hidden windows no room, so both layouts are worked out again after the views
    // are shown.
    PictureViewsGrid->Layout();
    Layout();
}

void Vardelo::SendEmail(wxMouseEvent&)
{
    const wxString emailFolder =
        EnsureTrailingSeparator(JoinPath(EnsureTrailingSeparator(CurrentFolder), EmailFolderName));
    // The copies of the pictures listed, also while the "Email" sub-folder is.
    const std::vector<wxString> pictures = EmailCopiesOfPictures(CurrentFolder);
    if (pictures.empty())
        return;
    // Asked for once, on first use. The second test catches a cancelled dialog and one confirmed
    // without a command; in both cases nothing is started.
    if (EmailClientCommand.empty())
        ChooseEmailClient();
    if (EmailClientCommand.empty())
        return;

    const MailStart start = MailStartFor(EmailClientCommand, FindMailPrograms(), pictures);
    // When no confirmation is asked for, the mail program starts at once and is not waited for.
    // Otherwise the question comes first, and Cancel ends the method before anything has been
    // started.
    if (start.ConfirmAndWait) {
        const wxString question = MessageTokens().Star(CurrentFolder).Apply(
            start.Attached
                ? Translate("Vardelo will now open the email application.\n\nPictures prepared "
                            "for email are in the 'Email' sub-folder of\n'*'")
                // Nothing can attach the copies: the user attaches them from their folder.
                : Translate("Vardelo will now open the email application and the folder of the "
                            "pictures prepared for email: attach them to your message.\n\nThey "
                            "are in the 'Email' sub-folder of\n'*'"));
        if (PresentMessage(question, wxString(), wxOK | wxCANCEL) != wxOK)
            return;
        // Opened before the mail program and not waited for: the start below does wait, and the
        // folder would otherwise appear only after the mail program had been closed.
        if (!start.Attached)
            StartProgram({"xdg-open", StripTrailingSeparator(emailFolder)}, false);
    }
    if (!StartProgram(start.Arguments, start.ConfirmAndWait))
        ShowMessage("The email application '*' could not be started",
                    MessageTokens().Star(EmailClientCommand));
}

void Vardelo::ShowEmailFolder(wxMouseEvent&)
{
    // CurrentFolder is not moved into the sub-folder here: it goes on naming the event folder, and
    // this flag tells the other methods that the list shows its e-mail copies.
    EmailFolderShown = true;
    ShownFileType = MainFileType;
    FolderButton->SetToolTip(
        Translate("Left click: Go to parent folder\nSHIFT+Left click: Remove folder"));
    OpenPictureFolder(JoinPath(EnsureTrailingSeparator(CurrentFolder), EmailFolderName));
    UiState = ShownListState();
    SetControlsState(UiState);
}

void Vardelo::ChooseEmailClient()
{
    PhotoTools.EmailClientDialog = new EmailClient(this, Translate("Email"), wxDefaultPosition,
                                        wxSize(400, 300));
    // The dialog edits a copy of the stored choice, which is written back on OK alone, so a cancel
    // leaves command and name as they were.
    PhotoTools.EmailClientDialog->Data.CopyFrom(*PhotoTools.EmailClientData);
    if (PhotoTools.EmailClientDialog->ShowModal() == wxID_OK) {
        PhotoTools.EmailClientData->CopyFrom(PhotoTools.EmailClientDialog->Data);
        EmailClientCommand = PhotoTools.EmailClientData->CommandLine;
        EmailClientName = PhotoTools.EmailClientData->DisplayName;
    }
    PhotoTools.EmailClientDialog->Destroy();
    PhotoTools.EmailClientDialog = nullptr;
    // Depends on the command and not on the OK: with a command already set, the settings are
    // written after a cancel too.
    if (!EmailClientCommand.empty())
        WriteSettingsFile();
}

// Opens the first selected picture in the outside editor and waits until that ends. A copy of the
// unedited picture with a row in the database must exist first; each failure on the way there
// returns before the editor is started.
void Vardelo::OnExternalEditor(wxCommandEvent&)
{
    wxArrayInt selection;
    PictureList->GetSelections(selection);
    if (selection.empty())
        return;
    const int listIndex = selection[0];
    const wxString entry = PictureList->GetString(listIndex);
    const wxString folderText = FolderField->GetValue();
    const wxString leaf = PathLeaf(folderText);
    // E-mail copies and kept originals are not edited from here.
    if (leaf == EmailFolderName || leaf == OriginalFolderName)
        return;

    wxString editor;
    wxString type;
    // The view tells the type: a type view only lists a folder that holds files of its type.
    if (!TypeFolderShown) {
        editor = JpgEditor;
        type = MainFileType;
    } else if (!RawType.empty() && ShownFileType == RawType) {
        editor = RawEditor;
        type = RawType;
    }
    if (editor.empty()) {
        ShowMessage("No editing application defined for this picture type");
        return;
    }
    ShownFileType = type;
    const wxString picture = GetEntryPath(entry);
    if (picture.empty())
        return;

    // The unedited picture is kept first; the editor only starts once it is safe.
    wxString pictureFolder = ParentFolder(picture);
    // A picture in a type folder has its original kept beside that folder and not inside it: for
    // /m/trip/RAW/7.raw the originals folder lies in /m/trip.
    if (IsTypeFolderOnDisk(pictureFolder))
        pictureFolder = ParentFolder(pictureFolder);
    const wxString originals =
        EnsureTrailingSeparator(JoinPath(pictureFolder, OriginalFolderName));
    const wxString fileName = PathLeaf(picture);
    const wxString kept = originals + fileName;
    const wxString notOpened = Translate("The picture is not opened for editing.");
    try {
        NoteFoldersToBeMade(Master.Database(), Master.Current(), originals);
        const FolderReceipt receipt = ReceiveFolder(Master.Database(), Master.Current(), originals);
        if (!receipt.Received()) {
            ShowTranslatedMessage(receipt.reason + "\n\n" + notOpened);
            return;
        }
        PhotoTools.OriginalFolderIndex = receipt.index;
        // A file of that name is this picture's own kept original, which every rename of the
        // picture takes along; anything else in the way fails the copy below.
        if (!IsRegularFile(kept, true)) {
            ShownPictureDate = GetPictureDateText(picture);
            if (const wxString told = DropYearText(picture, ShownPictureDate); !told.empty())
                ShowTranslatedMessage(told);
            // The copy does not replace anything, so whatever already bears the name stays
            // untouched and the editor is not started.
            if (!CopyNoReplace(picture, kept)) {
                ShowMessage("The picture could not be kept in '*': it is not opened for editing",
                            MessageTokens().Star(originals));
                return;
            }
            // The editor starts only once the kept copy lies there with its row.
            try {
                // This step has a handler of its own because a file now lies on disk that must go
                // if the row fails; the outer handler has no copy to take back.
                Master.Database().Begin();
                const KeptOriginalRecord record =
                    RecordKeptOriginal(Master.Database(), Master.Current(), kept);
                if (!record.Recorded) {
                    ShowTranslatedMessage(record.Reason + "\n\n" + notOpened);
                    return;
                }
                Master.Database().Commit();
            } catch (const wxSQLite3Exception& failure) {
                // Both the row and the file are taken back. A copy left behind would pass the
                // IsRegularFile test next time, and its row would then never be written.
                RollbackIfOpen(Master.Database());
                UndoKeptOriginal(kept);
                ShowTranslatedMessage(
                    DatabaseFailureText(failure, DatabasePathOf(Master.Current())) + "\n\n" +
                    notOpened);
                return;
            }
            Master.NoteChange();
        }
    } catch (const wxSQLite3Exception& failure) {
        TellDatabaseFailure(failure);
        return;
    }

    auto* notice = new QuitApp(this, Translate("Quit"), wxDefaultPosition, wxSize(400, 300));
    QuitAppDTX data;
    data.NoticeTitle = Translate("Reminder");
    data.NoticeText = Translate("To reactivate Vardelo quit ") + wxFileName(editor).GetName();
    data.MainWindowWidth = DisplayWidth;
    notice->Data.CopyFrom(data);
    // Shown without being modal, since the method has to go on and start the editor while the
    // reminder stays on screen.
    notice->Show();
    notice->TransferDataToWindow();

    ResetSelection();
    SetControlsState(ControlState::OtherWindowWorking);
    Refresh();
    Update();

    // Program and picture are separate arguments, so a path with spaces stays whole. The call
    // returns once the editor has ended.
    const bool started = StartProgram({editor, picture}, true);

    UiState = ShownListState();
    SetControlsState(UiState);
    // ResetSelection cleared the choice before the editor ran. Setting it from code sends no
    // selection event, so UpdateSelection is called by hand.
    PictureList->SetSelection(listIndex);
    PictureList->SetFocus();
    UpdateSelection();
    notice->Destroy();
    if (!started)
        ShowMessage("The program '*' could not be started", MessageTokens().Star(editor));
}
