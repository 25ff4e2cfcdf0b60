/*
 * Appends one line per traffic event to a file or standard error, flushing each and keeping the
 * first write failure for a later check.
 */
#include "cli/traffic_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexlor::cli {

TrafficLogFile::~TrafficLogFile() {
    if (file_ && ownFile_)
        std::fclose(file_);
}

bool TrafficLogFile::OpenForAppend(const std::string &path, std::string &error) {
    path_ = path == "-" ? "on standard error" : path;
    if (path == "-") { // standard output carries the data
        file_ = stderr;
        return true;
    }
    ownFile_ = true;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        file_ = ::fdopen(fd, "a");
    // Catches a failed open and a failed fdopen alike; errno is read before close can change it.
    if (!file_) {
        error = "cannot write the log " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    return true;
}

void TrafficLogFile::OnTraffic(const TrafficEvent &event) {
    if (!file_)
        return;
    // Cleared so that an old error is not reported for this line; if it stays 0 the text is "write
    // error".
    errno = 0;
    const bool written = std::fprintf(file_, "%s\n", TrafficLogLine(event).c_str()) >= 0 &&
                         std::fflush(file_) == 0; // a line per exchange survives an interrupted run
    if (!written && writeError_.empty())
        writeError_ = "cannot write the log " + path_ + ": " + (errno ? std::strerror(errno) : "write error");
}

} // namespace vexlor::cli
