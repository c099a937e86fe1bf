// The first pages of real files parsed into text nodes: the words that the
// nodes spell (through the fonts' ToUnicode maps and encodings) and where
// they stand, compared with poppler's pdftotext, page by page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/objects/document_raii.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/text/utf8_codec.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/content/text_node.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_oracle.h"
#include "support/text_shortfalls.h"

namespace folvo::test {
namespace {

constexpr int kTextPagesPerFile = 2;
// Positions may differ by a little: the oracle rounds and boxes words by
// the fonts' ascent and descent, the nodes hold baseline points.
constexpr float kTolerance = 3;
// A file agrees when this share of the longer word list of its pages is
// found in the same order and in place.
constexpr double kFileMatch = 0.9;
// Pages with more words than this are compared by their first words only.
constexpr std::size_t kMaxWords = 3000;

// Why the files below fall short (support/text_shortfalls.h); any other file
// must agree.
const std::map<std::string, const char*> kShortfalls = {
    {"normalized/pdfjs/bug1675139.pdf", kRotatedWidgets},
    {"normalized/pdfjs/bug1796741.pdf", kMirrored},
    {"normalized/pdfjs/bug1802506.pdf", kDingbats},
    {"normalized/pdfjs/bug1811510.pdf", kAnnotations},
    {"normalized/pdfjs/bug1844583.pdf", kMirrored},
    {"normalized/pdfjs/bug1871353.1.pdf", kAnnotations},
    {"normalized/pdfjs/freetext_no_appearance.pdf", kAnnotations},
    {"normalized/pdfjs/freetexts.pdf", kAnnotations},
    {"normalized/pdfjs/issue11131_reduced.pdf", kNoUnicode},
    {"normalized/pdfjs/issue16021.pdf", kAnnotations},
    {"normalized/pdfjs/issue18059.pdf", kCodeZero},
    {"normalized/pdfjs/issue20453.pdf", kNoUnicode},
    {"normalized/pdfjs/issue20513.pdf", kRotatedLetters},
    {"normalized/pdfjs/issue5874.pdf", kNoUnicode},
    {"normalized/pdfjs/issue6127.pdf", kNoUnicode},
    {"normalized/pdfjs/issue7769.pdf", kAnnotations},
    {"normalized/pdfjs/ZapfDingbats.pdf", kDingbats},
    {"normalized/pypdf/010-pdflatex-forms/pdflatex-forms.pdf", kAnnotations},
    {"pdfjs/bug1027533.pdf", kNoUnicode},
    {"pdfjs/bug1028735.pdf", kNoUnicode},
    {"pdfjs/bug1068432.pdf", kNoUnicode},
    {"pdfjs/bug1146106.pdf", kRotatedLetters},
    {"pdfjs/bug2055455.pdf", kAnnotations},
    {"pdfjs/issue12810.pdf", kRotatedLetters},
    {"pdfjs/issue14953.pdf", kCodeZero},
    {"pdfjs/issue16553.pdf", kAnnotations},
    {"pdfjs/issue18117.pdf", kFourByteCodes},
    {"pdfjs/issue19550.pdf", kNoUnicode},
    {"pdfjs/issue20930.pdf", kVertical},
    {"pdfjs/issue269_2.pdf", kHiddenLayers},
    {"pdfjs/issue2948.pdf", kRotatedLetters},
    {"pdfjs/issue6387.pdf", kVertical},
    {"pdfjs/issue7507.pdf", kNoUnicode},
    {"pdfjs/issue8586.pdf", kNoUnicode},
    {"pdfjs/multimedia_annotations.pdf", kAnnotations},
    {"pypdf/015-arabic/habibi-oneline-cmap.pdf", kMirrored},
    {"pypdf/015-arabic/habibi-rotated.pdf", kMirrored},
    {"pypdf/015-arabic/habibi.pdf", kMirrored},
    {"qpdf/bad22.pdf", kNoLength},
    {"qpdf/button-set-out.pdf", kAnnotations},
    {"qpdf/form-no-need-appearances-filled.pdf", kAnnotations},
    {"qpdf/need-appearances-more-out.pdf", kAnnotations},
    {"qpdf/need-appearances-more.pdf", kAnnotations},
    {"qpdf/need-appearances-more3.pdf", kAnnotations},
    {"qpdf/need-appearances-out.pdf", kAnnotations},
    {"qpdf/resource-from-dr.pdf", kAnnotations},
    {"qpdf/split-content-stream.pdf", kSplitTokens},
    {"qpdf/split-tokens-split-1-2.pdf", kSplitTokens},
};

struct PlacedGlyph {
  char16_t unit;
  FPPoint start, end;  // the displayed frame
  float height;
  bool breakBefore;
};

struct Word {
  std::string text;
  float xMin, xMax, yMin, yMax;  // of the glyphs' start and end points
  FPPoint start, end;            // of the first and the last glyph
};

// Page space to pdftotext's frame: the displayed media box, y downwards.
FPPoint displayed(const FPPage* page, FPPoint p) {
  const FPRect& box = page->mediaBox;
  switch (page->rotation & 3) {
    case 1: return {p.y - box.bottom, p.x - box.left};
    case 2: return {box.right - p.x, p.y - box.bottom};
    case 3: return {box.top - p.y, box.right - p.x};
    default: return {p.x - box.left, box.top - p.y};
  }
}

// The oracle leaves out characters that lie off the page.
bool offPage(const FPPage* page, FPPoint p) {
  const FPRect& box = page->mediaBox;
  float width = box.right - box.left, height = box.top - box.bottom;
  if (page->rotation & 1) std::swap(width, height);
  return p.x < -kTolerance || p.y < -kTolerance || p.x > width + kTolerance || p.y > height + kTolerance;
}

bool breaksWords(char16_t unit) {
  return unit <= 32 || unit == 0xA0 || (unit >= 0x2000 && unit <= 0x200B) || unit == 0x3000 || unit == 0xFFFE ||
         unit == kTextGapCode;
}

bool samePoint(FPPoint a, FPPoint b) { return a.x == b.x && a.y == b.y; }

// A space or gap at the end of one node still parts the word from the
// first glyph of the next (`pendingBreak` carries it over).
void addGlyphs(const FPPage* page, VisObj* node, std::vector<PlacedGlyph>* glyphs, bool* pendingBreak) {
  FPCharString* unicode = fpTextGetUnicodeString(node, 1);
  if (!unicode) return;
  float height = std::max(fpVisText(node)->textHeight, 1.0f);
  for (int32_t i = 0; i < unicode->count; ++i) {
    const FPCharEntry& e = unicode->entries[i];
    if (fpTextBBoxIsUnset(&e) || breaksWords(e.code)) {
      *pendingBreak = true;
      continue;
    }
    FPPoint start = displayed(page, {e.x0, e.y0}), end = displayed(page, {e.x1, e.y1});
    if (offPage(page, start) && offPage(page, end)) {
      *pendingBreak = true;
      continue;
    }
    glyphs->push_back({static_cast<char16_t>(e.code), start, end, height, *pendingBreak});
    *pendingBreak = false;
  }
  std::free(unicode);
}

std::string normalised(const std::u16string& units) {
  static const std::map<char16_t, std::u16string> kLigatures = {
      {0xFB00, u"ff"}, {0xFB01, u"fi"}, {0xFB02, u"fl"}, {0xFB03, u"ffi"}, {0xFB04, u"ffl"}};
  std::u16string expanded;
  for (char16_t unit : units) {
    auto found = kLigatures.find(unit);
    expanded += found != kLigatures.end() ? found->second : std::u16string(1, unit);
  }
  std::string text;
  const char16_t* s = expanded.c_str();
  char bytes[kUtf8MaxBytes];
  while (*s) text.append(bytes, utf8EncodeNext(s, bytes));
  return text;
}

std::string normalisedUtf8(const std::string& text) {
  std::u16string units;
  const char* s = text.c_str();
  char16_t unit[2];
  while (*s) {
    std::size_t n = utf8DecodeNext(s, unit);
    if (n == 0) break;
    units.append(unit, n);
  }
  return normalised(units);
}

// Characters join into words while each starts near where the one before
// ended (a tenth of the text height); the letters of one ligature share
// their points.
std::vector<Word> wordsOf(const std::vector<PlacedGlyph>& glyphs) {
  std::vector<Word> words;
  std::u16string units;
  Word word = {};
  auto flush = [&] {
    if (!units.empty()) {
      word.text = normalised(units);
      words.push_back(word);
    }
    units.clear();
  };
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const PlacedGlyph& g = glyphs[i];
    const PlacedGlyph* before = i > 0 ? &glyphs[i - 1] : nullptr;
    bool sameGlyph = before && samePoint(g.start, before->start) && samePoint(g.end, before->end);
    bool apart = before && !sameGlyph &&
                 std::hypot(g.start.x - before->end.x, g.start.y - before->end.y) > 0.1f * g.height;
    if (g.breakBefore || apart) flush();
    if (units.empty()) word = {"", g.start.x, g.start.x, g.start.y, g.start.y, g.start, g.end};
    units += g.unit;
    word.xMin = std::min({word.xMin, g.start.x, g.end.x});
    word.xMax = std::max({word.xMax, g.start.x, g.end.x});
    word.yMin = std::min({word.yMin, g.start.y, g.end.y});
    word.yMax = std::max({word.yMax, g.start.y, g.end.y});
    word.end = g.end;
  }
  flush();
  return words;
}

// Along the reading direction the ends of the word match; across it the
// baseline lies within the oracle's box (which spans ascent to descent).
bool inPlace(const Word& mine, const OracleWord& theirs) {
  auto within = [](float v, float low, float high) { return v >= low - kTolerance && v <= high + kTolerance; };
  auto near = [](float a, float b) { return std::fabs(a - b) <= kTolerance; };
  bool vertical = std::fabs(mine.end.y - mine.start.y) > std::fabs(mine.end.x - mine.start.x);
  if (vertical) {
    return near(mine.yMin, theirs.yMin) && near(mine.yMax, theirs.yMax) && within(mine.xMin, theirs.xMin, theirs.xMax) &&
           within(mine.xMax, theirs.xMin, theirs.xMax);
  }
  return near(mine.xMin, theirs.xMin) && near(mine.xMax, theirs.xMax) && within(mine.yMin, theirs.yMin, theirs.yMax) &&
         within(mine.yMax, theirs.yMin, theirs.yMax);
}

struct Agreement {
  std::size_t words = 0;    // the longer list
  std::size_t ordered = 0;  // the same words in the same order
  std::size_t placed = 0;   // of those, in place
};

// The longest common subsequence of the two word lists, its pairs counted
// and checked for place.
Agreement compare(const std::vector<Word>& mine, const std::vector<OracleWord>& theirs) {
  std::size_t n = std::min(mine.size(), kMaxWords), m = std::min(theirs.size(), kMaxWords);
  std::vector<uint16_t> table((n + 1) * (m + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> uint16_t& { return table[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      at(i, j) = mine[i].text == theirs[j].text ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                                : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  Agreement result;
  result.words = std::max(mine.size(), theirs.size());
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (mine[i].text == theirs[j].text) {
      ++result.ordered;
      result.placed += inPlace(mine[i], theirs[j]);
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return result;
}

std::vector<Word> pageWords(FPPage* page) {
  std::vector<PlacedGlyph> glyphs;
  bool pendingBreak = false;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind == kVisText) addGlyphs(page, node, &glyphs, &pendingBreak);
  }
  return wordsOf(glyphs);
}

void dumpPage(const std::vector<Word>& mine, const std::vector<OracleWord>& theirs) {
  for (const Word& w : mine) std::printf("M %s %.2f %.2f %.2f\n", w.text.c_str(), w.xMin, w.xMax, w.yMin);
  for (const OracleWord& w : theirs)
    std::printf("T %s %.2f %.2f %.2f-%.2f\n", w.text.c_str(), w.xMin, w.xMax, w.yMin, w.yMax);
}

// The agreement over the first pages of one file; false when either side
// cannot read it.
bool fileAgreement(const CorpusFile& file, Agreement* total) {
  OpenDocPtr doc(fpDocOpen(file.full().c_str()));
  if (!doc || doc->pageCount < 1) return false;
  int pages = std::min<int>(doc->pageCount, kTextPagesPerFile);
  std::optional<std::vector<OraclePage>> oracle = pdftotextWords(file.full(), 1, pages);
  if (!oracle || static_cast<int>(oracle->size()) != pages) return false;
  const char* dump = std::getenv("FOLVO_TEXT_CORPUS_DUMP");
  for (int index = 0; index < pages; ++index) {
    FPPage* page = fpDocGetPage(doc.get(), index);
    if (!page) return false;
    trvClearError();
    fpPageParse(page);
    std::vector<Word> mine = pageWords(page);
    OraclePage& theirs = (*oracle)[static_cast<std::size_t>(index)];
    for (OracleWord& word : theirs) word.text = normalisedUtf8(word.text);
    if (dump && file.path.find(dump) != std::string::npos) {
      std::printf("== %s page %d\n", file.path.c_str(), index + 1);
      dumpPage(mine, theirs);
    }
    Agreement agreement = compare(mine, theirs);
    total->words += agreement.words;
    total->ordered += agreement.ordered;
    total->placed += agreement.placed;
  }
  return true;
}

double share(std::size_t part, std::size_t whole) {
  return whole == 0 ? 1.0 : static_cast<double>(part) / static_cast<double>(whole);
}

TEST(TextCorpus, WordsMatchTheOracle) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  int compared = 0, agreeing = 0;
  Agreement all;
  for (const CorpusFile& file : files) {
    Agreement agreement;
    if (!fileAgreement(file, &agreement) || agreement.words == 0) continue;
    ++compared;
    all.words += agreement.words;
    all.ordered += agreement.ordered;
    all.placed += agreement.placed;
    double placed = share(agreement.placed, agreement.words);
    bool agrees = placed >= kFileMatch;
    agreeing += agrees;
    auto shortfall = kShortfalls.find(file.path);
    if (std::getenv("FOLVO_TEXT_CORPUS_LIST") && !agrees) {
      std::printf("%.3f %.3f %zu %s\n", placed, share(agreement.ordered, agreement.words), agreement.words,
                  file.path.c_str());
    }
    if (shortfall == kShortfalls.end()) {
      EXPECT_TRUE(agrees) << file.path << ": " << agreement.placed << " of " << agreement.words
                          << " words in order and in place, " << agreement.ordered << " in order";
    } else if (agrees) {
      // Not a fault, and another pdftotext may read the file differently.
      std::printf("%s agrees now; it was listed for: %s\n", file.path.c_str(), shortfall->second);
    }
  }
  fpSetCMapDir(nullptr);
  std::printf("text corpus: %d of %d files agree; of %zu words %.1f%% in order, %.1f%% also in place\n", agreeing,
              compared, all.words, 100 * share(all.ordered, all.words), 100 * share(all.placed, all.words));
  EXPECT_GT(compared, 100);
}

// Whether the file's fonts name the identity encoding and need no other
// CMap of the folder: every encoding they name is Identity-H or a base
// encoding, and every character collection is Identity (another one's
// Unicode comes from the folder). The files are classic, their
// dictionaries in the clear.
bool needsOnlyIdentityH(const CorpusFile& file) {
  std::FILE* in = std::fopen(file.full().c_str(), "rb");
  if (!in) return false;
  std::string bytes;
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
  std::fclose(in);
  static const std::regex kEncoding("/Encoding\\s*/([A-Za-z0-9-]+)"), kOrdering("/Ordering\\s*\\(([^)]*)\\)");
  static const std::set<std::string> kAllowed = {"Identity-H", "WinAnsiEncoding", "MacRomanEncoding",
                                                 "StandardEncoding", "MacExpertEncoding", "PDFDocEncoding"};
  bool identity = false;
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), kEncoding), end; it != end; ++it) {
    if (!kAllowed.count((*it)[1].str())) return false;
    identity = identity || (*it)[1].str() == "Identity-H";
  }
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), kOrdering), end; it != end; ++it)
    if ((*it)[1].str() != "Identity") return false;
  return identity;
}

// The identity CMaps are made without the CMap folder: documents whose
// fonts name them read as well without it.
TEST(TextCorpus, IdentityEncodedFilesReadWithoutTheCMapFolder) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  fpSetCMapDir(nullptr);
  int compared = 0;
  for (const CorpusFile& file : files) {
    Agreement agreement;
    if (kShortfalls.count(file.path) || !needsOnlyIdentityH(file) || !fileAgreement(file, &agreement) ||
        agreement.words == 0)
      continue;
    ++compared;
    EXPECT_GE(share(agreement.placed, agreement.words), kFileMatch)
        << file.path << ": " << agreement.placed << " of " << agreement.words << " words in order and in place";
  }
  EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace folvo::test
