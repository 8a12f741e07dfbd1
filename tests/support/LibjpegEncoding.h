// Pictures encoded by libjpeg itself, with the settings a test needs that the program's own
// encoder does not offer (colour spaces, scan scripts, no JFIF header).
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

// Encodes a `width` x `height` picture of `components` samples a pixel in `space`: `setup`
// changes what it needs after libjpeg's defaults, `fill` gives the samples of row `y`. The
// whole file, from its SOI.
std::vector<unsigned char> EncodeWithLibjpeg(
    int width, int height, int components, J_COLOR_SPACE space,
    const std::function<void(jpeg_compress_struct&)>& setup,
    const std::function<void(int y, JSAMPLE* row)>& fill);
