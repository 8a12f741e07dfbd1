/*
 * Runs one turn through the TurboJPEG transform and copies the result into a vector before the
 * library's buffer is freed.
 */
#include "support/TurboTurned.h"

#include <turbojpeg.h>

std::vector<unsigned char> TurboTurned(const std::vector<unsigned char>& bytes, PictureTurn turn)
{
    tjhandle handle = tjInitTransform();
    tjtransform transform {};
    transform.op = TurboTransformOf(turn);
    // Makes the transform fail instead of leaving partial edge blocks unturned, so a picture whose
    // sides do not fit whole blocks can give an empty result.
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> turned;
    if (tjTransform(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), 1, &out, &size,
                    &transform, 0) == 0)
        turned.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return turned;
}
