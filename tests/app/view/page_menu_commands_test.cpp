/*
 * Checks the menu commands that insert, reorder, resize and crop pages after asking in a dialog.
 * MovePrompt answers the reorder and resize dialogs, while the lists it inherits answer the insert
 * and range questions. Each test gives an answer, runs a command and compares page counts, turns
 * or boxes. Direct calls to ops set up the starting state; they take indexes from 0, whereas
 * dialog answers count from 1.
 */
#include "view/page_menu_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "command_page_view.h"
#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "shell/app_test_helpers.h"
#include "shell/page_range_rules.h"
#include "shell/sollex_doc.h"
#include "support/test_paths.h"

namespace {

// Answers the Re-order and Resize dialogs from one answer each (none: Cancel).
class MovePrompt : public folvo::test::ScriptedPrompt {
 public:
  bool reorderPages(int pageCount, int current, ReorderAnswer* answer) override {
    asked.push_back({pageCount, current});
    // The question is recorded before this test, so a cancelled dialog still shows up in asked.
    if (!reorder) return false;
    *answer = *reorder;
    return true;
  }
  bool resizePages(const ResizeQuestion& question, ResizeAnswer* answer) override {
    asked.push_back({question.pageCount, question.current});
    resizeQuestions.push_back(question);
    if (!resize) return false;
    *answer = *resize;
    return true;
  }
  // Both answers are borrowed pointers to a test's own variables, which must live until the
  // command returns. An answer stays in force for later calls until it is replaced, unlike the
  // queued ones.
  const ReorderAnswer* reorder = nullptr;
  const ResizeAnswer* resize = nullptr;
  std::vector<std::pair<int, int>> asked;
  std::vector<ResizeQuestion> resizeQuestions;
};

class PageMenuCommandsTest : public folvo::test::TwoPageViewTest {
 protected:
  // The box is copied out before the page is released, so the result does not depend on the page
  // still being held.
  FPRect box(int index, bool crop) {
    FPPage* page = fpDocGetPage(view.doc, index);
    const FPRect result = crop ? *fpPageGetCropBox(page) : *fpPageGetMediaBox(page);
    fpPageRelease(page);
    return result;
  }

  MovePrompt prompt;
  PageOperations ops{&view};
  PageMenuCommands commands{&ops, &view};
};

// Turned pages act as markers here: new pages are upright, so the turns show where the old pages
// went.
TEST_F(PageMenuCommandsTest, InsertDocumentAndNewPageAskWhere) {
  const std::string file = folvo::test::fixture("app/two-pages.pdf").string();
  // Inserting before page 2 adds the file's two pages to the two already there, giving four.
  prompt.inserts = {{InsertPlace::Page, 2, true}};
  ASSERT_EQ(commands.InsertDocumentWithDialog(file), 0) << trvGetErrorMsg();
  EXPECT_EQ(view.doc->pageCount, 4);
  ASSERT_EQ(prompt.insertQuestions.size(), 1u);
  const InsertPagesQuestion& asked = prompt.insertQuestions[0];
  EXPECT_EQ(asked.path, file);
  EXPECT_EQ(asked.pageCount, 2);
  EXPECT_EQ(asked.current, 1);
  EXPECT_STREQ(insertPagesTitle(asked), "Insert Document");

  // A new page before the last one: the turned last page stays last.
  ASSERT_EQ(ops.RotatePages({3}, kRotateClockwise), 0);
  // The turned page was at index 3. The new page takes that index and pushes it to index 4.
  prompt.inserts = {{InsertPlace::Last, 0, true}};
  ASSERT_EQ(commands.OnNewPage(), 0) << trvGetErrorMsg();
  EXPECT_STREQ(insertPagesTitle(prompt.insertQuestions.back()), "Insert New Page");
  EXPECT_EQ(view.doc->pageCount, 5);
  EXPECT_EQ(rotationOf(3), 0);
  EXPECT_EQ(rotationOf(4), 1);
  EXPECT_TRUE(view.modified);
  // After the first page: the page that was second comes third.
  ASSERT_EQ(ops.RotatePages({1}, kRotateHalf), 0);
  // The 9 is no page of this document, yet the call succeeds, because a typed number counts only
  // with InsertPlace::Page.
  prompt.inserts = {{InsertPlace::First, 9, false}};
  ASSERT_EQ(commands.OnNewPage(), 0) << trvGetErrorMsg();
  EXPECT_EQ(view.doc->pageCount, 6);
  EXPECT_EQ(rotationOf(1), 0);
  EXPECT_EQ(rotationOf(2), 2);

  // A typed page the document does not have is refused with the range message.
  prompt.messages.clear();
  // The document now has six pages, so 0 lies just below the valid numbers and 7 just above.
  for (int page : {0, 7}) {
    prompt.inserts = {{InsertPlace::Page, page, false}};
    EXPECT_EQ(commands.OnNewPage(), kErrOutOfRange) << page;
  }
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].text, "Please enter a valid page range");
  // The loop used up its queued answers, so this question is cancelled and adds no message.
  EXPECT_EQ(commands.OnNewPage(), kErrUserCancel);
  EXPECT_EQ(view.doc->pageCount, 6);
}

