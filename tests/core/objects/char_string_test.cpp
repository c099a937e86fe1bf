/*
 * Checks FPCharString, a count followed by that many entries in one block whose byte size depends
 * on the count. Copies go into memory the caller provides, or into a new block from the heap or a
 * TRVChain. Heap results are released with free, chain results together with their chain.
 */
#include "core/objects/char_string_ops.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"

namespace {

// A heap record of the given codes with distinct positions.
std::vector<unsigned char> makeChars(const std::vector<uint16_t>& codes) {
  std::vector<unsigned char> block(fpCharStringSize(static_cast<int32_t>(codes.size())));
  auto* chars = reinterpret_cast<FPCharString*>(block.data());
  chars->count = static_cast<int32_t>(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const float x = static_cast<float>(i);
    // The x values grow with the index, so entry 2 runs from 2 to 3 and a copy that shifts entries
    // is caught.
    chars->entries[i] = {codes[i], x, 1.5f, x + 1, 2.5f};
  }
  return block;
}

const FPCharString* view(const std::vector<unsigned char>& block) {
  return reinterpret_cast<const FPCharString*>(block.data());
}

}  // namespace

TEST(CharString, RecordLayout) {
  EXPECT_EQ(sizeof(FPCharEntry), 20u);
  EXPECT_EQ(fpCharStringSize(0), 4u);
  // The count takes 4 bytes and each entry 20, so 4 + 3 * 20 = 64. A negative count is sized like
  // 0.
  EXPECT_EQ(fpCharStringSize(3), 64u);
  EXPECT_EQ(fpCharStringSize(-2), 4u);
  EXPECT_EQ(fpCharEntriesSize(2), 40u);
}

TEST(CharString, Copies) {
  const auto block = makeChars({'a', 0x20AC, 0});
  std::vector<unsigned char> target(block.size());
  auto* dst = reinterpret_cast<FPCharString*>(target.data());
  EXPECT_EQ(fpCharStringCopy(dst, view(block)), block.size());
  EXPECT_EQ(target, block);

  FPCharEntry entries[2];
  // Copying starts at index 1, so entries[1] is the original entry 2, whose x1 is 2 + 1 = 3.
  EXPECT_EQ(fpCharStringCopyEntries(entries, view(block)->entries + 1, 2), 40u);
  EXPECT_EQ(entries[0].code, 0x20AC);
  EXPECT_FLOAT_EQ(entries[1].x1, 3.0f);
  EXPECT_EQ(fpCharStringCopyEntries(entries, nullptr, 0), 0u);

  FPCharString* heap = fpCharStringChainCopy(view(block), nullptr);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(std::memcmp(heap, block.data(), block.size()), 0);
  std::free(heap);
  EXPECT_EQ(fpCharStringChainCopy(nullptr, nullptr), nullptr);
}

TEST(CharString, CodesAsIstr) {
  const auto block = makeChars({'H', 0, 0x0416, 'i'});
  char16_t* s = istrdupcs(view(block), nullptr);
  ASSERT_NE(s, nullptr);
  // The code 0 comes out as a space, since a zero unit would end the string after H.
  EXPECT_EQ(std::u16string(s), u"H \u0416i");
  std::free(s);

  const auto empty = makeChars({});
  s = istrdupcs(view(empty), nullptr);
  // An empty record still yields an allocated string that must be freed; only a null record yields
  // null.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s[0], 0);
  std::free(s);
  EXPECT_EQ(istrdupcs(nullptr, nullptr), nullptr);
}

TEST(CharString, CopiesIntoAChain) {
  const auto block = makeChars({'o', 'k'});
  TRVChain* chain = trvChainCreate(256);
  ASSERT_NE(chain, nullptr);
  FPCharString* copy = fpCharStringChainCopy(view(block), chain);
  char16_t* text = istrdupcs(view(block), chain);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(trvChainOwns(chain, copy));
  EXPECT_TRUE(trvChainOwns(chain, text));
  EXPECT_EQ(std::memcmp(copy, block.data(), block.size()), 0);
  EXPECT_EQ(std::u16string(text), u"ok");
  trvChainFree(chain);  // owns both copies
}

TEST(CharString, OutOfMemory) {
  const auto block = makeChars({'x'});
  trvSetAllocationLimit(0);
  EXPECT_EQ(istrdupcs(view(block), nullptr), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "istrdupcs");
  EXPECT_EQ(fpCharStringChainCopy(view(block), nullptr), nullptr);
  // The limit is global, so it has to be lifted before later tests allocate. The error code
  // outlasts this call.
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
}
