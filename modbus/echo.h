#pragma once
// Echo lines: a prefix followed by " %02x" for every byte (a space and two lower-case hex digits), and
// the sink the transactions write them to (the main window's labels 1021 and 1004, or the CLI's trace).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vexlor {

std::string EchoLine(std::string_view prefix, const std::uint8_t *bytes, int count);

// Prefix formatted with one integer (the "%d" of "返回03[%d]:" and its kin), then the bytes.
std::string EchoLineWithLength(std::string_view prefixBefore, int length, std::string_view prefixAfter,
                               const std::uint8_t *bytes, int count);

// Where a transaction puts its two lines. Either function may be empty.
struct EchoSink {
    std::function<void(const std::string &)> sendLine;    // the request (label 1021)
    std::function<void(const std::string &)> receiveLine; // a good reply, or a status line (label 1004)

    void Send(const std::string &line) const {
        if (sendLine)
            sendLine(line);
    }
    void Receive(const std::string &line) const {
        if (receiveLine)
            receiveLine(line);
    }
};

} // namespace vexlor