TEST_F(PageMenuCommandsTest, ReorderMovesTheLastPageFirst) {
  ASSERT_EQ(ops.RotatePages({1}, kRotateClockwise), 0);
  EXPECT_EQ(commands.OnReorderPages(), kErrUserCancel);
  // Moves the run from page 2 to page 2 in front of page 1.
  const ReorderAnswer move{2, 2, 1, true};
  prompt.reorder = &move;
  view.page = 1;
  ASSERT_EQ(commands.OnReorderPages(), 0) << trvGetErrorMsg();
  EXPECT_EQ(prompt.asked.back(), std::make_pair(2, 2));
  EXPECT_EQ(rotationOf(0), 1) << "the turned page (a quarter turn) now comes first";
  EXPECT_EQ(rotationOf(1), 0);
  // The run ends at page 3 of a two-page document.
  const ReorderAnswer outside{1, 3, 1, false};
  prompt.reorder = &outside;
  EXPECT_EQ(commands.OnReorderPages(), kErrOutOfRange);
  // Both pages moved: nothing moves, and nothing is refused.
  const ReorderAnswer every{1, 2, 2, false};
  prompt.reorder = &every;
  prompt.messages.clear();
  EXPECT_EQ(commands.OnReorderPages(), 0);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(rotationOf(0), 1);
  EXPECT_EQ(rotationOf(1), 0);
}

TEST_F(PageMenuCommandsTest, ResizeByPercentAndRemoveCrop) {
  // Halves page 1 only: 612 by 792 points becomes 306 by 396.
  const ResizeAnswer half{0, 50, 50, 1, 1};
  prompt.resize = &half;
  ASSERT_EQ(commands.OnResizePages(), 0) << trvGetErrorMsg();
  ASSERT_EQ(prompt.resizeQuestions.size(), 1u);
  EXPECT_EQ(prompt.resizeQuestions[0].pageWidth, 612) << "the current page's size as shown";
  EXPECT_EQ(prompt.resizeQuestions[0].pageHeight, 792);
  const FPRect media = box(0, false);
  EXPECT_NEAR(media.right - media.left, 306, 0.01);
  EXPECT_NEAR(media.top - media.bottom, 396, 0.01);
  EXPECT_NEAR(box(1, false).right - box(1, false).left, 612, 0.01) << "page 2 was not asked for";
  // A height of 0 would leave a page without area.
  const ResizeAnswer flat{0, 50, 0, 1, 1};
  prompt.resize = &flat;
  EXPECT_EQ(commands.OnResizePages(), kErrOutOfRange) << "a size must be positive";
  // The fields run top, left, bottom, right, so this crop is 400 wide and 600 high.
  const FPRect crop{700, 100, 100, 500};
  ASSERT_EQ(ops.CropPages({1}, &crop), 0);
  EXPECT_NE(box(1, true).top, box(1, false).top);
  // Page 2 in the answer is index 1, the page cropped just above.
  prompt.ranges = {{2, 2, 0}};
  ASSERT_EQ(commands.ShowCropDialogAll(), 0) << trvGetErrorMsg();
  const FPRect removed = box(1, true), page = box(1, false);
  EXPECT_EQ(removed.top, page.top);
  EXPECT_EQ(removed.right, page.right);
  EXPECT_EQ(prompt.rangeQuestions.back().title, "Remove Crop");
  EXPECT_EQ(prompt.rangeQuestions.back().kind, PageRangeKind::Crop);
}

TEST_F(PageMenuCommandsTest, CropDialogTakesTheDrawnRectangleToEveryPage) {
  FPRect drawn{};  // 400 by 300 points
  drawn.left = 100;
  drawn.right = 500;
  drawn.bottom = 100;
  drawn.top = 400;
  // With allPages set the zeros are not taken as a range, so both pages get the crop.
  PageRangeAnswer every{0, 0, 0};
  every.allPages = true;
  prompt.ranges = {every};
  ASSERT_EQ(commands.ShowCropDialogRect(&drawn), 0) << trvGetErrorMsg();
  EXPECT_EQ(prompt.rangeQuestions.back().title, "Crop Pages");
  for (int index : {0, 1}) {
    const FPRect crop = box(index, true);
    EXPECT_EQ(crop.right - crop.left, 400) << index;
    EXPECT_EQ(crop.top - crop.bottom, 300) << index;
  }
  const FPRect none{};
  prompt.ranges = {{1, 1, 0}};
  ASSERT_EQ(commands.ShowCropDialogRect(&none), 0);  // an empty rectangle removes the crop
  EXPECT_EQ(prompt.rangeQuestions.back().title, "Remove Crop");
  EXPECT_EQ(box(0, true).top, box(0, false).top);
  // Only page 1 was in the range, so page 2 keeps its crop 300 points high.
  EXPECT_EQ(box(1, true).top - box(1, true).bottom, 300);
}

}  // namespace
