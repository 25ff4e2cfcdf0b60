// Whether a parameter file fits the drive it meets: the save's address rule (the file's device address,
// then the slave it was read from) and the warning of a file from another line or slave.
#include "commission/file_origin.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

SaveValues WithDeviceAddress(std::uint32_t word) {
    SaveValues values{};
    values.values[ParameterId::kDeviceAddr] = word;
    return values;
}

ParameterFileInfo ReadFrom(std::optional<int> slave, std::string port = "") {
    ParameterFileInfo info;
    info.slave = slave;
    info.port = std::move(port);
    return info;
}

TEST(AddressChange, AFileThatFitsChangesNothing) {
    EXPECT_FALSE(CheckAddressChange(WithDeviceAddress(3), ReadFrom(3), 3));
    EXPECT_FALSE(CheckAddressChange(WithDeviceAddress(3), ReadFrom(std::nullopt), 3)); // an older file
}

TEST(AddressChange, TheDeviceAddressIsTheLowByteAndComesFirst) {
    const AddressChange change = CheckAddressChange(WithDeviceAddress(0x0105), ReadFrom(9), 3);
    EXPECT_EQ(change.kind, AddressChange::Kind::kDeviceAddress);
    EXPECT_EQ(change.fileAddress, 5);
    EXPECT_EQ(change.slave, 3);
    EXPECT_FALSE(CheckAddressChange(WithDeviceAddress(0x0103), ReadFrom(3), 3)); // high byte: no address
}

TEST(AddressChange, AFileReadFromAnotherSlaveHoldsAnotherDrivesParameters) {
    const AddressChange change = CheckAddressChange(WithDeviceAddress(3), ReadFrom(7), 3);
    EXPECT_EQ(change.kind, AddressChange::Kind::kOtherDrive);
    EXPECT_EQ(change.fileAddress, 7);
    EXPECT_EQ(change.slave, 3);
}

TEST(FileOrigin, NamesAnotherLineAndAnotherSlaveOnlyWhenAsked) {
    EXPECT_FALSE(CheckFileOrigin(ReadFrom(1, "COM3"), "COM3", 1, true));
    EXPECT_FALSE(CheckFileOrigin(ReadFrom(std::nullopt), "COM3", 1, true)); // the file does not say
    const FileFromOtherDrive line = CheckFileOrigin(ReadFrom(1, "COM4"), "COM3", 1, true);
    EXPECT_TRUE(line.otherLine);
    EXPECT_FALSE(line.otherSlave);
    const FileFromOtherDrive slave = CheckFileOrigin(ReadFrom(2, "COM3"), "COM3", 1, true);
    EXPECT_TRUE(slave && slave.otherSlave && !slave.otherLine);
    EXPECT_FALSE(CheckFileOrigin(ReadFrom(2, "COM3"), "COM3", 1, false)); // a list: each its own address
}

} // namespace
} // namespace vexlor
