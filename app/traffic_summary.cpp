/*
 * Turns a raw Modbus RTU frame into a line of register names and values. DriveSummary chooses the
 * request or reply reader by direction; each checks the CRC and the frame's length before it reads
 * register words, and gives an empty string for a frame that does not fit. A read reply carries no
 * register address, so it is read against the request it answers. Both readers name registers from
 * one table, built at the first lookup from fixed entries and the parameter fields.
 */
#include "app/traffic_summary.h"

#include "app/main_dialog_form.h"
#include "common/modbus_crc16.h"
#include "drive/format_text.h"
#include "drive/parameter_fields.h"
#include "drive/register_map.h"
#include "modbus/register_values.h"

#include <optional>

namespace vexlor::app {
namespace {

enum class ValueKind { kUnsigned, kHex, kInt32, kFloat, kField };

// A register (or pair) the window names: the status block, the command registers, the configuration
// fields (their codec shows the value as the form does) and the configuration command.
struct NamedRegister {
    std::uint16_t reg;
    // With 2, Values joins the register with the next one into a 32-bit value; otherwise the
    // single word is the value.
    int count;
    ValueKind kind;
    const char *chinese;
    const char *english;
    const ParameterField *field; // kField only
};

std::vector<NamedRegister> MakeNames() {
    std::vector<NamedRegister> names = {
        {kRegStatusBlock, 2, ValueKind::kInt32, "当前位置", "current position", nullptr},
        {kRegStatusBlock + 2, 2, ValueKind::kInt32, "目标位置", "target position", nullptr},
        {kRegStatusBlock + 4, 1, ValueKind::kHex, "运行状态", "run state", nullptr},
        {kRegStatusBlock + 5, 2, ValueKind::kFloat, "目标速度", "target speed", nullptr},
        {kRegHome, 1, ValueKind::kUnsigned, "找零", "home", nullptr},
        {kRegStop, 1, ValueKind::kUnsigned, "停止", "stop", nullptr},
        {kRegTargetPos, 2, ValueKind::kInt32, "定位", "go to", nullptr},
        {kRegForward, 2, ValueKind::kInt32, "正传", "forward", nullptr},
        {kRegReverse, 2, ValueKind::kInt32, "反转", "reverse", nullptr},
        {kRegChangeSpeed, 2, ValueKind::kFloat, "变速", "new speed", nullptr},
        {kRegConfigCommand, 1, ValueKind::kUnsigned, "参数命令", "parameter command", nullptr},
    };
    // Fields of other kinds get no entry here, so they show by number unless a fixed entry covers
    // them. The table keeps pointers to the captions, labels and fields, which must therefore stay
    // valid as long as it does.
    for (const ParameterField &f : kParameterFields) {
        if (f.kind == FieldKind::kText) {
            const char *caption = FieldCaption(f.id);
            names.push_back({f.firstRegister, f.encoding->registers, ValueKind::kField, caption ? caption : f.label,
                             f.label, &f});
        } else if (f.kind == FieldKind::kWorkMode) {
            names.push_back({f.firstRegister, 1, ValueKind::kHex, "工作模式", f.label, nullptr});
        }
    }
    return names;
}

// Matches the first register of an entry only: the second half of a pair is not found through that
// pair. If two entries start at the same register, the earlier one wins.
const NamedRegister *NameOf(std::uint16_t reg) {
    static const std::vector<NamedRegister> names = MakeNames();
    for (const NamedRegister &n : names)
        if (n.reg == reg)
            return &n;
    return nullptr;
}

std::string ValueText(const NamedRegister &n, std::uint32_t value) {
    switch (n.kind) {
    case ValueKind::kHex:
        return FormatText("0x%04x", static_cast<unsigned>(value));
    case ValueKind::kInt32:
        // The joined bits are read as signed, so 0xFFFFFFFF shows as -1.
        return FormatText("%d", static_cast<std::int32_t>(value));
    case ValueKind::kFloat:
        return FormatText("%.1f", static_cast<double>(FloatFromBits(value)));
    case ValueKind::kField:
        return n.field->encoding->text(value);
    case ValueKind::kUnsigned:
        break;
    }
    return FormatText("%u", static_cast<unsigned>(value));
}

// "name = value, ..." for consecutive registers from first; an unnamed register (or the half of a pair
// that is cut off) as "number=word".
std::string Values(std::uint16_t first, const std::vector<std::uint16_t> &words, bool english) {
    std::string text;
    for (std::size_t i = 0; i < words.size();) {
        const auto reg = static_cast<std::uint16_t>(first + i);
        const NamedRegister *n = NameOf(reg);
        if (!text.empty())
            text += ", ";
        // The length test comes before words[i + 1] is read. Words 3 and 8592 of a pair join to 3
        // * 65536 + 8592 = 205200 and i moves on by two; if the frame ends after the 3, that word
        // is shown by number.
        if (n && i + static_cast<std::size_t>(n->count) <= words.size()) {
            const std::uint32_t value = n->count == 2 ? JoinWords(words[i], words[i + 1]) : words[i];
            text += std::string(english ? n->english : n->chinese) + " = " + ValueText(*n, value);
            i += static_cast<std::size_t>(n->count);
        } else {
            text += FormatText("%u=%u", static_cast<unsigned>(reg), static_cast<unsigned>(words[i]));
            ++i;
        }
    }
    return text;
}

// The names of count registers from first, for a read request.
std::string Names(std::uint16_t first, int count, bool english) {
    std::string text;
    for (int i = 0; i < count;) {
        const auto reg = static_cast<std::uint16_t>(first + i);
        const NamedRegister *n = NameOf(reg);
        if (!text.empty())
            text += ", ";
        text += n ? (english ? n->english : n->chinese) : FormatText("%u", static_cast<unsigned>(reg));
        // Stepping by the entry's count lists a pair once. Unlike in Values, a pair is named even
        // if the request asks only for its first half, as there is no value to join.
        i += n ? n->count : 1;
    }
    return text;
}

// Four bytes are the least a frame can have: slave, function and two of CRC. Callers rely on this
// when they read f[0] and f[1] after a good result.
bool CrcGood(const std::vector<std::uint8_t> &f) {
    const int n = static_cast<int>(f.size());
    return n >= 4 && ModbusCrc16(f.data(), n - 2) == ReceivedCrc(f.data(), n);
}

// Modbus sends the high byte first: 0x01 0x2C is 300. The caller must have checked that at + 1
// lies within the frame.
std::uint16_t Word(const std::vector<std::uint8_t> &f, std::size_t at) {
    return static_cast<std::uint16_t>(f[at] << 8 | f[at + 1]);
}

// The words a write request carries: one for 06, the data of 16.
std::optional<std::vector<std::uint16_t>> WrittenWords(const std::vector<std::uint8_t> &f) {
    if (f.size() == 8 && f[1] == 0x06)
        return std::vector<std::uint16_t>{Word(f, 4)};
    // Nine bytes surround the data: slave, function, register (2), quantity (2), byte count and
    // CRC (2). Two registers thus give f[6] = 4 and 13 bytes in all. The size is tested first so
    // that f[6] exists, and the byte count must agree with the quantity.
    if (f.size() >= 9 && f[1] == 0x10 && f.size() == 9u + f[6] && f[6] == 2 * Word(f, 4)) {
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < f[6]; i += 2)
            words.push_back(Word(f, 7 + i));
        return words;
    }
    return std::nullopt;
}

std::string RequestSummary(const std::vector<std::uint8_t> &f, bool english) {
    if (!CrcGood(f))
        return {};
    const std::string slave = FormatText(english ? "slave %u: " : "从站 %u: ", static_cast<unsigned>(f[0]));
    if (f.size() == 8 && f[1] == 0x03)
        return slave + (english ? "read " : "读 ") + Names(Word(f, 2), Word(f, 4), english);
    if (const auto words = WrittenWords(f))
        return slave + (english ? "write " : "写 ") + Values(Word(f, 2), *words, english);
    return {};
}

std::string ReplySummary(const std::vector<std::uint8_t> &f, const std::vector<std::uint8_t> &request,
                         bool english) {
    // An exception reply has the high bit of its function code set, so it fails the function
    // comparison and gets no summary here.
    if (!CrcGood(f) || !CrcGood(request) || f[0] != request[0] || f[1] != request[1])
        return {};
    if (f[1] == 0x03 && request.size() == 8) {
        const std::size_t count = Word(request, 4);
        // Five bytes surround the data: slave, function, byte count and CRC (2). A reply with two
        // registers has 9 bytes and f[2] = 4. This check keeps the reads below inside the frame.
        if (f.size() != 5 + 2 * count || f[2] != 2 * count)
            return {};
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < count; ++i)
            words.push_back(Word(f, 3 + 2 * i));
        return Values(Word(request, 2), words, english);
    }
    // A write is confirmed by its echo: the register and value (06) or quantity (16) of the request.
    if (f.size() == 8 && std::equal(f.begin(), f.begin() + 6, request.begin()))
        if (const auto words = WrittenWords(request))
            return (english ? "confirmed: " : "已确认: ") + Values(Word(request, 2), *words, english);
    return {};
}

} // namespace

std::string DriveSummary(const TrafficEvent &event, const std::vector<std::uint8_t> *request, bool english) {
    switch (event.direction) {
    case TrafficDirection::Sent:
        return RequestSummary(event.bytes, english);
    case TrafficDirection::Received:
        return request ? ReplySummary(event.bytes, *request, english) : std::string();
    case TrafficDirection::Note:
        break;
    }
    return {};
}

} // namespace vexlor::app
