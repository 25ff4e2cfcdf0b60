/*
 * Stores parameter backups as files that get their final name only when complete and never replace
 * one another. WriteBackupFile makes the folder, restricts it, clears stale temporaries, writes
 * the text to a new temporary and then tries final names until one is free. Most system calls lie
 * behind backup_platform, so this code holds the naming, the order of steps and the cleaning up.
 * Listing and cleaning both read the folder through FileNames and tell temporaries from backups by
 * name.
 */
#include "commission/backup.h"

#include "commission/backup_platform.h"
#include "common/utc_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vexlor {
namespace {

namespace platform = backup_platform;

constexpr int kMaxSuffix = 1000;

// The folder and its parents where missing; existing folders are left as they are.
bool MakeFolders(const std::string &folder, std::string &error) {
    // "/a/b" gives "/a", then "/a/b"; starting at 1 keeps the leading separator from producing an
    // empty part.
    for (std::string::size_type at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && !platform::IsSeparator(folder[at]))
            continue;
        const std::string part = folder.substr(0, at);
        if (platform::IsRoot(part))
            continue;
        if (!platform::MakeFolder(part, error))
            return false;
    }
    // MakeFolder can accept a name that already exists, even that of a plain file, so the result
    // is checked here.
    if (!platform::IsFolder(folder)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

} // namespace

std::string BackupFolder() {
    return platform::DefaultFolder();
}

std::string PortFileNamePart(const std::string &port) {
    constexpr std::size_t kMaxLength = 48;
    std::string part;
    for (const char c : port) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        if (keep)
            part += c;
        else if (!part.empty() && part.back() != '_')
            part += '_';
    }
    if (part.size() > kMaxLength)
        part.resize(kMaxLength);
    // Comes after the cut, which can leave a '_' at the end.
    while (!part.empty() && part.back() == '_')
        part.pop_back();
    // A name of dots only ("..") would read as a folder.
    return part.find_first_not_of('.') == std::string::npos ? std::string("line") : part;
}

std::string BackupFileName(const BackupOrigin &origin, int suffix) {
    std::string name =
        "slave" + std::to_string(origin.slave) + "-" + PortFileNamePart(origin.port) + "-" + origin.utcCompact;
    if (suffix > 0)
        name += "-" + std::to_string(suffix);
    return name + ".json";
}

std::string WriteBackupFile(const std::string &folder, const BackupOrigin &origin, const std::string &text,
                            std::string &error, std::string *warning) {
    if (folder.empty()) {
        error = std::string("no backup folder: ") + platform::NoFolderReason();
        return {};
    }
    if (!MakeFolders(folder, error))
        return {};
    if (const std::string why = platform::RestrictToOwner(folder); !why.empty() && warning)
        *warning = why;
    // The age limit spares the temporary of another writer that is still at work.
    RemoveLeftoverTemporaries(folder);
    const std::string temporary = platform::WriteTemporary(folder, text, error);
    if (temporary.empty())
        return {};
    std::string written;
    // Taken moves on to the next suffix, Failed stops at once, and at most 1000 names (no suffix,
    // then 1 to 999) are tried.
    for (int suffix = 0; suffix < kMaxSuffix && written.empty(); ++suffix) {
        const std::string path = folder + platform::kSeparator + BackupFileName(origin, suffix);
        const platform::Publish result = platform::PublishNoReplace(temporary, path, error);
        if (result == platform::Publish::Done)
            written = path;
        else if (result == platform::Publish::Failed)
            break;
    }
    // Failed sets error and Taken leaves it alone, so an empty error means that every name was
    // taken. This needs error to be empty on entry.
    if (written.empty() && error.empty())
        error = "too many backups named " + BackupFileName(origin, 0) + " in " + folder;
    // After Done the temporary name has already been unlinked; otherwise it must be removed here.
    // Syncing the folder is meant for the new name, which is an entry of the folder and not part
    // of the file.
    if (written.empty())
        platform::RemoveFile(temporary);
    else
        platform::SyncFolder(folder);
    return written;
}

namespace {

constexpr const char *kTemporaryPrefix = ".backup-"; // what platform::WriteTemporary names its files

// The folder's regular files by name (UTF-8), none on an error.
std::vector<std::string> FileNames(const std::string &folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::u8path(folder), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            names.push_back(it->path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int RemoveLeftoverTemporaries(const std::string &folder, std::chrono::seconds age) {
    namespace fs = std::filesystem;
    int removed = 0;
    for (const std::string &name : FileNames(folder)) {
        if (name.rfind(kTemporaryPrefix, 0) != 0)
            continue;
        std::error_code ec;
        const fs::path path = fs::u8path(folder) / fs::u8path(name);
        const fs::file_time_type written = fs::last_write_time(path, ec);
        if (!ec && fs::file_time_type::clock::now() - written > age && fs::remove(path, ec))
            ++removed;
    }
    return removed;
}

std::vector<std::string> ListBackups(const std::string &folder) {
    std::vector<std::string> backups;
    // The length test also keeps size() - 5 from wrapping below zero.
    for (const std::string &name : FileNames(folder))
        if (name[0] != '.' && name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
            backups.push_back(name);
    return backups;
}

std::string UtcCompactNow() {
    return UtcText(std::time(nullptr), "%Y%m%dT%H%M%SZ");
}

} // namespace vexlor
