// Replacing found text in the process: the case of each match kept, the
// rest of a ligature glyph written around the replacement, the replaced
// selections listed, and each replacement taken back by its own undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "doc/page/page_content.h"
#include "edit/engine/edit_engine.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/story_reflow.h"
#include "edit/select/select_record.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_record.h"
#include "export/find/find.h"
#include "export/find/page_stories.h"
#include "export/find/replace.h"
#include "find/find_fixture.h"
#include "support/growth.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

struct ReplaceFree {
  void operator()(FPReplaceInfo* info) const { fpReplaceInfoFree(info); }
};

char16_t* heapText(const std::u16string& text) {
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  text.copy(copy, text.size());
  copy[text.size()] = 0;
  return copy;
}

std::u16string textOf(TLSelect* selection) {
  char16_t* text = selection ? fpTLSelectGetText(selection) : nullptr;
  std::u16string out = text ? text : u"";
  std::free(text);
  return out;
}

class ReplaceTest : public LayoutDocTest {
 protected:
  // Documents with a selection object, which holds the undo steps.
  static void SetUpTestSuite() { ASSERT_EQ(fpEditAddEngineParts(), 0); }
  // The standard fonts' programs, so that a font can tell what it shows.
  void SetUp() override {
    LayoutDocTest::SetUp();
    if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
  }
  void TearDown() override {
    find_.reset();
    layout_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }
  // A search of `text` over one page showing `shown`, to be replaced by
  // `replacement`.
  void open(const std::string& shown, const char16_t* text, const std::u16string& replacement, int matchCase = 0,
            const char* font = "F1") {
    openContent(findShown(shown, 12, font), text, replacement, matchCase);
  }
  void openContent(const std::string& content, const char16_t* text, const std::u16string& replacement,
                   int matchCase) {
    openPages({content}, text, replacement, matchCase);
  }
  void openPages(const std::vector<std::string>& contents, const char16_t* text, const std::u16string& replacement,
                 int matchCase = 0) {
    find_.reset();
    layout_.reset();
    pdf_ = OpenTest::open(findPages(contents));
    ASSERT_NE(pdf_, nullptr) << trvGetErrorMsg();
    layout_.reset(trvDocCreate(nullptr, 0, pdf_.get()));
    ASSERT_NE(layout_, nullptr);
    find_.reset(trvFindCreate(layout_.get(), text, matchCase, 0));
    ASSERT_NE(find_, nullptr);
    info_.reset(fpReplaceInfoCreate());
    info_->text = heapText(replacement);
    info_->reflowMode = 2;
  }
  // The first paragraph of the page's first galley made a story of its own.
  void PartFirstParagraph() {
    storyText();
    const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(trvDocGetPage(layout_.get(), 0));
    ASSERT_FALSE(galleys.empty());
    TLine* story = galleys[0]->firstLine;
    ASSERT_EQ(fpGalleySplitAtParas(galleys[0]), 0) << trvGetErrorMsg();
    fpTLStoryUnlinkGalleys(story);
    ASSERT_EQ(fpTLStoryCollisions(story), 0) << "clear before the replacement";
  }
  // The page's story as it now reads.
  std::u16string storyText(int32_t index = 0) {
    TRVPage* page = trvDocGetPage(layout_.get(), index);
    if (trvPageBuildStories(page) != 0) return u"(no stories)";
    const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(page);
    if (galleys.empty()) return u"";
    std::unique_ptr<TLSelect, decltype(&std::free)> story(fpTLSelectStory(galleys[0]->firstLine), &std::free);
    std::u16string text = textOf(story.get());
    while (!text.empty() && text.back() < u' ') text.pop_back();
    // A gap the page's content leaves between words reads as a soft space.
    std::replace(text.begin(), text.end(), static_cast<char16_t>(kTLSoftSpace), u' ');
    return text;
  }

  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
  std::unique_ptr<TRVFind, FindFree> find_;
  std::unique_ptr<FPReplaceInfo, ReplaceFree> info_;
};

TEST_F(ReplaceTest, AllMatchesTakeTheCaseOfWhatTheyReplace) {
  open("Cat CAT cat", u"cat", u"dog");
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(storyText(), u"Dog DOG dog");
}

