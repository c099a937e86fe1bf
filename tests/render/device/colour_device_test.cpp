// The colour devices: what each requested code stores and which bytes each
// writer slot puts into the band.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/error_status.h"
#include "device_test_support.h"

namespace {

using folvo::test::DeviceContext;
using folvo::test::deviceColour;

// What a requested code must leave in the context's device. `stored` may differ from `requested`,
// and `coverage` says whether a coveragePixel slot must be set.
struct DeviceRow {
  int requested;
  int stored;
  int bits;
  int components;
  int dither;
  float oversampling;
  bool coverage;
};

TEST(ColourDevice, RequestedCodesChooseTheBandFormat) {
  // Codes 99, 100 and 101 are all stored as 100, so the stored code alone cannot tell them apart:
  // 99 shows in its single bit per pixel, and 101 in its dither flag.
  const DeviceRow rows[] = {
      {5, 5, 24, 3, 0, 2.0f, true},      {15, 15, 32, 3, 0, 2.0f, true},
      {99, 100, 1, 1, 0, 1.0f, false},   {100, 100, 8, 1, 0, 2.0f, true},
      {101, 100, 8, 1, 1, 2.0f, true},   {211, 211, 32, 4, 0, 2.0f, true},
  };
  for (const DeviceRow& row : rows) {
    SCOPED_TRACE(row.requested);
    RendStruct context = {};
    ASSERT_EQ(renderSelectDevice(&context, row.requested), 0);
    EXPECT_EQ(context.device.code, row.stored);
    EXPECT_EQ(context.device.bitsPerPixel, row.bits);
    EXPECT_EQ(context.device.components, row.components);
    EXPECT_EQ(context.device.dither, row.dither);
    EXPECT_EQ(context.device.oversampling, row.oversampling);
    EXPECT_EQ(context.device.coveragePixel != nullptr, row.coverage);
    // After selection targetPixel must equal the device's plain pixel writer, not the coverage
    // one.
    EXPECT_EQ(context.device.targetPixel, context.device.pixel);
  }
}

TEST(ColourDevice, UnknownCodesAreRefused) {
  // 98 and 102 sit directly on either side of the accepted 99 to 101, so a range check that is off
  // by one fails here.
  for (int code : {0, 39, 98, 102, 255}) {
    RendStruct context = {};
    EXPECT_EQ(renderSelectDevice(&context, code), kErrOutOfRange) << code;
    EXPECT_EQ(std::string(trvGetErrorMsg()), "Bad colour device " + std::to_string(code));
  }
}

// The bytes of pixel (x, y) of a 4 x 2 band of a byte device.
std::vector<int> pixelBytes(DeviceContext& c, int x, int y) {
  // Whole bytes per pixel, so a one-bit device would give 0 and an empty result. The 4 below is
  // the band width the callers must use: with 3 bytes per pixel, (1, 1) starts at byte (4 + 1) * 3
  // = 15.
  int stride = c->device.bitsPerPixel / 8;
  std::vector<int> bytes;
  for (int i = 0; i < stride; ++i) bytes.push_back(c.band()[std::size_t((y * 4 + x) * stride + i)]);
  return bytes;
}

// One writer call and the pixel to look at afterwards, which may be a neighbour that must stay
// untouched. `draw` is a plain function pointer, so its lambdas cannot capture.
struct WriterRow {
  const char* what;
  int device;
  void (*draw)(RendStruct* context);
  int x, y;
  std::vector<int> expected;
};

TEST(ColourDevice, WritersPutTheirBytes) {
  // Static, so that the captureless lambdas can still name it. The 10.9 is expected as 10: these
  // writers drop the fraction, while colourBytes rounds.
  static const FPColour colour = deviceColour(10.9f, 20, 30, 40);
  const WriterRow rows[] = {
      {"rgb pixel", 5, [](RendStruct* c) { c->device.pixel(c, 1, 1, &colour); }, 1, 1, {10, 20, 30}},
      {"rgb32 pixel keeps the fourth byte", 15, [](RendStruct* c) { c->device.pixel(c, 1, 1, &colour); }, 1, 1,
       {10, 20, 30, 255}},
      {"rgb32 span fills whole pixels", 15, [](RendStruct* c) { c->device.span(c, 0, 0, 2, &colour); }, 1, 0,
       {10, 20, 30, 40}},
      {"grey pixel", 100, [](RendStruct* c) { c->device.pixel(c, 3, 0, &colour); }, 3, 0, {10}},
      {"cmyk pixel", 211, [](RendStruct* c) { c->device.pixel(c, 0, 1, &colour); }, 0, 1, {10, 20, 30, 40}},
      {"rgb span", 5, [](RendStruct* c) { c->device.span(c, 1, 0, 3, &colour); }, 3, 0, {10, 20, 30}},
      {"span leaves the pixel before it", 5, [](RendStruct* c) { c->device.span(c, 1, 0, 3, &colour); }, 0, 0,
       {255, 255, 255}},
      {"rectangle covers its last row", 211, [](RendStruct* c) { c->device.rect(c, 1, 3, 0, 2, &colour); }, 2, 1,
       {10, 20, 30, 40}},
      {"rectangle stops before x1", 211, [](RendStruct* c) { c->device.rect(c, 1, 3, 0, 2, &colour); }, 3, 1,
       {255, 255, 255, 255}},
      {"negative rows count as 0", 100, [](RendStruct* c) { c->device.rect(c, 0, 4, -5, 1, &colour); }, 2, 0, {10}},
      {"rows both 0 draw nothing", 100, [](RendStruct* c) { c->device.rect(c, 0, 4, -5, -1, &colour); }, 2, 0,
       {255}},
      {"row copy stops at the width", 100,
       [](RendStruct* c) {
         // Five bytes from column 2 of a band 4 wide: 1 and 2 land in columns 2 and 3, and the
         // other three must be dropped.
         const uint8_t bytes[] = {1, 2, 3, 4, 5};
         c->device.rowCopy(c, bytes, 5, 2, 0);
       },
       3, 0, {2}},
      {"row copy leaves the next row", 100,
       [](RendStruct* c) {
         // Without the cut at the width, the 3 would land in column 0 of row 1, the pixel checked
         // here.
         const uint8_t bytes[] = {1, 2, 3, 4, 5};
         c->device.rowCopy(c, bytes, 5, 2, 0);
       },
       0, 1, {255}},
      {"a pixel outside the band is ignored", 5, [](RendStruct* c) { c->device.pixel(c, 0, 2, &colour); }, 0, 1,
       {255, 255, 255}},
  };
  for (const WriterRow& row : rows) {
    SCOPED_TRACE(row.what);
    // A new band for each row, its bytes starting at 255, so an expected 255 means nothing was
    // written there.
    DeviceContext c(row.device, 4, 2);
    row.draw(c.get());
    EXPECT_EQ(pixelBytes(c, row.x, row.y), row.expected);
  }
}

TEST(ColourDevice, CoverageBlendsByWeight) {
  // weight 0 is full ink, 255 leaves the background, between the two mix.
  struct Row {
    int coverage;
    // Exactly, weight 128 gives 40 + 215 * 128 / 255, about 147.9. The expected 147 shows that the
    // mix is not rounded up.
    int expected;
  } rows[] = {{0, 40}, {255, 255}, {128, 128 + 19}};
  for (const Row& row : rows) {
    DeviceContext c(kDeviceGrey, 4, 2);
    FPColour colour = deviceColour(40, 0, 0, 0, row.coverage);
    c->device.coveragePixel(c.get(), 1, 0, &colour);
    EXPECT_EQ(c.band()[1], row.expected) << row.coverage;
  }
}

TEST(ColourDevice, OneBitPixelsAreBitsAboveHalf) {
  DeviceContext c(kDeviceMono, 10, 2);
  // Ten one-bit pixels take two bytes, so row 1 starts at band byte 2.
  ASSERT_EQ(c->rowBytes, 2);
  // The level's whole part counts, as the grey device writes it: 127.5 is dark.
  FPColour dark = deviceColour(127.5f), light = deviceColour(128);
  c->device.pixel(c.get(), 0, 0, &dark);
  c->device.pixel(c.get(), 9, 1, &dark);
  c->device.span(c.get(), 2, 1, 3, &dark);
  // Must follow the span, which clears columns 2 to 4; this sets column 3 again and proves that
  // light pixels write a 1 instead of being skipped.
  c->device.pixel(c.get(), 3, 1, &light);
  // Column 0 is the highest bit of its byte, so clearing it turns 0xFF into 0x7F.
  EXPECT_EQ(c.band()[0], 0x7F);
  EXPECT_EQ(c.band()[2], 0xD7);  // columns 2 and 4 cleared, 3 set again
  EXPECT_EQ(c.band()[3], 0xBF);                 // column 9: bit 6 of the second byte
}

TEST(ColourDevice, ColourToBytesRoundsInDeviceOrder) {
  FPColour colour = deviceColour(10.5f, 20.4f, 254.6f, 3);
  uint8_t out[8] = {};
  // 10.5, 20.4 and 254.6 become 11, 20 and 255. Device 15 takes the first three components in
  // reverse and a 0 as its fourth byte, not the colour's 3; device 211 does keep the 3.
  struct Row {
    int device;
    int advance;
    std::vector<int> bytes;
  } rows[] = {{5, 3, {11, 20, 255}}, {15, 4, {255, 20, 11, 0}}, {100, 1, {11}}, {211, 4, {11, 20, 255, 3}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.device);
    RendStruct context = {};
    ASSERT_EQ(renderSelectDevice(&context, row.device), 0);
    // Clears the bytes of the previous device, which could otherwise pass for this one's.
    std::fill(std::begin(out), std::end(out), 0);
    EXPECT_EQ(context.device.colourBytes(out, &colour) - out, row.advance);
    EXPECT_EQ(std::vector<int>(out, out + row.bytes.size()), row.bytes);
  }
}

TEST(ColourDevice, OneBitRowsAreBuiltAndCopiedBitForBit) {
  DeviceContext c(kDeviceMono, 16, 1);
  // The copy touches only columns 3 to 8, so the bits around them must start at 0 for the
  // whole-byte comparisons at the end.
  std::memset(c.band().data(), 0, 2);
  uint8_t row[2] = {};
  uint8_t* out = row;
  // Neither rowStart nor colourBytes is given the context, so the builder itself carries the bit
  // position from call to call. rowStart must therefore come before the first pixel.
  c->device.rowStart(3, 0);  // column 3: the builder starts at bit 3
  for (int i = 0; i < 6; ++i) {
    FPColour colour = deviceColour(i % 2 ? 255 : 0);
    out = c->device.colourBytes(out, &colour);
  }
  // Columns 3 to 7 fill up the first byte and move the pointer on; column 8 only begins the
  // second, so the pointer stays there.
  EXPECT_EQ(out, row + 1);
  // Columns 3 to 7 hold 0, 1, 0, 1, 0, which is 00001010; column 8 holds 1, the top bit of the
  // next byte.
  EXPECT_EQ(row[0], 0x0A);
  EXPECT_EQ(row[1], 0x80);
  c->device.rowCopy(c.get(), row, 6, 3, 0);
  EXPECT_EQ(c.band()[0], 0x0A);
  EXPECT_EQ(c.band()[1], 0x80);
}

TEST(ColourDevice, PatternSlotsRepeatTheCellFromItsOrigin) {
  DeviceContext c(kDeviceGrey, 6, 3);
  uint8_t cell[4] = {10, 20, 30, 40};  // 2 x 2, rows top first
  c->cell = {};
  c->cell.coloured = 1;
  c->cell.pixels = cell;
  c->cell.rows = 2;
  c->cell.width = 2;
  c->cell.dataSize = 4;
  c->cell.originX = 1;  // columns from device x 1, rows from device y 3
  c->cell.originY = 3;
  FPColour ink = deviceColour(0);
  c->device.patternSpan(c.get(), 0, 0, 6, &ink);
  c->device.patternPixel(c.get(), 2, 1, &ink);
  // Band row 0 is device y 3: cell row 0; column 0 is one left of the origin.
  EXPECT_EQ(std::vector<int>(c.band().begin(), c.band().begin() + 6), (std::vector<int>{20, 10, 20, 10, 20, 10}));
  // Band row 1 is device y 2, one below the origin, so cell row 1; column 2 is one right of it, so
  // cell column 1: byte 1 * 2 + 1 of the cell, 40.
  EXPECT_EQ(c.band()[6 + 2], 40);

  uint8_t mask[4] = {1, 0, 1, 1};
  c->cell.mask = mask;
  c->cell.maskStride = 2;
  c->cell.coloured = 0;  // a stencil: zero cell bytes take the colour
  cell[0] = 0;
  std::fill(c.band().begin(), c.band().end(), 0xFF);
  c->device.patternSpan(c.get(), 0, 0, 3, &ink);
  // Columns 0 and 2 fall on cell column 1, whose mask is 0, and keep the background. Column 1
  // falls on cell column 0, masked in with a zero byte, and takes the ink.
  EXPECT_EQ(std::vector<int>(c.band().begin(), c.band().begin() + 3), (std::vector<int>{255, 0, 255}));
}

TEST(ColourDevice, CellWritersMarkTheMask) {
  DeviceContext c(kDeviceRGB, 4, 2);
  // Kept apart from the context's own RGB device: its writers are handed the context but draw into
  // the context's cell, not the band.
  ColourDevice cellDevice = {};
  ASSERT_EQ(renderSelectCellDevice(&cellDevice, kDeviceMemory, 32), 0);
  std::vector<uint8_t> pixels(3 * 2 * 4, 0xFF), mask(6, 0);
  c->cell = {};
  c->cell.pixels = pixels.data();
  c->cell.mask = mask.data();
  c->cell.maskStride = 3;
  c->cell.rows = 2;
  c->cell.width = 3;
  c->cell.dataSize = pixels.size();
  FPColour colour = deviceColour(1, 2, 3, 4);
  cellDevice.pixel(c.get(), 2, 1, &colour);
  cellDevice.span(c.get(), 0, 0, 2, &colour);
  // Pixel (2, 1) of a cell 3 wide starts at byte (1 * 3 + 2) * 4 = 20. Its fourth byte is written
  // as 0, neither the colour's 4 nor the 0xFF that was there.
  EXPECT_EQ(std::vector<int>(pixels.begin() + 20, pixels.end()), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 8), (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
  // Two marks from the span in row 0 and one from the pixel at 1 * 3 + 2 = 5; unpainted places
  // stay 0.
  EXPECT_EQ(mask, (std::vector<uint8_t>{1, 1, 0, 0, 0, 1}));
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(cellDevice.colourBytes(out, &colour), out + 4);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(renderSelectCellDevice(&cellDevice, 7, 8), kErrOutOfRange);
}

}  // namespace
