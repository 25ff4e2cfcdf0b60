/*
 * Formats frames and command lines as log text. Both writers return at once while no file is open,
 * so callers need not check whether a log was asked for.
 */
#include "sim/frame_log.h"

#include <chrono>
#include <ctime>

namespace vexlor::sim {
namespace {

std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Taken from the same now as the seconds, so both parts describe one instant.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms));
    return text;
}

} // namespace

FrameLog::~FrameLog() {
    if (file_)
        std::fclose(file_);
}

bool FrameLog::Open(const std::string &path) {
    // main.cpp prints errno when this fails, so nothing that could change it may follow fopen.
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void FrameLog::Frame(const char *direction, const Bytes &bytes, const std::string &note) {
    if (!file_)
        return;
    std::string hex;
    // Holds a space, two hex digits and the terminating null.
    char byte[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(byte, sizeof byte, " %02x", b);
        hex += byte;
    }
    std::fprintf(file_, "%s  %s %s%s%s%s\n", Timestamp().c_str(), direction, hex.c_str(),
                 note.empty() ? "" : "  (", note.c_str(), note.empty() ? "" : ")");
    std::fflush(file_);
}

void FrameLog::Line(const char *tag, const std::string &text) {
    if (!file_)
        return;
    std::fprintf(file_, "%s  %s %s\n", Timestamp().c_str(), tag, text.c_str());
    std::fflush(file_);
}

} // namespace vexlor::sim
