// Placeholder until the port directory lands.
#include "serial/port_directory.h"

namespace vexlor {
std::string PortLinkFolder() { return {}; }
std::string ResolveComPort(int) { return {}; }
std::vector<PortListing> ListComPorts(int) { return {}; }
} // namespace vexlor
