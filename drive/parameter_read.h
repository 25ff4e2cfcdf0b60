#pragma once
// The parameter read, window-free. The "Pause Scan" exit (polling on) and the buttons and timer stay
// with the window; this is the part that talks to the drive.

#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_fields.h"
#include "drive/register_words.h"
#include "modbus/transactions.h"

#include <array>

namespace vexlor {

// Results of the four blocks (3000 x4, 3010 x11, 3025 x4, 3036 x4), in the order they were sent.
using ParameterReadResult = std::array<ExchangeResult, 4>;

// What the read does when nothing at all answers its first block (status 1, no reply dropped).
enum class SilentFirstBlock {
    kReadTheRest, // the window: every block is read, each waiting its own time-out
    kStop,        // vexlorctl: the read ends there, the later blocks are not sent (status 4 each), so
                  // that a wrong address, rate or wiring costs one time-out instead of four
};

struct ParameterRead {
    ParameterReadResult blocks;
    RegisterWords words; // the registers of every good block, as the drive sent them
};

// Drops pending input on the target's port, then reads the four blocks from the target. Each block
// stands alone: a good one gives its words; a failed one shows ReadStatusLine in the status line, and
// the next block is still read, except after a silent first block with SilentFirstBlock::kStop. Each
// block waits at most 30 ms x (2N + 5) + 2000 ms. Shows no message. DecodeWords
// (drive/register_words.h) shows the words in a form, leaving the fields of a failed block as they
// were.
ParameterRead ReadParameters(const DriveTarget &target, Reporter &reporter,
                             SilentFirstBlock silent = SilentFirstBlock::kReadTheRest);

// Whether the first block of result got no reply at all: nothing arrived, nothing was dropped.
bool FirstBlockSilent(const ParameterReadResult &result);

} // namespace vexlor
