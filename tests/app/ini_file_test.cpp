// The INI reader and writer: private-profile semantics on a real file.
#include "app/ini_file.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexlor::app {
namespace {

// Each test owns a fresh scratch folder, so config.ini does not exist until Write or
// IniWriteString creates it. Read and Write work in binary, which lets the tests compare line ends
// and stray bytes exactly.
class IniFileTest : public ::testing::Test {
  protected:
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next call reads it.
    void Write(const std::string &text) const { std::ofstream(path, std::ios::binary) << text; }

    test::ScratchDir scratch;
    // Initialised from scratch, so it has to stay declared after it.
    std::string path = scratch.File("config.ini");
};

// A missing file, section and key all give the same empty string, so a caller cannot tell them
// apart by the result.
TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(IniReadString(path, "PortConfig", "port"), "");
    Write("[PortConfig]\r\nport=3\r\n");
    EXPECT_EQ(IniReadString(path, "Other", "port"), "");
    EXPECT_EQ(IniReadString(path, "PortConfig", "baud"), "");
}

TEST_F(IniFileTest, ReadsTrimmedUnquotedValuesIgnoringCase) {
    // Blanks around a section name, a key and a value are dropped, then the quotes, so the blanks
    // inside them stay: " 7 ". The name "Port Config" keeps its inner blank and is a different
    // section from "portconfig"; x is found only there.
    Write("; comment\r\n[ Port Config ]\r\nx=1\r\n[portconfig]\r\n  PORT  =  \" 7 \"  "
          "\r\nport=9\r\n[Next]\r\nport=5\r\n");
    EXPECT_EQ(IniReadString(path, "PORTCONFIG", "Port"), " 7 "); // the first key of the first such section
    EXPECT_EQ(IniReadString(path, "Port Config", "x"), "1");
    EXPECT_EQ(IniReadString(path, "next", "PORT"), "5");
}

TEST_F(IniFileTest, ValueIsCutTo99CharactersWithoutSplittingOne) {
    // The limit counts characters, not bytes: 98 letters and one three-byte character make 99
    // characters in 101 bytes, and only the second wide character is dropped.
    Write("[S]\r\nlong=" + std::string(150, 'a') + "\r\nwide=" + std::string(98, 'b') + "端口\r\n");
    EXPECT_EQ(IniReadString(path, "S", "long"), std::string(99, 'a'));
    EXPECT_EQ(IniReadString(path, "S", "wide"), std::string(98, 'b') + "端");
}

// A new file starts directly with its section header. A section added later is set off by one
// blank line.
TEST_F(IniFileTest, FirstWriteCreatesTheFile) {
    ASSERT_TRUE(IniWriteString(path, "PortConfig", "port", "1"));
    EXPECT_EQ(Read(), "[PortConfig]\r\nport=1\r\n");
    ASSERT_TRUE(IniWriteString(path, "BaudRateConfig", "BaudRate", "9600"));
    EXPECT_EQ(Read(), "[PortConfig]\r\nport=1\r\n\r\n[BaudRateConfig]\r\nBaudRate=9600\r\n");
}

TEST_F(IniFileTest, WritesInPlaceAndKeepsEverythingElse) {
    // The matched line is rewritten whole: the key takes the caller's spelling and "; old" goes,
    // being part of the value. A new key lands after the last entry of its section, before the
    // blank line, and takes over the file's bare \n line ends.
    Write("; kept\n[Other]\nport=99\n\n[portconfig]\nPort=3 ; "
          "old\nname=x\n\n[BaudRateConfig]\nBaudRate=2400\n");
    ASSERT_TRUE(IniWriteString(path, "PortConfig", "port", "12"));
    ASSERT_TRUE(IniWriteString(path, "PortConfig", "extra", "y"));
    EXPECT_EQ(Read(),
              "; kept\n[Other]\nport=99\n\n[portconfig]\nport=12\nname=x\nextra=y\n\n[BaudRateConfig]\n"
              "BaudRate=2400\n");
    EXPECT_EQ(IniReadString(path, "Other", "port"), "99");
}

