// Formatting a selection of a layout page keeps the font statistics while
// they know its characters' font and size, and drops them otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "edit/format/select_format.h"
#include "edit/layout/text_select.h"
#include "export/find/page_stories.h"
#include "export/find/select_format_stats.h"
#include "find/find_fixture.h"

namespace folvo::test {
namespace {

// Each test selects the word "word" on a one-page layout, applies one format to it and looks at
// the layout's count of font statistics. firstWord() opens the document, builds the layout over it
// and then the selection, and the fixture owns all three.
class SelectFormatStatsTest : public LayoutDocTest {
 protected:
  void TearDown() override {
    // Released in reverse order of creation, since layout_ was made from the raw pointer pdf_
    // holds.
    selection_.reset();
    layout_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }
  // The first word of a page of 12-point text as a story, selected.
  TLSelect* firstWord() {
    pdf_ = open(findPages({findShown("word more text")}));
    if (!pdf_) return nullptr;
    layout_.reset(trvDocCreate(nullptr, 0, pdf_.get()));
    std::vector<PageStory> built;
    // The checks short-circuit, so built[0] below is reached only when a story exists.
    if (!layout_ || trvPageBuildStories(trvDocGetPage(layout_.get(), 0), &built) != 0 || built.empty()) return nullptr;
    // Offsets 0 and 3 are the "w" and the "d", so the end is inclusive.
    selection_.reset(fpTLSelectFromPositions(built[0].first, 0, built[0].first, 3));
    return selection_.get();
  }
  // Dereferences layout_, so firstWord() must have succeeded first.
  int statCount() const { return layout_->fontStatCount; }

  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
  std::unique_ptr<TLSelect, decltype(&std::free)> selection_{nullptr, &std::free};
};

TEST_F(SelectFormatStatsTest, AKnownSizeKeepsTheStatistics) {
  TLSelect* selection = firstWord();
  ASSERT_NE(selection, nullptr) << trvGetErrorMsg();
  // Without statistics at the start, the last check could not show that they were kept.
  ASSERT_GT(statCount(), 0);
  ASSERT_EQ(trvSelectSetFontSize(selection, 12, layout_.get()), 0) << trvGetErrorMsg();
  EXPECT_GT(statCount(), 0);
}

TEST_F(SelectFormatStatsTest, AnUnknownSizeDropsTheStatistics) {
  TLSelect* selection = firstWord();
  ASSERT_NE(selection, nullptr) << trvGetErrorMsg();
  // The page has only 12-point text, so 20 is new to it.
  ASSERT_EQ(trvSelectSetFontSize(selection, 20, layout_.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(statCount(), 0);
}

TEST_F(SelectFormatStatsTest, ASuperscriptIsASizeTheStatisticsDoNotKnow) {
  TLSelect* selection = firstWord();
  ASSERT_NE(selection, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(trvSelectSetScript(selection, kScriptSuper, layout_.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(statCount(), 0);
}

}  // namespace
}  // namespace folvo::test
