#include "serial/network_backend.h"

#include "serial/network_lines.h"
#include "serial/port_open_report.h"
#include "serial/port_text.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace vexlor {
namespace {

std::atomic<long long> g_connectTimeoutMs{kDefaultConnectTimeout.count()};

// Lines by handle. A line is used by one thread at a time; the map is shared by all of them.
class NetworkBackend : public SerialBackend {
  public:
    PortHandle Open(const std::string &devicePath, int) override {
        std::string error;
        const auto target = ParsePortText(devicePath, &error);
        std::shared_ptr<net::NetworkLine> line;
        if (target && target->kind == PortTextKind::RtuOverTcp)
            line = std::make_shared<net::RtuOverTcpLine>(target->host, target->tcpPort);
        else if (target && target->kind == PortTextKind::ModbusTcp)
            line = std::make_shared<net::ModbusTcpLine>(target->host, target->tcpPort);
        if (!line) {
            NoteOpenFailure(PortOpenReason::kNetwork, 0, error.empty() ? "not a network line" : error);
            return 0;
        }
        if (const std::string why = line->Connect(); !why.empty()) {
            NoteOpenFailure(PortOpenReason::kNetwork, 0, why);
            return 0;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        const PortHandle handle = nextHandle_++;
        lines_[handle] = std::move(line);
        return handle;
    }

    bool Close(PortHandle handle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_.erase(handle) == 1;
    }

    int Write(PortHandle handle, const std::uint8_t *data, int length) override {
        const auto line = Find(handle);
        return line ? line->Write(data, length) : -1;
    }

    int Read(PortHandle handle, std::uint8_t *buffer, int count, int timeoutMs) override {
        const auto line = Find(handle);
        return line ? line->Read(buffer, count, timeoutMs) : 0;
    }

    void PurgeInput(PortHandle handle) override {
        if (const auto line = Find(handle))
            line->PurgeInput();
    }

  private:
    // A shared reference, so that a close on another thread cannot destroy a line in use.
    std::shared_ptr<net::NetworkLine> Find(PortHandle handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = lines_.find(handle);
        return it == lines_.end() ? nullptr : it->second;
    }

    std::mutex mutex_;
    PortHandle nextHandle_ = kFirstNetworkHandle;
    std::map<PortHandle, std::shared_ptr<net::NetworkLine>> lines_;
};

} // namespace

void SetNetworkConnectTimeout(std::chrono::milliseconds timeout) {
    g_connectTimeoutMs = timeout.count() > 0 ? timeout.count() : kDefaultConnectTimeout.count();
}

std::chrono::milliseconds NetworkConnectTimeout() {
    return std::chrono::milliseconds(g_connectTimeoutMs.load());
}

bool IsNetworkPortText(std::string_view path) {
    // A malformed network text counts too: the network backend refuses it and says why.
    const auto target = ParsePortText(path);
    return !target || target->kind == PortTextKind::RtuOverTcp || target->kind == PortTextKind::ModbusTcp;
}

SerialBackend &NetworkSerialBackend() {
    static NetworkBackend backend;
    return backend;
}

bool IsNetworkHandle(PortHandle handle) {
    return handle >= kFirstNetworkHandle;
}

} // namespace vexlor
