// Bookmarks made from the headings of real papers without an outline: each
// title is a heading line of the page it leads to, and the saved file's
// outline holds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/model/document_open.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map.h"
#include "doc/navigate/page_map_raii.h"
#include "doc/write/save.h"
#include "export/bookmarks/synthetic_export.h"
#include "find/find_fixture.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// One outline item as read back from a document. The list of them is flat and in the order of the
// walk, so nesting shows only in the level.
struct Entry {
  std::string title;
  int page;  // from 1; 0 for none
  int level;
};

// Called by fpDocForEachBookmark for an item of the outline. The user pointer carries the document
// beside the vector to fill, because resolving the item's destination needs both. An item that
// leads nowhere is still recorded, with page 0.
int collect(FPObj* item, int level, void* user) {
  auto* walk = static_cast<std::pair<FPDoc*, std::vector<Entry>*>*>(user);
  char16_t* title = fpBookmarkGetiTitle(item);
  char* utf8 = istrtoUTF8Alloc(title);
  FPDestInfo dest{};
  // Preset so that a lookup that succeeds without setting a page still counts as leading nowhere.
  // Found pages count from 0 and are stored plus one: 0 becomes page 1, as pdftotext counts.
  dest.pageNumber = kPageNotFound;
  const bool leads = fpLinkGetDest(walk->first, item, &dest) == 0 && dest.pageNumber != kPageNotFound;
  walk->second->push_back({utf8 ? utf8 : "", leads ? dest.pageNumber + 1 : 0, level});
  // The entry holds its own copy of the title by now, so both buffers can go.
  std::free(utf8);
  std::free(title);
  return 0;
}

std::vector<Entry> outline(FPDoc* doc) {
  std::vector<Entry> entries;
  // Held until the function returns, so it spans every destination lookup that collect makes.
  PageMapScope map(doc);
  std::pair<FPDoc*, std::vector<Entry>*> walk{doc, &entries};
  fpDocForEachBookmark(doc, collect, &walk);
  return entries;
}

// The page's text as pdftotext gives it, its blanks made single spaces.
std::string pageText(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  const CommandResult text = runCommand("pdftotext -f " + n + " -l " + n + " " + shellQuote(pdf.string()) + " -");
  std::string flat;
  // A run of blanks becomes one space, so a heading broken over two lines is still found: "3.
  // Trace", a line end and "Trees" give "3. Trace Trees". Leading blanks are dropped, but one
  // space may stay at the end.
  for (char c : text.output) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    if (!blank) flat.push_back(c);
    else if (!flat.empty() && flat.back() != ' ') flat.push_back(' ');
  }
  return flat;
}

// U+2019 as the apostrophe pdftotext writes for the same glyph.
std::string plainQuotes(std::string text) {
  // The character takes three bytes in UTF-8, hence the 3. The replacement does not contain it, so
  // the search comes to an end.
  for (std::size_t at; (at = text.find("\u2019")) != std::string::npos;) text.replace(at, 3, "'");
  return text;
}

struct Paper {
  const char* path;
  // Headings the outline must hold, in this order.
  std::vector<std::string> headings;
};

const Paper kPapers[] = {
    {"pdfjs/tracemonkey_with_annotations.pdf",
     {"Abstract", "1. Introduction", "2. Overview: Example Tracing Run", "3. Trace Trees",
      "4. Nested Trace Tree Formation", "5. Trace Tree Optimization", "6. Implementation", "7. Evaluation",
      "8. Related Work", "9. Conclusions", "10. Future Work", "Acknowledgments", "References"}},
    {"normalized/pypdf/026-latex-multicolumn/multicolumn.pdf", {"Two-Column Document with Lorem Ipsum", "Abstract"}},
};

class SyntheticCorpusTest : public LayoutDocTest, public ::testing::WithParamInterface<Paper> {};

TEST_P(SyntheticCorpusTest, HeadingsBecomeTheSavedOutline) {
  const std::filesystem::path source = corpusDir() / GetParam().path;
  if (!std::filesystem::exists(source) || !programAvailable("pdftotext")) GTEST_SKIP() << "no corpus or pdftotext";
  std::unique_ptr<TRVDoc, LayoutFree> doc(trvDocCreate(source.c_str(), 0, nullptr));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  // Without an outline at the start, the entries read later can only be those made here.
  ASSERT_EQ(outline(doc->pdf).size(), 0u);
  ASSERT_EQ(trvDocCreateBookmarks(doc.get(), nullptr, 0), 0) << trvGetErrorMsg();
  const std::filesystem::path saved = dir_ / "bookmarked.pdf";
  ASSERT_EQ(fpDocSave(saved.c_str(), doc->pdf, 0, 0, 0), 0) << trvGetErrorMsg();

  // The saved file is opened anew, so the outline is checked as it was written and not as it
  // stands in memory.
  OpenDocPtr reread(fpDocOpen(saved.c_str()));
  ASSERT_NE(reread, nullptr);
  const std::vector<Entry> entries = outline(reread.get());
  // Counts the listed headings met so far. Other titles may stand between them, but the listed
  // ones must come in order: "Abstract", another title, "1. Introduction" takes it from 0 to 1, 1
  // and 2.
  std::size_t next = 0;
  for (const Entry& entry : entries) {
    ASSERT_GE(entry.page, 1) << entry.title;
    EXPECT_NE(pageText(source, entry.page).find(plainQuotes(entry.title)), std::string::npos)
        << entry.title << " is no text of page " << entry.page;
    if (next < GetParam().headings.size() && entry.title == GetParam().headings[next]) ++next;
  }
  // Once all headings are found, next equals the size, so the message must not index the list
  // then.
  EXPECT_EQ(next, GetParam().headings.size()) << "missing from the outline: "
                                              << (next < GetParam().headings.size() ? GetParam().headings[next] : "");
}

INSTANTIATE_TEST_SUITE_P(Papers, SyntheticCorpusTest, ::testing::ValuesIn(kPapers));

class HeldPageTest : public LayoutDocTest {};

// A page the application holds analysed keeps its galleys: its headings
// are read from them.
TEST_F(HeldPageTest, AnAnalysedPageKeepsItsResults) {
  const std::filesystem::path source = corpusDir() / kPapers[1].path;
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "no corpus";
  std::unique_ptr<TRVDoc, LayoutFree> doc(trvDocCreate(source.c_str(), 0, nullptr));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  TRVPage* page = trvDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(trvPageAnalyse(page), 0);
  ASSERT_GT(page->galleys->count, 0);
  // Kept to compare by address afterwards: a galley made anew elsewhere would differ even with the
  // same text.
  const DItem* firstGalley = page->galleys->items[0];
  ASSERT_EQ(trvDocCreateBookmarks(doc.get(), nullptr, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(trvDocGetPage(doc.get(), 0), page);
  EXPECT_EQ(page->galleys->items[0], firstGalley);
  const std::vector<Entry> entries = outline(doc->pdf);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].title, kPapers[1].headings[0]);
  EXPECT_EQ(entries[0].page, 1);
}

}  // namespace
}  // namespace folvo::test
