// Writing an exported file, the same on every platform; only the opening differs (text_file_open.h).
#include "app/monitor_window_common.h"
#include "app/text_file_open.h"

#include <cerrno>
#include <cstring>

namespace vexlor::app {

bool WriteTextFile(const std::string &path, const std::string &text, std::string &error) {
    // Binary mode: the lines end in "\n" on every platform, as the CLI's files do.
    std::FILE *file = OpenForWriting(path);
    bool ok = file != nullptr;
    if (ok)
        ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeErrno = errno;
    if (file && std::fclose(file) != 0 && ok) {
        ok = false;
    } else if (!ok) {
        errno = writeErrno;
    }
    if (!ok)
        error = "cannot write " + path + ": " + std::strerror(errno);
    return ok;
}

} // namespace vexlor::app
