/*
 * Makes a uniquely named folder under /tmp at construction, throwing when that fails, and deletes
 * it with its contents at destruction.
 */
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vexlor::test {

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/vexlor-test-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace vexlor::test
