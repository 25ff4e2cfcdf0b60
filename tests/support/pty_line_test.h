#pragma once
// A ModbusLine on a fresh port slot: the helper that opens one on any device, and a test fixture whose
// far end is a PtyPair, with the last send and receive echo lines it produced.

#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

#include <string>

namespace vexlor::test {

// Resets the port table and opens path at 9600 baud as line's slot. A failed open is a fatal failure
// of the calling test (called from SetUp, the test body does not run).
inline void OpenFreshLine(ModbusLine &line, const std::string &path) {
    ResetPortTable();
    line.slot = OpenPortPath(path, 9600, nullptr);
    ASSERT_GE(line.slot, 0) << path;
}

class PtyLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        OpenFreshLine(line, pty.slavePath());
        line.echo.sendLine = [this](const std::string &l) { sent = l; };
        line.echo.receiveLine = [this](const std::string &l) { received = l; };
    }
    void TearDown() override { ClosePort(line.slot); }

    PtyPair pty;
    ModbusLine line;
    std::string sent;
    std::string received = "untouched";
};

} // namespace vexlor::test
