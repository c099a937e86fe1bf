#include "core/base/nozzle.h"

#include <gtest/gtest.h>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

// The null sink discards its output but reports it written, whatever its
// option word: texts count in UTF-16 units (a character beyond the basic
// plane is two), each character as one, through the trace function that
// writes nothing and answers one.
TEST(NullNozzle, DiscardsOutputButReportsItWritten) {
  const struct {
    const char16_t* text;
    int units;
  } texts[] = {{u"", 0}, {nullptr, 0}, {u"hello", 5}, {u"h\u00e9llo \U0001F600", 8}, {u"%s %d\n", 6}};
  for (uint32_t exclusive : {0u, 1u}) {
    Nozzle* sink = trvNullNozzleCreate(exclusive);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->kind, kNozzleNull);
    EXPECT_EQ(sink->exclusive, exclusive);
    for (const auto& row : texts) EXPECT_EQ(sink->writeText(sink, row.text), row.units) << row.units;
    for (int c : {int{'x'}, int{'%'}, 0, 0x10FFFF, -1}) EXPECT_EQ(sink->writeChar(sink, c), 1) << c;
    EXPECT_EQ(sink->count, 0) << "nothing is kept to count";
    sink->close(sink);  // frees it; ASan reports a leak otherwise
  }
  EXPECT_EQ(trvTrace("value %d %s", 3, "x"), 1);
}

TEST(NullNozzle, OutOfMemory) {
  trvSetAllocationLimit(0);
  EXPECT_EQ(trvNullNozzleCreate(0), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "Null Nozzle");
}

}  // namespace
