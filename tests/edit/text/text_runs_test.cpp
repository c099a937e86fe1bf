// Text nodes as editing works with them: the split at the content parser's
// gap markers, the join of neighbouring nodes into runs, and the explosion
// of a node into single glyphs standing where the node drew them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/objects/char_string_alloc.h"
#include "core/objects/char_string_ops.h"
#include "doc/content/text_node.h"
#include "doc/content/text_run_hooks.h"
#include "edit/text/text_runs.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

constexpr const char* kHelvetica = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
const DocTextRunHooks kPasses = {fpPageSplitTextAtMarkers, fpPageJoinTextRuns};

class TextRunsTest : public EditPageTest {
 protected:
  // Reads the page (turned by `rotate` degrees) as the content draws it,
  // without the passes the parse runs, so that a test can run them itself.
  void loadRaw(const std::string& content, int rotate = 0) {
    fpDocSetTextRunHooks(nullptr);
    load(parsePageBuilder("10 0 R /Rotate " + std::to_string(rotate), kHelvetica).stream(10, "<< >>", content));
    fpDocSetTextRunHooks(&kPasses);
  }

  std::vector<VisObj*> texts() const {
    std::vector<VisObj*> out;
    for (VisObj* node : nodes())
      if (node->kind == kVisText) out.push_back(node);
    return out;
  }
};

// "A" with a width of 667 units at 12 points ends 8.004 points after its start.
std::string twoNodes(float size, float gap, const char* second = "B", const char* first = "A") {
  const float width = (std::string(first) == "A " ? 667 + 278 : 667) * size / 1000;
  return "BT /F1 " + std::to_string(size) + " Tf 1 0 0 1 10 10 Tm (" + first + ") Tj ET BT /F1 " +
         std::to_string(size) + " Tf 1 0 0 1 " + std::to_string(10 + width + gap) + " 10 Tm (" + second + ") Tj ET\n";
}

TEST_F(TextRunsTest, WideLetterSpacingSplitsAtTheGapMarker) {
  loadRaw("BT /F1 12 Tf 20 Tc 10 10 Td (AB) Tj ET\n");
  ASSERT_EQ(texts().size(), 1u);
  VisObj* node = texts()[0];
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  ASSERT_EQ(glyphs->count, 3) << "A, the gap marker, B";
  ASSERT_EQ(glyphs->entries[1].code, kTextGapCode);
  const FPCharEntry b = glyphs->entries[2];
  ASSERT_EQ(fpPageSplitTextAtMarkers(page), 0);
  const std::vector<VisObj*> parts = texts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(fpVisText(parts[0])->glyphs->count, 1);
  ASSERT_EQ(fpVisText(parts[1])->glyphs->count, 1);
  const FPCharEntry& placed = fpVisText(parts[1])->glyphs->entries[0];
  EXPECT_EQ(placed.code, static_cast<uint32_t>('B'));
  EXPECT_NEAR(placed.x0, b.x0, 0.01);
  EXPECT_NEAR(placed.y0, b.y0, 0.01);
}

TEST_F(TextRunsTest, AMarkerAtTheEndIsMadeInertAndSplitOff) {
  loadContent("BT /F1 12 Tf 10 10 Td (AB) Tj ET\n", kHelvetica);
  VisText* text = fpVisText(texts()[0]);
  FPCharString* longer = fpCharStringAlloc(page->chain, 3);
  ASSERT_NE(longer, nullptr);
  fpCharStringCopyEntries(longer->entries, text->glyphs->entries, 2);
  longer->entries[2] = {kTextGapCode, 0, 0, 0, 0};
  glyphSetUnset(&longer->entries[2]);
  text->glyphs = longer;
  ASSERT_EQ(fpPageSplitTextAtMarkers(page), 0);
  const std::vector<VisObj*> parts = texts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(fpVisText(parts[0])->glyphs->count, 2) << "the glyphs stay in the first part";
  ASSERT_EQ(fpVisText(parts[1])->glyphs->count, 1);
  EXPECT_EQ(fpVisText(parts[1])->glyphs->entries[0].code, kTextInertGapCode);
}

struct JoinCase {
  float size;
  float gap;
  const char* first;
  bool joins;
};

class TextJoinTest : public TextRunsTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(TextJoinTest, NeighboursJoinWhenCloseEnough) {
  const JoinCase& c = GetParam();
  loadRaw(twoNodes(c.size, c.gap, "B", c.first));
  ASSERT_EQ(texts().size(), 2u);
  VisObj* head = texts()[0];
  ASSERT_EQ(fpPageJoinTextRuns(page), 0);
  EXPECT_EQ(texts().size(), c.joins ? 1u : 2u);
  EXPECT_EQ(fpTextRunLength(head), c.joins ? 2 : 1);
  if (c.joins) {
    EXPECT_EQ(fpVisText(head)->glyphs->count, 2) << "the head holds the run's glyphs";
    EXPECT_EQ(fpVisText(fpTextRunAdvance(head, 1))->runOffset, 1);
  }
  const int32_t glyphs = fpVisText(head)->glyphs->count;
  ASSERT_EQ(fpPageJoinTextRuns(page), 0);
  EXPECT_EQ(fpTextRunLength(head), c.joins ? 2 : 1) << "joining again changes nothing";
  EXPECT_EQ(fpVisText(head)->glyphs->count, glyphs);
}

