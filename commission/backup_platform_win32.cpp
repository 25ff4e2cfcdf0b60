// The backups' system calls on Windows (in place of backup_platform.cpp). The folder is
// %LOCALAPPDATA%\vexlortool\backups; the temporary file is renamed without replacing, so no backup is
// ever overwritten.
#include "commission/backup_platform.h"

#include "common/utf16.h"

#include <windows.h>

#include <cstdlib>

namespace vexlor::backup_platform {
namespace {

std::string SystemError(const std::string &what) {
    return what + ": Windows error " + std::to_string(::GetLastError());
}

} // namespace

const char kSeparator = '\\';

std::string DefaultFolder() {
    if (const char *local = std::getenv("LOCALAPPDATA"); local && *local)
        return std::string(local) + "\\vexlortool\\backups";
    if (const char *profile = std::getenv("USERPROFILE"); profile && *profile)
        return std::string(profile) + "\\AppData\\Local\\vexlortool\\backups";
    return {};
}

const char *NoFolderReason() {
    return "neither LOCALAPPDATA nor USERPROFILE is set";
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsRoot(const std::string &part) {
    return part.size() <= 3 && part.find(':') != std::string::npos; // a drive ("C:" or "C:\")
}

// The folders under the user's local application data are the user's own.
bool MakeFolder(const std::string &folder, std::string &error) {
    if (::CreateDirectoryW(Widen(folder).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    error = SystemError("cannot create " + folder);
    return false;
}

std::string RestrictToOwner(const std::string &) {
    return {}; // the folder under the user's profile inherits its rights
}

bool IsFolder(const std::string &path) {
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WriteTemporary(const std::string &folder, const std::string &text, std::string &error) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "\\.backup-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                 std::to_string(::GetTickCount()) + "-" + std::to_string(attempt);
        const HANDLE file = ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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
            ::DeleteFileW(Widen(path).c_str());
            return {};
        }
        return path;
    }
    error = "cannot create a file in " + folder;
    return {};
}

Publish PublishNoReplace(const std::string &temporary, const std::string &path, std::string &error) {
    // Without MOVEFILE_REPLACE_EXISTING the rename fails rather than replace a backup.
    if (::MoveFileExW(Widen(temporary).c_str(), Widen(path).c_str(), MOVEFILE_WRITE_THROUGH))
        return Publish::Done;
    if (::GetLastError() == ERROR_ALREADY_EXISTS || ::GetLastError() == ERROR_FILE_EXISTS)
        return Publish::Taken;
    error = SystemError("cannot create " + path);
    return Publish::Failed;
}

void RemoveFile(const std::string &path) {
    ::DeleteFileW(Widen(path).c_str());
}

void SyncFolder(const std::string &) {
    // MOVEFILE_WRITE_THROUGH has already put the new name on the disk.
}

} // namespace vexlor::backup_platform
