#include "cli/traffic_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexlor::cli {

TrafficLogFile::~TrafficLogFile() {
    if (file_)
        std::fclose(file_);
}

bool TrafficLogFile::OpenForAppend(const std::string &path, std::string &error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        file_ = ::fdopen(fd, "a");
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
    std::fprintf(file_, "%s\n", TrafficLogLine(event).c_str());
    std::fflush(file_); // a line per exchange survives an interrupted run
}

} // namespace vexlor::cli
