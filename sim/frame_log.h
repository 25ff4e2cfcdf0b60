#pragma once
// The request log: one line per frame received or sent, and per command line taken in:
//   2025-01-31 14:02:07.123  rx  01 03 0b b8 00 04 c6 08
//   2025-01-31 14:02:07.125  tx  01 03 08 00 01 00 10 00 00 25 80 d8 4e
//   2025-01-31 14:02:08.001  rx  01 03 03 e8 00 08 c4 7c  (fault: badcrc)
//   2025-01-31 14:02:09.000  cmd silent:count=1  (ok ...)
// Local time with milliseconds; each line is flushed as written.

#include "sim/request_framer.h"

#include <cstdio>
#include <string>

namespace vexlor::sim {

class FrameLog {
  public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog &) = delete;
    FrameLog &operator=(const FrameLog &) = delete;

    // Opens (truncates) the file. Returns false when it cannot be written.
    bool Open(const std::string &path);
    void Frame(const char *direction, const Bytes &bytes, const std::string &note = {});
    void Line(const char *tag, const std::string &text);

  private:
    FILE *file_ = nullptr;
};

} // namespace vexlor::sim
