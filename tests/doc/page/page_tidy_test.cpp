// The tidy after a parse: clips that cover the page, empty save levels and
// marked content, change spans, clips given their own save level, the
// optional removal of clips that clip nothing, and change ids from /CI.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/base/engine_settings.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/page/page_tidy.h"
#include "parse_test_support.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

constexpr int P = kVisPath, S = kVisGSave, R = kVisGRestore;

struct TidyCase {
  const char* name;
  std::string content;
  std::vector<int> kinds;
};

class TidyContentTest : public PageParseTest, public testing::WithParamInterface<TidyCase> {};

TEST_P(TidyContentTest, ListAfterParse) {
  loadContent(GetParam().content);
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(kinds(), GetParam().kinds);
  // Every prev link matches the forward walk, and the tail is the last node.
  const VisObj* previous = &page->listHead;
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    EXPECT_EQ(node->prev, previous);
    previous = node;
  }
  EXPECT_EQ(page->tail, previous);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TidyContentTest,
    testing::Values(
        TidyCase{"EmptySavePair", "q Q", {}},
        TidyCase{"EmptyPairsAfterContent", "0 0 1 1 re f q Q q q Q Q", {P}},
        TidyCase{"DoubledSave", "q q 0 0 1 1 re f Q Q", {S, P, R}},
        TidyCase{"TripledSave", "q q q 0 0 1 1 re f Q Q Q", {S, P, R}},
        TidyCase{"DoubledSaveWithContentBetween", "q 2 2 1 1 re f q 0 0 1 1 re f Q Q", {S, P, S, P, R, R}},
        TidyCase{"UnclosedOuterSave", "q q 0 0 1 1 re f", {S, P}},
        TidyCase{"ClipOfTheCropBox", "0 0 200 100 re W n 10 10 5 5 re f", {P}},
        TidyCase{"ClipOfTheCropBoxWithinHalfAUnit", "-0.4 0.3 200.2 99.5 re W n 10 10 5 5 re f", {P}},
        TidyCase{"ClipBeyondTheCropBox", "-10 -10 400 300 re W* n 10 10 5 5 re f", {P}},
        TidyCase{"ClipOfPartOfThePageAtTheStart", "0 0 100 100 re W n 10 10 5 5 re f", {S, P, P, R}},
        TidyCase{"ClipRightAfterASave", "q 10 10 50 50 re W n 0 0 5 5 re f Q 1 1 1 1 re f", {S, P, P, R, P}},
        TidyCase{"ClipInAnUnclosedSave", "q 10 10 50 50 re W n 0 0 5 5 re f", {S, P, P, R}},
        TidyCase{"ClipInsideASaveLevel", "q 0 0 1 1 re f 10 10 50 50 re W n 0 0 5 5 re f Q 2 2 1 1 re f",
                 {S, P, S, P, P, R, R, P}},
        TidyCase{"ClipAfterAClosedLevel", "q 0 0 1 1 re f Q 10 10 50 50 re W n 0 0 5 5 re f", {S, P, R, S, P, P, R}},
        TidyCase{"PaintedClip", "10 10 50 50 re W f", {P, S, P, R}},
        TidyCase{"TwoClipsInARow", "10 10 50 50 re W n 20 20 5 5 re W n 0 0 1 1 re f", {S, P, S, P, P, R, R}}),
    [](const testing::TestParamInfo<TidyCase>& info) { return std::string(info.param.name); });

// Content that repeats `piece` n times.
std::string repeated(const std::string& piece, int n) {
  std::string content;
  for (int i = 0; i < n; ++i) content += piece;
  return content;
}

// Shapes of content whose tidy once walked the rest of the list for every
// node: clips without save levels, clips that cover the page, nested save
// levels and nested change spans.
struct TidyGrowthCase {
  const char* name;
  std::string piece;  // repeated n times
  std::string tail;   // repeated n times after the pieces
};

class TidyGrowthTest : public PageParseTest, public testing::WithParamInterface<TidyGrowthCase> {};

