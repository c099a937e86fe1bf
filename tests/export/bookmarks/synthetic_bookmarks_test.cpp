// Synthetic bookmark lists made by hand: depths from heading levels,
// duplicates and running heads, the tree written through a style's link
// texts, and lines too short to be a bookmark.
#include "export/bookmarks/synthetic_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/lines/layout_line.h"
#include "core/base/error_status.h"
#include "export/outmap/output_map.h"
#include "export/output/layout_text.h"
#include "export/style/trv_style.h"
#include "export_record.h"
#include "find/find_fixture.h"

namespace folvo::test {
namespace {

// What a test states of one bookmark; add turns it into a list node. Pages count from 0, and depth
// and duplicate are left for the code under test.
struct Mark {
  std::u16string title;
  int level;
  FPRect rect;
  int page = 0;
};

// The edges are top, left, bottom and right. Both places are 12 high and equally wide, 200 apart
// in height, so marks differ in place by height alone.
constexpr FPRect kAt{700, 72, 688, 300};
constexpr FPRect kLower{500, 72, 488, 300};

class SyntheticListTest : public LayoutDocTest {
 protected:
  void SetUp() override {
    LayoutDocTest::SetUp();
    pdf_ = open(findPages({findShown("Hello")}));
    ASSERT_NE(pdf_, nullptr);
    doc_.reset(trvDocCreate(nullptr, 0, pdf_.get()));
    ASSERT_NE(doc_, nullptr);
  }
  void TearDown() override {
    // The layout document was made from a bare pointer to the PDF, so it goes first, and the PDF
    // before the base class cleans up.
    doc_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }
  void add(const std::vector<Mark>& marks) {
    for (const Mark& mark : marks) {
      // Zeroed memory ends the title, since the copy below brings no terminator, and leaves next
      // null. A title must be shorter than the node's array.
      auto* made = static_cast<SyntheticBookmark*>(std::calloc(1, sizeof(SyntheticBookmark)));
      std::char_traits<char16_t>::copy(made->title, mark.title.c_str(), mark.title.size());
      made->level = mark.level;
      made->rect = mark.rect;
      made->page = mark.page;
      // Head and tail are kept in step: the first node becomes both, a later one is hung on the
      // tail.
      if (doc_->lastBookmark) doc_->lastBookmark->next = made;
      else doc_->bookmarks = made;
      doc_->lastBookmark = made;
    }
  }
  std::vector<int> depths() {
    std::vector<int> found;
    for (const SyntheticBookmark* at = doc_->bookmarks; at; at = at->next) found.push_back(at->depth);
    return found;
  }
  // Runs both passes, depths before duplicates, and gives the flags in list order, so they line up
  // with the marks that were added.
  std::vector<int> duplicates() {
    sortBookmarkDepths(doc_.get());
    markDuplicateBookmarks(doc_.get());
    std::vector<int> found;
    for (const SyntheticBookmark* at = doc_->bookmarks; at; at = at->next) found.push_back(at->duplicate);
    return found;
  }

  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> doc_;
};

TEST_F(SyntheticListTest, DepthsAreTheRanksOfTheLevels) {
  // The levels in use are 2, 5 and 7, which rank 1, 2 and 3. The second 5 gets depth 2 again,
  // whatever stands before it.
  add({{u"Part", 2, kAt}, {u"Chapter", 5, kLower}, {u"Section", 7, kLower}, {u"Chapter two", 5, kAt}});
  sortBookmarkDepths(doc_.get());
  EXPECT_EQ(depths(), (std::vector<int>{1, 2, 3, 2}));
}

// In the first row no shallower heading parts the two Intros, so the later one is marked; in the
// second, Part at level 1 stands between and both stay. Page 1 and Page 2 count as one running
// foot although their digits differ.
TEST_F(SyntheticListTest, DuplicatesAndRunningHeadsAreMarked) {
  const struct {
    const char* what;
    std::vector<Mark> marks;
    std::vector<int> duplicate;
  } rows[] = {
      {"a heading repeated before a shallower one",
       {{u"Intro", 2, kAt}, {u"Intro", 2, kLower, 1}, {u"Part", 1, kLower, 2}},
       {0, 1, 0}},
      {"a repeat after a shallower heading stays",
       {{u"Intro", 2, kAt}, {u"Part", 1, kLower, 1}, {u"Intro", 2, kLower, 2}},
       {0, 0, 0}},
      {"a running head on every page goes altogether",
       {{u"Chapter One", 1, kAt}, {u"Chapter One", 1, kAt, 1}, {u"Chapter One", 1, kAt, 2}},
       {1, 1, 1}},
      {"page numbers at one place are running feet",
       {{u"Page 1", 3, kLower}, {u"Real", 1, kAt}, {u"Page 2", 3, kLower, 1}},
       {1, 0, 1}},
      {"the same title elsewhere on the page is kept",
       {{u"Results", 1, kAt}, {u"Method", 1, kLower}, {u"Results", 1, kLower, 1}},
       {0, 0, 0}},
  };
  for (const auto& row : rows) {
    // The rows share one document, so the marks of the row before must go, or their flags would
    // come first in the result.
    freeSyntheticBookmarks(doc_.get());
    add(row.marks);
    EXPECT_EQ(duplicates(), row.duplicate) << row.what;
  }
}

TEST_F(SyntheticListTest, TheTreeIsWrittenThroughTheLinkTexts) {
  // Both "One a" marks stand at kLower on pages 0 and 1 and drop out. Deep then follows One
  // directly and opens a single list, although its level is two below.
  add({{u"One", 1, kAt},
       {u"One a", 2, kLower},
       {u"One a", 2, kLower, 1},  // a running head of the pages
       {u"Deep", 3, kAt, 1},
       {u"Two", 1, kLower, 2},
       {u"Two", 1, kAt, 3}});  // the same title again: written once
  StylePtr style(trvStyleCreate());
  MapPtr map(trvOutputMapCreate());
  trvStyleSetOutputMap(style.get(), map.get());
  ASSERT_EQ(trvStyleSetLinkText(style.get(), kLinkBookmarkLevel, "<ul>", "</ul>", 9), 0);
  ASSERT_EQ(trvStyleSetLinkText(style.get(), kLinkBookmarkEntry, "<li>", "</li>", 9), 0);
  ASSERT_EQ(trvStyleSetLinkText(style.get(), kLinkInternal, "<a>", "</a>", 9), 0);
  int length = 0;
  EXPECT_EQ(utf8(taken(trvDocBookmarksToText(doc_.get(), style.get(), &length, 1))),
            "<ul><li><a>One</a></li><ul><li><a>Deep</a></li></ul><li><a>Two</a></li></ul>");
}

TEST_F(SyntheticListTest, TitlesAreTextNotTemplates) {
  // The brackets look like placeholders and the ampersand like markup, yet the title must come out
  // unchanged.
  add({{u"[1] Results & [TITLE]", 1, kAt}});
  StylePtr style(trvStyleCreate());
  MapPtr map(trvOutputMapCreate());
  trvStyleSetOutputMap(style.get(), map.get());
  int length = 0;
  // The default style puts a space around each of the three link texts.
  EXPECT_EQ(utf8(taken(trvDocBookmarksToText(doc_.get(), style.get(), &length, 1))), "   [1] Results & [TITLE]   ");
}

TEST_F(SyntheticListTest, ALineOfTwoCharactersMakesNoBookmark) {
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  ASSERT_NE(page, nullptr);
  auto line = std::make_unique<LayoutLine>();
  // Zeroed, so the text ends after the two characters copied into it.
  std::memset(line.get(), 0, sizeof(LayoutLine));
  line->page = page;
  std::char_traits<char16_t>::copy(line->text, u"A.", 2);
  // A line too short is no error, so the result is 0, and only the empty list shows that nothing
  // was made.
  EXPECT_EQ(createSyntheticBookmark(page, line.get(), 1), 0);
  EXPECT_EQ(doc_->bookmarks, nullptr);
}

}  // namespace
}  // namespace folvo::test
