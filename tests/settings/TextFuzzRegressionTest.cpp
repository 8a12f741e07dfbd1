// Inputs that once broke the update's texts and the path abbreviation under their fuzz checks.
#include "fuzz/PathAbbreviationFuzzCheck.h"
#include "fuzz/VersionTextFuzzCheck.h"
#include "support/FuzzReplay.h"

TEST(TextFuzzRegressions, VersionTextInputsGiveNoHostlessAddress)
{
    ReplayKeptInputs(VARDELO_SOURCE_DIR "/fuzz/regressions/version", CheckVersionTextInput);
}

TEST(TextFuzzRegressions, PathAbbreviationInputsEndWithTheName)
{
    ReplayKeptInputs(VARDELO_SOURCE_DIR "/fuzz/regressions/abbreviation",
                     CheckPathAbbreviationInput);
}
