// The find engine called in the process: the parts of a ligature glyph
// left outside a match, and a search that leaves the document unmodified.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/model/change_state.h"
#include "doc/open_test_support.h"
#include "doc/page/page_state.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/find/find.h"
#include "export/find/page_stories.h"
#include "export/services/export_services.h"
#include "find/find_fixture.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

// Drives the find engine directly over documents built in memory and checks the text, position and
// page of its matches. search() makes the document, its layout and the search, which the fixture
// owns, and next() moves on by one match and returns its text. Wildcards, a scope, a starting
// place or a callback are set between search() and the first next(). The search works over the
// layout and the layout over the PDF, so closeAll() frees them in that order, before each new
// search and before the engine stops.
class FindSearchTest : public LayoutDocTest {
 protected:
  void TearDown() override {
    closeAll();
    LayoutDocTest::TearDown();
  }
  // The search first, then the layout document over the PDF, then the PDF.
  void closeAll() {
    find_.reset();
    layout_.reset();
    pdf_.reset();
  }
  // The pointer returned stays owned by find_ and is dead after the next call of search(). It is
  // null when the document, the layout or the search could not be made.
  TRVFind* search(const std::vector<std::string>& pages, const char16_t* text) {
    // Has to come before pdf_ is assigned, which would otherwise free the old document under a
    // layout and a search still using it.
    closeAll();
    pdf_ = open(findPages(pages));
    EXPECT_NE(pdf_, nullptr) << trvGetErrorMsg();
    if (!pdf_) return nullptr;
    layout_.reset(trvDocCreate(nullptr, 0, pdf_.get()));
    EXPECT_NE(layout_, nullptr);
    find_.reset(layout_ ? trvFindCreate(layout_.get(), text, 0, 0) : nullptr);
    return find_.get();
  }
  // The next match's text, or "none".
  std::u16string next() {
    TLSelect* match = trvFindNext(find_.get());
    if (!match) return u"none";
    char16_t* text = fpTLSelectGetText(match);
    // Copied before the text is freed. A match without text gives an empty string, which keeps it
    // apart from the "none" that ends a search.
    std::u16string out = text ? text : u"";
    std::free(text);
    std::free(match);
    return out;
  }

  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
  std::unique_ptr<TRVFind, FindFree> find_;
};

// Lines of "oxo" words in a small size, so that many fit on the page.
std::string oxoLines(int lines) {
  // Each line moves down 4.5 points from 99, so 20 lines end at a height of 9, still on the page.
  std::string content = "BT /F1 4 Tf 5 99 Td\n";
  for (int i = 0; i < lines; ++i) {
    std::string words;
    for (int w = 0; w < 20; ++w) words += "oxo ";
    content += "0 -4.5 Td (" + words + ") Tj\n";
  }
  return content + "ET\n";
}

// Patterns of several wildcards that never match (no "q" in the text) cost
// each unit of the story a bounded number of steps: four times the text is
// about four times the work, not sixteen.
TEST_F(FindSearchTest, AWildcardSearchGrowsWithItsText) {
  ASSERT_NE(search({oxoLines(5)}, u"xo o"), nullptr);
  EXPECT_EQ(next(), u"xo o") << "the lines are text to search";
  // Shows that the star works before the patterns that find nothing: from the first "x" it takes
  // "o o" up to the next one.
  ASSERT_NE(search({oxoLines(5)}, u"x*x"), nullptr);
  trvFindSetWildcards(find_.get(), 1);
  EXPECT_EQ(next(), u"xo ox");
  for (const char16_t* pattern : {u"o*o*q", u"*x*x*x*x*q", u"o+x?o*q"}) {
    auto work = [&](int lines) {
      TRVFind* find = search({oxoLines(lines)}, pattern);
      if (!find) return uint64_t{0};
      trvFindSetWildcards(find, 1);
      // The stories are read before measuring, so the work counted is the search and not the
      // reading of the page.
      EXPECT_EQ(trvPageReadStories(trvDocGetPage(layout_.get(), 0)), 0);
      return measureGrowth([&] { EXPECT_EQ(next(), u"none"); }).work;
    };
    const uint64_t small = work(5), large = work(20);
    EXPECT_GT(small, 0u);
    // Allows four and a half times the work plus a constant: for 10000 steps at n the limit is
    // 47000, where quadratic growth would come to about 160000.
    EXPECT_LE(large, small * 9 / 2 + 2000) << "work at n: " << small << ", at 4n: " << large;
  }
}

// In "abxcd abyycd abzcd" the star stops at the first "cd" it can reach. Taking as much as it
// could, it would run to the last "cd" and give one match instead of three.
TEST_F(FindSearchTest, AWildcardMatchIsTheLeftmostAndTakesAsFewAsItCan) {
  TRVFind* find = search({findShown("abxcd abyycd abzcd")}, u"ab*cd");
  ASSERT_NE(find, nullptr);
  trvFindSetWildcards(find, 1);
  EXPECT_EQ(next(), u"abxcd");
  EXPECT_EQ(next(), u"abyycd");
  EXPECT_EQ(next(), u"abzcd");
  EXPECT_EQ(next(), u"none");
}

