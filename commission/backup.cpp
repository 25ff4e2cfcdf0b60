#include "commission/backup.h"

#include "commission/backup_platform.h"
#include "common/utc_text.h"

namespace vexlor {
namespace {

namespace platform = backup_platform;

constexpr int kMaxSuffix = 1000;

// The folder and its parents where missing; existing folders are left as they are.
bool MakeFolders(const std::string &folder, std::string &error) {
    for (std::string::size_type at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && !platform::IsSeparator(folder[at]))
            continue;
        const std::string part = folder.substr(0, at);
        if (platform::IsRoot(part))
            continue;
        if (!platform::MakeFolder(part, error))
            return false;
    }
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

std::string BackupFileName(int slave, const std::string &utcCompact, int suffix) {
    std::string name = "slave" + std::to_string(slave) + "-" + utcCompact;
    if (suffix > 0)
        name += "-" + std::to_string(suffix);
    return name + ".json";
}

std::string WriteBackupFile(const std::string &folder, int slave, const std::string &utcCompact,
                            const std::string &text, std::string &error, std::string *warning) {
    if (folder.empty()) {
        error = std::string("no backup folder: ") + platform::NoFolderReason();
        return {};
    }
    if (!MakeFolders(folder, error))
        return {};
    if (const std::string why = platform::RestrictToOwner(folder); !why.empty() && warning)
        *warning = why;
    const std::string temporary = platform::WriteTemporary(folder, text, error);
    if (temporary.empty())
        return {};
    std::string written;
    for (int suffix = 0; suffix < kMaxSuffix && written.empty(); ++suffix) {
        const std::string path = folder + platform::kSeparator + BackupFileName(slave, utcCompact, suffix);
        const platform::Publish result = platform::PublishNoReplace(temporary, path, error);
        if (result == platform::Publish::Done)
            written = path;
        else if (result == platform::Publish::Failed)
            break;
    }
    if (written.empty() && error.empty())
        error = "too many backups named " + BackupFileName(slave, utcCompact, 0) + " in " + folder;
    if (written.empty())
        platform::RemoveFile(temporary);
    else
        platform::SyncFolder(folder);
    return written;
}

std::string UtcCompactNow() {
    return UtcText(std::time(nullptr), "%Y%m%dT%H%M%SZ");
}

} // namespace vexlor
