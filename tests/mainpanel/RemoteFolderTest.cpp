/*
 * Takes the panel through work with another computer's master folder, played by a directory that
 * the tests create and remove. A background look finds the folder and enables the button;
 * switching copies the remote Vardelo5.db to RemoteVardelo5.db in the panel's own master folder
 * and works on that copy; closing the panel copies changes back. A marker file notes a copy in use
 * or not yet copied back, and a lock beside the remote database keeps other programs out. The
 * settings must be written before the panel is made, and the tests let the look answer before they
 * switch.
 */
#include "mainpanel/StartupFixture.h"

#include "filechanges/ChangeJournal.h"
#include "mainpanel/PanelOperation.h"
#include "platform/FolderLock.h"
#include "platform/PathProbe.h"
#include "support/KillChild.h"
#include "support/WindowDriver.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>

#include <atomic>
#include <memory>

#include <unistd.h>

namespace {

class RemoteFolder : public StartupFixture {
protected:
    // Without a name this is the share itself with its closing slash, the form that goes into the
    // settings and comes back from Master.Current().
    wxString Remote(const wxString& name = wxString()) const { return remoteRoot_.Path() + "share/" + name; }

    // The other computer's master folder with its database and one recorded folder.
    void PlugIn()
    {
        // Also called after Unplug, when it begins a fresh database holding row 1 again; nothing
        // of the earlier one comes back.
        MakeFolders(Remote());
        wxSQLite3Database db;
        OpenPictureDatabase(db, Remote("Vardelo5.db"));
        bool moved = false;
        CheckDatabaseTables(db, moved);
        db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES "
                         "(1, 2014, 'remote folder/')");
    }
    void Unplug() { wxFileName::Rmdir(Remote(), wxPATH_RMDIR_RECURSIVE); }

    void StartWithRemote()
    {
        // The local folder is of 2015, the remote one of 2014, so the year list tells which
        // database the panel shows.
        EventFolder("2015 07 14 Beach");
        AppData settings = Settings();
        settings.RemoteMasterFolder = Remote();
        WriteSettings(settings);
        MakePanel();
        RunStartup();
    }
    void Tick()
    {
        // The handler is called directly, so a test neither waits for the timer's interval nor
        // depends on it still running.
        wxTimerEvent tick(panel_->RemoteCheckTimer);
        panel_->OnRemoteCheckTimer(tick);
    }
    // Ticks until the look in the background has answered.
    void TickUntilAnswered()
    {
        Tick();
        // Each round gives the look 10 ms and then ticks to let the panel collect the answer.
        // After 50 rounds, some half a second, it stops without a failure, and the caller's checks
        // must tell.
        for (int i = 0; i < 50 && panel_->RemoteProbe && panel_->RemoteProbe->Running(); ++i) {
            wxMilliSleep(10);
            Tick();
        }
    }
    void Switch()
    {
        // One handler serves both directions, so a successful call flips between the remote copy
        // and the panel's own database. Calling it directly goes past the button's enabled state,
        // which tests check themselves where it matters.
        wxCommandEvent click(wxEVT_BUTTON, panel_->RemoteButton->GetId());
        panel_->OnRemoteComputer(click);
    }
    static long long FolderRows(const wxString& databasePath)
    {
        return static_cast<long long>(Column(databasePath, "SELECT FolderIndex FROM Folders").size());
    }

    TempDir remoteRoot_;
};

TEST_F(RemoteFolder, TheButtonWaitsForTheRemoteFolderAndTheCheckThenStops)
{
    StartWithRemote();
    EXPECT_TRUE(panel_->RemoteCheckTimer.IsRunning());
    TickUntilAnswered();
    EXPECT_FALSE(panel_->RemoteReachable);
    EXPECT_FALSE(panel_->RemoteButton->IsEnabled());
    EXPECT_TRUE(panel_->RemoteCheckTimer.IsRunning());

    PlugIn();
    TickUntilAnswered();
    EXPECT_TRUE(panel_->RemoteReachable);
    EXPECT_TRUE(panel_->RemoteButton->IsEnabled());
    // Once found, the folder needs no more looks. Before that the timer had to go on, or a share
    // connected later would go unnoticed.
    EXPECT_FALSE(panel_->RemoteCheckTimer.IsRunning());
}

