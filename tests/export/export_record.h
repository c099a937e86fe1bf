#pragma once
// The toolkit record started over the export library's services for one
// test, and small helpers around texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "export/outmap/output_map.h"
#include "export/services/export_services.h"
#include "export/style/trv_style.h"

namespace folvo::test {

class ExportRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(trvExportJoinToolkit(), 0);
    ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg();
  }
  void TearDown() override {
    while (ravlinIsStarted()) ravlinTerm();
    trvJoinExportServices(nullptr);
  }
};

struct MapDeleter {
  void operator()(OutputMap* map) const { trvOutputMapFree(map); }
};
using MapPtr = std::unique_ptr<OutputMap, MapDeleter>;

struct StyleDeleter {
  void operator()(TRVStyle* style) const { trvStyleFree(style); }
};
using StylePtr = std::unique_ptr<TRVStyle, StyleDeleter>;

// A malloc'ed text taken over: its contents, "<null>" for null.
inline std::u16string taken(char16_t* text) {
  if (!text) return u"<null>";
  std::u16string copy = text;
  std::free(text);
  return copy;
}

// UTF-8 of a 16-bit text, for messages.
inline std::string utf8(const std::u16string& text) {
  char* bytes = istrtoUTF8Alloc(text.c_str());
  std::string result = bytes ? bytes : "";
  std::free(bytes);
  return result;
}

}  // namespace folvo::test
