// Shadings expanded into path nodes: the nodes an axial shading becomes,
// pictures against MuPDF within the steps' colour error, one expansion
// however often the page is drawn, flat colours for unsupported types, and
// content written back with the shading, never its stripes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_display.h"
#include "doc/write/content_writer.h"
#include "render_test_support.h"
#include "support/file_io.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

// An RGB shading from red to blue of `type` with `geometry` (Coords and the like).
std::string shading(int type, const std::string& geometry) {
  return "<< /ShadingType " + std::to_string(type) + " /ColorSpace /DeviceRGB " + geometry +
         " /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
}

class ShadingRender : public RenderTest {
 protected:
  // A page whose content paints `content` with /Sh1 as the shading and /P1
  // as a shading pattern over it.
  void loadShading(const std::string& content, const std::string& sh, int width = 400, int height = 100) {
    loadContent(content,
                "<< /Shading << /Sh1 " + sh + " >> /Pattern << /P1 << /PatternType 2 /Shading " + sh + " >> >> >>",
                width, height);
  }

  Picture draw(int budget = 20000) {
    RenderRequest r = request("out.png");
    r.memoryBudget = budget;
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return readPng(file("out.png"));
  }

  std::vector<const VisPath*> paths() const {
    std::vector<const VisPath*> found;
    for (const VisObj* node = page->listHead.next; node; node = node->next)
      if (node->kind == kVisPath) found.push_back(fpVisPath(node));
    return found;
  }
};

TEST_F(ShadingRender, AnAxialShadingBecomesFiftyRectanglesAcrossTheBox) {
  loadShading("0 0 400 100 re W n /Sh1 sh", shading(2, "/Coords [100 0 300 0]"));
  draw();
  std::vector<const VisPath*> nodes = paths();
  ASSERT_EQ(nodes.size(), 51u);  // the shaded path and 50 rectangles
  const VisPath* shaded = nodes[0];
  EXPECT_EQ(shaded->paintCode, kPaintGradientFill);
  EXPECT_EQ(shaded->paint.space, kSpaceShade);
  // The first step is drawn last: it ends the list, with the end marker.
  const VisPath* first = nodes.back();
  const VisPath* last = nodes[1];
  EXPECT_EQ(first->obj.gradientEnd, 1);
  EXPECT_FLOAT_EQ(first->segments->values[0], 0);
  EXPECT_FLOAT_EQ(first->segments->values[2], 104);
  EXPECT_FLOAT_EQ(last->segments->values[0], 296);
  EXPECT_FLOAT_EQ(last->segments->values[2], 400);
  EXPECT_EQ(page->listHead.next->kind, kVisGSave);
}

TEST_F(ShadingRender, DrawingAgainstMakesNoSecondExpansion) {
  loadShading("0 0 400 100 re W n /Sh1 sh", shading(2, "/Coords [100 0 300 0]"));
  draw();
  std::size_t once = paths().size();
  draw(16);
  EXPECT_EQ(paths().size(), once);
}

struct PictureCase {
  const char* name;
  const char* content;
  const char* geometry;
};

class ShadingPictureTest : public ShadingRender, public testing::WithParamInterface<PictureCase> {};

// Fifty steps of red to blue differ from a smooth ramp by at most half a
// step (2.55 levels) and the rounding of each renderer.
TEST_P(ShadingPictureTest, ComesWithinAStepOfMupdf) {
  if (!folvo::test::programAvailable("mutool")) GTEST_SKIP() << "mutool is not installed";
  loadShading(GetParam().content, shading(2, GetParam().geometry));
  Picture ours = draw(16);
  Picture theirs = mupdf(72, false);
  ASSERT_GT(theirs.width, 0);
  EXPECT_EQ(folvo::test::differingSamples(ours, theirs, 7), 0);
}

const PictureCase kPictureCases[] = {
    {"ShAcrossTheClip", "20 10 360 80 re W n /Sh1 sh", "/Coords [100 0 300 0] /Extend [true true]"},
    {"ShBackwards", "20 10 360 80 re W n /Sh1 sh", "/Coords [300 0 100 0] /Extend [true true]"},
    {"PatternFillDownwards", "/Pattern cs /P1 scn 20 10 360 80 re f", "/Coords [0 10 0 90] /Extend [true true]"},
    {"PatternFillUpwards", "/Pattern cs /P1 scn 20 10 360 80 re f", "/Coords [0 90 0 10] /Extend [true true]"},
};

INSTANTIATE_TEST_SUITE_P(Shadings, ShadingPictureTest, testing::ValuesIn(kPictureCases),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST_F(ShadingRender, AnUnreadableShadingPaintsGreyAndThePageIsDrawn) {
  loadShading("/Pattern cs /P1 scn 0 0 200 100 re f 0 g 250 40 20 20 re f",
              "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] >>");  // no Function
  Picture ours = draw();
  ASSERT_GT(ours.width, 0);
  EXPECT_NEAR(ours.at(100, 50, 0), 178.5, 1);
  EXPECT_EQ(ours.at(260, 50, 0), 0);
}

TEST_F(ShadingRender, UnsupportedTypesPaintOneFlatColour) {
  const std::string mesh = "<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                           "/BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1] >>";
  loadShading("q 0 0 200 100 re W n /Sh1 sh Q /Pattern cs /P1 scn 200 0 200 100 re f", mesh);
  Picture ours = draw();
  ASSERT_GT(ours.width, 0);
  EXPECT_EQ(ours.at(100, 50, 0), 0);    // sh: black
  EXPECT_EQ(ours.at(300, 50, 0), 178);  // the pattern: RGB 0.7 grey
  EXPECT_EQ(ours.at(300, 50, 2), 178);
}

// The content writer passes over an expansion: a page drawn and then
// written paints its shadings with sh and scn as before, with no stripes
// (the shaded path is written as its own clip, the one path it adds).
TEST_F(ShadingRender, ContentWrittenAfterDrawingIsTheContentBefore) {
  loadShading("q 20 10 360 80 re W n /Sh1 sh Q /Pattern cs /P1 scn 0 0 10 10 re f 0 50 m 400 60 l 0 90 l f",
              shading(2, "/Coords [100 0 300 0]"));
  const auto path = dir_ / "content.txt";
  auto write = [&] {
    trvClearError();
    EXPECT_EQ(fpVisListWrite(page, page->listHead.next, nullptr, path.c_str(), nullptr, page->resources), 0)
        << trvGetErrorMsg();
    return folvo::test::readFile(path);
  };
  int parseError = 0;
  ASSERT_NE(fpPageGetVisList(page, &parseError), nullptr);
  std::string before = write();
  RenderRequest r = request("out.png");
  render(r);  // the triangle cannot be drawn yet everywhere; the shadings expand all the same
  ASSERT_GT(paths().size(), 50u);
  std::string after = write();
  auto count = [](const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(after, "/Sh1 sh"), count(before, "/Sh1 sh"));
  EXPECT_EQ(count(after, "/P1 scn"), count(before, "/P1 scn"));
  EXPECT_EQ(count(after, " l"), count(before, " l"));
  EXPECT_EQ(count(after, " re"), count(before, " re") + 1) << after;
  // The drawn page's list, stripes and all, is what the written content reads back as.
  fpSetCheckWrittenContent(1);
  FPObjKey key = 0;
  EXPECT_EQ(fpPageWriteContentStream(page, &key), 0) << trvGetErrorMsg();
  fpSetCheckWrittenContent(0);
}

}  // namespace
