// The window icon's sizes as pixels compiled into the program (generated at build time from the
// icon's PNGs by tkx40iconpixels).
#pragma once

#include <vector>

namespace tkx::toolkit {

// One size: width by height pixels, 32-bit ARGB (QImage::Format_ARGB32), rows without padding.
struct IconPixels {
    int width;
    int height;
    const unsigned char* argb;
};

const std::vector<IconPixels>& WindowIconPixels();

}  // namespace tkx::toolkit
