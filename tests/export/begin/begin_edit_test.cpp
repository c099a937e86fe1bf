// Text editing begun on hand-made pages: the lines of an analysed paragraph
// ending with blanks and a paragraph end that holds the paragraph's style,
// a page built once, and the line found at a point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "edit/engine/edit_engine.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "edit/undo/undo.h"
#include "export/begin/begin_edit.h"
#include "export/find/page_stories.h"
#include "find/find_fixture.h"

namespace folvo::test {
namespace {

// As a program that edits: the editing engine gives the page model its
// galley and selection services (this suite's process only).
class BeginEditTest : public LayoutDocTest {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(fpEditAddEngineParts(), 0); }
  void TearDown() override {
    layout_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }
  TRVPage* begin(const std::string& content) {
    pdf_ = open(findPages({content}));
    EXPECT_NE(pdf_, nullptr) << trvGetErrorMsg();
    if (!pdf_) return nullptr;
    layout_.reset(trvDocCreate(nullptr, 0, pdf_.get()));
    TRVPage* page = layout_ ? trvDocGetPage(layout_.get(), 0) : nullptr;
    EXPECT_NE(page, nullptr);
    if (page) {
      EXPECT_EQ(trvPageBeginTextEdit(page), 0) << trvGetErrorMsg();
    }
    return page;
  }
  static int lastCode(TLine* line) { return fpTLGetCharCodeAtPos(line, line->count - 1); }

  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
};

TEST_F(BeginEditTest, TwoColumnsOfOneTextAreOneStory) {
  // The left column's text runs on in the right column: one story of two
  // galleys, the left first.
  std::string content;
  for (int column = 0; column < 2; ++column)
    for (int i = 0; i < 6; ++i)
      content += "BT /F1 10 Tf " + std::to_string(20 + 150 * column) + " " + std::to_string(90 - 12 * i) +
                 " Td (running text of the column) Tj ET\n";
  TRVPage* page = begin(content);
  ASSERT_NE(page, nullptr);
  const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(page);
  ASSERT_EQ(galleys.size(), 2u);
  int32_t count = 0;
  TextGalley** story = fpTLGetGalleys(galleys[0]->firstLine, page->index, &count);
  ASSERT_NE(story, nullptr);
  ASSERT_EQ(count, 2);
  float left0 = 0, left1 = 0;
  FPRect box;
  fpGalleyGetBox(story[0], &box);
  left0 = box.left;
  fpGalleyGetBox(story[1], &box);
  left1 = box.left;
  EXPECT_LT(left0, left1);
  std::free(story);
  EXPECT_EQ(fpSelectUndoCount(pdf_->select), 0) << "joined without undo records";
}

TEST_F(BeginEditTest, ABlockTheChainGoesOnToBelowKeepsItsOwnStory) {
  // A page number centred under the text: the analysis chains it after
  // the text in the same column, but editing the text must not pour into
  // it, so it stays a story of its own; joining records no undo step.
  std::string content;
  for (int i = 0; i < 4; ++i)
    content += "BT /F1 10 Tf 20 " + std::to_string(92 - 10 * i) + " Td (running text of the column) Tj ET\n";
  content += "BT /F1 10 Tf 78 5 Td (4) Tj ET\n";
  TRVPage* page = begin(content);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->galleys, nullptr);
  ASSERT_EQ(page->galleys->count, 2);
  ASSERT_EQ(page->galleys->items[0]->galley.chainNext, page->galleys->items[1]) << "the analysis chains them";
  const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(page);
  ASSERT_EQ(galleys.size(), 2u);
  for (TextGalley* galley : galleys) {
    int32_t count = 0;
    TextGalley** story = fpTLGetGalleys(galley->firstLine, page->index, &count);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(count, 1);
    std::free(story);
  }
  EXPECT_EQ(fpSelectUndoCount(pdf_->select), 0);
}

constexpr const char* kThreeLines =
    "BT /F1 10 Tf 10 80 Td (one two three) Tj 0 -12 Td (four five six) Tj 0 -12 Td (seven eight) Tj ET";

TEST_F(BeginEditTest, AParagraphOfThreeLinesEndsTwoWithSoftSpacesAndTheLastWithItsEnd) {
  TRVPage* page = begin(kThreeLines);
  ASSERT_NE(page, nullptr);
  const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(page);
  ASSERT_EQ(galleys.size(), 1u);
  TLine* first = galleys[0]->firstLine;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  ASSERT_NE(first->next->next, nullptr);
  TLine* last = first->next->next;
  EXPECT_EQ(last->next, nullptr);
  // Soft spaces: the source had no blank there, and a save writes none.
  EXPECT_EQ(lastCode(first), kTLSoftSpace);
  EXPECT_EQ(lastCode(first->next), kTLSoftSpace);
  EXPECT_TRUE(fpTLLineEndsPara(last));
  EXPECT_FALSE(fpTLLineEndsPara(first));
  EXPECT_EQ(fpTLParaFirstLine(last), first) << "one paragraph";
  FPDict* para = fpTLGetParaDict(first, nullptr);
  ASSERT_NE(para, nullptr);
  FPDict* style = styleGetParent(para) ? styleGetParent(para) : para;
  EXPECT_NEAR(styleGetReal(style, "FontSize"), 10, 0.01);
  EXPECT_EQ(fpTLGetParaAlign(first), 'L');
  EXPECT_EQ(fpTLStoryIsModified(first), 0) << "the build leaves the story unmodified";
  EXPECT_EQ(fpSelectUndoIsSuspended(pdf_->select), 0);
}

TEST_F(BeginEditTest, APageIsBuiltOnce) {
  TRVPage* page = begin(kThreeLines);
  ASSERT_NE(page, nullptr);
  TextGalley* galley = page->pdfPage->galleys;
  ASSERT_EQ(trvPageBeginTextEdit(page), 0);
  EXPECT_EQ(page->pdfPage->galleys, galley);
  EXPECT_EQ(trvPageGalleysInOrder(page).size(), 1u);
}

TEST_F(BeginEditTest, TheLineAtAPointIsFound) {
  TRVPage* page = begin(kThreeLines);
  ASSERT_NE(page, nullptr);
  TLine* first = trvPageGalleysInOrder(page)[0]->firstLine;
  TLine* line = trvPageEditLineAtPoint(page, 20, 70);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line, first->next);
  EXPECT_EQ(trvPageEditLineAtPoint(page, 190, 5), nullptr) << "no line there";
}

TEST_F(BeginEditTest, ANullPageIsRefused) { EXPECT_NE(trvPageBeginTextEdit(nullptr), 0); }

}  // namespace
}  // namespace folvo::test
