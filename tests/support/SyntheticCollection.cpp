/*
 * Writes a made-up master folder in one pass over its event folders, each with its pictures, clips
 * and extras, and counts along the way the folders and files that are to be recorded. One running
 * picture number decides across folder borders which pictures are undated or get a clip. Nothing
 * is random, so the same shape gives the same names and dates. The default shape makes 24 folders
 * (20 event, 2 MOV, 2 Email) and 204 files, 200 of them pictures.
 */
#include "support/SyntheticCollection.h"

#include "platform/Paths.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include <algorithm>
#include <string>

namespace {

wxString Digits(int value, int width)
{
    return wxString::Format("%0*d", width, value);
}

// Wide enough that names sort in number order up to 9999 pictures: 99 give 2 digits, 100 give 3,
// 1000 give 4.
int NumberWidth(int count)
{
    return count > 999 ? 4 : count > 99 ? 3 : 2;
}

// Files of one folder: their sections differ only in the EXIF date, so the image is encoded
// once.
class PictureWriter {
public:
    PictureWriter(int width, int height) : image_(EncodeImageSections(width, height)) {}

    bool Write(const wxString& path, const std::string& date) const
    {
        JpegBuilder jpeg;
        jpeg.Soi();
        // An empty date leaves out the whole EXIF block, camera and orientation included.
        if (!date.empty()) {
            ExifBuilder exif;
            exif.Make("Testcam").Model("TC-1").DateTimeOriginal(date).Orientation(1);
            jpeg.Exif(exif);
        }
        jpeg.Raw(image_);
        return jpeg.WriteTo(path);
    }

private:
    Bytes image_;
};

} // namespace

bool MakeSyntheticCollection(const wxString& masterFolder, const SyntheticCollectionShape& shape,
                             SyntheticCollectionCounts* made)
{
    const wxString master = EnsureTrailingSeparator(masterFolder);
    const PictureWriter writer(shape.width, shape.height);
    const Bytes video(512, 0x42);
    SyntheticCollectionCounts counts;
    const int folders = std::max(shape.eventFolders, 1);
    const int perYear = std::max(shape.foldersPerYear, 1);
    // Pictures written so far in all folders. Each folder's share is taken from what is left, so
    // 10 pictures in 3 folders fall as 3, 3 and 4, and the last folder takes the rest.
    int picture = 0;
    for (int f = 0; f < folders; ++f) {
        const int year = shape.firstYear + f / perYear;
        const int month = 1 + f % 12;
        // Days stop at 28 so that the date exists in every month; f = 13 gives month 2, day 2.
        const int day = 1 + (f / 12) % 28;
        const wxString yearText = Digits(year, 4);
        const wxString name = wxString::Format("%s %02d %02d Event %d", yearText, month, day, f + 1);
        const wxString folder =
            master + yearText.Left(3) + "0s/" + yearText + "/" + name + "/";
        if (!MakeFolders(folder))
            return false;
        ++counts.folders;

        // The remaining pictures spread over the remaining folders.
        const int here = (shape.pictures - picture) / (folders - f);
        const int width = NumberWidth(here);
        bool hasVideo = false;
        for (int i = 1; i <= here; ++i, ++picture) {
            // Counting starts at 0, so the very first picture is undated; the check for 0 also
            // keeps the modulo from dividing by zero.
            const bool undated = shape.undatedEvery > 0 && picture % shape.undatedEvery == 0;
            // The time follows the number in the folder: i = 1 gives 08:00:01, i = 3661 gives
            // 09:01:01.
            const std::string date =
                undated ? std::string()
                        : wxString::Format("%s:%02d:%02d %02d:%02d:%02d", yearText, month, day,
                                           8 + i / 3600 % 12, i / 60 % 60, i % 60)
                              .ToStdString();
            const wxString file = folder + Digits(i, width) + "  Event " +
                                  wxString::Format("%d", f + 1) + ".JPG";
            if (!writer.Write(file, date))
                return false;
            ++counts.files;
            ++counts.pictures;
            if (shape.videoEvery > 0 && picture % shape.videoEvery == 0) {
                if (!hasVideo && !MakeFolders(folder + "MOV"))
                    return false;
                const wxString clip = folder + "MOV/" + Digits(i, width) + "--.MOV";
                if (!WriteBytes(clip, video))
                    return false;
                if (!hasVideo)
                    ++counts.folders;
                hasVideo = true;
                ++counts.files;
            }
        }
        if (shape.extrasEvery > 0 && f % shape.extrasEvery == 0 && here > 0) {
            if (!MakeFolders(folder + "Email") ||
                !writer.Write(folder + "Email/" + Digits(1, width) + "  Event.JPG", "") ||
                !WriteTextFile(folder + "Thumbs.db", "thumbs"))
                return false;
            ++counts.folders;
            ++counts.files;
        }
        // An event folder without pictures stays on disk but is taken out of the count again.
        if (here == 0)
            --counts.folders;
    }
    // After a failure above, the caller's counts stay untouched.
    if (made)
        *made = counts;
    return true;
}
