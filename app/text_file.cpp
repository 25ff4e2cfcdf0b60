// Writing an exported file, the same on every platform; only the opening differs.
#include "app/monitor_window_common.h"

#ifdef _WIN32
#include "common/utf16.h"
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vexlor::app {
namespace {

// Opens the UTF-8 path for writing in binary mode, truncating an existing file. Returns nullptr with
// errno set when the system refuses.
std::FILE *OpenForWriting(const std::string &path) {
#ifdef _WIN32
    return _wfopen(Widen(path).c_str(), L"wb"); // Windows takes the path as a wide one
#else
    return std::fopen(path.c_str(), "wb"); // the UTF-8 path is the system's own
#endif
}

} // namespace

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
