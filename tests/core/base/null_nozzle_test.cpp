#include "core/base/nozzle.h"

#include <gtest/gtest.h>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"

namespace {

TEST(NullNozzle, SwallowsOutputAndCountsUnits) {
  Nozzle* sink = trvNullNozzleCreate(1);
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(sink->kind, kNozzleNull);
  EXPECT_EQ(sink->exclusive, 1u);
  EXPECT_EQ(sink->writeText(sink, u"h\u00e9llo \U0001F600"), 8);  // UTF-16 units
  EXPECT_EQ(sink->writeText(sink, u""), 0);
  EXPECT_EQ(sink->writeChar(sink, 'x'), 1);
  sink->close(sink);  // frees it; ASan reports a leak otherwise
}

TEST(NullNozzle, OutOfMemory) {
  trvSetAllocationLimit(0);
  EXPECT_EQ(trvNullNozzleCreate(0), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "Null Nozzle");
}

TEST(Trace, WritesNothingAndReturnsOne) { EXPECT_EQ(trvTrace("value %d %s", 3, "x"), 1); }

}  // namespace
