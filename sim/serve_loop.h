#pragma once
// The simulator's one thread: a poll loop over the line and standard input. It cuts frames from the
// line, lets the line's drives answer them, holds replies back (late faults) and paces them, and takes fault
// lines from standard input, acknowledging each with one line on standard output ("ok ..." or
// "error ..."). End of standard input only ends the reading of it. The loop ends when stop is set
// (SIGINT, SIGTERM).

#include "sim/drive_line.h"
#include "sim/frame_log.h"
#include "sim/served_line.h"

#include <csignal>

namespace vexlor::sim {

struct ServeOptions {
    Clock::duration byteTime{}; // > 0: replies are paced at this time per byte
    Clock::duration gap{};      // silence that ends a frame
};

// framer cuts the requests (RTU or MBAP, matching the drive's framing).
void Serve(ServedLine &line, FrameCutter &framer, DriveLine &drives, FrameLog &log,
           const ServeOptions &options, const volatile std::sig_atomic_t &stop);

} // namespace vexlor::sim
