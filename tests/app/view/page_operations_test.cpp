/*
 * Checks the page operations themselves, mostly on a real ten-page document that is skipped when
 * the corpus is absent. FakeView records what an operation asks of the view, ScriptedPrompt
 * supplies answers and keeps messages, and a status hook collects progress texts. Tests compare
 * these records with page boxes, turns, the undo stack and files saved and opened again.
 * Operations take page indexes from 0, while GoToPage and the texts shown to the user count from
 * 1.
 */
#include "view/page_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/arrange/page_edits.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/model/document_access.h"
#include "doc/model/document_open.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/write/save.h"
#include "edit/engine/edit_prepare.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "shell/app_test_helpers.h"
#include "shell/progress_callbacks.h"
#include "shell/sollex_doc.h"
#include "support/file_io.h"
#include "support/page_oracle.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"
#include "view/page_paint.h"
#include "view/page_units.h"
#include "view/tools/fake_view_host.h"
#include "view/tools/select_tool.h"

namespace {

using folvo::test::ScriptedPrompt;

// The rules of the view moves, one row per case.
TEST(PageAfterDelete, Table) {
  // The count is what remains after the deletion: 10 pages less 3 gives 7 in the first row. The
  // result is a page number from 1, as GoToPage takes it, and 0 means the view does not move.
  struct Row {
    int remembered, count, current, shown;
  } rows[] = {
      {3, 7, 3, 3},   // pages 3 to 5 of 10 deleted while on page 4
      {5, 4, 5, 4},   // the last two of 6 while on page 6
      {1, 5, 0, 1},   // the first page while on it
      {4, 4, 4, 3},   // the last page of 5 while on it
      {0, 7, 1, 0},   // pages after the current one: stay
      {0, 3, 5, 3},   // the current page beyond the end: the last page
      {6, 2, 6, 2},   // more than one page beyond the end: the last page
  };
  for (const Row& row : rows) {
    EXPECT_EQ(pageAfterDelete(row.remembered, row.count, row.current), row.shown)
        << row.remembered << " " << row.count << " " << row.current;
  }
}

// An odd number of quarter turns swaps width and height, so half of a turned letter page is 396 by
// 306 instead of 306 by 396.
TEST(PageUnits, SizesAndFactors) {
  const FPRect letter{792, 0, 0, 612};  // top, left, bottom, right
  float w = 50, h = 50;
  PageSizeToPoints(shownPageSize(letter, 0), kUnitPercent, &w, &h);
  EXPECT_FLOAT_EQ(w, 306);
  EXPECT_FLOAT_EQ(h, 396);
  w = 50, h = 50;
  PageSizeToPoints(shownPageSize(letter, 1), kUnitPercent, &w, &h);
  EXPECT_FLOAT_EQ(w, 396);
  EXPECT_FLOAT_EQ(h, 306);
  // An inch is 72 points: 2 and 3 inches give 144 and 216.
  w = 2, h = 3;
  PageSizeToPoints(shownPageSize(letter, 0), kUnitInches, &w, &h);
  EXPECT_FLOAT_EQ(w, 144);
  EXPECT_FLOAT_EQ(h, 216);
  // Reads the 144 and 216 left by the call above; a pica is 12 points, so they become 12 and 18.
  PageSizeFromPoints(shownPageSize(letter, 0), kUnitPicas, &w, &h);
  EXPECT_FLOAT_EQ(w, 12);
  EXPECT_FLOAT_EQ(h, 18);

  // The factors apply to the page's own axes, not to the shown ones. At 4.25 inches the width is
  // 306 of 612 points, a factor of 0.5; 396 points across a page turned three quarters is half of
  // its 792 height.
  struct Row {
    int rotation, unit;
    float w, h, sx, sy;
  } rows[] = {
      {0, kUnitPercent, 50, 200, 0.5f, 2.0f},
      {1, kUnitPercent, 50, 200, 2.0f, 0.5f},  // shown width is the page's height
      {0, kUnitInches, 4.25f, 11, 0.5f, 1.0f},
      {3, kUnitPoints, 396, 306, 0.5f, 0.5f},
      {0, kUnitCentimetres, 21.59f, 27.94f, 1.0f, 1.0f},
  };
  for (const Row& row : rows) {
    float sx = 0, sy = 0;
    PageScaleFactors(letter, row.rotation, row.unit, row.w, row.h, &sx, &sy);
    EXPECT_NEAR(sx, row.sx, 1e-3) << row.rotation << " " << row.unit;
    EXPECT_NEAR(sy, row.sy, 1e-3) << row.rotation << " " << row.unit;
  }
}

// A global, so that the status hook can reach it without capturing the fixture; SetUp empties it
// for each test.
std::vector<std::string> gStatus;

// The view as the operations see it, recording what they asked of it.
class FakeView : public PageOpsView {
 public:
  FPDoc* GetDocument() const override { return doc; }
  int GetPageNumber() const override { return page; }
  void DropPage() override { ++drops; }
  // Keeps the number exactly as asked, then clamps the index as a view would. With 7 pages, 3
  // gives index 2 and 9 gives index 6; an empty document gives 0. The document must be set first.
  void GoToPage(int number) override {
    moves.push_back(number);
    page = std::clamp(number - 1, 0, std::max(doc->pageCount - 1, 0));
  }
  void PageCountChanged() override { ++countChanges; }
  void SetModified() override { modified = true; }
  FPRect GetVisiblePageRect() const override { return visible; }
  // A null rectangle is counted but leaves the last recorded one in place.
  void InvalidatePageRect(const FPRect* rect) override {
    ++invalidations;
    if (rect) invalidated = *rect;
  }
  void SelectSelectionTool() override { selectionTool = true; }
  void FontsChanged() override { ++fontChanges; }
  // Stays null unless a fixture sets tool, so operations in CropUndoTest run without a selection
  // tool.
  VantaSelectObj* SelectTool() override { return tool; }

