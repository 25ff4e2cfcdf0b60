#pragma once
// The user's port folder, where COMn links live (POSIX only; Windows has its own COM names): the one
// rule that the tool and the simulator both follow, so that a simulator published as COMn is the COMn
// the tool opens.
//
//   $VEXLOR_PORTS_DIR                    when set (tests)
//   $XDG_CONFIG_HOME/vexlortool/ports    when XDG_CONFIG_HOME is an absolute path (a relative one is
//                                        invalid by its own rules and ignored)
//   HOME/.config/vexlortool/ports        HOME from the environment, else the password database's home
//                                        of the user
// Empty when none of them gives a folder.

#include <string>

namespace vexlor {

std::string UserPortFolder();

} // namespace vexlor
