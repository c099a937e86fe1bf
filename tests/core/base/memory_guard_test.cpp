// The memory guard at the toolkit's boundary: a container that cannot grow
// becomes error 4, and a body's own result passes through.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "core/base/memory_guard.h"

namespace {

TEST(MemoryGuard, BadAllocBecomesOutOfMemoryWithTheTag) {
  trvClearError();
  EXPECT_EQ(trvGuardMemory("fpPageParse", []() -> int { throw std::bad_alloc(); }), kErrOutOfMemory);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "fpPageParse");
  EXPECT_EQ(trvGuardMemory("unused", [] { return 0; }), 0);
  EXPECT_EQ(trvGuardMemory("unused", [] { return trvSetError(kErrParsing, "own"); }), kErrParsing);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "own");
}

}  // namespace
