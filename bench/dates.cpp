// Times writing a date into every JPEG below a folder with the program's date writer, each
// picture read and its job run as the dating dialog's worker runs it with the force option on,
// against the least a crash-safe rewrite of the same picture costs: read it, write a temporary
// copy beside it, flush that, rename it over the picture and flush the folder. The worker's
// thread is left out: it is the dialog's way of keeping its window alive, not part of the
// writing.
//
//   dates --make DIR --pictures N [--undated | --no-exif]
//                                    write N camera pictures into DIR: with a camera date,
//                                    with EXIF but no date field, or without EXIF
//   dates DIR DATE                   write DATE ("YYYY:MM:DD HH:MM:SS") into every JPEG below DIR
//
// Prints "dates_N measured reference ratio" (seconds).
#include "base/DateWriter.h"
#include "base/ExifReader.h"
#include "maintenance/DatingFinalizationThread.h"
#include "platform/FileSystem.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"

#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Usage()
{
    std::fprintf(stderr, "usage: dates --make DIR --pictures N [--undated | --no-exif]\n"
                         "       dates DIR DATE\n");
    return 2;
}

enum class Kind { Dated, Undated, NoExif };

int Make(const wxString& folder, int count, Kind kind)
{
    if (count <= 0 || (!wxDirExists(folder) && !wxMkdir(folder)))
        return Usage();
    for (int i = 1; i <= count; ++i) {
        CameraJpeg picture;
        picture.width = 1600;
        picture.height = 1200;
        picture.dateTimeOriginal = wxString::Format("2013:07:14 %02d:%02d:%02d", 8 + i / 3600 % 12,
                                                    i / 60 % 60, i % 60)
                                       .ToStdString();
        picture.make = "Testcam";
        if (kind != Kind::Dated)
            picture.dateTimeOriginal.clear();
        Bytes bytes = MakeCameraJpeg(picture);
        if (kind == Kind::NoExif)
            bytes = JpegBuilder().Soi().Jfif().Image(picture.width, picture.height).Data();
        const wxString path = folder + wxString::Format("%04d  Camera.JPG", i);
        if (!WriteBytes(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (const char*)path.utf8_str());
            return 1;
        }
    }
    // On disk, as a collection's pictures are: a picture still waiting in the cache would cost
    // whichever rewrite replaces it first less than one that is on disk.
    if (!SyncFileSystem(folder)) {
        std::fprintf(stderr, "cannot flush %s\n", (const char*)folder.utf8_str());
        return 1;
    }
    std::printf("made %d pictures\n", count);
    return 0;
}

bool ReadAll(int fd, std::vector<char>& bytes)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return false;
    bytes.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The reference: the picture rewritten with its own bytes in the least crash-safe way.
bool Rewrite(const wxString& path, std::vector<char>& bytes)
{
    const wxString temporary = ParentFolder(path) + ".R~" + PathLeaf(path);
    const int in = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const bool read = ReadAll(in, bytes);
    close(in);
    if (!read)
        return false;
    const int out = open(temporary.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    bool ok = WriteAll(out, bytes.data(), bytes.size()) && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    ok = ok && rename(temporary.fn_str(), path.fn_str()) == 0;
    if (!ok) {
        unlink(temporary.fn_str());
        return false;
    }
    const int folder = open(ParentFolder(path).fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = folder >= 0 && fsync(folder) == 0;
    if (folder >= 0)
        close(folder);
    return ok;
}

std::vector<wxString> JpegFiles(const wxString& folder)
{
    std::vector<wxString> files;
    for (const FolderListing& listing : ListFolderTree(folder))
        for (const wxString& name : listing.fileNames)
            if (HasExtensionNoCase(name, "JPG"))
                files.push_back(listing.folder + name);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    wxInitAllImageHandlers();
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--make") == 0 &&
        std::strcmp(argv[3], "--pictures") == 0) {
        Kind kind = Kind::Dated;
        if (argc == 6 && std::strcmp(argv[5], "--undated") == 0)
            kind = Kind::Undated;
        else if (argc == 6 && std::strcmp(argv[5], "--no-exif") == 0)
            kind = Kind::NoExif;
        else if (argc == 6)
            return Usage();
        return Make(EnsureTrailingSeparator(wxString::FromUTF8(argv[2])), std::atoi(argv[4]), kind);
    }
    if (argc != 3)
        return Usage();
    const wxString folder = EnsureTrailingSeparator(wxString::FromUTF8(argv[1]));
    const wxString date = wxString::FromUTF8(argv[2]);
    if (!wxDirExists(folder) || date.length() != ExifDateLength)
        return Usage();
    const std::vector<wxString> files = JpegFiles(folder);

    // Each picture's reference rewrite is made next to its date writing, so that both meet the
    // disk in the same state. They take turns going first: the file system hands the second
    // one's new file the entry the first one's rename has just freed, which costs it a search
    // past the entries freed moments before, and that cost must fall on both alike.
    double reference = 0;
    double measured = 0;
    std::vector<char> bytes;
    ExifReader reader;
    DatingJob job;
    job.NewDate = date;
    job.Force = true;
    job.DateLength = int(ExifDateLength);
    const auto rewrite = [&](const wxString& path) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = Rewrite(path, bytes);
        reference += Seconds(start);
        if (!ok)
            std::fprintf(stderr, "cannot rewrite %s\n", (const char*)path.utf8_str());
        return ok;
    };
    // What the dialog does per picture: its reader, then the worker's job.
    const auto writeDate = [&](const wxString& path) {
        const auto start = std::chrono::steady_clock::now();
        job.PicturePath = path;
        job.FileName = PathLeaf(path);
        reader.Load(path);
        job.OldDate = wxString(reader.Info->DateTimeOriginal, wxConvISO8859_1);
        job.CameraMake = job.OldDate.empty() ? wxString() : wxString(reader.Info->Make, wxConvISO8859_1);
        if (job.OldDate != date)
            FinishDating(job);
        measured += Seconds(start);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const wxString& path = files[i];
        if (i % 2 == 1)
            writeDate(path);
        if (!rewrite(path))
            return 1;
        if (i % 2 == 0)
            writeDate(path);
    }
    if (job.FailedCount > 0)
        std::fprintf(stderr, "%d pictures could not be dated\n", job.FailedCount);
    std::printf("dates_%zu %.4f %.4f %.2f\n", files.size(), measured, reference,
                reference > 0 ? measured / reference : 0.0);
    return job.FailedCount > 0 ? 1 : 0;
}
