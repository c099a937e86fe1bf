// Our own glyph outlines agree with FreeType's on real fonts: every glyph of
// the URW Type 1 fonts and of DejaVu Sans (simple and compound glyphs), in
// advance width and in control box, within one unit of a 1000-unit em.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/outline/glyph_build.h"
#include "fonts/sfnt/tt_glyph.h"
#include "outline_test_support.h"
#include "support/file_io.h"

using namespace folvo::test;

namespace {

// Debian's fonts-urw-base35 (Type 1, and CFF inside OpenType) and
// fonts-dejavu-core (TrueType).
const char* const kUrwFolder = "/usr/share/fonts/type1/urw-base35";
const char* const kUrwOpenTypeFolder = "/usr/share/fonts/opentype/urw-base35";
const char* const kTrueTypeFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};

// One unit of slack, with a thousandth more so that a difference of exactly one does not fail on
// floating-point rounding: 1.0005 passes, 1.01 is a fault.
constexpr double kUnit = 1.0 + 1e-3;

// One disagreement, kept as text. Faults are gathered in a vector instead of asserted on the spot,
// so a single run shows how far a font is off and not just its first bad glyph.
struct Mismatch {
  std::string where;
  std::string ours, theirs;
};

std::string boxOf(double x0, double y0, double x1, double y1) {
  char text[96];
  std::snprintf(text, sizeof text, "[%.1f %.1f %.1f %.1f]", x0, y0, x1, y1);
  return text;
}

// The control box of the outline's points, leaving out contours of a single
// point: they draw nothing (TrueType fonts keep anchor points that way), and
// our outlines leave them out.
bool drawnControlBox(const FT_Outline& outline, FT_BBox* box) {
  // Stays false while no contour of two or more points has been met; the caller's box is then left
  // as it was and must not be read.
  bool any = false;
  // FreeType stores the index of each contour's last point, so the next contour starts one past
  // it. The step expression reads the end of contour c before c moves on. With ends 3, 4 and 9 the
  // contours are points 0 to 3, point 4 alone (skipped) and points 5 to 9.
  for (int c = 0, first = 0; c < outline.n_contours; first = outline.contours[c++] + 1) {
    if (outline.contours[c] == first) continue;
    for (int k = first; k <= outline.contours[c]; ++k) {
      const FT_Vector& p = outline.points[k];
      // The first point kept seeds all four edges. Starting from a zero box would pull the origin
      // into glyphs that lie away from it.
      if (!any) *box = {p.x, p.y, p.x, p.y};
      any = true;
      box->xMin = std::min(box->xMin, p.x), box->yMin = std::min(box->yMin, p.y);
      box->xMax = std::max(box->xMax, p.x), box->yMax = std::max(box->yMax, p.y);
    }
  }
  return any;
}

// Compares one glyph: FreeType's unscaled control box and advance times
// `scale` against ours.
void compare(FT_Face face, FT_UInt index, const GlyphOutline* outline, double scale, const std::string& where,
             std::vector<Mismatch>* faults, bool checkAdvance = true) {
  // With FT_LOAD_NO_SCALE the metrics and points are in font units, which `scale` turns into
  // thousandths of an em. A failed assertion leaves this function only; the caller's loop goes on
  // with the next glyph.
  ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0) << where;
  const double advance = face->glyph->metrics.horiAdvance * scale;
  // An advance fault does not end the comparison, so one glyph can add two entries, one for its
  // advance and one for its box.
  if (checkAdvance && std::fabs(advance - outline->advanceX) > kUnit)
    faults->push_back({where + " advance", std::to_string(outline->advanceX), std::to_string(advance)});
  FT_BBox cbox = {};
  const bool theirs = drawnControlBox(face->glyph->outline, &cbox);
  FPRect box = {};
  const bool ours = glyphOutlineControlBox(outline, &box);
  // When just one side draws, there is no second box to measure against, so the fault records
  // which side was empty.
  if (ours != theirs) {
    faults->push_back({where, ours ? "drawn" : "empty", theirs ? "drawn" : "empty"});
    return;
  }
  if (!ours) return;
  const double expect[4] = {cbox.xMin * scale, cbox.yMin * scale, cbox.xMax * scale, cbox.yMax * scale};
  const double got[4] = {box.left, box.bottom, box.right, box.top};
  // The first edge beyond the tolerance reports both boxes whole and stops, so a glyph gives at
  // most one box fault.
  for (int k = 0; k < 4; ++k) {
    if (std::fabs(expect[k] - got[k]) > kUnit) {
      faults->push_back({where, boxOf(got[0], got[1], got[2], got[3]), boxOf(expect[0], expect[1], expect[2], expect[3])});
      return;
    }
  }
}

std::string report(const std::vector<Mismatch>& faults) {
  std::string text;
  // Only the first 20 faults are written out; the callers print the full count in front of this
  // text.
  for (std::size_t k = 0; k < faults.size() && k < 20; ++k)
    text += faults[k].where + ": ours " + faults[k].ours + ", FreeType " + faults[k].theirs + "\n";
  return text;
}