  FPDoc* doc = nullptr;
  VantaSelectObj* tool = nullptr;
  int page = 0;
  int drops = 0, countChanges = 0, invalidations = 0, fontChanges = 0;
  bool modified = false, selectionTool = false;
  std::vector<int> moves;
  FPRect visible{};
  FPRect invalidated{};
};

// A real ten-page document with outlines, opened as the application opens it.
class PageOperationsTest : public folvo::test::AppScratchTest {
 protected:
  // A skip returns from here at once, leaving the document and the tool unset, and TearDown has to
  // cope with that.
  void SetUp() override {
    AppScratchTest::SetUp();
    const std::filesystem::path corpus = folvo::test::corpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    source = corpus / "qpdf/outlines-split-01-10.pdf";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no " << source;
    setUpToolkitData("");  // before the document starts the engine
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(source.string()), 0);
    view.doc = doc->GetFPDoc();
    // The host, the tool and the operations share the document's one selection, so a step recorded
    // by an operation is there for the tool to undo.
    host.select = fpDocGetSelect(view.doc);
    selectTool = std::make_unique<VantaSelectObj>(&host, host.select);
    view.tool = selectTool.get();
    gStatus.clear();
    setStatusTextHook([](const std::string& text) { gStatus.push_back(text); });
  }
  // Runs after a skipped SetUp too, hence the check on the page. The tool goes first because it
  // points at the host, and the page is released while the document is still alive.
  void TearDown() override {
    selectTool.reset();
    if (host.page) fpPageRelease(host.page);
    setStatusTextHook(nullptr);
    AppScratchTest::TearDown();
  }

  FPDoc* pdf() { return doc->GetFPDoc(); }
  int rotationOf(int index) {
    FPPage* page = fpDocGetPage(pdf(), index);
    const int rotation = fpPageGetRotation(page);
    fpPageRelease(page);
    return rotation;
  }
  FPRect boxOf(int index, bool crop) {
    FPPage* page = fpDocGetPage(pdf(), index);
    const FPRect box = crop ? *fpPageGetCropBox(page) : *fpPageGetMediaBox(page);
    fpPageRelease(page);
    return box;
  }
  // Returns the path even when saving fails, because a method with a result cannot use ASSERT; the
  // test goes on and fails again on reading.
  std::filesystem::path save(const std::string& name) {
    const std::filesystem::path out = dir / name;
    EXPECT_EQ(fpDocSave(out.c_str(), pdf(), 0, 0, 0), 0) << trvGetErrorMsg();
    return out;
  }

  // Shows page `index` (from 0) to the view and its selection tool.
  FPPage* Show(int index) {
    // The host keeps the page until the next Show or TearDown, so the caller must not release the
    // one returned.
    view.page = index;
    if (host.page) fpPageRelease(host.page);
    host.page = fpDocGetPage(pdf(), index);
    return host.page;
  }

  ScriptedPrompt prompt;
  std::filesystem::path source;
  // Declared ahead of the host, the tool and the view, so it is destroyed after them; they hold
  // pointers into it.
  std::unique_ptr<CSollexVantaDoc> doc;
  folvo::test::FakeViewHost host;
  std::unique_ptr<VantaSelectObj> selectTool;
  FakeView view;
  PageOperations ops{&view};
};

// The arguments are the last index and a count: 4 and 3 remove indexes 4, 3 and 2. Going backwards
// keeps the indexes still to be deleted valid. The view was on one of them and lands on index 2,
// the page that followed the run.
TEST_F(PageOperationsTest, DeleteMovesTheViewAndKeepsOutlinesTrue) {
  // Stays empty when the outlines cannot be read, and then only the outline checks are left out.
  std::vector<int> before;
  if (folvo::test::pageOraclesAvailable()) before = folvo::test::outlineTargets(source).value_or(before);
  view.page = 3;
  EXPECT_EQ(ops.DeletePages(4, 3), 0);
  EXPECT_EQ(pdf()->pageCount, 7);
  EXPECT_EQ(view.page, 2);
  EXPECT_TRUE(view.modified);
  EXPECT_GE(view.drops, 1);
  const std::vector<std::string> deleting = {"deleting page 5", "deleting page 4", "deleting page 3"};
  EXPECT_TRUE(std::search(gStatus.begin(), gStatus.end(), deleting.begin(), deleting.end()) != gStatus.end());
  EXPECT_EQ(gStatus.back(), "");
  EXPECT_TRUE(prompt.messages.empty());
  if (before.empty()) return;
  const auto after = folvo::test::outlineTargets(save("deleted.pdf"));
  ASSERT_TRUE(after);
  ASSERT_EQ(after->size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int t = before[i];
    // Targets count from 1. Those on deleted pages 3 to 5 become 0, later ones move down by three
    // (7 becomes 4), and earlier ones stay.
    const int expected = t >= 3 && t <= 5 ? 0 : t > 5 ? t - 3 : t;
    EXPECT_EQ((*after)[i], expected) << "outline entry " << i;
  }
}

