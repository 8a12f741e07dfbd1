#include "base/CompressionThread.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>

CompressionThread::CompressionThread(const wxImage* picture, const wxString& folder,
                                     const wxString& pictureName, const wxString& extension,
                                     int32_t* exifSaveCode, bool* compressionDone)
    : wxThread(wxTHREAD_JOINABLE), picture_(picture), folder_(folder),
      fileName_(pictureName + extension), exifSaveCode_(exifSaveCode),
      compressionDone_(compressionDone)
{
}

wxSize CompressionThread::ReducedSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return wxSize(0, 0);
    if (width <= 1000 && height <= 1000)
        return wxSize(width, height);
    if (width < height)
        return wxSize(std::max<int64_t>(1, int64_t(width) * 1000 / height), 1000);
    return wxSize(1000, std::max<int64_t>(1, int64_t(height) * 1000 / width));
}

wxThread::ExitCode CompressionThread::Entry()
{
    // A picture already within the size is saved at its own size, straight from its image.
    const wxImage* copy = picture_;
    wxImage reduced;
    if (picture_->IsOk()) {
        const wxSize size = ReducedSize(picture_->GetWidth(), picture_->GetHeight());
        if (size != picture_->GetSize()) {
            reduced = picture_->Scale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_NORMAL);
            copy = &reduced;
        }
    }
    ExifSaveResult result = ExifSaveDone;
    ExifSave save(folder_, fileName_, *copy, false, &result, true);
    *exifSaveCode_ = result;
    *compressionDone_ = true;
    return nullptr;
}
