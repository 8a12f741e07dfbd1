// Brings a camera card's pictures into a master folder with the program's own transfer and
// compares its time with a plain copy of the same files followed by a sync.
//   transfer --make CARD --pictures N   writes CARD/DCIM/100CANON/IMG_0001.JPG ... (8.6 MP)
//   transfer CARD MASTER CAPTION        transfers every file of CARD's DCIM folders into a new
//                                       event folder of MASTER; prints
//                                       "transfer_N measured reference ratio" (seconds)
#include "acquire/PictureTransfer.h"
#include "base/ExifReader.h"
#include "base/MasterDatabase.h"
#include "base/PictureDatabase.h"
#include "base/PictureNames.h"
#include "base/UserMessage.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/MediaRoots.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 3600 x 2400 gives 8,640,000 pixels, the 8.6 MP of the usage text.
constexpr int PictureWidth = 3600;
constexpr int PictureHeight = 2400;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The sections of a textured picture after its SOI (and JFIF header), as a camera writes them.
Bytes CameraImageSections()
{
    wxImage image(PictureWidth, PictureHeight);
    unsigned char* rgb = image.GetData();
    // A xorshift generator with a fixed start, so every run makes the same picture. The state must
    // not be zero, since shifts and XORs would keep it zero for good.
    uint32_t state = 2463534242u;
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The low five bits give 0 to 31, so the grain runs from -16 to 15.
            const int grain = static_cast<int>(state & 31) - 16;
            // The base stays within 0 to 238. At x = 700, y = 500 it is (100 + 100) % 200 + 85 %
            // 40 = 5; with a grain of -10 red is clamped to 0, green becomes 52 and blue 215.
            const int base = (x / 7 + y / 5) % 200 + ((x * y) >> 12) % 40;
            *rgb++ = static_cast<unsigned char>(std::clamp(base + grain, 0, 255));
            *rgb++ = static_cast<unsigned char>(std::clamp(base / 2 + 60 + grain, 0, 255));
            *rgb++ = static_cast<unsigned char>(std::clamp(230 - base + grain, 0, 255));
        }
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_JPEG))
        return {};
    Bytes encoded(out.GetLength());
    out.CopyTo(encoded.data(), encoded.size());
    // Starts behind the two bytes of the SOI, which MakeCard writes again itself. The APP0 length
    // counts its own two bytes but not the marker, hence the extra 2: with length bytes 00 10 the
    // copy starts at 2 + 2 + 16 = 20.
    size_t at = 2;
    // A JFIF header of the toolkit's writer is not what a camera writes.
    if (encoded.size() > 6 && encoded[at] == 0xFF && encoded[at + 1] == 0xE0)
        at += 2 + (encoded[at + 2] << 8 | encoded[at + 3]);
    return Bytes(encoded.begin() + static_cast<long>(at), encoded.end());
}

// Returns the exit code for main, 0 or 2. The costly encoding is done once; the pictures differ in
// their EXIF date and name, not in their image data.
int MakeCard(const wxString& card, int count)
{
    const wxString folder = JoinPath(JoinPath(card, "DCIM"), "100CANON");
    if (!wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL))
        return 2;
    const Bytes image = CameraImageSections();
    if (image.empty())
        return 2;
    for (int i = 1; i <= count; ++i) {
        // Each picture is taken one second after the one before, starting from 10:00:01. Number
        // 3725 gets 11:02:05, and the hour stays below 24 for numbers under 50400.
        ExifBuilder exif;
        exif.Make("Canon")
            .Model("Canon EOS 40D")
            .Orientation(1)
            .DateTimeOriginal(wxString::Format("2013:07:14 %02d:%02d:%02d", 10 + i / 3600,
                                               i / 60 % 60, i % 60)
                                  .ToStdString());
        const Bytes file = JpegBuilder().Soi().Exif(exif).Raw(image).Data();
        if (!WriteBytes(JoinPath(folder, wxString::Format("IMG_%04d.JPG", i)), file))
            return 2;
    }
    return 0;
}

// Every file the dialog would list in the card's picture folders, in path order.
std::vector<wxString> CardFiles(const wxString& card)
{
    std::vector<wxString> files;
    const wxString dcim = FindFolderNoCase(StripTrailingSeparator(card), "DCIM");
    std::vector<DirectoryEntry> entries;
    // A card without a DCIM folder, or with one that cannot be listed, gives an empty list, which
    // Transfer reports as no pictures.
    if (dcim.empty() || !ListDirectory(dcim, entries))
        return files;
    for (const DirectoryEntry& entry : entries) {
        // Files lying directly in DCIM and folders whose name starts with a dot are passed over.
        if (!entry.isFolder || entry.name.StartsWith("."))
            continue;
        // A path that is listed twice keeps its first place and is entered once, so the number of
        // files can be compared with the number copied.
        for (const wxString& file : ListSourceFiles(JoinPath(dcim, entry.name)))
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
    }
    return files;
}

// The bytes are thrown away; the point is to bring the file into the page cache. The buffer must
// not be empty, since a read of zero bytes returns 0 and would look like the end of the file.
bool ReadAll(const wxString& path, std::vector<char>& buffer)
{
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n = 0;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
    }
    close(fd);
    // The loop ends with 0 at the end of the file and with -1 on a read error.
    return n == 0;
}

