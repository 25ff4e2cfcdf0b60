#pragma once
// Fault injection: what the simulator does wrong with its next replies.
//
// A fault spec is KIND[=VALUE][:count=K][:p=P]:
//   silent          no reply at all (the request is still carried out)
//   short=N         the reply loses its last N bytes
//   badcrc          the reply's CRC is wrong (its last byte inverted)
//   exception=C     an exception reply with code C (1..11) instead of the reply; the request is not
//                   carried out
//   late=MS         the reply leaves MS milliseconds late
//   addr=A          the reply comes from slave address A (1..255), with a correct CRC
//   :count=K        only for the next K requests that would be answered (then the fault ends)
//   :p=P            each such request with probability P (0..1), from the seeded generator
//   :slave=A        only for the drive at address A (1..247) on a line of several; without it the
//                   fault acts on whichever drive answers
// Without :count the fault stays until "clear". Both may be given (the fault ends after K hits).
// Other lines: "clear" removes every fault; "state=W[:slave=A]" forces the run-state word W (e.g.
// state=0x80, stall) now, on drive A or on every drive; "stats" only reports the counters.
//
// Several faults can be active; for one request they apply in the order silent, exception, addr,
// short, badcrc, late. A request for another address, with a bad CRC or a broadcast is not answered
// and takes no part.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vexlor::sim {

enum class FaultKind { Silent, Short, BadCrc, Exception, Late, Addr };
constexpr int kFaultKindCount = 6;
const char *FaultKindName(FaultKind kind);

struct Fault {
    FaultKind kind = FaultKind::Silent;
    int value = 0;
    long remaining = -1; // requests left; -1 = until cleared
    double probability = 1.0;
    int slave = 0; // the one drive it acts on; 0: any drive of the line
};

// One parsed line of input (a --fault option or a line on standard input).
struct FaultCommand {
    enum class Type { Add, Clear, ForceState, Stats } type = Type::Add;
    Fault fault;
    std::uint16_t state = 0;
    int slave = 0; // the drive a fault or a forced state is for (slave=A); 0: every drive
};

// Parses a spec. Returns nullopt and sets error for a bad one.
std::optional<FaultCommand> ParseFaultCommand(const std::string &text, std::string &error);

// What to do to one reply.
struct ReplyFaults {
    bool silent = false;
    int exceptionCode = 0; // 0 = none
    int address = -1;      // -1 = own address
    int shortBy = 0;
    bool badCrc = false;
    int lateMs = 0;
};

class FaultPlan {
  public:
    explicit FaultPlan(std::uint64_t seed) : random_(seed) {}

    void Add(const Fault &fault) { faults_.push_back(fault); }
    void Clear() { faults_.clear(); }
    bool Empty() const { return faults_.empty(); }

    // Decides the faults of the next answered request of the drive at slave, counts them and uses up
    // counted faults; faults for another drive are left as they are.
    ReplyFaults Next(int slave = 0);

    long Injected(FaultKind kind) const { return injected_[static_cast<int>(kind)]; }
    // "silent=N short=N badcrc=N exception=N late=N addr=N"
    std::string CountsText() const;

  private:
    std::vector<Fault> faults_;
    std::mt19937_64 random_;
    long injected_[kFaultKindCount] = {};
};

} // namespace vexlor::sim
