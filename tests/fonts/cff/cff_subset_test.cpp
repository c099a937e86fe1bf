// CFF subsets: installed OpenType fonts trimmed to a few glyphs that
// FreeType draws exactly as in the whole program; hand-made programs for
// endchar accents, hint masks and the subroutines kept; and damaged or
// unusual programs, which stay whole without a crash.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cff_builder.h"
#include "core/objects/document_raii.h"
#include "fonts/cff/cff_subset.h"
#include "fonts/cff/cff_tables_internal.h"
#include "support/cff_table.h"
#include "support/file_io.h"

using namespace folvo::test;

namespace {

// One glyph as FreeType draws it, unscaled: advance, points with their
// tags, contour ends.
struct Drawn {
  long advance = 0;
  std::vector<std::pair<long, long>> points;
  std::vector<char> tags;
  std::vector<short> contours;
  bool operator==(const Drawn&) const = default;
};

class Faces {
 public:
  Faces() { FT_Init_FreeType(&library_); }
  ~Faces() {
    for (FT_Face face : faces_) FT_Done_Face(face);
    FT_Done_FreeType(library_);
  }
  // A face over `bytes` (which must outlive it), or null.
  FT_Face open(const std::string& bytes) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                           &face) != 0)
      return nullptr;
    faces_.push_back(face);
    return face;
  }

 private:
  FT_Library library_ = nullptr;
  std::vector<FT_Face> faces_;
};

FT_UInt glyphNamed(FT_Face face, const std::string& name) {
  return FT_Get_Name_Index(face, const_cast<FT_String*>(name.c_str()));
}

bool draw(FT_Face face, const std::string& name, Drawn* out) {
  const FT_UInt glyph = name == ".notdef" ? 0 : glyphNamed(face, name);
  if ((glyph == 0 && name != ".notdef") || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
    return false;
  const FT_Outline& outline = face->glyph->outline;
  *out = {face->glyph->metrics.horiAdvance, {}, {}, {}};
  for (int k = 0; k < outline.n_points; ++k) {
    out->points.emplace_back(outline.points[k].x, outline.points[k].y);
    out->tags.push_back(outline.tags[k]);
  }
  out->contours.assign(outline.contours, outline.contours + outline.n_contours);
  return true;
}

bool subsetOf(const std::string& whole, const std::set<std::string>& keep, std::string* subset) {
  return cffSubset(reinterpret_cast<const uint8_t*>(whole.data()), static_cast<uint32_t>(whole.size()), keep, subset);
}

// The glyph names of a face, glyph by glyph.
std::set<std::string> namesOf(FT_Face face) {
  std::set<std::string> names;
  char name[128];
  for (FT_Long g = 0; g < face->num_glyphs; ++g)
    if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(g), name, sizeof name) == 0) names.insert(name);
  return names;
}

struct InstalledCase {
  const char* file;
  std::set<std::string> keep;
};

std::ostream& operator<<(std::ostream& out, const InstalledCase& c) { return out << c.file; }

// The subset's own check draws with the engine's FreeType library.
class CFFSubset : public ::testing::Test {
 private:
  folvo::EngineScope engine_;
};

class InstalledCFFSubset : public ::testing::TestWithParam<InstalledCase> {
 private:
  folvo::EngineScope engine_;
};

TEST_P(InstalledCFFSubset, KeepsTheShownGlyphsDrawnAsInTheWholeFont) {
  const InstalledCase& c = GetParam();
  if (!std::filesystem::exists(c.file)) GTEST_SKIP() << c.file << " is not installed";
  const std::string whole = cffTableOf(readFile(c.file));
  ASSERT_FALSE(whole.empty());
  std::string subset;
  ASSERT_TRUE(subsetOf(whole, c.keep, &subset));
  Faces faces;
  FT_Face wholeFace = faces.open(whole);
  FT_Face subsetFace = faces.open(subset);
  ASSERT_NE(wholeFace, nullptr);
  ASSERT_NE(subsetFace, nullptr);
  std::set<std::string> expected = {".notdef"};
  for (const std::string& name : c.keep)
    if (glyphNamed(wholeFace, name) != 0) expected.insert(name);
  EXPECT_EQ(namesOf(subsetFace), expected);
  for (const std::string& name : expected) {
    Drawn before, after;
    ASSERT_TRUE(draw(wholeFace, name, &before)) << name;
    ASSERT_TRUE(draw(subsetFace, name, &after)) << name;
    EXPECT_EQ(before, after) << name;
  }
  EXPECT_LT(subset.size() * 5, whole.size()) << subset.size() << " of " << whole.size();
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, InstalledCFFSubset,
    ::testing::Values(
        InstalledCase{"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
                      {"D", "y", "n", "a", "m", "i", "c", "space", "eacute", "notInTheFont"}},
        InstalledCase{"/usr/share/fonts/opentype/urw-base35/C059-BdIta.otf", {"Q", "fi", "ampersand", "Aring"}},
        InstalledCase{"/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf", {"zero", "braceleft", "germandbls"}},
        InstalledCase{"/usr/share/fonts/opentype/urw-base35/URWBookman-LightItalic.otf", {"W", "w", "ccedilla"}}));

int32_t standardSid(const char* name) {
  for (int32_t sid = 0; sid < kCFFStandardStringCount; ++sid)
    if (std::strcmp(kCFFStandardStrings[sid], name) == 0) return sid;
  return -1;
}

std::string charsetOf(const std::vector<const char*>& names) {
  std::string charset(1, '\0');
  for (const char* name : names) {
    const int32_t sid = standardSid(name);
    charset += {char(sid >> 8), char(sid & 0xFF)};
  }
  return charset;
}

std::string longPath() {
  std::string text = "0 0 rmoveto";
  for (int k = 0; k < 120; ++k) text += " 10 -10 rlineto";
  return type2(text + " return");
}

