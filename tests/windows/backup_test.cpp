// vexlorctl's parameter backups on Windows: folders made where missing, whole files, never an overwrite,
// no temporary file left behind, a folder that cannot be made reported.
#include "commission/backup.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vexlor {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the user's temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        // The process ID keeps parallel runs apart and the counter keeps the folders of one run
        // apart: the second folder of process 4321 ends in 4321-2.
        path_ = fs::temp_directory_path() /
                ("vexlor-backup-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count_));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test program.
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string Sub(const std::string &relative) const {
        // Only builds the path and creates nothing. Backslashes throughout let the tests compare
        // results with names they join by backslash themselves.
        return (path_ / relative).make_preferred().string();
    }

  private:
    static inline int count_ = 0;
    fs::path path_;
};

std::string WholeFile(const std::string &path) {
    // Binary mode, since text mode on Windows would turn CR LF into LF and hide a changed line
    // end. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order. After sorting, the name with "-1.json" comes before
    // the one with ".json", because '-' is below '.' in ASCII.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WindowsBackup, MakesTheFoldersAndNeverOverwrites) {
    TempFolder dir;
    const std::string folder = dir.Sub("state\\vexlortool\\backups");
    std::string error;
    const std::string first = WriteBackupFile(folder, BackupOrigin{3, "COM3", "20240501T123456Z"}, "first\n", error);
    ASSERT_EQ(first, folder + "\\slave3-COM3-20240501T123456Z.json") << error;
    const std::string second = WriteBackupFile(folder, BackupOrigin{3, "COM3", "20240501T123456Z"}, "second\n", error);
    ASSERT_EQ(second, folder + "\\slave3-COM3-20240501T123456Z-1.json") << error;
    EXPECT_EQ(WholeFile(first), "first\n");
    EXPECT_EQ(WholeFile(second), "second\n");
    // The complete listing is compared, so a temporary file left beside the two backups fails the
    // test as well.
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{"slave3-COM3-20240501T123456Z-1.json", "slave3-COM3-20240501T123456Z.json"}));
}

TEST(WindowsBackup, ReportsAFolderItCannotMake) {
    TempFolder dir;
    const std::string plain = dir.Sub("plain");
    // A plain file stands where the parent folder would be, so no folder can be made below it. The
    // unnamed stream closes the file at the end of the statement.
    std::ofstream(plain) << "x";
    std::string error;
    EXPECT_EQ(WriteBackupFile(plain + "\\backups", BackupOrigin{1, "COM3", "20240501T123456Z"}, "x", error), "");
    EXPECT_NE(error, "");
    EXPECT_EQ(WriteBackupFile("", BackupOrigin{1, "COM3", "20240501T123456Z"}, "x", error), "");
    EXPECT_NE(error, "");
}

TEST(WindowsBackup, FolderIsUnderTheLocalApplicationData) {
    const char *local = std::getenv("LOCALAPPDATA");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(BackupFolder(), std::string(local) + "\\vexlortool\\backups");
    EXPECT_EQ(UtcCompactNow().size(), 16u); // 20240501T123456Z
}

} // namespace
} // namespace vexlor
