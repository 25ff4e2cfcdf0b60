#pragma once
// Notices every open of the files in a folder, or of single files, by any process of this machine
// (inotify's open event): a test watches a fake device tree and proves that a listing opened none of
// it. Reading a folder's entries, stat and readlink open nothing and are not noticed.

#include <string>
#include <vector>

namespace vexlor::test {

class OpenWatch {
  public:
    OpenWatch();
    ~OpenWatch();
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    // Watches the entries of a folder, or a single file (a pseudo-terminal's device). The folder's own
    // opens (a listing of its entries) do not count.
    void Watch(const std::string &path);

    // What was opened since the watch began: "FOLDER/NAME" for an entry of a watched folder, the path
    // for a watched file. Does not wait.
    std::vector<std::string> Opened();

  private:
    int fd_ = -1;
    std::vector<std::pair<int, std::string>> watches_;
};

} // namespace vexlor::test
