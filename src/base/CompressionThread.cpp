/*
 * Saves an e-mail copy of a picture on a worker thread, reduced where a side exceeds LongerSide,
 * and words the message for a copy that failed. Entry reports through the two pointers given to
 * the constructor and keeps the copy's path and the failure details in the thread object.
 * CompressionErrorText turns such values into a message, preferring a text about the e-mail copy
 * to the general one of the save.
 */
#include "base/CompressionThread.h"

#include "base/DiskFull.h"
#include "base/JpegCodec.h"
#include "base/UserMessage.h"
#include "platform/Paths.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>

// The image and the two result pointers are kept, not copied, and Entry uses them without a null
// check: they must be valid and outlive the run. As the thread is joinable, its creator has to
// wait for it and free it.
CompressionThread::CompressionThread(const wxImage* picture, const wxString& folder,
                                     const wxString& pictureName, const wxString& extension,
                                     int32_t* exifSaveCode, bool* compressionDone,
                                     const wxSize& pictureSize)
    : wxThread(wxTHREAD_JOINABLE), picture_(picture), pictureSize_(pictureSize), folder_(folder),
      fileName_(pictureName + extension), exifSaveCode_(exifSaveCode),
      compressionDone_(compressionDone)
{
}

// Fits a size into a square of LongerSide, keeping the proportions and never enlarging. A picture
// twice LongerSide wide and LongerSide high comes out LongerSide wide and half as high.
wxSize CompressionThread::ReducedSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return wxSize(0, 0);
    if (width <= LongerSide && height <= LongerSide)
        return wxSize(width, height);
    // The product is formed in 64 bits, as it could overflow an int. A very narrow picture keeps
    // at least one pixel: width 3 at ten times LongerSide high divides to 0 and is raised to 1.
    if (width < height)
        return wxSize(std::max<int64_t>(1, int64_t(width) * LongerSide / height), LongerSide);
    return wxSize(LongerSide, std::max<int64_t>(1, int64_t(height) * LongerSide / width));
}

wxThread::ExitCode CompressionThread::Entry()
{
    // A picture already within the size is saved at its own size, straight from its image;
    // the size of a larger one comes from the picture's own, whatever its image's.
    const wxImage* copy = picture_;
    // Declared outside the block because `copy` may point to it until the save has used it.
    wxImage reduced;
    // An invalid image skips the scaling and goes to the save as it is.
    if (picture_->IsOk()) {
        const wxSize own =
            pictureSize_.x > 0 && pictureSize_.y > 0 ? pictureSize_ : picture_->GetSize();
        const wxSize size = ReducedSize(own.x, own.y);
        // The comparison is with the image's size, not the picture's: an image that was loaded at
        // the target size already needs no scaling.
        if (size != picture_->GetSize()) {
            reduced = picture_->Scale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_NORMAL);
            copy = &reduced;
        }
    }
    ExifSaveResult result = ExifSaveDone;
    // The constructor does the saving, so the path, the failure and the result can be read right
    // after it.
    ExifSave save(folder_, fileName_, *copy, false, &result, true);
    CopyPath = save.DestinationPath;
    Failure = save.Failure;
    *exifSaveCode_ = result;
    *compressionDone_ = true;
    return nullptr;
}

namespace {

// The text of a copy that stopped at `failure`; empty where the save's own text fits.
wxString CopyFailureText(const wxString& pictureName, const ExifSaveFailure& failure,
                         const wxString& picturePath, const wxString& copyPath)
{
    const MessageTokens name = MessageTokens().Star(pictureName);
    const wxString folder = ParentFolder(copyPath);
    switch (failure.step) {
    case ExifSaveFailure::Step::Read:
        // A read failure is explained with the picture's path; the write failure below names the
        // copy's folder, where the error arose.
        return FileFailureText(
            name.Apply(Translate("Picture '*' could not be read: no e-mail copy was made")),
            picturePath, failure.error);
    case ExifSaveFailure::Step::Decode: {
        // A sound picture refused for what decoding it would cost is no damaged one.
        const JpegCost cost = JpegFileCost(picturePath);
        if (cost.TooCostly)
            return MessageTokens(name).X(JpegCostText(cost)).Apply(
                Translate("Picture '*' is too large for the program to reduce: x?. No e-mail "
                          "copy was made"));
        return name.Apply(Translate("Picture '*' could not be decoded: it is damaged or not a "
                                    "picture the program can reduce. No e-mail copy was made"));
    }
    case ExifSaveFailure::Step::Write: {
        // A full disk is tested first because its text tells the user more than a general write
        // error; an empty text means the error was another one.
        const wxString full = DiskFullText(failure.error, folder);
        if (!full.empty())
            return full + "\n\n" + name.Apply(Translate("No e-mail copy of picture '*' was made"));
        return FileFailureText(
            name.Apply(Translate("The e-mail copy of picture '*' could not be written")), folder,
            failure.error);
    }
    case ExifSaveFailure::Step::ReadBack:
        return name.Apply(Translate("The e-mail copy of picture '*' did not read back as it was "
                                    "written: no copy was made"));
    case ExifSaveFailure::Step::Encode:
    // These steps have no text of their own here: the empty string sends the caller on to
    // ExifSaveErrorText.
    case ExifSaveFailure::Step::None:
        break;
    }
    return wxString();
}

} // namespace

// Chooses the message in two stages: a failed image save is worded by its step and a failed rename
// by what stands at copyPath, while other results, and steps without their own text, get the
// general save message.
wxString CompressionErrorText(const wxString& pictureName, ExifSaveResult result,
                              const ExifSaveFailure& failure, const wxString& picturePath,
                              const wxString& copyPath)
{
    const MessageTokens name = MessageTokens().Star(pictureName);
    if (result == ExifSaveImageFailed) {
        const wxString text = CopyFailureText(pictureName, failure, picturePath, copyPath);
        if (!text.empty())
            return text;
    } else if (result == ExifSaveRenameFailed) {
        // The copy is never put over a file of that name.
        if (wxFileName::Exists(copyPath, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            return MessageTokens(name).X(copyPath).Apply(
                Translate("Picture '*' has an e-mail copy already, 'x?': it was left as it is"));
        // No file has the copy's name, so the rename failed for another reason and the text names
        // the folder instead of the file.
        return MessageTokens(name).X(ParentFolder(copyPath)).Apply(
            Translate("The e-mail copy of picture '*' could not be put in its folder 'x?': no "
                      "copy was made"));
    }
    return ExifSaveErrorText(pictureName, result, failure, picturePath);
}
