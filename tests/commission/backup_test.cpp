// Backup files: private folder, atomic writes, never an overwrite.
#include "commission/backup.h"
#include "tests/support/cli_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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
    const std::string first = WriteBackupFile(folder, 3, "20240501T123456Z", "first\n", error);
    ASSERT_EQ(first, folder + "/slave3-20240501T123456Z.json") << error;
    const std::string second = WriteBackupFile(folder, 3, "20240501T123456Z", "second\n", error);
    ASSERT_EQ(second, folder + "/slave3-20240501T123456Z-1.json") << error;
    EXPECT_EQ(test::ReadWholeFile(first), "first\n");
    EXPECT_EQ(test::ReadWholeFile(second), "second\n");
    // No temporary file is left behind.
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{"slave3-20240501T123456Z-1.json", "slave3-20240501T123456Z.json"}));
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
    EXPECT_FALSE(WriteBackupFile(folder, 1, "20240501T123456Z", "x\n", error, &warning).empty()) << error;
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
    EXPECT_FALSE(WriteBackupFile(foreign, 1, "20240501T123456Z", "x\n", error, &warning).empty()) << error;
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
    EXPECT_TRUE(WriteBackupFile(plain + "/backups", 1, "20240501T123456Z", "x", error).empty());
    EXPECT_NE(error.find(plain), std::string::npos) << error;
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