TEST_F(ReplaceTest, AdaptCaseFollowsTheFirstTwoLetters) {
  struct Row {
    const char* shown;
    const char16_t* replacement;
    const char16_t* adapted;
  } rows[] = {
      {"Cat", u"dog", u"Dog"},         {"CAT", u"dog", u"DOG"},         {"cat", u"DOG", u"dog"},
      {"Cat", u"new york", u"New york"}, {"C", u"dog", u"dog"},         {"2cat", u"Dog", u"Dog"},
  };
  for (const Row& row : rows) {
    open(row.shown, nullptr, row.replacement);  // the whole text, by format
    std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
    ASSERT_NE(match, nullptr) << row.shown;
    char16_t* adapted = adaptCase(match.get(), info_.get());
    EXPECT_EQ(std::u16string(adapted), row.adapted) << row.shown;
    if (adapted != info_->text) std::free(adapted);
  }
}

TEST_F(ReplaceTest, ExactCaseReplacesAsWritten) {
  open("the The the", u"the", u"a", 1);
  storyText();  // read before, as the view's page: its replaced selections stay
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(storyText(), u"a The a");
  EXPECT_EQ(fpReplaceInfoCount(info_.get()), 2);
  EXPECT_EQ(trvFindMatchCount(find_.get()), 2);
  EXPECT_EQ(textOf(fpReplaceInfoGetEntry(info_.get(), 1)), u"a");
  EXPECT_EQ(fpReplaceInfoGetEntry(info_.get(), 2), nullptr);
  EXPECT_EQ(fpReplaceInfoGetEntry(info_.get(), -1), nullptr);
  fpReplaceInfoClear(info_.get());
  EXPECT_EQ(fpReplaceInfoCount(info_.get()), 0);
}

TEST_F(ReplaceTest, AReplacementLongerThanItsMatchIsNotSearchedAgain) {
  open("ab ab", u"ab", u"abab", 1);
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(storyText(), u"abab abab");
  EXPECT_EQ(fpReplaceInfoCount(info_.get()), 2);
}

TEST_F(ReplaceTest, ThePartOfALigatureOutsideTheMatchStays) {
  open("\\001nd", u"i", u"y", 1, "F4");
  std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
  ASSERT_NE(match, nullptr);
  char16_t* saved = nullptr;
  ASSERT_EQ(trvReplaceAlterText(find_.get(), info_.get(), &saved), 0);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(std::u16string(info_->text), u"fy");
  ASSERT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), 0) << trvGetErrorMsg();
  std::free(info_->text);
  info_->text = saved;
  EXPECT_EQ(storyText(), u"fynd");
}

// Replace All is one step of undo, whatever it replaced: one Undo takes the
// document back; a replacement made on its own is undone on its own.
TEST_F(ReplaceTest, ReplaceAllIsOneStepAndEachReplaceItsOwn) {
  open("one cat, two cats", u"cat", u"lion", 1);
  const std::u16string before = storyText();
  ASSERT_EQ(before, u"one cat, two cats");
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  ASSERT_EQ(storyText(), u"one lion, two lions");
  FPSelect* select = fpDocGetSelect(pdf_.get());
  ASSERT_NE(select, nullptr);
  EXPECT_STREQ(fpSelectUndoGetLabel(select), "Replace Text");
  fpUndoInfoFree(fpSelectUndoStep(select));
  EXPECT_EQ(storyText(), before);
  EXPECT_EQ(fpSelectUndoCount(select), 0);
  open("one cat, two cats", u"cat", u"lion", 1);
  select = fpDocGetSelect(pdf_.get());
  for (int n = 0; n < 2; ++n) {
    std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), 0) << trvGetErrorMsg();
  }
  ASSERT_EQ(storyText(), u"one lion, two lions");
  fpUndoInfoFree(fpSelectUndoStep(select));
  EXPECT_EQ(storyText(), u"one lion, two cats");
  fpUndoInfoFree(fpSelectUndoStep(select));
  EXPECT_EQ(storyText(), before);
}

