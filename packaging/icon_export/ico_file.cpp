/*
 * Assembles an icon file in memory: a 6-byte header, one 16-byte directory entry per image, then
 * the PNG data. The entries come before the data they point to, so offsets are computed ahead from
 * the image sizes. Bad input throws, so no partial file is returned.
 */
#include "packaging/icon_export/ico_file.h"

#include <cstdint>
#include <stdexcept>

namespace vexlor::packaging {
namespace {

// Low byte first, as the format requires: 0x0120 becomes 20 01. Bits above the lower 16 are
// dropped.
void Put16(std::string &out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string &out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::string MakeIcoFile(const std::vector<IcoImage> &images) {
    // The count field has 16 bits, hence the upper limit.
    if (images.empty() || images.size() > 0xFFFF)
        throw std::invalid_argument("an icon file needs 1 to 65535 images");
    std::string out;
    Put16(out, 0);                                         // reserved
    Put16(out, 1);                                         // type: icon
    Put16(out, static_cast<std::uint32_t>(images.size())); // image count
    // Data starts right after the directory. With two images that is 6 + 32 = 38; if the first PNG
    // has 100 bytes, the second starts at 138.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IcoImage &image : images) {
        if (image.size < 1 || image.size > 256)
            throw std::invalid_argument("an icon image is 1 to 256 pixels wide");
        const auto dimension = static_cast<char>(image.size == 256 ? 0 : image.size); // 0 means 256
        out += dimension;                                                             // width
        out += dimension;                                                             // height
        out += '\0';                                                                  // no palette
        out += '\0';                                                                  // reserved
        Put16(out, 1);                                                                // colour planes
        Put16(out, 32);                                                               // bits per pixel
        Put32(out, static_cast<std::uint32_t>(image.png.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(image.png.size());
    }
    // Must follow the same order as the loop above, with nothing in between, or the stored offsets
    // point to the wrong data.
    for (const IcoImage &image : images)
        out += image.png;
    return out;
}

} // namespace vexlor::packaging
