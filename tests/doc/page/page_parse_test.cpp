// Reading whole pages: /Contents as a stream or an array, content that
// fails part-way, the step budget, the tidy after the run, and extra
// streams parsed beside the page's own list.
#include <gtest/gtest.h>

#include <string>

#include "core/base/chain.h"
#include "core/objects/repair_notes.h"
#include "core/parser/interp_stacks.h"
#include "doc/content/content_run.h"
#include "doc/page/page_display.h"
#include "doc/page/page_state.h"
#include "parse_test_support.h"

namespace folvo::test {
namespace {

const std::vector<int> kThreePaths = {kVisPath, kVisPath, kVisPath};

// No /Contents, or null there (directly or through a reference), is an
// empty page, parsed as any other so that it can be drawn on and selected.
TEST_F(PageParseTest, PageWithoutContentsParsesEmpty) {
  for (const char* contents : {"", "null", "11 0 R"}) {
    load(parsePageBuilder(contents).object(11, "null"));
    EXPECT_EQ(fpPageParse(page), 0) << contents << ": " << trvGetErrorMsg();
    EXPECT_EQ(page->parsed, 1) << contents;
    EXPECT_TRUE(fpPageIsComplete(page)) << contents;
    EXPECT_EQ(page->listHead.next, nullptr) << contents;
  }
}

TEST_F(PageParseTest, ContentsArrayRunsEachStreamInOrder) {
  load(parsePageBuilder("[10 0 R 11 0 R]").stream(10, "<< >>", "0 0 10 10 re f").stream(11, "<< >>", "5 5 1 1 re S"));
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(kinds(), (std::vector<int>{kVisPath, kVisPath}));
  EXPECT_EQ(fpVisPath(nodes()[1])->paintCode, kPaintStroke);
  EXPECT_TRUE(fpPageIsComplete(page));
  EXPECT_EQ(page->modified, 0);
}

TEST_F(PageParseTest, EmptyContentsArrayParsesToAnEmptyList) {
  load(parsePageBuilder("[]"));
  EXPECT_EQ(fpPageParse(page), 0);
  EXPECT_TRUE(fpPageIsComplete(page));
  EXPECT_EQ(page->listHead.next, nullptr);
}

// Content that fails part-way: what follows the failure is still read, and
// the page is marked incomplete so that it is never written back.
struct PartialCase {
  const char* name;
  std::string first;   // the first stream of /Contents
  std::string second;  // the second stream
};

class PartialContentTest : public PageParseTest, public testing::WithParamInterface<PartialCase> {};

std::string nestedSaves(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "q ";
  text += "0 0 4 4 re f ";
  for (int i = 0; i < depth; ++i) text += "Q ";
  return text;
}

TEST_P(PartialContentTest, RestIsReadAndPageMarkedIncomplete) {
  const PartialCase& row = GetParam();
  load(parsePageBuilder("[10 0 R 11 0 R]").stream(10, "<< >>", row.first).stream(11, "<< >>", row.second));
  EXPECT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(page->parsed, 1);
  EXPECT_EQ(page->incomplete, 1);
  EXPECT_FALSE(fpPageIsComplete(page));
  int paths = 0;
  for (const VisObj* node : nodes()) paths += node->kind == kVisPath;
  EXPECT_EQ(paths, 3);
  EXPECT_EQ(doc->readMode, kReadDocumentFile);
  EXPECT_EQ(doc->runBudget, nullptr);
  EXPECT_EQ(doc->arrayLevel, 0);
  EXPECT_EQ(fpOpStackCount(doc), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PartialContentTest,
    testing::Values(PartialCase{"BadSecondStream", "0 0 10 10 re f", "0 0 5 5 re f 1 2 foo 1 1 2 2 re f"},
                    PartialCase{"BadFirstStream", "0 0 10 10 re f 1 0 0 cm 0 0 5 5 re f", "1 1 2 2 re f"},
                    PartialCase{"UnknownOperator", "0 0 10 10 re f frobnicate 0 0 5 5 re f", "1 1 2 2 re f"},
                    PartialCase{"SaveStackPastItsLimit", nestedSaves(129), "0 0 10 10 re f 1 1 2 2 re f"},
                    PartialCase{"OpenArrayAtFailure", "0 0 10 10 re f [ 1 (x) 2 3 4 re", "0 0 5 5 re f 1 1 2 2 re f"},
                    PartialCase{"UnreadableToken", "0 0 10 10 re f /" + std::string(300, 'n') + " 0 0 5 5 re f",
                                "1 1 2 2 re f"}),
    [](const testing::TestParamInfo<PartialCase>& info) { return std::string(info.param.name); });

// A stray endstream inside the content is read past and the page marked
// incomplete; the keyword at the end of a stream whose length was repaired
// (the data then runs up to it) ends the content as any end does.
TEST_F(PageParseTest, EndstreamInsideTheContentMarksThePageIncomplete) {
  loadContent("0 0 1 1 re f endstream 0 0 2 2 re f\nendstream\n0 0 3 3 re f");
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(kinds(), kThreePaths);
  EXPECT_EQ(page->incomplete, 1);

  load(parsePageBuilder("10 0 R").object(10, "<< /Length 5 >>\nstream\n0 0 1 1 re f 0 0 2 2 re f\nendstream"));
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(kinds(), (std::vector<int>{kVisPath, kVisPath}));
  EXPECT_TRUE(fpPageIsComplete(page));
}

TEST_F(PageParseTest, UnknownOperatorInsideCompatibilitySectionKeepsPageComplete) {
  loadContent("BX frobnicate EX 0 0 10 10 re f");
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_TRUE(fpPageIsComplete(page));
  EXPECT_EQ(kinds(), (std::vector<int>{kVisPath}));
}

TEST_F(PageParseTest, OpenArrayAtTheEndOfThePageIsDropped) {
  loadContent("0 0 10 10 re f [ 1 2 << /A");
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_EQ(doc->arrayLevel, 0);
  EXPECT_EQ(doc->dictLevel, 0);
  EXPECT_EQ(fpOpStackCount(doc), 0);
}

TEST_F(PageParseTest, SingleStreamWithFailureKeepsWhatFollows) {
  loadContent("0 0 10 10 re f (x) 5 re 0 0 5 5 re f");
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisPath, kVisPath}));
  EXPECT_EQ(page->incomplete, 1);
}