// The first call leaves six pages. Deleting indexes 5 and 4 then takes the shown page away with
// nothing after it, so the view falls back to index 3, the new last page.
TEST_F(PageOperationsTest, DeletingTheLastPagesShownMovesBack) {
  ASSERT_EQ(ops.DeletePages(9, 4), 0);
  ASSERT_EQ(pdf()->pageCount, 6);
  view.page = 5;
  EXPECT_EQ(ops.DeletePages(5, 2), 0);
  EXPECT_EQ(pdf()->pageCount, 4);
  EXPECT_EQ(view.page, 3);
}

// A failing page ends the loop with the message and keeps what was done.
TEST_F(PageOperationsTest, DeleteStopsAtTheFirstFailure) {
  // The run starts at index 11, past the last index 9, so it stops before any page goes. The view
  // is marked modified all the same.
  EXPECT_NE(ops.DeletePages(11, 3), 0);
  EXPECT_EQ(pdf()->pageCount, 10);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable To Delete Page/s\n", 0), 0u);
  EXPECT_EQ(prompt.messages[0].icon, PromptIcon::Stop);
  EXPECT_TRUE(view.modified);
}

// Every page at once is refused before the first goes: a document keeps a
// page.
TEST_F(PageOperationsTest, DeleteOfEveryPageIsRefusedWhole) {
  // Ten pages back from index 9 is the whole document. Unlike a failure inside the loop, this
  // refusal leaves the view unmodified.
  EXPECT_EQ(ops.DeletePages(9, 10), kErrOutOfRange);
  EXPECT_EQ(pdf()->pageCount, 10);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable To Delete Page/s\n", 0), 0u);
  EXPECT_NE(prompt.messages[0].text.find(kDeleteEveryPageText), std::string::npos) << prompt.messages[0].text;
  EXPECT_FALSE(view.modified);
}

TEST_F(PageOperationsTest, DeleteBeforeTheFirstPageIsAFailure) {
  view.page = 5;
  // Indexes 1 and 0 are deleted before the run reaches -1 and fails, so two of the ten pages are
  // gone.
  EXPECT_EQ(ops.DeletePages(1, 3), kErrOutOfRange);
  EXPECT_EQ(pdf()->pageCount, 8);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable To Delete Page/s\n", 0), 0u);
}

TEST_F(PageOperationsTest, RotateTurnsOnlyTheListedPages) {
  view.page = 1;
  EXPECT_EQ(ops.RotatePages({0, 1}, kRotateClockwise), 0);
  EXPECT_EQ(rotationOf(0), 1);
  EXPECT_EQ(rotationOf(1), 1);
  EXPECT_EQ(rotationOf(2), 0);
  EXPECT_EQ(view.moves, std::vector<int>{2});  // the page shown was turned
  EXPECT_TRUE(view.modified);
  // Turns add up in quarters: page index 0 had one and gets two more, giving 3. The anticlockwise
  // turn below takes index 1 from 1 back to 0.
  EXPECT_EQ(ops.RotatePages({0}, kRotateHalf), 0);
  EXPECT_EQ(rotationOf(0), 3);
  EXPECT_EQ(ops.RotatePages({1}, kRotateAnticlockwise), 0);
  EXPECT_EQ(rotationOf(1), 0);
}

// The analysed page keeps the turn of its PDF page: after a rotation, and
// after the PDF page was turned back (as an undo does) with the boxes taken
// again; pages never analysed are not made for it.
TEST_F(PageOperationsTest, AnalysedPagesFollowTheirPdfPagesTurn) {
  TRVDoc* layout = doc->GetTRVDoc();
  ASSERT_NE(layout, nullptr);
  TRVPage* analysed = trvDocGetPage(layout, 0);
  ASSERT_NE(analysed, nullptr);
  ASSERT_EQ(trvPageGetRotation(analysed), 0);
  // Index 1 must not be analysed yet, or the later check that no page was made for it would prove
  // nothing.
  ASSERT_EQ(trvDocHasPage(layout, 1), 0);
  EXPECT_EQ(ops.RotatePages({0, 1}, kRotateClockwise), 0);
  EXPECT_EQ(trvPageGetRotation(analysed), 1);
  EXPECT_EQ(trvDocHasPage(layout, 1), 0);
  FPPage* page = fpDocGetPage(pdf(), 0);
  // Turning the PDF page directly leaves the analysed page at its old turn, a mismatch that the
  // call below has to settle.
  ASSERT_EQ(fpPageSetRotation(page, 0), 0);
  fpPageRelease(page);
  const int32_t turned[] = {0, 1};
  EXPECT_EQ(ops.SetPagesRotation(turned, 2, true), 0);
  EXPECT_EQ(trvPageGetRotation(analysed), 0);
  EXPECT_TRUE(prompt.messages.empty());
}

