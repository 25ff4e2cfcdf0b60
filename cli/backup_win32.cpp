// Backups on Windows (in place of backup.cpp): the same names and the same promises, with the system's
// own calls. The folder is %LOCALAPPDATA%\vexlortool\backups; the text goes into a temporary file that
// is flushed to the disk and then renamed without replacing, so no backup is ever overwritten.
#include "cli/backup.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>

namespace vexlor::cli {
namespace {

constexpr int kMaxSuffix = 1000;

std::wstring Wide(const std::string &text) {
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string SystemError(const std::string &what) {
    return what + ": Windows error " + std::to_string(::GetLastError());
}

bool IsFolder(const std::string &path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder and its parents, where missing. The folders under the user's local application data are
// the user's own.
bool MakeFolders(const std::string &folder, std::string &error) {
    for (std::string::size_type at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '\\' && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (part.size() <= 3 && part.find(':') != std::string::npos)
            continue; // a drive ("C:" or "C:\")
        if (!::CreateDirectoryW(Wide(part).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            error = SystemError("cannot create " + part);
            return false;
        }
    }
    if (!IsFolder(folder)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

// The text in a fresh temporary file of folder, flushed to the disk. Returns its path, or "" with error.
std::string WriteTemporary(const std::string &folder, const std::string &text, std::string &error) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "\\.backup-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                 std::to_string(::GetTickCount()) + "-" + std::to_string(attempt);
        const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            error = SystemError("cannot create a file in " + folder);
            return {};
        }
        DWORD written = 0;
        const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                        written == text.size() && ::FlushFileBuffers(file);
        if (!ok)
            error = SystemError("cannot write " + path);
        ::CloseHandle(file);
        if (!ok) {
            ::DeleteFileW(Wide(path).c_str());
            return {};
        }
        return path;
    }
    error = "cannot create a file in " + folder;
    return {};
}

} // namespace

std::string BackupFolder() {
    if (const char *local = std::getenv("LOCALAPPDATA"); local && *local)
        return std::string(local) + "\\vexlortool\\backups";
    if (const char *profile = std::getenv("USERPROFILE"); profile && *profile)
        return std::string(profile) + "\\AppData\\Local\\vexlortool\\backups";
    return {};
}

std::string BackupFileName(int slave, const std::string &utcCompact, int suffix) {
    std::string name = "slave" + std::to_string(slave) + "-" + utcCompact;
    if (suffix > 0)
        name += "-" + std::to_string(suffix);
    return name + ".json";
}

std::string WriteBackupFile(const std::string &folder, int slave, const std::string &utcCompact,
                            const std::string &text, std::string &error) {
    if (folder.empty()) {
        error = "no backup folder: neither LOCALAPPDATA nor USERPROFILE is set";
        return {};
    }
    if (!MakeFolders(folder, error))
        return {};
    const std::string temporary = WriteTemporary(folder, text, error);
    if (temporary.empty())
        return {};
    std::string written;
    for (int suffix = 0; suffix < kMaxSuffix && written.empty(); ++suffix) {
        const std::string path = folder + "\\" + BackupFileName(slave, utcCompact, suffix);
        // Without MOVEFILE_REPLACE_EXISTING the rename fails rather than replace a backup.
        if (::MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), MOVEFILE_WRITE_THROUGH))
            written = path;
        else if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS) {
            error = SystemError("cannot create " + path);
            break;
        }
    }
    if (written.empty() && error.empty())
        error = "too many backups named " + BackupFileName(slave, utcCompact, 0) + " in " + folder;
    if (written.empty())
        ::DeleteFileW(Wide(temporary).c_str());
    return written;
}

std::string UtcCompactNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace vexlor::cli
