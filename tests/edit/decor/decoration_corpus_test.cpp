// A real page whose links are underlined with thin filled bars: when its
// text becomes editable the bars become the underlines of the characters
// above them and leave the page; saved, the page draws as its source did.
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
#include "doc/page/page_state.h"
#include "edit/decor/decorations.h"
#include "edit/layout/lines.h"
#include "support/text_pages/saved_page_check.h"
#include "story_rows.h"
#include "support/page_oracle.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// The page's single-glyph nodes as one story: a line per baseline (to a
// tenth of a point), top down, each in x order.
TLine* storyOf(FPPage* page) {
  std::map<long, std::vector<VisObj*>, std::greater<long>> rows;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText || fpVisText(node)->glyphs->count != 1) continue;
    rows[std::lround(fpVisText(node)->glyphs->entries[0].y0 * 10)].push_back(node);
  }
  std::vector<std::vector<VisObj*>> ordered;
  for (auto& [y, nodes] : rows) ordered.push_back(std::move(nodes));
  return storyOfRows(page, ordered);
}

int countPaths(FPPage* page) {
  int n = 0;
  for (VisObj* node = page->listHead.next; node; node = node->next) n += node->kind == kVisPath;
  return n;
}

int underlinedChars(TLine* first) {
  int n = 0;
  for (TLine* line = first; line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i) n += fpTDGetFlag(fpTDOfNode(line->nodes[i]), kTDUnderline);
  return n;
}

// The glyphs of a rewritten page land on other fractions of a pixel, a
// line a pixel wide beside its place still agrees; a region that loses its
// underline has about 5% of its pixels differ.
constexpr RegionTolerance kUnderlineTolerance = {24, 48, 16};

TEST(DecorationCorpus, UnderlinedLinksKeepTheirUnderlinesWhenSaved) {
  const std::filesystem::path file = corpusDir() / "pdfjs" / "pr12564.pdf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
  OpenDocPtr doc(fpDocOpen(file.c_str()));
  ASSERT_NE(doc, nullptr);
  FPPage* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(explodeFirstPage(doc.get(), &page));
  TLine* story = storyOf(page);
  ASSERT_NE(story, nullptr);
  const int before = countPaths(page);
  ASSERT_EQ(fpTLStoryDetectDecorations(story), 0);
  // The file underlines its two links, each on two lines of its own.
  EXPECT_GE(before - countPaths(page), 2) << "bars recognised";
  EXPECT_GT(underlinedChars(story), 40);
  fpPageSetModified(page);
  const std::filesystem::path dir = scratchDir("DecorationCorpus");
  expectSavedPageAsSource(doc, page, file, dir, kUnderlineTolerance);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace folvo::test
