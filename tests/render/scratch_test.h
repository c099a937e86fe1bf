#pragma once
// A test with a started engine and a scratch folder of its own, removed
// after it (libtiff's messages reach the error status once the engine runs).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/objects/document_raii.h"
#include "support/test_paths.h"

namespace folvo::test {

class ScratchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = scratchDir(std::string(info->test_suite_name()) + "-" + info->name());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;

 private:
  EngineScope engine_;
};

}  // namespace folvo::test
