// Alignment derived from the lines of known paragraphs of a real page: the
// first page of the TraceMonkey paper has a justified abstract, centred
// affiliations and a ragged-right copyright notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "story_rows.h"
#include "support/corpus_manifest.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

struct Region {
  float left, right, bottom, top;  // of the glyphs' start points
  int letter;
  const char* what;
};

// The page's single-glyph nodes whose start lies in the region, one line
// per baseline (to half a point; raised marks with the line below), top
// down, each in x order, chained.
TLine* linesIn(FPPage* page, const Region& r) {
  std::map<int, std::vector<VisObj*>, std::greater<int>> rows;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText || fpVisText(node)->glyphs->count != 1) continue;
    const FPCharEntry& e = fpVisText(node)->glyphs->entries[0];
    if (e.x0 < r.left || e.x0 > r.right || e.y0 < r.bottom || e.y0 > r.top) continue;
    rows[static_cast<int>(std::lround(e.y0 * 2))].push_back(node);
  }
  // A raised mark (up to 5 points above a baseline) joins the line below.
  for (auto row = rows.begin(); row != rows.end();) {
    auto below = std::next(row);
    if (below != rows.end() && row->first - below->first <= 10) {
      below->second.insert(below->second.end(), row->second.begin(), row->second.end());
      row = rows.erase(row);
    } else {
      ++row;
    }
  }
  std::vector<std::vector<VisObj*>> ordered;
  for (auto& [y, nodes] : rows) ordered.push_back(std::move(nodes));
  return storyOfRows(page, ordered);
}

TEST(AlignmentCorpus, KnownParagraphsOfARealPage) {
  const std::filesystem::path file = corpusDir() / "pdfjs" / "tracemonkey_with_annotations.pdf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  OpenDocPtr doc(fpDocOpen(file.c_str()));
  ASSERT_NE(doc, nullptr);
  FPPage* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(explodeFirstPage(doc.get(), &page));
  const Region regions[] = {
      {50, 300, 300, 436, 'F', "the abstract"},
      {60, 560, 500, 606, 'C', "the affiliations"},
      {50, 300, 66, 90, 'L', "the copyright notice"},
  };
  for (const Region& r : regions) {
    TLine* first = linesIn(page, r);
    ASSERT_NE(first, nullptr) << r.what;
    ASSERT_NE(first->next, nullptr) << r.what;
    EXPECT_EQ(fpTLAlignmentOfLines(first), r.letter) << r.what;
  }
  fpPageRelease(page);
}

}  // namespace
}  // namespace folvo::test
