#include "drive/status_record.h"

#include "common/utc_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vexlor {
namespace {

// The shortest decimal text that reads back as the same float.
std::string FloatText(float value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

std::string Hex16(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(word));
    return text;
}

std::string CsvField(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string JsonString(const std::string &text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c; // UTF-8 passes as it is
        }
    }
    return out + "\"";
}

} // namespace

std::string StatusCsvHeader() {
    return "time,status,error,currentPos,objectPos,runState,runStateText,objectRpm\n";
}

std::string StatusCsvRow(const StatusRecord &r) {
    std::string line = IsoUtcMillis(r.at) + "," + std::to_string(r.status) + "," + CsvField(r.error) + ",";
    if (r.values) {
        const DriveStatusValues &v = *r.values;
        line += std::to_string(v.currentPos) + "," + std::to_string(v.objectPos) + "," + Hex16(v.runState) +
                "," + CsvField(RunStateText(v.runState)) + "," + FloatText(v.objectRpm);
    } else {
        line += ",,,,";
    }
    return line + "\n";
}

std::string StatusJsonRow(const StatusRecord &r) {
    std::string line = "{\"time\":\"" + IsoUtcMillis(r.at) + "\",\"status\":" + std::to_string(r.status);
    if (!r.error.empty())
        line += ",\"error\":" + JsonString(r.error);
    if (r.values) {
        const DriveStatusValues &v = *r.values;
        const std::string rpm = std::isfinite(v.objectRpm) ? FloatText(v.objectRpm) : "null";
        line += ",\"currentPos\":" + std::to_string(v.currentPos) +
                ",\"objectPos\":" + std::to_string(v.objectPos) +
                ",\"runState\":" + std::to_string(v.runState) +
                ",\"runStateText\":" + JsonString(RunStateText(v.runState)) + ",\"objectRpm\":" + rpm;
    }
    return line + "}\n";
}

} // namespace vexlor
