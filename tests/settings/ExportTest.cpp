#include "settings/Export.h"

#include "support/FolderChooserDriver.h"
#include "support/TempDir.h"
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
    RunUnderWindowManager([] {
        TempDir root;
        MakeFolders(root / "Copies");
        Export dialog(nullptr, "Export");
        const FolderPick pick = PickFolderThrough(dialog, dialog.FolderPicker()->GetPickerCtrl(),
                                                  root.Path(), root / "Copies");
        EXPECT_TRUE(pick.chooserCame);
        EXPECT_TRUE(pick.taken);
        EXPECT_EQ(dialog.Data.Destination, root / "Copies");
        EXPECT_EQ(dialog.DestinationField()->GetValue(), root / "Copies");
        EXPECT_THAT(pick.complaints, ::testing::IsEmpty());
    });
}

} // namespace
