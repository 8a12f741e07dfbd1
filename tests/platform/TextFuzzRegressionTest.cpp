// Inputs that once broke the Exec line splitting and the mount table under their fuzz checks.
#include "fuzz/DesktopEntryFuzzCheck.h"
#include "fuzz/MountInfoFuzzCheck.h"
#include "support/FuzzReplay.h"

TEST(TextFuzzRegressions, DesktopEntryInputsLeaveNoFieldCode)
{
    ReplayKeptInputs(VARDELO_SOURCE_DIR "/fuzz/regressions/desktop", CheckDesktopEntryInput);
}

TEST(TextFuzzRegressions, MountInfoInputsKeepTheirMountPointsWhole)
{
    ReplayKeptInputs(VARDELO_SOURCE_DIR "/fuzz/regressions/mountinfo", CheckMountInfoInput);
}
