// The reading order of real pages: the paragraphs of a page, galley by
// galley in the order the analysis gives the galleys, against the order of
// their text in mutool's structured text (blocks) and in pdftotext's plain
// text, on the pages where the two oracles agree, over one- and two-column
// documents; and on every page read, each word of the page in a line of
// one of its galleys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/lines/layout_line.h"
#include "analysis/lines/lines.h"
#include "analysis/words/word_rec.h"
#include "analysis_fixture.h"
#include "core/base/engine_settings.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Words of a galley that find it in the oracles' text.
constexpr std::size_t kKeyWords = 3;
constexpr int kBenchPages = 8;

using WordStream = std::vector<std::string>;

std::string unescapeXml(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities)
      if (text.compare(i, std::strlen(entity), entity) == 0) {
        out += character;
        i += std::strlen(entity);
        replaced = true;
        break;
      }
    if (!replaced) out += text[i++];
  }
  return out;
}

void addWords(const std::string& text, WordStream* words) {
  std::istringstream in(text);
  for (std::string word; in >> word;) words->push_back(word);
}

// The text of mutool's blocks in their order: the characters of each line,
// lines and blocks parted by spaces.
WordStream mutoolWords(const std::filesystem::path& pdf, int page) {
  const CommandResult result =
      runCommand("mutool draw -q -F stext -o - " + shellQuote(pdf.string()) + " " + std::to_string(page), 30);
  std::string text;
  const std::string& xml = result.output;
  for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
    if (xml.compare(at, 6, "<line ") == 0 || xml.compare(at, 7, "<block ") == 0) text += ' ';
    if (xml.compare(at, 6, "<char ") != 0) continue;
    const std::size_t c = xml.find(" c=\"", at);
    const std::size_t end = c == std::string::npos ? c : xml.find('"', c + 4);
    if (end != std::string::npos) text += unescapeXml(xml.substr(c + 4, end - c - 4));
  }
  WordStream words;
  addWords(text, &words);
  return words;
}

WordStream pdftotextWordStream(const std::filesystem::path& pdf, int page) {
  const std::string p = std::to_string(page);
  const CommandResult result = runCommand("pdftotext -q -f " + p + " -l " + p + " " + shellQuote(pdf.string()) + " -", 30);
  WordStream words;
  addWords(result.output, &words);
  return words;
}

// Where the key occurs in the stream, when it occurs exactly once; -1.
long uniquePlace(const WordStream& stream, const WordStream& key) {
  long found = -1;
  for (std::size_t i = 0; i + key.size() <= stream.size(); ++i)
    if (std::equal(key.begin(), key.end(), stream.begin() + static_cast<long>(i))) {
      if (found >= 0) return -1;
      found = static_cast<long>(i);
    }
  return found;
}

WordStream galleyKey(const std::string& text) {
  WordStream words;
  addWords(text, &words);
  if (words.size() > kKeyWords) words.resize(kKeyWords);
  return words;
}

// The order of the found galleys by their places in one oracle.
std::vector<int> orderBy(const std::vector<long>& places) {
  std::vector<int> order(places.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return places[a] < places[b]; });
  return order;
}

// The texts of the page's words that stand in no line of its galleys (a
// line merged into another, such as a large initial, counts: its text went
// there): the first few.
std::vector<std::string> wordsOutsideGalleys(TRVPage* page) {
  std::set<const WordRec*> placed;
  int count = 0;
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  for (int i = 0; i < count; ++i)
    for (int p = 0; p < galleys[i]->galley.paraCount; ++p)
      for (const LayoutLine* line = galleys[i]->galley.paras[p]; line; line = line->next)
        placed.insert(line->words, line->words + line->wordCount);
  std::free(galleys);
  std::vector<std::string> lost;
  for (int32_t i = 0; i < page->wordCount && lost.size() < 5; ++i)
    if (!placed.count(&page->words[i])) lost.push_back(wordText(&page->words[i]));
  return lost;
}

struct PageOrder {
  bool compared = false;  // the oracles agree on two or more galleys
  bool agrees = false;
  std::string report;
};

