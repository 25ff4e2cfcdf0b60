// ConnectTcp on every platform: the name look-up within the deadline, then each address in turn, with
// the system calls from net_connect.h.
#include "serial/net_connect.h"
#include "serial/net_resolve.h"

namespace vexlor::net {

ConnectOutcome ConnectTcp(const std::string &host, int port, Clock::time_point deadline) {
    const auto allowed = deadline - Clock::now();
    ConnectOutcome outcome;
    outcome.reason = platform::StartSockets();
    if (!outcome.reason.empty())
        return outcome;
    std::optional<platform::LookUpResult> found;
    if (platform::IsNumericHost(host))
        found = platform::LookUp(host, port);
    else
        found = LookUpBefore<platform::LookUpResult>(deadline,
                                                     [host, port] { return platform::LookUp(host, port); });
    if (!found) {
        outcome.reason = "name look-up of " + host + " " + TimedOutText(allowed);
        return outcome;
    }
    if (found->addresses.empty()) {
        outcome.reason = found->reason.empty() ? "unknown host " + host : found->reason;
        return outcome;
    }
    for (const platform::Address &address : found->addresses) {
        const platform::Attempt attempt = platform::ConnectAddress(address, deadline);
        if (!attempt.opened) {
            outcome.reason = attempt.reason;
            continue;
        }
        if (attempt.socket != kNoSocket) {
            outcome.socket = attempt.socket;
            outcome.reason.clear();
            return outcome;
        }
        outcome.reason = attempt.reason == "timed out" ? TimedOutText(allowed) : attempt.reason;
        if (Clock::now() >= deadline)
            break;
    }
    return outcome;
}

} // namespace vexlor::net
