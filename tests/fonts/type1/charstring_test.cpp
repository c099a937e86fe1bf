// Type 1 charstrings through the interpreter: widths and side bearings,
// stems, arithmetic, flex, accented characters, alignment zones, and the
// bounds every run keeps.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/text/pdf_string.h"
#include "fonts/outline/glyph_build.h"
#include "fonts/type1/charstring_internal.h"
#include "outline_test_support.h"

using namespace folvo::test;

namespace {

// Runs small Type 1 charstrings through the glyph interpreter and checks the outline, metrics,
// stems and alignment values it leaves, or the error it returns. Tests write programs as text;
// charString turns them into bytes, and the fixture stores these in the CharStrings and Subrs
// entries of a bare in-memory font. A test must fill those entries and any BlueValues first, then
// call run, and read ops() or outline() after that, since both look at the outline of the latest
// run. The table here gives each operator's byte, or its two bytes where the first is the escape
// 0x0c.
const std::map<std::string, std::string> kOps = {
    {"hstem", "\x01"},        {"vstem", "\x03"},       {"vmoveto", "\x04"},     {"rlineto", "\x05"},
    {"hlineto", "\x06"},      {"vlineto", "\x07"},     {"rrcurveto", "\x08"},   {"closepath", "\x09"},
    {"callsubr", "\x0a"},     {"return", "\x0b"},      {"hsbw", "\x0d"},        {"endchar", "\x0e"},
    {"rmoveto", "\x15"},      {"hmoveto", "\x16"},     {"vhcurveto", "\x1e"},   {"hvcurveto", "\x1f"},
    {"seac", "\x0c\x06"},     {"sbw", "\x0c\x07"},     {"div", "\x0c\x0c"},     {"callothersubr", "\x0c\x10"},
    {"pop", "\x0c\x11"},      {"setcurrentpoint", "\x0c\x21"},
};

// A Type 1 charstring from text: numbers and operator names.
std::string charString(const std::string& text) {
  // Words are taken in order, and one that is not in kOps must be a number: std::stol throws on a
  // misspelled operator, so the test fails instead of running another program.
  std::istringstream words(text);
  std::string word, out;
  while (words >> word) {
    if (auto op = kOps.find(word); op != kOps.end()) {
      out += op->second;
      continue;
    }
    const long v = std::stol(word);
    // One byte holds -107 to 107, shifted by 139: 0 becomes 139, and 107 becomes 246, just below
    // the first two-byte prefix.
    if (v >= -107 && v <= 107) {
      out += char(v + 139);
    } else if (v >= 108 && v <= 1131) {
      // The prefix 247 to 250 carries the high part and the second byte the rest. 500 gives 392,
      // so 248 and 136; 1131 gives 1023, so 250 and 255.
      out += char((v - 108) / 256 + 247);
      out += char((v - 108) % 256);
    } else if (v <= -108 && v >= -1131) {
      // The same split on the magnitude, with prefixes 251 to 254: -108 becomes 251 and 0, -1131
      // becomes 254 and 255.
      out += char((-v - 108) / 256 + 251);
      out += char((-v - 108) % 256);
    } else {
      // Everything else takes the prefix 255 and four bytes, highest first, in two's complement:
      // 1132 becomes ff 00 00 04 6c.
      out += '\xff';
      for (int shift = 24; shift >= 0; shift -= 8) out += char(static_cast<uint32_t>(v) >> shift & 0xFF);
    }
  }
  return out;
}

// Standard flex subroutines 0 to 2 and hint replacement 3.
const std::vector<std::string> kFlexSubrs = {
    "3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return", "0 2 callothersubr return",
    "3 1 3 callothersubr pop callsubr return"};

// Holds a font with nothing but a kind, a Private dictionary and a CharStrings dictionary, which
// is what these runs need. Each test gets its own.
class CharStringTest : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    raw_.kind = kRawFontType1;
    raw_.privateDict = fpDictCreate(doc);
    raw_.charStrings = fpDictCreate(doc);
    // A lenIV of -1 means charstrings are not encrypted, so charString's plain bytes can be stored
    // as they are.
    put(raw_.privateDict, "lenIV", *fpObjInt(-1));
  }
  // The length is passed explicitly because encoded numbers may contain zero bytes, as 108 does
  // (247, 0). The result should go through owned, so that TearDown frees it.
  static FPObj stringOf(const std::string& bytes) {
    FPObj value = fpObjMakeString(fpStringCreate(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())));
    return value;
  }
  void put(FPDict* dict, const char* key, FPObj value) { fpDictPut(dict, fpNameIntern(key), &value); }
  void glyph(const char* name, const std::string& text) { put(raw_.charStrings, name, owned(stringOf(charString(text)))); }
  // A text's position in the list is its subroutine number, so the order of the list matters to
  // every callsubr.
  void subrs(const std::vector<std::string>& texts) {
    FPObj array = fpObjMakeArray(fpArrayCreate(doc, 0));
    for (const std::string& text : texts) {
      FPObj s = owned(stringOf(charString(text)));
      fpArrayAppend(array.v.array, &s);
    }
    put(raw_.privateDict, "Subrs", array);
  }
  void numbers(const char* key, const std::vector<float>& values) {
    FPObj array = fpObjMakeArray(fpArrayCreate(doc, 0));
    for (float v : values) fpArrayAppend(array.v.array, fpObjReal(v));
    put(raw_.privateDict, key, array);
  }
  // Runs glyph `name`: 0 or the error.
  int run(const char* name) {
    // Clears the error of an earlier run, so that a message printed or checked afterwards belongs
    // to this one.
    trvClearError();
    return fpGlyphOutlineNamed(doc, &raw_, scope_.fresh(), name);
  }
  std::vector<AbsoluteOp> ops() { return absoluteOps(scope_.get()); }
  GlyphOutline* outline() { return scope_.get(); }

  // Registers a string for release in TearDown and hands it back unchanged. The value must be a
  // string object, because v.string is read without a check of its type.
  FPObj owned(FPObj value) {
    strings_.push_back(value.v.string);
    return value;
  }
  void TearDown() override {
    // The strings were created without a document, so the fixture frees them itself.
    for (FPSTRING* s : strings_) std::free(s);
    InterpTest::TearDown();
  }

  RawFont raw_ = {};
  OutlineScope scope_;
  std::vector<FPSTRING*> strings_;
};

