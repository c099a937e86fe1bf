// Placing a page of another file onto a page: where it lands, and what the
// geometry of the fit gives.
#include "doc/copy/page_place.h"

#include <gtest/gtest.h>

#include <string>

#include "core/objects/document_record.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/page/page_state.h"
#include "doc/model/document_lists.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"
#include "support/text_oracle.h"

namespace folvo::test {
namespace {

// One page of box `box` drawing `content` with Helvetica as F1.
std::string onePage(const std::string& box, const std::string& content) {
  PdfBuilder builder;
  // Object 4 is named here only when there is content, under the same condition that writes its
  // stream below; the two must stay in step, or the page would refer to an object that is not in
  // the file.
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Resources << /Font << /F1 5 0 R >> >>" +
                     (content.empty() ? "" : " /Contents 4 0 R") + " >>")
      .object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
      .trailer("/Root 1 0 R");
  if (!content.empty()) builder.stream(4, "<< >>", content);
  return builder.build();
}

// Takes the edges in the order of a PDF box, while FPRect's own fields run top, left, bottom,
// right.
FPRect rect(float left, float bottom, float right, float top) { return {top, left, bottom, right}; }

std::string text(const FPRect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.bottom) + " " + std::to_string(r.right) + " " +
         std::to_string(r.top);
}

// The scale is the smaller of half the target's width over the source's width and half its height
// over the source's height. In the first row these are 200/200 = 1 and 200/100 = 2, so the box
// keeps its 200 x 100 size around the centre (200, 200). The second row shows that the source's
// offset does not count, the last that a target with swapped corners gives the same result.
TEST(PagePlace, FitsHalfTheTargetCentred) {
  const struct {
    FPRect source, target, expected;
  } rows[] = {
      {rect(0, 0, 200, 100), rect(0, 0, 400, 400), rect(100, 150, 300, 250)},
      {rect(100, 100, 300, 200), rect(0, 0, 400, 400), rect(100, 150, 300, 250)},
      {rect(0, 0, 100, 200), rect(0, 0, 400, 800), rect(100, 200, 300, 600)},   // taller target: half its height
      {rect(0, 0, 400, 100), rect(0, 0, 200, 400), rect(50, 187.5, 150, 212.5)},  // too wide: half its width
      {rect(0, 0, 100, 400), rect(0, 0, 800, 200), rect(387.5, 50, 412.5, 150)},  // too high: half its height
      {rect(0, 0, 200, 100), rect(400, 400, 0, 0), rect(100, 150, 300, 250)},
  };
  for (const auto& row : rows) {
    FPRect out{};
    ASSERT_EQ(fpPlaceFitRect(&row.source, &row.target, &out), 0);
    EXPECT_EQ(text(out), text(row.expected)) << text(row.source) << " in " << text(row.target);
  }
  // Filled with known values to show that a refused fit leaves the output untouched.
  FPRect out = rect(1, 2, 3, 4);
  // Only the width is zero, which is enough for a refusal, as source or as target.
  const FPRect empty = rect(5, 5, 5, 9), target = rect(0, 0, 10, 10);
  EXPECT_EQ(fpPlaceFitRect(&empty, &target, &out), kErrOutOfRange);
  EXPECT_EQ(fpPlaceFitRect(&target, &empty, &out), kErrOutOfRange);
  EXPECT_EQ(text(out), text(rect(1, 2, 3, 4)));
}

// The target normalises to [0 0 400 200], twice the size of the 200 x 100 box. The box's corner at
// 100 must reach 0, so each offset is 0 - 2 * 100 = -200.
TEST(PagePlace, MatrixMapsTheBoxItselfOntoTheRectangle) {
  const FPRect box = rect(100, 100, 300, 200);
  const FPRect to = rect(400, 200, 0, 0);  // normalised first
  FPMatrix m;
  fpPlaceMatrix(&m, nullptr, &to, &box);
  EXPECT_FLOAT_EQ(m.a, 2);
  EXPECT_FLOAT_EQ(m.d, 2);
  EXPECT_FLOAT_EQ(m.e, -200);
  EXPECT_FLOAT_EQ(m.f, -200);
  EXPECT_FLOAT_EQ(m.b + m.c, 0);
  fpPlaceMatrix(&m, nullptr, nullptr, &box);
  EXPECT_FLOAT_EQ(m.a * m.d, 1);
  EXPECT_FLOAT_EQ(m.e + m.f, 0);
}

constexpr char kTargetContent[] = "BT /F1 12 Tf 20 20 Td (Target) Tj ET";