// A /Contents that is no stream, names an object that does not load (a
// lost or damaged object, one whose text draws itself) or a stream that
// cannot be decoded, holds nothing to draw: as other readers do, the page
// shows the rest, is marked incomplete and the repair is noted by page,
// with the page read only in part.
const char kUndecodable[] = "holds a stream that cannot be read (Unknown filter for stream 'NoSuchFilter')";

struct BadContentsCase {
  const char* name;
  std::string contents;
  std::size_t paths;  // drawn from the sound streams
  const char* note;
};

class BadContentsTest : public PageParseTest, public testing::WithParamInterface<BadContentsCase> {};

TEST_P(BadContentsTest, IsPassedOverAndThePageMarkedIncomplete) {
  const BadContentsCase& row = GetParam();
  load(parsePageBuilder(row.contents, "<< /XObject << /X 13 0 R >> >>")
           .stream(10, "<< >>", "0 0 10 10 re f")
           .object(11, "42")
           .object(13, "/X Do /X Do")
           .stream(14, "<< /Filter /NoSuchFilter >>", "0 0 10 10 re f"));
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(page->parsed, 1);
  EXPECT_EQ(page->incomplete, 1);
  EXPECT_EQ(kinds(), std::vector<int>(row.paths, kVisPath));
  const int32_t count = fpDocRepairCount(doc);
  ASSERT_GE(count, 2);
  EXPECT_EQ(std::string(fpDocRepairNote(doc, count - 2)),
            std::string("Page 1: /Contents ") + row.note + ": passed over");
  EXPECT_STREQ(fpDocRepairNote(doc, count - 1), "Page 1 was read only in part");
  EXPECT_EQ(doc->objLoads, nullptr);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
  EXPECT_EQ(doc->runBudget, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, BadContentsTest,
    testing::Values(BadContentsCase{"Integer", "7", 0, "is no stream or array"},
                    BadContentsCase{"ReferenceToInteger", "11 0 R", 0, "is no stream or array"},
                    BadContentsCase{"ArrayWithInteger", "[10 0 R 11 0 R 10 0 R]", 2, "holds what is no stream"},
                    BadContentsCase{"MissingObject", "12 0 R", 0, "does not load"},
                    BadContentsCase{"ArrayWithMissingObject", "[12 0 R 10 0 R]", 1, "holds what is no stream"},
                    BadContentsCase{"ObjectThatDrawsItself", "13 0 R", 0, "does not load"},
                    BadContentsCase{"StreamThatCannotBeDecoded", "14 0 R", 0, kUndecodable},
                    BadContentsCase{"ArrayWithStreamThatCannotBeDecoded", "[14 0 R 10 0 R]", 1, kUndecodable}),
    [](const testing::TestParamInfo<BadContentsCase>& info) { return std::string(info.param.name); });

// A page of 900,000 filled rectangles, then text: its nodes fit the page's
// memory budget, so the text after them is read (at 776 bytes a path node
// the parse stopped at some 550,000 paths and lost it).
TEST_F(PageParseTest, ManyPathsThenTextFitTheBudget) {
  std::string content;
  content.reserve(900000 * 15 + 64);
  for (int i = 0; i < 900000; ++i) content += "10 10 5 5 re f\n";
  content += "BT /F1 24 Tf 10 10 Td (after) Tj ET\n";
  load(parsePageBuilder("10 0 R", "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>")
           .stream(10, "<< >>", content));
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  EXPECT_TRUE(fpPageIsComplete(page));
  VisObj* last = page->listHead.next;
  while (last && last->next) last = last->next;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->kind, kVisText);
}

