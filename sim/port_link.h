#pragma once
// Publishes the simulator's device under a stable name: a symbolic link to the pseudo-terminal, either
// COMn in the user's port folder (where the tool's port directory looks first) or at a given path.
// The link is removed again when the simulator ends, but only while it still points to our device.

#include <string>

namespace vexlor::sim {

// The port folder, by the rule the tool follows too (common/port_folder.h).
std::string PortFolder();

class PortLink {
  public:
    PortLink() = default;
    ~PortLink() { Remove(); }
    PortLink(const PortLink &) = delete;
    PortLink &operator=(const PortLink &) = delete;

    enum class Result { kPublished, kLive, kFailed };
    // Creates (or replaces) the symbolic link linkPath -> device; createFolder makes missing folders
    // first. Refuses to replace anything that is not a symbolic link (kFailed), and a link that leads
    // to a device that is there (another simulator's, an adapter's) unless replaceLive (kLive; why names
    // the device and the program that holds it). A dangling link is replaced. kFailed sets why.
    Result Publish(const std::string &linkPath, const std::string &device, bool createFolder,
                   bool replaceLive, std::string &why);
    // Removes the link if it still points to the device. Safe to call more than once.
    void Remove();

  private:
    std::string link_;
    std::string device_;
};

} // namespace vexlor::sim
