#pragma once
// libmodbus as the slave's protocol engine.
//
// libmodbus's RTU backend reads and writes whatever descriptor its context holds. The context here
// holds one end of a local socket pair instead of a serial device; the simulator keeps the other end.
// A request frame that the simulator has cut from the pseudo-terminal is written into the pair and
// taken in with modbus_receive(), so libmodbus itself checks the frame's length and CRC; the reply is
// built by modbus_reply() (register access, range checks, exception replies) or
// modbus_reply_exception(), and libmodbus writes it, CRC included, into the pair, where the simulator
// reads it back. The simulator can then damage, delay or pace the reply before it goes to the line.
// The context is never connected (modbus_connect opens devices); modbus_set_socket hands it the pair.

#include "sim/request_framer.h"

#include <modbus.h>

#include <cstdint>

namespace vexlor::sim {

// How requests and replies are framed: RTU (address, PDU, CRC) or Modbus TCP (MBAP header, PDU).
// With Tcp the context is libmodbus's TCP backend (modbus_new_tcp), so libmodbus reads the MBAP
// header and answers with the request's transaction id, as its TCP server does.
enum class Framing { Rtu, Tcp };

class SlaveEngine {
  public:
    // slave: 1..247. Throws std::runtime_error when libmodbus or the socket pair cannot be set up.
    explicit SlaveEngine(int slave, Framing framing = Framing::Rtu);
    ~SlaveEngine();
    SlaveEngine(const SlaveEngine &) = delete;
    SlaveEngine &operator=(const SlaveEngine &) = delete;

    int slave() const { return slave_; }
    // Bytes before the function code: 1 (the address) on RTU, 7 (MBAP header with unit id) on TCP.
    int headerLength() const { return headerLength_; }

    // Hands a frame to modbus_receive(). Returns the length of the checked request in req (at least
    // MODBUS_MAX_ADU_LENGTH bytes), 0 when libmodbus ignores it, -1 when it rejects it (errno as
    // libmodbus sets it, EMBBADCRC for a bad CRC). Frames for another address (unit id) are not handed over
    // (libmodbus would then wait for that slave's answer and swallow our next request): 0.
    int Receive(const Bytes &frame, std::uint8_t *req);

    // The reply libmodbus builds for a checked request with the given registers (empty for a
    // broadcast, which gets no reply).
    Bytes Reply(const std::uint8_t *req, int length, modbus_mapping_t *registers);
    // An exception reply with code 1..11 (MODBUS_EXCEPTION_...).
    Bytes ReplyException(const std::uint8_t *req, int code);

  private:
    Bytes TakeOutput();
    void DrainEngineSide();
    modbus_t *ctx_ = nullptr;
    int engineFd_ = -1; // held by libmodbus
    int ourFd_ = -1;
    int slave_;
    int headerLength_ = 1;
};

} // namespace vexlor::sim