INSTANTIATE_TEST_SUITE_P(Gaps, TextJoinTest,
                         ::testing::Values(JoinCase{12, 0.5f, "A", true}, JoinCase{12, 1.0f, "A", false},
                                           JoinCase{50, 2.2f, "A", true}, JoinCase{50, 2.4f, "A", false},
                                           JoinCase{12, 0.1f, "A ", false}));

// A page's /Rotate turns only how it is shown: the content's neighbours
// join alike, so words a typesetter set apart are never one run.
TEST_F(TextRunsTest, NeighboursJoinAlikeOnAPageTurnedEachWay) {
  for (const int rotate : {0, 90, 180, 270})
    for (const float gap : {0.5f, 3.0f}) {
      loadRaw(twoNodes(12, gap), rotate);
      ASSERT_EQ(texts().size(), 2u);
      ASSERT_EQ(fpPageJoinTextRuns(page), 0);
      EXPECT_EQ(texts().size(), gap < 1 ? 1u : 2u) << "turned " << rotate << ", " << gap << " points apart";
    }
}

TEST_F(TextRunsTest, ANodeOffTheRunsBaselineDoesNotJoin) {
  // B starts 0.036 point below A's baseline, as the source of a real page
  // draws it: in one run it would be made editable on A's baseline.
  for (const float drop : {0.0f, 0.036f}) {
    loadRaw("BT /F1 12 Tf 1 0 0 1 10 10 Tm (A) Tj ET BT /F1 12 Tf 1 0 0 1 18.104 " + std::to_string(10 - drop) +
            " Tm (B) Tj ET\n");
    ASSERT_EQ(fpPageJoinTextRuns(page), 0);
    EXPECT_EQ(texts().size(), drop == 0 ? 1u : 2u) << drop;
  }
}

TEST_F(TextRunsTest, ARunOfThreeHundredGlyphsKeepsEveryOffset) {
  std::string content = "BT /F1 12 Tf 10 10 Td";
  for (int i = 0; i < 300; ++i) content += " (A) Tj";
  loadRaw(content + " ET\n");
  ASSERT_EQ(texts().size(), 300u);
  VisObj* head = texts()[0];
  ASSERT_EQ(fpPageJoinTextRuns(page), 0);
  ASSERT_EQ(fpTextRunLength(head), 300);
  std::vector<int32_t> offsets(300);
  ASSERT_EQ(fpTextGetRunCodes(head, offsets.data(), 300), 300);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(offsets[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(fpVisText(head)->glyphs->count, 300);
}

TEST_F(TextRunsTest, ThePageParseSplitsAtMarkersThenJoinsRuns) {
  // A wide letter spacing puts a marker between A and B: two nodes. The
  // two close nodes after them join into one run.
  loadContent("BT /F1 12 Tf 20 Tc 10 10 Td (AB) Tj ET " + twoNodes(12, 0.5f), kHelvetica);
  const std::vector<VisObj*> parts = texts();
  ASSERT_EQ(parts.size(), 3u) << "A, B and the run";
  EXPECT_EQ(fpVisText(parts[0])->glyphs->count, 1);
  EXPECT_EQ(fpVisText(parts[1])->glyphs->count, 1);
  EXPECT_EQ(fpTextRunLength(parts[2]), 2);
  EXPECT_EQ(fpVisText(parts[2])->glyphs->count, 2);
}

TEST_F(TextRunsTest, ExplodedGlyphsStandWhereTheNodeDrewThem) {
  loadContent("BT /F1 12 Tf 2 Tc 3 Ts 10 10 Td [(He) -300 (llo)] TJ ET\n", kHelvetica);
  std::vector<FPCharEntry> before;
  for (VisObj* node : texts())
    for (int32_t i = 0; i < fpVisText(node)->glyphs->count; ++i) before.push_back(fpVisText(node)->glyphs->entries[i]);
  std::vector<FPCharEntry> after;
  for (VisObj* node : texts()) {
    int32_t count = 0;
    VisObj** pieces = fpTextExplode(page->chain, node, &count);
    ASSERT_NE(pieces, nullptr);
    for (int32_t i = 0; i < count; ++i) {
      ASSERT_EQ(fpVisText(pieces[i])->glyphs->count, 1);
      after.push_back(fpVisText(pieces[i])->glyphs->entries[0]);
    }
    std::free(pieces);
  }
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].code, before[i].code);
    EXPECT_NEAR(after[i].x0, before[i].x0, 0.001) << i;
    EXPECT_NEAR(after[i].y0, before[i].y0, 0.001) << i;
    EXPECT_NEAR(after[i].x1, before[i].x1, 0.001) << i;
  }
}

}  // namespace
}  // namespace folvo::test
