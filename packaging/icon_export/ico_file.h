#pragma once
// A Windows icon file (.ico) of PNG images, as the Windows resource compiler takes it.

#include <string>
#include <vector>

namespace vexlor::packaging {

struct IcoImage {
    int size = 0;    // width and height in pixels, 1 to 256
    std::string png; // the image as a PNG file, 32-bit with alpha
};

// The bytes of an .ico file holding the images in the given order (PNG entries, Windows Vista and
// later). Throws std::invalid_argument for a size outside 1 to 256 or an empty image list.
std::string MakeIcoFile(const std::vector<IcoImage> &images);

} // namespace vexlor::packaging
