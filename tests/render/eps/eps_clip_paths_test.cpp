// Photoshop path resources of an image picture's clipping paths: knots,
// sizes, fixed-point points, names and resource numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/chain.h"
#include "doc/content/vis_obj.h"
#include "render/eps/eps_clip_paths.h"

namespace folvo::test {
namespace {

// A path node of page-space segments, from its own chain.
class ClipPathNode {
 public:
  ClipPathNode() : chain_(trvChainCreate(4096)) {}
  // The path operations live in the chain and go with it, so a pointer from node() must not be
  // used after this object is gone.
  ~ClipPathNode() { trvChainFree(chain_); }
  // A copy would hold the same chain, and both destructors would free it.
  ClipPathNode(const ClipPathNode&) = delete;
  ClipPathNode& operator=(const ClipPathNode&) = delete;

  // Appends one operation to the end of the list and returns the object, so that a whole path can
  // be written as one run of calls.
  ClipPathNode& add(uint8_t kind, std::vector<float> values) {
    // The size depends on the number of values, as they are stored in the operation itself; the
    // header records the same count.
    auto* op = static_cast<PathOp*>(trvChainAllocr(chain_, pathOpSize(static_cast<uint32_t>(values.size()))));
    op->header = pathOpHeader(kind, static_cast<uint32_t>(values.size()));
    op->next = nullptr;
    for (std::size_t i = 0; i < values.size(); ++i) op->values[i] = values[i];
    (last_ ? last_->next : node_.segments) = op;
    last_ = op;
    return *this;
  }

  // Returns the node inside this object, not a copy. The paint code decides whether the writer
  // sees a clip or, say, a fill.
  VisObj* node(int16_t paintCode = kPaintClip) {
    node_.obj.kind = kVisPath;
    node_.paintCode = paintCode;
    return &node_.obj;
  }

