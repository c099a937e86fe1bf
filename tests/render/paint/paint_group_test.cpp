// Transparency groups: a form with /Group << /S /Transparency >> drawn under
// a constant alpha, a blend mode or a soft mask is painted as one, not member by member;
// forms without a group stay painted member by member. Two grey 0.2 squares
// overlap in the middle of the page, over a grey 0.6 backdrop on the left
// half: checked by hand and against pdftoppm and mutool. The corpus file
// made to show groups agrees with pdftoppm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "picture_readers.h"
#include "render/context/render_request.h"
#include "render_test_support.h"
#include "support/corpus_manifest.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace {

using folvo::test::RenderTest;

constexpr int kGroupWidth = 200, kGroupHeight = 100;

// Where the picture is sampled: a square over the backdrop, both squares
// over it, both over the white page, one square over the page.
constexpr int kColumns[] = {50, 90, 110, 150};

constexpr const char* kTwoSquares = "0.2 g 20 20 100 60 re f 80 20 100 60 re f";
constexpr const char* kOneSquareInDifference = "/M gs 0.2 g 20 20 160 60 re f";

struct GroupRow {
  const char* name;
  const char* outer;    // the ExtGState the form is drawn with
  const char* group;    // the form's /Group entry, or ""
  const char* members;  // the form's content
  int grey[4];          // at kColumns
};

void PrintTo(const GroupRow& row, std::ostream* out) { *out << row.name; }

const GroupRow kGroupRows[] = {
    // 0.2 at half over 0.6 and over white, the overlap no darker.
    {"HalfAlpha", "/ca 0.5", "/Group << /S /Transparency >>", kTwoSquares, {102, 102, 153, 153}},
    // Without a group the second square darkens the first.
    {"HalfAlphaWithoutGroup", "/ca 0.5", "", kTwoSquares, {102, 77, 102, 153}},
    // |0.6 - 0.2| over the backdrop; over the bare page (nothing below
    // it in the page's isolated group) the paint as it is.
    {"Difference", "/BM /Difference", "/Group << /S /Transparency >>", kTwoSquares, {102, 102, 51, 51}},
    {"DifferenceWithoutGroup", "/BM /Difference", "", kTwoSquares, {102, 51, 0, 51}},
    // A member in Difference: an isolated group has nothing below it, so
    // the square stays 0.2; a non-isolated one blends it with the backdrop.
    {"Isolated", "/ca 0.5", "/Group << /S /Transparency /I true >>", kOneSquareInDifference, {102, 102, 153, 153}},
    {"NonIsolated", "/ca 0.5", "/Group << /S /Transparency /I false >>", kOneSquareInDifference,
     {128, 128, 153, 153}},
    // A soft mask of grey 0.5 over the page: as an alpha of a half.
    {"SoftMask", "/SMask << /S /Luminosity /G 6 0 R >>", "/Group << /S /Transparency >>", kTwoSquares,
     {102, 102, 153, 153}},
    {"SoftMaskWithoutGroup", "/SMask << /S /Luminosity /G 6 0 R >>", "", kTwoSquares, {102, 77, 102, 153}},
    // A group drawn without transparency is drawn as it always was.
    {"Opaque", "/ca 1", "/Group << /S /Transparency >>", kTwoSquares, {51, 51, 51, 51}},
};

class PaintGroupTest : public RenderTest, public testing::WithParamInterface<GroupRow> {
 protected:
  void load(const GroupRow& row) {
    addStream(5, std::string("<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] ") + row.group +
                     " /Resources << /ExtGState << /M << /BM /Difference >> >> >> >>",
              row.members);
    addStream(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Group << /S /Transparency /CS /DeviceGray >> >>",
              "0.5 g 0 0 200 100 re f");
    loadContent("0.6 g 0 0 100 100 re f /X gs /Fm Do",
                std::string("<< /ExtGState << /X << ") + row.outer + " >> >> /XObject << /Fm 5 0 R >> >>", kGroupWidth,
                kGroupHeight);
  }

  // The page drawn on `device` of `bytes` a pixel as raw rows.
  std::vector<uint8_t> draw(int device, int budgetKB) {
    RenderRequest r = request("out.raw", kRenderFormatRaw, device);
    r.memoryBudget = budgetKB;
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return folvo::test::readBytesOf(file("out.raw"));
  }
};

TEST_P(PaintGroupTest, GreyByHandInWholeAndSmallBands) {
  const GroupRow& row = GetParam();
  load(row);
  for (int budget : {20000, 4}) {
    SCOPED_TRACE("bands of " + std::to_string(budget) + " KB");
    const std::vector<uint8_t> rows = draw(kDeviceGrey, budget);
    ASSERT_EQ(rows.size(), std::size_t{kGroupWidth} * kGroupHeight);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(rows[50 * kGroupWidth + kColumns[i]], row.grey[i], 1) << "x " << kColumns[i];
  }
}

