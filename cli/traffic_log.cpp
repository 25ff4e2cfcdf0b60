#include "cli/traffic_log.h"

#include "cli/utc_text.h"
#include "modbus/echo.h"
#include "modbus/frame_summary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace vexlor::cli {
namespace {

// Replies are bounded by the reads' counts; this bounds what a babbling line can pile up between
// two requests.
constexpr std::size_t kMaxLoggedReply = 4096;

std::string Timestamp(std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    char millis[16];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms % 1000));
    return UtcText(static_cast<std::time_t>(ms / 1000), "%Y-%m-%dT%H:%M:%S") + millis;
}

std::string Bytes(const std::vector<std::uint8_t> &bytes) {
    if (bytes.empty())
        return " -";
    return EchoLine("", bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

TrafficLog::~TrafficLog() {
    Flush();
    if (file_)
        std::fclose(file_);
}

bool TrafficLog::OpenFile(const std::string &path, std::string &error) {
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

void TrafficLog::Line(Clock::time_point when, const std::string &text) {
    if (!file_)
        return;
    std::fprintf(file_, "%s %s\n", Timestamp(when).c_str(), text.c_str());
    std::fflush(file_); // a line per exchange survives an interrupted run
}

void TrafficLog::FlushReply() {
    if (requestPending_) {
        const std::string summary = SummarizeReply(reply_.data(), static_cast<int>(reply_.size()),
                                                   request_.data(), static_cast<int>(request_.size()));
        Line(reply_.empty() ? Clock::now() : replyTime_, "<" + Bytes(reply_) + " | " + summary);
    } else if (!reply_.empty()) {
        Line(replyTime_, "<" + Bytes(reply_) + " | received without a request");
    }
    requestPending_ = false;
    reply_.clear();
}

void TrafficLog::Flush() {
    FlushReply();
}

PortHandle TrafficLog::Open(const std::string &devicePath, int baudRate) {
    const PortHandle handle = inner_.Open(devicePath, baudRate);
    Line(Clock::now(),
         (handle ? "open " : "cannot open ") + devicePath + " at " + std::to_string(baudRate) + " bit/s");
    return handle;
}

bool TrafficLog::Close(PortHandle handle) {
    FlushReply();
    const bool closed = inner_.Close(handle);
    Line(Clock::now(), closed ? "close" : "close failed");
    return closed;
}

int TrafficLog::Write(PortHandle handle, const std::uint8_t *data, int length) {
    FlushReply();
    const auto when = Clock::now();
    const int written = inner_.Write(handle, data, length);
    request_.assign(data, data + (length > 0 ? length : 0));
    const std::string summary = SummarizeRequest(request_.data(), static_cast<int>(request_.size()));
    std::string note;
    if (written < 0)
        note = " (write failed: not sent)";
    else if (written < length)
        note = " (only " + std::to_string(written) + " bytes written)";
    Line(when, ">" + Bytes(request_) + " | " + summary + note);
    requestPending_ = written > 0;
    return written;
}

int TrafficLog::Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) {
    const int n = inner_.Read(handle, buffer, count, timeoutMs);
    if (n > 0) {
        if (reply_.empty())
            replyTime_ = Clock::now();
        const std::size_t room = kMaxLoggedReply - std::min(kMaxLoggedReply, reply_.size());
        reply_.insert(reply_.end(), buffer, buffer + std::min(static_cast<std::size_t>(n), room));
    }
    return n;
}

void TrafficLog::PurgeInput(PortHandle handle) {
    FlushReply();
    inner_.PurgeInput(handle);
}

} // namespace vexlor::cli