// A paragraph of three lines: "docu-" broken at the first line's end (a
// hyphen the de-hyphenation test joins), the second broken inside its
// paragraph (so ending in a blank).
std::string brokenParagraph() {
  return "BT /F1 12 Tf 10 70 Td (The cat saw the docu-) Tj 0 -14 Td (ment and ate the old) Tj 0 -14 Td (mat today.) Tj ET\n";
}

// A match across a line end is replaced by one word: the re-flowed story
// reads it with no blank where the hyphen broke it and no second blank
// where the match took a line's own; without a re-flow, what the match
// leaves of its last line closes up to the line's start.
TEST_F(ReplaceTest, AMatchAcrossALineEndIsReplacedWhole) {
  struct Row {
    const char16_t* find;
    const char16_t* replacement;
    const char16_t* story;
  } rows[] = {
      {u"document", u"paper", u"The cat saw the paper and ate the old mat today."},
      {u"cumen", u"XY", u"The cat saw the doXYt and ate the old mat today."},
      {u"old mat", u"rug", u"The cat saw the document and ate the rug today."},
  };
  for (const Row& row : rows) {
    openContent(brokenParagraph(), row.find, row.replacement, 1);
    ASSERT_EQ(storyText(), u"The cat saw the document and ate the old mat today.");
    ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
    EXPECT_EQ(fpReplaceInfoCount(info_.get()), 1);
    EXPECT_EQ(storyText(), row.story);
  }
  openContent(brokenParagraph(), u"document", u"paper", 1);
  info_->reflowMode = 0;
  storyText();  // the page read first keeps its stories after Replace All
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(trvDocGetPage(layout_.get(), 0));
  ASSERT_FALSE(galleys.empty());
  const TLine* second = galleys[0]->firstLine->next;
  ASSERT_NE(second, nullptr);
  ASSERT_GT(second->count, 0);
  EXPECT_NEAR(fpVisText(second->nodes[0])->textMatrix.e, 10, 0.01);
}

// The stream object each page's /Contents names.
std::vector<FPObjKey> contentKeys(FPDoc* pdf) {
  std::vector<FPObjKey> keys;
  for (int32_t page = 0; page < pdf->pageCount; ++page) {
    FPPageContent content{};
    EXPECT_EQ(fpPageContentGet(pdf, page, &content), 0);
    keys.push_back(content.contents.type == kObjRef ? content.contents.v.key : 0);
  }
  return keys;
}

// One Undo of Replace All takes back every replacement of every page,
// paragraphs with many matches among them: each page the search read in
// draws its own content stream again. A Redo gives the replacements back,
// and the Undo after it takes them back again.
TEST_F(ReplaceTest, OneUndoTakesBackReplaceAllOnEveryPage) {
  const std::vector<std::string> shown = {"the cat sat on the mat", "no match here", "that cat, that hat, that bat"};
  std::vector<std::string> contents;
  for (const std::string& text : shown) contents.push_back(findShown(text));
  openPages(contents, u"at", u"ATTA");
  const std::vector<FPObjKey> source = contentKeys(pdf_.get());
  const std::vector<std::u16string> before = {u"the cat sat on the mat", u"no match here",
                                              u"that cat, that hat, that bat"};
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpReplaceInfoCount(info_.get()), 3 + 1 + 6);
  const std::vector<FPObjKey> written = contentKeys(pdf_.get());
  for (int32_t page = 0; page < 3; ++page) EXPECT_NE(written[page], source[page]) << page;
  const std::vector<std::u16string> after = {u"the catta satta on the matta", u"no mattach here",
                                             u"thatta catta, thatta hatta, thatta batta"};
  EXPECT_EQ(storyText(2), after[2]) << "the case of each match kept";
  FPSelect* select = fpDocGetSelect(pdf_.get());
  fpUndoInfoFree(fpSelectUndoStep(select));
  EXPECT_EQ(fpSelectUndoCount(select), 0);
  EXPECT_EQ(contentKeys(pdf_.get()), source);
  ASSERT_TRUE(fpSelectCanRedo(select));
  EXPECT_STREQ(fpSelectRedoGetLabel(select), "Replace Text");
  fpUndoInfoFree(fpSelectRedoStep(select));
  EXPECT_EQ(contentKeys(pdf_.get()), written);
  for (int32_t page = 0; page < 3; ++page) EXPECT_EQ(storyText(page), after[static_cast<std::size_t>(page)]) << page;
  fpUndoInfoFree(fpSelectUndoStep(select));
  EXPECT_EQ(contentKeys(pdf_.get()), source);
  for (int32_t page = 0; page < 3; ++page) EXPECT_EQ(storyText(page), before[static_cast<std::size_t>(page)]) << page;
}