// Keeps one target document open with its first page, and two source files in the test's
// directory.
class PagePlaceTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The box starts away from the origin, so a placement that ignores the box's corner lands in
    // the wrong spot.
    writeFile(dir_ / "source.pdf",
              onePage("[100 100 300 200]", "BT /F1 12 Tf 150 150 Td (Placed) Tj ET 0 0 1 rg 100 100 50 50 re f"));
    writeFile(dir_ / "empty.pdf", onePage("[0 0 100 100]", ""));
  }
  void TearDown() override {
    closeTarget();
    SaveTest::TearDown();
  }

  // The page goes before the document it belongs to. Calling this again does no harm, since both
  // members are emptied.
  void closeTarget() {
    if (target_) {
      fpPageClearModified(target_);
      fpPageRelease(target_);
    }
    target_ = nullptr;
    doc_.reset();
  }

  // Opens a 400 x 400 page drawing `content` and loads it as the target (in
  // place of the one before).
  void loadTarget(const std::string& content = kTargetContent) {
    closeTarget();
    doc_ = open(onePage("[0 0 400 400]", content));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
    target_ = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(target_, nullptr);
  }

  int place(const char* file, const FPRect* rect, int direct) {
    return fpDocPlacePage(doc_.get(), (dir_ / file).c_str(), 0, 0, rect, direct);
  }

  // Where "Placed" lands on the saved page: its left edge and baseline in
  // PDF page space (y upwards), with `rect` (null: fitted).
  std::pair<float, float> placedAt(const FPRect* rect) {
    loadTarget();
    // ASSERT needs a function returning void, so the checks here are EXPECT and the code runs on
    // after a failure.
    EXPECT_EQ(place("source.pdf", rect, 0), 0) << trvGetErrorMsg();
    EXPECT_TRUE(fpPageIsModified(target_));
    EXPECT_NE(saved(doc_.get()), "");
    EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
    const auto pages = pdftotextWords(dir_ / "out.pdf", 1, 1);
    // Unreadable output gives (0, 0) and a missing word (-1, -1); neither is near a position the
    // tests expect.
    if (!pages || pages->size() != 1) return {};
    std::pair<float, float> at{-1, -1};
    bool target = false;
    for (const OracleWord& word : (*pages)[0]) {
      // pdftotext measures y downwards from the top, so the page height of 400, as set in
      // loadTarget, turns it round. The word's bottom edge lies near the baseline, not on it,
      // hence the wider tolerance for y.
      if (word.text == "Placed") at = {word.xMin, 400 - word.yMax};
      target |= word.text == "Target";
    }
    EXPECT_TRUE(target);
    return at;
  }

  OpenDocPtr doc_;
  FPPage* target_ = nullptr;
};

TEST_F(PagePlaceTest, PlacedPageLandsWhereAsked) {
  // Fitted: the 200 x 100 box lands on [100 150 300 250] at scale 1, so the
  // text at (150, 150) of the source stands at (150, 200).
  const auto fitted = placedAt(nullptr);
  EXPECT_NEAR(fitted.first, 150, 1);
  EXPECT_NEAR(fitted.second, 200, 4);
  const FPRect half = rect(0, 0, 100, 50);  // scale 0.5
  // The text stands 50 units from the box's corner both ways, so at scale 0.5 it lands at (25,
  // 25).
  const auto scaled = placedAt(&half);
  EXPECT_NEAR(scaled.first, 25, 1);
  EXPECT_NEAR(scaled.second, 25, 3);
}

TEST_F(PagePlaceTest, EmptyPagePlacesNothing) {
  loadTarget();
  // The list is fetched first, so that the tail noted next is the end of the page's own content.
  ASSERT_NE(fpPageGetVisList(target_, nullptr), nullptr);
  VisObj* tail = target_->tail;
  ASSERT_EQ(place("empty.pdf", nullptr, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(target_->tail, tail);
}

TEST_F(PagePlaceTest, PageNotReadWholeTakesNothing) {
  // F9 is not among the page's resources, which name only F1.
  loadTarget("BT /F9 12 Tf 20 20 Td (Target) Tj ET");
  EXPECT_EQ(place("source.pdf", nullptr, 0), kErrParsing);
  EXPECT_FALSE(fpPageIsModified(target_));
}

TEST_F(PagePlaceTest, DirectPlacementMovesTheNodesAsTheyAre) {
  loadTarget();
  ASSERT_NE(fpPageGetVisList(target_, nullptr), nullptr);
  VisObj* tail = target_->tail;
  ASSERT_EQ(place("source.pdf", nullptr, 1), 0) << trvGetErrorMsg();
  ASSERT_NE(tail->next, nullptr);
  // The source's nodes are linked straight after the old tail, with no form around them.
  EXPECT_NE(tail->next->kind, kVisFormStart);
  FPPage* source = doc_->borrowedPages->page;
  // The nodes have left the source page's list, yet that page does not count as modified.
  EXPECT_EQ(source->listHead.next, nullptr);
  EXPECT_FALSE(fpPageIsModified(source));
  // The text comes first in the source and keeps its left edge of 150 at scale 1; the filled
  // square would give 100.
  EXPECT_NEAR(tail->next->bbox.left, 150, 1);
}

}  // namespace
}  // namespace folvo::test
