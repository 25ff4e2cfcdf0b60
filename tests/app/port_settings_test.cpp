// The window-free conversions between list entries, file texts and port numbers.
#include "app/port_settings.h"

#include <gtest/gtest.h>

namespace vexlor::app {
namespace {

// Entries count from 1 and indexes from 0, so "12" is index 11 and index 29 is COM30. Reading
// takes the leading number after blanks and ignores what follows it; a number below 1 or no number
// gives no index.
TEST(PortSettingsText, PortEntriesAndFileTexts) {
    EXPECT_EQ(PortEntryText(0), "COM1");
    EXPECT_EQ(PortEntryText(29), "COM30");
    EXPECT_EQ(PortIndexFromText("1"), std::optional<int>(0));
    EXPECT_EQ(PortIndexFromText("  12xyz"), std::optional<int>(11));
    // The conversion sets no upper bound at COM30: index 30 is handed on.
    EXPECT_EQ(PortIndexFromText("31"), std::optional<int>(30));
    EXPECT_EQ(PortIndexFromText("0"), std::nullopt);
    EXPECT_EQ(PortIndexFromText("-3"), std::nullopt);
    EXPECT_EQ(PortIndexFromText("abc"), std::nullopt);
    EXPECT_EQ(PortTextFromIndex(11), "12");
    // No selection (-1) becomes "0", a text that PortIndexFromText refuses, so this value does not
    // round-trip.
    EXPECT_EQ(PortTextFromIndex(-1), "0");
}

// The shown and the stored text are separate fields because they differ for index 5: the list
// shows 115200 and the file holds 15200.
struct BaudCase {
    int index;
    const char *entry;
    const char *stored;
};

class BaudTextTest : public ::testing::TestWithParam<BaudCase> {};

TEST_P(BaudTextTest, EntryAndStoredTextRoundTrip) {
    const BaudCase &c = GetParam();
    EXPECT_EQ(BaudEntryText(c.index), c.entry);
    EXPECT_EQ(BaudTextFromIndex(c.index), std::optional<std::string>(c.stored));
    EXPECT_EQ(BaudIndexFromText(c.stored), std::optional<int>(c.index));
}

INSTANTIATE_TEST_SUITE_P(SixEntries, BaudTextTest,
                         ::testing::Values(BaudCase{0, "2400", "2400"}, BaudCase{1, "4800", "4800"},
                                           BaudCase{2, "9600", "9600"}, BaudCase{3, "19200", "19200"},
                                           BaudCase{4, "38400", "38400"}, BaudCase{5, "115200", "15200"}));

TEST(PortSettingsText, UnknownRates) {
    // This is the list's text for index 5, not its stored text, so it finds no index.
    EXPECT_EQ(BaudIndexFromText("115200"), std::nullopt);
    EXPECT_EQ(BaudIndexFromText("57600"), std::nullopt);
    EXPECT_EQ(BaudIndexFromText(""), std::nullopt);
    EXPECT_EQ(BaudIndexFromText(" 9600 baud"), std::optional<int>(2));
    EXPECT_EQ(BaudTextFromIndex(-1), std::nullopt);
    EXPECT_EQ(BaudTextFromIndex(6), std::nullopt);
    EXPECT_EQ(BaudEntryText(6), "");
}

} // namespace
} // namespace vexlor::app
