// Real pages held as editing holds text: the first page of every clean
// file of the corpus sample that shows only text and reads whole has each
// text node exploded into single-glyph nodes, built into a line and placed
// again from its first glyph. Every glyph must stay within 0.01 point of
// where the source drew it, and the page saved so must draw as the source
// does (poppler's pictures, region by region) and give the same text.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "doc/content/text_node.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/write/save.h"
#include "edit/layout/lines.h"
#include "edit/text/page_explode.h"
#include "support/text_pages/saved_page_check.h"
#include "support/corpus_manifest.h"
#include "support/page_oracle.h"
#include "support/test_paths.h"
#include "support/text_pages/text_page_filter.h"

namespace folvo::test {
namespace {

// As the rewrite of content in the save tests: a glyph here and there lands
// on another fraction of a pixel once its text is written anew.
constexpr RegionTolerance kExplodeTolerance = {24, 48, 40};
constexpr float kGlyphTolerance = 0.01f;

struct SourceGlyphs {
  VisObj* node;
  std::vector<FPCharEntry> entries;  // every entry, unplaced ones too
};

std::vector<SourceGlyphs> textOf(FPPage* page) {
  std::vector<SourceGlyphs> out;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText || !fpVisText(node)->glyphs) continue;
    const FPCharString* glyphs = fpVisText(node)->glyphs;
    out.push_back({node, std::vector<FPCharEntry>(glyphs->entries, glyphs->entries + glyphs->count)});
  }
  return out;
}

// Builds each exploded node into a line and checks its glyphs; the number
// of glyphs checked.
int placeAgain(FPPage* page, const TLPageExplosion* explosion, const std::vector<SourceGlyphs>& source,
               const std::string& where) {
  int checked = 0;
  for (const SourceGlyphs& s : source) {
    std::vector<VisObj*> pieces;
    std::vector<const FPCharEntry*> wanted;
    for (std::size_t i = 0; i < s.entries.size(); ++i)
      if (VisObj* piece = fpTLExplodedGlyph(explosion, s.node, static_cast<int32_t>(i))) {
        pieces.push_back(piece);
        wanted.push_back(&s.entries[i]);
      }
    if (pieces.empty()) continue;
    TLine* line = fpTLLineFromNodes(page, pieces.data(), static_cast<int32_t>(pieces.size()), nullptr);
    EXPECT_NE(line, nullptr) << where << ": " << trvGetErrorMsg();
    if (!line) return checked;
    EXPECT_EQ(static_cast<std::size_t>(line->count), pieces.size()) << where;
    for (int32_t i = 0; i < line->count && static_cast<std::size_t>(i) < wanted.size(); ++i) {
      const FPCharEntry& got = fpVisText(line->nodes[i])->glyphs->entries[0];
      const FPCharEntry& want = *wanted[static_cast<std::size_t>(i)];
      const float off = std::fmax(std::fabs(got.x0 - want.x0), std::fabs(got.y0 - want.y0));
      EXPECT_LE(off, kGlyphTolerance) << where << ": glyph " << i << " of a line of " << line->count << " moved by " << off;
      if (off > kGlyphTolerance) return checked;
      ++checked;
    }
  }
  return checked;
}

TEST(ExplodeCorpus, ExplodedTextPlacedAgainDrawsAndReadsAsItsSource) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
  const std::filesystem::path dir = scratchDir("ExplodeCorpus");
  int pages = 0, glyphs = 0;
  for (const CorpusFile& file : files) {
    OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc || doc->pageCount < 1) continue;
    FPPage* page = fpDocGetPage(doc.get(), 0);
    int error = 0;
    if (page) fpPageGetVisList(page, &error);
    if (!page || error || page->incomplete || !textPageToCompare(page)) {
      trvClearError();
      continue;
    }
    const std::vector<SourceGlyphs> source = textOf(page);
    TLPageExplosion* explosion = fpTLExplodePage(page);
    ASSERT_NE(explosion, nullptr) << file.path;
    glyphs += placeAgain(page, explosion, source, file.path);
    fpTLExplosionFree(explosion);
    ++pages;
    expectSavedPageAsSource(doc, page, file.full(), dir, kExplodeTolerance);
    if (::testing::Test::HasFatalFailure()) return;
  }
  std::filesystem::remove_all(dir);
  EXPECT_GT(pages, 10);
  EXPECT_GT(glyphs, 2000);
}

}  // namespace
}  // namespace folvo::test
