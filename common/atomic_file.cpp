/*
 * Writes a whole buffer to a descriptor and, for files that must last, syncs and closes it while
 * keeping the errno of the earliest failure.
 */
#include "common/atomic_file.h"

#include <unistd.h>

#include <cerrno>

namespace vexlor {

bool WriteAll(int fd, const void *data, std::size_t size) {
    const char *bytes = static_cast<const char *>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        // An interrupted call wrote nothing, so it is repeated from the same offset.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, std::string_view text) {
    return WriteAll(fd, text.data(), text.size());
}

bool WriteSyncAndClose(int fd, std::string_view text) {
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close can overwrite errno when it fails too.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        errno = writeErrno; // the first failure is the one to report
    return written && closed;
}

} // namespace vexlor