TEST_F(CharStringTest, WidthAndSideBearingStartTheGlyph) {
  glyph("a", "-20 500 hsbw 50 10 rmoveto 100 0 rlineto closepath endchar");
  ASSERT_EQ(run("a"), 0) << trvGetErrorMsg();
  EXPECT_EQ(outline()->advanceX, 500);
  EXPECT_EQ(outline()->sideBearingX, -20);
  const auto drawn = ops();
  ASSERT_EQ(drawn.size(), 3u);
  // The path starts at the side bearing, not at 0: -20 + 50 = 30, and the line then adds 100.
  EXPECT_EQ(drawn[0].points, (std::vector<float>{30, 10}));
  EXPECT_EQ(drawn[1].points, (std::vector<float>{130, 10}));
  EXPECT_EQ(drawn[2].code, kPathClose);
}

TEST_F(CharStringTest, NumbersAndDivision) {
  struct Row {
    const char* program;
    float x;
  };
  // With a side bearing of 0, the first point's x is the number under test. The rows cover
  // division, division by zero, which gives 0, the five-byte form and the ends of the two-byte
  // ranges.
  const Row rows[] = {
      {"0 0 hsbw 1000 100 div 0 rmoveto endchar", 10},
      {"0 0 hsbw 5 0 div 0 rmoveto endchar", 0},
      {"0 0 hsbw 65536 0 rmoveto endchar", 65536},  // 255 00 01 00 00: an integer in Type 1
      {"0 0 hsbw -1131 0 rmoveto endchar", -1131},
      {"0 0 hsbw 1131 0 rmoveto endchar", 1131},
      {"0 0 hsbw -108 0 rmoveto endchar", -108},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.program);
    glyph("n", row.program);
    ASSERT_EQ(run("n"), 0) << trvGetErrorMsg();
    ASSERT_FALSE(ops().empty());
    EXPECT_EQ(ops()[0].points[0], row.x);
  }
}