// The glyph holds two letters. Searching "i" leaves "f" before the match, searching "f" leaves "i"
// after it, and "ind" starts inside the glyph but ends on a whole "d", so only its prefix is
// filled.
TEST_F(FindSearchTest, APartOfALigatureKeepsTheRestOfTheGlyph) {
  struct Row {
    const char16_t* text;
    const char16_t* prefix;
    const char16_t* suffix;
  } rows[] = {{u"i", u"f", u""}, {u"f", u"", u"i"}, {u"fi", u"", u""}, {u"ind", u"f", u""}};
  for (const Row& row : rows) {
    ASSERT_NE(search({findShown("\\001nd", 12, "F4")}, row.text), nullptr);
    EXPECT_NE(next(), u"none");
    EXPECT_EQ(std::u16string(trvFindPrefix(find_.get())), row.prefix);
    EXPECT_EQ(std::u16string(trvFindSuffix(find_.get())), row.suffix);
    EXPECT_EQ(next(), u"none");
  }
}

TEST_F(FindSearchTest, SearchingLeavesTheDocumentUnmodified) {
  ASSERT_NE(search({findShown("cat"), findShown("dog cat")}, u"cat"), nullptr);
  EXPECT_EQ(next(), u"cat");
  EXPECT_EQ(next(), u"cat");
  EXPECT_EQ(next(), u"none");
  // The call that returned "none" does not add to the count.
  EXPECT_EQ(trvFindMatchCount(find_.get()), 2);
  EXPECT_EQ(fpDocIsModified(pdf_.get()), 0);
  EXPECT_EQ(fpPageIsModified(trvDocGetPage(layout_.get(), 0)->pdfPage), 0);
}

TEST_F(FindSearchTest, AScopeIsSearchedAlone) {
  ASSERT_NE(search({findShown("cat and cat and cat")}, u"cat"), nullptr);
  TRVPage* page = trvDocGetPage(layout_.get(), 0);
  // The stories are built first, since the galleys listed next supply the line from which the
  // scope is made.
  ASSERT_EQ(trvPageBuildStories(page), 0) << trvGetErrorMsg();
  const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(page);
  ASSERT_EQ(galleys.size(), 1u);
  // From the first "and" to the second: the middle "cat" only.
  TLSelect* scope = fpTLSelectFromPositions(galleys[0]->firstLine, 4, galleys[0]->firstLine, 14);
  ASSERT_NE(scope, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(trvFindSetSelection(find_.get(), scope), 0);
  // Freed before the first next(), so the search must not need the caller's selection once it is
  // set.
  std::free(scope);
  EXPECT_EQ(next(), u"cat");
  // Counted from the start of the story, not of the scope, which would give 4.
  EXPECT_EQ(trvFindMatchStart(find_.get()), 8);
  EXPECT_EQ(next(), u"none");
}

// The page's first story, read into stories.
TLine* firstStory(TRVDoc* layout) {
  // Taken from the same layout the search runs over, so the line can be handed to that search.
  // Null when the stories can't be built or the page has no galley.
  TRVPage* page = trvDocGetPage(layout, 0);
  if (trvPageBuildStories(page) != 0) return nullptr;
  const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(page);
  return galleys.empty() ? nullptr : galleys[0]->firstLine;
}

TEST_F(FindSearchTest, AStorySearchGoesRoundToWhereItBegan) {
  ASSERT_NE(search({findShown("cat and cat and cat")}, u"cat"), nullptr);
  TLine* story = firstStory(layout_.get());
  ASSERT_NE(story, nullptr) << trvGetErrorMsg();
  // Position 8 is the second "cat". The search goes on to 16, then returns to the beginning for 0
  // and stops before finding 8 again.
  ASSERT_EQ(trvFindSetStory(find_.get(), story, 8), 0);
  std::vector<int32_t> starts;
  while (next() != u"none") starts.push_back(trvFindMatchStart(find_.get()));
  EXPECT_EQ(starts, (std::vector<int32_t>{8, 16, 0}));
}

TEST_F(FindSearchTest, AStartNodeBeginsTheFirstPageOnly) {
  ASSERT_NE(search({findShown("cat and cat"), findShown("cat and cat")}, u"cat"), nullptr);
  TLine* story = firstStory(layout_.get());
  ASSERT_NE(story, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(trvFindSetStartNode(find_.get(), fpTLGetTextAtPos(story, 8)), 0);
  std::vector<int32_t> starts;
  while (next() != u"none") starts.push_back(trvFindMatchPage(find_.get()) * 100 + trvFindMatchStart(find_.get()));
  // The page index times 100 plus the start: 8 is on the first page, 100 and 108 are starts 0 and
  // 8 on the second. The "cat" before the start node is not returned to.
  EXPECT_EQ(starts, (std::vector<int32_t>{8, 100, 108}));
}

TEST_F(FindSearchTest, TheProgressReportCanCancel) {
  ASSERT_NE(search({findShown("cat"), findShown("cat")}, u"cat"), nullptr);
  std::vector<std::string> reports;
  trvFindSetCallback(
      find_.get(),
      [](const char* text, void* data) {
        auto* seen = static_cast<std::vector<std::string>*>(data);
        seen->push_back(text);
        // A result other than 0 cancels. The first report lets page 1 be searched; the second
        // stops the search before the "cat" of page 2 is found.
        return seen->size() > 1 ? 1 : 0;
      },
      &reports);
  EXPECT_EQ(next(), u"cat");
  EXPECT_EQ(next(), u"none");
  // No report follows the cancelling one. The assertion also guards the access to reports[1].
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].substr(0, 18), "Searching page 2..");
  EXPECT_EQ(trvFindMatchCount(find_.get()), 1);
}

}  // namespace
}  // namespace folvo::test
