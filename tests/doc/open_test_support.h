#pragma once
// A started engine and a scratch folder for tests that open PDF files
// written from text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {

// `text` with the first `from` replaced by `to`; fails the test when absent.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class OpenTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = scratchDir(std::string(info->test_suite_name()) + "-" + info->name());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes `bytes` to a file of the scratch folder and opens it; null with
  // the error status set when the open fails.
  OpenDocPtr open(const std::string& bytes, const std::string& name = "test.pdf") {
    std::filesystem::path path = dir_ / name;
    writeFile(path, bytes);
    trvClearError();
    return OpenDocPtr(fpDocOpen(path.c_str()));
  }

  // The integer value of object `number` generation 0, or -1 when it cannot
  // be loaded or is no integer.
  static int intObject(FPDoc* doc, int number, int generation = 0) {
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(static_cast<uint32_t>(number), static_cast<uint32_t>(generation)));
    return object && object->type == kObjInt ? object->v.integer : -1;
  }

  std::filesystem::path dir_;

 private:
  EngineScope engine_;
};

}  // namespace folvo::test