// A page read before Replace All (the one the view shows) keeps its
// editing state and its paragraph records; the pages the search read in
// are written back and let go. One Undo takes back both kinds.
TEST_F(ReplaceTest, APageReadBeforeReplaceAllKeepsItsState) {
  openPages(std::vector<std::string>(3, findShown("the cat sat on the mat")), u"cat", u"dog");
  const std::vector<FPObjKey> source = contentKeys(pdf_.get());
  ASSERT_EQ(storyText(1), u"the cat sat on the mat");
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  EXPECT_FALSE(trvDocHasPage(layout_.get(), 0));
  EXPECT_TRUE(trvDocHasPage(layout_.get(), 1));
  EXPECT_FALSE(trvDocHasPage(layout_.get(), 2));
  const std::vector<FPObjKey> written = contentKeys(pdf_.get());
  EXPECT_EQ(written[1], source[1]) << "written by the save";
  EXPECT_NE(written[2], source[2]);
  for (int32_t page = 0; page < 3; ++page) EXPECT_EQ(storyText(page), u"the dog sat on the mat") << page;
  fpUndoInfoFree(fpSelectUndoStep(fpDocGetSelect(pdf_.get())));
  EXPECT_EQ(contentKeys(pdf_.get()), source);
  for (int32_t page = 0; page < 3; ++page) EXPECT_EQ(storyText(page), u"the cat sat on the mat") << page;
}

TEST_F(ReplaceTest, AFontThatCannotShowTheReplacementStopsIt) {
  // U+0378 is unassigned: no font, of the page or installed, shows it.
  open("cat", u"cat", u"\u0378", 1);
  std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), kErrUserCancel);
  EXPECT_EQ(storyText(), u"cat");
  int asked = 0;
  info_->userData = &asked;
  info_->notice = [](int kind, TLSelect*, void* data) {
    *static_cast<int*>(data) = kind;
    return 0;
  };
  EXPECT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(storyText(), u"cat");
}

// Rows of short paragraphs in two columns of a small size.
std::string paragraphRows(int rows) {
  std::string content;
  for (int r = 0; r < rows; ++r)
    for (int x : {10, 110})
      content += "BT /F1 4 Tf " + std::to_string(x) + " " + std::to_string(95 - 11 * r) +
                 " Td (see these trees here) Tj ET\n";
  return content;
}

// Replace All lays out the paragraph of each match and searches on from
// it: four times the paragraphs cost about four times the work, and so
// does undoing every replacement, which lays out each paragraph once.
TEST_F(ReplaceTest, ReplaceAllAndItsUndoCostTheParagraphsTheyChange) {
  auto work = [&](int rows) {
    openContent(paragraphRows(rows), u"e", u"ee", 1);
    EXPECT_EQ(trvPageReadStories(trvDocGetPage(layout_.get(), 0)), 0);
    uint64_t replaced = 0;
    const GrowthSample all = measureGrowth([&] { EXPECT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg(); });
    replaced = static_cast<uint64_t>(fpReplaceInfoCount(info_.get()));
    EXPECT_EQ(replaced, 8u * 2 * rows) << "every e of every paragraph";
    FPSelect* select = fpDocGetSelect(pdf_.get());
    // Each step as the view takes it: it redraws the lines the step changed.
    const GrowthSample undone = measureGrowth([&] {
      while (fpSelectUndoCount(select) > 0) {
        fpUndoInfoFree(fpSelectUndoStep(select));
        for (TextGalley* g : trvPageGalleysInOrder(trvDocGetPage(layout_.get(), 0)))
          for (TLine* l = g->firstLine; l && l->galley == g; l = l->next) fpTLLineTakeChanged(l);
      }
    });
    return std::make_pair(all.work, undone.work);
  };
  const auto small = work(2), large = work(8);
  EXPECT_GT(small.first, 0u);
  EXPECT_LE(large.first, small.first * 9 / 2 + 2000) << "replacing: " << small.first << " then " << large.first;
  EXPECT_LE(large.second, small.second * 9 / 2 + 2000) << "undoing: " << small.second << " then " << large.second;
}

