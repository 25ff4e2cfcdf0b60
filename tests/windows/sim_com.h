#pragma once
// The COM ports that scripts/wine-test links to simulators on the Linux side, from the environment:
//   VEXLOR_SIM_COM     a simulator that answers normally (factory registers)
//   VEXLOR_SILENT_COM  a simulator that never answers (--fault silent)
//   VEXLOR_BADCRC_COM  a simulator whose replies carry a wrong CRC (--fault badcrc)
//   VEXLOR_FREE_COM    a COM number with no device behind it

#include <string>

namespace vexlor::test {

// The number in the variable, or 0 when it is not set or not a number from 1 upward.
int ComFromEnvironment(const char *variable);

// The message of a test that cannot run because the variable is missing.
std::string MissingComMessage(const char *variable);

} // namespace vexlor::test
