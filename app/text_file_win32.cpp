// Writing an exported file on Windows: the UTF-8 path as the wide path the system takes.
#include "app/monitor_window_common.h"
#include "common/utf16.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vexlor::app {

bool WriteTextFile(const std::string &path, const std::string &text, std::string &error) {
    // Binary mode: the lines end in "\n" on every platform, as the CLI's files do.
    std::FILE *file = _wfopen(Widen(path).c_str(), L"wb");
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
