// Inputs that once broke the search's word handling under its fuzz check.
#include "fuzz/SearchWordsFuzzCheck.h"
#include "support/FuzzReplay.h"

TEST(TextFuzzRegressions, SearchWordInputsCountAndMatchAsPromised)
{
    ReplayKeptInputs(VARDELO_SOURCE_DIR "/fuzz/regressions/search", CheckSearchWordsInput);
}
