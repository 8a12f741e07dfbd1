// A picture turned by libjpeg-turbo's own lossless transform, the reference the turns are
// checked against.
#pragma once

#include "base/JpegTurn.h"

#include <vector>

// Empty where the transform fails.
std::vector<unsigned char> TurboTurned(const std::vector<unsigned char>& bytes, PictureTurn turn);