// The paragraph snapshots on the undo stack.
int snapshotsSaved(const FPSelect* select) {
  const auto* records = reinterpret_cast<FPUndoRecord* const*>(select->undo->data);
  int count = 0;
  for (int32_t i = 0; i < select->undoTop; ++i)
    if (records[i]->kind == kUndoTextLayout && records[i]->payload &&
        *static_cast<const uint8_t*>(records[i]->payload) == kTLUndoSnapShot)
      ++count;
  return count;
}

// Replace All saves each paragraph it changes once for its undo, however
// many matches it holds (a paragraph saved at each of its eight matches
// held it eight times); replacements made one by one save it each time.
TEST_F(ReplaceTest, ReplaceAllSavesEachParagraphOnce) {
  openContent(paragraphRows(2), u"e", u"e", 1);
  storyText();  // read before, as the view's page: it keeps its paragraphs
  ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpReplaceInfoCount(info_.get()), 8 * 4);
  int paragraphs = 0;
  for (TextGalley* galley : trvPageGalleysInOrder(trvDocGetPage(layout_.get(), 0)))
    for (TLine* para = galley->firstLine; para && para->galley == galley; para = fpTLNextParaFirstLine(para))
      paragraphs += para->count > 0 ? 1 : 0;
  EXPECT_GE(paragraphs, 2);
  EXPECT_EQ(snapshotsSaved(fpDocGetSelect(pdf_.get())), paragraphs) << "one a paragraph, not 32";
  openContent(paragraphRows(1), u"e", u"e", 1);
  for (int n = 0; n < 2; ++n) {
    std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), 0) << trvGetErrorMsg();
  }
  EXPECT_EQ(snapshotsSaved(fpDocGetSelect(pdf_.get())), 2);
}

// One paragraph of `lines` lines in a small size, each line the same
// sentence full of e's; it fills at most half the page, so that its
// replacements still fit.
std::string longParagraph(int lines) {
  std::string content = "BT /F1 4 Tf 5 TL 10 90 Td ";
  for (int i = 0; i < lines; ++i)
    content += std::string(i ? "T* " : "") + "(see these green trees by the lake where geese feed ) Tj\n";
  return content + "ET\n";
}

int paragraphsOf(TRVPage* page) {
  int paragraphs = 0;
  for (TextGalley* galley : trvPageGalleysInOrder(page))
    for (TLine* para = galley->firstLine; para && para->galley == galley; para = fpTLNextParaFirstLine(para))
      paragraphs += para->count > 0 ? 1 : 0;
  return paragraphs;
}

