// Drawing a display list into a memory bitmap: the same pixels as a file
// render of the same area at one pixel a point, white where nothing is
// drawn, and clean failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "doc/annotitems/annot_item_note.h"
#include "doc/page/page_display.h"
#include "render/view/memory_bitmap.h"
#include "render_test_support.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

// Fills, a clipped curve, wide and thin strokes and an inline image.
constexpr const char* kContent =
    "1 0 0 rg 10 10 50 30 re f 0 0 1 rg 100 50 40 40 re f "
    "q 20 20 120 60 re W n 0 0.6 0 rg 30 30 m 90 120 150 -20 180 70 c f Q "
    "0.2 0.3 0.4 RG 6 w 15 85 m 185 15 l S 1 w 0 0 0 RG 5 95 m 195 60 l S "
    "q 40 0 0 30 150 10 cm BI /W 2 /H 2 /CS /RGB /BPC 8 ID \xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00 EI Q";

using Bitmap = ScopedFree<uint8_t>;

class MemoryBitmapTest : public RenderTest {
 protected:
  VisObj* list() {
    int error = 0;
    VisObj* first = fpPageGetVisList(page, &error);
    EXPECT_EQ(error, 0);
    return first;
  }

  // The file render of `area` at one pixel a point.
  Picture fileRender(const FPRect& area, float width, float height) {
    RenderRequest r = request("area.png");
    r.area = &area;
    r.width = width;
    r.height = height;
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return readPng(file("area.png"));
  }
};

struct AreaRow {
  FPRect rect;  // top, left, bottom, right, as the caller may give it
  FPRect area;  // the same, ordered, for the file render
};

TEST_F(MemoryBitmapTest, DrawsTheSamePixelsAsTheFileRenderOfTheArea) {
  loadContent(kContent);
  const AreaRow rows[] = {
      {{100, 0, 0, 200}, {100, 0, 0, 200}},
      {{80, 20, 30, 120}, {80, 20, 30, 120}},
      {{30, 120, 80, 20}, {80, 20, 30, 120}},  // sides in either order
      {{60, 140, 5, 199}, {60, 140, 5, 199}},
  };
  for (const AreaRow& row : rows) {
    const float width = row.area.right - row.area.left, height = row.area.top - row.area.bottom;
    const Picture expected = fileRender(row.area, width, height);
    ASSERT_EQ(expected.width, static_cast<int>(width));
    ASSERT_EQ(expected.height, static_cast<int>(height));
    Bitmap bitmap(ripDisplayListToMem(page, list(), nullptr, &row.rect));
    ASSERT_TRUE(bitmap) << trvGetErrorMsg();
    int differing = 0, inked = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        const uint8_t* p = bitmap.get() + (static_cast<std::size_t>(y) * expected.width + x) * 4;
        bool white = true;
        for (int c = 0; c < 3; ++c) {
          differing += p[c] != expected.at(x, y, c);
          white = white && p[c] == 0xFF;
        }
        inked += !white;
        if (!white) { EXPECT_EQ(p[3], 0) << x << "," << y; }
      }
    }
    EXPECT_EQ(differing, 0) << row.rect.top << " " << row.rect.left;
    EXPECT_GT(inked, 100);
  }
}

TEST_F(MemoryBitmapTest, LeavesWhatNothingDrawsWhite) {
  loadContent(kContent);
  // Outside everything the content draws, and an empty list.
  const FPRect clear = {100, 60, 95, 80};
  struct Row {
    const FPRect rect;
    bool withList;
    int pixels;
  } rows[] = {{{20, 0, 0, 20}, false, 400}, {clear, true, 100}, {{5.4f, 3.6f, 5.4f, 3.6f}, true, 1}};
  for (const Row& row : rows) {
    Bitmap bitmap(ripDisplayListToMem(page, row.withList ? list() : nullptr, nullptr, &row.rect));
    ASSERT_TRUE(bitmap) << trvGetErrorMsg();
    for (int i = 0; i < row.pixels * 4; ++i) ASSERT_EQ(bitmap.get()[i], 0xFF) << i;
  }
}

TEST_F(MemoryBitmapTest, RefusesBadRequestsCleanly) {
  loadContent(kContent);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const FPRect huge = {1e7f, 0, 0, 1e7f};
  const FPRect notFinite = {nan, 0, 0, 20};
  const FPRect fine = {20, 0, 0, 20};
  struct Row {
    FPPage* page;
    const FPRect* rect;
    int code;
  } rows[] = {{nullptr, &fine, kErrInvalidArgument},
              {page, nullptr, kErrInvalidArgument},
              {page, &huge, kErrOutOfRange},
              {page, &notFinite, kErrOutOfRange}};
  for (const Row& row : rows) {
    trvClearError();
    EXPECT_EQ(ripDisplayListToMem(row.page, list(), nullptr, row.rect), nullptr);
    EXPECT_EQ(trvGetError(), row.code);
  }
}

// Every allocation failing in turn: null with error 4, nothing leaked
// (the sanitizer's leak check), and the next render whole again.
TEST_F(MemoryBitmapTest, FailsCleanlyWhenMemoryRunsOut) {
  loadContent(kContent);
  const FPRect rect = {100, 0, 0, 200};
  VisObj* first = list();
  bool succeeded = false;
  for (long limit = 0; limit < 400 && !succeeded; ++limit) {
    trvClearError();
    trvSetAllocationLimit(limit);
    Bitmap bitmap(ripDisplayListToMem(page, first, nullptr, &rect));
    trvSetAllocationLimit(-1);
    succeeded = bitmap != nullptr;
    if (!succeeded) {
      EXPECT_EQ(trvGetError(), kErrOutOfMemory) << limit;
    }
  }
  EXPECT_TRUE(succeeded);
  trvSetAllocationBudget(1000);
  EXPECT_EQ(ripDisplayListToMem(page, first, nullptr, &rect), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  trvSetAllocationBudget(-1);
}

// The rendering library draws the bitmaps of note icons once the engine
// has started.
TEST_F(MemoryBitmapTest, DrawsNoteIcons) {
  loadContent(kContent);
  const FPRect rect = {24, 0, 0, 30};
  Bitmap expected(ripDisplayListToMem(page, list(), nullptr, &rect));
  Bitmap icon(static_cast<uint8_t*>(trvAnnotRenderIcon(page, list(), 30, 24)));
  ASSERT_TRUE(expected);
  ASSERT_TRUE(icon) << trvGetErrorMsg();
  EXPECT_EQ(std::memcmp(icon.get(), expected.get(), 30 * 24 * 4), 0);
}

}  // namespace