// A turn is one undo step of the selection tool: Undo gives every page
// listed the /Rotate it had (a page already turned included), and the
// file saved then says so; Redo turns them again.
TEST_F(PageOperationsTest, RotateIsUndoneByTheSelectionTool) {
  // Gives index 2 a turn of its own beforehand, so that undo has to restore 2 and cannot pass by
  // resetting every page to 0.
  ASSERT_EQ(ops.RotatePages({2}, kRotateHalf), 0);
  FPSelect* select = fpDocGetSelect(pdf());
  // Taken after the preparing turn, so the two pages turned next must add exactly one step.
  const int32_t depth = fpSelectUndoCount(select);
  Show(1);
  ASSERT_EQ(ops.RotatePages({1, 2}, kRotateClockwise), 0);
  ASSERT_EQ(rotationOf(1), 1);
  ASSERT_EQ(rotationOf(2), 3);
  EXPECT_EQ(fpSelectUndoCount(select), depth + 1);
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "Rotate Page");
  ASSERT_TRUE(selectTool->CanUndo());
  ASSERT_EQ(selectTool->Undo(), 0) << trvGetErrorMsg();
  EXPECT_EQ(rotationOf(1), 0);
  EXPECT_EQ(rotationOf(2), 2);
  EXPECT_EQ(fpSelectUndoCount(select), depth);
  folvo::OpenDocPtr saved(fpDocOpen(save("undone.pdf").string().c_str()));
  ASSERT_NE(saved, nullptr);
  // The file holds degrees where the operations count quarter turns, so 2 becomes 180. A page
  // without the entry counts as 0.
  for (const auto& [index, degrees] : {std::pair{1, 0}, std::pair{2, 180}}) {
    FPPage* page = fpDocGetPage(saved.get(), index);
    ASSERT_NE(page, nullptr);
    const FPObj* rotate = fpDictFind(page->dict, "Rotate");
    EXPECT_EQ(rotate ? fpObjGetInt(rotate) : 0, degrees) << "page " << index + 1;
    fpPageRelease(page);
  }
  ASSERT_EQ(selectTool->Redo(), 0) << trvGetErrorMsg();
  EXPECT_EQ(rotationOf(1), 1);
  EXPECT_EQ(rotationOf(2), 3);
}

TEST_F(PageOperationsTest, RotateOfAMissingPageChangesNothing) {
  view.modified = false;
  // The valid index comes first and the missing one second, so an untouched first page shows that
  // the list is not carried out in part.
  EXPECT_NE(ops.RotatePages({0, 12}, kRotateClockwise), 0);
  EXPECT_EQ(rotationOf(0), 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable To Rotate Page/s\n", 0), 0u);
  EXPECT_FALSE(view.modified);
}

TEST_F(PageOperationsTest, CropCountsItsOwnPagesAndRemoves) {
  FPRect rect{};
  rect.left = 100, rect.bottom = 200, rect.right = 400, rect.top = 600;
  EXPECT_EQ(ops.CropPages({6, 8}, &rect), 0);
  // Progress counts the pages handled, not their place in the document: indexes 6 and 8 are
  // reported as 1 and 2.
  const std::vector<std::string> cropping = {"cropping page 1", "cropping page 2"};
  EXPECT_TRUE(std::search(gStatus.begin(), gStatus.end(), cropping.begin(), cropping.end()) != gStatus.end());
  for (int index : {6, 8}) {
    const FPRect box = boxOf(index, true);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.bottom, 200);
    EXPECT_EQ(box.right, 400);
    EXPECT_EQ(box.top, 600);
  }
  // Index 7 lies between the two cropped pages and must keep its full width, since the list is not
  // a range.
  const FPRect untouched = boxOf(7, true);
  EXPECT_EQ(untouched.right, 612);
  // A null rectangle removes the crop, after which the crop box equals the MediaBox again.
  EXPECT_EQ(ops.CropPages({6}, nullptr), 0);
  const FPRect removed = boxOf(6, true), media = boxOf(6, false);
  EXPECT_EQ(removed.right, media.right);
  EXPECT_EQ(removed.top, media.top);
}