class OutlineFreeType : public TTLoadTest {
 protected:
  void SetUp() override {
    TTLoadTest::SetUp();
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
  }
  // The tests hold their faces in local FacePtr variables, which are gone before TearDown runs. A
  // face released after its library would be released twice, since FT_Done_FreeType also discards
  // the library's faces.
  void TearDown() override { FT_Done_FreeType(library_); }
  FT_Library library_ = nullptr;
};

// Every glyph, by name, of each font of `folder` with `extension`, read by
// `load`.
template <typename Load>
void compareFolder(FPDoc* doc, FT_Library library, const char* folder, const char* extension, Load load) {
  ASSERT_TRUE(std::filesystem::exists(folder)) << folder << " is missing: run scripts/install-deps.sh";
  int fonts = 0, glyphs = 0;
  std::vector<Mismatch> faults;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != extension) continue;
    const std::string bytes = readFile(entry.path().string());
    const std::string font = entry.path().filename().string();
    trvClearError();
    RawFontPtr raw(load(bytes));
    ASSERT_NE(raw, nullptr) << font << ": " << trvGetErrorMsg();
    // The face reads from `bytes` without copying them, so `bytes` is declared earlier in the loop
    // body and is destroyed after the face.
    FacePtr face = openFace(library, bytes);
    ASSERT_NE(face, nullptr) << font;
    std::vector<std::string> names;
    fpDictForEach(raw->charStrings, collectKey, &names);
    OutlineScope scope;
    for (const std::string& name : names) {
      // The same outline record is handed out for every glyph; what the previous glyph left in it
      // is invalid from here on.
      GlyphOutline* outline = scope.fresh();
      trvClearError();
      ASSERT_EQ(fpGlyphOutlineNamed(doc, raw.get(), outline, name.c_str()), 0) << font << " " << name << ": "
                                                                                << trvGetErrorMsg();
      // An unknown name gives index 0, so a glyph FreeType cannot find by name is compared with
      // its glyph 0.
      const FT_UInt index = FT_Get_Name_Index(face.get(), name.c_str());
      // FreeType takes an OpenType font's advances from its hmtx table, where
      // D050000L and StandardSymbolsPS give .notdef another width than its
      // charstring does; ours is the charstring's.
      const bool checkAdvance = !(std::string(extension) == ".otf" && name == ".notdef");
      compare(face.get(), index, outline, 1.0, font + " " + name, &faults, checkAdvance);
      ++glyphs;
    }
    ++fonts;
  }
  // The exact font count and the floor on glyphs keep the test from passing on a folder that is
  // empty or only partly installed.
  EXPECT_EQ(fonts, 35);
  EXPECT_GT(glyphs, 20000);
  EXPECT_TRUE(faults.empty()) << faults.size() << " glyphs differ\n" << report(faults);
}

TEST_F(OutlineFreeType, EveryGlyphOfTheUrwType1Fonts) {
  compareFolder(doc(), library_, kUrwFolder, ".t1", [&](const std::string& bytes) { return loadType1File(doc(), bytes); });
}

TEST_F(OutlineFreeType, EveryGlyphOfTheUrwOpenTypeFonts) {
  // The whole OpenType file goes to cffParse, not a CFF table cut out of it beforehand.
  compareFolder(doc(), library_, kUrwOpenTypeFolder, ".otf", [&](const std::string& bytes) {
    return cffParse(doc(), reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), nullptr);
  });
}

TEST_F(OutlineFreeType, EveryGlyphOfTrueTypeFonts) {
  for (const char* path : kTrueTypeFonts) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/install-deps.sh";
    const std::string bytes = readFile(path);
    RawFontPtr raw = load(bytes);
    ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
    FacePtr face = openFace(library_, bytes);
    ASSERT_NE(face, nullptr);
    // Brings FreeType's font units to the 1000-unit em of our outlines: in a font of 2048 units an
    // em, 1024 becomes 500.
    const double scale = 1000.0 / face->units_per_EM;
    std::vector<Mismatch> faults;
    OutlineScope scope;
    int compound = 0;
    // Starts at 1, so glyph 0 is not compared here.
    for (int32_t glyph = 1; glyph < raw->tt.glyphCount; ++glyph) {
      GlyphOutline* outline = scope.fresh();
      // Set after fresh(), which clears the whole record; compare() reads the advance from here.
      outline->advanceX = raw->tt.metrics[glyph].advance;
      trvClearError();
      ASSERT_EQ(ttGlyphOutline(&raw->tt, glyph, outline), 0) << "glyph " << glyph << ": " << trvGetErrorMsg();
      const TTGlyphData* data = ttGlyphRead(&raw->tt, glyph);
      // A null result counts as not compound. The total is checked after the loop, so a font
      // without compound glyphs cannot pass as a test of them.
      compound += data && data->componentCount > 0;
      compare(face.get(), static_cast<FT_UInt>(glyph), outline, scale, "glyph " + std::to_string(glyph), &faults);
    }
    EXPECT_GT(compound, 0);
    EXPECT_TRUE(faults.empty()) << faults.size() << " glyphs differ\n" << report(faults);
  }
}

}  // namespace
