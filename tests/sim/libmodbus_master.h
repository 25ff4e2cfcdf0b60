/*
 * Opens one serial connection on construction and keeps it until destruction; each transfer goes
 * over it to whichever slave address was set last. The read and write methods leave their outcome
 * in error, 0 or the errno of the failure, and after a failure flush the line so that the remains
 * of a bad reply are not taken for the next one. The two free functions join a pair of registers,
 * high word first, the order in which Write32 sends them.
 */
#pragma once
// A libmodbus RTU master on the simulator's device, for the simulator's own tests: an implementation
// independent of the tool's master.

#include <modbus.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexlor::test {

class LibmodbusMaster {
  public:
    // baud must be the simulator's: it hears only requests at its own rate.
    LibmodbusMaster(const std::string &device, int slave, int responseTimeoutMs = 1000, int baud = 9600) {
        ctx_ = modbus_new_rtu(device.c_str(), baud, 'N', 8, 1);
        if (!ctx_ || modbus_set_slave(ctx_, slave) != 0 || modbus_connect(ctx_) != 0)
            throw std::runtime_error("libmodbus master on " + device + ": " + modbus_strerror(errno));
        SetTimeout(responseTimeoutMs);
    }
    ~LibmodbusMaster() {
        modbus_close(ctx_);
        modbus_free(ctx_);
    }
    LibmodbusMaster(const LibmodbusMaster &) = delete;
    LibmodbusMaster &operator=(const LibmodbusMaster &) = delete;

    modbus_t *ctx() { return ctx_; }
    void SetSlave(int slave) { modbus_set_slave(ctx_, slave); }
    void SetTimeout(int ms) {
        // libmodbus takes whole seconds and microseconds apart: 1500 ms becomes 1 s and 500000 us.
        modbus_set_response_timeout(ctx_, static_cast<std::uint32_t>(ms / 1000),
                                    static_cast<std::uint32_t>(ms % 1000 * 1000));
    }

    // The registers, or an empty vector with error set to errno.
    std::vector<std::uint16_t> Read(int first, int count) {
        std::vector<std::uint16_t> regs(static_cast<std::size_t>(count));
        if (modbus_read_registers(ctx_, first, count, regs.data()) != count) {
            // errno is saved before the flush, which may change it.
            error = errno;
            modbus_flush(ctx_);
            return {};
        }
        error = 0;
        return regs;
    }
    std::uint16_t Read1(int reg) {
        const auto v = Read(reg, 1);
        // A register may hold 0xDEAD as well; error tells a failed read from that value.
        return v.empty() ? 0xDEAD : v[0];
    }
    bool Write(int reg, std::uint16_t value) { return Check(modbus_write_register(ctx_, reg, value) == 1); }
    bool Write32(int reg, std::uint32_t value) {
        const std::uint16_t words[2] = {static_cast<std::uint16_t>(value >> 16),
                                        static_cast<std::uint16_t>(value)};
        return Check(modbus_write_registers(ctx_, reg, 2, words) == 2);
    }
    bool WriteFloat(int reg, float value) {
        std::uint32_t bits;
        // Copies the bit pattern without converting the number: 1.0f is 0x3F800000 and goes out as
        // 0x3F80, 0x0000.
        std::memcpy(&bits, &value, sizeof bits);
        return Write32(reg, bits);
    }

    int error = 0;

  private:
    bool Check(bool ok) {
        error = ok ? 0 : errno;
        if (!ok)
            modbus_flush(ctx_);
        return ok;
    }
    modbus_t *ctx_ = nullptr;
};

inline std::int32_t Int32Of(const std::vector<std::uint16_t> &regs, std::size_t at) {
    // at() throws on the empty vector of a failed read. The words 0xFFFF, 0xFFFE give -2.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(regs.at(at)) << 16 | regs.at(at + 1));
}

inline float FloatOf(const std::vector<std::uint16_t> &regs, std::size_t at) {
    const std::uint32_t bits = static_cast<std::uint32_t>(regs.at(at)) << 16 | regs.at(at + 1);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace vexlor::test
