/*
 * Builds one PDF page whose resources hold good and broken colour spaces and patterns, runs short
 * content streams on it, and checks the colours left in the graphics state. Most fixture tests
 * follow one path: cs or CS picks a space, sc or scn stores components, and fpColourToDevice
 * reduces the result to a colour that can be painted. Lab results depend on process-wide
 * converters, so the fixture frees them before each test and the test that sets them up frees them
 * again. The last tests parse whole pages to check that a space is read once and its record shared
 * between paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/parser/interp_stacks.h"
#include "core/functions/math_func.h"
#include "doc/colour/colour_convert.h"
#include "doc/colour/colour_space.h"
#include "parse_test_support.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

// Gives a PDF array of distinct names: manyNames(2) is "[ /C0 /C1 ]". With 40 names the array is
// over the component limit, which is how /DN40 comes to be refused.
std::string manyNames(int count) {
  std::string names;
  for (int i = 0; i < count; ++i) names += " /C" + std::to_string(i);
  return "[" + names + " ]";
}

// The white point here and the one in kLabWhite must stay equal, because tests compute their
// expected colours by passing kLabWhite to the Lab functions directly.
const char kLab[] = "<< /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>";
const float kLabWhite[3] = {0.9505f, 1, 1.089f};

// Object numbers tie the strings to the builder calls below: 10 to 16 are the ICC spaces, 20 to 26
// the tint functions and lookup tables, 30 to 33 the patterns. Renumbering one means changing each
// reference to it.
PdfBuilder colourDocument() {
  // Several entries are wrong on purpose. /IdxLoop names itself as its base, and /ICCLoop goes
  // through object 16 back to stream 15. /Idx300 claims 301 entries but has six bytes, enough for
  // two RGB ones. /IdxShort also has six bytes, which is one CMYK entry and half of the next.
  std::string spaces = std::string("<< /Gray /DeviceGray /Wrong /Foo /Num 5") +
                       " /CalG [/CalGray << /WhitePoint [0.9505 1 1.089] >>]"
                       " /CalR [/CalRGB << /WhitePoint [0.9505 1 1.089] >>]"
                       " /L [/Lab " + kLab + "]"
                       " /LabD50 [/Lab << /WhitePoint [0.9642 1 0.8249] >>] /LabNoWhite [/Lab << >>]"
                       " /IdxLabBlue [/Indexed [/Lab " + kLab + "] 0 <B4805A>]"
                       " /ICC3 [/ICCBased 10 0 R] /ICC4 [/ICCBased 11 0 R] /ICCLab [/ICCBased 12 0 R]"
                       " /ICCNoN [/ICCBased 13 0 R] /ICC40 [/ICCBased 14 0 R] /ICCLoop [/ICCBased 15 0 R]"
                       " /ICCNotStream [/ICCBased 5]"
                       " /Spot [/Separation /Spot /DeviceCMYK 20 0 R]"
                       " /SpotLab [/Separation /Gold [/Lab " + kLab + "] 21 0 R]"
                       " /All [/Separation /All /DeviceCMYK 20 0 R] /None [/Separation /None /DeviceGray 20 0 R]"
                       " /BadSep [/Separation 5 /DeviceGray 20 0 R] /SepBadTint [/Separation /X /DeviceGray 5]"
                       " /DN [/DeviceN [/A /B] /DeviceRGB 22 0 R] /DNSampled [/DeviceN [/A /B] /DeviceGray 23 0 R]"
                       " /DNStitch [/DeviceN [/A] /DeviceGray 24 0 R] /DNIdentity [/DeviceN [/A /B /C] /DeviceRGB /Identity]"
                       " /DN40 [/DeviceN " + manyNames(40) + " /DeviceGray 20 0 R]"
                       " /Idx [/Indexed /DeviceRGB 1 <FF000000FF00>] /Idx300 [/Indexed /DeviceRGB 300 <FF000000FF00>]"
                       " /IdxShort [/Indexed /DeviceCMYK 2 <00000000FF00>] /IdxStream [/Indexed /DeviceGray 3 25 0 R]"
                       " /IdxStreamShort [/Indexed /DeviceGray 3 26 0 R] /IdxSep [/Indexed /Spot 1 <00FF>]"
                       " /IdxLab [/Indexed [/Lab " + kLab + "] 0 <FF8080>] /IdxBadTable [/Indexed /DeviceGray 1 5]"
                       " /IdxHiNeg [/Indexed /DeviceGray -1 <00>] /IdxHiReal [/Indexed /DeviceGray 1.5 <00>]"
                       " /IdxHiHuge [/Indexed /DeviceGray 70000 <00>] /IdxLoop [/Indexed /IdxLoop 1 <00>]"
                       " /Pat [/Pattern /DeviceRGB] /Unknown [/Foo] /NoName [5] >>";
  // /NoType leads to a dictionary without /PatternType and /Bad is a plain number, so each fails
  // at a different check when scn looks the pattern up.
  std::string patterns = "<< /P1 30 0 R /P2 31 0 R /PS 32 0 R /NoType 33 0 R /Bad 5 >>";
  PdfBuilder builder = contentPageBuilder("<< /ColorSpace " + spaces + " /Pattern " + patterns + " >>");
  // Streams 10 and 11 have no /Alternate, so their base has to come from /N: 3 gives DeviceRGB, 4
  // gives DeviceCMYK. Stream 13 is the reverse, with an /Alternate but no /N, and is still
  // refused.
  builder.stream(10, "<< /N 3 >>", "profile")
      .stream(11, "<< /N 4 >>", "profile")
      .stream(12, std::string("<< /N 3 /Alternate [/Lab ") + kLab + "] >>", "profile")
      .stream(13, "<< /Alternate /DeviceRGB >>", "profile")
      .stream(14, "<< /N 40 >>", "profile")
      .stream(15, "<< /N 1 /Alternate 16 0 R >>", "profile")
      .object(16, "[/ICCBased 15 0 R]")
      .object(20, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0.2 0.4 0.6 0.8] /N 1 >>")
      .object(21, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [50 20 -30] /N 1 >>")
      .stream(22, "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] >>", "{ 2 copy mul }")
      .stream(23, "<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8 "
                  "/Filter /ASCIIHexDecode >>",
              "004080FF>")
      .object(24, "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions ["
                  "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> "
                  "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>] >>")
      .stream(25, "<< /Filter /ASCIIHexDecode >>", "004080FF>")
      .stream(26, "<< /Filter /ASCIIHexDecode >>", "0040>")
      .stream(30, "<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 >>",
              "0 0 5 5 re f")
      .stream(31, "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 >>",
              "0 0 5 5 re f")
      .object(32, "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] "
                  "/Function 20 0 R >> >>")
      .object(33, "<< /Foo 1 >>");
  return builder;
}

class ColourSpaceTest : public ContentTest {
 protected:
  // The converters go first because they outlive a single test; left in place, they would change
  // the Lab results that these tests compare with the plain formula.
  void SetUp() override {
    freeColourConverters();
    ContentTest::SetUp();
    load(colourDocument());
  }

  // Both accessors return references into the live graphics state, so a reference kept across
  // another run() shows the new colour, not the old one.
  FPColour& fill() { return page->gstate.fill; }
  FPColour& stroke() { return page->gstate.stroke; }

  // The fill reduced to a device colour.
  FPColour device() {
    // Zeroed because fpColourToDevice succeeds without writing anything when the source colour is
    // unset; the caller then gets an empty colour instead of stray memory.
    FPColour out = {};
    EXPECT_EQ(fpColourToDevice(page, &out, &fill()), 0) << trvGetErrorMsg();
    return out;
  }

  // Copies just the first count components. For a pattern colour that is one value, even when the
  // underlying colour stored three.
  static std::vector<float> comps(const FPColour& colour) {
    return std::vector<float>(colour.comps, colour.comps + colour.count);
  }
};

// The expected list is variadic because the preprocessor splits a braced list at its commas. The
// size check comes first so that the loop can't index past the shorter vector; being an ASSERT, it
// returns from the caller, which must therefore be a void function. The tolerance of 0.005 is a
// little over one byte step, 1/255 or about 0.0039.
#define EXPECT_COMPS_NEAR(colour, ...)                                            \
  do {                                                                            \
    std::vector<float> expected_ = __VA_ARGS__;                                   \
    std::vector<float> actual_ = comps(colour);                                   \
    ASSERT_EQ(actual_.size(), expected_.size());                                  \
    for (size_t i_ = 0; i_ < expected_.size(); ++i_)                              \
      EXPECT_NEAR(actual_[i_], expected_[i_], 0.005) << "component " << i_;       \
  } while (0)

TEST_F(ColourSpaceTest, DeviceOperatorsSetTheirSpaceAndComponents) {
  struct Row {
    const char* content;
    bool isStroke;
    int kind;
    std::vector<float> values;
  } rows[] = {
      {"0.5 g", false, kSpaceDeviceGray, {0.5f}},
      {"0.25 G", true, kSpaceDeviceGray, {0.25f}},
      {"1 0.5 0 rg", false, kSpaceDeviceRGB, {1, 0.5f, 0}},
      {"0 1 0 RG", true, kSpaceDeviceRGB, {0, 1, 0}},
      {"0.1 0.2 0.3 0.4 k", false, kSpaceDeviceCMYK, {0.1f, 0.2f, 0.3f, 0.4f}},
      {"0 0 0 1 K", true, kSpaceDeviceCMYK, {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    // Fill and stroke both start as a named pattern over RGB, so the device operator has to
    // replace the space and the count and also drop the pattern name. Starting from a fresh state
    // would not show a leftover name.
    ASSERT_EQ(run(std::string("/Pat cs 0 0 0 /P1 scn /Pat CS 0 0 0 /P1 SCN ") + row.content), 0);
    const FPColour& colour = row.isStroke ? stroke() : fill();
    EXPECT_EQ(colour.space, row.kind);
    EXPECT_EQ(comps(colour), row.values);
    EXPECT_EQ(fpColourInfo(colour).patternName, nullptr);
  }
}

// The rg succeeds before g fails, so an unset space afterwards shows that the failing operator
// cleared the old colour and did not keep it. The lone k covers an empty operand stack, which
// reports a missing object and not a wrong type.
TEST_F(ColourSpaceTest, FailedDeviceOperatorLeavesTheColourCleared) {
  EXPECT_EQ(run("1 0 0 rg (x) g"), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot convert to real");
  EXPECT_EQ(fill().space, kSpaceUnset);
  EXPECT_EQ(run("k"), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad real object");
  EXPECT_EQ(fill().space, kSpaceUnset);
}

TEST_F(ColourSpaceTest, ColourSpaceOperatorsReadEveryKind) {
  struct Row {
    const char* name;
    int kind, count, baseKind;
  } rows[] = {
      {"DeviceGray", kSpaceDeviceGray, 1, -1}, {"G", kSpaceDeviceGray, 1, -1},
      {"RGB", kSpaceDeviceRGB, 3, -1},         {"CMYK", kSpaceDeviceCMYK, 4, -1},
      {"Gray", kSpaceDeviceGray, 1, -1},       {"CalG", kSpaceCalGray, 1, -1},
      {"CalR", kSpaceCalRGB, 3, -1},           {"L", kSpaceLab, 3, -1},
      {"ICC3", kSpaceICCBased, 3, kSpaceDeviceRGB}, {"ICC4", kSpaceICCBased, 4, kSpaceDeviceCMYK},
      {"ICCLab", kSpaceICCBased, 3, kSpaceLab},  {"Spot", kSpaceSeparation, 1, kSpaceDeviceCMYK},
      {"All", kSpaceSeparation, 1, kSpaceDeviceRGB}, {"DN", kSpaceDeviceN, 2, kSpaceDeviceRGB},
      {"Idx", kSpaceIndexed, 1, kSpaceDeviceRGB}, {"IdxSep", kSpaceIndexed, 1, kSpaceSeparation},
      {"Pat", kSpacePattern, 1, kSpaceDeviceRGB}, {"Pattern", kSpacePattern, 1, -1},
      {"I", kSpaceIndexed, 1, -1},
  };
  for (const Row& row : rows) {
    for (const char* op : {"cs", "CS"}) {
      SCOPED_TRACE(std::string(row.name) + " " + op);
      // Non-zero RGB components are set first; without them, the check that cs resets the
      // components to zero could pass on a colour nobody had touched.
      ASSERT_EQ(run(std::string("0.3 0.6 0.9 rg 0.3 0.6 0.9 RG /") + row.name + " " + op), 0) << trvGetErrorMsg();
      const FPColour& colour = op[0] == 'c' ? fill() : stroke();
      EXPECT_EQ(colour.space, row.kind);
      EXPECT_EQ(colour.count, row.count);
      EXPECT_STREQ(fpColourInfo(colour).spaceName->text, row.name);
      // Walks the whole array and not just count values, so a green or blue left behind by the RGB
      // colour is caught even in a one-component space.
      for (float c : colour.comps) EXPECT_EQ(c, 0);
      if (row.baseKind < 0) {
        EXPECT_EQ(fpColourInfo(colour).base, nullptr);
      } else {
        ASSERT_NE(fpColourInfo(colour).base, nullptr);
        EXPECT_EQ(fpColourInfo(colour).base->space, row.baseKind);
      }
    }
  }
  ASSERT_EQ(run("/Idx cs"), 0);
  // A hival of 1 is the highest index, so the table has two entries, 0 and 1. The base record
  // carries the same number.
  EXPECT_EQ(fill().entries, 2);
  EXPECT_EQ(fpColourInfo(fill()).base->entries, 2);
  EXPECT_NE(fpColourInfo(fill()).resDict, nullptr);
  ASSERT_EQ(run("/Spot cs"), 0);
  EXPECT_STREQ(fpColourInfo(fill()).colorant, "Spot");
  ASSERT_NE(fpColourInfo(fill()).tint, nullptr);
  EXPECT_EQ(fpColourInfo(fill()).tint->functionType, 2);
  ASSERT_EQ(run("/DNIdentity cs"), 0);
  EXPECT_EQ(fpColourInfo(fill()).tint->functionType, kMathFuncIdentity);
}

// Each row pins both the code and the message, since many share a code and differ only in the
// text. A hival of 1.5 is a type error here, whereas a fractional index given to sc is truncated.
TEST_F(ColourSpaceTest, BadColourSpacesFailCleanly) {
  struct Row {
    const char* content;
    int code;
    const char* message;
  } rows[] = {
      {"/Wrong cs", kErrSyntax, "Invalid CS name 'Foo'"},
      {"/Num cs", kErrSyntax, "Array required for colorspace 'Num'"},
      {"/Missing cs", kErrDoesNotExist, "No such ColorSpace 'Missing' in resource"},
      {"5 cs", kErrTypeCheck, "Name required for 'cs'"},
      {"[/DeviceRGB] CS", kErrTypeCheck, "Name required for 'CS'"},
      {"/ICCNoN cs", kErrMissingKey, "/N Missing from dictionary"},
      {"/ICC40 cs", kErrLimitCheck, "Too many colour components (40)"},
      {"/ICCLoop cs", kErrLimitCheck, "Colour space nested too deeply"},
      {"/IdxLoop cs", kErrLimitCheck, "Colour space nested too deeply"},
      {"/ICCNotStream cs", kErrSyntax, "Stream required for ICCBased colourspace"},
      {"/DN40 cs", kErrLimitCheck, "Too many colour components (40)"},
      {"/BadSep cs", kErrTypeCheck, "Bad entry in Sep/DevN colourspace"},
      {"/SepBadTint cs", kErrSyntax, "separation colour's array is invalid"},
      {"/IdxHiNeg cs", kErrOutOfRange, "Indexed hival -1 out of range"},
      {"/IdxHiHuge cs", kErrOutOfRange, "Indexed hival 70000 out of range"},
      {"/IdxHiReal cs", kErrTypeCheck, "Integer required for /Indexed hival"},
      {"/Unknown cs", kErrSyntax, "Bad colorspace name"},
      {"/NoName cs", kErrSyntax, "Name required for colorspace array"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    EXPECT_EQ(run(row.content), row.code);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
    // The count must stay within the limit even after a failure, because readers such as comps()
    // walk the component array by count. A stored 40 from /ICC40 or /DN40 would take them past its
    // end.
    EXPECT_LE(fill().count, kColourMaxComponents);
    EXPECT_LE(stroke().count, kColourMaxComponents);
  }
}

// Lab operands are scaled to 0..1 when stored: L* is divided by 100, and a* and b* are shifted by
// 128 and divided by 255. So 50 10 -20 becomes 0.5, 138/255 and 108/255. An Indexed operand is
// kept as the plain index.
TEST_F(ColourSpaceTest, ComponentOperatorsFillEveryKind) {
  struct Row {
    const char* space;
    const char* values;
    std::vector<float> stored;
  } rows[] = {
      {"DeviceGray", "0.5", {0.5f}},
      {"DeviceRGB", "0.1 0.2 0.3", {0.1f, 0.2f, 0.3f}},
      {"DeviceCMYK", "0.1 0.2 0.3 0.4", {0.1f, 0.2f, 0.3f, 0.4f}},
      {"CalG", "0.7", {0.7f}},
      {"CalR", "0.1 0.2 0.3", {0.1f, 0.2f, 0.3f}},
      {"L", "50 10 -20", {0.5f, 138 / 255.0f, 108 / 255.0f}},
      {"ICC3", "0.1 0.2 0.3", {0.1f, 0.2f, 0.3f}},
      {"Spot", "0.6", {0.6f}},
      {"DN", "0.2 0.7", {0.2f, 0.7f}},
      {"Idx", "1", {1}},
  };
  for (const Row& row : rows) {
    for (const char* ops : {"cs sc", "CS SC", "cs scn", "CS SCN"}) {
      SCOPED_TRACE(std::string(row.space) + " " + ops);
      // Splits the pair at its fixed layout: the first two characters are the space operator, and
      // the rest after the blank is sc or scn in either case.
      std::string setSpace(ops, 2), setValues(ops + 3);
      ASSERT_EQ(run("/" + std::string(row.space) + " " + setSpace + " " + row.values + " " + setValues), 0)
          << trvGetErrorMsg();
      const FPColour& colour = ops[0] == 'c' ? fill() : stroke();
      EXPECT_COMPS_NEAR(colour, row.stored);
      EXPECT_EQ(fpOpStackCount(doc), 0);
    }
  }
}

// Unlike the device operators, sc and scn leave the chosen space in place when an operand is
// missing or of the wrong type.
TEST_F(ColourSpaceTest, ComponentOperatorErrors) {
  EXPECT_EQ(run("/DeviceRGB cs 0.1 0.2 sc"), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad real object");
  EXPECT_EQ(run("/DeviceRGB cs 0.1 0.2 (x) scn"), kErrTypeCheck);
  EXPECT_EQ(fill().space, kSpaceDeviceRGB);
}

// Outside a Pattern space a trailing name has no meaning. It must still be popped, or it would
// block the numbers beneath it and stay on the operand stack.
TEST_F(ColourSpaceTest, StrayNameOnTopOfComponentsIsDropped) {
  ASSERT_EQ(run("/DeviceRGB cs 0.1 0.2 0.3 /Extra scn"), 0);
  EXPECT_COMPS_NEAR(fill(), {0.1f, 0.2f, 0.3f});
  EXPECT_EQ(fpOpStackCount(doc), 0);
}

// The cm before scn matters: the pattern records the matrix in force when it is set, hence the 2
// in patternMatrix.a. An uncoloured pattern also stores its underlying colour in comps while count
// stays 1, so the third component is read directly.
TEST_F(ColourSpaceTest, PatternColours) {
  ASSERT_EQ(run("2 0 0 2 0 0 cm /Pat cs 0.1 0.2 0.3 /P1 scn"), 0);
  EXPECT_STREQ(fpColourInfo(fill()).patternName->text, "P1");
  EXPECT_EQ(fpColourInfo(fill()).resKind, kSpacePattern);
  EXPECT_NE(fpColourInfo(fill()).patternStream, nullptr);
  EXPECT_EQ(fpColourInfo(fill()).patternDict, fpColourInfo(fill()).patternStream->dict);
  EXPECT_NE(fpColourInfo(fill()).resDict, nullptr);
  EXPECT_EQ(fpColourInfo(fill()).patternMatrix.a, 2);
  EXPECT_EQ(fill().count, 1);
  EXPECT_FLOAT_EQ(fill().comps[2], 0.3f);

  ASSERT_EQ(run("/Pattern CS /P2 SCN"), 0);
  EXPECT_STREQ(fpColourInfo(stroke()).patternName->text, "P2");
  // /PS is a shading pattern held in a plain dictionary, so it has a patternDict but no stream.
  ASSERT_EQ(run("/Pattern cs /PS scn"), 0);
  EXPECT_EQ(fpColourInfo(fill()).patternStream, nullptr);
  EXPECT_NE(fpColourInfo(fill()).patternDict, nullptr);
  EXPECT_EQ(fpOpStackCount(doc), 0);

  struct Row {
    const char* content;
    int code;
    const char* message;
  } rows[] = {
      {"/Pattern cs /NoType scn", kErrMissingKey, "/PatternType Missing from dictionary"},
      {"/Pattern cs /Bad scn", kErrTypeCheck, "Pattern is not a dictionary or stream"},
      {"/Pattern cs 5 scn", kErrSyntax, "Name required for 'scn' pattern"},
      {"/Pattern CS 5 SCN", kErrSyntax, "Name required for 'SCN' pattern"},
      {"/Pattern cs /Nope scn", kErrDoesNotExist, "No such Pattern 'Nope' in resource"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    EXPECT_EQ(run(row.content), row.code);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}

// The index is truncated, then clamped to 0..hival, and an entry the table does not fully hold
// becomes black in the base space. In /IdxShort, entry 1 would need bytes 4 to 7 but only 4 and 5
// exist, giving 0 0 0 1. /IdxSep goes one step further: byte FF is tint 1, which the function
// turns into 0.2 0.4 0.6 0.8.
TEST_F(ColourSpaceTest, IndexedColoursReduceThroughTheirTable) {
  struct Row {
    const char* content;
    int kind;
    std::vector<float> expected;
  } rows[] = {
      {"/Idx cs 1 sc", kSpaceDeviceRGB, {0, 1, 0}},
      {"/Idx cs 0 sc", kSpaceDeviceRGB, {1, 0, 0}},
      {"/Idx cs 5 sc", kSpaceDeviceRGB, {0, 1, 0}},    // clamped to hival
      {"/Idx cs -3 sc", kSpaceDeviceRGB, {1, 0, 0}},   // clamped to 0
      {"/Idx cs 0.9 sc", kSpaceDeviceRGB, {1, 0, 0}},  // truncated
      {"/Idx300 cs 1 sc", kSpaceDeviceRGB, {0, 1, 0}},
      {"/Idx300 cs 300 sc", kSpaceDeviceRGB, {0, 0, 0}},  // past the table: black
      {"/Idx300 cs 2 sc", kSpaceDeviceRGB, {0, 0, 0}},
      {"/IdxShort cs 0 sc", kSpaceDeviceCMYK, {0, 0, 0, 0}},
      {"/IdxShort cs 1 sc", kSpaceDeviceCMYK, {0, 0, 0, 1}},  // a partial entry is missing
      {"/IdxShort cs 2 sc", kSpaceDeviceCMYK, {0, 0, 0, 1}},
      {"/IdxStream cs 2 sc", kSpaceDeviceGray, {128 / 255.0f}},
      {"/IdxStreamShort cs 1 sc", kSpaceDeviceGray, {64 / 255.0f}},
      {"/IdxStreamShort cs 3 sc", kSpaceDeviceGray, {0}},
      {"/IdxSep cs 1 sc", kSpaceDeviceCMYK, {0.2f, 0.4f, 0.6f, 0.8f}},
      {"/IdxSep cs 0 sc", kSpaceDeviceCMYK, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    ASSERT_EQ(run(row.content), 0);
    FPColour out = device();
    EXPECT_EQ(out.space, row.kind);
    EXPECT_COMPS_NEAR(out, row.expected);
  }
}

TEST_F(ColourSpaceTest, IndexedOverLabBecomesRGB) {
  ASSERT_EQ(run("/IdxLab cs 0 sc"), 0);
  FPColour out = device();
  EXPECT_EQ(out.space, kSpaceDeviceRGB);
  ASSERT_EQ(out.count, 3);
  uint8_t lab[3] = {255, 128, 128}, rgb[3];
  convertLabtoRGB(rgb, lab, 3, kLabWhite);
  EXPECT_COMPS_NEAR(out, {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f});
  // The expected bytes come from the library's own Lab conversion, so this absolute bound is what
  // shows that the entry is really near white.
  EXPECT_GT(out.comps[1], 0.9f);
}

// A bad table does not stop cs or sc; the error appears only when the colour is reduced. The bare
// /I has no table at all and gives a different code.
TEST_F(ColourSpaceTest, IndexedWithoutATableFails) {
  ASSERT_EQ(run("/IdxBadTable cs 0 sc"), 0);
  FPColour out = {};
  EXPECT_EQ(fpColourToDevice(page, &out, &fill()), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad colour lookup table");
  ASSERT_EQ(run("/I cs 0 sc"), 0);
  EXPECT_EQ(fpColourToDevice(page, &out, &fill()), kErrNoSuchObject);
  EXPECT_EQ(fpColourIndexedDevice(page, &fill()), nullptr);
}

TEST_F(ColourSpaceTest, TintTransformsGetEveryComponentInOrder) {
  // At tint 1 the function behind /SpotLab yields Lab 50 20 -30, which scales to 0.5, 148/255 and
  // 98/255.
  float gold[3];
  fpColourLabToRGB(&gold[0], &gold[1], &gold[2], 0.5f, 148 / 255.0f, 98 / 255.0f, kLabWhite);
  // Unequal inputs expose swapped components: /DN turns 0.5 0.4 into 0.5, 0.4 and their product
  // 0.2, and /DNSampled reads sample 40 for 1 0 but sample 80 for 0 1. In /DNStitch, 0.6 lies a
  // fifth of the way into the second half, which falls from 1 to 0, giving 0.8. /All inverts the
  // tint, and /None gives white.
  struct Row {
    const char* content;
    int kind;
    std::vector<float> expected;
  } rows[] = {
      {"/Spot cs 0.5 sc", kSpaceDeviceCMYK, {0.1f, 0.2f, 0.3f, 0.4f}},
      {"/Spot cs 0 sc", kSpaceDeviceCMYK, {0, 0, 0, 0}},
      {"/SpotLab cs 1 sc", kSpaceDeviceRGB, {gold[0], gold[1], gold[2]}},
      {"/All cs 0.25 sc", kSpaceDeviceRGB, {0.75f, 0.75f, 0.75f}},
      {"/None cs 0.25 sc", kSpaceDeviceRGB, {1, 1, 1}},
      {"/DN cs 0.5 0.4 sc", kSpaceDeviceRGB, {0.5f, 0.4f, 0.2f}},
      {"/DNSampled cs 1 0 sc", kSpaceDeviceGray, {64 / 255.0f}},
      {"/DNSampled cs 0 1 sc", kSpaceDeviceGray, {128 / 255.0f}},
      {"/DNStitch cs 0.25 sc", kSpaceDeviceGray, {0.5f}},
      {"/DNStitch cs 0.6 sc", kSpaceDeviceGray, {0.8f}},
      {"/DNIdentity cs 0.1 0.2 0.3 sc", kSpaceDeviceRGB, {0.1f, 0.2f, 0.3f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    ASSERT_EQ(run(row.content), 0);
    FPColour out = device();
    EXPECT_EQ(out.space, row.kind);
    EXPECT_COMPS_NEAR(out, row.expected);
  }
}

// /ICCLab takes components already in 0..1, so 0.580392 is 148/255, while /L takes L* up to 100
// and scales it. CalRGB is left as its own kind, and a pattern reduces to black gray.
TEST_F(ColourSpaceTest, OtherKindsReduce) {
  float white[3];
  fpColourLabToRGB(&white[0], &white[1], &white[2], 1, 128 / 255.0f, 128 / 255.0f, kLabWhite);
  float lab[3];
  fpColourLabToRGB(&lab[0], &lab[1], &lab[2], 0.5f, 148 / 255.0f, 98 / 255.0f, kLabWhite);
  struct Row {
    const char* content;
    int kind;
    std::vector<float> expected;
  } rows[] = {
      {"/ICC4 cs 0.1 0.2 0.3 0.4 sc", kSpaceDeviceCMYK, {0.1f, 0.2f, 0.3f, 0.4f}},
      {"/ICC3 cs 0.1 0.2 0.3 sc", kSpaceDeviceRGB, {0.1f, 0.2f, 0.3f}},
      {"/ICCLab cs 0.5 0.580392 0.384314 sc", kSpaceDeviceRGB, {lab[0], lab[1], lab[2]}},
      {"/L cs 100 0 0 sc", kSpaceDeviceRGB, {white[0], white[1], white[2]}},
      {"/CalR cs 0.1 0.2 0.3 sc", kSpaceCalRGB, {0.1f, 0.2f, 0.3f}},
      {"0.4 g", kSpaceDeviceGray, {0.4f}},
      {"/Pat cs /P2 scn", kSpaceDeviceGray, {0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    ASSERT_EQ(run(row.content), 0);
    FPColour out = device();
    EXPECT_EQ(out.space, row.kind);
    EXPECT_COMPS_NEAR(out, row.expected);
  }
  // The output space is set beforehand so that a write would show: reducing an unset colour
  // reports success and leaves the output alone.
  FPColour unset = {}, out = {};
  out.space = kSpaceDeviceRGB;
  EXPECT_EQ(fpColourToDevice(page, &out, &unset), 0);
  EXPECT_EQ(out.space, kSpaceDeviceRGB);
}

// With the converters, Lab is read relative to its space's white point
// (none given: D50). L* 70.6 a* 0 b* -38 under D65 is poppler's (122, 176,
// 241); under D50, Little CMS's (137, 175, 242).
TEST_F(ColourSpaceTest, LabTakesItsSpacesWhitePoint) {
  // A destructor does the freeing because a failed ASSERT returns early, and the converters would
  // then leak into later tests.
  struct ConvertersFreed {
    ~ConvertersFreed() { freeColourConverters(); }
  } freed;
  ASSERT_EQ(fpColourSetUp(nullptr, nullptr), 0);
  // /IdxLabBlue reaches the same colour through a table: bytes B4 80 5A are 180, 128 and 90, so L*
  // is 180/255 of 100, about 70.6, a* is 0 and b* is -38.
  const struct {
    const char* content;
    int rgb[3];
  } rows[] = {
      {"/L cs 70.6 0 -38 sc", {122, 176, 241}},          {"/LabD50 cs 70.6 0 -38 sc", {137, 175, 242}},
      {"/LabNoWhite cs 70.6 0 -38 sc", {137, 175, 242}}, {"/IdxLabBlue cs 0 sc", {122, 176, 241}},
      {"/L cs 100 0 0 sc", {255, 255, 255}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.content);
    ASSERT_EQ(run(row.content), 0);
    FPColour out = device();
    EXPECT_EQ(out.space, kSpaceDeviceRGB);
    // The margin of 2.5 byte steps allows for rounding but still tells the white points apart, as
    // red differs by 15 between them.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.comps[c] * 255, row.rgb[c], 2.5f) << c;
  }
}

// The kinds are written as numbers, so reordering the enumeration fails here. ICCBased and DeviceN
// report a count of 0 because theirs depends on the individual space. Shade has a text for kind
// 13, but its name does not map back to it.
TEST(ColourSpaceNames, KindsByNameAndText) {
  struct Row {
    const char* name;
    int kind, count;
  } rows[] = {
      {"DeviceGray", 1, 1}, {"G", 1, 1},    {"CalGray", 4, 1},    {"CalRGB", 5, 3},     {"DeviceRGB", 2, 3},
      {"RGB", 2, 3},        {"CMYK", 3, 4}, {"DeviceCMYK", 3, 4}, {"Pattern", 12, 1},   {"ICCBased", 8, 0},
      {"Lab", 7, 3},        {"I", 11, 1},   {"Indexed", 11, 1},   {"Separation", 9, 1}, {"DeviceN", 10, 0},
      {"CalCMYK", 0, 0},    {"Shade", 0, 0}, {"", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts at -1 so that a count of 0 has to be written by the call, even for an unknown name.
    int count = -1;
    EXPECT_EQ(fpColourSpaceKindByName(row.name, &count), row.kind);
    EXPECT_EQ(count, row.count);
  }
  EXPECT_STREQ(fpColourSpaceKindText(0), "Bad Space");
  EXPECT_STREQ(fpColourSpaceKindText(13), "Shade");
  EXPECT_STREQ(fpColourSpaceKindText(14), "UNKNOWN");
  EXPECT_STREQ(fpColourSpaceKindText(-1), "UNKNOWN");
  EXPECT_EQ(fpColourGetBlack()->space, kSpaceDeviceGray);
  EXPECT_EQ(fpColourGetBlack()->comps[0], 0);
}

TEST(ColourSpaceNames, NameObjectsNeedTheEngine) {
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  FPObj* name = fpColourSpaceGetName(kSpaceSeparation);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->v.name->text, "Separation");
}

// fpColourTint changes its argument: an ICC colour with no base and four components is turned into
// DeviceCMYK in place, and the returned pointer gives its components.
TEST(ColourTint, IccWithoutBaseIsMarkedByItsCount) {
  FPColour colour = {};
  colour.space = kSpaceICCBased;
  colour.count = 4;
  colour.comps[3] = 0.5f;
  const float* tint = fpColourTint(&colour);
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint[3], 0.5f);
  EXPECT_EQ(colour.space, kSpaceDeviceCMYK);
  // Works on a copy because fpColourTint takes a colour it may modify, and the black one is not
  // this test's own.
  FPColour gray = *fpColourGetBlack();
  EXPECT_EQ(fpColourTint(&gray), nullptr);
  FPColour separation = {};
  separation.space = kSpaceSeparation;
  separation.count = 1;
  EXPECT_EQ(fpColourTint(&separation), nullptr);  // no base
}


// A page whose content names the same Separation space `uses` times, its
// tint a sampled function of 65,536 samples, or a calculator function.
class ColourReadOnceTest : public PageParseTest {
 protected:
  // Returns the heap bytes requested while the page is parsed. Every use repeats the cs operator,
  // so a parser that read the space anew each time would show a cost growing with uses.
  unsigned long long parseBytes(const char* space, int uses) {
    std::string content;
    for (int i = 0; i < uses; ++i) content += std::string("/") + space + " cs 0.5 sc 0 0 1 1 re f\n";
    const std::string resources =
        "<< /ColorSpace << /S [/Separation /Spot /DeviceGray 11 0 R] /T [/Separation /T /DeviceGray 12 0 R] >> >>";
    load(parsePageBuilder("10 0 R", resources)
             .stream(10, "<< >>", content)
             .stream(11, "<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [65536] /BitsPerSample 8 >>",
                     std::string(65536, '\x80'))
             .stream(12, "<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>", "{ 1 exch sub }"));
    // Read after load(), so that building and opening the document, whose size also grows with
    // uses, stays out of the figure.
    const std::size_t before = trvHeapBytesRequested();
    EXPECT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
    // Shows that the parse really produced a path in the Separation space; a page that was skipped
    // would look cheap too.
    EXPECT_EQ(page->listHead.next->kind, kVisPath);
    EXPECT_EQ(fpVisPath(page->listHead.next)->fill.space, kSpaceSeparation);
    return trvHeapBytesRequested() - before;
  }
};

TEST_F(ColourReadOnceTest, ASpaceAndItsFunctionAreReadOncePerPage) {
  for (const char* space : {"S", "T"}) {
    SCOPED_TRACE(space);
    const unsigned long long once = parseBytes(space, 1);
    const unsigned long long often = parseBytes(space, 201);
    // The 200 extra uses may cost under 2048 bytes each, 409,600 in all. Copying the 65,536
    // one-byte samples again for each would take over 13 million.
    EXPECT_LT(often - once, 200u * 2048);
  }
}

// The paths painted in one space hold one space record between them, each
// with its own components: the records are what let a page of a million
// paths fit its budget.
TEST_F(ColourReadOnceTest, ColoursSetInOneSpaceShareItsRecord) {
  // The second path names the space again, the third changes only the component, and the fourth
  // moves to DeviceGray, so both ways of staying in a space are covered.
  load(parsePageBuilder("10 0 R", "<< /ColorSpace << /S [/Separation /Spot /DeviceGray 11 0 R] >> >>")
           .stream(10, "<< >>", "/S cs 0.25 sc 0 0 1 1 re f /S cs 0.5 sc 0 0 1 1 re f 0.75 sc 0 0 1 1 re f 1 g 0 0 1 1 re f")
           .stream(11, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>", ""));
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  std::vector<const FPColour*> fills;
  for (VisObj* node = page->listHead.next; node; node = node->next) fills.push_back(&fpVisPath(node)->fill);
  ASSERT_EQ(fills.size(), 4u);
  ASSERT_NE(fills[0]->spaceInfo, nullptr);
  EXPECT_STREQ(fpColourInfo(*fills[0]).colorant, "Spot");
  // Compares addresses, not contents: two equal but separate records would fail.
  EXPECT_EQ(fills[1]->spaceInfo, fills[0]->spaceInfo);
  EXPECT_EQ(fills[2]->spaceInfo, fills[0]->spaceInfo);
  EXPECT_FLOAT_EQ(fills[0]->comps[0], 0.25f);
  EXPECT_FLOAT_EQ(fills[2]->comps[0], 0.75f);
  EXPECT_EQ(fills[3]->space, kSpaceDeviceGray);
  // A device space is fully described by its kind and components, so it carries no record.
  EXPECT_EQ(fills[3]->spaceInfo, nullptr);
}

}  // namespace
}  // namespace folvo::test
