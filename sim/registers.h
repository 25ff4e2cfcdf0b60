#pragma once
// The drive's holding registers as the simulator keeps them: four blocks, each its own libmodbus
// mapping so that libmodbus itself answers a request that runs past a block with "illegal data address".
//
//   status        1000-1007  read only (a write gets exception 02); filled from the motion model
//   commands      2000-2011  read and write; writes drive the motion model
//   configuration 3000-3039  read and write; kept in the "flash" file by 4002 = 0
//   config cmd    4002       read and write; 0 stores, 251 loads the factory defaults

#include <modbus.h>

#include <cstdint>
#include <memory>

namespace vexlor::sim {

constexpr int kStatusFirst = 1000;
constexpr int kStatusCount = 8;
constexpr int kCommandFirst = 2000;
constexpr int kCommandCount = 12;
constexpr int kConfigFirst = 3000;
constexpr int kConfigCount = 40;
constexpr int kConfigCommand = 4002;

// Configuration registers by number.
constexpr int kRegAddress = 3000;
constexpr int kRegSubdivision = 3001;
constexpr int kRegWorkMode = 3002;
constexpr int kRegBaud = 3003;
constexpr int kRegHomingMaxSteps = 3010; // signed 32-bit, 3010-3011
constexpr int kRegSwitchOffSteps = 3014; // signed 32-bit, 3014-3015
constexpr int kRegStaticCurrent = 3020;
constexpr int kRegDropRatio = 3025; // float, 3025-3026
constexpr int kRegDropRpm = 3027;   // float, 3027-3028
constexpr int kRegHomingRpm = 3036; // float, 3036-3037
constexpr int kRegRunRpm = 3038;    // float, 3038-3039

// Command registers.
constexpr int kCmdHome = 2000;
constexpr int kCmdStop = 2001;
constexpr int kCmdPosition = 2002; // signed 32-bit, 2002-2003
constexpr int kCmdForward = 2004;  // signed 32-bit, 2004-2005
constexpr int kCmdReverse = 2006;  // signed 32-bit, 2006-2007
constexpr int kCmdSpeed = 2010;    // float rpm, 2010-2011

// Values of the configuration command register 4002.
constexpr std::uint16_t kConfigStore = 0;
constexpr std::uint16_t kConfigLoadDefaults = 251;

struct MappingDeleter {
    void operator()(modbus_mapping_t *m) const { modbus_mapping_free(m); }
};
using Mapping = std::unique_ptr<modbus_mapping_t, MappingDeleter>;

// 32-bit values occupy two registers, the high word in the lower-numbered one.
std::uint32_t Get32(const std::uint16_t *regs);
void Put32(std::uint16_t *regs, std::uint32_t value);
float GetFloat(const std::uint16_t *regs);
void PutFloat(std::uint16_t *regs, float value);

class RegisterFile {
  public:
    RegisterFile();

    // The mapping whose block holds register address, or nullptr when no block does.
    modbus_mapping_t *BlockOf(int address);
    bool IsReadOnly(int address) const {
        return address >= kStatusFirst && address < kStatusFirst + kStatusCount;
    }

    // Register access by number; the number must lie inside a block.
    std::uint16_t *At(int address);
    const std::uint16_t *At(int address) const;

    std::int32_t Int32At(int address) const { return static_cast<std::int32_t>(Get32(At(address))); }
    float FloatAt(int address) const { return GetFloat(At(address)); }

    // The configuration block, 40 words from 3000.
    std::uint16_t *Config() { return config_->tab_registers; }
    const std::uint16_t *Config() const { return config_->tab_registers; }
    void LoadFactoryDefaults();

  private:
    Mapping status_;
    Mapping commands_;
    Mapping config_;
    Mapping configCommand_;
};

// The factory configuration, 40 words for 3000-3039.
void FactoryDefaults(std::uint16_t out[kConfigCount]);

} // namespace vexlor::sim