// A plain copy of every file into `folder`, then a sync.
bool PlainCopy(const std::vector<wxString>& files, const wxString& folder)
{
    std::vector<char> buffer(2 * 1024 * 1024);
    for (const wxString& file : files) {
        const int in = open(file.fn_str(), O_RDONLY | O_CLOEXEC);
        // O_EXCL refuses a name that already exists. Two card folders holding the same file name
        // therefore end the copy with false instead of one file overwriting the other.
        const int out = open(JoinPath(folder, PathLeaf(file)).fn_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (in < 0 || out < 0)
            return false;
        ssize_t n = 0;
        while ((n = read(in, buffer.data(), buffer.size())) > 0)
            if (!WriteAll(out, buffer.data(), static_cast<size_t>(n)))
                return false;
        close(in);
        // Some file systems report a write error only at close, so its result counts as well. A
        // negative n is a read error that ended the loop above.
        if (close(out) != 0 || n < 0)
            return false;
    }
    // The caller's clock is still running, so the time to bring the data to the disk belongs to
    // the reference.
    sync();
    return true;
}

// All preparation happens outside the two timed stretches. Returns 2 when the setup or the
// reference copy fails, 1 when the transfer itself falls short and 0 on success.
int Transfer(const wxString& card, const wxString& masterArgument, const wxString& caption)
{
    const wxString master = EnsureTrailingSeparator(masterArgument);
    if (!wxDirExists(master) && !wxFileName::Mkdir(master, 0777, wxPATH_MKDIR_FULL))
        return 2;
    if (!EnsureMasterDatabase(master).Ready)
        return 2;
    const std::vector<wxString> files = CardFiles(card);
    if (files.empty()) {
        std::fprintf(stderr, "no pictures on %s\n", static_cast<const char*>(card.utf8_str()));
        return 2;
    }
    ExifReader reader;
    const wxString dcim = FindFolderNoCase(StripTrailingSeparator(card), "DCIM");
    const wxString date = ProposeFolderDate(dcim, wxString(), &reader);
    if (date.empty()) {
        std::fprintf(stderr, "no dated picture on the card\n");
        return 2;
    }
    wxString destination, year;
    // The caption is tested first, so a refused one leaves no folder behind. The chain call fills
    // in destination and year, which the transfer needs further down.
    if (!IsAcceptedCaptionText(caption) ||
        !CreateEventFolderChain(master, date + " " + caption, destination, year)) {
        std::fprintf(stderr, "the event folder could not be made\n");
        return 2;
    }

    // Both runs read the card from the page cache.
    std::vector<char> buffer(2 * 1024 * 1024);
    for (const wxString& file : files)
        ReadAll(file, buffer);

    // The reference writes to the same file system as the master folder, beside it.
    std::string templ =
        JoinPath(ParentFolder(StripTrailingSeparator(master)), ".transfer-reference-XXXXXX")
            .utf8_string();
    // mkdtemp replaces the six X in place, so it needs the writable string, and the pointer it
    // returns leads into templ.
    const char* made = mkdtemp(templ.data());
    if (!made)
        return 2;
    const wxString referenceFolder = wxString::FromUTF8(made);
    // Writes out what is still pending from the setup, so that the sync inside PlainCopy is not
    // charged for it.
    sync();
    auto start = std::chrono::steady_clock::now();
    const bool copied = PlainCopy(files, referenceFolder);
    // Taken before the folder is removed, so the removal does not count. The removal comes before
    // the test of copied, so a failed copy is cleared away too.
    const double reference = Seconds(start);
    RemoveTree(referenceFolder);
    if (!copied)
        return 2;
    // Gives the transfer the same start as the reference, with no writes of the copy or its
    // removal still waiting.
    sync();

    wxSQLite3Database db;
    OpenPictureDatabase(db, DatabasePathOf(master));
    bool postfixesMoved = false;
    if (!CheckDatabaseTables(db, postfixesMoved))
        return 2;
    TypeTable types;
    // The types are counted from the same list that is transferred, before the clock starts.
    types.CountFiles(files, nullptr);
    TransferSettings settings;
    settings.masterFolder = master;
    settings.fileYear = year;
    TransferObserver quiet;
    // The reference's writes may have pushed the card out of the cache: read it in again.
    for (const wxString& file : files)
        ReadAll(file, buffer);
    start = std::chrono::steady_clock::now();
    const TransferOutcome outcome =
        TransferPictures(db, files, destination, types, settings, quiet, reader);
    const double measured = Seconds(start);
    db.Close();
    // Both tests are needed for a pass: no reported failure, and as many files copied as were
    // listed.
    if (outcome.failed || outcome.filesCopied != static_cast<int>(files.size())) {
        std::fprintf(stderr, "transfer failed: %d of %zu copied %s\n", outcome.filesCopied,
                     files.size(), static_cast<const char*>(outcome.databaseError.utf8_str()));
        return 1;
    }
    // A ratio above 1 means the transfer took longer than the plain copy: 3.0 s against 2.4 s
    // prints 1.25.
    std::printf("transfer_%zu %.3f %.3f %.2f\n", files.size(), measured, reference,
                reference > 0 ? measured / reference : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    wxInitAllImageHandlers();
    // Messages go to stderr and are answered with OK at once, so no window waits for a user during
    // a run. This must be set before Transfer is called.
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return static_cast<int>(wxOK);
    });
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--make" && args[2] == "--pictures") {
        // Text that is no number becomes 0 and ends with exit code 2 before a folder is made.
        const int count = std::atoi(args[3].c_str());
        return count > 0 ? MakeCard(wxString::FromUTF8(args[1]), count) : 2;
    }
    if (args.size() == 3)
        return Transfer(wxString::FromUTF8(args[0]), wxString::FromUTF8(args[1]),
                        wxString::FromUTF8(args[2]));
    std::fprintf(stderr, "usage: transfer --make CARD --pictures N | transfer CARD MASTER "
                         "CAPTION\n");
    return 2;
}