TEST_F(CharStringTest, StemsAreCountedAndBounded) {
  std::string fifteen = "0 500 hsbw ";
  for (int k = 0; k < 15; ++k) fifteen += std::to_string(k * 40) + " 20 hstem ";
  glyph("h", fifteen + "20 30 vstem 0 0 rmoveto 10 0 rlineto endchar");
  ASSERT_EQ(run("h"), 0) << trvGetErrorMsg();
  // Each stem adds two edges, so 28 edges are fourteen stems; the fifteenth is dropped without an
  // error.
  EXPECT_EQ(outline()->hStemEdgeCount, 28);  // the first fourteen stems
  ASSERT_EQ(outline()->vStemEdgeCount, 2);
  // A stem is given as position and width, but kept as two edges: 20 and 20 + 30 = 50.
  EXPECT_EQ(outline()->vStemEdges[0].x, 20);
  EXPECT_EQ(outline()->vStemEdges[1].x, 50);
}

TEST_F(CharStringTest, FlexDrawsItsCurvesAndEndsAtItsEndPoint) {
  subrs(kFlexSubrs);
  glyph("f",
        "0 500 hsbw 100 100 rmoveto 1 callsubr "
        "50 0 rmoveto 2 callsubr 0 0 rmoveto 2 callsubr 20 10 rmoveto 2 callsubr 30 0 rmoveto 2 callsubr "
        "30 0 rmoveto 2 callsubr 20 -10 rmoveto 2 callsubr 0 0 rmoveto 2 callsubr "
        "50 200 100 0 callsubr 0 50 rlineto endchar");
  ASSERT_EQ(run("f"), 0) << trvGetErrorMsg();
  const auto drawn = ops();
  // The seven moves inside the flex add no path operations of their own: there is the opening
  // move, two curves and the closing line.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[1].code, kPathCurveTo);
  EXPECT_EQ(drawn[2].code, kPathCurveTo);
  // The first flex move, to 150 100, is the reference point and belongs to no curve. The second, 0
  // 0, stays there and so gives the first control point; then 20 10 leads to 170 110 and 30 0 to
  // 200 110.
  EXPECT_EQ(drawn[1].points, (std::vector<float>{150, 100, 170, 110, 200, 110}));
  EXPECT_EQ(drawn[2].points, (std::vector<float>{230, 110, 250, 100, 250, 100}));
  EXPECT_EQ(drawn[3].points, (std::vector<float>{250, 150}));
}

TEST_F(CharStringTest, HintReplacementCallsTheNamedSubroutine) {
  // Subroutine 4 draws a line, so the path shows that it ran. Its number goes into othersubr 3 and
  // must come back through pop for callsubr.
  subrs({kFlexSubrs[0], kFlexSubrs[1], kFlexSubrs[2], kFlexSubrs[3], "0 300 rlineto return"});
  glyph("r", "0 500 hsbw 0 0 rmoveto 4 1 3 callothersubr pop callsubr endchar");
  ASSERT_EQ(run("r"), 0) << trvGetErrorMsg();
  ASSERT_EQ(ops().size(), 2u);
  EXPECT_EQ(ops()[1].points, (std::vector<float>{0, 300}));
}

TEST_F(CharStringTest, SeacDrawsBaseAndAccent) {
  glyph("A", "10 600 hsbw 0 0 rmoveto 500 0 rlineto endchar");
  glyph("acute", "30 300 hsbw 0 600 rmoveto 100 100 rlineto endchar");
  // A is code 65 and acute 194 in StandardEncoding.
  glyph("Aacute", "10 600 hsbw 30 200 50 65 194 seac");
  ASSERT_EQ(run("Aacute"), 0) << trvGetErrorMsg();
  // The composite's width holds; the accent's own 300 must not replace it.
  EXPECT_EQ(outline()->advanceX, 600);
  const auto drawn = ops();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].points, (std::vector<float>{10, 0}));
  // The accent's origin lands at adx less its side bearing (asb) plus the
  // composite's; its own side bearing then moves it back by asb.
  EXPECT_EQ(drawn[2].points, (std::vector<float>{200 + 10, 650}));
  // The accent's line keeps its own shape, 100 right and 100 up from 210 650. That y is the
  // accent's 600 plus the 50 given to seac.
  EXPECT_EQ(drawn[3].points, (std::vector<float>{300 + 10, 750}));
}

