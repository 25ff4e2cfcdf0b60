/*
 * Keeps the configuration words in a text file and reads them back strictly. StoreStateFile writes
 * the header and one line for each register to a temporary file, then renames it over the old one.
 * LoadStateFile accepts the lines in any order but wants each register exactly once, and copies to
 * out only after the whole file has passed.
 */
#include "sim/state_file.h"

#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vexlor::sim {
namespace {

constexpr const char *kHeader = "vexlor-sim configuration 1";

// One "register value" line: a register of the configuration block and a 16-bit hexadecimal value.
bool ParseLine(const std::string &line, int &reg, unsigned &value) {
    char tail = 0;
    // The %c catches trailing text: "3000 0x0001" converts two items and passes, "3000 0x0001 5"
    // converts three and is refused. Blanks at the end are skipped.
    return std::sscanf(line.c_str(), "%d %x %c", &reg, &value, &tail) == 2 && reg >= kConfigFirst &&
           reg < kConfigFirst + kConfigCount && value <= 0xFFFF;
}

} // namespace

StateLoad LoadStateFile(const std::string &path, std::uint16_t out[kConfigCount], std::string &why) {
    // Only a file that does not exist is Missing; one that exists but cannot be opened comes out
    // as Corrupt.
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT)
        return StateLoad::Missing;
    std::ifstream in(path);
    if (!in) {
        why = "cannot be read";
        return StateLoad::Corrupt;
    }
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        why = "missing header line";
        return StateLoad::Corrupt;
    }
    std::uint16_t words[kConfigCount] = {};
    bool seen[kConfigCount] = {};
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty())
            continue;
        int reg = 0;
        unsigned value = 0;
        // ParseLine must come first: its range check keeps the index into seen within the array.
        if (!ParseLine(line, reg, value) || seen[reg - kConfigFirst]) {
            why = "bad line " + std::to_string(lineNo);
            return StateLoad::Corrupt;
        }
        seen[reg - kConfigFirst] = true;
        words[reg - kConfigFirst] = static_cast<std::uint16_t>(value);
    }
    for (int i = 0; i < kConfigCount; ++i)
        if (!seen[i]) {
            why = "register " + std::to_string(kConfigFirst + i) + " missing";
            return StateLoad::Corrupt;
        }
    std::memcpy(out, words, sizeof words);
    return StateLoad::Loaded;
}

bool StoreStateFile(const std::string &path, const std::uint16_t config[kConfigCount], std::string &why) {
    std::ostringstream text;
    text << kHeader << '\n';
    char line[32];
    for (int i = 0; i < kConfigCount; ++i) {
        std::snprintf(line, sizeof line, "%d 0x%04x\n", kConfigFirst + i, config[i]);
        text << line;
    }
    // A fresh name in the file's folder that nobody can guess or plant a link at: mkstemp creates it
    // with O_EXCL, so an existing file or link of that name is never opened.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = path + ".tmp-XXXXXX: " + std::strerror(errno);
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // mkstemp creates the file for its owner alone; this lets others read it before it takes the
    // final name.
    if (::fchmod(fd, 0644) != 0) {
        why = temp + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (!WriteSyncAndClose(fd, text.str()) || ::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, which may change errno.
        why = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace vexlor::sim
