/*
 * Keeps the registers in libmodbus mappings and converts 32-bit and float values to register
 * pairs. BlockOf finds the mapping that holds an address, and At turns it into a pointer into that
 * mapping's own table, so a value read or written here is the very word a Modbus request on that
 * mapping works on.
 */
#include "sim/registers.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace vexlor::sim {
namespace {

Mapping NewBlock(int first, int count) {
    // The zero counts leave out coils, discrete inputs and input registers, so the mapping has
    // holding registers only.
    Mapping m(modbus_mapping_new_start_address(0, 0, 0, 0, static_cast<unsigned>(first),
                                               static_cast<unsigned>(count), 0, 0));
    if (!m)
        throw std::bad_alloc();
    return m;
}

bool Inside(const modbus_mapping_t *m, int address) {
    return address >= m->start_registers && address < m->start_registers + m->nb_registers;
}

} // namespace

std::uint32_t Get32(const std::uint16_t *regs) {
    // For example, words 3 and 3392 give 3 x 65536 + 3392 = 200000.
    return static_cast<std::uint32_t>(regs[0]) << 16 | regs[1];
}

void Put32(std::uint16_t *regs, std::uint32_t value) {
    regs[0] = static_cast<std::uint16_t>(value >> 16);
    regs[1] = static_cast<std::uint16_t>(value);
}

float GetFloat(const std::uint16_t *regs) {
    const std::uint32_t bits = Get32(regs);
    float f;
    // memcpy carries the bit pattern over without breaking the aliasing rules: words 0x4270 and
    // 0x0000 become 60.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void PutFloat(std::uint16_t *regs, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(regs, bits);
}

void FactoryDefaults(std::uint16_t out[kConfigCount]) {
    std::memset(out, 0, sizeof(std::uint16_t) * kConfigCount);
    // Maps a register number to its word in the block: 3010 is out + 10.
    auto at = [&](int reg) { return out + (reg - kConfigFirst); };
    *at(kRegAddress) = 1;
    *at(kRegSubdivision) = 16;
    *at(kRegWorkMode) = 0;
    *at(kRegBaud) = 9600;
    Put32(at(kRegHomingMaxSteps), 200000);
    Put32(at(kRegSwitchOffSteps), 3200);
    *at(kRegStaticCurrent) = 50;
    PutFloat(at(kRegDropRatio), 0.7f);
    PutFloat(at(kRegDropRpm), 300.0f);
    PutFloat(at(kRegHomingRpm), 60.0f);
    PutFloat(at(kRegRunRpm), 120.0f);
}

RegisterFile::RegisterFile()
    : status_(NewBlock(kStatusFirst, kStatusCount)), commands_(NewBlock(kCommandFirst, kCommandCount)),
      config_(NewBlock(kConfigFirst, kConfigCount)), configCommand_(NewBlock(kConfigCommand, 1)) {
    LoadFactoryDefaults();
}

modbus_mapping_t *RegisterFile::BlockOf(int address) {
    for (modbus_mapping_t *m : {status_.get(), commands_.get(), config_.get(), configCommand_.get()})
        if (Inside(m, address))
            return m;
    return nullptr;
}

std::uint16_t *RegisterFile::At(int address) {
    modbus_mapping_t *m = BlockOf(address);
    // Registers of one block adjoin in the table, so the pointer also serves Get32 and Put32,
    // provided the second word is still inside the block.
    return m->tab_registers + (address - m->start_registers);
}

const std::uint16_t *RegisterFile::At(int address) const {
    // The lookup itself changes nothing, so dropping const for the call is harmless and the result
    // is const again.
    return const_cast<RegisterFile *>(this)->At(address);
}

void RegisterFile::LoadFactoryDefaults() {
    FactoryDefaults(config_->tab_registers);
}

} // namespace vexlor::sim
