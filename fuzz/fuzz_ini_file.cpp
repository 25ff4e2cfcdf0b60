// The settings file reader and writer (config.ini) on arbitrary file contents. Reads must not fail
// whatever the file holds; a written key reads back as written, and a write leaves the other section's
// value as it was.
#include "app/ini_file.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// One scratch file per fuzzing process, in memory where the system offers it.
const std::string &ScratchFile() {
    static const std::string path = [] {
        const char *folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/vexlor-fuzz-ini-" + std::to_string(::getpid()) + ".ini";
    }();
    return path;
}

void WriteFile(const std::string &path, const std::uint8_t *data, std::size_t size) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace vexlor::app;
    const std::string &path = ScratchFile();
    WriteFile(path, data, size);
    (void)IniReadString(path, "PortConfig", "port");
    const std::string baud = IniReadString(path, "BaudRateConfig", "BaudRate");
    if (!IniWriteString(path, "PortConfig", "port", "7"))
        return 0;
    if (IniReadString(path, "PortConfig", "port") != "7" ||
        IniReadString(path, "BaudRateConfig", "BaudRate") != baud)
        __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
