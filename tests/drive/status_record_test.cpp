// The rows of a machine-readable status watch: the same columns for vexlorctl and the trend export.
#include "drive/status_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexlor {
namespace {

// 2026-12-31T08:21:05.123Z
const std::chrono::system_clock::time_point kAt =
    std::chrono::system_clock::from_time_t(1798705265) + std::chrono::milliseconds(123);

// Builds the record of a successful poll at the fixed time kAt. Status and error keep their
// defaults, which the rows show as 0 and an empty column.
StatusRecord Good(std::int32_t cur, std::int32_t obj, std::uint16_t state, float rpm) {
    StatusRecord r;
    r.at = kAt;
    r.values = DriveStatusValues{cur, obj, state, rpm};
    return r;
}

// One record with both of its expected renderings, so the CSV and JSON columns are checked against
// the same input. Each expected row includes its closing newline.
struct RowCase {
    StatusRecord record;
    std::string csv;
    std::string json;
};

class StatusRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(StatusRowTest, CsvAndJson) {
    EXPECT_EQ(StatusCsvRow(GetParam().record), GetParam().csv);
    EXPECT_EQ(StatusJsonRow(GetParam().record), GetParam().json);
}

// Builds the record of a failed poll. The values stay unset, which gives five empty CSV columns
// after the error, while the JSON row leaves those keys out altogether.
StatusRecord Failed(TransactionStatus status, const std::string &error) {
    StatusRecord r;
    r.at = kAt;
    r.status = status;
    r.error = error;
    return r;
}

// The run state is four hex digits in CSV but a decimal number in JSON, so 0x1234 becomes 4660. A
// float takes its shortest form: 300.0f is written as 300 and 100.4f as 100.4. NaN is nan in CSV
// and null in JSON, which has no such number. A CSV error text that holds quotes is wrapped in
// quotes with the inner ones doubled; plain text stays bare.
INSTANTIATE_TEST_SUITE_P(
    Rows, StatusRowTest,
    ::testing::Values(
        RowCase{Good(1000, 2000, 0x0000, 300.0f),
                "2026-12-31T08:21:05.123Z,0,,1000,2000,0x0000,State:Idle[000],300\n",
                "{\"time\":\"2026-12-31T08:21:05.123Z\",\"status\":0,\"currentPos\":1000,\"objectPos\":2000,"
                "\"runState\":0,\"runStateText\":\"State:Idle[000]\",\"objectRpm\":300}\n"},
        RowCase{Good(-200, 0, 0x0001, 120.5f),
                "2026-12-31T08:21:05.123Z,0,,-200,0,0x0001,State:Run..[001]...,120.5\n",
                "{\"time\":\"2026-12-31T08:21:05.123Z\",\"status\":0,\"currentPos\":-200,\"objectPos\":0,"
                "\"runState\":1,\"runStateText\":\"State:Run..[001]...\",\"objectRpm\":120.5}\n"},
        // 42 C8 CC CD: the label shows 100.4, the row keeps the float exactly.
        RowCase{Good(0, 0, 0x1234, 100.4f), "2026-12-31T08:21:05.123Z,0,,0,0,0x1234,State:erro[1234],100.4\n",
                "{\"time\":\"2026-12-31T08:21:05.123Z\",\"status\":0,\"currentPos\":0,\"objectPos\":0,"
                "\"runState\":4660,\"runStateText\":\"State:erro[1234]\",\"objectRpm\":100.4}\n"},
        RowCase{Good(0, 0, 0, std::numeric_limits<float>::quiet_NaN()),
                "2026-12-31T08:21:05.123Z,0,,0,0,0x0000,State:Idle[000],nan\n",
                "{\"time\":\"2026-12-31T08:21:05.123Z\",\"status\":0,\"currentPos\":0,\"objectPos\":0,"
                "\"runState\":0,\"runStateText\":\"State:Idle[000]\",\"objectRpm\":null}\n"},
        RowCase{
            Failed(1, "no reply (fewer than 3 bytes arrived)"),
            "2026-12-31T08:21:05.123Z,1,no reply (fewer than 3 bytes arrived),,,,,\n",
            "{\"time\":\"2026-12-31T08:21:05.123Z\",\"status\":1,\"error\":\"no reply (fewer than 3 bytes "
            "arrived)\"}\n"},
        RowCase{Failed(2, "CRC mismatch: the drive answered exception 02, \"illegal\" data address"),
                "2026-12-31T08:21:05.123Z,2,\"CRC mismatch: the drive answered exception 02, \"\"illegal\"\" "
                "data address\",,,,,\n",
                "{\"time\":\"2026-12-31T08:21:05.123Z\",\"status\":2,\"error\":\"CRC mismatch: the drive "
                "answered exception 02, \\\"illegal\\\" data address\"}\n"}));

// The header names eight columns, and every CSV row above has the same seven separators, even for
// a failed poll.
TEST(StatusRecordTest, HeaderAndTimeStamps) {
    EXPECT_EQ(StatusCsvHeader(),
              "time,status,error,currentPos,objectPos,runState,runStateText,objectRpm\n");
    // Zero milliseconds are still written with three digits, so all stamps have equal width.
    EXPECT_EQ(IsoUtcMillis(std::chrono::system_clock::from_time_t(0)), "1970-01-01T00:00:00.000Z");
    // 123 + 877 = 1000 ms, so the fraction must wrap to 000 and carry into the seconds, from 05 to
    // 06.
    EXPECT_EQ(IsoUtcMillis(kAt + std::chrono::milliseconds(877)), "2026-12-31T08:21:06.000Z");
}

} // namespace
} // namespace vexlor
