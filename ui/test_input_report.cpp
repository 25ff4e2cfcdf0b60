/*
 * Builds the text lines for the layout checks.
 */
#include "ui/test_input_report.h"

namespace vexlor::ui::test {

std::string MisplacedLine(int id, const std::string &caption) {
    return std::to_string(id) + " " + caption;
}

// Extends MisplacedLine: id 5, "Name", 60x13 needed and 50x13 available give "5 Name (needs 60x13,
// has 50x13)".
std::string ClippedLine(int id, const std::string &caption, int needWidth, int needHeight, int width,
                        int height) {
    return MisplacedLine(id, caption) + " (needs " + std::to_string(needWidth) + "x" +
           std::to_string(needHeight) + ", has " + std::to_string(width) + "x" + std::to_string(height) + ")";
}

} // namespace vexlor::ui::test