// Two pages: the first with a crop box of its own in fractions of a point,
// the second with none (it shows its MediaBox).
class CropUndoTest : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    // A PDF box is written left, bottom, right, top, whereas FPRect starts with the top. This crop
    // therefore reads {780, 10.5, 20, 600.25} in the checks.
    ASSERT_NO_FATAL_FAILURE(OpenDocument(folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792] /CropBox [10.5 20 600.25 780]",
                                                                       "/MediaBox [0 0 612 792]"})
                                             .write(dir / "crops.pdf")));
    view.doc = doc->GetFPDoc();
  }
  // A page without a crop box still reports its MediaBox as one, so the box alone cannot tell
  // whether the page has an entry of its own; the flag comes from the dictionary.
  struct Crop {
    bool own;
    FPRect box;
  };
  Crop CropOf(int index) {
    FPPage* page = fpDocGetPage(view.doc, index);
    const Crop crop = {fpDictFind(page->dict, "CropBox") != nullptr, *fpPageGetCropBox(page)};
    fpPageRelease(page);
    return crop;
  }
  static void ExpectBox(const FPRect& box, FPRect want) {
    EXPECT_FLOAT_EQ(box.left, want.left);
    EXPECT_FLOAT_EQ(box.bottom, want.bottom);
    EXPECT_FLOAT_EQ(box.right, want.right);
    EXPECT_FLOAT_EQ(box.top, want.top);
  }
  // One step back or forth: the view is told which pages to read again.
  std::vector<int32_t> Step(FPUndoInfo* (*step)(FPSelect*)) {
    std::unique_ptr<FPUndoInfo, void (*)(FPUndoInfo*)> info(step(fpDocGetSelect(view.doc)), fpUndoInfoFree);
    if (!info) return {};
    EXPECT_TRUE(info->pagesChanged);
    return std::vector<int32_t>(info->pageList, info->pageList + info->pageCount);
  }

  FakeView view;
  PageOperations ops{&view};
};

// Cropping is one undo step: Undo gives each page its own crop box back,
// fractions kept, and takes the one the crop gave a page that had none;
// Redo crops again. The saved file agrees.
TEST_F(CropUndoTest, CropIsOneUndoStepAndRedoCropsAgain) {
  FPSelect* select = fpDocGetSelect(view.doc);
  const int32_t depth = fpSelectUndoCount(select);
  // Differs from both pages' starting boxes, so each later check can tell a cropped page from a
  // restored one.
  const FPRect rect = {700, 100, 200, 400};
  ASSERT_EQ(ops.CropPages({0, 1}, &rect), 0);
  EXPECT_EQ(fpSelectUndoCount(select), depth + 1);
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "crop pages");
  ExpectBox(CropOf(1).box, rect);
  EXPECT_EQ(Step(fpSelectUndoStep), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(CropOf(0).own);
  ExpectBox(CropOf(0).box, {780, 10.5f, 20, 600.25f});
  // Undo must remove the entry itself. Writing the MediaBox in as a crop box would give the same
  // rectangle but leave the page changed.
  EXPECT_FALSE(CropOf(1).own);
  ExpectBox(CropOf(1).box, {792, 0, 0, 612});
  const std::filesystem::path undone = dir / "undone.pdf";
  ASSERT_EQ(fpDocSave(undone.c_str(), view.doc, 0, 0, 0), 0) << trvGetErrorMsg();
  folvo::OpenDocPtr saved(fpDocOpen(undone.string().c_str()));
  ASSERT_NE(saved, nullptr);
  // Opening the saved file shows that the fractions reached the disk and do not survive only in
  // memory.
  FPPage* first = fpDocGetPage(saved.get(), 0);
  ExpectBox(*fpPageGetCropBox(first), {780, 10.5f, 20, 600.25f});
  fpPageRelease(first);
  EXPECT_EQ(Step(fpSelectRedoStep), (std::vector<int32_t>{0, 1}));
  ExpectBox(CropOf(0).box, rect);
  ExpectBox(CropOf(1).box, rect);
}

// Removing the crop (no rectangle) is undone the same way.
TEST_F(CropUndoTest, RemoveCropIsUndone) {
  // The page has a crop box of its own, so removing it is a real change with something to give
  // back.
  ASSERT_EQ(ops.CropPages({0}, nullptr), 0);
  ExpectBox(CropOf(0).box, {792, 0, 0, 612});
  Step(fpSelectUndoStep);
  ExpectBox(CropOf(0).box, {780, 10.5f, 20, 600.25f});
}

TEST_F(PageOperationsTest, CropOfATurnedPageTakesTheShownRectangle) {
  ASSERT_EQ(ops.RotatePages({0}, kRotateClockwise), 0);
  FPRect rect{};  // the shown (upright) page is 792 wide and 612 high
  // The lower half of the page as shown, 792 by 306. Taken in unturned coordinates it would run
  // past the page's width of 612.
  rect.left = 0, rect.bottom = 0, rect.right = 792, rect.top = 306;
  EXPECT_EQ(ops.CropPages({0}, &rect), 0);
  FPPage* page = fpDocGetPage(pdf(), 0);
  const FPRect shown = uprightCropBox(page);
  fpPageRelease(page);
  EXPECT_NEAR(shown.right - shown.left, 792, 0.5);
  EXPECT_NEAR(shown.top - shown.bottom, 306, 0.5);
}

