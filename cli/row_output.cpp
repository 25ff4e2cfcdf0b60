/*
 * Turns rows of JSON values into CSV or JSON text. PrintRows takes any format other than "csv" as
 * JSON, so callers test with IsMachineFormat first.
 */
#include "cli/row_output.h"

namespace vexlor::cli {

bool IsMachineFormat(const std::string &format) {
    return format == "json" || format == "csv";
}

std::string CsvField(const nlohmann::json &value) {
    if (value.is_null())
        return {};
    if (!value.is_string())
        return value.dump();
    const std::string text = value.get<std::string>();
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // A quote inside the text is doubled: a"b becomes "a""b".
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void PrintRows(std::ostream &out, const std::string &format, const Rows &rows) {
    if (format == "csv") {
        for (std::size_t i = 0; i < rows.columns.size(); ++i)
            out << (i ? "," : "") << rows.columns[i];
        out << '\n';
        for (const auto &row : rows.rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                out << (i ? "," : "") << CsvField(row[i]);
            out << '\n';
        }
        out << std::flush;
        return;
    }
    // The keys in the columns' order, as the CSV has them.
    std::string text = "[";
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        // Objects are put together by hand because nlohmann::json sorts an object's keys by
        // default. No rows give "[]".
        text += r ? ",{" : "{";
        // Stops at the shorter of row and columns, as a value without a column has no key.
        for (std::size_t i = 0; i < rows.rows[r].size() && i < rows.columns.size(); ++i)
            text += (i ? "," : "") + nlohmann::json(rows.columns[i]).dump() + ":" + rows.rows[r][i].dump();
        text += "}";
    }
    out << text << "]" << std::endl;
}

} // namespace vexlor::cli
