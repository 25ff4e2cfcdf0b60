// Backup files: private folder, atomic writes, never an overwrite.
#include "commission/backup.h"
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace vexlor {
namespace {

std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> out;
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.' || (std::string(e->d_name) != "." && std::string(e->d_name) != ".."))
                out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BackupFile, CreatesAPrivateFolderAndNeverOverwrites) {
    test::ScratchDir dir;
    const std::string folder = dir.File("state/vexlortool/backups");
    std::string error;
    const std::string first = WriteBackupFile(folder, BackupOrigin{3, "COM3", "20240501T123456Z"}, "first\n", error);
    ASSERT_EQ(first, folder + "/slave3-COM3-20240501T123456Z.json") << error;
    const std::string second = WriteBackupFile(folder, BackupOrigin{3, "COM3", "20240501T123456Z"}, "second\n", error);
    ASSERT_EQ(second, folder + "/slave3-COM3-20240501T123456Z-1.json") << error;
    EXPECT_EQ(test::ReadWholeFile(first), "first\n");
    EXPECT_EQ(test::ReadWholeFile(second), "second\n");
    // No temporary file is left behind.
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{"slave3-COM3-20240501T123456Z-1.json", "slave3-COM3-20240501T123456Z.json"}));
    for (const std::string &created : {dir.File("state"), dir.File("state/vexlortool"), folder}) {
        struct stat st {};
        ASSERT_EQ(stat(created.c_str(), &st), 0) << created;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << created;
    }
    struct stat st {};
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u); // only the owner reads a backup
}

// A backup folder that exists with wider rights (made by hand, or by an older tool) is made private;
// one of another user that cannot be is reported, and the backup still written.
TEST(BackupFile, AnExistingWiderFolderIsMadePrivateOrWarned) {
    test::ScratchDir dir;
    const std::string folder = dir.File("backups");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    std::string error, warning;
    EXPECT_FALSE(WriteBackupFile(folder, BackupOrigin{1, "COM3", "20240501T123456Z"}, "x\n", error, &warning).empty()) << error;
    EXPECT_EQ(warning, "");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    if (geteuid() != 0)
        return; // only root can hand a folder to another user
    const std::string foreign = dir.File("foreign");
    ASSERT_EQ(mkdir(foreign.c_str(), 0777), 0);
    ASSERT_EQ(chmod(foreign.c_str(), 0777), 0);
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(WriteBackupFile(foreign, BackupOrigin{1, "COM3", "20240501T123456Z"}, "x\n", error, &warning).empty()) << error;
    EXPECT_EQ(warning,
              foreign + " belongs to another user and others may read it: backups there are not private");
}

TEST(BackupFile, ReportsAFolderItCannotCreate) {
    test::ScratchDir dir;
    const std::string plain = dir.File("plain");
    FILE *f = std::fopen(plain.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::string error;
    EXPECT_TRUE(WriteBackupFile(plain + "/backups", BackupOrigin{1, "COM3", "20240501T123456Z"}, "x", error).empty());
    EXPECT_NE(error.find(plain), std::string::npos) << error;
}

// Backups of one slave on two lines differ by the line in their names, not only by a suffix.
TEST(BackupFile, NamesTheLine) {
    struct Case {
        const char *port;
        const char *part;
    };
    for (const Case &c : {Case{"COM3", "COM3"}, Case{"/dev/ttyUSB0", "dev_ttyUSB0"},
                          Case{"tcp://10.0.0.5:4001", "tcp_10.0.0.5_4001"}, Case{"mbtcp://plc-7", "mbtcp_plc_7"},
                          Case{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0",
                               "dev_serial_by_id_usb_FTDI_FT232R_USB_UART_A9XYZ1"},
                          Case{"..", "line"}, Case{"", "line"}, Case{"///", "line"}})
        EXPECT_EQ(PortFileNamePart(c.port), c.part) << c.port;
    test::ScratchDir dir;
    std::string error;
    const std::string a = WriteBackupFile(dir.path(), BackupOrigin{1, "COM3", "20240501T123456Z"}, "a", error);
    const std::string b = WriteBackupFile(dir.path(), BackupOrigin{1, "COM4", "20240501T123456Z"}, "b", error);
    EXPECT_EQ(a, dir.File("slave1-COM3-20240501T123456Z.json")) << error;
    EXPECT_EQ(b, dir.File("slave1-COM4-20240501T123456Z.json")) << error;
}

// A temporary file that a killed writer left is removed by the next backup once it is older than a
// minute (a younger one may belong to a writer still at work), and is never listed as a backup.
TEST(BackupFile, LeftoversOfAKilledWriterGoAndAreNeverListed) {
    test::ScratchDir dir;
    const std::string folder = dir.File("backups");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string old = folder + "/.backup-AbC123", young = folder + "/.backup-XyZ789";
    for (const std::string &leftover : {old, young}) {
        FILE *f = std::fopen(leftover.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("{\"slave\": 1", f); // cut off mid-write
        std::fclose(f);
    }
    const timespec times[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
    EXPECT_TRUE(ListBackups(folder).empty());

    std::string error;
    const std::string written = WriteBackupFile(folder, BackupOrigin{2, "COM1", "20240501T123456Z"}, "x\n", error);
    ASSERT_FALSE(written.empty()) << error;
    EXPECT_EQ(Names(folder), (std::vector<std::string>{".backup-XyZ789", "slave2-COM1-20240501T123456Z.json"}));
    EXPECT_EQ(ListBackups(folder), (std::vector<std::string>{"slave2-COM1-20240501T123456Z.json"}));
    EXPECT_EQ(RemoveLeftoverTemporaries(folder, std::chrono::seconds(0)), 1); // the young one, made old
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"slave2-COM1-20240501T123456Z.json"}));
}

TEST(BackupFolder, FollowsXdgStateHomeThenHome) {
    const char *savedState = std::getenv("XDG_STATE_HOME");
    const std::string state = savedState ? savedState : "";
    const char *savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(BackupFolder(), "/srv/state/vexlortool/backups");
    setenv("XDG_STATE_HOME", "relative", 1); // not absolute: ignored
    setenv("HOME", "/home/op", 1);
    EXPECT_EQ(BackupFolder(), "/home/op/.local/state/vexlortool/backups");
    if (savedState)
        setenv("XDG_STATE_HOME", state.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    if (savedHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
} // namespace vexlor