TEST_F(RemoteFolder, TheCheckWaitsWhileAnOperationOfThePanelRuns)
{
    PlugIn();
    StartWithRemote();
    {
        PanelOperation reading(*panel_);
        // The share is there already, so it is the running operation that holds the button back.
        // Five ticks with pauses give a look time to answer if one were started.
        for (int i = 0; i < 5; ++i) {
            Tick();
            wxMilliSleep(10);
        }
        EXPECT_FALSE(panel_->RemoteButton->IsEnabled());
        EXPECT_TRUE(panel_->RemoteCheckTimer.IsRunning());
    }
    TickUntilAnswered();
    EXPECT_TRUE(panel_->RemoteButton->IsEnabled());
    EXPECT_FALSE(panel_->RemoteCheckTimer.IsRunning());
}

TEST_F(RemoteFolder, WithoutARemoteFolderNothingIsChecked)
{
    WriteSettings(Settings());
    MakePanel();
    RunStartup();
    EXPECT_FALSE(panel_->RemoteCheckTimer.IsRunning());
    EXPECT_FALSE(panel_->RemoteButton->IsEnabled());
    EXPECT_EQ(panel_->NamesOnDiskLabel->GetLabel(), "Names on disk");
}

TEST_F(RemoteFolder, AShareThatHangsNeverHoldsTheWindow)
{
    StartWithRemote();
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Replaces the panel's probe by one whose look ends when the test says so. The lambda holds
    // its own share of the flag, so the flag outlives the test body if the background look still
    // reads it.
    panel_->RemoteProbe = std::make_unique<PathProbe>([release](const std::string&, PathKind) {
        while (!*release)
            wxMilliSleep(2);
        return true;
    });
    wxStopWatch watch;
    for (int i = 0; i < 5; ++i)
        Tick();
    // The flag is set after this, so a tick that waited for the look would not come back at all.
    EXPECT_LT(watch.Time(), 1500);
    EXPECT_FALSE(panel_->RemoteButton->IsEnabled());
    EXPECT_TRUE(panel_->RemoteCheckTimer.IsRunning());
    *release = true;
    TickUntilAnswered();
    // The share was not created here; the panel goes by the probe's answer.
    EXPECT_TRUE(panel_->RemoteButton->IsEnabled());
}

TEST_F(RemoteFolder, RoundTripKeepsTheChangesAndCopiesThemBackAtExit)
{
    PlugIn();
    StartWithRemote();
    TickUntilAnswered();
    ASSERT_TRUE(panel_->RemoteButton->IsEnabled());

    Switch();
    ASSERT_TRUE(panel_->Master.RemoteMode());
    EXPECT_EQ(panel_->Master.Current(), Remote());
    // The folder is the remote one but the open database is the local copy; rows added to it do
    // not reach the remote file before the exit.
    EXPECT_EQ(panel_->Master.Database().GetDatabaseFilename("main"), Master("RemoteVardelo5.db"));
    EXPECT_EQ(panel_->RemoteButton->GetLabel(), "This computer");
    EXPECT_EQ(panel_->NamesOnDiskLabel->GetLabel(), "Names on disk - Remote computer");
    EXPECT_FALSE(panel_->MasterFolderCombo->IsEnabled());
    EXPECT_EQ(std::vector<wxString>(panel_->YearList.begin(), panel_->YearList.end()),
              std::vector<wxString>{"2014"});

    // Work on the copy that is not a move still counts as a change.
    panel_->Master.Database().ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                                   "VALUES (2, 2016, 'made here/')");
    Switch();
    EXPECT_FALSE(panel_->Master.RemoteMode());
    EXPECT_TRUE(panel_->Master.RemoteChanged());
    EXPECT_EQ(panel_->Master.Database().GetDatabaseFilename("main"), Master("Vardelo5.db"));
    EXPECT_EQ(panel_->Master.Current(), Master());
    EXPECT_EQ(panel_->RemoteButton->GetLabel(), "Remote computer");
    EXPECT_EQ(panel_->NamesOnDiskLabel->GetLabel(), "Names on disk - This computer");
    EXPECT_TRUE(panel_->MasterFolderCombo->IsEnabled() || panel_->MasterFolderChoices.empty());

    // Back to the remote computer: the copy with its changes is worked on, not replaced.
    Switch();
    ASSERT_TRUE(panel_->Master.RemoteMode());
    // The copy has two rows, the remote file still one; fetching it anew here would lose the row
    // made in between.
    EXPECT_EQ(FolderRows(Master("RemoteVardelo5.db")), 2);
    EXPECT_EQ(FolderRows(Remote("Vardelo5.db")), 1);

    // Closed while still in remote mode: the copy goes back, the remote file reaches two rows, and
    // the marker goes as nothing is left to copy.
    ClosePanel();
    EXPECT_FALSE(running_);
    EXPECT_EQ(FolderRows(Remote("Vardelo5.db")), 2);
    EXPECT_FALSE(wxFileName::Exists(RemoteCopyPendingMarkerPath(Data())));
}