 private:
  TRVChain* chain_;
  VisPath node_ = {};
  // Null until the first add, which then sets the node's first segment instead of linking to an
  // earlier one.
  PathOp* last_ = nullptr;
};

// An image of 100 x 50 samples placed at (0, 0) at one unit a sample.
VisImage imageNode() {
  VisImage image = {};
  image.obj.kind = kVisImage;
  image.info.width = 100;
  image.info.height = 50;
  image.info.bitsPerComponent = 8;
  image.info.colour.space = kSpaceDeviceRGB;
  image.info.colour.count = 3;
  // Scales the unit square to 100 x 50 page units, so one sample covers one unit.
  image.info.ctm = {100, 0, 0, 50, 0, 0};
  return image;
}

// Runs the writer over a node list in drawing order, the image first and its paths after it.
std::string resourceOf(std::vector<VisObj*> nodes) {
  std::string out;
  EXPECT_EQ(epsWriteClipPathResource(&out, nodes.data(), static_cast<int32_t>(nodes.size())), 0);
  return out;
}

// The hexadecimal text of the resources, joined from the comment lines.
std::string hexOf(const std::string& out) {
  std::string hex;
  std::size_t at = out.find("\n% ");
  while (at != std::string::npos) {
    // The search goes on from the newline that ends this line, because the same newline begins the
    // next match. Lines such as %BeginPhotoshop have no space after the percent sign and are
    // passed over.
    const std::size_t end = out.find('\n', at + 3);
    hex += out.substr(at + 3, end - at - 3);
    at = out.find("\n% ", end);
  }
  return hex;
}

// The inverse of the matrix in imageNode: 1/100 across and 1/50 up, so (50, 12.5) becomes (0.5,
// 0.25).
const FPMatrix kUnitSquare = {0.01f, 0, 0, 0.02f, 0, 0};  // page space to the image's unit square

TEST(EpsClipPaths, ATriangleGivesThreeKnotsAndADataSizeOf156) {
  ClipPathNode triangle;
  triangle.add(kPathMoveTo, {10, 10}).add(kPathLineTo, {90, 10}).add(kPathLineTo, {50, 40}).add(kPathClose, {});
  PhotoshopPath path;
  photoshopPathBuild(&path, triangle.node(), &kUnitSquare);
  ASSERT_EQ(path.subpaths.size(), 1u);
  // Three points for each of three knots: before, anchor and after. The close adds no knot of its
  // own.
  EXPECT_EQ(path.subpaths[0].points.size(), 9u);
  std::string text;
  photoshopWriteResource(&text, path, 1, 2000);
  // Signature, ID, "Clip 1" with its pad byte, then the data size.
  EXPECT_EQ(text.substr(0, 8 + 4 + 16 + 8), "3842494D07D0" "06436C69702031" "00" "0000009C");
  // Each byte takes two digits. The data is six records of 26 bytes, 6 x 26 = 156: three before
  // the knots, then one a knot.
  EXPECT_EQ(text.size(), 2u * (4 + 2 + 8 + 4 + 156));
}

TEST(EpsClipPaths, ARectangleGivesFourKnotsInABlockOf200Bytes) {
  VisImage image = imageNode();
  ClipPathNode rect;
  rect.add(kPathRect, {10, 10, 60, 40});
  const std::string out = resourceOf({&image.obj, rect.node()});
  EXPECT_NE(out.find("%ImageData: 100 50 8 3 0 1 2 \">> image\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("%BeginPhotoshop: 200\n"), std::string::npos);
  // Four knots make seven records, 7 x 26 = 182 bytes, and the 18 bytes of header bring the block
  // to 200, or 400 digits.
  EXPECT_EQ(hexOf(out).size(), 400u);
  int lines = 0;
  for (std::size_t at = out.find("\n% "); at != std::string::npos; at = out.find("\n% ", at + 1)) ++lines;
  EXPECT_EQ(lines, 7);
  EXPECT_NE(out.find("\n%EndPhotoshop\n"), std::string::npos);
  // The first anchor (x0, y0) = (0.1, 0.2) with its before point (xm, y0)
  // and its after point (x0, ym): vertical first, as 1 - y.
  const std::string hex = hexOf(out);
  // Starts after the 18 header bytes and the three records ahead of the knots, so that the same
  // digits earlier in the block cannot match.
  const std::size_t knot = hex.find("0001", 2 * (4 + 2 + 8 + 4 + 26 + 26 + 26));
  // Fractions have 24 bits, so 00800000 is 0.5. The anchor is 1 - 0.2 = 0.8 and 0.1; xm is (10 +
  // 60) / 2 / 100 = 0.35, and ym is 0.5.
  EXPECT_EQ(hex.substr(knot, 4 + 48), "0001" "00CCCCCD" "00599999" "00CCCCCD" "00199999" "00800000" "00199999");
}

TEST(EpsClipPaths, APointIsWrittenAsFixedPointVerticalThenHorizontal) {
  ClipPathNode triangle;
  triangle.add(kPathMoveTo, {50, 12.5f}).add(kPathLineTo, {90, 10}).add(kPathLineTo, {50, 40}).add(kPathClose, {});
  PhotoshopPath path;
  photoshopPathBuild(&path, triangle.node(), &kUnitSquare);
  std::string text;
  photoshopWriteResource(&text, path, 1, 2000);
  // The first point maps to (0.5, 0.25), and the vertical is 1 - 0.25 = 0.75, which is 00C00000.
  // Both values are exact in binary, so rounding plays no part.
  EXPECT_NE(text.find("00C0000000800000"), std::string::npos);
}

TEST(EpsClipPaths, TwoPathsAreNumberedFrom2000AndNamedClip1AndClip2) {
  VisImage image = imageNode();
  // Only two of these four count: the lone move encloses nothing and the gradient fill is no clip.
  // They stand between the real clips to show that skipped paths use up no number, while an
  // even-odd clip is taken like a plain one.
  ClipPathNode first, second, filled, lone;
  first.add(kPathRect, {10, 10, 20, 20});
  second.add(kPathRect, {30, 10, 40, 20});
  filled.add(kPathRect, {50, 10, 60, 20});
  lone.add(kPathMoveTo, {5, 5});
  const std::string hex = hexOf(resourceOf(
      {&image.obj, first.node(), lone.node(), filled.node(kPaintGradientFill), second.node(kPaintEOClip)}));
  EXPECT_NE(hex.find("3842494D07D006436C6970203100"), std::string::npos);
  EXPECT_NE(hex.find("3842494D07D106436C6970203200"), std::string::npos);
  // 07D2 would be 2002, the number of a third resource.
  EXPECT_EQ(hex.find("07D2"), std::string::npos);
}

TEST(EpsClipPaths, ALoneMoveGivesNoResourceAndNoComments) {
  VisImage image = imageNode();
  ClipPathNode lone;
  lone.add(kPathMoveTo, {5, 5});
  const std::string out = resourceOf({&image.obj, lone.node()});
  EXPECT_EQ(out.find("Photoshop"), std::string::npos);
}

TEST(EpsClipPaths, ARectangleCoveringTheWholeImageClipsNothingAndIsLeftOut) {
  VisImage image = imageNode();
  ClipPathNode cover;
  // Reaches 5 units past the 100 x 50 image on each side, so no sample is cut off.
  cover.add(kPathRect, {-5, -5, 105, 55});
  EXPECT_EQ(resourceOf({&image.obj, cover.node()}).find("Photoshop"), std::string::npos);
}

}  // namespace
}  // namespace folvo::test