// Replace All lays a paragraph out once when it leaves it, not at each of
// its matches. The search goes on through the text as the replacements
// left it and finds what replacements made one by one, each laid out at
// once, find: every e doubled once, none of the new ones found again, the
// same text in the end, for a fraction of the work.
TEST_F(ReplaceTest, ReplaceAllLaysOutALongParagraphOnce) {
  struct Run {
    std::u16string text;
    int32_t replaced;
    uint64_t work;
  };
  const auto es = [](const std::u16string& text) { return std::count(text.begin(), text.end(), u'e'); };
  std::vector<std::pair<uint64_t, uint64_t>> work;  // Replace All's, then one by one
  for (const int lines : {3, 12}) {
    SCOPED_TRACE(lines);
    auto run = [&](bool all) {
      openContent(longParagraph(lines), u"e", u"ee", 1);
      const std::u16string before = storyText();  // read first, as the view's page: it keeps its stories
      EXPECT_EQ(paragraphsOf(trvDocGetPage(layout_.get(), 0)), 1);
      int32_t oneByOne = 0;
      const GrowthSample cost = measureGrowth([&] {
        if (all) EXPECT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
        for (TLSelect* match = all ? nullptr : trvFindNext(find_.get()); match; match = trvFindNext(find_.get())) {
          EXPECT_EQ(trvReplaceMatch(find_.get(), info_.get(), match), 0) << trvGetErrorMsg();
          std::free(match);
          ++oneByOne;
        }
      });
      const Run result{storyText(), all ? fpReplaceInfoCount(info_.get()) : oneByOne, cost.work};
      EXPECT_EQ(result.replaced, es(before));
      EXPECT_EQ(es(result.text), 2 * es(before));
      return result;
    };
    const Run all = run(true), single = run(false);
    EXPECT_EQ(all.text, single.text);
    EXPECT_EQ(all.replaced, single.replaced);
    work.emplace_back(all.work, single.work);
  }
  // Each match laid out again (or the rest of the story read again after
  // each), the lines added cost work with the matches times the
  // paragraph's length; laid out once and read once, with its length.
  const uint64_t added = work[1].first - work[0].first, addedOneByOne = work[1].second - work[0].second;
  EXPECT_LT(added * 6, addedOneByOne) << added << " against " << addedOneByOne << " one by one";
}

// Across a document, Replace All costs each page the same: four times the
// pages, each with its matches, take about four times the work and bytes.
TEST_F(ReplaceTest, ReplaceAllAcrossPagesCostsEachPageTheSame) {
  expectLinearGrowth(4, [&](int pages) {
    openPages(std::vector<std::string>(pages, findShown("the cat sat on the mat")), u"cat", u"dog");
    EXPECT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
    EXPECT_EQ(fpReplaceInfoCount(info_.get()), pages);
  });
}

// A search across a document lets go of each page it read in and found
// nothing on: what it holds at its largest does not grow with the pages,
// and no page it passed stays loaded.
TEST_F(ReplaceTest, ASearchAcrossPagesHoldsOnePageAtATime) {
  auto peak = [&](int pages) {
    std::vector<std::string> contents(pages, findShown("the cat sat on the mat"));
    contents.back() = findShown("the dog sat on the mat");
    openPages(contents, u"dog", u"cat");
    trvChainResetPeak();
    const std::size_t before = trvChainBlockBytes();
    std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
    EXPECT_NE(match, nullptr) << "the last page's dog";
    EXPECT_EQ(trvFindMatchPage(find_.get()), pages - 1);
    for (int32_t page = 0; page + 1 < pages; ++page) EXPECT_FALSE(trvDocHasPage(layout_.get(), page)) << page;
    EXPECT_TRUE(trvDocHasPage(layout_.get(), pages - 1)) << "the page of the match stays";
    return trvChainBlockPeak() - before;
  };
  const std::size_t small = peak(4), large = peak(16);
  EXPECT_LE(large, small + (64u << 10)) << "held at most: " << small << " bytes over 4 pages, " << large << " over 16";
}

// Replace All across a document holds one changed page at a time: each
// page, once its replacements are made, is written back and let go, so
// what it holds at its largest does not grow with the pages, and its undo
// keeps one small record a page, not the pages' paragraphs.
TEST_F(ReplaceTest, ReplaceAllAcrossPagesHoldsOnePageAtATime) {
  struct Held {
    std::size_t peak, undo;
  };
  auto held = [&](int pages) {
    openPages(std::vector<std::string>(pages, findShown("the cat sat on the mat")), u"cat", u"dog");
    trvChainResetPeak();
    const std::size_t before = trvChainBlockBytes();
    EXPECT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
    EXPECT_EQ(fpReplaceInfoCount(info_.get()), pages);
    for (int32_t page = 0; page < pages; ++page) {
      EXPECT_FALSE(trvDocHasPage(layout_.get(), page)) << page;
      EXPECT_EQ(fpDocPeekPage(pdf_.get(), page), nullptr) << page;
    }
    EXPECT_EQ(fpReplaceInfoGetEntry(info_.get(), 0), nullptr) << "no selection on a page let go";
    const FPSelect* select = fpDocGetSelect(pdf_.get());
    EXPECT_EQ(snapshotsSaved(select), 0);
    return Held{trvChainBlockPeak() - before, static_cast<std::size_t>(fpSelectUndoCount(select))};
  };
  const Held small = held(4), large = held(16);
  EXPECT_LE(large.peak, small.peak + (64u << 10)) << "held at most: " << small.peak << " bytes over 4 pages, "
                                                  << large.peak << " over 16";
  EXPECT_EQ(large.undo - small.undo, 12u) << "one record a page";
}

