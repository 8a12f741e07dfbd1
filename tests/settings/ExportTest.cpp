#include "settings/Export.h"

#include "support/FolderChooserDriver.h"
#include "support/TempDir.h"
#include "support/ToolkitCriticals.h"
#include "support/WindowDriver.h"
#include "support/WindowManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/filepicker.h>
#include <wx/textctrl.h>

namespace {

// The folder chooser of the Export dialog on a desktop with a window manager: the user opens a
// folder with a double-click and takes it with Enter; the dialog shows it as the destination and
// the toolkit complains of nothing, the releases that come after the chooser is gone included.
TEST(ExportDialog, TheChooserTakesAFolderWithEnterWithoutToolkitComplaints)
{
    WindowManager manager;
    if (!manager.Started())
        GTEST_SKIP() << "no window manager to place the dialogs and give them the keyboard";
    TempDir root;
    MakeFolders(root / "Copies");
    const wxString copies = root / "Copies";
    ToolkitCriticals criticals;
    bool opened = false;
    bool taken = false;
    FolderChooserDriver picker([&](FolderChooserDriver& chooser) {
        if (!chooser.ShowFolder(root.Path(), 1))
            return;
        opened = chooser.DoubleClickRow(0, copies);
        taken = opened && chooser.PressEnter();
    });
    Export dialog(nullptr, "Export");
    RunModal(dialog, [&] {
        // The user clicks once the dialog is placed and has the keyboard.
        EXPECT_TRUE(RunToolkitUntil([&] { return dialog.IsActive(); }));
        ClickButton(dialog.FolderPicker()->GetPickerCtrl());
        ProcessPending();
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    ProcessPending();
    EXPECT_TRUE(picker.Ran());
    EXPECT_TRUE(opened);
    EXPECT_TRUE(taken);
    EXPECT_EQ(dialog.Data.Destination, copies);
    EXPECT_EQ(dialog.DestinationField()->GetValue(), copies);
    EXPECT_THAT(criticals.Messages(), ::testing::IsEmpty());
}

} // namespace
