// Real pages parsed with the editing engine's text passes (split at gap
// markers, then join into runs) lose nothing: every placed glyph of the
// page, read without the passes, is still drawn where it was, in the same
// order, by the nodes left in the list; and the page saved so draws as its
// source does (poppler's pictures, region by region) and gives its text.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "doc/content/text_node.h"
#include "doc/content/text_run_hooks.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/text/text_runs.h"
#include "support/text_pages/saved_page_check.h"
#include "support/corpus_manifest.h"
#include "support/page_oracle.h"
#include "support/test_paths.h"
#include "support/text_pages/text_page_filter.h"

namespace folvo::test {
namespace {

constexpr RegionTolerance kRunsTolerance = {24, 48, 40};
constexpr float kRunGlyphTolerance = 0.01f;

const DocTextRunHooks kRunPasses = {fpPageSplitTextAtMarkers, fpPageJoinTextRuns};

// Every placed glyph drawn by the page's list, in list order.
std::vector<FPCharEntry> placedGlyphs(FPPage* page) {
  std::vector<FPCharEntry> out;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText || !fpVisText(node)->glyphs) continue;
    const FPCharString* glyphs = fpVisText(node)->glyphs;
    for (int32_t i = 0; i < glyphs->count; ++i)
      if (!fpTextBBoxIsUnset(&glyphs->entries[i])) out.push_back(glyphs->entries[i]);
  }
  return out;
}

int runHeads(FPPage* page) {
  int heads = 0;
  for (VisObj* node = page->listHead.next; node; node = node->next)
    if (node->kind == kVisText && fpVisText(node)->continuation) ++heads;
  return heads;
}

// The first page read whole and comparable, or null.
FPPage* comparablePage(FPDoc* doc) {
  FPPage* page = doc && doc->pageCount > 0 ? fpDocGetPage(doc, 0) : nullptr;
  int error = 0;
  if (page) fpPageGetVisList(page, &error);
  if (page && !error && !page->incomplete && textPageToCompare(page)) return page;
  if (page) fpPageRelease(page);
  trvClearError();
  return nullptr;
}

TEST(TextRunsCorpus, SplitAndJoinedPagesKeepEveryGlyphAndDrawAsTheirSource) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
  const std::filesystem::path dir = scratchDir("TextRunsCorpus");
  int pages = 0, joined = 0;
  std::size_t glyphs = 0;
  for (const CorpusFile& file : files) {
    std::vector<FPCharEntry> source;
    {
      fpDocSetTextRunHooks(nullptr);
      OpenDocPtr plain(fpDocOpen(file.full().c_str()));
      FPPage* page = comparablePage(plain.get());
      fpDocSetTextRunHooks(&kRunPasses);
      if (!page) continue;
      source = placedGlyphs(page);
      fpPageRelease(page);
    }
    OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    FPPage* page = comparablePage(doc.get());
    ASSERT_NE(page, nullptr) << file.path;
    const std::vector<FPCharEntry> got = placedGlyphs(page);
    ASSERT_EQ(got.size(), source.size()) << file.path;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].code, source[i].code) << file.path << ": glyph " << i;
      const float off = std::fmax(std::fabs(got[i].x0 - source[i].x0), std::fabs(got[i].y0 - source[i].y0));
      ASSERT_LE(off, kRunGlyphTolerance) << file.path << ": glyph " << i << " moved by " << off;
    }
    glyphs += got.size();
    joined += runHeads(page);
    ++pages;
    expectSavedPageAsSource(doc, page, file.full(), dir, kRunsTolerance);
    if (::testing::Test::HasFatalFailure()) return;
  }
  fpDocSetTextRunHooks(&kRunPasses);
  std::filesystem::remove_all(dir);
  EXPECT_GT(pages, 10);
  EXPECT_GT(glyphs, 2000u);
  EXPECT_GT(joined, 0) << "some text was joined into runs";
}

}  // namespace
}  // namespace folvo::test
