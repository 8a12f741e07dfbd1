// The libFuzzer entry of the check in the header: a broken promise aborts with its input.
#include "fuzz/VersionTextFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzQuietInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzCheck(CheckVersionTextInput, data, size);
}
