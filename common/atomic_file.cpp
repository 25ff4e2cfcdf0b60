#include "common/atomic_file.h"

#include <unistd.h>

#include <cerrno>

namespace vexlor {

bool WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteSyncAndClose(int fd, std::string_view text) {
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        errno = writeErrno; // the first failure is the one to report
    return written && closed;
}

} // namespace vexlor
