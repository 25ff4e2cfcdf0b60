/*
 * Decides whether a parameter file fits the drive it is about to meet, from the device address in
 * its words and from the slave and port it recorded.
 */
#include "commission/file_origin.h"

namespace vexlor {

AddressChange CheckAddressChange(const SaveValues &values, const ParameterFileInfo &info, int slave) {
    // With 0x0105 in the word, the address compared is 5.
    const int deviceAddr = static_cast<int>(values.values[ParameterId::kDeviceAddr] & 0xFF);
    if (deviceAddr != slave)
        return {AddressChange::Kind::kDeviceAddress, deviceAddr, slave};
    if (info.slave && *info.slave != slave)
        return {AddressChange::Kind::kOtherDrive, *info.slave, slave};
    return {AddressChange::Kind::kNone, 0, slave};
}

FileFromOtherDrive CheckFileOrigin(const ParameterFileInfo &info, const std::string &port, int slave,
                                   bool checkSlave) {
    return {!info.port.empty() && info.port != port, checkSlave && info.slave && *info.slave != slave};
}

} // namespace vexlor
