// The drawing entries: device coordinates clipped to the clip rectangle,
// the band and the clip mask, and mapped to band columns and rows.
#include "render/device/render_entries.h"

#include <gtest/gtest.h>

#include <vector>

#include "device_test_support.h"

namespace {

using folvo::test::DeviceContext;
using folvo::test::deviceColour;

struct Span {
  int x, y, count;
  bool operator==(const Span& other) const { return x == other.x && y == other.y && count == other.count; }
};
std::vector<Span> gSpans;

void recordSpan(RendStruct*, int x, int y, int count, const FPColour*) { gSpans.push_back({x, y, count}); }

TEST(RenderEntries, PixelsMapDeviceRowsDownFromTheTop) {
  DeviceContext c(kDeviceGrey, 4, 3);
  FPColour ink = deviceColour(0);
  renderPutPixel(c.get(), 1, 3, &ink);  // the top device row is band row 0
  renderPutPixel(c.get(), 2, 1, &ink);  // the bottom one is band row 2
  renderPutPixel(c.get(), 0, 0, &ink);  // on the clip's bottom edge: outside
  renderPutPixel(c.get(), 4, 2, &ink);  // at the clip's right edge: outside
  EXPECT_EQ(c.band(), (std::vector<uint8_t>{255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255}));
}

TEST(RenderEntries, PixelsAndRectanglesStayInsideTheClip) {
  DeviceContext c(kDeviceGrey, 6, 4);
  FPRect box = {3, 1, 1, 4};
  renderClipToBox(c.get(), &box);
  FPColour ink = deviceColour(0);
  renderPutRect(c.get(), -10, 10, -10, 10, &ink);
  renderPutPixel(c.get(), 5, 2, &ink);
  std::vector<uint8_t> expected(24, 255);
  for (int row = 1; row <= 2; ++row)
    for (int column = 1; column < 4; ++column) expected[std::size_t(row * 6 + column)] = 0;
  EXPECT_EQ(c.band(), expected);
}

TEST(RenderEntries, ClipMapHolesSplitSpansIntoRuns) {
  DeviceContext c(kDeviceGrey, 8, 1);
  for (int i = 0; i < 8; ++i) c->clipMaps.map1[i] = i % 2;
  c->clipMapActive = 1;
  c->curSpan = recordSpan;
  gSpans.clear();
  FPColour ink = deviceColour(0);
  renderPutSpan(c.get(), -3, 1, 20, &ink);
  EXPECT_EQ(gSpans, (std::vector<Span>{{1, 0, 1}, {3, 0, 1}, {5, 0, 1}, {7, 0, 1}}));
  gSpans.clear();
  c->clipMapActive = 0;  // a rectangular clip: one call, clipped to the clip
  renderPutSpan(c.get(), -3, 1, 20, &ink);
  EXPECT_EQ(gSpans, (std::vector<Span>{{0, 0, 8}}));
  gSpans.clear();
  renderPutPixel(c.get(), 2, 1, &ink);  // a hole of the mask hides a pixel too
  EXPECT_EQ(c.band()[2], 255);
}

// A glyph row drawn at once marks the same pixels as its inked bytes drawn
// one by one: crossing the clip box, the band's sides and rows, and holes of
// the clip mask.
TEST(RenderEntries, CoverageRowsDrawAsTheirPixelsOneByOne) {
  const uint8_t coverage[] = {0, 0xFF, 40, 200, 0, 0xFF, 90, 0, 10, 0};
  struct Case {
    int x, y;
  } cases[] = {{-4, 2}, {-12, 2}, {3, 1}, {0, 3}, {2, 0}, {2, 4}, {7, 2}, {9, 2}};
  for (int variant = 0; variant < 4; ++variant) {
    const bool mask = variant & 1, boxed = variant & 2;
    for (const Case& at : cases) {
      DeviceContext byRow(kDeviceRGB, 9, 3), byPixel(kDeviceRGB, 9, 3);
      FPRect box = {3, 1, 0, 8};
      for (DeviceContext* c : {&byRow, &byPixel}) {
        if (boxed) renderClipToBox(c->get(), &box);
        (*c)->curPixel = (*c)->device.coveragePixel;
        for (int i = 0; mask && i < 27; ++i) (*c)->clipMaps.map1[i] = i % 3 != 1;
        (*c)->clipMapActive = mask;
      }
      FPColour ink = deviceColour(120, 60, 200);
      renderPutCoverageRow(byRow.get(), at.x, at.y, coverage, 10, &ink);
      for (int j = 0; j < 10; ++j) {
        if (coverage[j] == 0xFF) continue;
        ink.coverage = coverage[j];
        renderPutPixel(byPixel.get(), at.x + j, at.y, &ink);
      }
      EXPECT_EQ(byRow.band(), byPixel.band()) << at.x << "," << at.y << " variant " << variant;
    }
  }
}

TEST(RenderEntries, DrawingIntoTheClipMapPassesDeviceCoordinates) {
  DeviceContext c(kDeviceGrey, 4, 2);
  c->curSpan = recordSpan;
  c->drawingIntoClipMap = 1;
  gSpans.clear();
  FPColour ink = deviceColour(0);
  renderPutSpan(c.get(), -5, 40, 3, &ink);
  EXPECT_EQ(gSpans, (std::vector<Span>{{-5, 40, 3}}));
}

TEST(RenderEntries, RowsGoToTheRowCopyAtTheirColumn) {
  DeviceContext c(kDeviceGrey, 4, 2);
  const uint8_t bytes[] = {7, 8, 9};
  renderPutRow(c.get(), bytes, 3, 2, 1);
  renderPutRow(c.get(), bytes, 3, 1, 5);  // above the band
  EXPECT_EQ(c.band(), (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 7, 8}));
  EXPECT_EQ(renderClipMapAt(c.get(), 3, 1), 1);
  EXPECT_EQ(renderClipMapAt(c.get(), 4, 1), 0);
  EXPECT_EQ(renderCellMaskAt(c.get(), 100, 100), 1);
}

}  // namespace
