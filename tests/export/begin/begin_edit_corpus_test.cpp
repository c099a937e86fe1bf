// Text editing begun on real pages: every analysed galley becomes one story
// whose text is the text poppler reads there, blanks aside, and the page
// saved without typing reads as its source and draws and reads, to the
// pixel and to the word in content order, as the source written anew does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/begin/begin_edit.h"
#include "export/find/page_stories.h"
#include "find/find_fixture.h"
#include "support/corpus_manifest.h"
#include "support/page_oracle.h"
#include "support/test_paths.h"
#include "support/text_pages/saved_page_check.h"
#include "support/text_pages/text_page_filter.h"

namespace folvo::test {
namespace {


// The ligatures poppler writes as their letters.
std::u16string expandLigatures(char16_t c) {
  switch (c) {
    case 0xFB00: return u"ff";
    case 0xFB01: return u"fi";
    case 0xFB02: return u"fl";
    case 0xFB03: return u"ffi";
    case 0xFB04: return u"ffl";
    default: return std::u16string(1, c);
  }
}

bool isBlank(char16_t c) { return c <= 32 || c == 0xA0 || c == 0xFFFE; }

// The story's characters other than blanks and control characters.
std::u16string storyLetters(TLine* first) {
  std::u16string out;
  for (TLine* line = first; line && line->galley == first->galley; line = line->next)
    for (int32_t i = 0; i < line->count; ++i) {
      // poppler joins a word hyphenated at a line's end, as the export does.
      if (fpTLIsControlChar(line->nodes[i]) || fpTLIsSoftHyphen(line->nodes[i])) continue;
      ScopedFree<char16_t> text(fpTLGetCharUnicodeString(line, i));
      for (const char16_t* c = text.get(); c && *c; ++c)
        if (!isBlank(*c)) out += expandLigatures(*c);
    }
  return out;
}

std::u16string pageLetters(const std::filesystem::path& pdf, int pageNumber) {
  const auto texts = pageTexts(pdf);
  std::u16string out;
  if (!texts || static_cast<int>(texts->size()) < pageNumber) return out;
  ScopedFree<char16_t> wide(utf8toistrAlloc((*texts)[static_cast<std::size_t>(pageNumber - 1)].c_str()));
  for (const char16_t* c = wide.get(); c && *c; ++c)
    if (!isBlank(*c)) out += expandLigatures(*c);
  return out;
}

std::string storyUtf8(const std::u16string& text) {
  ScopedFree<char> out(istrtoUTF8Alloc(text.c_str()));
  return out ? out.get() : "";
}

bool sideBySide(const FPRect& a, const FPRect& b) {
  const bool rowsMeet = std::fmin(a.top, b.top) > std::fmax(a.bottom, b.bottom);
  const bool columnsApart = a.right <= b.left || b.right <= a.left;
  return rowsMeet && columnsApart;
}

// The letters of the galley's analysed words, blanks aside, in sorted
// order (a story may put lines the analysis handed over bottom to top in
// reading order).
std::u16string analysedLetters(const DItem* item) {
  std::u16string out;
  for (int32_t p = 0; p < item->galley.paraCount; ++p)
    for (const LayoutLine* line = item->galley.paras[p]; line; line = line->next) {
      if (line->flags & kLineAbsorbed) continue;
      for (int32_t w = 0; w < line->wordCount; ++w) {
        const WordRec* word = line->words[w];
        for (const char16_t* c = word->text; c && *c; ++c) {
          // The hyphen of a word joined to the next line's is a soft one.
          const bool joinsNext = word->hyphenMark && !c[1] && (*c == '-' || *c == 0xAD);
          if (!isBlank(*c) && !joinsNext) out += expandLigatures(*c);
        }
      }
    }
  std::sort(out.begin(), out.end());
  return out;
}

std::u16string sorted(std::u16string text) {
  std::sort(text.begin(), text.end());
  return text;
}

struct Galleys {
  int withParagraphs = 0;
  bool singleColumn = true;
};

Galleys analysedGalleys(TRVPage* page) {
  int count = 0;
  ScopedFree<DItem*> items(trvPageGetGalleys(page, nullptr, &count));
  Galleys out;
  for (int i = 0; i < count; ++i) {
    out.withParagraphs += items.get()[i]->galley.paraCount > 0 ? 1 : 0;
    for (int j = 0; j < i; ++j) out.singleColumn = out.singleColumn && !sideBySide(items.get()[i]->rect, items.get()[j]->rect);
  }
  return out;
}

// Corpus pages left out, with why.
const char* const kExempt[] = {
    // The text is drawn while it clips, and the analysis gathers no words
    // of it.
    "issue7769.pdf",
    // GB2312 bytes shown through non-embedded WinAnsi TrueType fonts:
    // poppler and the toolkit decode other letters.
    "XiaoBiaoSong.pdf",
    // A character beyond U+FFFF that the font's own tables map elsewhere.
    "issue16176.pdf",
    // Multi-byte text in non-embedded fonts, read as single bytes here.
    "issue3521.pdf", "noembed-eucjp.pdf", "noembed-jis7.pdf",
    // A Type 3 letter twice the line's height at the line's end: poppler
    // reads it first, as a line of its own; the story, where it stands.
    "SimFang-variant.pdf",
    // Forms and tables inside one galley, which poppler reads across.
    "issue17808.pdf", "issue20324.pdf",
};

bool exempt(const std::filesystem::path& path) {
  for (const char* name : kExempt)
    if (path.filename() == name) return true;
  return false;
}

class BeginEditCorpusTest : public LayoutDocTest {
 protected:
  // Every word the analysis put in a galley is in a story, and the stories
  // hold nothing else, whatever the columns.
  static void expectEveryWordInItsStory(TRVPage* layoutPage, const std::filesystem::path& path, int pageNumber) {
    std::u16string words, stories;
    const GalleyInfo* info = layoutPage->galleys;
    for (int32_t i = 0; info && i < info->count; ++i) words += analysedLetters(info->items[i]);
    for (TextGalley* galley : trvPageGalleysInOrder(layoutPage)) stories += storyLetters(galley->firstLine);
    words = sorted(words);
    stories = sorted(stories);
    EXPECT_EQ(stories.size(), words.size()) << path << " page " << pageNumber;
    EXPECT_EQ(stories, words) << path << " page " << pageNumber << ": the stories' letters " << storyUtf8(stories)
                              << ", the analysed words' " << storyUtf8(words);
  }