// A parse inside a budget gets no more than that budget has left.
TEST_F(PageParseTest, ContentOverItsBudgetStopsIncomplete) {
  std::string content;
  for (int i = 0; i < 200; ++i) content += "0 0 1 1 re f ";
  loadContent(content);
  FPRunBudget outer;
  fpRunBudgetBegin(doc, &outer, {2000, int64_t{1} << 30}, nullptr);
  EXPECT_EQ(fpPageParse(page), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Program runs too long");
  EXPECT_LE(outer.workLeft, 0);
  fpRunBudgetEnd(doc, &outer);
  EXPECT_EQ(page->parsed, 1);
  EXPECT_EQ(page->incomplete, 1);
  EXPECT_GT(nodes().size(), 10u);
  EXPECT_LT(nodes().size(), 200u);
}

// Forms that each draw the next one twice, 40 deep: about a trillion draws
// unless the count of forms drawn stops them.
TEST_F(PageParseTest, FormsMultiplyingWithoutEndStopAtTheBudget) {
  constexpr int kDepth = 40;
  std::string xobjects;
  PdfBuilder builder = parsePageBuilder("10 0 R", "<< /XObject << /F0 20 0 R >> >>");
  builder.stream(10, "<< >>", "/F0 Do");
  for (int i = 0; i < kDepth; ++i) {
    std::string next = "/F" + std::to_string(i + 1);
    std::string resources = i + 1 < kDepth ? "/Resources << /XObject << " + next + " " + std::to_string(21 + i) + " 0 R >> >>" : "";
    std::string body = i + 1 < kDepth ? next + " Do " + next + " Do" : "";
    builder.stream(20 + i, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] " + resources + " >>", body);
  }
  load(builder);
  EXPECT_EQ(fpPageParse(page), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many forms drawn on one page");
  EXPECT_EQ(page->formsRun, kPageFormLimit + 1);
  EXPECT_EQ(page->incomplete, 1);
  EXPECT_EQ(page->gstateFloor, 0);
  EXPECT_EQ(page->formResourcesTop, -1);
}

TEST_F(PageParseTest, ParseRunsUnderItsOwnBudgetAndGivesItBack) {
  loadContent("0 0 10 10 re f");
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_EQ(doc->runBudget, nullptr);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
}

TEST_F(PageParseTest, UnbalancedMarkedContentDoesNotReachAnotherParse) {
  loadContent("0 0 10 10 re f");
  int32_t before = doc->tagTop;
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_EQ(doc->tagTop, before);
}

TEST_F(PageParseTest, ParseClearsModifiedCounterAndParsesOnce) {
  loadContent("0 0 10 10 re f");
  fpPageSetModified(page);
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_EQ(page->modified, 0);
  VisObj* first = page->listHead.next;
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_EQ(page->listHead.next, first);
}

TEST_F(PageParseTest, UnparseEmptiesTheListUntilTheNextParse) {
  loadContent("0 0 10 10 re f 1 0 0 cm");
  ASSERT_EQ(fpPageParse(page), 0);
  ASSERT_EQ(page->incomplete, 1);
  fpPageUnparse(page);
  EXPECT_EQ(page->parsed, 0);
  EXPECT_EQ(page->incomplete, 0);
  EXPECT_EQ(page->listHead.next, nullptr);
  EXPECT_EQ(page->tail, &page->listHead);
  ASSERT_EQ(fpPageParse(page), 0);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisPath}));
}

TEST_F(PageParseTest, ResetStartsAFreshState) {
  loadContent("0 0 10 10 re f");
  page->gstateDepth = 3;
  page->gstate.lineWidth = 7;
  page->pathHead.next = reinterpret_cast<PathOp*>(&page->pathHead);
  fpPageReset(page);
  EXPECT_EQ(page->gstateDepth, 0);
  EXPECT_EQ(page->gstate.lineWidth, 1);
  EXPECT_EQ(page->pathHead.next, nullptr);
  EXPECT_EQ(page->tail, &page->listHead);
}

