// The slots of a stored font: made a chunk at a time as codes are first
// cached, never moved while more glyphs are cached or a full font is
// flushed and refilled.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/glyph/glyph_cache.h"

namespace {

class GlyphSlotsTest : public testing::Test {
 protected:
  void SetUp() override {
    lookup = static_cast<FontLookup*>(std::calloc(1, sizeof(FontLookup)));
    stored = static_cast<NewStoredFont*>(std::calloc(1, sizeof(NewStoredFont)));
    ASSERT_NE(lookup, nullptr);
    ASSERT_NE(stored, nullptr);
    lookup->first = lookup->last = lookup->current = stored;
  }
  void TearDown() override { glyphCacheFree(lookup); }

  int take(int code, bool expectNew) {
    bool isNew = !expectNew;
    int index = glyphCacheSlotFor(lookup, code, &isNew);
    EXPECT_EQ(isNew, expectNew) << code;
    return index;
  }

  int chunksMade() const {
    int made = 0;
    for (const GlyphSlot* chunk : stored->slotChunks) made += chunk != nullptr;
    return made;
  }

  FontLookup* lookup = nullptr;
  NewStoredFont* stored = nullptr;
};

TEST_F(GlyphSlotsTest, ChunksAreMadeAsCodesAreFirstCached) {
  EXPECT_EQ(chunksMade(), 0);
  for (int code = 0; code < kGlyphSlotChunk; ++code) EXPECT_EQ(take(code, true), code);
  EXPECT_EQ(chunksMade(), 1);
  EXPECT_EQ(glyphCacheSlot(stored, kGlyphSlotChunk), nullptr);
  EXPECT_EQ(take(kGlyphSlotChunk, true), kGlyphSlotChunk);
  EXPECT_EQ(chunksMade(), 2);
  EXPECT_EQ(take(3, false), 3);
  EXPECT_EQ(chunksMade(), 2);
  EXPECT_EQ(glyphCacheSlot(stored, -1), nullptr);
  EXPECT_EQ(glyphCacheSlot(stored, kGlyphSlotCount), nullptr);
}

TEST_F(GlyphSlotsTest, SlotsStayPutWhileTheFontFillsAndIsRefilled) {
  take(0, true);
  GlyphSlot* first = glyphCacheSlot(stored, 0);
  ASSERT_NE(first, nullptr);
  first->width = 7;
  for (int code = 1; code < kGlyphSlotCount; ++code) take(code, true);
  EXPECT_EQ(chunksMade(), kGlyphSlotCount / kGlyphSlotChunk);
  EXPECT_EQ(glyphCacheSlot(stored, 0), first);
  EXPECT_EQ(first->width, 7);
  // A full font is flushed: its slots are cleared where they are.
  EXPECT_EQ(take(kGlyphSlotCount, true), 0);
  EXPECT_EQ(stored->count, 1);
  EXPECT_EQ(glyphCacheSlot(stored, 0), first);
  EXPECT_EQ(first->width, 0);
}

}  // namespace
