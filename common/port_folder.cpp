/*
 * Works out one folder path from the environment, taking the first source that qualifies. The path
 * is only put together as text: nothing here creates the folder or checks that it exists.
 */
#include "common/port_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace vexlor {
namespace {

// An unset variable and one set to nothing both come back as an empty text, so the callers treat
// them alike.
std::string EnvText(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = EnvText("HOME");
    if (home.empty()) {
        if (const passwd *user = ::getpwuid(::getuid()); user && user->pw_dir)
            home = user->pw_dir;
    }
    return home;
}

} // namespace

std::string UserPortFolder() {
    if (std::string folder = EnvText("VEXLOR_PORTS_DIR"); !folder.empty())
        return folder;
    if (const std::string config = EnvText("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
        return config + "/vexlortool/ports";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/vexlortool/ports";
}

} // namespace vexlor
