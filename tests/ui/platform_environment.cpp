// One window platform for the whole test program: the real widgets of the layer (Qt's offscreen under
// CTest, the native controls under Wine).
#include "ui/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class PlatformEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
#ifndef _WIN32
        // The tests never need a screen; a platform set from outside is kept.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
        session_ = std::make_unique<vexlor::ui::PlatformSession>();
    }
    void TearDown() override { session_.reset(); }

  private:
    std::unique_ptr<vexlor::ui::PlatformSession> session_;
};

[[maybe_unused]] ::testing::Environment *const g_platform =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

} // namespace
