#pragma once
// Loads TrueType programs held in memory the way embedded fonts load: through
// a stream whose feed yields the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "fonts/font/raw_font.h"
#include "fonts/sfnt/tt_reader.h"
#include "support/interp_helpers.h"

namespace folvo::test {

struct RawFontFree {
  void operator()(RawFont* raw) const { fpRawFontFree(raw); }
};
using RawFontPtr = std::unique_ptr<RawFont, RawFontFree>;

class TTLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    doc_.reset(fpDocAllocate());
    ASSERT_NE(doc_, nullptr);
  }
  // The program as a raw font, null on failure (the error status tells why).
  RawFontPtr load(const std::string& program, const char* fontName = "Test") {
    TextFile file(doc_.get(), program);
    trvClearError();
    return RawFontPtr(fpTTLoadProgram(doc_.get(), file.stream(), fontName));
  }
  FPDoc* doc() { return doc_.get(); }

 private:
  EngineScope engine_;
  DocPtr doc_;
};

}  // namespace folvo::test
