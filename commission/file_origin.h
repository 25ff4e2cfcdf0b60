#pragma once
// Whether a parameter file belongs to the drive it is about to meet. A file remembers the slave and the
// line it was read from (commission/parameter_file.h) and holds a device address of its own; the shell
// and the window both check these before a save or a compare, and word the answer themselves.

#include "commission/parameter_file.h"
#include "drive/parameter_save.h"

#include <string>

namespace vexlor {

// What a save of a file to the drive at one slave address would do besides setting its parameters.
struct AddressChange {
    enum class Kind {
        kNone,          // the file fits the drive
        kDeviceAddress, // the file's device address is another: after a restart the drive answers there
        kOtherDrive,    // the file was read from another slave: it holds another drive's parameters
    };
    Kind kind = Kind::kNone;
    int fileAddress = 0; // kDeviceAddress: the address the save would write; kOtherDrive: the file's slave
    int slave = 0;       // the address the drive is reached at

    explicit operator bool() const { return kind != Kind::kNone; }
};

// Checks a save of values (the file's, after its raw words) with info to the drive at slave. The
// device address is the low byte of what the save's first step writes; it is checked before the slave
// the file names. A save that goes on anyway must be asked for (vexlorctl --change-address). A list of
// drives does not need this: each drive keeps its own address there.
inline AddressChange CheckAddressChange(const SaveValues &values, const ParameterFileInfo &info, int slave) {
    const int deviceAddr = static_cast<int>(values.values[ParameterId::kDeviceAddr] & 0xFF);
    if (deviceAddr != slave)
        return {AddressChange::Kind::kDeviceAddress, deviceAddr, slave};
    if (info.slave && *info.slave != slave)
        return {AddressChange::Kind::kOtherDrive, *info.slave, slave};
    return {AddressChange::Kind::kNone, 0, slave};
}

// Whether a file was read on another line than port, or (with checkSlave) from another slave than slave.
// A file that does not say where it came from is taken as it is. The answer is a warning, not a refusal:
// the same parameters may well be meant for another drive.
struct FileFromOtherDrive {
    bool otherLine = false;
    bool otherSlave = false;

    explicit operator bool() const { return otherLine || otherSlave; }
};
inline FileFromOtherDrive CheckFileOrigin(const ParameterFileInfo &info, const std::string &port, int slave,
                                          bool checkSlave) {
    return {!info.port.empty() && info.port != port, checkSlave && info.slave && *info.slave != slave};
}

} // namespace vexlor