TEST_F(RemoteFolder, AnUnchangedCopyIsNotCopiedBack)
{
    PlugIn();
    StartWithRemote();
    TickUntilAnswered();
    Switch();
    ASSERT_TRUE(panel_->Master.RemoteMode());
    Switch();
    // The other computer works on its database meanwhile.
    {
        wxSQLite3Database db;
        OpenPictureDatabase(db, Remote("Vardelo5.db"));
        db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES "
                         "(7, 2020, 'made there/')");
    }
    EXPECT_FALSE(panel_->Master.RemoteChanged());
    // A second visit brings the newer remote database.
    Switch();
    // Rows 1 and 7: without changes of its own the earlier copy, with row 1 alone, gives way to
    // the remote file.
    EXPECT_EQ(FolderRows(Master("RemoteVardelo5.db")), 2);
    ClosePanel();
    EXPECT_EQ(Column(Remote("Vardelo5.db"), "SELECT FolderName FROM Folders ORDER BY FolderIndex"),
              (std::vector<std::string>{"remote folder/", "made there/"}));
}

TEST_F(RemoteFolder, AFailedCopyBackIsToldAndTheCopyKept)
{
    PlugIn();
    StartWithRemote();
    TickUntilAnswered();
    Switch();
    panel_->Master.Database().ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                                   "VALUES (2, 2016, 'made here/')");
    // The share goes before the exit, so the copy back fails. The panel still closes, and the kept
    // copy together with the marker carries the change into the next run.
    Unplug();
    ClosePanel();
    EXPECT_FALSE(running_);
    EXPECT_TRUE(ShownStartingWith("The database of the remote computer '" + Remote("Vardelo5.db") +
                                  "' could not be updated."));
    EXPECT_EQ(FolderRows(Master("RemoteVardelo5.db")), 2);
    EXPECT_TRUE(wxFileName::FileExists(RemoteCopyPendingMarkerPath(Data())));

    // The next run goes on with the kept copy and copies it back once the share is there.
    PlugIn();
    MakePanel();
    RunStartup();
    TickUntilAnswered();
    Switch();
    ASSERT_TRUE(panel_->Master.RemoteMode());
    // Two rows, although the share now holds a fresh database with one: the switch took the copy
    // kept from the last run.
    EXPECT_EQ(FolderRows(Master("RemoteVardelo5.db")), 2);
    EXPECT_TRUE(panel_->Master.RemoteChanged());
    ClosePanel();
    EXPECT_EQ(FolderRows(Remote("Vardelo5.db")), 2);
    EXPECT_FALSE(wxFileName::Exists(RemoteCopyPendingMarkerPath(Data())));
}