TEST_P(PaintGroupTest, RGBAgreesWithPopplerAndMutool) {
  const GroupRow& row = GetParam();
  load(row);
  const std::vector<uint8_t> ours = draw(kDeviceRGB, 20000);
  ASSERT_EQ(ours.size(), std::size_t{kGroupWidth} * kGroupHeight * 3);
  int compared = 0;
  for (const char* tool : {"pdftoppm", "mutool"}) {
    if (!folvo::test::programAvailable(tool)) continue;
    SCOPED_TRACE(tool);
    const folvo::test::Picture theirs = std::string(tool) == "pdftoppm" ? poppler(72, false) : mupdf(72, false);
    ASSERT_GT(theirs.width, 150) << theirs.error;
    for (int x : kColumns)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ours[(50 * kGroupWidth + x) * 3 + k], theirs.at(x, 50, k), 2) << "x " << x << " component " << k;
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "neither pdftoppm nor mutool is installed";
}

INSTANTIATE_TEST_SUITE_P(Groups, PaintGroupTest, testing::ValuesIn(kGroupRows),
                         [](const testing::TestParamInfo<GroupRow>& info) { return std::string(info.param.name); });


// A group at half inside a group at half: the squares at a quarter, their
// overlap no darker. (The inner gs differs from the outer one: one that set
// just what is in force outside would reuse the outer dictionary and count
// as set outside.)
TEST_F(RenderTest, NestedGroupsMultiplyTheirAlphas) {
  addStream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Group << /S /Transparency >> "
               "/Resources << /ExtGState << /Y << /ca 0.5 /BM /Normal >> >> /XObject << /In 6 0 R >> >> >>",
            "/Y gs /In Do");
  addStream(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Group << /S /Transparency >> >>", kTwoSquares);
  loadContent("0.6 g 0 0 100 100 re f /X gs /Fm Do", "<< /ExtGState << /X << /ca 0.5 >> >> /XObject << /Fm 5 0 R >> >>",
              kGroupWidth, kGroupHeight);
  ASSERT_EQ(render(request("out.raw", kRenderFormatRaw, kDeviceGrey)), 0) << trvGetErrorMsg();
  const std::vector<uint8_t> rows = folvo::test::readBytesOf(file("out.raw"));
  ASSERT_EQ(rows.size(), std::size_t{kGroupWidth} * kGroupHeight);
  const int expected[] = {128, 128, 204, 204};  // 0.6 and 1 three quarters of the way to 0.2
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(rows[50 * kGroupWidth + kColumns[i]], expected[i], 1) << "x " << kColumns[i];
}

constexpr int kCorpusSampleDelta = 40;
constexpr int kCorpusPerMille = 6;  // 4.7 when written; 74 drawn member by member

// The corpus's page of a group drawn in Difference over a shaded ellipse:
// at 72 dpi in RGB against pdftoppm. Drawn member by member, all of the
// group's ellipse differed; edges of shading steps and of the hairline
// outlines may differ by a pixel.
class PaintGroupCorpusTest : public folvo::test::OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (folvo::test::corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  }
};

TEST_F(PaintGroupCorpusTest, GroupInDifferenceAgreesWithPoppler) {
  const std::filesystem::path pdf = folvo::test::corpusDir() / "pdfjs/transparency_group.pdf";
  folvo::OpenDocPtr doc(fpDocOpen(pdf.c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr) << trvGetErrorMsg();
  const std::string out = (dir_ / "ours.png").string();
  RenderRequest request = folvo::test::cropBoxRequest(doc.get(), page, out, 72, kDeviceRGB, ' ', 20000);
  trvClearError();
  ASSERT_EQ(ripRenderPage(&request), 0) << trvGetErrorMsg();
  fpPageRelease(page);
  const folvo::test::Picture ours = folvo::test::readPng(out);
  const std::filesystem::path base = dir_ / "poppler";
  folvo::test::runCommand("pdftoppm -aa no -aaVector no -hide-annotations -cropbox -r 72 -singlefile " +
                          folvo::test::shellQuote(pdf.string()) + " " + folvo::test::shellQuote(base.string()));
  const folvo::test::Pnm theirs = folvo::test::readPnm(base.string() + ".ppm");
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  ASSERT_EQ(ours.channels, 3);
  int differing = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      int worst = 0;
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(ours.at(x, y, k) -
                                         theirs.samples[(static_cast<std::size_t>(y) * theirs.width + x) * 3 + k]));
      differing += worst > kCorpusSampleDelta;
    }
  EXPECT_LE(differing, ours.width * ours.height / 1000 * kCorpusPerMille);
}

}  // namespace