TEST_F(PageOperationsTest, ReorderMovesPagesAndKeepsTheViewIndex) {
  const auto texts = folvo::test::pageOraclesAvailable() ? folvo::test::pageTexts(source) : std::nullopt;
  view.page = 4;
  // Moves two pages starting at index 0 to after index 5. The view keeps index 4 although another
  // page is there now, and is sent to number 5 to load it.
  EXPECT_EQ(ops.ReorderPages(0, 2, 5, false), 0);
  EXPECT_EQ(view.moves, std::vector<int>{5});
  EXPECT_TRUE(view.modified);
  if (!texts) return;
  const auto moved = folvo::test::pageTexts(save("moved.pdf"));
  ASSERT_TRUE(moved);
  ASSERT_EQ(moved->size(), 10u);
  // Each entry is the source index of the page now in that place: indexes 2 to 5 move up to the
  // front and 0 and 1 follow them.
  const int order[] = {2, 3, 4, 5, 0, 1, 6, 7, 8, 9};
  for (int i = 0; i < 10; ++i) EXPECT_EQ((*moved)[i], (*texts)[order[i]]) << "page " << i + 1;
}

TEST_F(PageOperationsTest, ReorderFailureStillRefreshes) {
  // The run covers indexes 2 to 4, so a target of 3 would move pages next to themselves.
  EXPECT_NE(ops.ReorderPages(2, 3, 3, true), 0);  // a target inside the run
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable To Reorder Pages/s\n", 0), 0u);
  EXPECT_EQ(view.moves.size(), 1u);
  EXPECT_TRUE(view.modified);
}

TEST_F(PageOperationsTest, ResizeByOneRecordsNothing) {
  FPSelect* select = fpDocGetSelect(pdf());
  const int32_t undos = fpSelectUndoCount(select);
  // One hundred percent gives factors of 1, so the three pages keep their size and no undo step
  // may be left behind.
  EXPECT_EQ(ops.ResizePages(kUnitPercent, 100, 100, 0, 3), 0);
  EXPECT_EQ(fpSelectUndoCount(select), undos);
  EXPECT_EQ(fpSelectUndoCountToMark(select), 0);
  EXPECT_FALSE(view.modified);
  EXPECT_EQ(boxOf(0, false).right, 612);
}

TEST_F(PageOperationsTest, ResizeIsOneUndoStep) {
  view.page = 1;
  // Starts at index 0 and takes two pages, so index 2 must keep its 612 points.
  EXPECT_EQ(ops.ResizePages(kUnitPercent, 50, 50, 0, 2), 0);
  EXPECT_NEAR(boxOf(0, false).right, 306, 0.01);
  EXPECT_NEAR(boxOf(1, false).top, 396, 0.01);
  EXPECT_NEAR(boxOf(2, false).right, 612, 0.01);
  EXPECT_TRUE(view.modified);
  EXPECT_EQ(view.moves, std::vector<int>{2});
  FPSelect* select = fpDocGetSelect(pdf());
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "Resize Page/s");
  // A single step must restore both pages, and it must be the only one recorded, as the count of 0
  // at the end confirms.
  FPUndoInfo* info = fpSelectUndoStep(select);
  ASSERT_NE(info, nullptr);
  fpUndoInfoFree(info);
  EXPECT_NEAR(boxOf(0, false).right, 612, 0.01);
  EXPECT_NEAR(boxOf(1, false).top, 792, 0.01);
  EXPECT_EQ(fpSelectUndoCount(select), 0);
}

TEST_F(PageOperationsTest, ExtractWritesTheNamedFileWithPdfAppended) {
  // The name has no extension, so the file to look for is report.pdf.
  prompt.texts.push_back((dir / "report").string());
  EXPECT_EQ(ops.ExtractPages(1, 2), 0);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "pages from outlines-split-01-10.pdf");
  FPDoc* written = fpDocOpen((dir / "report.pdf").c_str());
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->pageCount, 2);
  fpDocClose(written);
  EXPECT_EQ(pdf()->pageCount, 10);
  EXPECT_FALSE(view.modified);
}

// "report" typed where report.pdf is: the question is about report.pdf,
// and No leaves it as it was, for the pages and for the selection.
TEST_F(PageOperationsTest, ExtractAsksBeforeReplacingTheFileWritten) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // extraction looks for the file.
  std::ofstream(dir / "report.pdf") << "the user's report";
  prompt.texts.push_back((dir / "report").string());
  // One refusal for the pages and one for the selection; each extraction uses up one answer.
  prompt.answers = {PromptAnswer::No, PromptAnswer::No};
  EXPECT_EQ(ops.ExtractPages(1, 2), kErrUserCancel);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, (dir / "report.pdf").string() + " already exists.\nDo you want to replace it?");
  FPPage* page = Show(1);
  fpEditPreparePage(pdf(), page, (dir / "prepare.raw").c_str());
  std::filesystem::remove(dir / "prepare.raw");
  ASSERT_EQ(fpSelectAddRange(page, fpDocGetSelect(pdf()), page->listHead.next, nullptr), 0);
  prompt.texts.push_back((dir / "report").string());
  EXPECT_EQ(ops.ExtractSelection(), kErrUserCancel);
  EXPECT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(folvo::test::readFile(dir / "report.pdf"), "the user's report");
  // With the same name and a Yes, the file must really be replaced, which the two pages read back
  // below show.
  prompt.answers = {PromptAnswer::Yes};
  prompt.texts.push_back((dir / "report").string());
  EXPECT_EQ(ops.ExtractPages(1, 2), 0);
  FPDoc* written = fpDocOpen((dir / "report.pdf").c_str());
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->pageCount, 2);
  fpDocClose(written);
}

