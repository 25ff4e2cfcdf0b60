/*
 * Turns a fault line into a FaultCommand and decides which faults hit a reply. ParseFaultCommand
 * trims the text, takes clear and stats whole, then splits the rest at colons into a head and
 * qualifiers; the first bad part ends it with an error. Parsed faults enter the plan through Add,
 * and Next picks from them, uses up their counts and raises the totals that CountsText prints.
 * Parser and plan share the kKinds table for the names.
 */
#include "sim/faults.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace vexlor::sim {
namespace {

struct KindInfo {
    const char *name;
    FaultKind kind;
    bool needsValue;
    long min, max;
};

// Rows must stand in the order of the FaultKind enumerators, because FaultKindName and CountsText
// index this table by the enumerator's number.
constexpr KindInfo kKinds[] = {
    {"silent", FaultKind::Silent, false, 0, 0}, {"short", FaultKind::Short, true, 1, 255},
    {"badcrc", FaultKind::BadCrc, false, 0, 0}, {"exception", FaultKind::Exception, true, 1, 11},
    {"late", FaultKind::Late, true, 0, 60000},  {"addr", FaultKind::Addr, true, 1, 255},
};

bool ParseLong(const std::string &text, long min, long max, long &out) {
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not reset it on success. Base 0 lets a value be
    // written as 0x80 (128) or, with a leading zero, in octal: 010 is 8.
    errno = 0;
    char *end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < min || v > max)
        return false;
    out = v;
    return true;
}

bool ParseProbability(const std::string &text, double &out) {
    if (text.empty())
        return false;
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Written as a negated range test so that "nan", which strtod accepts, fails too.
    if (*end != '\0' || !(v >= 0.0 && v <= 1.0))
        return false;
    out = v;
    return true;
}

std::vector<std::string> Split(const std::string &text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline yields no empty last part, so it is added here: "silent:" becomes "silent" and "",
    // and the empty qualifier is then refused.
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

std::string Trim(const std::string &s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// slaveOnly: the qualifiers of a forced state, which only names its drive.
bool ParseQualifier(const std::string &q, FaultCommand &cmd, bool slaveOnly, std::string &error) {
    const auto eq = q.find('=');
    const std::string key = q.substr(0, eq);
    // Without an equals sign the value is empty, which both number parsers refuse, so "count"
    // fails like "count=".
    const std::string value = eq == std::string::npos ? std::string() : q.substr(eq + 1);
    long slave = 0;
    if (key == "slave" && ParseLong(value, 1, 247, slave)) {
        cmd.slave = static_cast<int>(slave);
        return true;
    }
    if (!slaveOnly && key == "count" && ParseLong(value, 1, 1000000000L, cmd.fault.remaining))
        return true;
    if (!slaveOnly && key == "p" && ParseProbability(value, cmd.fault.probability))
        return true;
    error = "bad qualifier \"" + q + "\" (" +
            (slaveOnly ? std::string() : "count=K with K >= 1, p=P with 0 <= P <= 1, or ") +
            "slave=A with 1 <= A <= 247)";
    return false;
}

} // namespace

const char *FaultKindName(FaultKind kind) {
    return kKinds[static_cast<int>(kind)].name;
}

std::optional<FaultCommand> ParseFaultCommand(const std::string &raw, std::string &error) {
    const std::string text = Trim(raw);
    FaultCommand cmd;
    if (text == "clear") {
        cmd.type = FaultCommand::Type::Clear;
        return cmd;
    }
    if (text == "stats") {
        cmd.type = FaultCommand::Type::Stats;
        return cmd;
    }
    const std::vector<std::string> parts = Split(text, ':');
    const std::string head = parts.empty() ? std::string() : parts[0];
    const auto eq = head.find('=');
    const std::string name = head.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : head.substr(eq + 1);
    if (name == "state") {
        long state = 0;
        if (!ParseLong(value, 0, 0xFFFF, state)) {
            error = "state needs a 16-bit word, e.g. state=0x80";
            return std::nullopt;
        }
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (!ParseQualifier(parts[i], cmd, true, error))
                return std::nullopt;
        cmd.type = FaultCommand::Type::ForceState;
        cmd.state = static_cast<std::uint16_t>(state);
        return cmd;
    }
    for (const KindInfo &k : kKinds) {
        if (name != k.name)
            continue;
        cmd.fault.kind = k.kind;
        long v = 0;
        // A kind with a value needs one in range, so plain "short" fails; the others refuse even a
        // bare equals sign, as in "silent=".
        if (k.needsValue ? !ParseLong(value, k.min, k.max, v) : eq != std::string::npos) {
            error = k.needsValue ? "\"" + name + "\" needs a value from " + std::to_string(k.min) + " to " +
                                       std::to_string(k.max)
                                 : "\"" + name + "\" takes no value";
            return std::nullopt;
        }
        cmd.fault.value = static_cast<int>(v);
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (!ParseQualifier(parts[i], cmd, false, error))
                return std::nullopt;
        // DriveLine::Apply checks cmd.slave against the line, while Next filters by the fault's
        // own copy.
        cmd.fault.slave = cmd.slave;
        return cmd;
    }
    error = "unknown fault \"" + text + "\" (see --help)";
    return std::nullopt;
}

ReplyFaults FaultPlan::Next(int slave) {
    ReplyFaults out;
    static constexpr FaultKind kOrder[] = {FaultKind::Silent, FaultKind::Exception, FaultKind::Addr,
                                           FaultKind::Short,  FaultKind::BadCrc,    FaultKind::Late};
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (FaultKind kind : kOrder) {
        // Faults of one kind are tried in the order added, and a missed draw moves on to the next:
        // with late=100:p=0.5 ahead of late=500, about half the replies get 100 ms and the rest
        // 500.
        for (Fault &f : faults_) {
            if (f.kind != kind || f.remaining == 0 || (f.slave != 0 && f.slave != slave))
                continue;
            // uniform yields values below 1, so p=0 never hits. A fault with p=1 draws nothing and
            // leaves the random sequence where it was.
            if (f.probability < 1.0 && !(uniform(random_) < f.probability))
                continue;
            if (f.remaining > 0)
                --f.remaining;
            ++injected_[static_cast<int>(kind)];
            switch (kind) {
            case FaultKind::Silent:
                out.silent = true;
                break;
            case FaultKind::Exception:
                out.exceptionCode = f.value;
                break;
            case FaultKind::Addr:
                out.address = f.value;
                break;
            case FaultKind::Short:
                out.shortBy = f.value;
                break;
            case FaultKind::BadCrc:
                out.badCrc = true;
                break;
            case FaultKind::Late:
                out.lateMs = f.value;
                break;
            }
            break; // one fault of each kind per request
        }
        // Without a reply the later kinds have nothing to act on, so their counts are kept for
        // another request.
        if (out.silent)
            break;
    }
    // Spent faults go only now, since erasing inside the loops would shift the elements being
    // walked. Going backwards keeps the indices still to visit valid.
    for (std::size_t i = faults_.size(); i-- > 0;)
        if (faults_[i].remaining == 0)
            faults_.erase(faults_.begin() + static_cast<long>(i));
    return out;
}

// The totals run from the plan's construction: Clear drops the faults but not these.
std::string FaultPlan::CountsText() const {
    std::string text;
    for (int i = 0; i < kFaultKindCount; ++i)
        text += std::string(i ? " " : "") + kKinds[i].name + "=" + std::to_string(injected_[i]);
    return text;
}

} // namespace vexlor::sim
