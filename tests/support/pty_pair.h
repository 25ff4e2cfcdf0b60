#pragma once
// A pseudo-terminal pair that plays the far end of a serial line. The tool opens slavePath() like any
// serial device; the test speaks from the master side: it reads what the tool sent and answers with
// given bytes, given delays and given gaps between bytes.

#include "tests/support/stopwatch.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexlor::test {

using Bytes = std::vector<std::uint8_t>;

// One scripted answer: wait for a request, pause delayMs, then send bytes with gapMs between bytes.
struct ScriptedReply {
    Bytes bytes;
    int delayMs = 0;
    int gapMs = 0;
    bool echo = false; // answer with the request itself (a drive's reply to function 06), not bytes
};

class PtyPair {
  public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    const std::string &slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }
    // The slave side that the pair itself holds open: the line settings the tool made can be read
    // on it (speed, mode, exclusive flag).
    int slaveFd() const { return slaveKeep_; }

    // Sends bytes from the far end now (in the background when gapMs > 0).
    void Send(const Bytes &bytes, int gapMs = 0);

    // Sends bytes from the far end in the background: after delayMs, with gapMs between bytes.
    // WaitRequests() waits for it to finish.
    void SendAfter(const Bytes &bytes, int delayMs, int gapMs = 0);

    // Reads what the tool sent: up to maxBytes, ending after quietMs without a byte or totalMs in all.
    Bytes Receive(int maxBytes = 512, int quietMs = 20, int totalMs = 1000);

    // Answers the next requests in the background, one reply per request (an empty reply stays silent).
    // The requests seen are kept for requests().
    void AnswerRequests(std::vector<ScriptedReply> replies);

    // Waits for the background answerer to finish its script (or timeoutMs). Returns the requests seen.
    std::vector<Bytes> WaitRequests(int timeoutMs = 10000);

    // Closes the master side: the tool's side sees a hang-up.
    void HangUp();

  private:
    void StopThreads();
    int master_ = -1;
    int slaveKeep_ = -1; // held so the line does not hang up before the tool opens it
    std::string slavePath_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::vector<Bytes> requests_;
};

} // namespace vexlor::test
