/*
 * Checks how the colours and paint settings of nodes are changed and read, and how line settings
 * are written as PostScript. Setting or removing a fill or stroke can touch two things that must
 * agree: the stored colour, and the code that says what is painted, which is a paint code on paths
 * and a render mode on text. Many cases are tables that run through starting codes with new nodes
 * for each row. The last group writes line state to a scratch file and compares the text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "colour_test_support.h"
#include "doc/content/gstate.h"
#include "doc/content/vis_paint.h"
#include "doc/content/vis_ps_line.h"
#include "node_builder.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// The component count comes from the list, which must be no longer than comps. Components that are
// not given stay zero.
FPColour makeColour(int space, std::initializer_list<float> comps) {
  FPColour c{};
  c.space = static_cast<uint8_t>(space);
  c.count = static_cast<uint8_t>(comps.size());
  int i = 0;
  for (float v : comps) c.comps[i++] = v;
  return c;
}

// A failed ASSERT_EQ leaves this helper but not the calling test: the component checks are skipped
// and the caller goes on. The message uses i - 1 because i has already moved on when it is built.
void expectComponents(const FPColour& c, int space, std::initializer_list<float> comps) {
  EXPECT_EQ(c.space, space);
  ASSERT_EQ(c.count, comps.size());
  int i = 0;
  for (float v : comps) EXPECT_NEAR(c.comps[i++], v, 1e-4f) << "component " << i - 1;
}

const FPColour kRed = makeColour(kSpaceDeviceRGB, {1, 0, 0});

// GoogleTest creates a new fixture object for each test, so nodes and the modified count do not
// carry over between tests.
class VisPaintTest : public ColourTest {
 protected:
  NodePage page;
};

// With add at 0 a stroked path still gains a fill, while an unpainted one stays unpainted. Where
// no fill rule exists yet, the even-odd one is used. A gradient fill turns into the plain fill of
// the same rule, and a clip path becomes a filled one when add is set.
TEST_F(VisPaintTest, SettingAFillSwitchesThePaintCode) {
  struct Row {
    int code;
    int add;
    int expected;
  } rows[] = {
      {kPaintStroke, 0, kPaintEOFillStroke},
      {kPaintStroke, 1, kPaintEOFillStroke},
      {kPaintNone, 1, kPaintEOFill},
      {kPaintNone, 0, kPaintNone},
      {kPaintFill, 0, kPaintFill},
      // A path keeps its fill rule when it is made to fill.
      {kPaintFill, 1, kPaintFill},
      {kPaintFillStroke, 1, kPaintFillStroke},
      {kPaintEOFillStroke, 1, kPaintEOFillStroke},
      {kPaintEOFill, 1, kPaintEOFill},
      {kPaintGradientFillStroke, 1, kPaintFillStroke},
      {kPaintGradientEOFillStroke, 1, kPaintEOFillStroke},
      {kPaintClip, 1, kPaintFill},
      {kPaintEOClip, 1, kPaintEOFill},
  };
  for (const Row& row : rows) {
    VisObj* path = page.path(square(0, 0, 10), row.code);
    fpVisSetFillColour(page.get(), path, &kRed, row.add);
    EXPECT_EQ(fpVisPath(path)->paintCode, row.expected) << "code " << row.code << " add " << row.add;
  }
}

// Adding a stroke leaves the kind of fill and its rule alone, so a gradient stays a gradient. A
// clip path keeps its code, yet the stroke colour is stored in it all the same, as the check in
// the loop expects for each row.
TEST_F(VisPaintTest, SettingAStrokeSwitchesThePaintCode) {
  struct Row {
    int code;
    int expected;
  } rows[] = {
      {kPaintEOFill, kPaintEOFillStroke}, {kPaintFill, kPaintFillStroke},
      {kPaintGradientEOFill, kPaintGradientEOFillStroke}, {kPaintGradientFill, kPaintGradientFillStroke},
      {kPaintNone, kPaintStroke}, {kPaintStroke, kPaintStroke},
      {kPaintClip, kPaintClip}, {kPaintFillStroke, kPaintFillStroke},
  };
  for (const Row& row : rows) {
    VisObj* path = page.path(square(0, 0, 10), row.code);
    fpVisSetStrokeColour(page.get(), path, &kRed);
    EXPECT_EQ(fpVisPath(path)->paintCode, row.expected) << "code " << row.code;
    expectComponents(fpVisPath(path)->stroke, kSpaceDeviceRGB, {1, 0, 0});
  }
}

// The two removals are not symmetrical. A path with just a fill ends up unpainted without it, but
// a path with just a stroke turns into a filled one. A clip path loses its code when the fill is
// removed and keeps it when the stroke is.
TEST_F(VisPaintTest, RemovingFillAndStroke) {
  struct Row {
    int code;
    int withoutFill;
    int withoutStroke;
  } rows[] = {
      {kPaintFillStroke, kPaintStroke, kPaintFill},
      {kPaintEOFillStroke, kPaintStroke, kPaintEOFill},
      {kPaintStroke, kPaintStroke, kPaintFill},
      {kPaintFill, kPaintNone, kPaintFill},
      {kPaintGradientFillStroke, kPaintStroke, kPaintGradientFill},
      {kPaintGradientEOFillStroke, kPaintStroke, kPaintGradientEOFill},
      {kPaintNone, kPaintNone, kPaintNone},
      {kPaintClip, kPaintNone, kPaintClip},
  };
  for (const Row& row : rows) {
    VisObj* a = page.path(square(0, 0, 10), row.code);
    VisObj* b = page.path(square(0, 0, 10), row.code);
    fpVisRemoveFill(a);
    fpVisRemoveStroke(b);
    EXPECT_EQ(fpVisPath(a)->paintCode, row.withoutFill) << "code " << row.code;
    EXPECT_EQ(fpVisPath(b)->paintCode, row.withoutStroke) << "code " << row.code;
  }
}

// Modes 0 to 3 are fill, stroke, both and neither; 4 to 7 are the same with clipping added.
// Clipping can get lost: mode 5 without its stroke becomes 0, while mode 6 becomes 4 and still
// clips. In 0x11 the low bits hold mode 1, so a fill gives 0x12 and removing the stroke gives
// 0x10.
TEST_F(VisPaintTest, TextRenderModes) {
  struct Row {
    int mode;
    int fill;       // after a fill without add
    int fillAdded;  // after a fill with add
    int stroke;     // after a stroke
    int noFill;
    int noStroke;
  } rows[] = {
      {0, 0, 0, 2, 3, 0},
      {1, 2, 2, 1, 1, 0},
      {2, 2, 2, 2, 1, 0},
      {3, 3, 0, 1, 3, 3},
      {5, 5, 2, 1, 1, 0},
      {6, 6, 2, 2, 1, 4},
      // Bit 4 survives every change.
      {0x11, 0x12, 0x12, 0x11, 0x11, 0x10},
  };
  for (const Row& row : rows) {
    // Each call rewrites the mode, so the five operations need five separate nodes that start out
    // the same.
    auto make = [&] { return page.text({{0, 0, 1, 0}}, kIdentity, row.mode); };
    VisObj* a = make();
    VisObj* b = make();
    VisObj* c = make();
    VisObj* d = make();
    VisObj* e = make();
    fpVisSetFillColour(page.get(), a, &kRed, 0);
    fpVisSetFillColour(page.get(), b, &kRed, 1);
    fpVisSetStrokeColour(page.get(), c, &kRed);
    fpVisRemoveFill(d);
    fpVisRemoveStroke(e);
    SCOPED_TRACE(row.mode);
    EXPECT_EQ(fpVisText(a)->renderMode, row.fill);
    EXPECT_EQ(fpVisText(b)->renderMode, row.fillAdded);
    EXPECT_EQ(fpVisText(c)->renderMode, row.stroke);
    EXPECT_EQ(fpVisText(d)->renderMode, row.noFill);
    EXPECT_EQ(fpVisText(e)->renderMode, row.noStroke);
  }
}

// The mode goes from 1 to 2 and then to 0, and the red stored by the first step must outlast the
// second.
TEST_F(VisPaintTest, StrokedTextGetsAFillThenLosesItsStroke) {
  VisObj* text = page.text({{0, 0, 1, 0}}, kIdentity, 1);
  fpVisSetFillColour(page.get(), text, &kRed, 0);
  EXPECT_EQ(fpVisText(text)->renderMode, 2);
  fpVisRemoveStroke(text);
  EXPECT_EQ(fpVisText(text)->renderMode, 0);
  expectComponents(fpVisText(text)->fill, kSpaceDeviceRGB, {1, 0, 0});
}

// A fill of the colour's kind takes the colour; any other keeps its space
// and takes the colour converted into it.
TEST_F(VisPaintTest, RecolouringKeepsTheNodesColourSpace) {
  // Worked values: red (1, 0, 0) in CMYK is cyan 1 - 1 = 0, magenta and yellow 1 - 0 = 1, with no
  // black. Gray 0.25 in RGB repeats the value in all three components.
  struct Row {
    const char* name;
    FPColour fill;
    FPColour colour;
    int space;
    std::vector<float> expected;
  } rows[] = {
      {"rgb into cmyk", makeColour(kSpaceDeviceCMYK, {0, 0, 0, 1}), kRed, kSpaceDeviceCMYK, {0, 1, 1, 0}},
      {"gray into rgb", makeColour(kSpaceDeviceRGB, {0, 0, 0}), makeColour(kSpaceDeviceGray, {0.25f}),
       kSpaceDeviceRGB, {0.25f, 0.25f, 0.25f}},
      {"rgb into rgb", makeColour(kSpaceDeviceRGB, {0, 0, 1}), kRed, kSpaceDeviceRGB, {1, 0, 0}},
      {"gray into calrgb", makeColour(kSpaceCalRGB, {0, 0, 0}), makeColour(kSpaceDeviceGray, {0.5f}), kSpaceCalRGB,
       {0.5f, 0.5f, 0.5f}},
      // A gray fill takes the colour in the family of the stroke, here unset.
      {"cmyk into gray", makeColour(kSpaceDeviceGray, {0}), makeColour(kSpaceDeviceCMYK, {0, 0, 0, 0.75f}),
       kSpaceDeviceCMYK, {0, 0, 0, 0.75f}},
      {"cmyk into cmyk", makeColour(kSpaceDeviceCMYK, {1, 0, 0, 0}), makeColour(kSpaceDeviceCMYK, {0, 1, 0, 0}),
       kSpaceDeviceCMYK, {0, 1, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VisObj* path = page.path(square(0, 0, 10), kPaintFill);
    VisObj* text = page.text({{0, 0, 1, 0}});
    fpVisPath(path)->fill = row.fill;
    fpVisText(text)->fill = row.fill;
    fpVisSetFillColour(page.get(), path, &row.colour, 0);
    fpVisSetFillColour(page.get(), text, &row.colour, 0);
    // Path and text go through the same row because both must convert a colour in the same way.
    for (const FPColour* got : {&fpVisPath(path)->fill, &fpVisText(text)->fill}) {
      EXPECT_EQ(got->space, row.space);
      ASSERT_GE(got->count, 1);
      // The loop stops at the shorter of the two lists, so it does not read components that the
      // node's colour does not have.
      for (std::size_t i = 0; i < row.expected.size() && i < got->count; ++i) {
        EXPECT_NEAR(got->comps[i], row.expected[i], 1e-3f) << "component " << i;
      }
    }
  }
}

TEST_F(VisPaintTest, ImagesAndOtherKindsKeepTheirColours) {
  VisObj* image = page.image({10, 0, 0, 10, 0, 0});
  // A stencil colour is not a fill to these calls: neither setting nor putting a colour changes
  // it, and the page is not marked as modified.
  fpVisImage(image)->info.stencilColour = makeColour(kSpaceDeviceGray, {0});
  fpVisSetFillColour(page.get(), image, &kRed, 1);
  fpVisSetStrokeColour(page.get(), image, &kRed);
  fpVisPutFillColour(image, &kRed);
  EXPECT_EQ(fpVisImage(image)->info.stencilColour.space, kSpaceDeviceGray);
  EXPECT_EQ(page.get()->modified, 0);
  // A node without a fill yields a shared gray with no components, not null and not the stencil
  // colour, which has one. The record is reset on a later call, so a caller should copy what it
  // wants to keep.
  FPColour* gray = fpVisGetFillColour(image);
  EXPECT_EQ(gray->space, kSpaceDeviceGray);
  EXPECT_EQ(gray->count, 0);
  gray->space = kSpaceDeviceRGB;  // a caller spoiling the shared record does not last
  EXPECT_EQ(fpVisGetStrokeColour(nullptr)->space, kSpaceDeviceGray);
  EXPECT_EQ(fpVisHasFill(image), 0);
  EXPECT_EQ(fpVisHasStroke(image), 0);
}

// Putting a colour skips both steps that setting one performs: the CMYK fill becomes RGB instead
// of converting the red, and the paint code does not move, so the path stays unpainted.
TEST_F(VisPaintTest, PutCopiesTheColourUnchanged) {
  VisObj* path = page.path(square(0, 0, 10), kPaintNone);
  fpVisPath(path)->fill = makeColour(kSpaceDeviceCMYK, {0, 0, 0, 1});
  fpVisPutFillColour(path, &kRed);
  fpVisPutStrokeColour(path, &kRed);
  expectComponents(*fpVisGetFillColour(path), kSpaceDeviceRGB, {1, 0, 0});
  expectComponents(*fpVisGetStrokeColour(path), kSpaceDeviceRGB, {1, 0, 0});
  EXPECT_EQ(fpVisPath(path)->paintCode, kPaintNone);
}

TEST_F(VisPaintTest, ChangesMarkThePageAndForms) {
  VisObj* form = page.add(kVisFormStart);
  VisObj* path = page.path(square(0, 0, 10), kPaintFill);
  path->formParent = form;
  // Removing a fill takes no page argument, so it can mark the enclosing form but not the page.
  // The setter below is given the page and marks it.
  fpVisRemoveFill(path);
  EXPECT_EQ(fpVisForm(form)->modified, 1);
  EXPECT_EQ(page.get()->modified, 0);
  fpVisSetStrokeColour(page.get(), path, &kRed);
  EXPECT_EQ(page.get()->modified, 1);
}

// A painted fill is one with a plain colour: gradient codes count as filled but not as painted.
// Clip paths have neither fill nor stroke.
TEST_F(VisPaintTest, FillAndStrokeQuestions) {
  struct Row {
    int code;
    int fill, painted, stroke;
  } rows[] = {
      {kPaintFillStroke, 1, 1, 1}, {kPaintFill, 1, 1, 0}, {kPaintStroke, 0, 0, 1},
      {kPaintNone, 0, 0, 0}, {kPaintGradientFillStroke, 1, 0, 1}, {kPaintGradientFill, 1, 0, 0},
      {kPaintClip, 0, 0, 0},
  };
  for (const Row& row : rows) {
    VisObj* path = page.path(square(0, 0, 10), row.code);
    EXPECT_EQ(fpVisHasFill(path), row.fill) << row.code;
    EXPECT_EQ(fpVisHasPaintedFill(path), row.painted) << row.code;
    EXPECT_EQ(fpVisHasStroke(path), row.stroke) << row.code;
  }
  // A galley answers yes to both questions whatever it holds, here nothing. Text in mode 7 just
  // clips, so it answers no to both.
  VisObj* galley = page.add(kVisTextGalley);
  EXPECT_EQ(fpVisHasFill(galley), 1);
  EXPECT_EQ(fpVisHasStroke(galley), 1);
  VisObj* clipText = page.text({{0, 0, 1, 0}}, kIdentity, 7);
  EXPECT_EQ(fpVisHasFill(clipText), 0);
  EXPECT_EQ(fpVisHasStroke(clipText), 0);
}

class PSLineTest : public testing::Test {
 protected:
  // Returns what the writer put out for one node. The state is passed on by pointer and updated by
  // the writer, so calls that share a state build on each other.
  std::string write(GState* state, const VisObj* node) {
    std::filesystem::path path = scratchDir("PSLineTest") / "lines.ps";
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(fpVisWritePSLineState(file, state, node), 0);
    // The file has to be closed before it is read back, or buffered output could be missing from
    // the text.
    std::fclose(file);
    std::string text = readFile(path);
    std::filesystem::remove_all(path.parent_path());
    return text;
  }
};

TEST_F(PSLineTest, WritesOnlyWhatChanged) {
  NodePage page;
  VisObj* node = page.path(square(0, 0, 1), kPaintStroke, 2.5f);
  VisPath* path = fpVisPath(node);
  path->flatness = 3;
  path->lineJoin = 1;
  GState state{};
  state.lineWidth = 1;
  // Flatness goes from 0 to 3, width from 1 to 2.5 and join from 0 to 1, which gives three lines.
  // Settings that already match the state write nothing.
  EXPECT_EQ(write(&state, node), "3.000 setflat\n2.500  setlinewidth\n1 setlinejoin\n");
  EXPECT_EQ(state.flatness, 3);
  EXPECT_EQ(state.lineWidth, 2.5f);
  // The first call brought the state up to date, so the same node now has nothing to write.
  EXPECT_EQ(write(&state, node), "");
  path->lineCap = 2;
  path->flatness = 1000;
  EXPECT_EQ(write(&state, node), "1000.000 setflat\n2 setlinecap\n");
  // The text carries the node's 1000 as it stands, but the state records 255, so the two differ
  // for a flatness this large.
  EXPECT_EQ(state.flatness, 255);
}

}  // namespace
}  // namespace folvo::test
