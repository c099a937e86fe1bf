// Shadings: the path nodes an axial shading is expanded into (once however
// often the page is drawn), and the pictures the painter makes of them,
// pixel by pixel, against MuPDF without anti-aliasing: axial and radial
// shadings with and without Extend (radial ones only inside the cone of
// their circles), a shading's BBox, function-based shadings inside their
// domain, the four kinds of mesh, and shadings that cannot be read (nothing
// painted, the page drawn). A run whose nodes were changed paints as its
// nodes say. A shading is read once for a render however many fills use
// it, and content written after drawing is the content before.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_display.h"
#include "doc/write/content_writer.h"
#include "render_test_support.h"
#include "support/alloc_budget.h"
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

// Big-endian bytes of `value`, `bytes` long.
std::string packed(uint32_t value, int bytes) {
  std::string out;
  for (int k = bytes - 1; k >= 0; --k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
  return out;
}

// A mesh vertex: an optional 8-bit flag, 16-bit coordinates over the page
// (Decode [0 400 0 100 ...], so x within 0 ... 400, y within 0 ... 100) and
// 8-bit colour values.
std::string vertex(int flag, float x, float y, const std::vector<int>& colour) {
  std::string out = flag >= 0 ? packed(static_cast<uint32_t>(flag), 1) : "";
  out += packed(static_cast<uint32_t>(std::lround(x / 400 * 65535)), 2);
  out += packed(static_cast<uint32_t>(std::lround(y / 100 * 65535)), 2);
  for (int c : colour) out += packed(static_cast<uint32_t>(c), 1);
  return out;
}

// The points of a patch (x, y pairs) and its colours.
std::string patch(int flag, const std::vector<float>& points, const std::vector<std::vector<int>>& colours) {
  std::string out = packed(static_cast<uint32_t>(flag), 1);
  for (std::size_t k = 0; k + 1 < points.size(); k += 2) out += vertex(-1, points[k], points[k + 1], {});
  for (const std::vector<int>& colour : colours)
    for (int c : colour) out += packed(static_cast<uint32_t>(c), 1);
  return out;
}

const char* const kMeshPacking =
    "/ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
    "/Decode [0 400 0 100 0 1 0 1 0 1]";

class ShadingRender : public RenderTest {
 protected:
  // A page whose content paints `content` with /Sh1 as the shading and /P1
  // as a shading pattern of it (with the pattern's further entries `pattern`).
  void loadShading(const std::string& content, const std::string& sh, const std::string& pattern = "", int width = 400,
                   int height = 100) {
    loadContent(content,
                "<< /Shading << /Sh1 " + sh + " >> /Pattern << /P1 << /PatternType 2 /Shading " + sh + " " + pattern +
                    " >> >> >>",
                width, height);
  }

  Picture draw(int budget = 20000) {
    RenderRequest r = request("out.png");
    r.memoryBudget = budget;
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return readPng(file("out.png"));
  }

  std::vector<VisPath*> paths() const {
    std::vector<VisPath*> found;
    for (VisObj* node = page->listHead.next; node; node = node->next)
      if (node->kind == kVisPath) found.push_back(fpVisPath(node));
    return found;
  }
};

TEST_F(ShadingRender, AnAxialShadingBecomesFiftyRectanglesAcrossTheBox) {
  loadShading("0 0 400 100 re W n /Sh1 sh", shading(2, "/Coords [100 0 300 0]"));
  draw();
  std::vector<VisPath*> nodes = paths();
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

// The run as made paints the shading itself, white beyond the ends of an
// axis not extended; once one of its steps is recoloured the run paints as
// its nodes say (the steps reach the box's edges), and with the colour put
// back the shading again.
TEST_F(ShadingRender, AChangedRunPaintsAsItsNodesSay) {
  loadShading("0 0 400 100 re W n /Sh1 sh", shading(2, "/Coords [100 0 300 0]"));
  Picture made = draw();
  EXPECT_EQ(made.at(50, 50, 2), 255);  // white before the start
  EXPECT_EQ(made.at(350, 50, 0), 255);  // and after the end
  EXPECT_EQ(made.at(350, 50, 1), 255);
  VisPath* last = paths()[1];
  const FPColour kept = last->fill;
  last->fill = fpColourMakeRGB(0, 1, 0);
  Picture changed = draw();
  EXPECT_EQ(changed.at(350, 50, 0), 0);  // the recoloured step: green
  EXPECT_EQ(changed.at(350, 50, 1), 255);
  EXPECT_EQ(changed.at(50, 50, 0), 255);  // the first step: red
  EXPECT_EQ(changed.at(50, 50, 2), 0);
  last->fill = kept;
  EXPECT_EQ(draw().samples, made.samples);
}

// A mesh stays one node of one flat colour; its picture is the mesh's.
TEST_F(ShadingRender, AMeshIsOneFlatNodePaintedAsItsMesh) {
  addStream(6, "<< /ShadingType 4 " + std::string(kMeshPacking) + " >>",
            vertex(0, 20, 10, {255, 0, 0}) + vertex(0, 200, 90, {0, 255, 0}) + vertex(0, 380, 10, {0, 0, 255}));
  loadShading("/Sh1 sh", "6 0 R");
  Picture ours = draw();
  ASSERT_EQ(paths().size(), 1u);
  EXPECT_EQ(paths()[0]->fill.comps[0], 0);
  EXPECT_GT(ours.at(200, 20, 1), 128);  // near the green vertex
  EXPECT_EQ(ours.at(200, 5, 1), 255);   // outside the triangle: white
  EXPECT_EQ(ours.at(200, 5, 0), 255);
}

struct ShadingCase {
  std::string name;
  std::string content;
  std::string shading;         // the shading object (a dictionary, or a reference to stream 6)
  long allowed = 0;            // pixels without a match within a pixel in the other picture (where a
                               // circle or a mesh's edge meets another edge)
  std::string streamDict = ""; // stream 6's dictionary, when the shading or its function is one
  std::string streamData = "";
  std::string pattern = "";    // further entries of the shading pattern
};

class ShadingPictureTest : public ShadingRender, public testing::WithParamInterface<ShadingCase> {};

void PrintTo(const ShadingCase& c, std::ostream* out) { *out << c.name; }

// Our colours are those at each pixel's centre; MuPDF's come from its own
// tables and subdivisions: every pixel of each picture has one within a
// pixel of it in the other whose colour lies within 8 levels (the edges of
// what is painted fall a pixel apart). A shading painted where it should
// not be, or missing where it should, leaves whole areas unmatched.
TEST_P(ShadingPictureTest, MatchesMupdf) {
  if (!folvo::test::programAvailable("mutool")) GTEST_SKIP() << "mutool is not installed";
  const ShadingCase& c = GetParam();
  if (!c.streamDict.empty()) addStream(6, c.streamDict, c.streamData);
  loadShading(c.content, c.shading, c.pattern);
  Picture ours = draw(16);  // in many bands
  Picture theirs = mupdf(72, false);
  ASSERT_GT(theirs.width, 0);
  EXPECT_LE(folvo::test::unmatchedPixels(ours, theirs, 8), c.allowed);
  EXPECT_LE(folvo::test::unmatchedPixels(theirs, ours, 8), c.allowed);
  EXPECT_EQ(ours.samples, draw().samples);  // as in one band
}

const std::string kCone = "/Coords [100 50 10 300 50 40]";

// A patch whose edges bow: p00 p01 p02 p03 p13 p23 p33 p32 p31 p30 p20 p10.
const std::vector<float> kPatchEdges = {40, 10, 20, 40, 60, 70, 40, 90, 150, 98, 250, 70, 360, 90,
                                        380, 60, 340, 30, 360, 10, 250, 30, 150, 2};
const std::vector<std::vector<int>> kCorners = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

std::vector<float> tensorPoints() {
  std::vector<float> points = kPatchEdges;
  for (float v : {120.0f, 20.0f, 140.0f, 80.0f, 280.0f, 90.0f, 260.0f, 10.0f}) points.push_back(v);
  return points;
}

std::string meshDict(int type, const std::string& more = "") {
  return "<< /ShadingType " + std::to_string(type) + " " + kMeshPacking + " " + more + " >>";
}

std::vector<ShadingCase> shadingCases() {
  const std::string filled = "/Pattern cs /P1 scn 0 0 400 100 re f";
  const std::string clipped = "20 10 360 80 re W n /Sh1 sh";
  const std::string triangles = vertex(0, 20, 10, {255, 0, 0}) + vertex(0, 200, 90, {0, 255, 0}) +
                                vertex(0, 380, 10, {0, 0, 255}) + vertex(1, 380, 90, {255, 255, 0});
  const std::string trianglesOfT = vertex(0, 20, 10, {0}) + vertex(0, 200, 90, {128}) + vertex(0, 380, 10, {255});
  const std::string lattice = vertex(-1, 20, 10, {255, 0, 0}) + vertex(-1, 200, 20, {0, 255, 0}) +
                              vertex(-1, 380, 10, {0, 0, 255}) + vertex(-1, 30, 90, {0, 0, 0}) +
                              vertex(-1, 200, 70, {255, 255, 255}) + vertex(-1, 370, 90, {255, 0, 255});
  // A second Coons patch sharing the first one's right edge (flag 2).
  const std::string coonsPair =
      patch(0, {20, 10, 20, 30, 20, 60, 20, 90, 60, 90, 100, 90, 140, 90, 140, 60, 140, 30, 140, 10, 100, 10, 60, 10},
            kCorners) +
      patch(2, {180, 10, 220, 10, 260, 10, 260, 30, 260, 60, 260, 90, 220, 90, 180, 90}, {{255, 255, 255}, {0, 0, 0}});
  return {
      {"AxialExtendedBothWays", clipped, shading(2, "/Coords [100 0 300 0] /Extend [true true]")},
      {"AxialNotExtended", clipped, shading(2, "/Coords [100 0 300 0]")},
      {"AxialExtendedAtTheStart", clipped, shading(2, "/Coords [100 0 300 0] /Extend [true false]")},
      {"AxialBackwardsNotExtended", clipped, shading(2, "/Coords [300 0 100 0]")},
      {"AxialBackwardsExtended", clipped, shading(2, "/Coords [300 0 100 0] /Extend [true true]")},
      {"AxialPatternDownwards", filled, shading(2, "/Coords [0 10 0 90] /Extend [true true]")},
      {"AxialPatternUpwards", filled, shading(2, "/Coords [0 90 0 10] /Extend [true true]")},
      {"AxialObliqueNotExtended", "/Sh1 sh", shading(2, "/Coords [100 10 300 90]")},
      {"AxialPatternNotExtended", filled, shading(2, "/Coords [0 10 0 90]")},
      {"AxialPatternInItsBBox", filled, shading(2, "/Coords [100 0 300 0] /Extend [true true] /BBox [150 20 250 80]")},
      {"AxialPatternMoved", "/Pattern cs /P1 scn 10 10 380 80 re f", shading(2, "/Coords [0 0 400 0]"), 0, "", "",
       "/Matrix [0.5 0 0 1 100 0]"},
      {"RadialConeNotExtended", "/Sh1 sh", shading(3, kCone), 10},
      {"RadialConeExtended", "/Sh1 sh", shading(3, kCone + " /Extend [true true]"), 10},
      {"RadialInsideAnother", filled, shading(3, "/Coords [180 50 5 200 50 45] /Extend [true true]"), 10},
      {"RadialShrinkingExtended", "/Sh1 sh", shading(3, "/Coords [150 50 40 250 50 5] /Extend [true true]"), 10},
      {"FunctionBasedInItsDomain", "/Sh1 sh",
       "<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [200 0 0 60 100 20] /Function 6 0 R >>", 0,
       "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] >>", "{ 0 }"},
      {"FreeFormTriangles", "/Sh1 sh", "6 0 R", 10, meshDict(4), triangles},
      {"FreeFormTrianglesOfAFunction", filled, "6 0 R", 10,
       "<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
       "/Decode [0 400 0 100 0 1] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
       trianglesOfT},
      {"LatticeTriangles", "/Sh1 sh", "6 0 R", 10,
       "<< /ShadingType 5 /VerticesPerRow 3 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
       "/Decode [0 400 0 100 0 1 0 1 0 1] >>",
       lattice},
      {"CoonsPatch", "/Sh1 sh", "6 0 R", 10, meshDict(6), patch(0, kPatchEdges, kCorners)},
      {"CoonsPatchesSharingAnEdge", "/Sh1 sh", "6 0 R", 10, meshDict(6), coonsPair},
      {"TensorPatch", "/Sh1 sh", "6 0 R", 10, meshDict(7), patch(0, tensorPoints(), kCorners)},
      {"MeshWithoutData", "0 1 0 rg 0 0 50 50 re f /Sh1 sh", "6 0 R", 0, meshDict(4), ""},
  };
}

INSTANTIATE_TEST_SUITE_P(Shadings, ShadingPictureTest, testing::ValuesIn(shadingCases()),
                         [](const testing::TestParamInfo<ShadingCase>& info) { return info.param.name; });

// What the shadings of the cases above must show whatever MuPDF does: the
// ends of an axis not extended and the outside of a cone not extended stay
// white; extended, they take the end colours.
TEST_F(ShadingRender, ExtendDecidesWhatLiesBeyondTheEnds) {
  loadShading("20 10 360 80 re W n /Sh1 sh", shading(2, "/Coords [100 0 300 0] /Extend [true false]"));
  Picture axial = draw();
  EXPECT_EQ(axial.at(50, 50, 0), 255);  // red before the start
  EXPECT_EQ(axial.at(50, 50, 2), 0);
  EXPECT_EQ(axial.at(350, 50, 0), 255);  // white after the end
  EXPECT_EQ(axial.at(350, 50, 2), 255);
  loadShading("/Sh1 sh", shading(3, kCone));
  Picture cone = draw();
  EXPECT_EQ(cone.at(200, 5, 1), 255);   // above the cone: white
  EXPECT_EQ(cone.at(200, 50, 1), 0);    // inside: between red and blue
  EXPECT_EQ(cone.at(30, 50, 1), 255);   // before the first circle
  EXPECT_EQ(cone.at(370, 50, 1), 255);  // after the last one
}

TEST_F(ShadingRender, AnUnreadableShadingPaintsNothingAndThePageIsDrawn) {
  loadShading("/Pattern cs /P1 scn 0 0 200 100 re f /Sh1 sh 0 g 250 40 20 20 re f",
              "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] >>");  // no Function
  Picture ours = draw();
  ASSERT_GT(ours.width, 0);
  EXPECT_EQ(ours.at(100, 50, 0), 255);
  EXPECT_EQ(ours.at(300, 50, 0), 255);
  EXPECT_EQ(ours.at(260, 50, 0), 0);
}

// Leaves a stretch of the stack below the caller holding 0x01 bytes, as
// an earlier input's work may leave it.
[[gnu::noinline]] void soilTheStack() {
  volatile unsigned char soil[64 * 1024];
  for (auto& byte : soil) byte = 1;
}

// A shading pattern that cannot be read, set as both the fill and the
// stroke colour, paints nothing, whatever the stack held before: the
// colour a passed-over shading stands for is set, not left as the stack
// had it (a CMYK render in 1 KB bands once took an ICC space's count and
// base from there).
TEST_F(ShadingRender, APassedOverShadingPatternLeavesNoColourUnset) {
  loadContent("/Pattern cs /P1 scn /Pattern CS /P2 SCN 4 w 10 10 150 60 re B 20 20 m 180 80 l S 0 g 170 40 20 20 re f",
              "<< /Pattern << /P1 << /PatternType 2 /Matrix [1 0 0] >> /P2 << /PatternType 2 >> >> >>");
  for (int device : {kDeviceCMYK, kDeviceRGB}) {
    SCOPED_TRACE(device);
    RenderRequest r = request("out.raw", 'c', device);
    r.memoryBudget = 1;
    soilTheStack();
    ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  }
  Picture ours = draw();
  ASSERT_GT(ours.width, 0);
  EXPECT_EQ(ours.at(60, 50, 0), 255);   // inside the fill and off the strokes
  EXPECT_EQ(ours.at(180, 50, 0), 0);    // the page goes on after them
}

// A page of many small fills with one shading whose function holds 1 MB
// of samples reads the shading once: a fill takes memory for the nodes it
// is expanded into (about 50 KB), not for another copy of the shading.
TEST_F(ShadingRender, AShadingIsReadOncePerRender) {
  const std::string samples(3 * 349526, '\x80');
  addStream(6, "<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [349526] /BitsPerSample 8 >>", samples);
  const std::string sh = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 400 0] /Function 6 0 R >>";
  auto bytesFor = [&](int fills) {
    std::string content = "/Pattern cs /P1 scn";
    for (int k = 0; k < fills; ++k)
      content += " " + std::to_string(k % 40 * 10) + " " + std::to_string(k / 40 % 10 * 10) + " 8 8 re f";
    loadShading(content, sh);
    int parseError = 0;
    fpPageGetVisList(page, &parseError);
    folvo::test::AllocationBudget budget(1LL << 32);
    draw(64);  // in many bands
    return budget.used();
  };
  const std::size_t one = bytesFor(1), many = bytesFor(100);
  EXPECT_LT(many, one + 100 * 262144) << "one fill: " << one << " bytes, 100: " << many;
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