// A replacement whose re-flow puts text outside its clipping path asks
// the caller: yes deletes the path (the text shows again), no keeps it,
// a cancel stops with the caller's error.
TEST_F(ReplaceTest, TextPushedOutOfItsClipIsOfferedForReveal) {
  struct Case {
    int answer;
    int result;
    int hiddenAfter;
  };
  for (const Case c : {Case{1, 0, 0}, Case{0, 0, 1}, Case{kErrUserCancel, kErrUserCancel, 1}}) {
    SCOPED_TRACE(c.answer);
    // The paragraph's first line is drawn inside a clipping path, its
    // second outside it: a longer word pushes words of the first line
    // (still clipped) down into the second.
    openContent("q 8 46 190 20 re W n\nBT /F1 12 Tf 10 50 Td (the cat sat on the mat) Tj ET\nQ\n"
                "BT /F1 12 Tf 10 32 Td (by the door of the house) Tj ET\n",
                u"cat", u"leopard", 1);
    storyText();
    std::pair<int, int> asked = {0, c.answer};
    info_->userData = &asked;
    info_->hiddenByClip = [](TLSelect*, void* data) {
      auto* state = static_cast<std::pair<int, int>*>(data);
      ++state->first;
      return state->second == kErrUserCancel ? trvSetError(kErrUserCancel, "User Cancel!") : state->second;
    };
    std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), c.result);
    EXPECT_EQ(asked.first, 1) << "the re-flow put text below the clip";
    TLine* story = trvPageGalleysInOrder(trvDocGetPage(layout_.get(), 0))[0]->firstLine;
    EXPECT_EQ(fpTLStoryHiddenByClip(story), c.hiddenAfter);
  }
}

// Two columns whose lines stand half a line apart; "here" ends the left
// one's first line, a paragraph that is made a story of its own. Replaced
// by a long word without a re-flow, the new text runs on into the right
// column's first line.
constexpr const char* kOffsetColumns =
    "BT /F1 4 Tf 6 TL 10 95 Td (see these trees here) Tj T* (by the old door) Tj ET\n"
    "BT /F1 4 Tf 6 TL 60 92 Td (gulls argue over) Tj T* (crusts of bread) Tj ET\n";
struct CollisionCase {
  int stop;
  const char16_t* replacement;
  int result;
  int told;
};

TEST_F(ReplaceTest, NewTextOverOtherTextStopsOnlyWhenAsked) {
  const char16_t* longWord = u"hereabouts-and-thereabouts-everywhere";
  for (const CollisionCase c : {CollisionCase{1, longWord, kErrUserCancel, 1}, CollisionCase{0, longWord, 0, 0},
                                CollisionCase{1, u"now", 0, 0}}) {
    SCOPED_TRACE(c.stop);
    openContent(kOffsetColumns, u"here", c.replacement, 1);
    ASSERT_NO_FATAL_FAILURE(PartFirstParagraph());
    info_->reflowMode = 0;
    info_->align = 'L';
    info_->stopIfCollides = c.stop;
    int told = 0;
    info_->userData = &told;
    info_->notice = [](int kind, TLSelect*, void* data) {
      if (kind == kReplaceNoticeCollides) ++*static_cast<int*>(data);
      return 0;
    };
    std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
    ASSERT_NE(match, nullptr) << "the left column's match";
    EXPECT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), c.result);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(fpReplaceInfoCount(info_.get()), 1) << "the replacement is made either way";
  }
}