  // Begins editing page `pageNumber` of the file and checks its stories
  // against poppler's text; then saves and checks the saved page. False
  // when the page is not one the comparison holds to.
  bool checkPage(const std::filesystem::path& path, int pageNumber, bool anyPage) {
    if (exempt(path)) return false;
    OpenDocPtr doc(fpDocOpen(path.c_str()));
    if (!doc || doc->pageCount < pageNumber) return false;
    FPPage* page = fpDocGetPage(doc.get(), pageNumber - 1);
    int error = 0;
    if (page) fpPageGetVisList(page, &error);
    if (!page || error || page->incomplete || !(anyPage || textPageToCompare(page))) {
      if (page) fpPageRelease(page);
      trvClearError();
      return false;
    }
    std::unique_ptr<TRVDoc, LayoutFree> layout(trvDocCreate(nullptr, 0, doc.get()));
    TRVPage* layoutPage = layout ? trvDocGetPage(layout.get(), pageNumber - 1) : nullptr;
    EXPECT_NE(layoutPage, nullptr) << path;
    if (!layoutPage) return false;
    EXPECT_EQ(trvPageBeginTextEdit(layoutPage), 0) << path << ": " << trvGetErrorMsg();
    expectEveryWordInItsStory(layoutPage, path, pageNumber);
    const Galleys analysed = analysedGalleys(layoutPage);
    if (!analysed.singleColumn) {
      fpPageRelease(page);
      return false;
    }
    const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(layoutPage);
    EXPECT_EQ(static_cast<int>(galleys.size()), analysed.withParagraphs) << path;
    const std::u16string letters = pageLetters(path, pageNumber);
    std::size_t total = 0;
    for (TextGalley* galley : galleys) {
      const std::u16string story = storyLetters(galley->firstLine);
      total += story.size();
      EXPECT_NE(letters.find(story), std::u16string::npos)
          << path << " page " << pageNumber << ": " << storyUtf8(story) << " not in " << storyUtf8(letters);
    }
    EXPECT_EQ(total, letters.size()) << path << " page " << pageNumber;
    layout.reset();
    expectSavedPageAsRewritten(doc, page, path, dir_ / "saved", pageNumber);
    return true;
  }
};

TEST_F(BeginEditCorpusTest, StoriesReadAsTheSourceAndSaveUnchanged) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
  int pages = 0;
  for (const CorpusFile& file : files) {
    pages += checkPage(file.full(), 1, false) ? 1 : 0;
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(pages, 10);
}

TEST_F(BeginEditCorpusTest, BenchmarkPagesReadAsTheSourceAndSaveUnchanged) {
  if (benchDir().empty() || !pageOraclesAvailable()) GTEST_SKIP() << "needs the benchmark documents and poppler";
  // Pages of running prose: poppler reads tables of contents and lists set
  // side by side in another order than their stories.
  const struct {
    const char* file;
    int page;
  } pages[] = {{"encguide.pdf", 2}, {"encguide.pdf", 3}, {"fancyhdr.pdf", 5}};
  for (const auto& p : pages) EXPECT_TRUE(checkPage(benchDir() / p.file, p.page, true)) << p.file;
}

TEST_F(BeginEditCorpusTest, EveryAnalysedWordIsInItsStoryBesideMarginNotes) {
  if (benchDir().empty()) GTEST_SKIP() << "needs the benchmark documents";
  // Reference pages with command names in the margin, level with the text
  // that describes them, and pages of several columns.
  const struct {
    const char* file;
    int page;
  } pages[] = {{"source2e.pdf", 423}, {"source2e.pdf", 17}, {"interface3.pdf", 40}, {"babel.pdf", 10}};
  for (const auto& p : pages) {
    OpenDocPtr doc(fpDocOpen((benchDir() / p.file).c_str()));
    ASSERT_NE(doc, nullptr) << p.file;
    std::unique_ptr<TRVDoc, LayoutFree> layout(trvDocCreate(nullptr, 0, doc.get()));
    TRVPage* layoutPage = layout ? trvDocGetPage(layout.get(), p.page - 1) : nullptr;
    ASSERT_NE(layoutPage, nullptr) << p.file;
    ASSERT_EQ(trvPageBeginTextEdit(layoutPage), 0) << p.file << ": " << trvGetErrorMsg();
    expectEveryWordInItsStory(layoutPage, p.file, p.page);
  }
}

TEST_F(BeginEditCorpusTest, ANoTextPageBuildsNothing) {
  OpenDocPtr doc = open(findPages({"0 0 m 10 10 l S"}));
  ASSERT_NE(doc, nullptr);
  std::unique_ptr<TRVDoc, LayoutFree> layout(trvDocCreate(nullptr, 0, doc.get()));
  TRVPage* page = trvDocGetPage(layout.get(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(trvPageBeginTextEdit(page), 0) << trvGetErrorMsg();
  EXPECT_TRUE(trvPageGalleysInOrder(page).empty());
}

}  // namespace
}  // namespace folvo::test