class GalleyOrderCorpusTest : public AnalysisTest {
 protected:
  PageOrder comparePage(const std::filesystem::path& file, int index) {
    PageOrder result;
    TRVPage* page = trvDocGetPage(doc_.get(), index);
    if (!page) return result;
    const std::vector<std::string> galleys = paragraphTexts(page);
    if (const char* dumped = std::getenv("FOLVO_GALLEY_ORDER_DUMP"); dumped && file.string().find(dumped) != std::string::npos) {
      int count = 0;
      DItem** items = trvPageGetGalleys(page, nullptr, &count);
      for (int i = 0; i < count; ++i)
        std::printf("G %.1f %.1f %.1f %.1f paras=%d\n", items[i]->rect.left, items[i]->rect.bottom,
                    items[i]->rect.right, items[i]->rect.top, items[i]->galley.paraCount);
      for (const std::string& text : galleys) std::printf("P %s\n", text.substr(0, 60).c_str());
      std::free(items);
    }
    std::size_t keyed = 0;
    for (const std::string& text : galleys) keyed += galleyKey(text).size() >= 2;
    if (keyed < 2) return result;
    const WordStream mutool = mutoolWords(file, index + 1), poppler = pdftotextWordStream(file, index + 1);
    std::vector<long> inMutool, inPoppler;
    std::vector<std::string> found;
    for (const std::string& text : galleys) {
      const WordStream key = galleyKey(text);
      if (key.size() < 2) continue;
      const long a = uniquePlace(mutool, key), b = uniquePlace(poppler, key);
      if (a < 0 || b < 0) continue;
      inMutool.push_back(a);
      inPoppler.push_back(b);
      found.push_back(text.substr(0, 40));
    }
    const std::vector<int> oracle = orderBy(inMutool);
    if (found.size() < 2 || oracle != orderBy(inPoppler)) return result;
    result.compared = true;
    std::vector<int> mine(found.size());
    for (std::size_t i = 0; i < mine.size(); ++i) mine[i] = static_cast<int>(i);
    result.agrees = mine == oracle;
    for (int i : oracle) result.report += "\n  oracle: " + found[static_cast<std::size_t>(i)];
    for (const std::string& text : found) result.report += "\n  mine:   " + text;
    return result;
  }

  // Compares the first `pages` pages of `file` (`name` in reports); counts
  // into the totals.
  void compareFile(const std::filesystem::path& file, const std::string& name, int pages, int* compared,
                   int* agreeing) {
    doc_.reset(trvDocCreate(file.c_str(), 0, nullptr));
    if (!doc_) return;
    pages = std::min(pages, static_cast<int>(trvDocGetPageCount(doc_.get())));
    for (int index = 0; index < pages; ++index) {
      const PageOrder order = comparePage(file, index);
      if (TRVPage* page = trvDocGetPage(doc_.get(), index)) {
        EXPECT_EQ(wordsOutsideGalleys(page), std::vector<std::string>()) << name << " page " << index + 1;
      }
      if (!order.compared) continue;
      ++*compared;
      *agreeing += order.agrees;
      EXPECT_TRUE(order.agrees) << name << " page " << index + 1 << order.report;
    }
    doc_.reset();
  }
};

TEST_F(GalleyOrderCorpusTest, BenchDocumentsReadInTheOraclesOrder) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!programAvailable("mutool") || !programAvailable("pdftotext")) GTEST_SKIP() << "mutool or pdftotext missing";
  int compared = 0, agreeing = 0;
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf", "babel.pdf", "interface3.pdf", "hyperref.pdf"})
    compareFile(bench / name, name, kBenchPages, &compared, &agreeing);
  std::printf("galley order: %d of %d bench pages agree with both oracles\n", agreeing, compared);
  EXPECT_GT(compared, 20);
}

TEST_F(GalleyOrderCorpusTest, CorpusPagesReadInTheOraclesOrder) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("mutool") || !programAvailable("pdftotext")) GTEST_SKIP() << "mutool or pdftotext missing";
  const std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  int compared = 0, agreeing = 0;
  for (const CorpusFile& file : files) compareFile(file.full(), file.path, 1, &compared, &agreeing);
  fpSetCMapDir(nullptr);
  std::printf("galley order: %d of %d corpus pages agree with both oracles\n", agreeing, compared);
  // The fixed sample holds about a third of the corpus's files.
  EXPECT_GT(compared, fullCorpus() ? 20 : 10);
}

}  // namespace
}  // namespace folvo::test