TEST_F(PageParseTest, ExtraStreamParsesIntoItsOwnList) {
  loadContent("0 0 10 10 re f");
  TRVChain* chain = trvChainCreate(4096);
  ASSERT_NE(chain, nullptr);
  FPStream extra = {};
  EXPECT_EQ(fpPageParseStreamToList(page, &extra, chain, nullptr, nullptr), nullptr);
  EXPECT_EQ(trvGetError(), kErrParsing);
  EXPECT_STREQ(trvGetErrorMsg(), "Page has not yet been parsed");

  ASSERT_EQ(fpPageParse(page), 0);
  VisObj* own = page->listHead.next;
  VisObj* own_tail = page->tail;
  FPObj* stream = fpDocGetObj(doc, fpObjKeyMake(10, 0));
  ASSERT_NE(stream, nullptr);
  const FPMatrix shift = {2, 0, 0, 2, 5, 5};
  VisObj* list = fpPageParseStreamToList(page, stream->v.stream, chain, &shift, nullptr);
  ASSERT_NE(list, nullptr) << trvGetErrorMsg();
  EXPECT_TRUE(trvChainOwns(chain, list));
  EXPECT_EQ(list->kind, kVisPath);
  EXPECT_EQ(list->bbox.right, 25);
  EXPECT_EQ(page->listHead.next, own);
  EXPECT_EQ(page->tail, own_tail);
  EXPECT_EQ(own->bbox.right, 10);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
  trvChainFree(chain);
}

// The arrays a page's content makes (a dash pattern before its text, the
// operands of TJ inside it) go with the page's memory: parsing the page
// again and again leaves the document's own memory as the first parse left
// it.
TEST_F(PageParseTest, ContentArraysGoWithThePageNotTheDocument) {
  std::string content = "[4 2] 0 d ";
  for (int i = 0; i < 50; ++i) content += "BT /F1 12 Tf 10 10 Td [(ab) -20 (cd) 30 (ef)] TJ ET ";
  content += "0 0 10 10 re S";
  loadContent(content, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  ASSERT_TRUE(fpPageIsComplete(page));
  EXPECT_TRUE(trvChainOwns(page->chain, page->gstate.dashArray));
  const std::size_t used = trvChainUsed(doc->mainChain);
  for (int i = 0; i < 20; ++i) {
    fpPageUnparse(page);
    ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  }
  EXPECT_EQ(trvChainUsed(doc->mainChain), used);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
}

TEST_F(PageParseTest, DisplayListAccessorsParseFirst) {
  loadContent("0 0 10 10 re f 0 0 5 5 re S");
  int rc = -1;
  VisObj* first = fpPageGetVisList(page, &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, page->listHead.next);
  int32_t count = 0;
  VisObj** all = fpPageCollectVisObjects(page, &count);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(all[0], first);
  std::free(all);
  int32_t drawn = -1;
  EXPECT_EQ(fpPageCountTextObjects(page, &drawn), 0);
  EXPECT_EQ(drawn, 0);
}

TEST_F(PageParseTest, DisplayListAccessorsReportParseFailures) {
  int rc = 0;
  EXPECT_EQ(fpPageGetVisList(nullptr, &rc), nullptr);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(rc, trvGetError());
  int32_t count = 5;
  EXPECT_EQ(fpPageCollectVisObjects(nullptr, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fpPageCountTextObjects(nullptr, nullptr), -1);
}

TEST_F(PageParseTest, TextCountLeavesOutControlTextAndCountsDrawnText) {
  loadContent("0 0 10 10 re f");
  ASSERT_EQ(fpPageParse(page), 0);
  struct Row {
    FPFont* font;
    uint8_t mode;
    uint8_t flags;
  };
  const Row rows[] = {{nullptr, 0, 0}, {nullptr, 3, 0}, {nullptr, 3, kTextInvisible}, {doc->controlFont, 0, 0}, {nullptr, 0x17, 0}};
  for (const Row& row : rows) {
    VisObj* node = fpVisAlloc(page->chain, kVisText);
    ASSERT_NE(node, nullptr);
    fpVisText(node)->font = row.font;
    fpVisText(node)->renderMode = row.mode;
    fpVisText(node)->textFlags = row.flags;
    page->tail->next = node;
    node->prev = page->tail;
    page->tail = node;
  }
  int32_t drawn = 0;
  EXPECT_EQ(fpPageCountTextObjects(page, &drawn), 4);
  EXPECT_EQ(drawn, 3);
}

}  // namespace
}  // namespace folvo::test
