#pragma once
// A test fixture with a ModbusLine on a fresh port slot whose far end is a PtyPair, and the last send
// and receive echo lines it produced.

#include "modbus/transactions.h"
#include "serial/port_table.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

#include <string>

namespace vexlor::test {

class PtyLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPortTable();
        line.slot = OpenPortPath(pty.slavePath(), 9600, nullptr);
        ASSERT_GE(line.slot, 0);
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