// A font whose glyphs call subroutines; "C" alone calls the two long ones.
CFFFont subroutineFont() {
  CFFFont font;
  font.localSubrs = {type2("50 0 rlineto return"), longPath(), type2("0 50 rlineto return")};
  font.globalSubrs = {type2("-50 0 rlineto return"), longPath()};
  font.glyphs = {
      type2("endchar"),
      type2("500 100 100 rmoveto -107 callsubr -107 callgsubr endchar"),  // A
      type2("200 200 rmoveto 0 100 rlineto -105 callsubr endchar"),       // acute
      type2("0 100 65 194 endchar"),                                      // Aacute: A below acute
      // B: a hint mask byte that reads as callsubr when not passed over.
      type2("10 20 30 40 hstemhm") + "\x13\x0a" + type2("100 100 rmoveto -105 callsubr endchar"),
      type2("100 100 rmoveto -106 callsubr -106 callgsubr endchar"),  // C
      type2("100 100 rmoveto 5 10 20 add rlineto endchar"),           // D computes
  };
  font.charset = charsetOf({"A", "acute", "Aacute", "B", "C", "D"});
  return font;
}

TEST_F(CFFSubset, AccentsHintMasksAndSubroutines) {
  const std::string whole = subroutineFont().build();
  Faces faces;
  FT_Face wholeFace = faces.open(whole);
  ASSERT_NE(wholeFace, nullptr);
  std::string subset;
  ASSERT_TRUE(subsetOf(whole, {"Aacute", "B"}, &subset));
  FT_Face subsetFace = faces.open(subset);
  ASSERT_NE(subsetFace, nullptr);
  // The accented letter brings its base and accent.
  EXPECT_EQ(namesOf(subsetFace), (std::set<std::string>{".notdef", "A", "acute", "Aacute", "B"}));
  for (const char* name : {"A", "acute", "Aacute", "B"}) {
    Drawn before, after;
    ASSERT_TRUE(draw(wholeFace, name, &before) && draw(subsetFace, name, &after)) << name;
    EXPECT_EQ(before, after) << name;
  }
  // The long subroutines only C calls are emptied.
  EXPECT_LT(subset.size() + longPath().size(), whole.size()) << subset.size() << " of " << whole.size();

  // A glyph that computes cannot be followed: every subroutine stays.
  ASSERT_TRUE(subsetOf(whole, {"D"}, &subset));
  EXPECT_GT(subset.size(), 2 * longPath().size());
  FT_Face computed = faces.open(subset);
  ASSERT_NE(computed, nullptr);
  Drawn before, after;
  ASSERT_TRUE(draw(wholeFace, "D", &before) && draw(computed, "D", &after));
  EXPECT_EQ(before, after);
}

// Programs a subset does not rewrite, or cannot: refused, nothing written.
TEST_F(CFFSubset, RefusesWhatItCannotRewriteSoundly) {
  const std::string sound = subroutineFont().build();
  CFFFont cid = subroutineFont();
  cid.cid = true;
  cid.charset.clear();
  CFFFont twoFonts = subroutineFont();
  twoFonts.names = {"One", "Two"};
  CFFFont ownEncoding = subroutineFont();
  ownEncoding.topExtra = dictInt(1000) + dictOp(16);
  CFFFont selfCall = subroutineFont();
  selfCall.localSubrs[0] = type2("-107 callsubr return");
  CFFFont missingSubr = subroutineFont();
  missingSubr.glyphs[1] = type2("100 100 rmoveto 40 callsubr endchar");
  CFFFont unknownOp = subroutineFont();
  unknownOp.topExtra = dictInt(1) + dictOp(1224);  // a multiple-master font's
  std::string badOffSize = sound;
  badOffSize[6] = 7;  // the Name INDEX's offset size
  std::string badHeader = sound;
  badHeader[2] = 100;

  const std::vector<std::pair<const char*, std::string>> programs = {
      {"CID-keyed", cid.build()},          {"two fonts", twoFonts.build()},
      {"own Encoding", ownEncoding.build()}, {"subroutine calling itself", selfCall.build()},
      {"missing subroutine", missingSubr.build()}, {"unknown operator", unknownOp.build()},
      {"offset size 7", badOffSize},       {"header past the end", badHeader},
      {"empty", ""},
  };
  for (const auto& [what, program] : programs) {
    std::string subset = "untouched";
    EXPECT_FALSE(subsetOf(program, {"A", "B"}, &subset)) << what;
    EXPECT_EQ(subset, "untouched") << what;
  }
}

// Every cut of a real program is refused; byte changes anywhere give a
// refusal or a subset FreeType opens.
TEST_F(CFFSubset, DamagedProgramsStayWhole) {
  const char* file = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not installed";
  const std::string whole = cffTableOf(readFile(file));
  ASSERT_FALSE(whole.empty());
  const std::set<std::string> keep = {"a", "b", "Aacute"};
  for (std::size_t cut = 0; cut < whole.size(); cut += whole.size() / 97 + 1) {
    std::string subset;
    EXPECT_FALSE(subsetOf(whole.substr(0, cut), keep, &subset)) << cut;
  }
  std::mt19937 random(68);
  Faces faces;
  for (int trial = 0; trial < 300; ++trial) {
    std::string damaged = whole;
    // Half the changes fall in the header, INDEXes and Top DICT.
    const std::size_t span = trial % 2 ? damaged.size() : 2048;
    for (int k = 0; k < 4; ++k) damaged[random() % span] = static_cast<char>(random());
    std::string subset;
    if (subsetOf(damaged, keep, &subset)) {
      EXPECT_NE(faces.open(subset), nullptr) << trial;
    }
  }
}

}  // namespace
