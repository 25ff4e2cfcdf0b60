#pragma once
// The real main window in a scratch working directory (so config.ini lands there), with message boxes
// answered and recorded.

#include "app/main_dialog.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::app::test {

class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and shows the main window (OnInitDialog runs, config.ini is read).
    void Start();

    std::string SettingsPath() const { return scratch_.File("config.ini"); }
    // The settings file's text, or nothing when it does not exist.
    std::optional<std::string> ReadSettings() const;
    void WriteSettings(const std::string &text) const;
    const vexlor::test::ScratchDir &scratch() const { return scratch_; }

    std::unique_ptr<CMyVexlorToolDlg> dialog;
    std::vector<std::string> messages; // texts of the message boxes shown

  private:
    vexlor::test::ScratchDir scratch_;
    std::string oldDir_;
};

} // namespace vexlor::app::test
