// TrueType glyph outlines from hand-made glyf data: contours with implied
// on-curve points, compound glyphs and their limits, and the glyph cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "fonts/outline/glyph_outline.h"
#include "fonts/sfnt/tt_glyph.h"
#include "outline_test_support.h"
#include "support/tt_builder.h"

#include FT_OUTLINE_H

using namespace folvo::test;

namespace {

struct Pt {
  int x, y;
  bool on;
};

// A glyph header: its contour count and a box whose left edge is `xMin`.
std::string glyphHeader(int contours, int xMin) {
  return u16(static_cast<uint16_t>(contours)) + u16(static_cast<uint16_t>(xMin)) + std::string(6, '\0');
}

// A simple glyph: contours of points, every coordinate a long delta.
std::string simpleGlyph(const std::vector<std::vector<Pt>>& contours, int xMin = 0) {
  std::string out = glyphHeader(static_cast<int>(contours.size()), xMin);
  unsigned end = 0;
  for (const auto& c : contours) {
    end += c.size();
    out += u16(end - 1);
  }
  out += u16(0);
  std::string flags, xs, ys;
  int x = 0, y = 0;
  for (const auto& c : contours)
    for (const Pt& p : c) {
      flags += char(p.on ? 1 : 0);
      xs += u16(static_cast<uint16_t>(p.x - x));
      ys += u16(static_cast<uint16_t>(p.y - y));
      x = p.x, y = p.y;
    }
  out += flags + xs + ys;
  if (out.size() % 2) out += '\0';
  return out;
}

struct Component {
  int glyph;
  int dx, dy;         // offsets, or point numbers with `points`
  bool points = false;
  std::string scale = "";  // raw scale bytes after the arguments
  uint16_t scaleFlag = 0;
};

std::string compoundGlyph(const std::vector<Component>& parts, int xMin = 0) {
  std::string out = glyphHeader(-1, xMin);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const Component& c = parts[k];
    const uint16_t flags = 0x0001 | (c.points ? 0 : 0x0002) | (k + 1 < parts.size() ? 0x0020 : 0) | c.scaleFlag;
    out += u16(flags) + u16(c.glyph) + u16(static_cast<uint16_t>(c.dx)) + u16(static_cast<uint16_t>(c.dy)) + c.scale;
  }
  if (out.size() % 2) out += '\0';
  return out;
}

// A program whose glyph k is glyphs[k] (glyph 0 empty when given ""), with
// hmtx's long metrics `metrics` (advance 500, side bearing 0 for all when
// empty) and the side bearings `bearings` of the glyphs after them.
std::string program(const std::vector<std::string>& glyphs, std::vector<std::pair<unsigned, int>> metrics = {},
                    const std::vector<int>& bearings = {}) {
  std::string glyf;
  std::vector<unsigned> offsets;
  for (const std::string& g : glyphs) {
    offsets.push_back(static_cast<unsigned>(glyf.size()));
    glyf += g;
  }
  if (metrics.empty()) metrics.assign(glyphs.size(), {500, 0});
  offsets.push_back(static_cast<unsigned>(glyf.size()));
  return TTBuilder()
      .table("head", headTable(1000))
      .table("maxp", maxpTable(static_cast<unsigned>(glyphs.size())))
      .table("hhea", hheaTable(static_cast<unsigned>(metrics.size())))
      .table("hmtx", hmtxTable(metrics, bearings))
      .table("loca", locaShort(offsets))
      .table("glyf", glyf)
      .build();
}

const std::vector<Pt> kSquare = {{0, 0, true}, {0, 100, true}, {100, 100, true}, {100, 0, true}};

class TTGlyph : public TTLoadTest {
 protected:
  // Builds glyph `glyph`; its elements with absolute points.
  std::vector<AbsoluteOp> build(RawFont* raw, int glyph, int* rc = nullptr) {
    trvClearError();
    int result = ttGlyphOutline(&raw->tt, glyph, scope_.fresh());
    if (rc) *rc = result;
    else EXPECT_EQ(result, 0) << trvGetErrorMsg();
    return absoluteOps(scope_.get());
  }
  OutlineScope scope_;
};