TEST_F(PageOperationsTest, ExtractCancelledWritesNothing) {
  EXPECT_EQ(ops.ExtractPages(0, 1), kErrUserCancel);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // The queued name is never used: with nothing selected the call returns 0 before asking, so the
  // question count stays at the one from the cancelled call.
  prompt.texts.push_back((dir / "sel").string());
  EXPECT_EQ(ops.ExtractSelection(), 0);  // nothing selected: nothing asked
  EXPECT_EQ(prompt.questions.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PageOperationsTest, ExtractSelectionWritesTheSelectedObjects) {
  FPPage* page = Show(1);
  // The page's objects can be selected only once it is prepared. The scratch file used for this is
  // removed so that the folder holds only what the test expects.
  fpEditPreparePage(pdf(), page, (dir / "prepare.raw").c_str());
  std::filesystem::remove(dir / "prepare.raw");
  ASSERT_TRUE(page->prepared);
  // Starts at the first object in the page's list and, with no end given, takes everything to its
  // end.
  ASSERT_EQ(fpSelectAddRange(page, fpDocGetSelect(pdf()), page->listHead.next, nullptr), 0);  // text too
  ASSERT_GT(fpSelectCount(fpDocGetSelect(pdf())), 0);
  // The extension is already there in capitals, so nothing may be added; the file is opened under
  // exactly this name.
  prompt.texts.push_back((dir / "Sel.PDF").string());
  EXPECT_EQ(ops.ExtractSelection(), 0);
  EXPECT_EQ(prompt.questions.back(), "selection from outlines-split-01-10.pdf");
  FPDoc* written = fpDocOpen((dir / "Sel.PDF").c_str());
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->pageCount, 1);
  fpDocClose(written);
  if (!folvo::test::pageOraclesAvailable()) return;
  const auto texts = folvo::test::pageTexts(dir / "Sel.PDF");
  const auto sourceTexts = folvo::test::pageTexts(source);
  ASSERT_TRUE(texts && sourceTexts);
  EXPECT_EQ((*texts)[0], (*sourceTexts)[1]);
}

