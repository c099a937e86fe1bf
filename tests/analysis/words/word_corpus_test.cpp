// The words of real pages against poppler's pdftotext: the same words, each
// within half a point of the oracle's along the line and across it on the
// oracle's line, page by page over the first pages of the public corpus:
// every word of a page, but for the pages listed with the reason they differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/words/word_list.h"
#include "analysis_fixture.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/geometry/quad_space.h"
#include "core/objects/dict_find.h"
#include "core/text/utf8_codec.h"
#include "doc/page/page_boxes.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_oracle.h"
#include "support/text_shortfalls.h"

namespace folvo::test {
namespace {

// A shorter file is compared over the pages it has.
constexpr int kPagesPerFile = 2;
constexpr float kTolerance = 0.5f;

// A word of the analysis brought into the oracle's frame, so that the two boxes compare without
// further conversion. The minimum is the smaller value on both axes, whatever the page's rotation.
struct PlacedWord {
  std::string text;
  float xMin, yMin, xMax, yMax;  // the displayed page, y downwards
  bool vertical;                 // it runs up or down the displayed page
};

// Page space to pdftotext's frame: the displayed media box, y downwards.
FPPoint displayed(const FPPage* page, FPPoint p) {
  // Taking the box's edges off first lets a media box start anywhere, not just at the origin.
  const FPRect& box = page->mediaBox;
  // The rotation counts quarter turns. On a box of 612 by 792 at the origin, the point (100, 700)
  // becomes (100, 92) unturned, (700, 100) after one turn, (512, 700) after two and (92, 512)
  // after three.
  switch (page->rotation & 3) {
    case 1: return {p.y - box.bottom, p.x - box.left};
    case 2: return {box.right - p.x, p.y - box.bottom};
    case 3: return {box.top - p.y, box.right - p.x};
    default: return {p.x - box.left, box.top - p.y};
  }
}

// Both sides' texts pass through here before they are compared, so it does not matter which of
// them writes a ligature as one character.
std::string expandLigatures(const std::string& text) {
  static const std::map<std::string, std::string> kLigatures = {{"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"},
                                                                {"\xEF\xAC\x82", "fl"}, {"\xEF\xAC\x83", "ffi"},
                                                                {"\xEF\xAC\x84", "ffl"}, {"\xEF\xAC\x85", "st"},
                                                                {"\xEF\xAC\x86", "st"}};
  std::string out = text;
  // The search resumes where the letters were put in. They hold no ligature themselves, so the
  // loop ends, and a ligature that directly follows is still found.
  for (const auto& [ligature, letters] : kLigatures)
    for (std::size_t at = out.find(ligature); at != std::string::npos; at = out.find(ligature, at))
      out.replace(at, ligature.size(), letters);
  return out;
}

std::vector<PlacedWord> myWords(const TRVPage* page) {
  std::vector<PlacedWord> words;
  for (int32_t i = 0; i < page->wordCount; ++i) {
    const WordRec& word = page->words[i];
    // The conversion works in place, so it is given a copy and the page's own word keeps its box.
    FPRect box = word.box;
    quadSpaceRectToPage(page->quadSpace, &box);
    // Two opposite corners are enough for a box, but turning the page can swap which of them is
    // smaller; the minimum and maximum below put them back in order.
    const FPPoint a = displayed(page->pdfPage, {box.left, box.bottom});
    const FPPoint b = displayed(page->pdfPage, {box.right, box.top});
    // The angle is in degrees, and 57.29578 degrees make a radian. A sine beyond 0.7 either way
    // means steeper than about 44 degrees: 90 and 270 count as vertical, 0 and 180 do not.
    const bool vertical = std::fabs(std::sin(fpQuadAngle(&word.quad) / 57.29578)) > 0.7;
    words.push_back({expandLigatures(wordText(&word)), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                     std::max(a.y, b.y), vertical});
  }
  return words;
}

// Along the line both ends within kTolerance; across it the two boxes share
// at least half the smaller height (the oracle spans the font's ascent and
// descent, the word its node's box).
bool inPlace(const PlacedWord& mine, const OracleWord& theirs) {
  // The direction of my word picks the axis for both boxes: a and b are the two extents along the
  // line, c and d those across it.
  const bool vertical = mine.vertical;
  const float a0 = vertical ? mine.yMin : mine.xMin, a1 = vertical ? mine.yMax : mine.xMax;
  const float b0 = vertical ? theirs.yMin : theirs.xMin, b1 = vertical ? theirs.yMax : theirs.xMax;
  const float c0 = vertical ? mine.xMin : mine.yMin, c1 = vertical ? mine.xMax : mine.yMax;
  const float d0 = vertical ? theirs.xMin : theirs.yMin, d1 = vertical ? theirs.xMax : theirs.yMax;
  // The overlap is negative when the boxes do not meet, which fails the test below. Extents of 92
  // to 102 and 90 to 100 share 8, at least half of 10, and pass; 97 to 107 against 90 to 100
  // shares 3 and fails.
  const float across = std::min(c1, d1) - std::max(c0, d0);
  return std::fabs(a0 - b0) <= kTolerance && std::fabs(a1 - b1) <= kTolerance &&
         across >= 0.5f * std::min(c1 - c0, d1 - d0);
}

// A page agrees when matched equals words, which needs lists of equal length with each word paired
// off.
struct PageMatch {
  std::size_t words = 0;    // the longer list
  std::size_t matched = 0;
  std::vector<std::string> missing;  // oracle words not matched, for the report
};

// Each oracle word, in its order, takes the first word of mine that has the same text, is in place
// and is still free.
PageMatch match(const std::vector<PlacedWord>& mine, const std::vector<OracleWord>& theirs) {
  // A page repeats its common words, so the map keeps the index of each copy under one text, and
  // the position decides between them.
  std::multimap<std::string, std::size_t> byText;
  for (std::size_t i = 0; i < mine.size(); ++i) byText.emplace(mine[i].text, i);
  // A word of mine is used up by its first match; without this, two oracle words in one place
  // could both count against a single word.
  std::vector<bool> used(mine.size(), false);
  PageMatch result;
  // Counting the longer list makes a surplus on either side show: ten words of mine against nine
  // of the oracle's give at best 9 of 10.
  result.words = std::max(mine.size(), theirs.size());
  for (const OracleWord& word : theirs) {
    bool found = false;
    auto range = byText.equal_range(expandLigatures(word.text));
    for (auto at = range.first; at != range.second && !found; ++at)
      if (!used[at->second] && inPlace(mine[at->second], word)) found = used[at->second] = true;
    // The report names at most five oracle words. A word found only on my side is not named; it
    // shows only in the larger total.
    if (found) ++result.matched;
    else if (result.missing.size() < 5) result.missing.push_back(word.text);
  }
  return result;
}

// Pages that fall short for a known reason (support/text_shortfalls.h and these).
const char kTiny[] = "text below the smallest size analysed (MinFontSize, 4 units)";
const char kCropped[] = "a crop box round one word: the analysis reads what the crop box shows, pdftotext all";
const char kOverprint[] = "one word drawn twice in one place: Remove Overprint keeps one";
const char kZeroWidth[] = "characters the font gives no width: pdftotext gives them one";
const char kAccentAcross[] =
    "an accent drawn as a string of its own over the next string's letter: the word list keeps the two words "
    "(line building joins them), pdftotext one";
const char kWideGap[] = "a gap of nearly half an em inside a word: a word break by the gap ratio, pdftotext joins it";
const char kActualText[] = "flags whose glyphs map to private-use values: pdftotext takes their marked content's /ActualText";
const char kUndefinedCode[] =
    "code 27, which WinAnsi leaves undefined: read here as PDFDocEncoding's dot accent, by pdftotext as the font "
    "program's own ff";

const char kType3Flush[] =
    "a Type 3 letter set flush against the line's last word: joined to it here, kept apart by pdftotext by its font";

// The keys must be spelt just as the test builds its page names: the file's path, the word page
// and a number counted from one. A listed page is still analysed and compared, and an analysis
// error on it still fails the test; only its word counts are left out.
const std::map<std::string, const char*> kExempt = {
    {"normalized/pdfjs/comments.pdf page 2", kAccentAcross},
    {"normalized/pdfjs/highlights.pdf page 2", kAccentAcross},
    {"normalized/pdfjs/issue11131_reduced.pdf page 1", kNoUnicode},
    {"normalized/pdfjs/issue12007_reduced.pdf page 1", kTiny},
    {"normalized/pdfjs/issue16316.pdf page 1", kCropped},
    {"normalized/pdfjs/issue20453.pdf page 1", kNoUnicode},
    {"normalized/pdfjs/issue20513.pdf page 1", kRotatedLetters},
    {"normalized/pdfjs/issue5874.pdf page 1", kNoUnicode},
    {"normalized/pdfjs/issue7769.pdf page 1", kAnnotations},
    {"normalized/qpdf/tokens.pdf page 2", kOverprint},
    {"pdfjs/Test-plusminus.pdf page 1", kNoUnicode},
    {"pdfjs/bug1027533.pdf page 1", kNoUnicode},
    {"pdfjs/bug1068432.pdf page 1", kNoUnicode},
    {"pdfjs/bug1146106.pdf page 1", kRotatedLetters},
    {"pdfjs/issue12810.pdf page 1", kRotatedLetters},
    {"pdfjs/issue18117.pdf page 1", kFourByteCodes},
    {"pdfjs/issue19550.pdf page 1", kNoUnicode},
    {"pdfjs/issue20930.pdf page 1", kVertical},
    {"pdfjs/issue269_2.pdf page 1", kHiddenLayers},
    {"pdfjs/SimFang-variant.pdf page 1", kType3Flush},
    {"pdfjs/issue2948.pdf page 1", kRotatedLetters},
    {"pdfjs/issue6387.pdf page 1", kVertical},
    {"pdfjs/issue6931_reduced.pdf page 1", kWideGap},
    {"pdfjs/issue7507.pdf page 1", kNoUnicode},
    {"pdfjs/issue8586.pdf page 1", kNoUnicode},
    {"pdfjs/standard_fonts.pdf page 1", kZeroWidth},
    {"pdfjs/standard_fonts.pdf page 2", kZeroWidth},
    {"pdfjs/tracemonkey_with_annotations.pdf page 2", kAccentAcross},
    {"pypdf/011-google-doc-document/google-doc-document.pdf page 1", kActualText},
    {"pypdf/015-arabic/habibi-oneline-cmap.pdf page 1", kMirrored},
    {"pypdf/015-arabic/habibi-rotated.pdf page 1", kMirrored},
    {"pypdf/015-arabic/habibi-rotated.pdf page 2", kMirrored},
    {"pypdf/015-arabic/habibi.pdf page 1", kMirrored},
    {"pypdf/021-pdfa/crazyones-pdfa.pdf page 1", kUndefinedCode},
    {"qpdf/bad22.pdf page 1", kNoLength},
    {"qpdf/form-filled-by-acrobat-out.pdf page 1", kDingbats},
    {"qpdf/split-content-stream.pdf page 1", kSplitTokens},
    {"qpdf/split-tokens-split-1-2.pdf page 1", kSplitTokens},
};

// Annotations (form fields above all) draw text that pdftotext reads and the
// page's words leave out.
bool withoutAnnotations(FPPage* page) { return !fpDictFind(page->dict, "Annots"); }

// Lines marked M are my words and those marked T the oracle's. Both give the x range first and
// then the y range, unlike the order of the struct's fields.
void dump(const std::vector<PlacedWord>& mine, const std::vector<OracleWord>& theirs) {
  for (const PlacedWord& w : mine) std::printf("M %s %.2f %.2f %.2f %.2f\n", w.text.c_str(), w.xMin, w.xMax, w.yMin, w.yMax);
  for (const OracleWord& w : theirs)
    std::printf("T %s %.2f %.2f %.2f %.2f\n", w.text.c_str(), w.xMin, w.xMax, w.yMin, w.yMax);
}

class WordCorpusTest : public AnalysisTest {};

TEST_F(WordCorpusTest, WordsMatchPdftotext) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  // The oracle is a program run from outside, so a machine without it skips the test instead of
  // failing it.
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const std::filesystem::path cmaps = assembledCMapDir();
  // The directory is a setting of the whole process, not of one document; it is cleared after the
  // loop so that later tests do not inherit it.
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  // Being set is enough, whatever the value. It prints the pages that disagree, exempt ones
  // included.
  const bool list = std::getenv("FOLVO_WORD_CORPUS_LIST") != nullptr;
  // A part of a file's path: only files whose path contains it are run, and their words are
  // printed from both sides.
  const char* dumped = std::getenv("FOLVO_WORD_CORPUS_DUMP");
  std::size_t pages = 0, agreeing = 0, words = 0, matched = 0;
  for (const CorpusFile& file : files) {
    if (dumped && file.path.find(dumped) == std::string::npos) continue;
    doc_.reset(trvDocCreate(file.full().c_str(), 0, nullptr));
    // A file that does not open is passed over without a failure; the least number of pages asked
    // for at the end keeps such skips from emptying the test.
    if (!doc_) continue;
    const int count = std::min<int>(trvDocGetPageCount(doc_.get()), kPagesPerFile);
    // The oracle is asked only for a range that holds a page; a count of zero or less leaves it
    // empty, and the file is skipped below.
    auto oracle = count > 0 ? pdftotextWords(file.full(), 1, count) : std::nullopt;
    // One index serves both page lists, so the oracle must have returned exactly as many pages as
    // were asked for.
    if (!oracle || static_cast<int>(oracle->size()) != count) continue;
    for (int index = 0; index < count; ++index) {
      TRVPage* page = trvDocGetPage(doc_.get(), index);
      if (!page || !withoutAnnotations(page->pdfPage)) continue;
      // Unlike a file that does not open, a page that opens but cannot be analysed is a failure;
      // the loop still goes on to the next page.
      if (trvPageAnalyse(page) != 0) {
        ADD_FAILURE() << file.path << " page " << index + 1 << ": " << trvGetErrorMsg();
        continue;
      }
      const std::vector<PlacedWord> mine = myWords(page);
      const OraclePage& theirs = (*oracle)[static_cast<std::size_t>(index)];
      if (dumped && file.path.find(dumped) != std::string::npos) dump(mine, theirs);
      const PageMatch result = match(mine, theirs);
      // Neither side found a word, so there is nothing to compare and the page does not count
      // towards the total.
      if (result.words == 0) continue;
      // One word lost, added or misplaced on either side fails the page.
      const bool agrees = result.matched == result.words;
      const std::string name = file.path + " page " + std::to_string(index + 1);
      const bool exempt = kExempt.find(name) != kExempt.end();
      // This is a notice and not a failure: it tells the maintainer that the page's entry in the
      // list may no longer be needed.
      if (exempt && agrees) std::printf("%s agrees now; it was listed for: %s\n", name.c_str(), kExempt.at(name));
      if (!exempt) {
        ++pages;
        words += result.words;
        matched += result.matched;
        agreeing += agrees;
      }
      if (list && !agrees) {
        std::printf("%zu/%zu %s:", result.matched, result.words, name.c_str());
        for (const std::string& w : result.missing) std::printf(" [%s]", w.c_str());
        std::printf("\n");
      }
      // A disagreement is recorded without stopping, so one run reports each page that falls
      // short.
      if (!exempt) {
        EXPECT_TRUE(agrees) << name << ": " << result.matched << " of " << result.words << " words";
      }
    }
  }
  fpSetCMapDir(nullptr);
  std::printf("word corpus: %zu of %zu pages agree; %zu of %zu words matched\n", agreeing, pages, matched, words);
  // The fixed sample holds about a third of the corpus's files.
  EXPECT_GT(pages, fullCorpus() ? 100u : 50u);
  // Matches never exceed a page's word count, so the sums can be equal only if each counted page
  // agrees.
  EXPECT_EQ(matched, words);
}

}  // namespace
}  // namespace folvo::test