TEST_F(RemoteFolder, TheCopyInUseIsMarkedFromTheStartAndAChangedRemoteIsNotReplaced)
{
    PlugIn();
    StartWithRemote();
    TickUntilAnswered();
    Switch();
    ASSERT_TRUE(panel_->Master.RemoteMode());
    // Work committed now survives a run that dies before its exit.
    EXPECT_TRUE(wxFileName::FileExists(RemoteCopyPendingMarkerPath(Data())));
    panel_->Master.Database().ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                                   "VALUES (2, 2016, 'made here/')");
    // The other computer works on its database meanwhile.
    {
        wxSQLite3Database db;
        OpenPictureDatabase(db, Remote("Vardelo5.db"));
        db.ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) VALUES "
                         "(7, 2020, 'made there/')");
    }
    // Both sides have changed: row 2 in the copy, row 7 in the remote file. The two are not
    // merged; the remote file keeps its rows, and copy and marker stay.
    ClosePanel();
    EXPECT_TRUE(ShownStartingWith("The database of the remote computer '" + Remote("Vardelo5.db") +
                                  "' changed since it was copied to this computer"));
    EXPECT_EQ(Column(Remote("Vardelo5.db"), "SELECT FolderName FROM Folders ORDER BY FolderIndex"),
              (std::vector<std::string>{"remote folder/", "made there/"}));
    EXPECT_EQ(FolderRows(Master("RemoteVardelo5.db")), 2);
    EXPECT_TRUE(wxFileName::FileExists(RemoteCopyPendingMarkerPath(Data())));
}

TEST_F(RemoteFolder, AMarkerThatCannotBeWrittenIsTold)
{
    PlugIn();
    StartWithRemote();
    TickUntilAnswered();
    // A folder in the marker's place makes writing a file of that name fail. The switch itself
    // still goes through.
    ASSERT_TRUE(MakeFolders(RemoteCopyPendingMarkerPath(Data())));
    Switch();
    EXPECT_TRUE(panel_->Master.RemoteMode());
    EXPECT_TRUE(ShownStartingWith("The note that the copy '" + Master("RemoteVardelo5.db") +
                                  "' of the remote database is in use could not be written"));
}

// A share that answers without a database is told as such, one that is gone as not connected;
// either way the panel goes on with its own database, and Quit and the folder tools work.
TEST_F(RemoteFolder, AMissingRemoteDatabaseChangesNothing)
{
    struct Case {
        bool shareThere;
        wxString message;
    };
    const std::vector<Case> cases = {
        {true, "The remote master folder '" + Remote() + "' is reachable, but its picture "
               "database '" + Remote("Vardelo5.db") + "' is missing"},
        {false, "Remote computer non connected. Please activate Network connections"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.ToStdString());
        MakeFolders(Remote());
        StartWithRemote();
        TickUntilAnswered();
        // The look asks for the folder, not for the database in it, so the button comes on in both
        // cases.
        ASSERT_TRUE(panel_->RemoteButton->IsEnabled());
        messages_.Clear();
        // Removed after the look has answered: the press meets a share that was there a moment
        // ago.
        if (!c.shareThere)
            Unplug();
        PressButton(panel_->RemoteButton);
        EXPECT_EQ(messages_.Texts(), std::vector<wxString>{c.message});
        EXPECT_FALSE(panel_->Master.RemoteMode());
        EXPECT_EQ(panel_->Master.Database().GetDatabaseFilename("main"), Master("Vardelo5.db"));
        EXPECT_FALSE(wxFileName::Exists(Master("RemoteVardelo5.db")));
        EXPECT_NE(panel_->UiState, ControlState::OtherWindowWorking);
        for (wxWindow* tool : std::initializer_list<wxWindow*>{
                 panel_->QuitButton, panel_->FolderButton, panel_->NewPicturesButton,
                 panel_->SettingsButton})
            EXPECT_TRUE(tool->IsEnabled()) << tool->GetId();
        EXPECT_FALSE(panel_->SelectAllButton->IsEnabled());
        DeleteFrame();
    }
}

