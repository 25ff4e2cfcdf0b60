// Opening an exported file on POSIX systems: the UTF-8 path is the system's own.
#include "app/text_file_open.h"

namespace vexlor::app {

std::FILE *OpenForWriting(const std::string &path) {
    return std::fopen(path.c_str(), "wb");
}

} // namespace vexlor::app
