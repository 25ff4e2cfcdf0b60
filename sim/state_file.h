#pragma once
// The simulated flash: the 40 configuration words in a small text file, one "register value" pair a
// line (value in hexadecimal), after a header line. Written atomically (a temporary file in the same
// folder, flushed to disk, then renamed over the old one), so a crash never leaves half a file.

#include "sim/registers.h"

#include <string>

namespace vexlor::sim {

enum class StateLoad { Loaded, Missing, Corrupt };

// Reads the file into out (40 words from 3000). On Corrupt, why says what was wrong; out is then
// untouched, as it is on Missing.
StateLoad LoadStateFile(const std::string &path, std::uint16_t out[kConfigCount], std::string &why);

// Writes the 40 words. Returns false (with why) when the file could not be written; the old file
// then stays as it was.
bool StoreStateFile(const std::string &path, const std::uint16_t config[kConfigCount], std::string &why);

} // namespace vexlor::sim