// The remote master folder is one program's at a time, held by the lock beside its database
// on the share: while another program holds it the switch says so and changes nothing, and
// the copy goes back at exit only while this program holds the lock.
TEST_F(RemoteFolder, AnotherProgramOnTheRemoteFolderKeepsItUntouched)
{
    PlugIn();
    StartWithRemote();
    TickUntilAnswered();
    const wxString lock = MasterFolderLockPath(Remote("Vardelo5.db"));
    // Runs in the child. The lock is static so that it stays held after the function returns,
    // until the child ends; a lock that cannot be taken throws, and Started is then false.
    const auto holder = [lock] {
        static FolderLock held;
        if (held.Take(lock) != FolderLock::Result::Taken)
            throw 1;
    };
    // Compared as a whole afterwards, so a change that leaves the row count alone would show too.
    const std::string remoteDatabase = ReadWholeFile(Remote("Vardelo5.db"));
    {
        // Ends with the block, and its lock with it, which lets the next switch succeed.
        RunningChild other(holder);
        ASSERT_TRUE(other.Started());
        messages_.Clear();
        Switch();
        EXPECT_EQ(messages_.Texts(),
                  std::vector<wxString>{"The master folder '" + Remote() + "' is open in another copy of "
                                        "Vardelo: nothing is changed in it here. Close the other copy first"});
        EXPECT_FALSE(panel_->Master.RemoteMode());
        EXPECT_EQ(panel_->Master.Database().GetDatabaseFilename("main"), Master("Vardelo5.db"));
        EXPECT_FALSE(wxFileName::Exists(Master("RemoteVardelo5.db")));
        EXPECT_FALSE(wxFileName::Exists(RemoteCopyPendingMarkerPath(Data())));
        EXPECT_TRUE(panel_->MasterFolderCombo->IsEnabled() || panel_->MasterFolderChoices.empty());
        EXPECT_NE(panel_->UiState, ControlState::OtherWindowWorking);
    }
    EXPECT_EQ(ReadWholeFile(Remote("Vardelo5.db")), remoteDatabase);

    // Once the other has ended: held while open here, let go when nothing is left to copy back.
    Switch();
    ASSERT_TRUE(panel_->Master.RemoteMode());
    EXPECT_FALSE(RunningChild(holder).Started());
    Switch();
    ASSERT_FALSE(panel_->Master.RemoteMode());
    {
        RunningChild other(holder);
        EXPECT_TRUE(other.Started());
    }
    // Changes not yet copied back keep it held after the switch back.
    Switch();
    ASSERT_TRUE(panel_->Master.RemoteMode());
    panel_->Master.Database().ExecuteUpdate("INSERT INTO Folders (FolderIndex, FolderYear, FolderName) "
                                   "VALUES (2, 2016, 'made here/')");
    Switch();
    ASSERT_TRUE(panel_->Master.RemoteChanged());
    EXPECT_FALSE(RunningChild(holder).Started());

    // The lock lost (its file removed on the share) and taken by another program: the exit
    // replaces nothing and keeps the copy for later.
    ASSERT_EQ(unlink(lock.fn_str()), 0);
    // Lives to the end of the test, so the lock is in other hands throughout the exit. The panel's
    // lock was on the removed file; the child locks a new file of the same name.
    RunningChild other(holder);
    ASSERT_TRUE(other.Started());
    messages_.Clear();
    ClosePanel();
    EXPECT_TRUE(ShownStartingWith("The master folder '" + Remote() + "' is open in another copy of "
                                  "Vardelo: its database was not replaced."));
    EXPECT_EQ(FolderRows(Remote("Vardelo5.db")), 1);
    EXPECT_EQ(FolderRows(Master("RemoteVardelo5.db")), 2);
    EXPECT_TRUE(wxFileName::FileExists(RemoteCopyPendingMarkerPath(Data())));
}

} // namespace