TEST_F(IniFileTest, FileWithoutFinalLineEnd) {
    // The last line must be ended before a key is added, or the result would read
    // "port=3BaudRate=4800".
    Write("[PortConfig]\r\nport=3");
    ASSERT_TRUE(IniWriteString(path, "PortConfig", "BaudRate", "4800"));
    EXPECT_EQ(Read(), "[PortConfig]\r\nport=3\r\nBaudRate=4800\r\n");
}

TEST_F(IniFileTest, StrayCarriageReturnsAreBlanksAndSurviveAWriteElsewhere) {
    Write("[BaudRateConfig]\nBaudRate=9600\r\r");
    EXPECT_EQ(IniReadString(path, "BaudRateConfig", "BaudRate"), "9600");
    ASSERT_TRUE(IniWriteString(path, "PortConfig", "port", "7"));
    EXPECT_EQ(IniReadString(path, "BaudRateConfig", "BaudRate"), "9600");
    EXPECT_EQ(IniReadString(path, "PortConfig", "port"), "7");
}

// The replacement must also carry over the permission bits of the old file, here 0640, and the
// folder may hold nothing but config.ini afterwards.
TEST_F(IniFileTest, ReplacesTheFileInOneStepAndLeavesNoTemporary) {
    Write("[PortConfig]\r\nport=3\r\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(IniWriteString(path, "PortConfig", "port", "4"));
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(scratch.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"config.ini"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Replacing the file at the path itself would turn the link into a regular file, so both the link
// and the new value in its target are checked.
TEST_F(IniFileTest, WritesThroughASymbolicLink) {
    const std::string target = scratch.File("real.ini");
    std::ofstream(target, std::ios::binary) << "[PortConfig]\r\nport=3\r\n";
    std::filesystem::create_symlink(target, path);
    ASSERT_TRUE(IniWriteString(path, "PortConfig", "port", "8"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(IniReadString(target, "PortConfig", "port"), "8");
}

// A config.ini that is a link is followed only to a regular file of this user; anything else is left
// as it is and the write fails (the window then carries on without a word, as the settings file
// functions do on any failure). Each case: where the link leads, and that the target kept its bytes.
TEST_F(IniFileTest, ALinkIsFollowedOnlyToARegularFileOfThisUser) {
    const std::string foreign = scratch.File("foreign.ini");
    std::ofstream(foreign, std::ios::binary) << "[PortConfig]\r\nport=3\r\n";
    // Without root the file is given to its present owner, which changes nothing and lets the
    // assertion pass; the foreign case is then not added below. A group of -1 leaves the group
    // alone.
    ASSERT_EQ(::chown(foreign.c_str(), ::geteuid() == 0 ? 65534 : ::geteuid(), static_cast<gid_t>(-1)), 0);
    std::filesystem::create_directories(scratch.File("folder"));
    struct Case {
        std::string target;
        bool checkUnchanged;
    };
    // A device, a directory and a link whose target does not exist.
    std::vector<Case> cases = {
        {"/dev/null", false}, {scratch.File("folder"), false}, {scratch.File("gone.ini"), false}};
    if (::geteuid() == 0) // only root can give a file away
        cases.push_back({foreign, true});
    for (const Case &c : cases) {
        // Removes the link of the previous round, not its target; create_symlink throws if the
        // path is still taken.
        std::filesystem::remove(path);
        std::filesystem::create_symlink(c.target, path);
        EXPECT_FALSE(IniWriteString(path, "PortConfig", "port", "8")) << c.target;
        EXPECT_TRUE(std::filesystem::is_symlink(path)) << c.target;
        if (c.checkUnchanged) {
            EXPECT_EQ(IniReadString(c.target, "PortConfig", "port"), "3");
        }
    }
    // A write through the dangling link must not create its target.
    EXPECT_FALSE(std::filesystem::exists(scratch.File("gone.ini")));
    // Nothing left behind in either folder.
    for (const auto &entry : std::filesystem::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Missing parent folders are not created; the write reports failure instead.
TEST_F(IniFileTest, UnwritableFolderFailsAndChangesNothing) {
    const std::string missing = scratch.File("no/such/folder/config.ini");
    EXPECT_FALSE(IniWriteString(missing, "PortConfig", "port", "1"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace vexlor::app