TEST_P(TidyGrowthTest, ParseGrowsLinearly) {
  expectLinearGrowth(1000, [&](int n) {
    loadContent(repeated(GetParam().piece, n) + repeated(GetParam().tail, n));
    ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TidyGrowthTest,
    testing::Values(TidyGrowthCase{"ClipOnlyRectangles", "10 10 50 50 re W n\n", ""},
                    TidyGrowthCase{"PageCoveringClips", "0 0 200 100 re W n 1 1 2 2 re f\n", ""},
                    TidyGrowthCase{"ClipsInOpenLevels", "q 10 10 50 50 re W n 1 1 2 2 re f\n", ""},
                    TidyGrowthCase{"NestedDoubledSaves", "q q 1 1 2 2 re f\n", "Q Q\n"},
                    TidyGrowthCase{"NestedChangeSpans", "/Span << /CI 1 >> BDC 1 1 2 2 re f\n", "EMC\n"}),
    [](const testing::TestParamInfo<TidyGrowthCase>& info) { return std::string(info.param.name); });

TEST_F(PageParseTest, RemovedPageClipGivesItsGroupItsOwnClipParent) {
  loadContent("10 10 150 80 re W n q 0 0 200 100 re W n 10 10 5 5 re f Q");
  ASSERT_EQ(fpPageParse(page), 0);
  std::vector<VisObj*> list = nodes();
  ASSERT_EQ(kinds(), (std::vector<int>{S, P, S, P, R, R}));
  VisObj* outer = list[1];
  EXPECT_EQ(list[3]->clipParent, outer);
}

TEST_F(PageParseTest, RedundantClipsGoWhenTheEngineAsks) {
  fpSetRemoveRedundantClips(1);
  loadContent("q 10 10 50 50 re W n 20 20 10 10 re W n 22 22 1 1 re f Q "
              "q 100 10 50 50 re W n 0 0 200 5 re f Q");
  int rc = fpPageParse(page);
  fpSetRemoveRedundantClips(0);
  ASSERT_EQ(rc, 0);
  // Both clips of the first level hold what they clip; the second level's
  // clip cuts its path.
  std::vector<int> expected = {S, S, P, R, R, S, P, P, R};
  EXPECT_EQ(kinds(), expected);
  EXPECT_EQ(fpVisPath(nodes()[2])->paintCode, kPaintFill);
  EXPECT_EQ(fpVisPath(nodes()[6])->paintCode, kPaintClip);
}

// A shading painted by sh covers its clip's box, or the page without one:
// a clip it takes another box from stays, though it covers the page or
// holds everything after it, so that the list written and read back paints
// the shading over the same box; a clip of just the page goes.
TEST_F(PageParseTest, ClipBoundingAShadingStaysWhereItsBoxCounts) {
  const std::string resources =
      "<< /Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << "
      "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >>";
  const struct {
    const char* content;
    bool removeRedundant;
    std::vector<int> kinds;
    float left, bottom, right, top;  // the shading's area
  } rows[] = {{"0 0 200 240 re W n /Sh1 sh", false, {S, P, P, R}, 0, 0, 200, 240},
              {"-0.4 0.3 200.2 99.5 re W n /Sh1 sh", false, {S, P, P, R}, -0.4f, 0.3f, 199.8f, 99.8f},
              {"10 10 150 80 re W n 0 0 200 100 re W n /Sh1 sh", false, {S, P, S, P, P, R, R}, 0, 0, 200, 100},
              {"0 0 200 100 re W n /Sh1 sh", false, {P}, 0, 0, 200, 100},
              {"10 10 50 50 re W n /Sh1 sh", true, {S, P, P, R}, 10, 10, 60, 60}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.content);
    PageParseTest::TearDown();
    PageParseTest::SetUp();
    fpSetRemoveRedundantClips(row.removeRedundant);
    loadContent(row.content, resources);
    const int rc = fpPageParse(page);
    fpSetRemoveRedundantClips(0);
    ASSERT_EQ(rc, 0) << trvGetErrorMsg();
    ASSERT_EQ(kinds(), row.kinds);
    const VisObj* shading = nullptr;
    for (VisObj* node : nodes())
      if (node->kind == kVisPath && fpVisPath(node)->paintCode == kPaintShading) shading = node;
    ASSERT_NE(shading, nullptr);
    EXPECT_NEAR(shading->bbox.left, row.left, 1e-4);
    EXPECT_NEAR(shading->bbox.bottom, row.bottom, 1e-4);
    EXPECT_NEAR(shading->bbox.right, row.right, 1e-4);
    EXPECT_NEAR(shading->bbox.top, row.top, 1e-4);
  }
}

class MarkedTidyTest : public PageParseTest {
 protected:
  void SetUp() override {
    PageParseTest::SetUp();
    loadContent("0 0 1 1 re f");
    ASSERT_EQ(fpPageParse(page), 0);
    fpPageUnlinkVisRangeAll();
  }

  void fpPageUnlinkVisRangeAll() {
    page->listHead.next = nullptr;
    page->tail = &page->listHead;
  }

  VisObj* add(int kind) {
    VisObj* node = fpVisAlloc(page->chain, kind);
    node->prev = page->tail;
    page->tail->next = node;
    page->tail = node;
    return node;
  }

  // A BDC tagged `tag` whose property dictionary holds /CI `changeId`
  // (none for 0) and, with `other`, a second key.
  VisObj* addBDC(const char* tag, int changeId, bool other = false) {
    VisObj* node = add(kVisBDC);
    node->tag = fpObjMakeName(fpNameIntern(tag));
    FPDict* dict = fpDictCreate(doc);
    if (changeId) fpDictPutKey(dict, "CI", fpObjInt(changeId));
    if (other) fpDictPutKey(dict, "Lang", fpObjName("en"));
    fpVisMarked(node)->operand = fpObjMakeDict(dict);
    return node;
  }
};

TEST_F(MarkedTidyTest, EmptyMarkedContentIsRemoved) {
  addBDC("Span", 0);
  add(kVisEMC);
  add(kVisPath);
  add(kVisBMC);
  add(kVisEMC);
  fpPageTidy(page);
  EXPECT_EQ(kinds(), (std::vector<int>{P, kVisBMC, kVisEMC}));
}

TEST_F(MarkedTidyTest, DoubledChangeSpanLosesItsOuterSpan) {
  VisObj* outer = addBDC("Span", 3, true);
  VisObj* inner = addBDC("Span", 4, true);
  add(kVisPath);
  add(kVisEMC);
  add(kVisPath);
  VisObj* outerEnd = add(kVisEMC);
  fpPageTidy(page);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisBDC, P, kVisEMC, P}));
  EXPECT_EQ(nodes()[0], inner);
  for (VisObj* node : nodes()) {
    EXPECT_NE(node, outer);
    EXPECT_NE(node, outerEnd);
  }
}