TEST_F(CharStringTest, AlignmentZones) {
  struct Row {
    std::vector<float> blues;
    const char* program;
    int32_t top, bottom;
  };
  // The first pair is the baseline zone, later pairs are top zones in any order. A top of 705 lies
  // in 700 to 715 and aligns to 700; a top of 450 takes 500, the nearest zone above, although that
  // pair is listed last.
  const Row rows[] = {
      {{-15, 0, 700, 715}, "0 500 hsbw 0 0 rmoveto 0 705 rlineto endchar", 700, 0},
      {{-15, 0, 700, 715, 500, 520}, "0 500 hsbw 0 0 rmoveto 0 450 rlineto endchar", 500, 0},
      // Only the baseline zone: its bottom is the top alignment.
      {{-15, 0}, "0 500 hsbw 0 0 rmoveto 0 450 rlineto endchar", -15, 0},
      // Entirely above the baseline zone: the zone's top is still the bottom;
      // a top below every zone aligns to the nearest zone above it.
      {{-15, 0, 700, 715}, "0 500 hsbw 0 300 rmoveto 0 100 rlineto endchar", 700, 0},
      // Below the baseline zone: its own minimum.
      {{-15, 0, 700, 715}, "0 500 hsbw 0 -100 rmoveto 0 400 rlineto endchar", 700, -100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.program);
    numbers("BlueValues", row.blues);
    glyph("z", row.program);
    ASSERT_EQ(run("z"), 0) << trvGetErrorMsg();
    ASSERT_NE(outline()->topAlignment, nullptr);
    EXPECT_EQ(*outline()->topAlignment, row.top);
    EXPECT_EQ(*outline()->bottomAlignment, row.bottom);
  }
}

// A CFF program's BlueValues are capped at 2147483647 when read; as floats
// they round up past the 32-bit range, and must come back into it as edges.
TEST_F(CharStringTest, ZoneEdgesAtTheEndOfTheRangeAreClamped) {
  // Built here and not through numbers, which would turn the integers into reals. As a float,
  // 2147483647 becomes 2147483648, one past the range; -3e9 is past the other end.
  const FPObj edges[] = {*fpObjInt(-15), *fpObjInt(0), *fpObjInt(2147483647), *fpObjInt(2147483647),
                         *fpObjReal(-3e9f), *fpObjReal(-3e9f)};
  FPObj array = fpObjMakeArray(fpArrayCreate(doc, 0));
  for (const FPObj& edge : edges) fpArrayAppend(array.v.array, &edge);
  put(raw_.privateDict, "BlueValues", array);
  glyph("z", "0 500 hsbw 0 0 rmoveto 0 705 rlineto endchar");
  ASSERT_EQ(run("z"), 0) << trvGetErrorMsg();
  ASSERT_NE(outline()->topAlignment, nullptr);
  // The glyph's top of 705 is below the zone at the end of the range, so it aligns to that zone's
  // clamped edge.
  EXPECT_EQ(*outline()->topAlignment, 2147483647);
  EXPECT_EQ(*outline()->bottomAlignment, 0);
}

TEST_F(CharStringTest, RunsAreBounded) {
  // Subroutine 0 calls itself, while 1 and 2 call each other; without a bound on nesting, neither
  // run would end.
  subrs({"0 callsubr return", "2 callsubr return", "1 callsubr return", "3 callsubr return", "4 callsubr return",
         "5 callsubr return", "6 callsubr return", "7 callsubr return", "8 callsubr return", "9 callsubr return",
         "10 callsubr return", "11 callsubr return", "12 callsubr return"});
  struct Row {
    const char* what;
    // Finished bytes, not text, because charString cannot write a number or an escape that breaks
    // off.
    std::string program;
    int error;
  };
  const Row rows[] = {
      {"a subroutine calling itself", charString("0 500 hsbw 0 callsubr endchar"), kErrLimitCheck},
      {"two calling each other", charString("0 500 hsbw 1 callsubr endchar"), kErrLimitCheck},
      {"nesting past ten", charString("0 500 hsbw 3 callsubr endchar"), kErrLimitCheck},
      {"a subroutine outside Subrs", charString("0 500 hsbw 99 callsubr endchar"), kErrOutOfRange},
      {"too few operands", charString("0 500 hsbw 5 rlineto endchar"), kErrStackUnderflow},
      {"a number cut short", charString("0 500 hsbw") + "\xff\x00\x01", kErrParsing},
      {"an escape cut short", charString("0 500 hsbw") + "\x0c", kErrParsing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    put(raw_.charStrings, "b", owned(stringOf(row.program)));
    EXPECT_EQ(run("b"), row.error);
    // A failing run must also leave a message, not just return its code.
    EXPECT_NE(trvGetErrorMsg()[0], '\0');
  }
}

}  // namespace
