/*
 * Checks how a command turns the answer to a question into a page operation and a status. A test
 * queues answers in the prompt's lists and calls a command, then reads the questions and messages
 * the prompt kept and the document behind the view. An empty queue counts as Cancel, so answers
 * must be queued before the call. Pages count from 1 in questions and answers, but from 0 in
 * view.page and rotationOf.
 */
#include "view/page_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "command_page_view.h"
#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/model/document_open.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "edit/query/select_query.h"
#include "edit/undo/undo.h"
#include "shell/app_test_helpers.h"
#include "shell/sollex_doc.h"
#include "support/test_paths.h"
#include "view/page_paint.h"

namespace {

class PageCommandsTest : public folvo::test::TwoPageViewTest {
 protected:
  // Neither ops nor commands is given the prompt, yet their questions reach it, so it must be
  // alive before a command runs.
  folvo::test::ScriptedPrompt prompt;
  PageOperations ops{&view};
  PageCommands commands{&ops, &view};
};

// The view shows index 1, so the question must report page 2 as current. A half turn is two
// quarter turns, which is why both pages read 2 afterwards.
TEST_F(PageCommandsTest, RotateAsksForTheRangeAndTurn) {
  view.page = 1;
  prompt.ranges.push_back({1, 2, kRotateHalf});
  EXPECT_EQ(commands.OnRotatePages(), 0);
  ASSERT_EQ(prompt.rangeQuestions.size(), 1u);
  const PageRangeQuestion& question = prompt.rangeQuestions[0];
  EXPECT_EQ(question.title, "Rotate Pages");
  EXPECT_EQ(question.pageCount, 2);
  EXPECT_EQ(question.current, 2);
  EXPECT_EQ(question.choices.size(), 3u);
  EXPECT_EQ(rotationOf(0), 2);
  EXPECT_EQ(rotationOf(1), 2);
  EXPECT_TRUE(view.modified);
}

// Cancelling is silent, while a bad range is refused with a message; the two must not be confused,
// since both leave the document as it was.
TEST_F(PageCommandsTest, RangesOutsideOrCancelledDoNothing) {
  EXPECT_EQ(commands.OnDeletePages(), kErrUserCancel);
  EXPECT_TRUE(prompt.messages.empty());
  // The document has two pages, so a range ending at 3 runs past the last one.
  prompt.ranges.push_back({1, 3, 0});
  EXPECT_EQ(commands.OnDeletePages(), kErrOutOfRange);
  prompt.ranges.push_back({1, 2, 0});  // every page: a document keeps one
  EXPECT_EQ(commands.OnDeletePages(), kErrOutOfRange);
  // The first page lies after the last, so the range is empty.
  prompt.ranges.push_back({2, 1, 0});
  EXPECT_EQ(commands.OnRotatePages(), kErrOutOfRange);
  // Answers count from 1, which makes 0 a page before the first.
  prompt.ranges.push_back({0, 1, 0});
  EXPECT_EQ(commands.OnExtractPages(), kErrOutOfRange);
  EXPECT_EQ(view.doc->pageCount, 2);
  EXPECT_EQ(rotationOf(0), 0);
  EXPECT_FALSE(view.modified);
  // Four ranges were refused and one question was cancelled, so exactly four messages are
  // expected.
  ASSERT_EQ(prompt.messages.size(), 4u);
  for (const PromptMessage& message : prompt.messages) EXPECT_EQ(message.text, "Please enter a valid page range");
}

TEST_F(PageCommandsTest, RotateOffersEveryPageAndShowsTheCurrentRotation) {
  prompt.ranges.push_back({1, 1, kRotateHalf});
  ASSERT_EQ(commands.OnRotatePages(), 0);
  PageRangeAnswer every{0, 0, kRotateClockwise};  // the page fields are not read
  every.allPages = true;
  prompt.ranges.push_back(every);
  ASSERT_EQ(commands.OnRotatePages(), 0);
  // Page 1 had a half turn and gets a quarter more, 2 + 1 = 3; page 2 starts upright and ends at
  // 1.
  EXPECT_EQ(rotationOf(0), 3);
  EXPECT_EQ(rotationOf(1), 1);
  ASSERT_EQ(prompt.rangeQuestions.size(), 2u);
  EXPECT_EQ(prompt.rangeQuestions[0].kind, PageRangeKind::Rotate);
  EXPECT_EQ(prompt.rangeQuestions[0].note, "Current Page Rotation:\t0 degrees");
  EXPECT_EQ(prompt.rangeQuestions[0].initialChoice, kRotateClockwise);
  EXPECT_EQ(prompt.rangeQuestions[0].choices[0], "Counterclockwise 90 degrees");
  EXPECT_EQ(prompt.rangeQuestions[1].note, "Current Page Rotation:\t180 degrees");
}

// The answer sets allPages although the question does not offer it; only pages 1 to 1 may be
// taken, so the new file has one page.
TEST_F(PageCommandsTest, DeleteAndExtractOfferNoEveryPageChoice) {
  PageRangeAnswer every{1, 1, 0};
  every.allPages = true;
  prompt.ranges.push_back(every);
  prompt.texts.push_back((dir / "first").string());
  ASSERT_EQ(commands.OnExtractPages(), 0);  // the range, not every page
  EXPECT_EQ(prompt.rangeQuestions[0].kind, PageRangeKind::Extract);
  folvo::OpenDocPtr extracted(fpDocOpen((dir / "first.pdf").string().c_str()));
  ASSERT_NE(extracted, nullptr);
  EXPECT_EQ(extracted->pageCount, 1);
}

// Extraction runs first because it needs page 2 in place and must leave the document whole for the
// deletion.
TEST_F(PageCommandsTest, DeleteAndExtractTakeTheRange) {
  prompt.ranges.push_back({2, 2, 0});
  prompt.texts.push_back((dir / "second").string());
  EXPECT_EQ(commands.OnExtractPages(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "second.pdf"));
  prompt.ranges.push_back({1, 1, 0});
  EXPECT_EQ(commands.OnDeletePages(), 0);
  EXPECT_EQ(view.doc->pageCount, 1);
  EXPECT_TRUE(view.modified);
}

TEST_F(PageCommandsTest, FilesComeFromTheOpenQuestion) {
  EXPECT_EQ(commands.OnInsertImage(), kErrUserCancel);
  EXPECT_EQ(commands.OnPlacePdf(), kErrUserCancel);
  EXPECT_EQ(prompt.questions, (std::vector<std::string>{"Insert Image", "Place PDF"}));
  prompt.texts.push_back(folvo::test::fixture("images/photo.jpg").string());
  EXPECT_EQ(commands.OnInsertImage(), 0);
  // The inserted image is left as the only selected object, which replacing an image relies on.
  EXPECT_EQ(fpSelectCount(fpDocGetSelect(view.doc)), 1);
  EXPECT_TRUE(view.modified);
}

TEST_F(PageCommandsTest, ReplaceTakesTheSelectedImage) {
  EXPECT_EQ(commands.OnReplaceImage(), kErrInvalidArgument);  // nothing selected: nothing asked
  EXPECT_TRUE(prompt.questions.empty());
  prompt.texts.push_back(folvo::test::fixture("images/photo.jpg").string());
  ASSERT_EQ(commands.OnInsertImage(), 0);
  FPSelect* select = fpDocGetSelect(view.doc);
  // This pointer is kept only to compare addresses; it is not read after the replacement.
  VisObj* first = fpSelectGetFirstImage(select);
  ASSERT_TRUE(commands.HasSingleImage());
  prompt.texts.push_back(folvo::test::fixture("images/rgb24.bmp").string());
  EXPECT_EQ(commands.OnReplaceImage(), 0);
  ASSERT_TRUE(commands.HasSingleImage());
  EXPECT_NE(fpSelectGetFirstImage(select), first);
  EXPECT_EQ(fpSelectUndoCount(select) > 0, true);
}

// The view has no document, so each command must return its error before asking anything.
TEST(PageCommandsWithoutDocument, AskNothing) {
  folvo::test::ScriptedPrompt prompt;
  folvo::test::CommandPageView view;
  PageOperations ops{&view};
  PageCommands commands{&ops, &view};
  EXPECT_EQ(commands.OnDeletePages(), kErrOutOfRange);
  EXPECT_EQ(commands.OnInsertImage(), kErrOutOfRange);
  EXPECT_EQ(commands.OnPlacePdf(), kErrOutOfRange);
  EXPECT_EQ(commands.OnReplaceImage(), kErrInvalidArgument);
  EXPECT_TRUE(prompt.rangeQuestions.empty());
  EXPECT_TRUE(prompt.questions.empty());
}

}  // namespace
