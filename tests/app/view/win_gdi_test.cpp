// The device-context calls of the window device on memory bitmaps: pixels,
// pens and runs, bitmaps from 32-bit rows, and the copies by raster
// operation that the transparent glyph copy is built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "view/win_device.h"
#include "view/win_gdi.h"

namespace {

// A context over a 6 x 4 picture painted grey.
class GdiContext : public ::testing::Test {
 protected:
  GdiContext() {
    // Every channel starts at 100, so a pixel left alone differs from one whose channel was drawn
    // as 0 or as 255.
    picture.fill({0, 0, 6, 4}, {100, 100, 100});
    dc.bitmap = &picture;
  }
  PagePicture picture{6, 4};
  MemoryDC dc;
};

TEST_F(GdiContext, PixelsSetAndReadWithRedInTheLowByte) {
  // The colour value holds blue in its high byte: 0x0000FF sets r to 255, and 0xFF0000 further
  // down sets b. SetPixel answers with the colour, SetPixelV only with success.
  EXPECT_EQ(SetPixel(&dc, 2, 1, 0x0000FF), 0x0000FFu);
  EXPECT_EQ(picture.at(2, 1).r, 255);
  EXPECT_EQ(picture.at(2, 1).b, 0);
  EXPECT_EQ(GetPixel(&dc, 2, 1), 0x0000FFu);
  EXPECT_TRUE(SetPixelV(&dc, 5, 3, 0xFF0000));
  EXPECT_EQ(picture.at(5, 3).b, 255);
  struct Outside {
    int x, y;
  };
  // Each point lies one step beyond one edge of the 6 x 4 bitmap: columns run 0 to 5 and rows 0 to
  // 3, so 6 and 4 are already outside.
  for (const Outside p : {Outside{-1, 0}, Outside{6, 0}, Outside{0, 4}, Outside{0, -1}}) {
    EXPECT_EQ(GetPixel(&dc, p.x, p.y), CLR_INVALID);
    EXPECT_EQ(SetPixel(&dc, p.x, p.y, 0), CLR_INVALID);
    EXPECT_FALSE(SetPixelV(&dc, p.x, p.y, 0));
  }
  // A context with no bitmap selected reads like a point outside one.
  MemoryDC empty;
  EXPECT_EQ(GetPixel(&empty, 0, 0), CLR_INVALID);
}

TEST_F(GdiContext, PenRunsStopBeforeTheirEndPoint) {
  MoveToEx(&dc, 1, 1);
  LineTo(&dc, 4, 1);  // no pen: nothing drawn, the pen still moves
  EXPECT_EQ(picture.at(1, 1).r, 100);
  const auto pen = CreatePen(PS_SOLID, 1, 0x00FF00);
  ASSERT_TRUE(pen);
  // SelectObject returns the pen that was selected before, here none. The context is given a raw
  // pointer while `pen` keeps ownership, and `dc` belongs to the fixture and outlives this local,
  // so the pen is deselected again before the test ends.
  EXPECT_EQ(SelectObject(&dc, pen.get()), nullptr);
  MoveToEx(&dc, 1, 1);
  // The run covers x 1 to 3 and leaves the pen at (4, 1) undrawn. The next LineTo starts there and
  // draws that pixel, so joined runs neither skip nor repeat their corner.
  LineTo(&dc, 4, 1);
  for (int x = 1; x < 4; ++x) EXPECT_EQ(GetPixel(&dc, x, 1), 0x00FF00u) << x;
  EXPECT_EQ(picture.at(4, 1).g, 100);
  LineTo(&dc, 4, 3);  // on from where the pen stands, downwards
  EXPECT_EQ(GetPixel(&dc, 4, 1), 0x00FF00u);
  EXPECT_EQ(GetPixel(&dc, 4, 2), 0x00FF00u);
  EXPECT_EQ(picture.at(4, 3).g, 100);
  EXPECT_EQ(SelectObject(&dc, static_cast<const GdiPen*>(nullptr)), pen.get());
  EXPECT_FALSE(CreatePen(PS_SOLID + 1, 1, 0));
}

TEST_F(GdiContext, FilledRectanglesAreClippedToTheBitmap) {
  // Columns -3 to 1 and rows 2 to 8 are asked for, since right and bottom are exclusive; columns 0
  // to 1 and rows 2 to 3 remain after clipping.
  FillSolidRect(&dc, {-3, 2, 2, 9}, 0xFF0000);
  EXPECT_EQ(picture.at(0, 2).b, 255);
  EXPECT_EQ(picture.at(1, 3).b, 255);
  EXPECT_EQ(picture.at(2, 2).b, 100);
  EXPECT_EQ(picture.at(0, 1).b, 100);
}

TEST(GdiBitmaps, ThirtyTwoBitRowsTopDownOrBottomUp) {
  // Blue, green, red, spare per pixel: red, green on the first row; blue,
  // white on the second.
  const uint8_t bits[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  // A negative height means the first row of bits is the top one. With the positive height below,
  // the same bits land upside down: red moves from (0, 0) to (0, 1).
  const auto topDown = CreateDIBitmap({2, -2, 32}, bits);
  ASSERT_TRUE(topDown);
  EXPECT_EQ(topDown->at(0, 0).r, 255);
  EXPECT_EQ(topDown->at(1, 0).g, 255);
  EXPECT_EQ(topDown->at(0, 1).b, 255);
  const auto bottomUp = CreateDIBitmap({2, 2, 32}, bits);
  ASSERT_TRUE(bottomUp);
  EXPECT_EQ(bottomUp->at(0, 1).r, 255);
  EXPECT_EQ(bottomUp->at(0, 0).b, 255);
  BITMAP info;
  ASSERT_TRUE(GetObject(topDown.get(), &info));
  EXPECT_EQ(info.bmWidth, 2);
  // The size read back is positive, although the bitmap was created with height -2.
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_FALSE(GetObject(nullptr, &info));
  // Refusals come back as an empty result: a depth other than 32, a width of zero, then a width of
  // 131072.
  EXPECT_FALSE(CreateDIBitmap({2, -2, 24}, bits));
  EXPECT_FALSE(CreateDIBitmap({0, -2, 32}, bits));
  EXPECT_FALSE(CreateDIBitmap({1 << 17, -1, 32}, bits));
  EXPECT_FALSE(CreateCompatibleBitmap(nullptr, 1 << 13, 1 << 13));  // 2^26 pixels
  EXPECT_TRUE(CreateCompatibleBitmap(nullptr, 1 << 16, 1));
}

TEST(GdiBitmaps, DeviceToLogicalRemovesTheViewportOrigin) {
  MemoryDC dc;
  dc.viewportOrigin = {3, -2};
  GdiPoint points[] = {{10, 10}, {0, 0}};
  // The points are converted in place by subtracting the origin: 10 - 3 = 7 and 10 - (-2) = 12.
  DPtoLP(&dc, points, 2);
  EXPECT_EQ(points[0].x, 7);
  EXPECT_EQ(points[0].y, 12);
  EXPECT_EQ(points[1].x, -3);
  MemoryDC plain;
  GdiPoint size = {5, 4};
  DPtoLP(&plain, &size, 1);
  EXPECT_EQ(size.x, 5);
  EXPECT_EQ(size.y, 4);
}

TEST(GdiBitmaps, CopiesByRasterOperation) {
  struct Case {
    uint32_t rop;
    PageRGB expected;
  };
  // Source 0x0F0F0F onto destination 0x3C3C3C.
  const Case cases[] = {
      {SRCCOPY, {0x0F, 0x0F, 0x0F}},  {SRCAND, {0x0C, 0x0C, 0x0C}}, {SRCPAINT, {0x3F, 0x3F, 0x3F}},
      {NOTSRCCOPY, {0xF0, 0xF0, 0xF0}}, {WHITENESS, {0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    PagePicture source(2, 2), target(3, 3);
    source.fill({0, 0, 2, 2}, {0x0F, 0x0F, 0x0F});
    target.fill({0, 0, 3, 3}, {0x3C, 0x3C, 0x3C});
    MemoryDC from, to;
    from.bitmap = &source;
    to.bitmap = &target;
    // Only (2, 2) of the 2 x 2 block fits in the 3 x 3 target; the rest is cut off and the call
    // still succeeds. Per channel, 0x0F AND 0x3C is 0x0C, OR gives 0x3F, and the inverted source
    // is 0xF0.
    ASSERT_TRUE(BitBlt(&to, 2, 2, 2, 2, &from, 0, 0, c.rop));
    EXPECT_EQ(target.at(2, 2).r, c.expected.r) << std::hex << c.rop;
    EXPECT_EQ(target.at(1, 1).r, 0x3C) << "outside the copy";
  }
  MemoryDC none;
  PagePicture target(1, 1);
  MemoryDC to;
  to.bitmap = &target;
  EXPECT_FALSE(BitBlt(&to, 0, 0, 1, 1, &none, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(&to, 0, 0, 1, 1, &to, 0, 0, 0x00660046));  // not one of the stand-in's operations
  // WHITENESS takes nothing from a source, so a null source context is accepted here, whereas
  // SRCCOPY above fails without a source bitmap.
  EXPECT_TRUE(BitBlt(&to, 0, 0, 1, 1, nullptr, 0, 0, WHITENESS));
}

// A plain copy goes a row's run at a time: it must give what the copy of one
// pixel at a time gives (an AND onto white), the source's outside black,
// for source windows over every edge and destinations over the bitmap's.
TEST(GdiBitmaps, PlainCopiesMatchPixelByPixelCopies) {
  PagePicture source(5, 4);
  // Red encodes the column and green the row, so a copy shifted by even one pixel shows up as a
  // difference.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) source.set(x, y, {uint8_t(10 + x), uint8_t(20 + y), uint8_t(30 + x * y)});
  MemoryDC from;
  from.bitmap = &source;
  // The window copied is 6 x 3, so -7 and 6 miss the 5 x 4 source entirely, while the values
  // between overlap it in part.
  const int spots[] = {-7, -2, 0, 1, 3, 6};
  for (int sx : spots) {
    for (int sy : spots) {
      for (int dx : {-2, 0, 2}) {
        PagePicture copied(6, 5), anded(6, 5);
        // The start colour is not black, so a plain copy that skipped the pixels outside the
        // source, instead of blackening them, would differ from the AND copy.
        copied.fill({0, 0, 6, 5}, {1, 2, 3});
        anded.fill({0, 0, 6, 5}, {255, 255, 255});
        MemoryDC copy, mask;
        copy.bitmap = &copied;
        mask.bitmap = &anded;
        ASSERT_TRUE(BitBlt(&copy, dx, 1, 6, 3, &from, sx, sy, SRCCOPY));
        ASSERT_TRUE(BitBlt(&mask, dx, 1, 6, 3, &from, sx, sy, SRCAND));
        for (int y = 1; y < 4; ++y) {
          // Only columns inside the target are compared: 0 to 3 for dx = -2, and 2 to 5 for dx =
          // 2.
          for (int x = std::max(dx, 0); x < std::min(dx + 6, 6); ++x) {
            const PageRGB a = copied.at(x, y), b = anded.at(x, y);
            EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << sx << "," << sy << " onto " << dx << ": " << x << "," << y;
          }
        }
        EXPECT_EQ(copied.at(0, 0).r, 1) << "rows outside the copy stay";
        EXPECT_EQ(copied.at(0, 4).r, 1) << "rows outside the copy stay";
      }
    }
  }
}

TEST(GdiBitmaps, ColourOntoMaskMarksTheBackgroundColour) {
  PagePicture source(3, 1), mask(3, 1);
  source.set(0, 0, {255, 255, 255});
  source.set(1, 0, {9, 9, 9});
  source.set(2, 0, {255, 255, 254});
  MemoryDC from, to;
  from.bitmap = &source;
  to.bitmap = &mask;
  to.monochrome = true;
  // The background colour is set on the source context, not on the mask. Pixels equal to it turn
  // white and others black; the match is exact, so {255, 255, 254} counts as ink.
  SetBkColor(&from, 0xFFFFFF);
  ASSERT_TRUE(BitBlt(&to, 0, 0, 3, 1, &from, 0, 0, SRCCOPY));
  EXPECT_EQ(mask.at(0, 0).r, 255);
  EXPECT_EQ(mask.at(1, 0).r, 0);
  EXPECT_EQ(mask.at(2, 0).r, 0);
}

TEST(GdiBitmaps, NotXorPenDrawnTwiceGivesTheScreenBack) {
  const PageRGB screen = {12, 200, 77}, pen = {255, 0, 128};
  // The mix is NOT (pen XOR screen), which undoes itself. For blue, 77 XOR 128 is 205, inverted
  // 50; then 50 XOR 128 is 178, inverted 77 again.
  const PageRGB once = mixPen(R2_NOTXORPEN, pen, screen);
  const PageRGB twice = mixPen(R2_NOTXORPEN, pen, once);
  EXPECT_EQ(twice.r, screen.r);
  EXPECT_EQ(twice.g, screen.g);
  EXPECT_EQ(twice.b, screen.b);
  EXPECT_EQ(mixPen(R2_COPYPEN, pen, screen).r, 255);
  EXPECT_EQ(rgbOfColourValue(GetSysColor(COLOR_APPWORKSPACE)).r, kWorkspaceColour.r);
}

// The device's image runs: a row of 4 pixels is copied as a 4 x 1 bitmap,
// a column as 1 x 4, at the origin offset.
TEST(WinDeviceImageLines, RowsAndColumnsAtTheOrigin) {
  PagePicture out(20, 30);
  WinDevice device;
  device.Attach(&out, 10, 20);
  std::vector<uint8_t> bytes;
  // Bytes run blue, green, red, spare. Blue grows by 10 per pixel, so the checks catch a wrong
  // order as well as a wrong place.
  for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {uint8_t(i * 10), 0, 200, 0});
  device.DrawImageLine(bytes.data(), 4, 0, 0, false);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out.at(10 + i, 20).r, 200);
    EXPECT_EQ(out.at(10 + i, 20).b, i * 10);
  }
  EXPECT_EQ(out.at(10, 21).r, 0);
  // With the last argument true the same four pixels run downwards: (5, 3) plus the origin (10,
  // 20) gives x 15, y 23 to 26.
  device.DrawImageLine(bytes.data(), 4, 5, 3, true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.at(15, 23 + i).b, i * 10);
  EXPECT_EQ(out.at(16, 23).r, 0);
  // The failure is read from the shared error state, so it is cleared first to make sure the code
  // comes from the call below. That call claims 1048576 pixels while the buffer holds 4, so it has
  // to be refused before the pixels are read.
  trvClearError();
  device.DrawImageLine(bytes.data(), 1 << 20, 0, 0, false);
  EXPECT_EQ(trvGetError(), kErrCreateFailed);
  EXPECT_STREQ(trvGetErrorMsg(), "Win CallBack: Cannot create prefilled image line Bitmap");
}

TEST(WinDeviceImageLines, PenFollowsTheColourDrawn) {
  PagePicture out(8, 8);
  WinDevice device;
  device.Attach(&out, 0, 0);
  EXPECT_TRUE(device.SetPen(0x0000FF));
  FPColour green{};
  green.comps[1] = 255;
  // The red pen set above gives way to the colour passed in. Length 3 from x = 0 covers 0 to 2,
  // leaving x = 3 untouched.
  device.DrawLine(0, 2, 3, &green, false);
  device.DrawPixel(5, 5, &green);
  EXPECT_EQ(out.at(2, 2).g, 255);
  EXPECT_EQ(out.at(3, 2).g, 0);
  EXPECT_EQ(out.at(5, 5).g, 255);
  device.ReleasePen();
  // Drawing goes on after ReleasePen, as the line brings its own colour; downwards from (0, 4),
  // length 2 ends on row 5.
  device.DrawLine(0, 4, 2, &green, true);
  EXPECT_EQ(out.at(0, 5).g, 255);
}

}  // namespace
