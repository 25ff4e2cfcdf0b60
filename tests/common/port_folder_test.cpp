// The port folder rule shared by the tool and the simulator.
#include "common/port_folder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

namespace vexlor {
namespace {

// Sets (or with nullptr unsets) the three variables for one case and restores them afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char *ports, const char *xdg, const char *home) {
        for (const char *name : {"VEXLOR_PORTS_DIR", "XDG_CONFIG_HOME", "HOME"})
            if (const char *v = std::getenv(name))
                saved_[name] = v;
        Set("VEXLOR_PORTS_DIR", ports);
        Set("XDG_CONFIG_HOME", xdg);
        Set("HOME", home);
    }
    ~ScopedEnv() {
        for (const char *name : {"VEXLOR_PORTS_DIR", "XDG_CONFIG_HOME", "HOME"})
            Set(name, saved_.count(name) ? saved_[name].c_str() : nullptr);
    }

  private:
    static void Set(const char *name, const char *value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::map<std::string, std::string> saved_;
};

TEST(PortFolder, TheRuleInItsOrder) {
    const passwd *user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string passwdHome = user->pw_dir;
    struct Case {
        const char *ports, *xdg, *home;
        std::string folder;
    };
    for (const Case &c :
         {Case{"/t/ports", "/x", "/h", "/t/ports"}, Case{nullptr, "/x", "/h", "/x/vexlortool/ports"},
          Case{nullptr, "relative", "/h", "/h/.config/vexlortool/ports"},
          Case{nullptr, nullptr, "/h", "/h/.config/vexlortool/ports"},
          // Neither set: the password database's home, as the simulator and the tool agree.
          Case{nullptr, nullptr, nullptr, passwdHome + "/.config/vexlortool/ports"}}) {
        ScopedEnv env(c.ports, c.xdg, c.home);
        EXPECT_EQ(UserPortFolder(), c.folder);
    }
}

} // namespace
} // namespace vexlor
