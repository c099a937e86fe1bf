#pragma once
// Tests over layout documents of hand-made pages: the toolkit record started
// over the real analysis and document libraries and stand-ins for the
// export library's roles and templates (its macro language is not needed),
// and pages written from a content stream in standard fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"

struct DItem;
struct LayoutLine;
struct WordRec;

namespace folvo::test {

struct LayoutDocDeleter {
  void operator()(TRVDoc* doc) const { trvDocFree(doc); }
};
using LayoutDocPtr = std::unique_ptr<TRVDoc, LayoutDocDeleter>;

// One text-showing operation: the string shown at (x, y) in a font
// resource (F1 Helvetica, F2 Helvetica-Bold, F3 Times-Roman, F4 Helvetica
// with code 1 the fi ligature, F5 Helvetica whose codes A to F name the
// Arabic letters seen, lam, alef, meem, beh and noon) and size.
struct Shown {
  std::string text;
  float x;
  float y;
  float size = 10;
  std::string font = "F1";
};

// The content stream that shows each string with its own text matrix.
std::string showAll(const std::vector<Shown>& strings);

// A grey inline image drawn over the rectangle from (x, y), w by h.
std::string imageAt(float x, float y, float w, float h);

// The page's galley whose text holds `text` (lines joined by spaces); null.
DItem* galleyHolding(TRVPage* page, const std::string& text);

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A layout document over pages of `width` x `height` with these contents
  // and extra page-dictionary entries; null with the error reported.
  TRVDoc* open(const std::vector<std::string>& contents, float width = 612, float height = 792,
               const std::string& pageEntries = "", uint32_t flags = 0);
  // Page `index` of the document opened last, analysed.
  TRVPage* analysed(int32_t index = 0);
  // The page of a new document of one empty page, not analysed.
  TRVPage* emptyPage(uint32_t flags = 0);

  std::filesystem::path scratch_;
  LayoutDocPtr doc_;
};

// Words made by hand for tests of line building: each owns its text and a
// level text node at its place (one em of `size`, from a fifth of it below
// the baseline to the em above), without glyphs of its own beyond one.
class HandWords {
 public:
  HandWords();
  ~HandWords();
  WordRec* add(const std::u16string& text, float left, float baseline, float width, float size = 10,
               const char* font = "Helvetica");

 private:
  struct Made;
  std::vector<std::unique_ptr<Made>> made_;
};

// UTF-8 of a word's text and of a line's text without its separators.
std::string wordText(const WordRec* word);
std::string lineString(const LayoutLine* line);

// The texts of the page's words in list order, and of its galleys' lines in
// galley order, one string per galley with its lines joined by '|'.
std::vector<std::string> pageWords(const TRVPage* page);
std::vector<std::string> galleyTexts(TRVPage* page);
// The texts of the page's paragraphs, galley by galley in galley order,
// lines joined by spaces.
std::vector<std::string> paragraphTexts(TRVPage* page);

}  // namespace folvo::test