TEST_F(PageOperationsTest, ExtractFailureIsTold) {
  // A plain file stands where the path needs a folder, so the output cannot be created.
  std::ofstream(dir / "plain-file") << "x";
  prompt.texts.push_back((dir / "plain-file" / "x").string());
  EXPECT_NE(ops.ExtractPages(0, 1), 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable To Extract Page/s from Document\n", 0), 0u);
}

TEST_F(PageOperationsTest, InsertedImageIsSelectedAndRepainted) {
  view.page = 2;
  // The visible area is 200 wide and 400 high, and the image must fit inside it at either shape.
  view.visible.left = 100, view.visible.bottom = 100, view.visible.right = 300, view.visible.top = 500;
  EXPECT_EQ(ops.InsertImageFile(folvo::test::fixture("images/photo.jpg").string(), nullptr), 0);
  EXPECT_TRUE(view.modified);
  EXPECT_TRUE(view.selectionTool);
  EXPECT_EQ(fpSelectCount(fpDocGetSelect(pdf())), 1);
  EXPECT_EQ(view.invalidations, 1);
  // Fitted into the visible area, and 2 points more each way.
  EXPECT_GE(view.invalidated.left, 97.9);
  EXPECT_LE(view.invalidated.right, 302.1);
  EXPECT_GE(view.invalidated.bottom, 97.9);
  EXPECT_LE(view.invalidated.top, 502.1);
}

TEST_F(PageOperationsTest, ImageThatCannotBeReadIsTold) {
  EXPECT_NE(ops.InsertImageFile((dir / "missing.jpg").string(), nullptr), 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable to insert Image into document, ", 0), 0u);
  EXPECT_FALSE(view.modified);
  // A failed insertion must leave no empty undo step behind.
  EXPECT_EQ(fpSelectUndoCount(fpDocGetSelect(pdf())), 0);
}

TEST_F(PageOperationsTest, PlacingAsksForThePageOfALongerFile) {
  view.page = 1;
  // The source has ten pages, so the page has to be chosen. No answer is queued, which cancels
  // before the document is touched.
  EXPECT_EQ(ops.PlacePdfFromFile(source.string()), kErrUserCancel);  // no page chosen
  EXPECT_EQ(prompt.questions.back(), "place " + source.string());
  EXPECT_FALSE(view.modified);
  prompt.pages.push_back(6);
  EXPECT_EQ(ops.PlacePdfFromFile(source.string()), 0);
  EXPECT_TRUE(view.modified);
  const int32_t placed = fpSelectCount(fpDocGetSelect(pdf()));
  EXPECT_GT(placed, 0);
  // Cleared so that the check after the second placing cannot pass on the mark left by the first.
  view.modified = false;
  prompt.texts.push_back((dir / "one").string());
  ASSERT_EQ(ops.ExtractPages(4, 1), 0);
  EXPECT_EQ(ops.PlacePdfFromFile((dir / "one.pdf").string()), 0);  // one page: no question
  EXPECT_TRUE(view.modified);
  EXPECT_TRUE(view.selectionTool);
  EXPECT_GT(fpSelectCount(fpDocGetSelect(pdf())), 0);
}

// The fonts of a placed page join the document's list, and the view's
// font lists are built again.
TEST_F(PageOperationsTest, APlacedPagesFontsJoinTheDocument) {
  const std::filesystem::path paper =
      folvo::test::corpusDir() / "normalized/pypdf/026-latex-multicolumn/multicolumn.pdf";
  if (!std::filesystem::exists(paper)) GTEST_SKIP() << "no " << paper;
  int32_t before = 0;
  ASSERT_NE(fpDocGetFontList(pdf(), &before), nullptr);
  // The font must be missing beforehand, or finding it later would not show that the placing
  // brought it in.
  ASSERT_EQ(fpDocFindFontByName(pdf(), "NYYIGP+CMR10"), nullptr);
  prompt.pages.push_back(0);
  ASSERT_EQ(ops.PlacePdfFromFile(paper.string()), 0) << trvGetErrorMsg();
  EXPECT_EQ(view.fontChanges, 1);
  int32_t after = 0;
  fpDocGetFontList(pdf(), &after);
  EXPECT_GT(after, before);
  EXPECT_NE(fpDocFindFontByName(pdf(), "NYYIGP+CMR10"), nullptr) << "the paper's text font";
}

TEST_F(PageOperationsTest, PlacingAFileThatCannotOpenIsTold) {
  // The file does not exist, so the call fails on opening and tells the user, without asking for a
  // page.
  EXPECT_EQ(ops.PlacePdfFromFile((dir / "none.pdf").string()), kErrOpenFailed);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Unable To Place Page", 0), 0u);
}

TEST_F(PageOperationsTest, InsertingBeforeTheCurrentPageShowsTheFirstNewPage) {
  view.page = 3;
  PageRange range{};
  // Takes the first two pages of the source. They land at indexes 3 and 4, making twelve pages,
  // and the view is sent to number 4, the first of them.
  ASSERT_EQ(pageRangeParse(&range, "1-2"), 0);
  EXPECT_EQ(ops.InsertPdfPages(source.string(), &range, 3, true), 0);
  EXPECT_EQ(pdf()->pageCount, 12);
  EXPECT_EQ(view.moves, std::vector<int>{4});
  EXPECT_EQ(view.countChanges, 1);
  EXPECT_TRUE(view.modified);
  view.moves.clear();
  // The new page goes in after index 5 while the view is at index 3, so the page shown keeps its
  // index and no move is needed.
  EXPECT_EQ(ops.InsertBlankPages(5, false), 0);  // after a later page: the view stays
  EXPECT_EQ(pdf()->pageCount, 13);
  EXPECT_TRUE(view.moves.empty());
}

// Each undoable operation taken back leaves pages that draw as the source.
TEST_F(PageOperationsTest, UndoneOperationsRenderAsTheSource) {
  if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "no page oracles";
  prompt.texts.push_back((dir / "five").string());
  // Writes a one-page file to place below, so that placing asks no question. It records no undo
  // step, which leaves three steps for the resize, the placing and the image.
  ASSERT_EQ(ops.ExtractPages(4, 1), 0);
  view.page = 1;
  ASSERT_EQ(ops.ResizePages(kUnitPercent, 50, 80, 0, 2), 0);
  ASSERT_EQ(ops.PlacePdfFromFile((dir / "five.pdf").string()), 0);
  view.page = 2;
  // The image is fitted into the visible rectangle, which is all zeros until a test sets it.
  view.visible = boxOf(2, true);
  ASSERT_EQ(ops.InsertImageFile(folvo::test::fixture("images/photo.jpg").string(), nullptr), 0);
  FPSelect* select = fpDocGetSelect(pdf());
  for (int step = 0; step < 3; ++step) {
    // Placing and inserting leave their new objects selected, and those are the objects the undo
    // takes away, so the selection is emptied before each step.
    fpSelectClear(select);
    FPUndoInfo* info = fpSelectUndoStep(select);
    ASSERT_NE(info, nullptr) << "step " << step << ": " << trvGetErrorMsg();
    fpUndoInfoFree(info);
  }
  EXPECT_EQ(fpSelectUndoCount(select), 0);
  const std::filesystem::path out = save("undone.pdf");
  ASSERT_TRUE(folvo::test::renderPages(source, dir / "in", 36, 10));
  ASSERT_TRUE(folvo::test::renderPages(out, dir / "out", 36, 10));
  EXPECT_EQ(folvo::test::compareRenderedPages(dir, {8, 24, 0}), "");
}

}  // namespace