TEST_F(TTGlyph, ContoursWithImpliedOnCurvePoints) {
  struct Row {
    const char* what;
    std::vector<Pt> contour;
    std::vector<AbsoluteOp> expected;
  };
  const Row rows[] = {
      {"all off curve: starts between the first and last, quadratic curves only",
       {{0, 0, false}, {0, 100, false}, {100, 100, false}, {100, 0, false}},
       {{kPathMoveTo, {50, 0}},
        {kPathTwoPoint, {0, 0, 0, 50}},
        {kPathTwoPoint, {0, 100, 50, 100}},
        {kPathTwoPoint, {100, 100, 100, 50}},
        {kPathTwoPoint, {100, 0, 50, 0}}}},
      {"first off, last on: starts at the last",
       {{0, 100, false}, {100, 100, true}, {100, 0, true}},
       {{kPathMoveTo, {100, 0}}, {kPathTwoPoint, {0, 100, 100, 100}}, {kPathLineTo, {100, 0}}}},
      {"two off-curve points meet at their midpoint",
       {{0, 0, true}, {0, 100, false}, {100, 100, false}, {100, 0, true}},
       {{kPathMoveTo, {0, 0}},
        {kPathTwoPoint, {0, 100, 50, 100}},
        {kPathTwoPoint, {100, 100, 100, 0}},
        {kPathLineTo, {0, 0}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RawFontPtr raw = load(program({"", simpleGlyph({row.contour})}));
    ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
    const std::vector<AbsoluteOp> ops = build(raw.get(), 1);
    ASSERT_EQ(ops.size(), row.expected.size());
    for (std::size_t k = 0; k < ops.size(); ++k) {
      EXPECT_EQ(ops[k].code, row.expected[k].code) << k;
      EXPECT_EQ(ops[k].points, row.expected[k].points) << k;
    }
  }
}

// Where hmtx's left side bearing and the glyph's own box disagree, the
// glyph stands at its side bearing, as FreeType draws it: a simple glyph, a
// compound one and one past the long metrics (whose bearing follows them).
TEST_F(TTGlyph, GlyphsStandAtTheirSideBearingsAsFreeTypeDrawsThem) {
  const std::vector<Pt> square = {{100, 0, true}, {100, 100, true}, {200, 100, true}, {200, 0, true}};
  const std::string bytes = program({"", simpleGlyph({square}, 100), compoundGlyph({{1, 50, 0}}, 150),
                                     simpleGlyph({square}, 100), simpleGlyph({square}, 100)},
                                    {{500, 0}, {500, 30}, {500, 0}}, {60, 100});
  RawFontPtr raw = load(bytes);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FacePtr face = openFace(library, bytes);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face.get(), 0, 1000), 0);  // a unit a pixel
  const float lefts[] = {0, 30, 0, 60, 100};
  for (int glyph = 1; glyph <= 4; ++glyph) {
    ASSERT_EQ(FT_Load_Glyph(face.get(), static_cast<FT_UInt>(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    FT_BBox theirs;
    FT_Outline_Get_CBox(&face->glyph->outline, &theirs);
    ASSERT_EQ(ttGlyphOutline(&raw->tt, glyph, scope_.fresh()), 0) << trvGetErrorMsg();
    FPRect ours = {};
    ASSERT_TRUE(glyphOutlineControlBox(scope_.get(), &ours));
    EXPECT_FLOAT_EQ(ours.left, lefts[glyph]) << glyph;
    EXPECT_NEAR(ours.left, theirs.xMin / 64.0, 0.5) << glyph;
    EXPECT_FLOAT_EQ(ours.right - ours.left, 100) << glyph;
  }
  face.reset();
  FT_Done_FreeType(library);
}

TEST_F(TTGlyph, F2Dot14Scales) {
  EXPECT_FLOAT_EQ(ttReadF2Dot14(0xC0, 0x00), -1.0f);
  EXPECT_FLOAT_EQ(ttReadF2Dot14(0xE0, 0x00), -0.5f);
  EXPECT_FLOAT_EQ(ttReadF2Dot14(0x40, 0x00), 1.0f);
  EXPECT_FLOAT_EQ(ttReadF2Dot14(0x7F, 0xFF), 32767 / 16384.0f);
}

TEST_F(TTGlyph, CompoundsPlaceComponentsAndLeaveThemAsRead) {
  // Glyph 2 is glyph 1 twice: at (200, 0), and mirrored by a scale of -1
  // (C0 00) placed so that its point 2 lands on the first copy's point 0.
  const std::string mirrored = u16(0xC000);
  RawFontPtr raw = load(program({"", simpleGlyph({kSquare}),
                                 compoundGlyph({{1, 200, 0}, {1, 0, 2, true, mirrored, 0x0008}})}));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const std::vector<AbsoluteOp> alone = build(raw.get(), 1);
  const std::vector<AbsoluteOp> both = build(raw.get(), 2);
  ASSERT_EQ(both.size(), 10u);
  EXPECT_EQ(both[0].points, (std::vector<float>{200, 0}));
  // The mirrored square's point 2 (-100, -100) moved onto (200, 0).
  EXPECT_EQ(both[5].points, (std::vector<float>{300, 100}));
  // Building the compound changed nothing of its component.
  const std::vector<AbsoluteOp> again = build(raw.get(), 1);
  ASSERT_EQ(again.size(), alone.size());
  for (std::size_t k = 0; k < again.size(); ++k) EXPECT_EQ(again[k].points, alone[k].points);
}

TEST_F(TTGlyph, CompoundLimits) {
  std::vector<Component> many(26, Component{1, 0, 0});
  RawFontPtr raw = load(program({"", simpleGlyph({kSquare}), compoundGlyph(many), compoundGlyph({{3, 0, 0}}),
                                 compoundGlyph({{4, 0, 0}}), compoundGlyph({{9, 0, 0}}),
                                 compoundGlyph({{1, 0, 0}, {1, 0, 40, true}})}));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  // 26 components: the first 25 are drawn, five elements each.
  EXPECT_EQ(build(raw.get(), 2).size(), 25u * 5);
  int rc = 0;
  build(raw.get(), 3, &rc);  // refers to itself
  EXPECT_EQ(rc, kErrLimitCheck);
  build(raw.get(), 4, &rc);  // 4 -> 4
  EXPECT_EQ(rc, kErrLimitCheck);
  build(raw.get(), 5, &rc);  // a component beyond the glyph count
  EXPECT_EQ(rc, kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "index into fonts loca table out of range");
  build(raw.get(), 6, &rc);  // a matched point beyond the glyph's points
  EXPECT_EQ(rc, kErrOutOfRange);
  // Components that share components: 25 of 25 of 25 of 25 squares would be
  // 390,625 squares.
  std::vector<std::string> shared = {"", simpleGlyph({kSquare})};
  for (int level = 2; level <= 5; ++level) shared.push_back(compoundGlyph(std::vector<Component>(25, Component{level - 1, 0, 0})));
  RawFontPtr wide = load(program(shared));
  ASSERT_NE(wide, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(build(wide.get(), 3).size(), 25u * 25 * 5);
  build(wide.get(), 5, &rc);
  EXPECT_EQ(rc, kErrLimitCheck);
}

TEST_F(TTGlyph, DamagedGlyphDataFailsTheGlyph) {
  // Contour ends that fall back, and a glyph cut inside its coordinates.
  std::string backwards = u16(2) + std::string(8, '\0') + u16(3) + u16(1) + u16(0) + std::string(4, '\1') +
                          std::string(16, '\0');
  std::string cut = simpleGlyph({kSquare});
  cut.resize(cut.size() - 6);
  RawFontPtr raw = load(program({"", backwards, cut}));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  for (int glyph : {1, 2}) {
    int rc = 0;
    build(raw.get(), glyph, &rc);
    EXPECT_EQ(rc, kErrParsing) << glyph;
  }
}

}  // namespace
