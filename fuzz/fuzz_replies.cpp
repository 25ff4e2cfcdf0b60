// Every transaction fed with arbitrary replies through the serial layer's backend seam.
#include "console/console_transactions.h"
#include "fuzz/scripted_backend.h"
#include "modbus/transactions.h"
#include "serial/port_table.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace vexlor;
    static fuzz::ScriptedBackend backend;
    static int slot = [] {
        SetLineBackend(&backend);
        ResetPortTable();
        return OpenPortPath("/fuzz", 9600, nullptr);
    }();
    if (size < 2)
        return 0;
    // The first two bytes choose the register count of the reads.
    const std::uint16_t count = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    backend.Feed(data + 2, size - 2);
    ModbusLine line;
    line.slot = slot;
    line.echo.receiveLine = [](const std::string &l) { (void)l.size(); };
    FrameBuffer buffer;
    std::uint8_t sendStatus = 0;
    ReadHoldingRegisters(line, 1, 3000, count, buffer, sendStatus);
    WriteSingleRegister(line, 1, 2000, 1, 0);
    WriteMultipleRegisters(line, 1, 2002, buffer, 0);
    Read03(line, 1, 0, count, buffer);
    Write06(line, 1, 1, 3);
    FrameBuffer request;
    Write16(line, 1, 0, count, request);
    return 0;
}
