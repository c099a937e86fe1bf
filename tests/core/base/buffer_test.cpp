/*
 * Exercises the growable byte buffer, which holds 8-bit text, 16-bit text or pointers in one
 * block. Text appends keep two zero bytes behind the data that the length does not count, while
 * single characters and pointers go in without them. Capacity starts at 800 and doubles until the
 * request fits. The failure tests set the allocator's global limit to 0 and expect a null or an
 * error status, with the buffer's contents as they were.
 */
#include "core/base/buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// Frees the buffer and lifts the allocation limit even when a failed ASSERT leaves the test early,
// so that a limit of 0 cannot leak into the tests that follow.
struct BufferHolder {
  BufferHolder() : buffer(trvBufferCreate()) {}
  ~BufferHolder() {
    trvBufferFree(buffer);
    trvSetAllocationLimit(-1);
  }
  TRVBuffer* buffer;
};

// Goes by the length and not by a terminator, since the data may contain zero bytes or end without
// one.
std::string contents(const TRVBuffer* buffer) { return std::string(buffer->data, buffer->length); }

}  // namespace

TEST(Buffer, NewBufferHasNoDataAndDuplicatesAsEmptyText) {
  BufferHolder holder;
  ASSERT_NE(holder.buffer, nullptr);
  EXPECT_EQ(holder.buffer->data, nullptr);
  EXPECT_EQ(holder.buffer->length, 0u);
  EXPECT_EQ(holder.buffer->capacity, 0u);
  // A starting value other than 0 shows that the call really writes the length.
  std::size_t length = 99;
  char* copy = trvBufferDupStr(holder.buffer, &length);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(*reinterpret_cast<char16_t*>(copy), u'\0');  // readable as empty 16-bit text too
  std::free(copy);
}

TEST(Buffer, CapacityDoublesFrom800) {
  struct Case {
    std::vector<std::size_t> appends;
    std::vector<std::size_t> capacities;  // after each append
  };
  // What must fit is the length plus the new bytes plus 2. In the first case 1 + 801 + 2 = 804
  // passes 800 and gives 1600; 2000 + 2 passes 1600 as well and gives 3200. An append of no bytes
  // still allocates the first block.
  const Case cases[] = {
      {{1, 801}, {800, 1600}},
      {{0}, {800}},
      {{798, 1}, {800, 1600}},  // 798 + 2 terminator bytes fit, one more does not
      {{2000}, {3200}},
      {{1, 1, 1}, {800, 800, 800}},
  };
  for (const Case& c : cases) {
    BufferHolder holder;
    std::size_t total = 0;
    for (std::size_t i = 0; i < c.appends.size(); ++i) {
      std::string bytes(c.appends[i], 'x');
      ASSERT_EQ(trvBufferAdd(holder.buffer, bytes.data(), bytes.size()), 0);
      total += bytes.size();
      EXPECT_EQ(holder.buffer->capacity, c.capacities[i]) << "append #" << i << " of " << c.appends[i];
      EXPECT_EQ(holder.buffer->length, total);
    }
  }
}

TEST(Buffer, AddedTextReadsInPlaceAs8And16BitText) {
  BufferHolder holder;
  trvBufferAddStr(holder.buffer, "abc");
  trvBufferAddStr(holder.buffer, "de");
  EXPECT_STREQ(holder.buffer->data, "abcde");
  // The five characters end at index 4, so indexes 5 and 6 are the two zero bytes that also end
  // 16-bit text.
  EXPECT_EQ(holder.buffer->data[6], '\0');

  BufferHolder wide;
  ASSERT_EQ(trvBufferAddIstr(wide.buffer, u"h\u00e9"), 0);
  ASSERT_EQ(trvBufferAddIstr(wide.buffer, u"\u4e16"), 0);
  // Three 16-bit units make 6 bytes: the second append starts on top of the first one's
  // terminator.
  EXPECT_EQ(wide.buffer->length, 6u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.buffer->data)), u"h\u00e9\u4e16");
}

TEST(Buffer, AddCharAppendsTwoBytesWithoutTerminator) {
  BufferHolder holder;
  trvBufferAddChar(holder.buffer, u'A');
  trvBufferAddChar(holder.buffer, u'\u20ac');
  ASSERT_EQ(holder.buffer->length, 4u);
  const char16_t expected[] = {u'A', u'\u20ac'};
  EXPECT_EQ(std::memcmp(holder.buffer->data, expected, sizeof expected), 0);
}

TEST(Buffer, PointersGoAtTheLengthRoundedDown) {
  BufferHolder holder;
  int first = 0, second = 0, third = 0;
  // Length 3 rounds down to 0, so the first pointer overwrites the text. With 8-byte pointers, the
  // "x" later brings the length from 16 to 17, which rounds back to 16, and the third pointer
  // replaces it. The array thus stays aligned and free of gaps.
  trvBufferAddStr(holder.buffer, "abc");
  ASSERT_EQ(trvBufferAddPtr(holder.buffer, &first), 0);
  EXPECT_EQ(holder.buffer->length, sizeof(void*));
  ASSERT_EQ(trvBufferAddPtr(holder.buffer, &second), 0);
  trvBufferAddStr(holder.buffer, "x");
  ASSERT_EQ(trvBufferAddPtr(holder.buffer, &third), 0);
  ASSERT_EQ(holder.buffer->length, 3 * sizeof(void*));
  void* stored[3];
  std::memcpy(stored, holder.buffer->data, sizeof stored);
  EXPECT_EQ(stored[0], &first);
  EXPECT_EQ(stored[1], &second);
  EXPECT_EQ(stored[2], &third);
}

