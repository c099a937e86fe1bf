// Picture captions of hand-made pages: the galley below a picture scored
// and owned, a diagram's labels that are not its caption, the alignment
// that rules a galley out, two pictures wanting one caption, and work that
// grows with the pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/captions/captions.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis_fixture.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

constexpr uint32_t kWithCaptions = kDocDefaultFlags | kDocCaptions;

// Body text far from the pictures, so that the document's body size is 10.
std::string body() {
  std::vector<Shown> shown;
  for (int i = 0; i < 12; ++i) shown.push_back({"body text of the page runs on here", 72, 200 - 12.0f * static_cast<float>(i)});
  return showAll(shown);
}

class CaptionsTest : public AnalysisTest {};

TEST_F(CaptionsTest, TheGalleyUnderAPictureIsItsCaption) {
  const std::string content = imageAt(200, 500, 200, 150) + showAll({{"Figure 1. A cat asleep", 200, 485}}) + body();
  ASSERT_TRUE(open({content}, 612, 792, "", kWithCaptions));
  TRVPage* page = analysed();
  ASSERT_NE(page->pictures, nullptr);
  DItem* caption = galleyHolding(page, "Figure 1.");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->galley.captionOwner, page->pictures);
  EXPECT_TRUE(galleyFirstLine(caption)->flags & kLineCaption);
  EXPECT_EQ(page->pictures->picture.captionCount, 1);
  ASSERT_NE(page->pictures->picture.captions, nullptr);
  EXPECT_EQ(page->pictures->picture.captions->side, kCaptionBelow);
  EXPECT_EQ(bestPictureForCaption(page, caption), page->pictures);
  // Without the option no picture has captions.
  ASSERT_TRUE(open({content}));
  page = analysed();
  EXPECT_EQ(page->pictures->picture.captions, nullptr);
}

TEST_F(CaptionsTest, ADiagramsLabelsLeaveTheCaptionToTheFigureLineBelow) {
  // Labels drawn inside a diagram score above any line below it; the line
  // below is the caption, the labels are the picture's own. Without the line
  // below, text inside the picture is still its caption.
  const std::string labels = showAll({{"Input", 220, 610}, {"Output", 330, 530}});
  const std::string figure = showAll({{"Figure 2. The flow of data", 200, 485}});
  for (bool withFigure : {true, false}) {
    SCOPED_TRACE(withFigure);
    ASSERT_TRUE(open({imageAt(200, 500, 200, 150) + labels + (withFigure ? figure : "") + body()}, 612, 792, "",
                     kWithCaptions));
    TRVPage* page = analysed();
    ASSERT_NE(page->pictures, nullptr);
    DItem* input = galleyHolding(page, "Input");
    DItem* output = galleyHolding(page, "Output");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    const CaptionLink* links = page->pictures->picture.captions;
    ASSERT_NE(links, nullptr);
    if (!withFigure) {
      EXPECT_EQ(links->side, kCaptionInside);
      continue;
    }
    DItem* caption = galleyHolding(page, "Figure 2.");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->galley.captionOwner, page->pictures);
    EXPECT_TRUE(galleyFirstLine(caption)->flags & kLineCaption);
    EXPECT_EQ(links->galley, caption);
    EXPECT_EQ(links->side, kCaptionBelow);
    EXPECT_EQ(links->next, nullptr);
    EXPECT_EQ(page->pictures->picture.captionCount, 1);
    for (DItem* label : {input, output}) {
      EXPECT_EQ(label->galley.captionOwner, nullptr);
      EXPECT_FALSE(galleyFirstLine(label)->flags & kLineCaption);
    }
  }
}

TEST_F(CaptionsTest, AGalleyIndentedUnevenlyUnderAPictureIsNoCaption) {
  // The picture is 200 wide: indents of 40 and 20 (20 and 10 percent) rule
  // the galley out; 20 and 20, and 40 and 4, keep it. The line ends with
  // "end", 16.68 wide in 10-point Helvetica.
  struct Case {
    float left, right;
    bool caption;
  };
  for (const Case& c : {Case{240, 380, false}, Case{220, 380, true}, Case{240, 396, true}}) {
    // A line stretched from left to right by its character spacing.
    const std::string line = "BT /F1 10 Tf 1 0 0 1 " + std::to_string(c.left) + " 485 Tm (Figure) Tj ET\n" +
                             "BT /F1 10 Tf 1 0 0 1 " + std::to_string(c.right - 16.68f) + " 485 Tm (end) Tj ET\n";
    ASSERT_TRUE(open({imageAt(200, 500, 200, 150) + line + body()}, 612, 792, "", kWithCaptions));
    TRVPage* page = analysed();
    DItem* galley = galleyHolding(page, "Figure");
    ASSERT_NE(galley, nullptr);
    EXPECT_EQ(captionScoreBelow(page, page->pictures, galley) > 0, c.caption) << c.left << " " << c.right;
  }
}

TEST_F(CaptionsTest, TwoPicturesWantingOneCaptionLeaveItToTheBetterScore) {
  // The caption sits under the left picture; the right one overlaps it by
  // a little only. Exactly one picture owns it, the left.
  const std::string content = imageAt(100, 500, 200, 150) + imageAt(290, 500, 200, 150) +
                              showAll({{"Figure 2. Two views", 100, 485}}) + body();
  ASSERT_TRUE(open({content}, 612, 792, "", kWithCaptions));
  TRVPage* page = analysed();
  DItem* caption = galleyHolding(page, "Figure 2.");
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(caption->galley.captionOwner, nullptr);
  EXPECT_FLOAT_EQ(caption->galley.captionOwner->rect.left, 100);
  int owners = 0;
  for (DItem* p = page->pictures; p; p = p->next)
    for (CaptionLink* link = p->picture.captions; link; link = link->next)
      if (link->galley == caption && !(link->side & kCaptionBorrowed)) ++owners;
  EXPECT_EQ(owners, 1);
}

TEST_F(CaptionsTest, CaptionWorkGrowsWithThePictures) {
  // Pictures in a staircase, each with its caption (no two captions on one
  // baseline, which would make them one line): the candidates of a picture
  // are looked for near it, the assignment group by group.
  auto pageOf = [](int pictures) {
    std::string content;
    for (int i = 0; i < pictures; ++i) {
      const float x = 20 + 60.0f * static_cast<float>(i % 30), y = 3800 - 15.0f * static_cast<float>(i);
      content += imageAt(x, y, 50, 40) + showAll({{"Fig " + std::to_string(i), x, y - 12, 8}});
    }
    return content;
  };
  expectLinearGrowth(60, [&](int n) {
    ASSERT_TRUE(open({pageOf(n)}, 1900, 4000, "", kWithCaptions));
    TRVPage* page = analysed();
    int owned = 0;
    for (DItem* p = page->pictures; p; p = p->next) owned += p->picture.captionCount;
    EXPECT_EQ(owned, n);
    doc_.reset();
  });
}

}  // namespace
}  // namespace folvo::test
