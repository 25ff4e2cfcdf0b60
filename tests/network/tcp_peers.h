#pragma once
// Far ends of a network line for the tests, on 127.0.0.1 only:
//   ScriptedTcpPeer      accepts clients one after the other and runs a script on each connection
//                        (read the request, answer with chosen bytes, pause, close mid-reply, ...);
//   LibmodbusTcpServer   libmodbus's own Modbus TCP server (modbus_tcp_listen, modbus_receive,
//                        modbus_reply) over the configuration registers 3000-3039, an independent peer;
//   SocatBridge          socat listening on TCP and bridging each connection to a pseudo-terminal
//                        (the simulator's), as a transparent gateway does.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace vexlor::test {

using Bytes = std::vector<std::uint8_t>;

// One accepted connection, from the script's side.
class PeerConnection {
  public:
    explicit PeerConnection(int fd) : fd_(fd) {}
    // Receives until count bytes arrived or timeoutMs passed; returns what came.
    Bytes Receive(int count, int timeoutMs = 2000);
    void Send(const Bytes &bytes);
    void Close();
    int fd() const { return fd_; }

  private:
    int fd_;
};

class ScriptedTcpPeer {
  public:
    using Script = std::function<void(PeerConnection &, int connectionIndex)>;
    explicit ScriptedTcpPeer(Script script);
    ~ScriptedTcpPeer();
    int port() const { return port_; }
    std::string Text(const std::string &scheme) const {
        return scheme + "127.0.0.1:" + std::to_string(port_);
    }
    int connections() const { return connections_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class LibmodbusTcpServer {
  public:
    // Registers 3000-3039 hold config (40 words).
    explicit LibmodbusTcpServer(const std::vector<std::uint16_t> &config);
    ~LibmodbusTcpServer();
    int port() const { return port_; }
    std::string Text() const { return "mbtcp://127.0.0.1:" + std::to_string(port_); }

  private:
    void Serve();
    void *ctx_ = nullptr;
    void *mapping_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class SocatBridge {
  public:
    // Listens on a free 127.0.0.1 port and bridges each connection to devicePath (raw mode).
    explicit SocatBridge(const std::string &devicePath);
    ~SocatBridge();
    std::string Text() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A TCP port of 127.0.0.1 that nothing listens on (bound, then closed).
int UnusedTcpPort();

// A listener on 127.0.0.1 that never accepts, with its queue filled: the handshake of one more client
// is never answered, so a connect to port() hangs until its own time-out.
class HangingListener {
  public:
    HangingListener();
    ~HangingListener();
    int port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

} // namespace vexlor::test
