#include "sim/slave_engine.h"

#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace vexlor::sim {
namespace {

void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

SlaveEngine::SlaveEngine(int slave, Framing framing) : slave_(slave) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        throw std::runtime_error("socketpair failed");
    engineFd_ = fds[0];
    ourFd_ = fds[1];
    SetNonBlocking(engineFd_);
    SetNonBlocking(ourFd_);
    // The device name and address are never opened or bound; the context only needs them.
    ctx_ = framing == Framing::Rtu ? modbus_new_rtu("/dev/null", 9600, 'N', 8, 1)
                                   : modbus_new_tcp("127.0.0.1", 502);
    if (ctx_)
        headerLength_ = modbus_get_header_length(ctx_);
    if (!ctx_ || modbus_set_slave(ctx_, slave) != 0 || modbus_set_socket(ctx_, engineFd_) != 0)
        throw std::runtime_error("libmodbus context: " + std::string(modbus_strerror(errno)));
    // A whole frame is in the pair before libmodbus reads, so it never needs to wait long; a frame
    // that stops short is given up after a millisecond instead of the default half second.
    modbus_set_byte_timeout(ctx_, 0, 1000);
    modbus_set_indication_timeout(ctx_, 0, 1000);
    modbus_set_error_recovery(ctx_, MODBUS_ERROR_RECOVERY_NONE);
}

SlaveEngine::~SlaveEngine() {
    if (ctx_)
        modbus_free(ctx_); // does not close the socket it was handed
    if (engineFd_ >= 0)
        ::close(engineFd_);
    if (ourFd_ >= 0)
        ::close(ourFd_);
}

int SlaveEngine::Receive(const Bytes &frame, std::uint8_t *req) {
    const std::size_t unit = static_cast<std::size_t>(headerLength_ - 1);
    if (frame.size() <= unit || (frame[unit] != slave_ && frame[unit] != MODBUS_BROADCAST_ADDRESS))
        return 0;
    DrainEngineSide();
    if (!WriteAll(ourFd_, frame.data(), frame.size()))
        return -1;
    const int rc = modbus_receive(ctx_, req);
    const int savedErrno = errno;
    DrainEngineSide(); // bytes libmodbus did not take as part of the frame
    errno = savedErrno;
    return rc;
}

Bytes SlaveEngine::Reply(const std::uint8_t *req, int length, modbus_mapping_t *registers) {
    TakeOutput();
    modbus_reply(ctx_, req, length, registers);
    return TakeOutput();
}

Bytes SlaveEngine::ReplyException(const std::uint8_t *req, int code) {
    TakeOutput();
    modbus_reply_exception(ctx_, req, static_cast<unsigned>(code));
    return TakeOutput();
}

Bytes SlaveEngine::TakeOutput() {
    Bytes out;
    std::uint8_t chunk[MODBUS_RTU_MAX_ADU_LENGTH];
    for (;;) {
        const ssize_t n = ::read(ourFd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

void SlaveEngine::DrainEngineSide() {
    std::uint8_t chunk[MODBUS_RTU_MAX_ADU_LENGTH];
    while (::read(engineFd_, chunk, sizeof chunk) > 0) {
    }
}

} // namespace vexlor::sim
