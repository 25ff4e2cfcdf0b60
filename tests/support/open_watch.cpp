/*
 * Records file opens through inotify: Watch ties a watch descriptor to its path, and Opened turns
 * queued events back into paths. Reading consumes the events, so a second call reports only later
 * opens.
 */
#include "tests/support/open_watch.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexlor::test {

OpenWatch::OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << "inotify: " << std::strerror(errno);
}

OpenWatch::~OpenWatch() {
    if (fd_ >= 0)
        ::close(fd_);
}

void OpenWatch::Watch(const std::string &path) {
    const int wd = ::inotify_add_watch(fd_, path.c_str(), IN_OPEN);
    ASSERT_GE(wd, 0) << "inotify watch of " << path << ": " << std::strerror(errno);
    watches_.emplace_back(wd, path);
}

std::vector<std::string> OpenWatch::Opened() {
    std::vector<std::string> opened;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue ends the loop instead of waiting.
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Events vary in length: the name, present only for an entry of a watched folder,
            // follows the fixed part and counts in len.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (!(event->mask & IN_OPEN) || (event->mask & IN_ISDIR))
                continue;
            for (const auto &[wd, path] : watches_)
                if (wd == event->wd)
                    opened.push_back(event->len ? path + "/" + event->name : path);
        }
    }
    return opened;
}

} // namespace vexlor::test
