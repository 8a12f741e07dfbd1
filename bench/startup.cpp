// Times the program's start on a large collection: from the start of the process to the main
// window showing the folder the user left it on, when nothing changed on disk since the last
// run. Run under a display:
//
//   startup --make DIR [--folders F] [--pictures N]   fill DIR/master (100000 pictures in 1000
//                                                     folders by default) and DIR/data
//   startup DIR                                       one warm-up start, then three timed ones,
//                                                     then the start's look at the database alone
//
// Every start is a process of its own, the program as a user starts it.
#include "app/Vardelo5App.h"
#include "app/VardeloMain.h"
#include "base/AppData.h"
#include "base/DatabaseAccess.h"
#include "base/SettingsFile.h"
#include "base/UserMessage.h"
#include "mainpanel/Vardelo.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "support/SyntheticCollection.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Seconds the process has been running, from the kernel's record of its start.
double ProcessAgeSeconds()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field; // field 22 is the start time in clock ticks after boot
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream uptime("/proc/uptime");
    double now = 0;
    uptime >> now;
    return now - started;
}

wxString Folder(const wxString& dir, const char* name)
{
    return EnsureTrailingSeparator(JoinPath(EnsureTrailingSeparator(dir), name));
}

int Make(const wxString& dir, int folders, int pictures)
{
    const wxString master = Folder(dir, "master");
    const wxString data = Folder(dir, "data");
    if (wxFileName::DirExists(master)) {
        std::fprintf(stderr, "%s exists already\n", (const char*)master.utf8_str());
        return 1;
    }
    SyntheticCollectionShape shape;
    shape.eventFolders = folders;
    shape.pictures = pictures;
    SyntheticCollectionCounts counts;
    const auto start = std::chrono::steady_clock::now();
    if (!MakeSyntheticCollection(master, shape, &counts) ||
        !wxFileName::Mkdir(data, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return 1;
    // The user last looked at the collection's newest event folder.
    wxString last;
    for (const FolderListing& listing : ListFolderTree(master))
        if (std::any_of(listing.fileNames.begin(), listing.fileNames.end(),
                        [](const wxString& n) { return HasExtensionNoCase(n, "JPG"); }) &&
            !listing.folder.Contains("/Email/"))
            last = std::max(last, listing.folder);
    AppData settings;
    settings.BaseMasterFolder = master;
    settings.CurrentFolder = last;
    if (!WriteAppDataFile(data + "Vardelo5.ini", settings))
        return 1;
    std::printf("made %d pictures, %d files in %d folders in %.1f s; last folder %s\n",
                counts.pictures, counts.files, counts.folders,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                (const char*)last.utf8_str());
    return 0;
}

// One start of the program in this process: the times go to standard output, then it quits.
class TimedStart : public wxApp {
public:
    bool OnInit() override
    {
        wxSetEnv("VARDELO_DATA_DIR", Folder(argv[2], "data"));
        wxUnsetEnv("VARDELO_UPDATE_URL");
        SetMessagePresenter([](const wxString& text, const wxString&, long) {
            wxString line = text;
            line.Replace("\n", " ");
            std::printf("message: %s\n", (const char*)line.utf8_str());
            return static_cast<int>(wxOK);
        });
        if (!StartProgram(instance_))
            return false;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<VardeloMain*>(top))
                frame_ = frame;
        if (!frame_)
            return false;
        Bind(wxEVT_IDLE, &TimedStart::OnIdle, this);
        return true;
    }

private:
    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        Vardelo* panel = frame_->Panel;
        if (reported_ || !panel || panel->Startup.LoadEndTime.empty())
            return;
        reported_ = true;
        std::printf("shown: %.0f ms after the process started; folder %s with %u pictures; "
                    "recorded load %d s\n",
                    ProcessAgeSeconds() * 1000, (const char*)panel->CurrentFolder.utf8_str(),
                    panel->PictureList->GetCount(), panel->SecondsToLoad);
        std::fflush(stdout);
        frame_->Close();
    }

    std::unique_ptr<SingleInstance> instance_;
    VardeloMain* frame_ = nullptr;
    bool reported_ = false;
};

// The start's look at the database (ProbeDatabase) and the integrity check within it, timed
// alone on the warm page cache: what the start would save without them.
void TimeDatabaseProbe(const wxString& dir)
{
    const wxString path = Folder(dir, "master") + "Vardelo5.db";
    const auto millisecondsOf = [](auto&& step) {
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            step();
            best = std::min(best, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
        }
        return best;
    };
    const double probe = millisecondsOf([&] { ProbeDatabase(path, StartDatabaseWaitMs); });
    wxSQLite3Database db;
    db.Open(path);
    const double check = millisecondsOf([&] {
        wxSQLite3ResultSet result = db.ExecuteQuery("PRAGMA quick_check(1)");
        result.NextRow();
        result.Finalize();
    });
    db.Close();
    std::printf("database %.1f MiB: the start's probe %.1f ms, of which quick_check(1) %.1f ms "
                "(best of 3)\n",
                double(wxFileName::GetSize(path).GetValue()) / (1 << 20), probe, check);
}

int Usage()
{
    std::fprintf(stderr, "usage: startup --make DIR [--folders F] [--pictures N]\n"
                         "       startup DIR\n");
    return 2;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TimedStart);

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--run") == 0)
        return wxEntry(argc, argv);

    wxInitializer initializer;
    if (argc >= 3 && std::strcmp(argv[1], "--make") == 0) {
        int folders = 1000, pictures = 100000;
        for (int i = 3; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--folders") == 0)
                folders = std::atoi(argv[i + 1]);
            else if (std::strcmp(argv[i], "--pictures") == 0)
                pictures = std::atoi(argv[i + 1]);
            else
                return Usage();
        }
        return Make(wxString::FromUTF8(argv[2]), folders, pictures);
    }
    if (argc != 2)
        return Usage();

    // The warm-up start records what the collection holds and fills the page cache.
    const std::string self = wxStandardPaths::Get().GetExecutablePath().ToStdString();
    for (int run = 0; run < 4; ++run) {
        std::printf(run == 0 ? "warm-up: " : "run %d: ", run);
        std::fflush(stdout);
        const char* const child[] = {self.c_str(), "--run", argv[1], nullptr};
        if (wxExecute(child, wxEXEC_SYNC) != 0)
            return 1;
    }
    TimeDatabaseProbe(wxString::FromUTF8(argv[1]));
    return 0;
}
