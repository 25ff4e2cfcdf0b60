#pragma once
// --log FILE: every request written to the line and every reply read from it, byte for byte, with a
// timestamp and a decoded summary, one line each (the format of TrafficLogLine, modbus/traffic_tap.h).
// It is a traffic tap between the port table and the platform's serial backend whose events go to the
// file, so every command is logged without any change to the transactions.

#include "modbus/traffic_tap.h"

#include <cstdio>
#include <string>

namespace vexlor::cli {

class TrafficLogFile : public TrafficSink {
  public:
    ~TrafficLogFile() override;
    // Opens path for appending (created with mode 0644); "-" is standard error. Returns false with
    // error set.
    bool OpenForAppend(const std::string &path, std::string &error);
    void OnTraffic(const TrafficEvent &event) override;
    // Why a line could not be written ("cannot write the log PATH: No space left on device"); empty
    // while every line went out. The first failure counts; later lines are still tried.
    const std::string &writeError() const { return writeError_; }

  private:
    std::FILE *file_ = nullptr;
    bool ownFile_ = false; // false for standard error, which stays open
    std::string path_;
    std::string writeError_;
};

// The tap with its file (the file is a base, so it exists before the tap and outlives it).
class TrafficLog : private TrafficLogFile, public TrafficTap {
  public:
    // Wraps inner (which must outlive this object). Call OpenFile before installing it.
    explicit TrafficLog(LineBackend &inner) : TrafficTap(inner, static_cast<TrafficLogFile &>(*this)) {}
    ~TrafficLog() override { Flush(); }

    // Opens path for appending (created with mode 0644; "-" for standard error). Returns false with
    // error set.
    bool OpenFile(const std::string &path, std::string &error) { return OpenForAppend(path, error); }
    // Writes what is pending and returns why a line could not be written (empty when all went out).
    std::string FlushAndCheck() {
        Flush();
        return writeError();
    }
};

} // namespace vexlor::cli