TEST(Buffer, ReserveAddsRoomForCountAndOneMore) {
  BufferHolder holder;
  trvBufferAddStr(holder.buffer, "ab");
  // The room begins at the old length, and the length grows at once by the whole count, before the
  // caller has written anything there.
  auto* room = static_cast<char*>(trvBufferReserve(holder.buffer, 1597));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room, holder.buffer->data + 2);
  EXPECT_EQ(holder.buffer->length, 1599u);
  EXPECT_EQ(holder.buffer->capacity, 1600u);  // 1,597 + 1 fit beside the 2 bytes in use
  std::memset(room, 'z', 1597);
  room[1597] = '\0';
  // Now 1599 + 1 + 1 = 1601 bytes are needed, one more than the block holds.
  ASSERT_NE(trvBufferReserve(holder.buffer, 1), nullptr);
  EXPECT_EQ(holder.buffer->capacity, 3200u);  // one byte more would leave no room after it
}

TEST(Buffer, ResetKeepsTheBlock) {
  BufferHolder holder;
  trvBufferAddStr(holder.buffer, "some text");
  char* data = holder.buffer->data;
  trvBufferReset(holder.buffer);
  EXPECT_EQ(holder.buffer->length, 0u);
  EXPECT_EQ(holder.buffer->capacity, 800u);
  trvBufferAddStr(holder.buffer, "new");
  EXPECT_EQ(holder.buffer->data, data);
  EXPECT_EQ(contents(holder.buffer), "new");
}

TEST(Buffer, DupStrCopiesDataWithTwoZeroBytes) {
  BufferHolder holder;
  trvBufferAddStr(holder.buffer, "hello");
  trvBufferAddChar(holder.buffer, u'!');  // leaves no terminator in the buffer
  std::size_t length = 0;
  char* copy = trvBufferDupStr(holder.buffer, &length);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(length, 7u);
  // The 7 counted bytes are "hello" and the two bytes of the 16-bit '!', low byte first; the last
  // two zeros are the ones the copy adds.
  EXPECT_EQ(std::memcmp(copy, "hello!\0\0\0", 9), 0);
  std::free(copy);
  copy = trvBufferDupStr(holder.buffer, nullptr);
  ASSERT_NE(copy, nullptr);
  std::free(copy);
}

TEST(Buffer, FailedGrowthKeepsTheBuffer) {
  struct Case {
    const char* what;
    int (*grow)(TRVBuffer*);
    const char* message;
  };
  const Case cases[] = {
      {"add", [](TRVBuffer* b) { return trvBufferAdd(b, "0123456789", 10); }, "TRVBuff memory"},
      {"char", [](TRVBuffer* b) { return trvBufferAddChar(b, u'x'); }, "TRVBuff memory"},
      {"pointer", [](TRVBuffer* b) { return trvBufferAddPtr(b, b); }, "TRVBuffer expand"},
      {"reserve", [](TRVBuffer* b) { return trvBufferReserve(b, 10) ? 0 : trvGetError(); }, "TRVBuff memory"},
  };
  for (const Case& c : cases) {
    BufferHolder holder;
    // The 798 characters and their two zero bytes take all 800 bytes. The 16-bit character then
    // replaces those zeros, so the length reaches 800 without growth. As 800 is also a multiple of
    // the pointer size, rounding down frees no room, and each case in the table has to grow.
    std::string text(798, 'q');
    ASSERT_EQ(trvBufferAdd(holder.buffer, text.data(), text.size()), 0);
    trvBufferAddChar(holder.buffer, u'!');  // fills the block exactly
    ASSERT_EQ(holder.buffer->length, 800u);
    std::string before = contents(holder.buffer);
    trvSetAllocationLimit(0);
    trvClearError();
    EXPECT_EQ(c.grow(holder.buffer), kErrOutOfMemory) << c.what;
    trvSetAllocationLimit(-1);
    EXPECT_STREQ(trvGetErrorMsg(), c.message) << c.what;
    EXPECT_EQ(holder.buffer->capacity, 800u) << c.what;
    EXPECT_EQ(contents(holder.buffer), before) << c.what;
  }
}

TEST(Buffer, SizesThatOverflowAreRefused) {
  BufferHolder holder;
  trvBufferAddStr(holder.buffer, "abc");
  // For the first two counts the sum wraps: 3 + SIZE_MAX + 1 comes to 3, which would seem to fit
  // in the 800 bytes already there. Half of SIZE_MAX does not wrap but must be refused too.
  for (std::size_t count : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX / 2}) {
    trvClearError();
    EXPECT_EQ(trvBufferReserve(holder.buffer, count), nullptr) << count;
    EXPECT_EQ(trvGetError(), kErrOutOfMemory) << count;
    EXPECT_EQ(contents(holder.buffer), "abc");
  }
}

TEST(Buffer, AllocationFailuresOfRecordsAndCopies) {
  trvSetAllocationLimit(0);
  EXPECT_EQ(trvBufferCreate(), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "TRVBuffer");
  trvSetAllocationLimit(-1);

  BufferHolder holder;
  trvBufferAddStr(holder.buffer, "abc");
  // The limit drops only after the buffer has its text, so the copy is the one allocation that can
  // fail.
  trvSetAllocationLimit(0);
  EXPECT_EQ(trvBufferDupStr(holder.buffer, nullptr), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "trvBufferDupStr");
  trvBufferFree(nullptr);
}
