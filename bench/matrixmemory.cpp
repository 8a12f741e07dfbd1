// The memory the thumbnail matrix takes while it pages through large pictures, and what it
// leaves behind once destroyed.
//   matrixmemory --make DIR --pictures N   writes N pictures of 6000 x 4000 (a few distinct
//                                          ones, the others hard links to them)
//   matrixmemory DIR                       opens the matrix on the screen (needs a display),
//                                          pages through every picture at 1, 2 and 6 rows and
//                                          closes it
// Prints: matrix_memory_N peak_MiB after_close_MiB
//         matrix_memory_N measured reference ratio
// with the largest growth of the resident memory over the run as measured, and the pixels of
// the largest page shown (its cells' width x height x 3) as reference, both in MiB.
#include "base/UserMessage.h"
#include "platform/Paths.h"
#include "support/JpegBuilder.h"
#include "viewing/PictureMatrix.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int DistinctPictures = 4;
constexpr double MiB = 1024.0 * 1024.0;

// The resident set of this process, in bytes.
double ResidentBytes()
{
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    long pages = 0;
    long resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0;
}

wxString PictureName(const wxString& folder, int i)
{
    return folder + wxString::Format("/%04d  Camera.JPG", i + 1);
}

bool MakePictures(const wxString& folder, int count)
{
    if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL))
        return false;
    for (int i = 0; i < count; ++i) {
        const wxString path = PictureName(folder, i);
        if (wxFileName::FileExists(path) && !wxRemoveFile(path))
            return false;
        if (i >= DistinctPictures) {
            const wxString original = PictureName(folder, i % DistinctPictures);
            if (link(original.fn_str(), path.fn_str()) != 0)
                return false;
            continue;
        }
        const Bytes file = DetailedCameraJpeg(6000, 4000, unsigned(i), 90);
        if (file.empty())
            return false;
        if (!WriteBytes(path, file))
            return false;
    }
    return true;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Lets the toolkit run until `done` holds, noting the resident peak; false after two minutes.
bool RunUntil(const std::function<bool()>& done, double& peak)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        peak = std::max(peak, ResidentBytes());
        if (done())
            return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::minutes(2))
            return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(1);
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: matrixmemory --make DIR --pictures N | matrixmemory DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--make" && std::string(argv[3]) == "--pictures") {
        wxInitializer initializer;
        wxInitAllImageHandlers();
        const int count = std::atoi(argv[4]);
        if (count <= 0)
            return Usage();
        if (!MakePictures(wxString::FromUTF8(argv[2]), count)) {
            std::fprintf(stderr, "matrixmemory: the pictures could not be written\n");
            return 1;
        }
        return 0;
    }
    if (argc != 2)
        return Usage();

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "matrixmemory: no display\n");
        return 2;
    }
    wxInitAllImageHandlers();
    wxLogNull quiet;
    SetMessagePresenter([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return static_cast<int>(wxOK);
    });

    wxArrayString pictures;
    wxDir::GetAllFiles(wxString::FromUTF8(argv[1]), &pictures, "*.JPG", wxDIR_FILES);
    pictures.Sort();
    if (pictures.IsEmpty()) {
        std::fprintf(stderr, "matrixmemory: no pictures in %s\n", argv[1]);
        return 2;
    }
    const int count = int(pictures.GetCount());

    // What a first matrix costs once in a run, paid before the baseline by a small one on two
    // of the pictures, shown until loaded and destroyed: the code and font pages the toolkit
    // and the decoder bring in, and the allocator's heaps for the loader's threads, which later
    // matrices use again. The program opens a matrix for folder after folder; the matrix
    // measured is one of those.
    {
        wxArrayString few;
        for (size_t i = 0; i < std::min<size_t>(2, pictures.size()); ++i)
            few.Add(pictures[i]);
        auto* warmUp = new PictureMatrix(nullptr, "warm-up", wxPoint(0, 0), wxSize(640, 480));
        warmUp->Data.Pictures = few;
        warmUp->Data.RealFolder = true;
        warmUp->Data.WindowSize = wxSize(640, 480);
        warmUp->Data.Rows = 1;
        warmUp->Data.FirstShow = true;
        warmUp->Show();
        double ignored = 0;
        RunUntil([&] { return warmUp->PageLoaded(); }, ignored);
        warmUp->Close();
        warmUp->Destroy();
        int turns = 0;
        RunUntil([&] { return ++turns > 50; }, ignored);
    }
    const double baseline = ResidentBytes();
    double peak = baseline;

    const wxSize screen = wxDisplay(0u).GetClientArea().GetSize();
    auto* matrix = new PictureMatrix(nullptr, "Bench", wxPoint(0, 0), screen);
    PictureMatrixDTX data;
    data.Pictures = pictures;
    data.RealFolder = true;
    data.WindowSize = screen;
    data.Rows = 1;
    data.FirstShow = true;
    data.StartIndex = 0;
    matrix->Data.CopyFrom(data);
    matrix->Show();

    double largestPage = 0;
    bool complete = true;
    for (const int rows : {1, 2, 6}) {
        matrix->ChangeRows(rows);
        for (;;) {
            if (!RunUntil([&] { return matrix->PageLoaded(); }, peak)) {
                complete = false;
                break;
            }
            const MatrixLayout& layout = matrix->PageLayout();
            const int shown = std::min(layout.CellsPerPage(), count - matrix->FirstIndex());
            largestPage = std::max(largestPage, double(shown) * layout.Cell * layout.Cell * 3);
            if (matrix->FirstIndex() + layout.CellsPerPage() >= count)
                break;
            matrix->PageForward();
        }
        if (!complete)
            break;
        matrix->PageBack();
        while (matrix->FirstIndex() > 0)
            matrix->PageBack();
    }
    matrix->Close();
    matrix->Destroy();
    {
        int turns = 0;
        RunUntil([&] { return ++turns > 200; }, peak);
    }
    const double afterClose = ResidentBytes();
    if (!complete) {
        std::fprintf(stderr, "matrixmemory: a page did not load\n");
        return 1;
    }
    const double measured = (peak - baseline) / MiB;
    const double reference = largestPage / MiB;
    std::printf("matrix_memory_%d %.1f %.1f\n", count, measured, std::max(0.0, afterClose - baseline) / MiB);
    std::printf("matrix_memory_%d %.1f %.1f %.2f\n", count, measured, reference,
                reference > 0 ? measured / reference : 0.0);
    wxEntryCleanup();
    return 0;
}