// Replace All stops at the first replacement whose text lies over other
// text (both matches would); with the option off every match is replaced.
TEST_F(ReplaceTest, ReplaceAllStopsAtTheFirstCollision) {
  for (const int stop : {1, 0}) {
    SCOPED_TRACE(stop);
    openContent("BT /F1 4 Tf 6 TL 10 95 Td (here trees here) Tj T* (by the old door) Tj ET\n"
                "BT /F1 4 Tf 6 TL 60 92 Td (gulls argue over) Tj T* (crusts of bread) Tj ET\n",
                u"here", u"hereabouts-and-thereabouts-everywhere", 1);
    ASSERT_NO_FATAL_FAILURE(PartFirstParagraph());
    info_->reflowMode = 0;
    info_->align = 'L';
    info_->stopIfCollides = stop;
    EXPECT_EQ(trvReplaceAll(find_.get(), info_.get()), stop ? kErrUserCancel : 0) << trvGetErrorMsg();
    EXPECT_EQ(fpReplaceInfoCount(info_.get()), stop ? 1 : 2);
  }
}

// The round from the middle of the story ends where it began, however
// the replacements before it moved the text: the last match before the
// start is replaced after four that each made the text longer.
TEST_F(ReplaceTest, AStoryReplacedFromItsMiddleRoundToItsStart) {
  struct Row {
    const char* shown;
    int32_t start;
    const char16_t* replaced;
    int32_t count;
  } rows[] = {{"cat cat cat", 4, u"lion lion lion", 3}, {"cat cat cat cat cat", 16, u"lion lion lion lion lion", 5}};
  for (const Row& row : rows) {
    open(row.shown, u"cat", u"lion", 1);
    storyText();
    TRVPage* page = trvDocGetPage(layout_.get(), 0);
    TLine* story = trvPageGalleysInOrder(page)[0]->firstLine;
    ASSERT_EQ(trvFindSetStory(find_.get(), story, row.start), 0);
    ASSERT_EQ(trvReplaceAll(find_.get(), info_.get()), 0) << trvGetErrorMsg();
    EXPECT_EQ(storyText(), row.replaced);
    EXPECT_EQ(fpReplaceInfoCount(info_.get()), row.count);
  }
}

TEST_F(ReplaceTest, ACancelledSearchEndsReplaceAll) {
  open("cat cat", u"cat", u"dog", 1);
  trvFindSetCallback(find_.get(), [](const char*, void*) { return 1; }, nullptr);
  EXPECT_EQ(trvReplaceAll(find_.get(), info_.get()), kErrUserCancel);
  EXPECT_EQ(storyText(), u"cat cat");
}

TEST_F(ReplaceTest, WithoutATextTheProviderGivesOneAndTheCallbackHearsOfIt) {
  open("cat", u"cat", u"", 1);
  std::free(info_->text);
  info_->text = nullptr;
  struct Heard {
    FPReplaceInfo* info;
    int done;
  } heard{info_.get(), 0};
  info_->userData = &heard;
  info_->textProvider = [](TLSelect*, void* data) {
    static_cast<Heard*>(data)->info->text = heapText(u"dog");
    return 0;
  };
  info_->afterReplace = [](void* data) { ++static_cast<Heard*>(data)->done; };
  std::unique_ptr<TLSelect, decltype(&std::free)> match(trvFindNext(find_.get()), &std::free);
  ASSERT_NE(match, nullptr);
  ASSERT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(storyText(), u"dog");
  EXPECT_EQ(heard.done, 1);
  std::free(info_->text);
  info_->text = nullptr;
  info_->textProvider = [](TLSelect*, void*) { return trvSetError(kErrUserCancel, "Cancelled"); };
  EXPECT_EQ(trvReplaceMatch(find_.get(), info_.get(), match.get()), kErrUserCancel);
  EXPECT_EQ(heard.done, 1);
  EXPECT_EQ(storyText(), u"dog");
}

TEST_F(ReplaceTest, AnUnknownFontIsReported) {
  open("cat", u"cat", u"dog", 1);
  info_->fontName = static_cast<char*>(std::malloc(32));
  std::snprintf(info_->fontName, 32, "%s", "NoSuchFontAnywhere");
  EXPECT_EQ(trvReplaceAll(find_.get(), info_.get()), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "Font 'NoSuchFontAnywhere' not available");
  EXPECT_EQ(storyText(), u"cat");
}

}  // namespace
}  // namespace folvo::test
