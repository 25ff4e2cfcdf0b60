/*
 * Makes a unique folder in the constructor, hands out paths inside it and deletes the whole tree
 * in the destructor.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with the object.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vexlor::test {

class ScratchDir {
  public:
    ScratchDir() {
        char pattern[] = "/tmp/vexlor-test-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        // With an error_code, a failed removal is reported here instead of thrown; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    std::string File(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

} // namespace vexlor::test