TEST_F(MarkedTidyTest, SpanWithoutItsEMCStays) {
  addBDC("Span", 3);
  addBDC("Span", 4);
  add(kVisPath);
  fpPageTidy(page);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisBDC, kVisBDC, P}));
}

TEST_F(MarkedTidyTest, SpansOfOtherTagsAreNotChangeSpans) {
  addBDC("P", 3);
  addBDC("Span", 4);
  add(kVisPath);
  add(kVisEMC);
  add(kVisEMC);
  fpPageTidy(page);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisBDC, kVisBDC, P, kVisEMC, kVisEMC}));
}

TEST_F(MarkedTidyTest, ChangeIdsComeFromDirectPropertyDictionaries) {
  VisObj* direct = add(kVisPath);
  VisObj* indirect = add(kVisPath);
  VisObj* named = add(kVisPath);
  FPDict* own = fpDictCreate(doc);
  fpDictPutKey(own, "CI", fpObjInt(7));
  direct->tag = fpObjMakeDict(own);
  FPDict* stored = fpDocNewDictObj(doc);
  fpDictPutKey(stored, "CI", fpObjInt(8));
  indirect->tag = fpObjMakeDict(stored);
  named->tag = *fpObjName("CI");
  EXPECT_EQ(fpPageSetChangeIds(page), 0);
  EXPECT_EQ(direct->changeId, 7);
  EXPECT_EQ(indirect->changeId, 0);
  EXPECT_EQ(named->changeId, 0);
}

}  // namespace
}  // namespace folvo::test
