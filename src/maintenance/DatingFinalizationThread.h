// The worker that writes the new date into one picture for the picture dating dialog.
#pragma once

#include <wx/string.h>
#include <wx/thread.h>

#include <functional>
#include <vector>

class UserQuestions;
class wxSQLite3Database;

// One picture's fields and the run's counters. The dialog fills the picture's fields before the
// worker starts and reads the outcome after it ended; no one else touches them meanwhile.
struct DatingJob {
    wxString PicturePath;   // folder + name + ".JPG"
    wxString FileName;      // name + ".JPG"
    int FolderIndex = -1;
    wxString NewDate;
    wxString OldDate; // the picture's DateTimeOriginal, empty when it has none
    wxString CameraMake;
    bool Force = false;
    int DateLength = 19;
    bool KeepOriginals = false;
    // For the row of a kept original.
    wxString MasterFolder;

    // Outcome of the picture.
    bool Dated = false;
    // The untouched copy kept in "Original", empty when none was made.
    wxString OriginalPath;
    wxString Error;
    // The run must stop at this picture, which was left as it was with its row: its row could
    // not be readied (another program holds the database and the user gave up, the disk is
    // full, an input/output error, another failure of the database). `StopText` says which.
    bool Stop = false;
    wxString StopText;

    int DatedCount = 0;
    int CameraDatedCount = 0;
    int OriginalsCount = 0;
    int FailedCount = 0;
    int ReadOnlyCount = 0;
    // Why pictures could not be dated: the writer's words with the system's errno (0 when
    // none) and the folder, each cause once, in the order met.
    struct Failure {
        wxString Error;
        int SystemError = 0;
        wxString Folder;
        bool operator==(const Failure&) const = default;
    };
    std::vector<Failure> Failures;
};

// A date written by a camera stays unless the user forces its replacement; an unset camera
// clock ("0000:00:00 00:00:00") does not count as a camera date.
bool KeepsCameraDate(const DatingJob& job);

// The worker's whole job for the picture named in `job`: writes the new date unless the camera's
// date stays, and counts the outcome.
void FinishDating(DatingJob& job);

// One picture of a dating run with its rows (see PictureDateRow): `write` does the picture's
// FinishDating (on the worker, or itself), and the rows follow what the picture then holds;
// an original it kept is recorded with them (RecordKeptOriginal); when its row cannot be
// written the picture gets its former bytes and row back, and the run stops there (`job.Stop`).
// Each change of the rows is a write transaction of its own, begun as every change begins one
// (BeginChangeOrAsk): while another program holds the database `questions` is asked whether
// to try again, on the calling thread, never from within `write`. When the rows cannot be
// readied, `write` is not called, the picture and its rows stay as they were and `job.Stop` is
// set. False when a written date could not be given to a row.
bool DatePictureAndRow(wxSQLite3Database* db, UserQuestions& questions, DatingJob& job,
                       const std::function<void(DatingJob&)>& write);

class DatingFinalizationThread : public wxThread {
public:
    explicit DatingFinalizationThread(DatingJob& job);

protected:
    ExitCode Entry() override;

private:
    DatingJob& job_;
};
