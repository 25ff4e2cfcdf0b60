#include "tests/network/tcp_peers.h"

#include <modbus.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vexlor::test {
namespace {

using Clock = std::chrono::steady_clock;

// Binds to port 0, which the zeroed address holds, so the kernel picks a free port; getsockname
// reads it back into port. The caller owns the descriptor returned.
int ListenLoopback(int &port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port = ntohs(a.sin_port);
    return fd;
}

// Accepts within 50 ms, or -1 (so a loop can look at its stop flag).
int AcceptSoon(int listener) {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0)
        return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

} // namespace

// Returns fewer than count bytes, perhaps none, on time-out, hang-up or error, so callers must
// look at the size. One deadline covers the whole call: with 500 ms and a first piece after 100,
// the next poll waits 400.
Bytes PeerConnection::Receive(int count, int timeoutMs) {
    Bytes got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (static_cast<int>(got.size()) < count && fd_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        std::uint8_t chunk[512];
        // Asks for no more than is still missing, 7 bytes when 5 of 12 have come, so what follows
        // stays in the socket for the next call.
        const ssize_t n = ::recv(fd_, chunk, std::min<std::size_t>(sizeof chunk, count - got.size()), 0);
        if (n <= 0)
            break;
        got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

// MSG_NOSIGNAL turns a write to a client that has gone into an error, ignored here; SIGPIPE would
// end the test process.
void PeerConnection::Send(const Bytes &bytes) {
    if (fd_ >= 0)
        (void)::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void PeerConnection::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second Close do nothing, and ends the peer's wait loop when the script itself has
    // hung up.
    fd_ = -1;
}

ScriptedTcpPeer::ScriptedTcpPeer(Script script) {
    listener_ = ListenLoopback(port_);
    thread_ = std::thread([this, script = std::move(script)] {
        while (!stop_) {
            const int fd = AcceptSoon(listener_);
            if (fd < 0)
                continue;
            PeerConnection connection(fd);
            // Counted before the script runs: the first client gets index 0 while connections_ is
            // already 1.
            script(connection, connections_++);
            // The script may leave the connection open: wait for the client to go, or for the end.
            while (!stop_ && connection.fd() >= 0) {
                pollfd p{connection.fd(), POLLIN, 0};
                if (::poll(&p, 1, 50) > 0) {
                    // Leftover bytes are read and thrown away, or poll would return at once on
                    // them and the hang-up behind them would stay hidden.
                    std::uint8_t scrap[256];
                    if (::recv(connection.fd(), scrap, sizeof scrap, 0) <= 0)
                        break;
                }
            }
            connection.Close();
        }
    });
}

ScriptedTcpPeer::~ScriptedTcpPeer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

LibmodbusTcpServer::LibmodbusTcpServer(const std::vector<std::uint16_t> &config) {
    listener_ = ListenLoopback(port_);
    auto *ctx = modbus_new_tcp("127.0.0.1", port_);
    // Holding registers 3000 to 3039, so tab_registers[1] is register 3001.
    auto *mapping = modbus_mapping_new_start_address(0, 0, 0, 0, 3000, 40, 0, 0);
    if (!ctx || !mapping)
        throw std::runtime_error("libmodbus TCP server");
    for (std::size_t i = 0; i < config.size() && i < 40; ++i)
        mapping->tab_registers[i] = config[i];
    modbus_set_indication_timeout(ctx, 0, 50000); // wakes to look at the stop flag
    ctx_ = ctx;
    mapping_ = mapping;
    thread_ = std::thread([this] { Serve(); });
}

void LibmodbusTcpServer::Serve() {
    auto *ctx = static_cast<modbus_t *>(ctx_);
    auto *mapping = static_cast<modbus_mapping_t *>(mapping_);
    while (!stop_) {
        const int client = AcceptSoon(listener_);
        if (client < 0)
            continue;
        modbus_set_socket(ctx, client);
        std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!stop_) {
            const int rc = modbus_receive(ctx, query);
            // A time-out or a result of 0 goes round to look at stop_ again and keeps the client.
            if (rc > 0)
                modbus_reply(ctx, query, rc, mapping);
            else if (rc < 0 && errno != ETIMEDOUT)
                break; // the client went, or sent what libmodbus refuses
        }
        ::close(client);
    }
}

LibmodbusTcpServer::~LibmodbusTcpServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
    modbus_mapping_free(static_cast<modbus_mapping_t *>(mapping_));
    modbus_free(static_cast<modbus_t *>(ctx_));
}

SocatBridge::SocatBridge(const std::string &devicePath) {
    port_ = UnusedTcpPort();
    char logPath[] = "/tmp/vexlor-socat-XXXXXX";
    const int log = ::mkstemp(logPath);
    if (log < 0)
        throw std::runtime_error("no temporary file for socat");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(log, STDERR_FILENO);
        // One child at a time: the child of a client that has gone may still hold the line for a moment,
        // and would take the replies meant for the next client.
        const std::string listen =
            "TCP-LISTEN:" + std::to_string(port_) + ",bind=127.0.0.1,reuseaddr,fork,max-children=1";
        // raw and echo=0 keep the terminal from changing binary bytes or sending them back as if
        // they were replies.
        const std::string line = devicePath + ",raw,echo=0";
        ::execlp("socat", "socat", "-d", "-d", "-t", "0", listen.c_str(), line.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Ready when socat says it listens (a probe connection would open the line and compete for it).
    std::string said;
    for (int i = 0; i < 500 && said.find("listening on") == std::string::npos; ++i) {
        ::usleep(10000);
        char chunk[4096];
        // pread leaves the file offset alone. Parent and child share it, so a plain read would
        // move the place where socat writes next.
        const ssize_t n = ::pread(log, chunk, sizeof chunk, 0);
        said.assign(chunk, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    ::close(log);
    ::unlink(logPath);
    if (said.find("listening on") == std::string::npos)
        throw std::runtime_error("socat did not start (is it installed?): " + said);
}

SocatBridge::~SocatBridge() {
    // kill with -1 would signal every process it may reach, so the pid of a failed fork must not
    // get there.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

// Nothing accepts here: once the fillers hold the short queue, Linux drops further connection
// requests, and a client's connect hangs until its own time-out.
HangingListener::HangingListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 8; ++i) { // fill the accept queue (non-blocking connects)
        // Non-blocking, or the constructor would itself hang at the first connect that finds the
        // queue full.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        (void)::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        fillers_.push_back(fd);
    }
    ::usleep(50000);
}

HangingListener::~HangingListener() {
    for (const int fd : fillers_)
        ::close(fd);
    ::close(listener_);
}

int UnusedTcpPort() {
    // The listener is closed again at once, so a connect to this port is refused. The number is
    // not reserved; use it soon.
    int port = 0;
    ::close(ListenLoopback(port));
    return port;
}

} // namespace vexlor::test
