#pragma once
// The machine formats of vexlorctl's data: --format json prints one JSON array of row objects, --format
// csv a header line and one line per row, with the same key names (camelCase) in both. Numbers are JSON
// numbers and plain CSV fields; a missing value is null in JSON and an empty CSV field; a text in CSV
// is quoted when it holds a comma, a quote or a line break (a quote doubled).
//
//   vexlorctl raw read 3000 2 --format json   [{"register":3000,"value":1},{"register":3001,"value":16}]
//   vexlorctl raw read 3000 2 --format csv    register,value
//                                             3000,1
//                                             3001,16

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace vexlor::cli {

// The rows of one output: each row holds a value for each column, in the columns' order.
struct Rows {
    std::vector<std::string> columns;
    std::vector<std::vector<nlohmann::json>> rows;
    void Add(std::vector<nlohmann::json> row) { rows.push_back(std::move(row)); }
};

// Whether format is a machine format (json or csv) rather than the text for people.
bool IsMachineFormat(const std::string &format);

// Writes rows in format ("json" or "csv") to out, ended by a line break.
void PrintRows(std::ostream &out, const std::string &format, const Rows &rows);

// One CSV field of a value.
std::string CsvField(const nlohmann::json &value);

} // namespace vexlor::cli
