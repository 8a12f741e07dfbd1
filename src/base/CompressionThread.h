// The worker that makes the reduced e-mail copy of a picture.
#pragma once

#include "base/ExifSave.h"

#include <wx/gdicmn.h>
#include <wx/thread.h>

#include <cstdint>

class wxImage;

class CompressionThread : public wxThread {
public:
    // `picture` is the loaded picture; the copy goes to folder + "Email/" + pictureName +
    // extension. The worker writes `exifSaveCode` and then sets `compressionDone`; its owner
    // reads both after the wait. The code is an ExifSaveResult. `pictureSize` is the size of
    // the picture itself when it was decoded smaller (see CopyBox); by default the image's.
    CompressionThread(const wxImage* picture, const wxString& folder, const wxString& pictureName,
                      const wxString& extension, int32_t* exifSaveCode, bool* compressionDone,
                      const wxSize& pictureSize = wxDefaultSize);

    // After the wait: where the copy goes, and what failed when the code is
    // ExifSaveImageFailed.
    wxString CopyPath;
    ExifSaveFailure Failure;

    // The longer side of a copy.
    static constexpr int LongerSide = 1000;
    // The size of the copy: the longer side LongerSide pixels, the other in proportion; a
    // picture already within that keeps its own size.
    static wxSize ReducedSize(int width, int height);
    // The box a picture may be decoded to fit for its copy: the decoder's image is then no
    // smaller than the copy.
    static wxSize CopyBox() { return wxSize(LongerSide, LongerSide); }

protected:
    ExitCode Entry() override;

private:
    const wxImage* picture_;
    wxSize pictureSize_;
    wxString folder_;
    wxString fileName_;
    int32_t* exifSaveCode_;
    bool* compressionDone_;
};

// The message of an e-mail copy that was not made, translated; empty when the code has none:
// which picture, what failed (a picture that is gone, one that cannot be decoded, a full disk,
// the system's reason), and that no copy was made. `picturePath` is the picture's own path.
wxString CompressionErrorText(const wxString& pictureName, ExifSaveResult result,
                              const ExifSaveFailure& failure, const wxString& picturePath,
                              const wxString& copyPath);
