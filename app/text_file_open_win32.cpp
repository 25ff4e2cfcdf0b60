// Opening an exported file on Windows: the UTF-8 path as the wide path the system takes.
#include "app/text_file_open.h"
#include "common/utf16.h"

namespace vexlor::app {

std::FILE *OpenForWriting(const std::string &path) {
    return _wfopen(Widen(path).c_str(), L"wb");
}

} // namespace vexlor::app
