// Inputs that once broke the settings file and the date patch under their fuzz checks.
#include "fuzz/DatePatchFuzzCheck.h"
#include "fuzz/SettingsFileFuzzCheck.h"
#include "support/FuzzReplay.h"

TEST(TextFuzzRegressions, SettingsFileInputsReadBackTheSame)
{
    ReplayKeptInputs(VARDELO_SOURCE_DIR "/fuzz/regressions/settings", CheckSettingsFileInput);
}

TEST(TextFuzzRegressions, DatePatchInputsChangeOnlyTheDate)
{
    ReplayKeptInputs(VARDELO_SOURCE_DIR "/fuzz/regressions/datepatch", CheckDatePatchInput);
}
